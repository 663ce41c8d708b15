/*
 * Tests helpers on real files: making temporary files, setting a file's time, and deleting a
 * folder's contents or the whole folder. The deletion tests share a fixture that builds a small
 * tree inside a temporary folder. Links get most of the attention, because following one would
 * delete data outside the tree.
 */
#include "link/core/LocalFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>


TEST(LocalFiles, TempFileNamesAreNewFilesWithTheExtension)
{
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        // Odd rounds pass the extension with its dot and even ones without; both must end in
        // exactly one dot and zip.
        const QString name = GetTempFileNameExt(i % 2 ? QStringLiteral(".zip") : QStringLiteral("zip"));
        ASSERT_FALSE(name.isEmpty());
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1Char('~')));
        EXPECT_TRUE(name.endsWith(QLatin1String(".zip")));
        EXPECT_FALSE(name.endsWith(QLatin1String("..zip")));
        // The files stay on disk until the end of the test, so each new name has to avoid those
        // already made.
        EXPECT_FALSE(names.contains(name));
        names.insert(name);
    }
    // An empty extension must not leave a trailing dot.
    const QString bare = GetTempFileNameExt(QString());
    EXPECT_TRUE(QFileInfo(bare).isFile());
    EXPECT_FALSE(QFileInfo(bare).fileName().contains(QLatin1Char('.')));
    names.insert(bare);
    for (const QString &name : names)
        QFile::remove(name);
}

TEST(LocalFiles, SetFileDateTimeSetsTheModificationTimeOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("message.txt"));
    WriteFile(path, "keep me");
    // The time has no fraction of a second, so the comparison does not depend on how finely the
    // file system or the encoding stores it.
    const QDateTime when(QDate(2005, 6, 7), QTime(8, 9, 10));
    EXPECT_TRUE(SetFileDateTime(path, EncodeDateTime(when)));
    EXPECT_EQ(QFileInfo(path).lastModified(), when);
    EXPECT_EQ(ReadFile(path), QByteArray("keep me"));
    // A missing file must give false and must not be created by the attempt.
    EXPECT_FALSE(SetFileDateTime(dir.filePath(QStringLiteral("missing.txt")), EncodeDateTime(when)));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.txt"))));
}

// Builds the tree anew for each test, with a hidden file, nested folders, an empty folder and a
// read-only file, which a careless listing or removal could leave behind.
class DeleteDirectoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tree sits one level below the temporary folder, so tests can put link targets beside
        // it and see whether they survive.
        root = dir.filePath(QStringLiteral("tree"));
        WriteFile(root + QStringLiteral("/a.txt"), "data");
        WriteFile(root + QStringLiteral("/.hidden"), "data");
        WriteFile(root + QStringLiteral("/sub/b.txt"), "data");
        WriteFile(root + QStringLiteral("/sub/deeper/c.txt"), "data");
        QDir().mkpath(root + QStringLiteral("/empty"));
        QFile::setPermissions(root + QStringLiteral("/sub/b.txt"), QFileDevice::ReadOwner);
    }

    QTemporaryDir dir;
    QString root;
};

// Files go at every depth, the hidden and the read-only one included, while even the deepest
// folder stays.
TEST_F(DeleteDirectoryTest, WithoutTheFlagEmptiesFilesAndKeepsFolders)
{
    EXPECT_TRUE(DeleteDirectory(root, false));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/sub/deeper")).isDir());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/empty")).isDir());
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/a.txt")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/.hidden")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/sub/b.txt")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/sub/deeper/c.txt")));
}

TEST_F(DeleteDirectoryTest, WithTheFlagRemovesTheWholeTree)
{
    EXPECT_TRUE(DeleteDirectory(root, true));
    EXPECT_FALSE(QFileInfo::exists(root));
    // The removal has to stop at the given folder and leave its parent.
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST_F(DeleteDirectoryTest, MissingFolderGivesFalse)
{
    EXPECT_FALSE(DeleteDirectory(root + QStringLiteral("/nothing"), true));
    // A path to a file is refused and the file kept; this is not a general delete.
    EXPECT_FALSE(DeleteDirectory(root + QStringLiteral("/a.txt"), true));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/a.txt")));
    // QDir takes an empty path as the current folder, so it must be refused before anything is
    // listed.
    EXPECT_FALSE(DeleteDirectory(QString(), true));
}

TEST_F(DeleteDirectoryTest, RemovesLinksAndNeverWhatTheyPointTo)
{
    const QString outside = dir.filePath(QStringLiteral("outside"));
    WriteFile(outside + QStringLiteral("/precious.txt"), "precious");
    WriteFile(outside + QStringLiteral("/inner/more.txt"), "more");
    const QString outsideFile = dir.filePath(QStringLiteral("single.txt"));
    WriteFile(outsideFile, "single");
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/sub/to-folder")));
    ASSERT_TRUE(QFile::link(outsideFile, root + QStringLiteral("/to-file")));
    // The target does not exist, so a test for existence that follows links would overlook this
    // entry.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), root + QStringLiteral("/dangling")));

    EXPECT_TRUE(DeleteDirectory(root, false));
    // isSymLink examines the entry itself. An existence check would report the dangling link as
    // gone even if it were still there.
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/sub/to-folder")).isSymLink());
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/to-file")).isSymLink());
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/dangling")).isSymLink());
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/precious.txt")), QByteArray("precious"));
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/inner/more.txt")), QByteArray("more"));
    EXPECT_EQ(ReadFile(outsideFile), QByteArray("single"));

    // The first pass kept the folders, so the tree can be used again, now with removal of the
    // folders and a new link in it.
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/again")));
    EXPECT_TRUE(DeleteDirectory(root, true));
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/precious.txt")), QByteArray("precious"));
}

// The root itself is held to the same rule as the entries: neither the link nor the tree behind it
// may be touched.
TEST_F(DeleteDirectoryTest, AFolderThatIsALinkIsRefused)
{
    const QString link = dir.filePath(QStringLiteral("link-to-tree"));
    ASSERT_TRUE(QFile::link(root, link));
    EXPECT_FALSE(DeleteDirectory(link, true));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/a.txt")));
}
