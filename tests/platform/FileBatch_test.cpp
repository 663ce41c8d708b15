// Files written in one batch: nothing is in place before the commit, each
// file is then replaced whole (with the permissions of the file it
// replaces), a failed write or rename leaves the files not yet renamed as
// they were, and no temporary file outlives the batch.

#include "platform/FileBatch.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
