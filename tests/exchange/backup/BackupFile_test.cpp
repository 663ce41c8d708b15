// The whole-phone backup: "Backup.ini", the cabinet's files, the trailers,
// the password's cipher, the failures that leave nothing behind, the
// phone's unsaved edits, and the history.

#include "contacts/ContactsRegistration.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "exchange/backup/BackupFile.h"
#include "exchange/backup/BackupRestoreClasses.h"
#include "exchange/backup/rc6.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/cabfiles.h"
#include "platform/ProgramDir.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/messages/files/MessageBackup.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"

#include "support/FailDevice.h"
#include "support/FullDisk.h"
#include "support/Golden.h"
#include "support/ProgramServices.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <crypto++/modes.h>
#include <crypto++/rc6.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>

using namespace Zandrel;

namespace {

// SetUp names the cache folder by this number and the history is searched for it. The
// byte-for-byte descriptions below repeat its digits as plain text, so a change here has to be
// made there too.
const QString kBackupImei = QStringLiteral("350000000000001");

// ---- "Backup.ini" ----

class BackupIniGolden : public GoldenTest
{
};

// One TSections loads the case and saves it again, so the golden file pins what survives the parse
// and not a copy of the input. Hex form lets a change in line ends show.
TEST_P(BackupIniGolden, TheDescriptionIsWrittenAsPinned)
{
    QFile input(GetParam().input);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    TSections sections;
    ASSERT_TRUE(sections.LoadFromStream(&input));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(sections.SaveToStream(&out));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), out.data(), GoldenForm::Hex));
}

ZANDREL_GOLDEN_ROWS(BackupIniGolden, "exchange/backup", "*.sections");

TEST(BackupIni, AProfilesOnlyBackupOfAPhoneIsDescribedByteForByte)
{
    TSections sections;
    sections.SetIdentity({kBackupImei, QStringLiteral("Model A"), 1234, QStringLiteral("XYZ-1")});
    // The identity set just before still appears in the result: ClearAll drops the section flags
    // and leaves those four fields alone. Each of the eight sections has its line even when it is
    // off, hence seven zeros before Profiles=1.
    sections.ClearAll();
    sections.SetFlag(TBackupSection::Profiles, true);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(sections.SaveToStream(&out));
    EXPECT_EQ(out.data(), QByteArray("InternalModelName=XYZ-1\r\nRetailModelName=Model A\r\nRetailModelNumber=1234\r\n"
                                     "IMEI=350000000000001\r\nPhonebook=0\r\nCalendar=0\r\nToDoList=0\r\nGallery=0\r\n"
                                     "Messages=0\r\nApplications=0\r\nLogRecords=0\r\nProfiles=1\r\n"));
}

// ---- a phone with something in every section ----

class BackupFileTest : public ::testing::Test
{
protected:
    // First, so that it goes last.
    TProgramServices services;

    // The order matters: TMPDIR is redirected before a backup can run, the old cache folder goes
    // before BasicInfo.dat is written into its place, the phone loads that file to learn its
    // model, and Fill adds its edits to the loaded phone.
    void SetUp() override
    {
        services.RegisterBackupSections();
        ASSERT_TRUE(outDir.isValid());
        ASSERT_TRUE(tempDir.isValid());
        oldTmp = qgetenv("TMPDIR");
        // The work folder is made here, so a test sees whether it went.
        qputenv("TMPDIR", tempDir.path().toLocal8Bit());
        // A 7650, which has every section a backup holds.
        const QString folder = PhoneDataFolder::PathOf(kBackupImei);
        // Tests share this folder because they share the IMEI, and some save the phone into it.
        // Left in place, their entries would be loaded into the next test's phone.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TPhoneBasicInfo info;
        info.Model = S("NHL-2NA");
        info.InternalModel = S("XYZ-1");
        info.IMEI = kBackupImei;
        ASSERT_TRUE(info.SaveToFile(QDir(folder).filePath(S("BasicInfo.dat")), 7650, S("Nokia 7650")));
        phone = std::make_unique<TSymbianPhone>();
        phone->SetIMEI(kBackupImei);
        phone->LoadFromDisk(folder, true);
        ASSERT_EQ(phone->GetModelNumber(), 7650);
        phone->SetDataLoaded();
        Fill(*phone);
        // As after the whole-phone read the backup offers first.
        for (TBackupSection section : OfferedBackupSections)
            BackupSectionService(*phone, section)->MarkRead();
        // The flags come from the phone: the full backup test sets none itself, yet expects five
        // sections on and Gallery, Applications and LogRecords off.
        sections = std::make_unique<TSections>(phone.get());
    }

    void TearDown() override
    {
        qputenv("TMPDIR", oldTmp);
    }

    // An edit in every section that the phone has not saved yet.
    static void Fill(TSymbianPhone &p)
    {
        T7650Phonebook *contacts = PhoneContacts(p);
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->SetFirstName(S("Anna"));
        entry->SetLastName(S("Berg"));
        contacts->AddEntry(std::move(entry), false);
        auto lunch = std::make_unique<T7650CalendarAppointment>(PhoneCalendar(p));
        lunch->SetText(S("Lunch"));
        PhoneCalendar(p)->AddEntry(std::move(lunch));
        // As after a read from the phone: not in the cache yet.
        PhoneCalendar(p)->SetLoadedFromDisk(false);
        auto fence = std::make_unique<T7650CalendarToDo>(PhoneToDo(p));
        fence->SetText(S("Paint fence"));
        PhoneToDo(p)->AddEntry(std::move(fence));
        PhoneMessages(p)->CreateStandardFolders();
        // The test on unsaved edits looks for this name at the same index after a save and a fresh
        // load.
        PhoneProfiles(p)->Profiles[4]->SetName(S("Night"));
    }

    // The job points at the fixture's phone, sections and history, so it must not outlive the
    // test, and a flag changed after this call still counts for the backup. Tests that need
    // another phone or path overwrite the field afterwards.
    TBackupJob Job(const QString &name)
    {
        TBackupJob job;
        job.Phone = phone.get();
        job.Sections = sections.get();
        job.FileName = QDir(outDir.path()).filePath(name);
        job.History = &history;
        return job;
    }

    // The files of a cabinet, as the cabinet library lists them.
    QStringList CabinetNames(const QByteArray &cabinet)
    {
        const QString path = QDir(outDir.path()).filePath(S("listed.cab"));
        // The copy stays in outDir under this name: the profiles-only test later hands listed.cab
        // to cabextract.
        WriteFile(path, cabinet);
        TCABFile cab;
        cab.SetCABFile(path);
        QList<TCABFileInfo> files;
        EXPECT_TRUE(cab.List(files)) << cab.LastError().toStdString();
        QStringList names;
        for (const TCABFileInfo &file : files)
            names << file.Name;
        // Sorted, so that tests compare the set of names and not the order of packing.
        names.sort();
        return names;
    }

    // The cabinet's files extracted into a fresh folder.
    QString Extracted(const QByteArray &cabinet)
    {
        const QString path = QDir(outDir.path()).filePath(S("extracted.cab"));
        WriteFile(path, cabinet);
        const QString target = QDir(outDir.path()).filePath(S("extracted"));
        // Calls share this folder, so an earlier cabinet's files go first; otherwise a file
        // missing from this cabinet could be read from the last one. A path returned earlier then
        // shows the new files.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        TCABFile cab;
        cab.SetCABFile(path);
        cab.SetTargetPath(target);
        EXPECT_TRUE(cab.Extract()) << cab.LastError().toStdString();
        return target;
    }

    bool WorkFoldersLeft() const
    {
        // TMPDIR points to tempDir, so an entry here, hidden or not, counts as left behind by the
        // backup.
        return !QDir(tempDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    }

    // Every file below the folders a backup could leave something in: the
    // system's temporary folder, the program's own and the destination's.
    QStringList FilesOnDisk() const
    {
        QStringList files;
        for (const QString &root : {tempDir.path(), ProgramDir(), outDir.path()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
        // QDirIterator promises no order, and callers compare lists taken at different times.
        files.sort();
        return files;
    }

    // A noise file no compression shrinks, as a section of `size` bytes.
    static TBackupSectionSaver NoiseSaver(qsizetype size)
    {
        // The size is also the seed, so a given size yields the same bytes on each run; the test
        // of protected backups measures one run and sets limits for others by it. fillRange counts
        // 32-bit words, 1500 for 6000 bytes, and a size that is no multiple of 4 would end in
        // zeros. The saver gives the same file for whichever section is asked, so its users choose
        // a single one.
        return [size](TBackupSection, TBackupFiles &files, QString *) {
            QByteArray noise(size, '\0');
            QRandomGenerator(size).fillRange(reinterpret_cast<quint32 *>(noise.data()), size / 4);
            files.Put(S("Noise.dat"), noise);
            return true;
        };
    }

    // Destinations and copies of cabinets go into outDir. Members are destroyed in reverse order,
    // so sections, which was built from the phone, is gone before the phone is.
    QTemporaryDir outDir;
    QTemporaryDir tempDir;
    QByteArray oldTmp;
    std::unique_ptr<TSymbianPhone> phone;
    std::unique_ptr<TSections> sections;
    TPhonesHistory history;
};

TEST_F(BackupFileTest, AProfilesOnlyBackupHoldsTheDescriptionAndTheProfiles)
{
    // TSections starts with the phone's sections on, so they are cleared before the one wanted is
    // set.
    sections->ClearAll();
    sections->SetFlag(TBackupSection::Profiles, true);
    QString error;
    ASSERT_TRUE(CreateBackupFile(Job(S("profiles.sbk")), &error)) << error.toStdString();
    const QByteArray file = ReadFile(QDir(outDir.path()).filePath(S("profiles.sbk")));
    ASSERT_TRUE(file.endsWith(QByteArray::fromHex("51584A56324E")));
    // The six-byte trailer follows the cabinet and is no part of it, so it is cut off before the
    // bytes go to a cabinet reader.
    const QByteArray cabinet = file.chopped(6);
    EXPECT_EQ(CabinetNames(cabinet), (QStringList{S("Backup.ini"), S("Profiles.dat")}));
    const QString folder = Extracted(cabinet);
    EXPECT_TRUE(ReadFile(folder + S("/Backup.ini")).contains("\r\nProfiles=1\r\n"));
    EXPECT_TRUE(ReadFile(folder + S("/Backup.ini")).contains("\r\nPhonebook=0\r\n"));
    EXPECT_FALSE(WorkFoldersLeft());

    // An independent reader sees the same files.
    if (QStandardPaths::findExecutable(S("cabextract")).isEmpty())
        GTEST_SKIP() << "cabextract is not installed";
    // Without cabextract the test ends as skipped, after the checks above have run. The file
    // listed here is the copy CabinetNames wrote, already without its trailer.
    QProcess list;
    list.start(S("cabextract"), {S("-l"), QDir(outDir.path()).filePath(S("listed.cab"))});
    ASSERT_TRUE(list.waitForFinished());
    const QByteArray listing = list.readAllStandardOutput();
    EXPECT_TRUE(listing.contains("Backup.ini")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("Profiles.dat")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("All done, no errors")) << listing.toStdString();
}

TEST_F(BackupFileTest, AFullBackupHoldsEverySectionsFilesAsTheirServicesWriteThem)
{
    QString error;
    ASSERT_TRUE(CreateBackupFile(Job(S("full.sbk")), &error)) << error.toStdString();
    const QByteArray cabinet = ReadFile(QDir(outDir.path()).filePath(S("full.sbk"))).chopped(6);
    // Twelve names, matched exactly: a section that starts to write one more file, or drops one,
    // fails here.
    EXPECT_EQ(CabinetNames(cabinet),
              (QStringList{S("Backup.ini"), S("Calendar0.dat"), S("Calendar1.dat"), S("Calendar2.dat"),
                           S("Calendar3.dat"), S("Calendar4.dat"), S("Calendar5.dat"), S("CallerGroups.dat"),
                           S("DefLabels.dat"), S("Messages.qsb"), S("PB.dat"), S("Profiles.dat")}));
    const QString folder = Extracted(cabinet);

    // The to-do list's files replace the calendar's of the same names.
    const QString toDoFile = QDir(outDir.path()).filePath(S("todo.dat"));
    // The number in the set goes with the digit in the file name: set 2 is compared with
    // Calendar2.dat, as set 1 is with Calendar1.dat further down. The to-do list writes this
    // reference itself, so a calendar file left under that name would differ from it.
    ASSERT_TRUE(PhoneToDo(*phone)->SaveToFile(toDoFile, TCalendarSet{2}));
    EXPECT_EQ(ReadFile(folder + S("/Calendar2.dat")), ReadFile(toDoFile));

    QBuffer messages;
    messages.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveMessagesBackup(*PhoneMessages(*phone), messages));
    // Guards the comparison below, which two empty results would pass.
    EXPECT_FALSE(messages.data().isEmpty());
    EXPECT_EQ(ReadFile(folder + S("/Messages.qsb")), messages.data());
    EXPECT_EQ(ReadFile(folder + S("/Backup.ini")),
              QByteArray("InternalModelName=XYZ-1\r\nRetailModelName=Nokia 7650\r\nRetailModelNumber=7650\r\n"
                         "IMEI=350000000000001\r\nPhonebook=1\r\nCalendar=1\r\nToDoList=1\r\nGallery=0\r\n"
                         "Messages=1\r\nApplications=0\r\nLogRecords=0\r\nProfiles=1\r\n"));
}

// Calls Crypto++ directly and not TRC6, so the format is checked apart from the program's own
// cipher class. The mode gets no padding filter: the input must be whole 16-byte blocks, as many
// bytes come out as went in, and the padding stays at the end for the caller to check. The IV has
// to be one block long.
QByteArray BackupLibraryDecrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &cipherText)
{
    QByteArray plain(cipherText.size(), '\0');
    CryptoPP::CBC_Mode<CryptoPP::RC6>::Decryption d(reinterpret_cast<const CryptoPP::byte *>(key.constData()),
                                                    std::size_t(key.size()),
                                                    reinterpret_cast<const CryptoPP::byte *>(iv.constData()));
    d.ProcessData(reinterpret_cast<CryptoPP::byte *>(plain.data()),
                  reinterpret_cast<const CryptoPP::byte *>(cipherText.constData()), std::size_t(cipherText.size()));
    return plain;
}

TEST_F(BackupFileTest, APasswordEncryptsTheWholePlainFormWithRc6Cbc)
{
    sections->ClearAll();
    sections->SetFlag(TBackupSection::Profiles, true);
    QBuffer plainOut;
    plainOut.open(QIODevice::WriteOnly);
    QString error;
    // The first run has no password and serves to learn n, the length of what the second run
    // encrypts.
    ASSERT_TRUE(WriteBackupFile(Job(S("unused.sbk")), plainOut, &error)) << error.toStdString();
    const qsizetype n = plainOut.data().size(); // the cabinet and its trailer

    TBackupJob job = Job(S("secret.sbk"));
    // The blanks at both ends must not reach the cipher: the key below is built from the word
    // without them.
    job.Password = S(" secret ");
    ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
    const QByteArray file = ReadFile(job.FileName);
    // The padding is 1 to 16 bytes, never none, and the trailer adds 6. For n = 100 the cipher
    // text is 16 * 7 = 112 and the file 118; for n = 96 it is 118 as well, since a full block of
    // padding is added.
    EXPECT_EQ(file.size(), 6 + 16 * (n / 16 + 1));
    ASSERT_TRUE(file.endsWith("QXJV2P"));

    // The key is the password filled with zeros to 32 bytes (6 + 26), the IV its upper-case form
    // filled to 16 (6 + 10). A change in the trimming, case or filling would give other plain
    // bytes and fail the checks below.
    const QByteArray key = QByteArray("secret") + QByteArray(26, '\0');
    const QByteArray iv = QByteArray::fromHex("534543524554") + QByteArray(10, '\0');
    const QByteArray plain = BackupLibraryDecrypt(key, iv, file.chopped(6));
    const int pad = plain.back();
    // The last byte is about to be used as a length, so its range is checked first: chopped must
    // not be given more than the array holds. Each padding byte holds the length of the padding,
    // so 12 of them all have the value 12.
    ASSERT_GE(pad, 1);
    ASSERT_LE(pad, 16);
    EXPECT_EQ(plain.right(pad), QByteArray(pad, char(pad)));
    const QByteArray unprotected = plain.chopped(pad);
    ASSERT_TRUE(unprotected.endsWith("QXJV2N"));
    EXPECT_EQ(CabinetNames(unprotected.chopped(6)), (QStringList{S("Backup.ini"), S("Profiles.dat")}));

    // Byte for byte what encrypting the whole plain form at once makes, as
    // the backup was made before its encryption rode on the write.
    TRC6 whole;
    // TRC6 gets the bare words, so the equality below also shows that it fills up key and IV
    // itself, as was done by hand above. It gets the text without padding and adds that too. The
    // trailer follows unencrypted.
    whole.SetCipherMode(TCipherMode::CBC);
    whole.SetKeySize(TKeySize::Large256);
    whole.SetKey("secret");
    whole.SetIV("SECRET");
    QByteArray reference;
    whole.EncryptAppend(unprotected, reference);
    EXPECT_EQ(file, reference + EncryptedBackupTrailer);
}

// ---- failures: the reason, no file, an older backup whole, no work folder ----

enum class BackupFault { LongPassword, FailingSaver, ThrowingSaver, NeverRead };

// One way to make a backup fail, and a piece of the error text it must give; the rest of the
// message is free.
struct BackupFaultCase
{
    const char *name;
    BackupFault fault;
    const char *reason;
};

// GoogleTest finds this overload by its argument type and prints the name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const BackupFaultCase &c, std::ostream *out)
{
    *out << c.name;
}

class BackupFaults : public BackupFileTest, public ::testing::WithParamInterface<BackupFaultCase>
{
};

TEST_P(BackupFaults, AFailedBackupLeavesTheOlderFileWholeAndNothingElse)
{
    const QString name = S("kept.sbk");
    const QString path = QDir(outDir.path()).filePath(name);
    WriteFile(path, "an older backup");
    TBackupJob job = Job(name);
    switch (GetParam().fault) {
    case BackupFault::LongPassword:
        // One more than the 156 bytes the expected message allows, as each of these letters is a
        // single byte.
        job.Password = QString(157, QLatin1Char('k'));
        break;
    case BackupFault::FailingSaver:
        // The reason is filled in for each section, but failure is returned for Messages alone.
        // The expected text pairs the two, so a reason counts for the section whose saver returned
        // false.
        job.SaveSection = [](TBackupSection section, TBackupFiles &, QString *why) {
            *why = S("disk full");
            return section != TBackupSection::Messages;
        };
        break;
    case BackupFault::ThrowingSaver:
        // The exception must not leave CreateBackupFile: the call returns false and the
        // exception's text ends up in the error.
        job.SaveSection = [](TBackupSection, TBackupFiles &, QString *) -> bool {
            throw Exception(S("damaged contacts"));
        };
        break;
    case BackupFault::NeverRead:
        // The read failed or was skipped, and no earlier read was kept.
        BackupSectionService(*phone, TBackupSection::Calendar)->RestoreLastRead(QDateTime());
        break;
    }
    QString error;
    EXPECT_FALSE(CreateBackupFile(job, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
    EXPECT_EQ(ReadFile(path), "an older backup");
    // Hidden files are listed too, so a half-written file beside the destination is caught
    // whatever it is called.
    EXPECT_EQ(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    EXPECT_FALSE(WorkFoldersLeft());
    EXPECT_EQ(history.Count(), 0);
}

// The last argument turns the case's name into the test's suffix, so GoogleTest needs the names to
// be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupFaults,
    ::testing::Values(BackupFaultCase{"LongPassword", BackupFault::LongPassword,
                                      "RC6: Key must be between 1 and 156 bytes"},
                      BackupFaultCase{"FailingSaver", BackupFault::FailingSaver, "Messages could not be backed up: disk full"},
                      BackupFaultCase{"ThrowingSaver", BackupFault::ThrowingSaver, "damaged contacts"},
                      BackupFaultCase{"NeverRead", BackupFault::NeverRead,
                                      "Calendar could not be backed up: it was never read from the phone"}),
    [](const ::testing::TestParamInfo<BackupFaultCase> &info) { return std::string(info.param.name); });

TEST_F(BackupFileTest, ARefusedWriteOfTheDestinationIsAFailure)
{
    // A limit of 0 refuses the first byte, while 100 lets the write begin and stops it part-way.
    for (const qint64 limit : {qint64(0), qint64(100)}) {
        FailDevice device(limit);
        QString error;
        EXPECT_FALSE(WriteBackupFile(Job(S("device.sbk")), device, &error)) << limit;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(WorkFoldersLeft());
    }
}

TEST_F(BackupFileTest, ARefusedWriteOfAProtectedBackupIsAFailureWhereverItComes)
{
    // The encrypted form reaches the device in pieces: the refusal may come
    // at the first, in the middle or at the last one, or at the trailer.
    TBackupJob job = Job(S("device.sbk"));
    // Noise does not shrink in the cabinet, so the backup stays above 600000 bytes and the limit
    // of 300 * 1024 = 307200 falls near its middle.
    job.SaveSection = NoiseSaver(600000);
    job.Password = S("secret");
    sections->ClearAll();
    sections->SetFlag(TBackupSection::Profiles, true);
    // A run without a limit gives the full size, from which the late limits are counted. The
    // trailer is the last 6 bytes, so size - 40 stops 34 bytes ahead of it, still in the cipher
    // text, and size - 3 stops inside it.
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    QString made;
    ASSERT_TRUE(WriteBackupFile(job, whole, &made)) << made.toStdString();
    const qint64 size = whole.data().size();
    for (const qint64 limit : {qint64(0), qint64(100), qint64(300 * 1024), size - 40, size - 3}) {
        SCOPED_TRACE(limit);
        FailDevice device(limit);
        QString error;
        EXPECT_FALSE(WriteBackupFile(job, device, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_LE(device.Written().size(), limit);
    }
}

// ---- a full disk ----

// How big a backup is decides how it meets a full disk: a small one waits in
// the file's buffer and fails only when flushed at the end, a large one fails
// part-way through its write.
struct FullDiskCase
{
    const char *name;
    // Bytes of noise in the one section chosen. Each size in the table is above the 4096 bytes
    // left free, so no case can fit.
    qsizetype sectionBytes;
    bool password;
};

class BackupFullDisk : public BackupFileTest, public ::testing::WithParamInterface<FullDiskCase>
{
};

TEST_P(BackupFullDisk, LeavesTheOlderBackupWholeAndSaysWhichFolderAndWhy)
{
    // One page (4 KiB) is left free when the older backup is in place.
    FullDisk disk(256 * 1024, outDir.path());
    const QString folder = disk.Folder();
    const QString path = QDir(folder).filePath(S("kept.sbk"));
    WriteFile(path, "an older backup");
    // Comes after the older backup is written, so that file does not use up the free page. With
    // more room than this a small backup could succeed, hence the ASSERT.
    ASSERT_TRUE(disk.LeaveFree(4096));

    TBackupJob job = Job(S("unused"));
    // Job builds its path in outDir, but the destination has to lie in the folder of the small
    // disk.
    job.FileName = path;
    job.SaveSection = NoiseSaver(GetParam().sectionBytes);
    if (GetParam().password)
        job.Password = S("secret");
    sections->ClearAll();
    sections->SetFlag(TBackupSection::Profiles, true);
    QString error;
    EXPECT_FALSE(CreateBackupFile(job, &error));
    disk.LiftCap();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folder))) << error.toStdString();
    EXPECT_TRUE(error.contains(disk.Reason())) << error.toStdString();
    EXPECT_EQ(ReadFile(path), "an older backup");
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // The filler is not counted against the backup. What remains must be the older backup alone,
    // with no partial file beside it.
    left.removeAll(S("filler"));
    EXPECT_EQ(left, QStringList{S("kept.sbk")});
    EXPECT_EQ(history.Count(), 0);
}

// The small cases exceed the free page by less than 2 KiB, the large ones by far, and 600000 bytes
// is more than the 256 * 1024 = 262144 the disk is set up with.
INSTANTIATE_TEST_SUITE_P(Sizes, BackupFullDisk,
                         ::testing::Values(FullDiskCase{"Small", 6000, false},
                                           FullDiskCase{"SmallWithPassword", 6000, true},
                                           FullDiskCase{"Large", 40000, false},
                                           FullDiskCase{"LargeWithPassword", 40000, true},
                                           FullDiskCase{"SeveralPiecesWithPassword", 600000, true}),
                         [](const ::testing::TestParamInfo<FullDiskCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(BackupFileTest, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    // A folder below a regular file cannot be made, root or not.
    const QString blocker = QDir(outDir.path()).filePath(S("file"));
    WriteFile(blocker, "x");
    TBackupJob job = Job(S("file/sub/b.sbk"));
    QString error;
    EXPECT_FALSE(CreateBackupFile(job, &error));
    // The whole message is compared here: it names the folder that was to be made, not the backup
    // file, and ends with the system's own reason.
    EXPECT_EQ(error, S("The folder \"%1\" could not be made: Not a directory")
                         .arg(QDir::toNativeSeparators(QDir(outDir.path()).filePath(S("file/sub")))));
    EXPECT_EQ(history.Count(), 0);

    // A folder that takes no new file (root writes anywhere: the test makes
    // the refusal from a file the folder's name is taken by).
    job = Job(S("file/b.sbk"));
    EXPECT_FALSE(CreateBackupFile(job, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(blocker))) << error.toStdString();
    // The file in the way must survive; a backup may not clear its path by removing it.
    EXPECT_EQ(ReadFile(blocker), "x");
}

// ---- nothing of the phone's data is left on disk on the way ----

TEST_F(BackupFileTest, NothingIsWrittenToDiskBeforeTheFinishedBackup)
{
    // Wherever the program is ended during a backup, what is on disk is
    // what was there before: the section files and the cabinet are made in
    // memory, and the destination is written once, at the end.
    for (const bool password : {false, true}) {
        SCOPED_TRACE(password ? "with password" : "without password");
        // Taken afresh in each round: the second starts with plain.sbk on disk from the first,
        // which then has to count as already there.
        const QStringList before = FilesOnDisk();
        TBackupJob job = Job(password ? S("secret.sbk") : S("plain.sbk"));
        if (password)
            job.Password = S("secret");
        // Counted so that the test cannot pass without having looked. Both hooks add to this
        // number, and ten is their total for the five sections chosen, so a change in how often a
        // backup calls either of them shows up here.
        int looks = 0;
        const auto look = [&] {
            ++looks;
            EXPECT_EQ(FilesOnDisk(), before);
        };
        job.SectionDone = [&](TBackupSection) { look(); };
        job.ServeEvents = look;
        QString error;
        ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
        EXPECT_EQ(looks, 10);
        QStringList after = before;
        after << job.FileName;
        after.sort();
        EXPECT_EQ(FilesOnDisk(), after);
        // 0600 lets the owner read and write and gives group and others nothing, with a password
        // or without.
        EXPECT_EQ(FileMode(job.FileName), 0600u);
    }
}

// ---- the cabinet, its cipher and the file off the calling thread ----

TEST_F(BackupFileTest, TheCabinetIsPackedOnTheSaveWorkerWhileTheCallerServesEvents)
{
    struct ServedCase
    {
        const char *name;
        bool password;
        bool toDevice;
    };
    const ServedCase cases[] = {
        {"file", false, false},
        {"file with password", true, false},
        {"device", false, true},
        {"device with password", true, true},
    };
    for (const ServedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // After the last section a save holds the worker until the calling
        // thread serves a call queued then: a backup packed on the calling
        // thread serves none before it returns.
        std::promise<void> release;
        // The future is copied into the worker's lambda, so the worker refers to none of this
        // loop's locals. The promise stays here for the queued call to set.
        const std::shared_future<void> released = release.get_future().share();
        std::shared_ptr<CacheSave> held;
        TBackupJob job = Job(S("served.sbk"));
        // The cases share one file name, so a backup left by the first would make the second look
        // written too early.
        QFile::remove(job.FileName);
        if (c.password)
            job.Password = S("secret");
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        // Empty means the call was served after the backup had returned, true that nothing was
        // written yet when it ran, false that output was already there. The two checks on it below
        // tell these apart.
        std::optional<bool> unwrittenWhenServed;
        bool returned = false;
        job.SectionDone = [&](TBackupSection section) {
            if (section != TBackupSection::Profiles) // the last one
                return;
            // Held at the last section on purpose: at an earlier one the queued call could be
            // served while later sections were still being made, and would say nothing about the
            // packing.
            held = StartCacheSave([released](QString *) {
                released.wait();
                return true;
            });
            // A queued connection runs the call when the application's thread next serves events,
            // not here inside SectionDone. A direct call would set the promise at once and hold
            // nothing back.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    if (!returned)
                        unwrittenWhenServed = c.toDevice ? device.data().isEmpty() : !QFile::exists(job.FileName);
                    release.set_value();
                },
                Qt::QueuedConnection);
        };
        QString error;
        const bool made = c.toDevice ? WriteBackupFile(job, device, &error) : CreateBackupFile(job, &error);
        // Set before the wait, so that a call served only from now on leaves the optional empty.
        returned = true;
        // The held save ends after the queued call has set the promise, so this wait also keeps
        // the locals which that call holds by reference alive until it is done with them.
        WaitForCacheSave(held);
        ASSERT_TRUE(made) << error.toStdString();
        ASSERT_TRUE(unwrittenWhenServed.has_value());
        EXPECT_TRUE(*unwrittenWhenServed);
        const QByteArray written = c.toDevice ? device.data() : ReadFile(job.FileName);
        EXPECT_TRUE(written.endsWith(c.password ? EncryptedBackupTrailer : PlainBackupTrailer));
    }
}

TEST_F(BackupFileTest, ASectionsFilesAreMadeOnTheSaveWorkerFromTheDataAsTaken)
{
    struct SectionCase
    {
        const char *name;
        TBackupSection section;
        QString file;
        // The section's file as its service writes it.
        std::function<QByteArray()> written;
        // The section's data gone.
        std::function<void()> clear;
    };
    const auto deviceBytes = [](const std::function<void(QIODevice &)> &write) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        write(buffer);
        return buffer.data();
    };
    // Fill makes the message folders but no message. With one in the inbox, clearing the section
    // has something to remove.
    auto sms = std::make_unique<TMessageData>();
    sms->ParentId = msgInboxId;
    sms->FolderKind = mfkInbox;
    sms->Message.Id = 0x200001;
    sms->Message.SetEntryKind(mekMessage);
    sms->Message.Body = S("See you at eight");
    PhoneMessages(*phone)->AddOrUpdateEntry(std::move(sms), false);
    // The lambdas read the live phone at each call, so written gives one result before clear and
    // another after it. Each row clears its own section, which lets the rows run one after another
    // on the same phone.
    const SectionCase cases[] = {
        {"messages", TBackupSection::Messages, S("Messages.qsb"),
         [&] { return deviceBytes([&](QIODevice &d) { SaveMessagesBackup(*PhoneMessages(*phone), d); }); },
         [&] { PhoneMessages(*phone)->Clear(); }},
        {"calendar", TBackupSection::Calendar, S("Calendar1.dat"),
         [&] { return deviceBytes([&](QIODevice &d) { PhoneCalendar(*phone)->SaveToDevice(d, TCalendarSet{1}); }); },
         [&] { PhoneCalendar(*phone)->Clear(); }},
        {"to-do list", TBackupSection::ToDoList, S("Calendar2.dat"),
         [&] { return deviceBytes([&](QIODevice &d) { PhoneToDo(*phone)->SaveToDevice(d, TCalendarSet{2}); }); },
         [&] { PhoneToDo(*phone)->Clear(); }},
    };
    for (const SectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        sections->ClearAll();
        sections->SetFlag(c.section, true);
        // Has to be taken before the queued call can run, as that call drops the data this
        // reference is made from.
        const QByteArray before = c.written();
        ASSERT_FALSE(before.isEmpty());
        // A save holds the worker until the calling thread serves a call
        // queued now, which drops the section's data: made on the worker,
        // the section's file waits for it and holds the data as they were
        // taken; made on the calling thread, it is done before the call runs.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        // Started before CreateBackupFile, unlike in the test above: here the section's own file
        // has to wait, not the packing.
        const std::shared_ptr<CacheSave> held = StartCacheSave([released](QString *) {
            released.wait();
            return true;
        });
        std::optional<bool> doneWhenServed;
        bool done = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                // The order of these three steps is the test: note whether the section was done,
                // drop its data, then free the worker. Freed first, the worker could make the file
                // before the data went, and the comparison below would prove nothing.
                doneWhenServed = done;
                c.clear();
                release.set_value();
            },
            Qt::QueuedConnection);
        TBackupJob job = Job(S("taken.sbk"));
        job.SectionDone = [&](TBackupSection) { done = true; };
        QString error;
        const bool made = CreateBackupFile(job, &error);
        WaitForCacheSave(held);
        ASSERT_TRUE(made) << error.toStdString();
        ASSERT_TRUE(doneWhenServed.has_value());
        EXPECT_FALSE(*doneWhenServed);
        const QString folder = Extracted(ReadFile(job.FileName).chopped(6));
        EXPECT_EQ(ReadFile(folder + S("/") + c.file), before);
        // Shows that the clear did change the section. Otherwise the equality above would hold
        // even for a file made from the live data.
        EXPECT_NE(c.written(), before);
    }
}

// ---- data the phone gave, and when ----

TEST_F(BackupFileTest, ASectionFromAnEarlierReadIsToldWithTheTimeOfThatRead)
{
    // In UTC, so that the times told end in "Z" and do not depend on the machine's time zone.
    const QDateTime earlier = QDateTime(QDate(2024, 5, 17), QTime(10, 30), Qt::UTC);
    BackupSectionService(*phone, TBackupSection::Phonebook)->RestoreLastRead(earlier);
    BackupSectionService(*phone, TBackupSection::Messages)->RestoreLastRead(earlier.addDays(1));
    TBackupJob job = Job(S("mixed.sbk"));
    QStringList told;
    job.FromEarlierRead = [&](TBackupSection section, const QDateTime &readAt) {
        told << TSections::Key(section) + S(" ") + readAt.toString(Qt::ISODate);
    };
    QString error;
    ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
    // Five sections are chosen, but the three still marked as just read in SetUp are not told. The
    // second time is one day after the first, which shows that each section brings its own.
    EXPECT_EQ(told, (QStringList{S("Phonebook 2024-05-17T10:30:00Z"), S("Messages 2024-05-18T10:30:00Z")}));

    // A section that is not chosen is not asked about.
    BackupSectionService(*phone, TBackupSection::Calendar)->RestoreLastRead(QDateTime());
    // A chosen section without a read time fails the backup, as the NeverRead case shows. With its
    // flag off the backup has to succeed, and the same number of sections is told as before.
    sections->SetFlag(TBackupSection::Calendar, false);
    told.clear();
    ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
    EXPECT_EQ(told.size(), 2);
}

TEST_F(BackupFileTest, AReadKeptWithThePhonesCacheCountsInALaterRun)
{
    // The second phone below shares nothing with this one but the IMEI and so the folder; what it
    // knows of earlier reads has to come from this save.
    ASSERT_TRUE(phone->SaveToDisk(true)) << phone->LastSaveError().toStdString();
    const QDateTime readAt = BackupSectionService(*phone, TBackupSection::Profiles)->LastRead();

    TSymbianPhone later;
    later.SetIMEI(kBackupImei);
    later.LoadData(false);
    TSections chosen(&later);
    TBackupJob job = Job(S("later.sbk"));
    // Job filled in the fixture's phone and sections. Both are replaced, or the backup would use
    // the phone that was marked as read in this run.
    job.Phone = &later;
    job.Sections = &chosen;
    int earlierReads = 0;
    job.FromEarlierRead = [&](TBackupSection, const QDateTime &time) {
        ++earlierReads;
        EXPECT_EQ(time, readAt);
    };
    QString error;
    ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
    // The five sections a 7650 starts with; none was marked as read on this second phone, so each
    // counts as an earlier read.
    EXPECT_EQ(earlierReads, 5);
}

// ---- the phone's own cache is not touched ----

TEST_F(BackupFileTest, ABackupLeavesThePhonesUnsavedEditsForItsNextSave)
{
    // Without unsaved edits at this point the same check after the backup would say nothing.
    ASSERT_TRUE(phone->IsModified());
    QString error;
    ASSERT_TRUE(CreateBackupFile(Job(S("edits.sbk")), &error)) << error.toStdString();
    EXPECT_TRUE(phone->IsModified());
    // The entry's own mark is checked beside the phone's, since a backup that cleared it could
    // make the next save pass the entry over.
    EXPECT_TRUE(PhoneContacts(*phone)->GetEntry(0)->Changed);
    ASSERT_TRUE(phone->SaveToDisk(false)) << phone->LastSaveError().toStdString();

    // SetUp emptied the folder of entries, so what this fresh phone finds there comes from the
    // save just made.
    TSymbianPhone back;
    back.SetIMEI(kBackupImei);
    back.LoadData(false);
    ASSERT_EQ(PhoneContacts(back)->Count(), 1);
    EXPECT_EQ(PhoneContacts(back)->GetEntry(0)->GetFirstName(), S("Anna"));
    ASSERT_EQ(PhoneCalendar(back)->GetCount(), 1);
    EXPECT_EQ(PhoneProfiles(back)->Profiles[4]->Name, S("Night"));
}

// ---- the history ----

TEST_F(BackupFileTest, ABackupIsRecordedOnceUnderItsPhoneWithItsFirstTime)
{
    sections->ClearAll();
    sections->SetFlag(TBackupSection::Profiles, true);
    const TBackupJob job = Job(S("again.sbk"));
    QString error;
    ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
    TPhoneHistory *entry = history.FindByIMEI(kBackupImei);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->Count(), 1);
    EXPECT_EQ(entry->Items(0)->FileName(), job.FileName);
    // A value no clock would give now: if the second backup stamped the item anew or put another
    // in its place, 42 would be gone.
    entry->Items(0)->SetTime(42);

    ASSERT_TRUE(CreateBackupFile(job, &error)) << error.toStdString();
    EXPECT_EQ(history.Count(), 1);
    // The pointer from before the second backup is used again: the phone keeps its one record, and
    // the same file name adds no second item to it.
    ASSERT_EQ(entry->Count(), 1);
    EXPECT_EQ(entry->Items(0)->Time(), 42);
}

} // namespace

