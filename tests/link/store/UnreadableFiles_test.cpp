/*
 * Checks how an unreadable file is renamed within its folder, under a name built from the failure
 * time, with its bytes kept and the reason logged. Each test works in its own temporary folder and
 * passes a fixed time, so the expected names can be written out.
 */
#include "link/store/UnreadableFiles.h"

#include "link/core/TraceLog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime When(QDate(2026, 12, 13), QTime(15, 45, 0));

bool TraceHas(const QByteArray &text)
{
    for (const QByteArray &line : CallLogger.Lines())
        if (line.contains(text))
            return true;
    return false;
}

} // namespace

TEST(SetAsideUnreadableFile, RenamesWithTheTimeAndKeepsEveryByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PB.dat"));
    // The length is given because the text holds a zero byte: taken as a plain C string it would
    // end after 14 characters instead of 21.
    const QByteArray first("ZDL2F damaged \0 bytes", 21);
    WriteFile(path, first);

    const QString aside = SetAsideUnreadableFile(path, QStringLiteral("Bad checksum"), When);
    EXPECT_EQ(aside, dir.filePath(QStringLiteral("PB.dat.20261213-154500.err")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadFile(aside), first);
    EXPECT_TRUE(TraceHas("PB.dat.20261213-154500.err"));
    EXPECT_TRUE(TraceHas("Bad checksum"));

    // A second failure within the same second must not replace the first copy.
    WriteFile(path, "second");
    const QString again = SetAsideUnreadableFile(path, QStringLiteral("Bad checksum"), When);
    EXPECT_EQ(again, dir.filePath(QStringLiteral("PB.dat.20261213-154500-2.err")));
    EXPECT_EQ(ReadFile(aside), first);
    EXPECT_EQ(ReadFile(again), "second");
    // Both copies remain and the original name is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(SetAsideUnreadableFile, NoFileNothingSetAside)
{
    QTemporaryDir dir;
    EXPECT_TRUE(SetAsideUnreadableFile(dir.filePath(QStringLiteral("absent.dat")), QStringLiteral("x"), When).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
