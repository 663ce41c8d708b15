#include "platform/UnreadableFiles.h"

#include "platform/AtomicFile.h"
#include "platform/PlatformTrace.h"
#include "platform/RegularFiles.h"
#include "support/NoRoomToSetAside.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QDateTime When(QDate(2026, 12, 13), QTime(15, 45, 0));

QStringList traced;

void Trace(const QString &line)
{
    traced.append(line);
}

bool TraceHas(const QString &text)
{
    for (const QString &line : traced)
        if (line.contains(text))
            return true;
    return false;
}

// The platform's trace lines, gathered while it lives.
class TracedLines
{
public:
    TracedLines() : before_(Zandrel::SetPlatformTraceSink(&Trace)) { traced.clear(); }
    ~TracedLines() { Zandrel::SetPlatformTraceSink(before_); }

private:
    Zandrel::TPlatformTraceSink before_;
};

// A file the program keeps, as its owner loads it: only a regular file of
// its own is read, and only "sound" bytes read whole.
bool LoadsWhole(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.exists() && !QFileInfo(path).isSymLink())
        return true;
    if (!OpenRegularFileForReading(file, why))
        return false;
    if (file.readAll() == "sound")
        return true;
    *why = QStringLiteral("Damaged");
    return false;
}

} // namespace

TEST(SetAsideUnreadableFile, RenamesWithTheTimeAndKeepsEveryByte)
{
    const TracedLines trace;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PB.dat"));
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(SetAsideUnreadableFile, NoFileNothingSetAside)
{
    QTemporaryDir dir;
    EXPECT_TRUE(SetAsideUnreadableFile(dir.filePath(QStringLiteral("absent.dat")), QStringLiteral("x"), When).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

namespace {

QString DashedName(const QString &fileName, const QDateTime &when, int suffix)
{
    return fileName + when.toString(QStringLiteral("-yyMMdd")) + QString::number(suffix) + QStringLiteral(".bad");
}

} // namespace

// What a load could not read whole is set aside under its owner's naming,
// and a save finds nothing in its way.
TEST(UnreadCacheFiles, ACacheSetAsideAtLoadLeavesTheSaveFree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Log.dat"));
    WriteFile(path, "cut");
    TUnreadCacheFiles unread(DashedName);
    const TSetAsideRecord record;
    unread.LoadedInPart(path, QStringLiteral("Cut short"), When);
    EXPECT_FALSE(unread.Holds(path));
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("Log.dat-2612131.bad"))), "cut");
    ASSERT_EQ(record.Files().size(), 1);
    EXPECT_EQ(record.Files()[0].KeptAs, dir.filePath(QStringLiteral("Log.dat-2612131.bad")));
    QString error;
    EXPECT_TRUE(unread.MayWrite(path, QStringLiteral("\"%1\" kept"), &error, When));
    EXPECT_TRUE(error.isEmpty());
}

// One that cannot be set aside refuses every save in its place, with the
// owner's text naming the file, until it can be set aside (then under the
// owner's naming) or is gone; a later load that reads it whole ends it too.
TEST(UnreadCacheFiles, ACacheThatCannotBeSetAsideRefusesTheSaveUntilItCan)
{
    QTemporaryDir dir;
    const QString folder = FolderLeavingNoRoomToSetAside(dir.path(), QStringLiteral("Log.dat"));
    ASSERT_FALSE(folder.isEmpty());
    const QString path = QDir(folder).filePath(QStringLiteral("Log.dat"));
    const QString roomy = dir.filePath(QStringLiteral("Log.dat"));
    WriteFile(path, "cut");
    WriteFile(roomy, "cut too");
    TUnreadCacheFiles unread;
    unread.LoadedInPart(path, QStringLiteral("Cut short"), When);
    EXPECT_TRUE(unread.Holds(path));
    EXPECT_EQ(ReadFile(path), "cut");
    for (int save = 0; save < 2; ++save) {
        QString error;
        EXPECT_FALSE(unread.MayWrite(path, QStringLiteral("\"%1\" kept; nothing saved."), &error, When));
        EXPECT_EQ(error, QStringLiteral("\"%1\" kept; nothing saved.").arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(ReadFile(path), "cut");
    }
    // Another file's save is none of its business.
    EXPECT_TRUE(unread.MayWrite(roomy, QStringLiteral("%1"), nullptr, When));
    EXPECT_EQ(ReadFile(roomy), "cut too");

    unread.LoadedWhole(path);
    EXPECT_FALSE(unread.Holds(path));
    EXPECT_TRUE(unread.MayWrite(path, QStringLiteral("%1"), nullptr, When));

    unread.LoadedInPart(path, QStringLiteral("Cut short"), When);
    ASSERT_TRUE(unread.Holds(path));
    ASSERT_TRUE(QFile::rename(path, roomy + QStringLiteral(".moved")));
    EXPECT_TRUE(unread.MayWrite(path, QStringLiteral("%1"), nullptr, When));
    EXPECT_FALSE(unread.Holds(path));
}

// A cache that does not load whole, damaged or under a name taken by what is
// not a regular file (a link, wherever it leads, a FIFO, a folder): the
// thing is set aside under a name not taken, and the save that follows
// writes a file of its own in its place, never through a link.
TEST(UnreadCacheFiles, WhatIsNotARegularFileIsSetAsideAndNeverWrittenThrough)
{
    enum class TKind { Damaged, DamagedAsideNameTaken, LinkToFile, LinkToNothing, LinkToFifo, Fifo, Folder };
    const struct {
        const char *name;
        TKind kind;
    } cases[] = {
        {"damaged", TKind::Damaged},
        {"damaged, its set-aside name taken", TKind::DamagedAsideNameTaken},
        {"a link to a file elsewhere", TKind::LinkToFile},
        {"a link that leads nowhere", TKind::LinkToNothing},
        {"a link to a FIFO", TKind::LinkToFifo},
        {"a FIFO", TKind::Fifo},
        {"a folder", TKind::Folder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString path = dir.filePath(QStringLiteral("Apps.dat"));
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        const QByteArray targetBytes = "sound";
        const QByteArray damaged("ZDL2F a line cut \0 short", 24);
        const QString taken = StampedSetAsideName(path, When, 1);
        switch (c.kind) {
        case TKind::DamagedAsideNameTaken:
            WriteFile(taken, "an earlier damage");
            [[fallthrough]];
        case TKind::Damaged:
            WriteFile(path, damaged);
            break;
        case TKind::LinkToFile:
            WriteFile(target, targetBytes);
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case TKind::LinkToNothing:
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case TKind::LinkToFifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case TKind::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case TKind::Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        }
        const QFileInfo before(target);

        // How a cache's owner loads it.
        TUnreadCacheFiles unread;
        const TSetAsideRecord record;
        QString why;
        if (LoadsWhole(path, &why))
            unread.LoadedWhole(path);
        else
            unread.LoadedInPart(path, why, When);

        ASSERT_TRUE(unread.MayWrite(path, QStringLiteral("%1"), nullptr, When));
        const auto write = [](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, "own", reason); };
        ASSERT_EQ(Zandrel::SaveFileAtomically(path, write), Zandrel::SaveResult::Saved);

        const QFileInfo own(path);
        EXPECT_FALSE(own.isSymLink());
        EXPECT_TRUE(own.isFile());
        EXPECT_EQ(ReadFile(path), "own");
        // What the name held is kept aside as it was, and what a link led to
        // is untouched.
        ASSERT_EQ(record.Files().size(), 1);
        EXPECT_EQ(record.Files()[0].FileName, path);
        const QFileInfo aside(record.Files()[0].KeptAs);
        const bool damagedFile = c.kind == TKind::Damaged || c.kind == TKind::DamagedAsideNameTaken;
        EXPECT_EQ(aside.isSymLink(), !damagedFile && c.kind != TKind::Fifo && c.kind != TKind::Folder);
        if (damagedFile) {
            EXPECT_EQ(ReadFile(aside.filePath()), damaged);
        }
        if (c.kind == TKind::DamagedAsideNameTaken) {
            EXPECT_EQ(aside.filePath(), StampedSetAsideName(path, When, 2));
            EXPECT_EQ(ReadFile(taken), "an earlier damage");
        }
        EXPECT_EQ(QFileInfo(target).exists(), before.exists());
        if (c.kind == TKind::LinkToFile) {
            EXPECT_EQ(ReadFile(target), targetBytes);
        }
        if (c.kind == TKind::LinkToNothing) {
            EXPECT_FALSE(QFileInfo(target).exists() || QFileInfo(target).isSymLink());
        }
        if (c.kind == TKind::LinkToFifo) {
            EXPECT_EQ(QFileInfo(target).isFile(), false);
        }
    }
}
