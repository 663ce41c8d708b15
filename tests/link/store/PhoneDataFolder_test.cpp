// Phone cache folders: which IMEIs name a folder, where it lies, its
// permissions, which folders are phones, and moving folders without loss.

#include "link/store/PhoneDataFolder.h"

#include "platform/ProgramDir.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

TEST(PhoneDataFolder, ValidIMEIs)
{
    // A valid IMEI is 1 to 15 ASCII digits; length 16 is refused. Anything that could change a
    // path, such as dots or slashes, fails because it is no digit.
    const struct
    {
        const char *imei;
        bool valid;
    } cases[] = {
        {"350123451234560", true}, {"1", true}, {"0123", true},
        {"", false}, {"3501234512345601", false}, {"35012345123456a", false}, {"..", false},
        {"../123", false}, {"12/34", false}, {" 123", false}, {"-123", false}, {"+123", false},
        {"12\xd9\xa3", false}, // an Arabic-Indic digit is no decimal digit here
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsValidIMEI(QString::fromUtf8(c.imei)), c.valid) << c.imei;
        // PathOf gives an empty path exactly for the invalid ones, so a caller that forgets to
        // check gets no usable path.
        EXPECT_EQ(PhoneDataFolder::PathOf(QString::fromUtf8(c.imei)).isEmpty(), !c.valid) << c.imei;
    }
}

TEST(PhoneDataFolder, InvalidIMEIIsRefusedAndMakesNoFolder)
{
    const QString before = SymbianPhonesFolder();
    for (const char *imei : {"", "../../evil", "123456789012345678"}) {
        try {
            PhoneDataFolder folder{QString::fromLatin1(imei)};
            // The constructor is expected to throw. ADD_FAILURE records an accepted IMEI without
            // ending the loop, so the remaining ones are still tried.
            ADD_FAILURE() << "accepted " << imei;
        } catch (const EPhoneFolderError &e) {
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
    // Seen from Data/Phones/Symbian, "../../evil" leads to Data/evil; the program folder itself is
    // checked as well.
    EXPECT_FALSE(QFileInfo::exists(Zandrel::ProgramPath("evil")));
    EXPECT_FALSE(QFileInfo::exists(Zandrel::ProgramPath("Data/evil")));
}

TEST(PhoneDataFolder, LayoutAndPermissions)
{
    const PhoneDataFolder folder(QStringLiteral("350123451234560"));
    EXPECT_EQ(folder.Path(), Zandrel::ProgramDir() + "/Data/Phones/Symbian/350123451234560");
    EXPECT_EQ(folder.FilePath(MessagesCacheFileName),
              Zandrel::ProgramDir() + "/Data/Phones/Symbian/350123451234560/Messages/Messages.dat");
    EXPECT_EQ(PhoneDataFolder::PathOf("42", TPhoneFolderKind::WindowsMobile),
              Zandrel::ProgramDir() + "/Data/Phones/WindowsMobile/42");
    EXPECT_EQ(CalendarCacheFileName(3), "Calendar3.dat");

    // Constructing the object and asking for paths must not create anything. The check needs a
    // program folder in which this phone has not been stored before.
    EXPECT_FALSE(folder.Exists());
    ASSERT_TRUE(folder.Create());
    EXPECT_TRUE(folder.Exists());
    EXPECT_EQ(FileMode(folder.Path()), 0700u);
    EXPECT_TRUE(folder.Create()); // already there
}

TEST(PhoneDataFolder, ListsOnlyPhoneFolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    WriteFile(root + "/350123451234560/BasicInfo.dat", "[BasicInfo]\r\n");
    WriteFile(root + "/12/BasicInfo.dat", "[BasicInfo]\r\n");
    WriteFile(root + "/abc/BasicInfo.dat", "[BasicInfo]\r\n");
    // Sixteen digits are one too many for an IMEI, so this folder is left out although it has a
    // BasicInfo.dat.
    WriteFile(root + "/1234567890123456/BasicInfo.dat", "[BasicInfo]\r\n");
    WriteFile(root + "/777/PB.dat", "no basic information");
    WriteFile(root + "/888", "a file, not a folder");
    QDir().mkpath(dir.filePath("elsewhere/999"));
    WriteFile(dir.filePath("elsewhere/999/BasicInfo.dat"), "[BasicInfo]\r\n");
    // The target has a valid name and a BasicInfo.dat, so being a link is the only reason for 999
    // to be left out.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere/999"), root + "/999"));

    // The order is that of text, not of numbers; here both give the same result.
    EXPECT_EQ(ListPhoneFolders(root), QStringList({"12", "350123451234560"}));
    EXPECT_TRUE(ListPhoneFolders(root + "/missing").isEmpty());
}

TEST(PhoneDataFolder, SecureFolderTreeLeavesLinksAlone)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    WriteFile(dir.filePath("a.dat"), "a");
    WriteFile(dir.filePath("Messages/Messages.dat"), "m");
    WriteFile(outside.filePath("foreign.dat"), "f");
    // The mode 0604 is chosen to differ from 0600: changing permissions follows links, so a call
    // on link.dat would show in this file.
    QFile::setPermissions(outside.filePath("foreign.dat"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::link(outside.filePath("foreign.dat"), dir.filePath("link.dat")));

    EXPECT_TRUE(SecureFolderTree(dir.path()));
    EXPECT_EQ(FileMode(dir.path()), 0700u);
    EXPECT_EQ(FileMode(dir.filePath("Messages")), 0700u);
    EXPECT_EQ(FileMode(dir.filePath("a.dat")), 0600u);
    EXPECT_EQ(FileMode(dir.filePath("Messages/Messages.dat")), 0600u);
    EXPECT_EQ(FileMode(outside.filePath("foreign.dat")), 0604u);
}

// The source has files at the top and in two subfolders, one of them 300000 bytes long, so a copy
// that is cut short or skips a level is noticed. ExpectCopied compares contents only, and tests
// add their own checks for permissions and for whether the source is gone.
class CopyFolderTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = dir.filePath("source");
        WriteFile(source + "/BasicInfo.dat", "basic");
        WriteFile(source + "/Messages/Messages.dat", QByteArray(300000, 'm'));
        WriteFile(source + "/Files/Files.dat", "files");
    }
    void ExpectCopied(const QString &target)
    {
        EXPECT_EQ(ReadFile(target + "/BasicInfo.dat"), "basic");
        EXPECT_EQ(ReadFile(target + "/Messages/Messages.dat"), QByteArray(300000, 'm'));
        EXPECT_EQ(ReadFile(target + "/Files/Files.dat"), "files");
    }

    QTemporaryDir dir;
    QString source;
};

TEST_F(CopyFolderTreeTest, MovesToANewFolder)
{
    const QString target = dir.filePath("moved/here");
    ASSERT_TRUE(CopyFolderTree(source, target));
    ExpectCopied(target);
    // CopyFolderTree is a move in spite of its name: once everything is copied, the source is
    // deleted.
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(CopyFolderTreeTest, MergesIntoAnExistingFolderThenRemovesTheSource)
{
    const QString target = dir.filePath("target");
    WriteFile(target + "/BasicInfo.dat", "older");
    WriteFile(target + "/Other.dat", "stays");
    // Files of the same name are overwritten by the source's, and files only the target has are
    // left as they are.
    ASSERT_TRUE(CopyFolderTree(source, target));
    ExpectCopied(target);
    EXPECT_EQ(ReadFile(target + "/Other.dat"), "stays");
    EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(CopyFolderTreeTest, SourceStaysWhenAFileCouldNotBeCopied)
{
    const QString target = dir.filePath("target");
    // A folder where a file is to go: that one copy fails.
    QDir().mkpath(target + "/Files/Files.dat");
    QString error;
    // One failed file is enough to keep the whole source, including the files already copied, so
    // nothing exists only in a half-filled target.
    EXPECT_FALSE(CopyFolderTree(source, target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile(source + "/Files/Files.dat"), "files");
    EXPECT_EQ(ReadFile(source + "/Messages/Messages.dat"), QByteArray(300000, 'm'));
    // What could be copied was.
    EXPECT_EQ(ReadFile(target + "/BasicInfo.dat"), "basic");
}

TEST_F(CopyFolderTreeTest, SourceWithALinkIsNotDeleted)
{
    QTemporaryDir outside;
    WriteFile(outside.filePath("secret"), "outside");
    ASSERT_TRUE(QFile::link(outside.filePath("secret"), source + "/link"));
    const QString target = dir.filePath("target");
    QDir().mkpath(target);
    // A link is neither followed nor copied. The copy is thus incomplete, and deleting the source
    // would lose the link, so the call reports failure and the source stays.
    EXPECT_FALSE(CopyFolderTree(source, target));
    EXPECT_TRUE(QFileInfo::exists(source + "/BasicInfo.dat"));
    EXPECT_FALSE(QFileInfo::exists(target + "/link"));
    EXPECT_EQ(ReadFile(outside.filePath("secret")), "outside");
}

TEST_F(CopyFolderTreeTest, RefusesToCopyIntoItself)
{
    EXPECT_FALSE(CopyFolderTree(source, source + "/Messages/inner"));
    // With source and target the same, the deletion after copying would remove the only copy, so
    // the call must refuse before touching anything.
    EXPECT_FALSE(CopyFolderTree(source, source));
    ExpectCopied(source);
}

TEST_F(CopyFolderTreeTest, CopyFolderFilesKeepsTheSource)
{
    const QString target = dir.filePath("copy");
    WriteFile(target + "/BasicInfo.dat", "older");
    // This copies and overwrites as CopyFolderTree does but deletes nothing, and the copies get
    // owner-only permissions.
    ASSERT_TRUE(CopyFolderFiles(source, target));
    ExpectCopied(target);
    ExpectCopied(source);
    EXPECT_EQ(FileMode(target + "/Messages/Messages.dat"), 0600u);
}

} // namespace

TEST(PhoneDataFolder, OnlyTheRemainsOfUnfinishedSavesOfItsOwnFilesAreRemoved)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Each name is that of one of the phone's own files in its proper subfolder, followed by a dot
    // and six letters of mixed case. A single letter of the other case is enough, as in "abcdeF".
    const QStringList remains{"Messages/Messages.dat.AbCdEf", "Calendar3.dat.xYzQwE", "PB.dat.abcdeF",
                              "Files/Specials.dat.QWErTY", "BasicInfo.dat.zzzzZz", "SpeedDials.dat.sPeEdD",
                              "UnfinishedUploads.dat.uPlOaD"};
    const QStringList kept{
        "Messages/Messages.dat", // the cache itself
        "PB.dat.Ab1dEf",         // not six letters
        "PB.dat.AbCdEfG",
        "PB.dat.AbCdE",
        "PB.dat.backup",         // as a person may name a copy
        "PB.dat.BACKUP",
        "Notes.txt.AbCdEf",           // beside no file of ours
        "Messages/Other.dat.AbCdEf",  //
        "Calendar9.dat.AbCdEf",       // no entry type
        "Messages.dat.AbCdEf",        // beside no file of ours in this folder
        "Profiles/PB.dat.AbCdEf",     //
    };
    for (const QString &name : remains + kept)
        WriteFile(folder + "/" + name, "half a save");
    // A link of that name to a file elsewhere and a folder of that name stay.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("precious.dat");
    WriteFile(outside, "precious");
    // Both names below would qualify by their spelling, so only their kind, a link and a folder,
    // keeps them from being removed.
    ASSERT_TRUE(QFile::link(outside, folder + "/Apps.dat.LiNkEd"));
    ASSERT_TRUE(QDir().mkpath(folder + "/Callslog.dat.FoLdEr"));

    // The count covers files really removed, so the link and the folder must not be in it.
    EXPECT_EQ(RemoveStaleSaveTemporaries(folder), remains.size());
    for (const QString &name : remains)
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_EQ(ReadFile(folder + "/" + name), "half a save") << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/Apps.dat.LiNkEd").isSymLink());
    EXPECT_EQ(ReadFile(outside), "precious");
    EXPECT_TRUE(QFileInfo(folder + "/Callslog.dat.FoLdEr").isDir());
    // A second run finds nothing more, which shows that the entries left behind are not counted
    // either.
    EXPECT_EQ(RemoveStaleSaveTemporaries(folder), 0);
}
