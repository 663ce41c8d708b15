// Files written in one batch: nothing is in place before the commit, each
// file is then replaced whole (with the permissions of the file it
// replaces), a failed write or rename leaves the files not yet renamed as
// they were, and no temporary file outlives the batch.

#include "platform/FileBatch.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

using Zandrel::TFileBatch;

namespace {

// The names in `folder`, temporaries included.
QStringList NamesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(FileBatch, FilesAreReplacedOnlyAtTheCommit)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.vcf"));
    const QString fresh = dir.filePath(QStringLiteral("new.vcf"));
    WriteFile(old, "old");
    ASSERT_TRUE(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    {
        TFileBatch batch;
        EXPECT_EQ(TFileBatch::Current(), &batch);
        QString why;
        ASSERT_TRUE(Zandrel::SaveBytesAtomically(old, "first", &why)) << why.toStdString();
        ASSERT_TRUE(batch.Write(old, "second", &why)) << why.toStdString();
        ASSERT_TRUE(batch.Write(fresh, "new", &why)) << why.toStdString();
        EXPECT_TRUE(batch.Holds(old));
        EXPECT_EQ(ReadFile(old), "old");
        EXPECT_FALSE(QFile::exists(fresh));
        ASSERT_TRUE(batch.Commit(&why)) << why.toStdString();
        EXPECT_FALSE(batch.Holds(old));
    }
    EXPECT_EQ(TFileBatch::Current(), nullptr);
    EXPECT_EQ(ReadFile(old), "second");
    EXPECT_EQ(ReadFile(fresh), "new");
    EXPECT_EQ(FileMode(old), 0640u);
    EXPECT_EQ(NamesIn(dir.path()), (QStringList{QStringLiteral("new.vcf"), QStringLiteral("old.vcf")}));

    // Without a batch the file is replaced at once.
    QString why;
    ASSERT_TRUE(Zandrel::SaveBytesAtomically(old, "at once", &why)) << why.toStdString();
    EXPECT_EQ(ReadFile(old), "at once");
}

TEST(FileBatch, ABatchNotCommittedChangesNothing)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.ics"));
    WriteFile(old, "old");
    {
        TFileBatch batch;
        ASSERT_TRUE(batch.Write(old, "new", nullptr));
        ASSERT_TRUE(batch.Write(dir.filePath(QStringLiteral("other.ics")), "other", nullptr));
    }
    EXPECT_EQ(ReadFile(old), "old");
    EXPECT_EQ(NamesIn(dir.path()), QStringList{QStringLiteral("old.ics")});
}

TEST(FileBatch, FailuresLeaveTheFilesNotRenamedWhole)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.vcf"));
    const QString blocked = dir.filePath(QStringLiteral("b.vcf"));
    const QString last = dir.filePath(QStringLiteral("c.vcf"));
    WriteFile(first, "old a");
    WriteFile(last, "old c");
    // A folder of the file's name, not empty: no rename replaces it, not
    // even for root.
    WriteFile(blocked + QStringLiteral("/inside"), "x");

    TFileBatch batch;
    QString why;
    EXPECT_FALSE(batch.Write(dir.filePath(QStringLiteral("missing/d.vcf")), "d", &why));
    EXPECT_FALSE(why.isEmpty());
    ASSERT_TRUE(batch.Write(first, "new a", nullptr));
    ASSERT_TRUE(batch.Write(blocked, "new b", nullptr));
    ASSERT_TRUE(batch.Write(last, "new c", nullptr));
    why.clear();
    EXPECT_FALSE(batch.Commit(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadFile(first), "new a");
    EXPECT_EQ(ReadFile(last), "old c");
    EXPECT_EQ(NamesIn(dir.path()),
              (QStringList{QStringLiteral("a.vcf"), QStringLiteral("b.vcf"), QStringLiteral("c.vcf")}));
}

// A batch that a kill ended before its commit leaves its temporary files,
// each a whole item, in the user's folder: the next batch that writes there
// removes those of its files' kind, and nothing else.
TEST(FileBatch, WhatAKilledBatchLeftIsRemovedByTheNextOne)
{
    QTemporaryDir dir;
    const QString event = dir.filePath(QStringLiteral("event.ics"));
    const pid_t child = ::fork();
    if (child == 0) {
        TFileBatch batch;
        QString why;
        for (const char *name : {"event.ics", "other.ics", "third.ics"})
            if (!batch.Write(dir.filePath(QString::fromLatin1(name)), "BEGIN:VCALENDAR", &why))
                std::_Exit(1);
        // Killed before the commit: no destructor runs.
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(NamesIn(dir.path()).filter(QStringLiteral(".tmp")).size(), 3);
    // The user's own files, whatever their names.
    const QStringList users = {QStringLiteral("notes.abcdef.tmp"), QStringLiteral("my.ics.tmp"),
                               QStringLiteral("card.vcf.abcdef.tmp"), QStringLiteral("my.ics.abc123.tmp")};
    for (const QString &name : users)
        WriteFile(dir.filePath(name), "mine");

    {
        TFileBatch batch;
        QString why;
        ASSERT_TRUE(batch.Write(event, "BEGIN:VCALENDAR", &why)) << why.toStdString();
        ASSERT_TRUE(batch.Commit(&why)) << why.toStdString();
    }
    QStringList expected = users + QStringList{QStringLiteral("event.ics")};
    expected.sort();
    EXPECT_EQ(NamesIn(dir.path()), expected);
    EXPECT_TRUE(TFileBatch::IsLeftoverOf(u"a.ics.AbcDef.tmp", u".ics"));
    EXPECT_FALSE(TFileBatch::IsLeftoverOf(u".ics.AbcDef.tmp", u".ics"));
}
