#pragma once
// A file the program writes can find a link under its name: one put there
// to have the program write over another file, or a dangling one to have it
// make a file elsewhere. A write of the program's puts its file in the
// link's place and leaves alone what the link names.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// Runs `write` (true when it wrote) on the name `name` made a link to a file
// outside the folder, then to a missing file outside it. Every write must
// succeed with a regular file of its own under the name, the outside file
// unchanged and the missing one still missing.
inline void ExpectWriteInPlaceOfLink(const std::function<bool(const QString &path)> &write, const QString &name)
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("outside"));
    const QString missing = elsewhere.filePath(QStringLiteral("missing"));
    const QByteArray outsideText = "another program's file\n";
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(outsideText) == outsideText.size());
    }
    for (const QString &target : {outside, missing}) {
        SCOPED_TRACE(target.toStdString());
        const QString path = folder.filePath(name);
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
        EXPECT_TRUE(write(path));
        const QFileInfo written(path);
        EXPECT_FALSE(written.isSymLink());
        EXPECT_TRUE(written.isFile());
        EXPECT_GT(written.size(), 0);
        QFile kept(outside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), outsideText);
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}
