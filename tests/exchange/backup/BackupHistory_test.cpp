// The backup history: its file pinned by golden files, the rules of its
// lists (one item per name, one entry per IMEI, in any letter case), and a
// damaged or unwritable file, which loses nothing that was whole.

#include "exchange/backup/BackupRestoreClasses.h"

#include "platform/AnsiCodec.h"
#include "platform/ProgramDir.h"
#include "support/FailDevice.h"
#include "support/FileSizeLimit.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Zandrel;

namespace {

// Gives the golden-file rows a suite name of their own; what a row needs, its input path and
// reference, comes from the base through GetParam().
class HistoryGolden : public GoldenTest
{
};

// Saves to memory, so tests can compare whole histories byte for byte, times included. A failed
// save marks the test but still returns what was written, since gtest's ASSERT macros can't be
// used in a function that returns a value.
QByteArray HistoryBytes(const TPhonesHistory &history)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(history.SaveToStream(&buffer));
    return buffer.data();
}

// Hands the loader's own result back unchecked, as several tests expect a refusal or want to look
// at what a short stream left in the history.
bool HistoryLoad(TPhonesHistory &history, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return history.LoadFromStream(&buffer);
}

// Takes the time with or without milliseconds. The text must be Latin-1, and without an offset it
// is read as local time.
TDateTime HistoryTime(const char *iso)
{
    return EncodeDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs));
}

// Records the files as the backup writer does: the phone's entry made when
// missing, then the file added to it; a file recorded before keeps its time.
// "phone IMEI|number|model|internal model" and "file name|ISO time" lines.
void HistoryRecord(TPhonesHistory &history, const QString &path)
{
    // Stays null until the first phone line, and then names the phone that the file lines after it
    // belong to. The ASSERTs below leave this helper at the first bad line, not the calling test.
    TPhoneHistory *entry = nullptr;
    for (const QByteArray &line : ReadTestFile(path).split('\n')) {
        const QString text = QString::fromUtf8(line);
        // Cuts at the first space, so later spaces stay in the fields: "phone 1|2|Model A|X" gives
        // "1", "2", "Model A", "X".
        const QStringList parts = text.mid(text.indexOf(QLatin1Char(' ')) + 1).split(QLatin1Char('|'));
        if (text.startsWith(S("phone "))) {
            ASSERT_EQ(parts.size(), 4) << text.toStdString();
            // The line has the number before the model, the identity has the model first, so parts
            // 1 and 2 change places here.
            const TPhoneIdentity phone{parts[0], parts[2], parts[1].toInt(), parts[3]};
            history.GetPhoneHistory(phone);
            entry = history.FindByIMEI(phone.IMEI);
        } else if (text.startsWith(S("file "))) {
            ASSERT_TRUE(entry) << "a file before its phone";
            ASSERT_EQ(parts.size(), 2) << text.toStdString();
            // AddFile hands back the existing item for a name already there, so the pointer alone
            // can't tell new from old. A grown count can, and then the time is set; a repeated
            // name leaves both the count and the first time alone.
            const int before = entry->Count();
            TPhoneHistoryItem *item = entry->AddFile(parts[0]);
            if (entry->Count() > before)
                item->SetTime(HistoryTime(parts[1].toLatin1().constData()));
        }
    }
}

// "IMEI: name, name; IMEI: ..." of everything the history holds.
QString HistoryOutline(const TPhonesHistory &history)
{
    // A phone without files still shows, as its IMEI with a colon and a space and nothing after.
    // Times and models are left out, so tests that care for those compare bytes or ask the entry.
    QStringList phones;
    for (int p = 0; p < history.Count(); ++p) {
        const TPhoneHistory *entry = history.Phones(p);
        QStringList names;
        for (int i = 0; i < entry->Count(); ++i)
            names << entry->Items(i)->FileName();
        phones << entry->IMEI() + S(": ") + names.join(S(", "));
    }
    return phones.join(S("; "));
}

// A history of three phones with 2, 0 and 3 files.
void HistoryFill(TPhonesHistory &history)
{
    // The phone without files stands between the two others, so a zero item count must be read
    // correctly for the third phone to be found. Names carry both indexes: the third phone's files
    // are /backups/2-0.sbk to /backups/2-2.sbk.
    const char *const imeis[] = {"350123456789012", "490154203237518", "352099001761481"};
    const int files[] = {2, 0, 3};
    for (int p = 0; p < 3; ++p) {
        history.GetPhoneHistory({QString::fromLatin1(imeis[p]), S("Model"), 7650 + p, S("RM-1")});
        for (int i = 0; i < files[p]; ++i)
            history.FindByIMEI(QString::fromLatin1(imeis[p]))->AddFile(S("/backups/%1-%2.sbk").arg(p).arg(i));
    }
}

} // namespace

TEST_P(HistoryGolden, WritesTheReferenceAndReadsItBack)
{
    TPhonesHistory history;
    HistoryRecord(history, GetParam().input);
    const QByteArray bytes = HistoryBytes(history);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), bytes, GoldenForm::Hex));

    // The golden file proves the writing only. Loading the same bytes and saving them again shows
    // that reading loses or changes no field.
    TPhonesHistory loaded;
    ASSERT_TRUE(HistoryLoad(loaded, bytes));
    EXPECT_EQ(HistoryBytes(loaded), bytes);
}

ZANDREL_GOLDEN_ROWS(HistoryGolden, "exchange/history", "*.history");

TEST(BackupHistory, AFileRecordedAgainInAnyCaseKeepsItsFirstTime)
{
    TPhoneHistory phone;
    TPhoneHistoryItem *first = phone.AddFile(S("/backups/b.sbk"));
    first->SetTime(HistoryTime("2024-01-01T12:00:00"));
    // The same pointer coming back means no second item was made; the spelling first recorded
    // stays, as the checks below show.
    EXPECT_EQ(phone.AddFile(S("/BACKUPS/B.SBK")), first);
    EXPECT_EQ(phone.AddFile(S("/backups/b.sbk")), first);
    ASSERT_EQ(phone.Count(), 1);
    EXPECT_EQ(first->FileName(), S("/backups/b.sbk"));
    EXPECT_EQ(first->Time(), HistoryTime("2024-01-01T12:00:00"));

    // The locale's upper case, not 8-bit: accented and non-Latin letters too.
    EXPECT_EQ(phone.AddFile(S("/backups/Ärger.sbk")), phone.AddFile(S("/BACKUPS/ärger.SBK")));
    EXPECT_EQ(phone.AddFile(S("/backups/копия.sbk")), phone.AddFile(S("/backups/КОПИЯ.sbk")));
    EXPECT_EQ(phone.Count(), 3);
    // AddItem, unlike AddFile, doesn't hand out the item already there: a name differing from the
    // first one only in case gives -1.
    EXPECT_EQ(phone.AddItem(phone.NewItem(S("/backups/B.sbk"))), -1);

    // Both start with values a failed search must not leave behind: 7 becomes -1, and the pointer
    // to the first item becomes null.
    int index = 7;
    TPhoneHistoryItem *found = first;
    EXPECT_FALSE(phone.FindItem(S("/backups/c.sbk"), &index, &found));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(phone.FindItem(S("/BACKUPS/ÄRGER.SBK"), &index, &found));
    // Items keep the order they were added in: b.sbk is 0, Ärger.sbk 1 and копия.sbk 2. Index 3 is
    // thus just past the end and gives null.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(phone.Items(3), nullptr);
}

TEST(BackupHistory, EveryFileNameComesBackExactly)
{
    // Names Windows-1252 holds keep its bytes, as files made elsewhere have
    // them; the others come back as they were, never as "?".
    const struct
    {
        const char *name;
        // Whether the name as a whole fits Windows-1252. One letter outside it is enough for
        // false, as in the last row, where "Müller" alone would fit.
        bool eightBit;
    } rows[] = {
        {"/home/anna/Backups/phone.sbk", true},
        {"/home/anna/Backups/Müller €.sbk", true},
        {"/home/anna/Резерв/копия.sbk", false},
        {"/home/anna/Αντίγραφα/τηλέφωνο.sbk", false},
        {"/home/anna/备份/电话.sbk", false},
        {"/home/anna/Backups/phone 📱.sbk", false},
        {"/home/anna/Backups/Müller и сын.sbk", false},
    };
    for (const auto &row : rows) {
        const QString name = QString::fromUtf8(row.name);
        SCOPED_TRACE(row.name);
        TPhonesHistory history;
        // The model name is Cyrillic in all rows, so the search for "?" below covers a phone's
        // text as well as the file names.
        history.GetPhoneHistory({S("350123456789012"), S("Модель"), 1, S("A")});
        history.Phones(0)->AddFile(name);
        const QByteArray bytes = HistoryBytes(history);
        EXPECT_EQ(bytes.contains(AnsiCodec::fromUnicode(name)), row.eightBit);
        // The file's time, the last 8 bytes, may hold any byte; the rest
        // holds the texts.
        EXPECT_FALSE(bytes.chopped(8).contains('?'));

        TPhonesHistory loaded;
        ASSERT_TRUE(HistoryLoad(loaded, bytes));
        ASSERT_EQ(loaded.Count(), 1);
        EXPECT_EQ(loaded.Phones(0)->RetailModelName(), S("Модель"));
        ASSERT_EQ(loaded.Phones(0)->Count(), 1);
        EXPECT_EQ(loaded.Phones(0)->Items(0)->FileName(), name);
        // Searching by the original name shows that the loaded one also matches in a lookup, which
        // recording the same backup again relies on.
        EXPECT_TRUE(loaded.Phones(0)->FindItem(name));
    }
}

TEST(BackupHistory, PhonesWhoseIdentitiesDifferInCaseShareOneEntry)
{
    TPhonesHistory history;
    history.GetPhoneHistory({S("35ab0001"), S("Model A"), 1234, S("XYZ-1")});
    history.GetPhoneHistory({S("35AB0001"), S("Model B"), 5678, S("XYZ-2")});
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(history.FindByIMEI(S("35Ab0001")), history.Phones(0));
    // The second identity finds the first entry by its IMEI and changes nothing in it, neither the
    // model nor the number, which the entry holds as text.
    EXPECT_EQ(history.Phones(0)->RetailModelName(), S("Model A"));
    EXPECT_EQ(history.Phones(0)->RetailModelNumber(), S("1234"));
    // An entry made without an identity has an empty IMEI. It matches no phone here, so it is
    // added and gets the next index, 1.
    EXPECT_EQ(history.AddPhone(history.NewPhoneHistory(nullptr)), 1);
    EXPECT_EQ(history.Phones(1)->IMEI(), QString());
    EXPECT_EQ(history.FindByIMEI(S("35000000")), nullptr);
}

TEST(BackupHistory, AFileHoldingOneIdentityTwiceLoadsTheFirst)
{
    TPhonesHistory a;
    a.GetPhoneHistory({S("350123456789012"), S("Model A"), 1, S("A")});
    a.Phones(0)->AddFile(S("/a.sbk"));
    TPhonesHistory b;
    b.GetPhoneHistory({S("350123456789012"), S("Model B"), 2, S("B")});
    b.Phones(0)->AddFile(S("/b.sbk"));
    // Each saved history starts with a four-byte count, low byte first. Dropping both counts and
    // putting 2 in front makes one stream with two records for the same IMEI, which the history's
    // own methods would not build.
    const QByteArray twice = QByteArray::fromHex("02000000") + HistoryBytes(a).mid(4) + HistoryBytes(b).mid(4);

    TPhonesHistory loaded;
    ASSERT_TRUE(HistoryLoad(loaded, twice));
    // The second record is dropped together with its file: /b.sbk is not moved to the first entry.
    // The load still counts as a success.
    EXPECT_EQ(HistoryOutline(loaded), S("350123456789012: /a.sbk"));
    EXPECT_EQ(loaded.Phones(0)->RetailModelName(), S("Model A"));
}

TEST(BackupHistory, TimesPassThroughAsTheirEightBytes)
{
    // Whatever the 8 bytes hold (here a signalling NaN) is written back as read.
    TPhonesHistory one;
    one.GetPhoneHistory({S("350123456789012"), S("Model A"), 1, S("A")});
    one.Phones(0)->AddFile(S("/a.sbk"));
    QByteArray bytes = HistoryBytes(one);
    // With one phone and one file, the last eight bytes are that file's time. Low byte first they
    // make 0x7ff4060504030201: the exponent is all ones and the top fraction bit is clear, hence a
    // signalling NaN. Arithmetic on it could set that bit, and a NaN never equals itself, so the
    // check compares bytes.
    bytes.replace(bytes.size() - 8, 8, QByteArray::fromHex("010203040506f47f"));
    TPhonesHistory loaded;
    ASSERT_TRUE(HistoryLoad(loaded, bytes));
    EXPECT_EQ(HistoryBytes(loaded), bytes);
}

TEST(BackupHistory, AFileCutAnywhereKeepsTheRecordsBeforeTheCut)
{
    TPhonesHistory full;
    HistoryFill(full);
    const QByteArray bytes = HistoryBytes(full);

    // Where each record ends: the counts have a fixed size, so a history
    // holding the records up to one is exactly as long as the file to there.
    struct Record
    {
        // The size of the stream once this record is complete; a cut at or after it must keep the
        // record.
        qsizetype end;
        QString outline;
    };
    std::vector<Record> records;
    TPhonesHistory growing;
    for (int p = 0; p < full.Count(); ++p) {
        const TPhoneHistory *phone = full.Phones(p);
        // Builds the same history again one record at a time, noting size and outline after each
        // step. A phone counts as a record by itself, ending with its item count, so a cut among
        // its files still keeps the phone.
        growing.AddPhone(growing.NewPhoneHistory(nullptr));
        growing.Phones(p)->SetIMEI(phone->IMEI());
        growing.Phones(p)->SetRetailModelName(phone->RetailModelName());
        growing.Phones(p)->SetRetailModelNumber(phone->RetailModelNumber());
        growing.Phones(p)->SetInternalModelName(phone->InternalModelName());
        records.push_back({HistoryBytes(growing).size(), HistoryOutline(growing)});
        for (int i = 0; i < phone->Count(); ++i) {
            TPhoneHistoryItem *item = growing.Phones(p)->AddFile(phone->Items(i)->FileName());
            item->SetTime(phone->Items(i)->Time());
            records.push_back({HistoryBytes(growing).size(), HistoryOutline(growing)});
        }
    }
    // Proves that the rebuilt history is as long as the full one; otherwise the noted ends would
    // not fit the stream being cut.
    ASSERT_EQ(records.back().end, bytes.size());

    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        QString expected;
        // Ends grow from record to record, so the last one not beyond the cut gives the outline to
        // expect, and a cut before the first end expects an empty one.
        for (const Record &record : records) {
            if (record.end <= cut)
                expected = record.outline;
        }
        TPhonesHistory loaded;
        // The stream loader refuses only when the four-byte phone count is itself incomplete: a
        // cut at 3 gives false, a cut at 4 gives true with no phones. LoadFromFile is stricter and
        // reports a cut file as failed.
        EXPECT_EQ(HistoryLoad(loaded, bytes.left(cut)), cut >= 4);
        EXPECT_EQ(HistoryOutline(loaded), expected);
    }
}

// How long they take to load is Backup_bench's to measure.
TEST(BackupHistory, ACountOfTwoToTheThirtyFirstLoadsWhatIsThere)
{
    TPhonesHistory one;
    one.GetPhoneHistory({S("350123456789012"), S("Model A"), 1, S("A")});
    const QByteArray phone = HistoryBytes(one).mid(4);
    // The phone has no files, so its record ends with a four-byte item count of zero. Taking that
    // off lets the rows below put a count of their own in its place.
    const QByteArray noItems = phone.left(phone.size() - 4);
    const struct
    {
        const char *label;
        QByteArray bytes;
        int phones;
    } rows[] = {
        {"phone count 2^31", QByteArray::fromHex("00000080"), 0},
        {"phone count 2^31 - 1", QByteArray::fromHex("ffffff7f") + phone, 1},
        {"item count 2^31", QByteArray::fromHex("01000000") + noItems + QByteArray::fromHex("00000080"), 1},
        {"item count 2^31 - 1", QByteArray::fromHex("01000000") + noItems + QByteArray::fromHex("ffffff7f"), 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        TPhonesHistory loaded;
        EXPECT_TRUE(HistoryLoad(loaded, row.bytes));
        EXPECT_EQ(loaded.Count(), row.phones);
        if (row.phones) {
            EXPECT_EQ(loaded.Phones(0)->Count(), 0);
        }
    }
}

TEST(BackupHistory, AFailedSaveReportsFalseAndKeepsTheOldFile)
{
    TPhonesHistory history;
    HistoryFill(history);
    const QByteArray bytes = HistoryBytes(history);
    // The limits stop the save at the first byte, inside the four-byte phone count, midway, and
    // one byte short of the end, where only the last time is incomplete.
    for (qint64 limit : {qint64(0), qint64(3), bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(limit);
        FailDevice full(limit);
        EXPECT_FALSE(history.SaveToStream(&full));
    }
    EXPECT_FALSE(history.SaveToStream(nullptr));

    QTemporaryDir folder;
    const QString path = folder.filePath(S("Data/BRHistory.dat"));
    WriteFile(path, "the old history");
    {
        // The limit lives in this block only, so the checks after it run without one. If it were
        // not in force the save would succeed and the test would prove nothing, hence the ASSERT.
        FileSizeLimit full(bytes.size() / 2);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(history.SaveToFile(path));
    }
    EXPECT_EQ(ReadFile(path), QByteArray("the old history"));
    // The old file must be the only one listed: a failed save leaves no half-written file beside
    // it.
    EXPECT_EQ(QDir(folder.filePath(S("Data"))).entryList(QDir::Files), QStringList{S("BRHistory.dat")});
    EXPECT_FALSE(history.SaveToFile(QString()));
}

TEST(BackupHistory, LivesInTheProgramsDataFolder)
{
    // A folder of this test's own, so the Data folder is surely new.
    const QString previous = ProgramDir();
    QTemporaryDir home;
    SetProgramDirOverride(home.path());
    const QString path = BackupHistoryFileName();
    EXPECT_EQ(path, QDir(home.path()).filePath(S("Data/BRHistory.dat")));

    TPhonesHistory history;
    // A file that isn't there yet and an empty path both load as false.
    EXPECT_FALSE(history.LoadFromFile(path));
    EXPECT_FALSE(history.LoadFromFile(QString()));
    HistoryFill(history);
    // Whatever the umask lets through, only the user reads the IMEIs.
    const mode_t umaskBefore = ::umask(022);
    ASSERT_TRUE(history.SaveToFile(path)); // the Data folder is made
    ::umask(umaskBefore);
    // Qt reports the current user's rights as well as the owner's, so the user's bits are masked
    // out. What remains must be read and write for the owner, although a umask of 022 would let
    // group and others read.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TPhonesHistory loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(HistoryBytes(loaded), HistoryBytes(history));
    SetProgramDirOverride(previous);
}

// A history that does not read whole keeps what did, and is set aside, not
// written over: a damaged length field must not turn three phones and five
// backups into one phone and none at the next save.
TEST(BackupHistory, AHistoryThatDoesNotReadWholeIsSetAsideAndNotWrittenOver)
{
    TPhonesHistory full;
    HistoryFill(full);
    const QByteArray bytes = HistoryBytes(full);
    QByteArray badLength = bytes;
    // The two bytes just before the first file name belong to its length field. The ASSERT covers
    // both a name not found, which gives -1, and one too near the start to have them.
    const qsizetype firstName = badLength.indexOf("/backups/0-0.sbk");
    ASSERT_GT(firstName, 2);
    badLength[firstName - 2] = char(0xFF);
    badLength[firstName - 1] = char(0xFF);

    enum class TKind { Bytes, Link, Fifo };
    const struct {
        const char *name;
        TKind kind;
        QByteArray bytes;
        // Null means that everything is kept, and an empty string that nothing is. The file cut by
        // 3 bytes loses its last item, whose eight-byte time is incomplete; the damaged length
        // loses the first file and all that follows it, leaving just the first phone.
        const char *kept; // the outline of what is kept of it
    } cases[] = {
        {"a damaged length field", TKind::Bytes, badLength, "350123456789012: "},
        {"cut short", TKind::Bytes, bytes.left(bytes.size() - 3),
         "350123456789012: /backups/0-0.sbk, /backups/0-1.sbk; 490154203237518: ; 352099001761481: /backups/2-0.sbk, "
         "/backups/2-1.sbk"},
        {"bytes after the last record", TKind::Bytes, bytes + "more", nullptr},
        {"a link to a history elsewhere", TKind::Link, bytes, ""},
        {"a FIFO", TKind::Fifo, QByteArray(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString path = folder.filePath(S("BRHistory.dat"));
        const QString target = elsewhere.filePath(S("target"));
        switch (c.kind) {
        case TKind::Bytes:
            WriteFile(path, c.bytes);
            break;
        case TKind::Link:
            // The target is a whole, readable history in another folder, so an empty result shows
            // that the link itself was refused, not its content.
            WriteFile(target, c.bytes);
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case TKind::Fifo:
            // Nothing ever writes to this FIFO, so a load that opened it in the ordinary blocking
            // way would wait here without end.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        }

        TPhonesHistory loaded;
        QString error;
        EXPECT_FALSE(loaded.LoadFromFile(path, &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        EXPECT_EQ(HistoryOutline(loaded), c.kept ? S(c.kept) : HistoryOutline(full));
        // QDir::System is needed for the FIFO, which Qt doesn't list among plain files.
        const QStringList kept = QDir(folder.path()).entryList({S("BRHistory.dat.*.err")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(error.contains(kept.first())) << error.toStdString();
        const QString keptPath = folder.filePath(kept.first());
        // Only plain files are compared by content: reading the FIFO would block, and the link's
        // content is checked through its target further down.
        if (c.kind == TKind::Bytes) {
            EXPECT_EQ(ReadFile(keptPath), c.bytes);
        }
        // A link is set aside as a link; its target is neither moved nor copied in its place.
        EXPECT_EQ(QFileInfo(keptPath).isSymLink(), c.kind == TKind::Link);

        // The next save writes a file of its own; the kept one stays as it was.
        loaded.GetPhoneHistory({S("353918050000001"), S("Model"), 7650, S("RM-1")});
        EXPECT_TRUE(loaded.SaveToFile(path, &error)) << error.toStdString();
        // The save must make a plain file at the path. Written through a link, it would change the
        // target, which is compared below.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        if (c.kind == TKind::Bytes) {
            EXPECT_EQ(ReadFile(keptPath), c.bytes);
        }
        if (c.kind == TKind::Link) {
            EXPECT_EQ(ReadFile(target), c.bytes);
        }
        TPhonesHistory again;
        EXPECT_TRUE(again.LoadFromFile(path));
        // The new file reads whole and holds what was rescued plus the added phone, so a damaged
        // history causes one failed load and not one at each start.
        EXPECT_EQ(HistoryOutline(again), HistoryOutline(loaded));
    }
}
