// Whole-phone archives: a phone folder packed, listed by an outside lister
// and opened back equal; archives that must not reach a phone folder; the
// phone object's side through a stand-in phone.

#include "link/store/PhoneArchive.h"

#include "CabinetTestFiles.h"
#include "link/store/cabfiles.h"
#include "link/store/PhoneDataFolder.h"
#include "support/FileSizeLimit.h"
#include "support/Golden.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace {

// The IMEI ties the tests together: it is stored in the sample's basic information, names the
// archive in SetUp, and is the name of the folder an import installs to.
const QString kIMEI = QStringLiteral("350123451234560");

// SWDate, FlashName and FlashId stay at their defaults, so a comparison after a round trip also
// covers fields that were never set. The alias is Cyrillic to take non-ASCII text through the
// file.
TPhoneBasicInfo SampleInfo(const QString &imei = kIMEI)
{
    TPhoneBasicInfo info;
    info.Model = QStringLiteral("RH-51");
    info.InternalModel = QStringLiteral("RH-51");
    info.IMEI = imei;
    info.SW = QStringLiteral("V 4.57");
    info.Alias = QString::fromUtf8("Телефон Ани");
    info.Password = QStringLiteral("5EF50BDFAEBA5BE9DABDC9804099A663");
    return info;
}

// A phone folder as the services leave it.
void MakePhoneFolder(const QString &folder, const TPhoneBasicInfo &info)
{
    // Only the top folder is made here. Messages and Files come into being through WriteFile,
    // which has to create missing parent folders.
    QDir().mkpath(folder);
    // A failed ASSERT in a helper leaves only the helper, not the calling test, which then goes on
    // with an incomplete folder.
    ASSERT_TRUE(info.SaveToFile(folder + "/BasicInfo.dat", 6600, QStringLiteral("Nokia 6600")));
    // The file is 5 + 5000 = 5005 bytes long, and other tests depend on that size: it must exceed
    // the 1000-byte cap of the full-disk test, and the 2000 bytes cut from the archive's end must
    // fall into file data.
    WriteFile(folder + "/PB.dat", QByteArray("ZDL#0") + QByteArray(5000, 'c'));
    WriteFile(folder + "/Messages/Messages.dat", "messages");
    WriteFile(folder + "/Files/Files.dat", "files");
    WriteFile(folder + QString::fromUtf8("/Files/Снимок.jpg"), "local copy");
}

// The part of the program folder an archive may touch.
QStringList SymbianEntries()
{
    // Hidden entries are included so that a leftover working folder shows up even if its name
    // starts with a dot. A folder that does not exist also gives an empty list, so an empty result
    // means either nothing in it or no folder.
    return QDir(SymbianPhonesFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Each test gets its own temporary folder with a complete phone folder in "source", but the phones
// folder that imports install to belongs to the program folder and is shared by all tests here.
// Tests therefore start from a cleared phones folder and may leave an installed phone behind.
class PhoneArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without this, PhoneFolderExists and the SymbianEntries checks would depend on which test
        // ran before.
        DeleteFolder(PhonesFolder());
        source = dir.filePath("source");
        MakePhoneFolder(source, SampleInfo());
        // The "saved" folder is not created here, so packing has to make the archive's parent
        // folder itself.
        archive = dir.filePath("saved/" + kIMEI + ".qfp");
    }
    static void DeleteFolder(const QString &folder) { QDir(folder).removeRecursively(); }

    QTemporaryDir dir;
    QString source;
    QString archive;
};

TEST_F(PhoneArchiveTest, PackedListedAndOpenedBackEqual)
{
    QString error;
    ASSERT_TRUE(PackPhoneFolder(source, archive, &error)) << error.toStdString();
    // The archive holds the phone book and the stored password, so it must be readable by its
    // owner alone, like the files it was packed from.
    EXPECT_EQ(FileMode(archive), 0600u);

    TCABFile cab;
    cab.SetCABFile(archive);
    QList<TCABFileInfo> files;
    ASSERT_TRUE(cab.List(files));
    QStringList names;
    for (const TCABFileInfo &file : files) {
        names.append(file.Name);
        // Files are stored uncompressed, which keeps the archive's size close to the sum of its
        // files; the test that cuts 2000 bytes off the end builds on that.
        EXPECT_EQ(file.Compression, typNone) << file.Name.toStdString();
    }
    // Names are relative to the phone folder, use backslashes between folder and file, and come in
    // a fixed order. The Cyrillic name must survive as it is.
    EXPECT_EQ(names, QStringList({"BasicInfo.dat", "Files\\Files.dat", QString::fromUtf8("Files\\Снимок.jpg"),
                                  "Messages\\Messages.dat", "PB.dat"}));

    TPhoneArchiveImport import;
    // Open has to come first: it unpacks the archive and finds the IMEI, and only then is it known
    // which phone folder is meant. Install(false) then succeeds only because that phone has no
    // folder yet.
    ASSERT_TRUE(import.Open(archive)) << import.Error().toStdString();
    EXPECT_EQ(import.IMEI(), kIMEI);
    EXPECT_FALSE(import.PhoneFolderExists());
    ASSERT_TRUE(import.Install(false)) << import.Error().toStdString();
    const QString folder = PhoneDataFolder(kIMEI).Path();
    EXPECT_EQ(import.PhoneFolder(), folder);
    EXPECT_EQ(FolderFiles(folder), FolderFiles(source));
    // The modes come from the import and not from the source folder: 0700 for folders, 0600 for
    // files.
    EXPECT_EQ(FileMode(folder), 0700u);
    EXPECT_EQ(FileMode(folder + "/Messages"), 0700u);
    EXPECT_EQ(FileMode(folder + "/PB.dat"), 0600u);

    TPhoneBasicInfo back;
    back.LoadFromFile(folder + "/BasicInfo.dat");
    TPhoneBasicInfo expected = SampleInfo();
    // SaveToFile received the model number and display name as arguments, and loading returns them
    // in the two Stored fields, so SampleInfo alone would not compare equal.
    expected.StoredModelNumber = 6600;
    expected.StoredPhoneModel = QStringLiteral("Nokia 6600");
    EXPECT_EQ(back, expected);
    // Only the phone folder remains: no working folder.
    EXPECT_EQ(SymbianEntries(), QStringList({kIMEI}));
}

TEST_F(PhoneArchiveTest, ListedByCabextract)
{
    ASSERT_TRUE(PackPhoneFolder(source, archive));
    const auto listing = CabextractList(archive);
    if (!listing)
        GTEST_SKIP() << "cabextract is not installed; the archive's outside listing is not checked";
    // The outside lister shows the separators as slashes, so the names looked for here differ from
    // those TCABFile::List returns.
    EXPECT_TRUE(listing->contains("BasicInfo.dat")) << listing->toStdString();
    EXPECT_TRUE(listing->contains("Messages/Messages.dat")) << listing->toStdString();
    EXPECT_TRUE(listing->contains(QString::fromUtf8("Files/Снимок.jpg"))) << listing->toStdString();
    EXPECT_TRUE(listing->contains("All done, no errors")) << listing->toStdString();
}

TEST_F(PhoneArchiveTest, ArchivesThatMustNotBecomeAPhoneFolder)
{
    const QString badIMEI = dir.filePath("badimei.qfp");
    const QString noIMEI = dir.filePath("noimei.qfp");
    const QString noInfo = dir.filePath("noinfo.qfp");
    const QString escaping = dir.filePath("escaping.qfp");
    const QString notCab = dir.filePath("text.qfp");
    // This IMEI is a relative path. Used as a folder name, it would lead out of the Symbian
    // folder, so it must be refused before any path is built from it.
    ASSERT_TRUE(WriteTestCabinet(badIMEI, {{"BasicInfo.dat", "[BasicInfo]\r\nIMEI=..\\..\\..\\x\r\n"}}));
    ASSERT_TRUE(WriteTestCabinet(noIMEI, {{"BasicInfo.dat", "[BasicInfo]\r\nModel=RH-51\r\n"}}));
    ASSERT_TRUE(WriteTestCabinet(noInfo, {{"PB.dat", "contacts"}}));
    // The IMEI 123 is valid here, so the refusal can only come from the entry name "../x", which
    // points above the folder being unpacked to.
    ASSERT_TRUE(WriteTestCabinet(escaping, {{"BasicInfo.dat", "[BasicInfo]\r\nIMEI=123\r\n"}, {"../x", "out"}}));
    WriteFile(notCab, "just text");

    for (const QString &path : {badIMEI, noIMEI, noInfo, escaping, notCab, dir.filePath("missing.qfp")}) {
        SCOPED_TRACE(path.toStdString());
        TPhoneArchiveImport import;
        EXPECT_FALSE(import.Open(path));
        EXPECT_FALSE(import.Error().isEmpty());
        EXPECT_TRUE(import.WorkFolder().isEmpty());
        // Even with leave to replace a phone, Install must fail after a failed Open, because there
        // is no unpacked folder to install.
        EXPECT_FALSE(import.Install(true));
        EXPECT_TRUE(SymbianEntries().isEmpty()) << SymbianEntries().join(' ').toStdString();
    }
    // These are the places where "x" would land had the entry climbed one or two levels from a
    // folder inside Symbian.
    EXPECT_FALSE(QFileInfo::exists(PhonesFolder() + "/x"));
    EXPECT_FALSE(QFileInfo::exists(PhonesFolder() + "/Symbian/x"));
}

// A name that stands for no file at all is told for what it is, not as a
// missing archive.
TEST_F(PhoneArchiveTest, WhatIsNoFileIsToldAsSuchNotAsMissing)
{
    const QString fifo = dir.filePath("fifo.qfp");
    // A plain open of a FIFO for reading waits for a writer, and there is none here. The kind of
    // file has to be found out before such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.qfp");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &path : {fifo, folder}) {
        SCOPED_TRACE(path.toStdString());
        TPhoneArchiveImport import;
        EXPECT_FALSE(import.Open(path));
        EXPECT_TRUE(import.Error().contains("is not a regular file")) << import.Error().toStdString();
        EXPECT_TRUE(SymbianEntries().isEmpty());
    }
    TPhoneArchiveImport import;
    EXPECT_FALSE(import.Open(dir.filePath("missing.qfp")));
    EXPECT_TRUE(import.Error().contains("does not exist")) << import.Error().toStdString();
}

TEST_F(PhoneArchiveTest, ExistingPhoneIsReplacedOnlyWhenAsked)
{
    ASSERT_TRUE(PackPhoneFolder(source, archive));
    const QString folder = PhoneDataFolder(kIMEI).Path();
    // The folder already on disk carries the same IMEI as the archive, and Old.dat exists nowhere
    // in the archive, so its presence tells the old folder from the new one.
    WriteFile(folder + "/BasicInfo.dat", "[BasicInfo]\r\nIMEI=350123451234560\r\n");
    WriteFile(folder + "/Old.dat", "only in the old folder");

    {
        TPhoneArchiveImport import;
        ASSERT_TRUE(import.Open(archive));
        EXPECT_TRUE(import.PhoneFolderExists());
        // The refusal must come before anything is moved or deleted, hence the check that Old.dat
        // is still there.
        EXPECT_FALSE(import.Install(false));
        EXPECT_TRUE(QFileInfo::exists(folder + "/Old.dat"));
    }
    // Left without installing: the working folder went with the object.
    EXPECT_EQ(SymbianEntries(), QStringList({kIMEI}));

    TPhoneArchiveImport import;
    ASSERT_TRUE(import.Open(archive));
    ASSERT_TRUE(import.Install(true)) << import.Error().toStdString();
    // Replacing is not merging: the folder must equal the source exactly, so a surviving Old.dat
    // would fail the comparison.
    EXPECT_EQ(FolderFiles(folder), FolderFiles(source));
    EXPECT_EQ(SymbianEntries(), QStringList({kIMEI}));
}

TEST_F(PhoneArchiveTest, PackingFailuresKeepTheOldArchive)
{
    WriteFile(archive, "older archive");
    QString error;
    EXPECT_FALSE(PackPhoneFolder(dir.filePath("no-such-phone"), archive, &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder already stands at the second target path, so that attempt fails although its source
    // is good. The first attempt is the one aimed at the older archive, whose contents are
    // compared at the end.
    QDir().mkpath(dir.filePath("a-folder.qfp"));
    EXPECT_FALSE(PackPhoneFolder(source, dir.filePath("a-folder.qfp"), &error));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "older archive");
}

TEST_F(PhoneArchiveTest, LinksInThePhoneFolderAreNotPacked)
{
    QTemporaryDir outside;
    WriteFile(outside.filePath("private.txt"), "not the phone's");
    ASSERT_TRUE(QFile::link(outside.filePath("private.txt"), source + "/link.dat"));
    ASSERT_TRUE(QFile::link(outside.path(), source + "/linked-folder"));
    // Links are left out, and they do not make packing fail. The search for "link" below covers
    // both link.dat and anything reached through linked-folder.
    ASSERT_TRUE(PackPhoneFolder(source, archive));
    TCABFile cab;
    cab.SetCABFile(archive);
    QList<TCABFileInfo> files;
    ASSERT_TRUE(cab.List(files));
    for (const TCABFileInfo &file : files)
        EXPECT_FALSE(file.Name.contains("link")) << file.Name.toStdString();
}

// A phone as far as the archive operations need one.
struct StandInPhone
{
    // The switches decide what the phone reports, and the two lists record the calls: "saves"
    // holds the force argument of each SaveToDisk, "loads" the folder and onlyBasic argument of
    // each LoadFromDisk. Comparing a whole list therefore checks the number of calls as well as
    // their arguments.
    QString imei;
    QString dataDir;
    bool archived = false;
    bool dataLoaded = true;
    bool saveSucceeds = true;
    QList<bool> saves;
    QList<QPair<QString, bool>> loads;

    void SetArchived(bool value) { archived = value; }
    bool SaveToDisk(bool force)
    {
        saves.append(force);
        return saveSucceeds;
    }
    bool IsDataLoaded() const { return dataLoaded; }
    QString GetDataDir() const { return dataDir; }
    void SetIMEI(const QString &value) { imei = value; }
    void LoadFromDisk(const QString &folder, bool onlyBasic) { loads.append({folder, onlyBasic}); }
};
static_assert(ArchivedPhone<StandInPhone>);

TEST_F(PhoneArchiveTest, PhoneSavedToArchive)
{
    StandInPhone phone;
    phone.dataDir = source;
    ASSERT_TRUE(SavePhoneToArchive(phone, archive));
    EXPECT_TRUE(phone.archived);
    // Exactly one save, and a forced one, must bring the files on disk up to date for packing.
    EXPECT_EQ(phone.saves, QList<bool>({true}));
    EXPECT_TRUE(QFileInfo::exists(archive));

    // Only the basic information in memory: the files on disk are current.
    StandInPhone basicOnly;
    basicOnly.dataDir = source;
    basicOnly.dataLoaded = false;
    // With saving set to fail, success here shows that no save result is relied on when the data
    // is not loaded.
    basicOnly.saveSucceeds = false;
    EXPECT_TRUE(SavePhoneToArchive(basicOnly, dir.filePath("basic.qfp")));

    // A domain file that could not be written: no archive of stale files.
    StandInPhone failing;
    failing.dataDir = source;
    failing.saveSucceeds = false;
    QString error;
    EXPECT_FALSE(SavePhoneToArchive(failing, dir.filePath("failed.qfp"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("failed.qfp")));
}

TEST_F(PhoneArchiveTest, PhoneLoadedFromArchive)
{
    ASSERT_TRUE(PackPhoneFolder(source, archive));
    StandInPhone phone;
    int asked = 0;
    const auto confirm = [&](const QString &imei) {
        EXPECT_EQ(imei, kIMEI);
        ++asked;
        // The answer is no, so a question asked where none is due would both raise the count and
        // stop the import.
        return false;
    };
    ASSERT_TRUE(LoadPhoneFromArchive(phone, archive, true, confirm));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(phone.archived);
    EXPECT_EQ(phone.imei, kIMEI);
    const QString folder = PhoneDataFolder(kIMEI).Path();
    // The third argument of LoadPhoneFromArchive arrives as onlyBasic: true here, false in the
    // replacing case below.
    EXPECT_EQ(phone.loads, (QList<QPair<QString, bool>>{{folder, true}}));

    // The same phone again: kept unless the user agrees.
    WriteFile(folder + "/Edited.dat", "edited since");
    StandInPhone again;
    QString error;
    EXPECT_FALSE(LoadPhoneFromArchive(again, archive, false, confirm, &error));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(error.isEmpty());
    // After a refusal the phone object must be untouched too: no IMEI set and nothing loaded.
    EXPECT_TRUE(again.imei.isEmpty());
    EXPECT_TRUE(again.loads.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + "/Edited.dat"));

    StandInPhone replacing;
    ASSERT_TRUE(LoadPhoneFromArchive(replacing, archive, false, [](const QString &) { return true; }));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Edited.dat"));
    EXPECT_EQ(replacing.loads, (QList<QPair<QString, bool>>{{folder, false}}));

    // A damaged archive is a failure, not a phone of defaults.
    const QString broken = dir.filePath("broken.qfp");
    // The file has the cabinet signature and nothing more, so a look at the first four bytes would
    // accept it.
    WriteFile(broken, "MSCF");
    StandInPhone fromBroken;
    EXPECT_FALSE(LoadPhoneFromArchive(fromBroken, broken, true, confirm));
    EXPECT_FALSE(fromBroken.archived);
    EXPECT_TRUE(fromBroken.loads.isEmpty());
}

// A disk that fills while the archive is opened is told as the disk's
// failure, with the system's reason, not as a damaged archive; a damaged
// archive still says so. Neither leaves a phone folder behind.
TEST_F(PhoneArchiveTest, AFullDiskWhileOpeningIsToldAsSuchNotAsADamagedArchive)
{
    ASSERT_TRUE(PackPhoneFolder(source, archive));
    const QByteArray whole = ReadTestFile(archive);
    const QString cut = dir.filePath("cut.qfp");
    // The entries stand at the front of a cabinet and the file data behind them, so this cut
    // leaves the list readable and the data short.
    WriteFile(cut, whole.left(whole.size() - 2000));
    const struct
    {
        const char *Name;
        QString Archive;
        bool DiskFull;
        QString Reason;
    } cases[] = {
        {"full disk", archive, true, QString::fromLocal8Bit(std::strerror(EFBIG))},
        {"cut archive", cut, false, QStringLiteral("is damaged")},
    };
    for (const auto &c : cases) {
        StandInPhone phone;
        QString error;
        bool opened = false;
        {
            // Each file may grow to 1000 bytes: PB.dat does not fit.
            std::optional<FileSizeLimit> capped;
            // The optional limits the cap to the first case, and the inner braces lift it before
            // the expectations run. Writing beyond the cap fails with EFBIG, which is why that
            // case expects this error's text.
            if (c.DiskFull) {
                capped.emplace(1000);
                ASSERT_TRUE(capped->Active());
            }
            // No confirm function is given, which suffices because no phone folder exists in
            // either case.
            opened = LoadPhoneFromArchive(phone, c.Archive, false, {}, &error);
        }
        EXPECT_FALSE(opened) << c.Name;
        EXPECT_TRUE(error.contains(c.Reason)) << c.Name << ": " << error.toStdString();
        if (c.DiskFull) {
            EXPECT_FALSE(error.contains(QStringLiteral("damaged"))) << error.toStdString();
        }
        EXPECT_TRUE(phone.loads.isEmpty()) << c.Name;
        EXPECT_EQ(SymbianEntries(), QStringList()) << c.Name;
    }
}

TEST_F(PhoneArchiveTest, ExtractCabinetToSecuresTheFiles)
{
    ASSERT_TRUE(PackPhoneFolder(source, archive));
    const QString out = dir.filePath("out/phone");
    // Neither "out" nor "out/phone" exists beforehand. Here the caller names the target folder, so
    // no IMEI decides where the files go.
    ASSERT_TRUE(ExtractCabinetTo(archive, out));
    EXPECT_EQ(FolderFiles(out), FolderFiles(source));
    EXPECT_EQ(FileMode(out), 0700u);
    EXPECT_EQ(FileMode(out + "/Files/Files.dat"), 0600u);
}

} // namespace

TEST(PhoneArchiveNames, ArchivesEndInQfp)
{
    EXPECT_STREQ(PhoneArchiveExt, ".qfp");
}

// The entries of a whole-phone archive: its names and sizes, not the cabinet
// bytes. A phone folder is described by tests/data/link/store/<case>.folder,
// one "path=contents" line a file.
class PhoneArchiveGolden : public GoldenTest
{
};

TEST_P(PhoneArchiveGolden, EntriesAreAsReferenced)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("phone"));
    for (const QByteArray &line : ReadTestFile(GetParam().input).split('\n')) {
        // The line is split at its first equals sign, so contents may hold more of them:
        // "PB.dat=a=b" gives the file PB.dat with "a=b". Lines without a path, such as the empty
        // one after the last line break, are skipped.
        const qsizetype split = line.indexOf('=');
        if (split > 0)
            WriteFile(folder + QLatin1Char('/') + QString::fromUtf8(line.left(split)), line.mid(split + 1));
    }
    // The archive lies beside the phone folder and not inside it, so it cannot become one of its
    // own entries.
    const QString archive = dir.filePath(QStringLiteral("phone") + QLatin1String(PhoneArchiveExt));
    QString error;
    ASSERT_TRUE(PackPhoneFolder(folder, archive, &error)) << error.toStdString();
    TCABFile cab;
    cab.SetCABFile(archive);
    QList<TCABFileInfo> files;
    ASSERT_TRUE(cab.List(files)) << cab.LastError().toStdString();
    QByteArray entries;
    // Each entry becomes one line, for example "PB.dat 3" for a file holding "abc". The lines stay
    // in listing order, so the reference fixes the order as well.
    for (const TCABFileInfo &file : files)
        entries += file.Name.toUtf8() + ' ' + QByteArray::number(file.Size) + '\n';
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), entries, GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(PhoneArchiveGolden, "link/store", "*.folder");
