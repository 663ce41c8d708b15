#pragma once
// Reading and writing whole files in tests: a fixture is put in place (its
// folder made) and a written file is read back in one call.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

// The file's bytes, or none when it cannot be read.
inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the bytes in place of whatever the file held, making its folder.
inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// Another program's edit of a file: each `from` in it becomes `to`, which
// the file must hold.
inline void ReplaceInFile(const QString &path, const QByteArray &from, const QByteArray &to)
{
    // By their full names: a test file may have helpers of its own of
    // these names.
    QByteArray bytes = ::ReadFile(path);
    ASSERT_TRUE(bytes.contains(from)) << path.toStdString() << "\n" << bytes.constData();
    bytes.replace(from, to);
    ::WriteFile(path, bytes);
}

// The file's permission bits (the link's own, not its target's); 0 when it
// is not there.
inline unsigned FileMode(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}
