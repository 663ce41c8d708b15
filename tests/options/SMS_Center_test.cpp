// The SMS centre list and "SMSCenter.txt": the layout pinned by a golden
// file, the empty file, short numbers dropped, damaged and cut files, a list
// that failed to load keeping its file, and failed writes.

#include "options/SMS_Center.h"

#include "platform/AtomicFile.h"
#include "support/BytesByHand.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Add takes the entry over through the unique_ptr, so each call makes a fresh one.
std::unique_ptr<TSMSCenterListItem> Centre(quint8 priority, const char *number, const char *name)
{
    auto item = std::make_unique<TSMSCenterListItem>();
    item->Priority = priority;
    item->Number = S(number);
    item->Name = S(name);
    return item;
}

QByteArray CentreFileBytes(const TSMSCenterList &list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(list.SaveToDevice(buffer));
    return buffer.data();
}

QStringList Numbers(const TSMSCenterList &list)
{
    QStringList numbers;
    for (int i = 0; i < list.Count(); ++i)
        numbers.append(list.GetItem(i)->Number);
    return numbers;
}

class SMSCenterGolden : public GoldenTest
{
};

// Read, then written back: short numbers gone, higher priorities first, one
// priority by number, the title and the names as they were.
TEST_P(SMSCenterGolden, ReadListIsWrittenAsReferenced)
{
    // QBuffer works on this array without copying it, so the array has to outlive the buffer.
    QByteArray bytes = ReadHexTestFile(GetParam().input);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    TSMSCenterList list;
    QString error;
    ASSERT_TRUE(list.LoadFromDevice(file, &error)) << error.toStdString();
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), CentreFileBytes(list), GoldenForm::Hex));
}

ZANDREL_GOLDEN_ROWS(SMSCenterGolden, "options/smscenter", "*.hex");

TEST(SMSCenterList, AMissingFileIsWrittenEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("SMSCenter.txt"));
    TSMSCenterList list;
    EXPECT_TRUE(list.LoadFromFile(path));
    EXPECT_EQ(list.Count(), 0);
    // LoadFromFile itself wrote these 13 bytes: the seven-byte tag, a four-byte count of zero and
    // a two-byte title length of zero.
    EXPECT_EQ(ReadFile(path), H("51 37 20 53 4D 53 43 00 00 00 00 00 00"));
}

TEST(SMSCenterList, NumbersOfOneOrTwoCharactersAreGoneAtTheNextLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("SMSCenter.txt"));
    TSMSCenterList list;
    list.Title = S("mine");
    EXPECT_EQ(list.Add(Centre(1, "1", "one")), 0);
    EXPECT_EQ(list.Add(Centre(1, "12", "two")), 1);
    EXPECT_EQ(list.Add(Centre(1, "123", "three")), 2);
    ASSERT_TRUE(list.SaveToFile(path));
    // Saving leaves the short numbers in the list in memory. They are missing once the file is
    // loaded again, and "123" is just long enough to stay.
    EXPECT_EQ(Numbers(list).size(), 3);

    TSMSCenterList again;
    ASSERT_TRUE(again.LoadFromFile(path));
    EXPECT_EQ(Numbers(again), QStringList{S("123")});
    EXPECT_EQ(again.Title, S("mine"));
}

TEST(SMSCenterList, AddsOnlyNewNamesAndNumbers)
{
    TSMSCenterList list;
    EXPECT_EQ(list.Add(Centre(1, "+100", "A")), 0);
    // Priority does not tell entries apart: the same name and number with priority 2 is refused
    // with -1. In the next line the name differs in case, which makes it a new entry.
    EXPECT_EQ(list.Add(Centre(2, "+100", "A")), -1);
    EXPECT_EQ(list.Add(Centre(1, "+100", "a")), 1);
    EXPECT_EQ(list.Add(nullptr), -1);
    EXPECT_EQ(list.IndexOf(S("a"), S("+100")), 1);
    EXPECT_EQ(list.IndexOf(S("A"), S("+101")), -1);
    // Two entries are held, so index 2 is the first past the end; it gives null just as -1 does.
    EXPECT_EQ(list.GetItem(2), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
}

TEST(SMSCenterList, SortsByPriorityOrByName)
{
    TSMSCenterList list;
    list.Add(Centre(1, "+300", "Beta"));
    list.Add(Centre(7, "+200", "Alpha"));
    list.Add(Centre(1, "+100", "Beta"));
    list.Add(Centre(7, "+400", "Gamma"));
    list.SortByPriority();
    // Priority 7 comes before priority 1. Within priority 1, +100 precedes +300 although it was
    // added later, so the number decides a tie.
    EXPECT_EQ(Numbers(list), (QStringList{S("+200"), S("+400"), S("+100"), S("+300")}));
    list.SortByName();
    EXPECT_EQ(Numbers(list), (QStringList{S("+200"), S("+100"), S("+300"), S("+400")}));
}

TEST(SMSCenterList, AssignsTheNamesAndNumbersOfAListWithEntries)
{
    TSMSCenterList list;
    list.Add(Centre(3, "+999", "Kept"));
    TSMSCenterList empty;
    // Assigning an empty list or null leaves the entries alone, so +999 survives until a list with
    // entries replaces it.
    list.Assign(&empty);
    list.Assign(nullptr);
    EXPECT_EQ(Numbers(list), QStringList{S("+999")});

    TSMSCenterList source;
    source.Add(Centre(5, "+200", "Zeta"));
    source.Add(Centre(5, "+100", "Eta"));
    list.Assign(&source);
    EXPECT_EQ(Numbers(list), (QStringList{S("+100"), S("+200")}));
    EXPECT_EQ(list.GetItem(0)->Name, S("Eta"));
}

// A count or length that promises more than the file holds fails before
// anything is made for it, and the list stays empty.
TEST(SMSCenterList, DamagedFilesFailAndLeaveTheListEmpty)
{
    const QByteArray head = H("51 37 20 53 4D 53 43");
    // Numbers are stored low byte first, so 00 00 00 80 is 2^31, which a signed 32-bit count would
    // hold as a negative value, and FF FF FF 7F is the largest positive one. The first two rows
    // are 7 + 4 + 2 + 7 = 20 bytes. An entry starts with one byte of priority, then a two-byte
    // length and the number, here 3 and "+12".
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = {
        {"a count of 2^31 in 20 bytes", head + H("00 00 00 80") + H("00 00") + QByteArray(7, '\0')},
        {"a count of 2^31-1 in 20 bytes", head + H("FF FF FF 7F") + H("00 00") + QByteArray(7, '\0')},
        {"a cut inside an entry", head + H("01 00 00 00 00 00") + H("05 03 00") + "+12"},
        {"a name longer than the file", head + H("01 00 00 00 00 00") + H("05 03 00") + "+12" + H("FF FF FF 7F 41 00")},
        {"a cut title", head + H("01 00 00 00 09 00") + "ab"},
        {"shorter than the tag", H("51 37 20")},
        {"nothing", QByteArray()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray bytes = row.bytes;
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        TSMSCenterList list;
        // An entry from before the load shows that a failed load also empties a list that was in
        // use.
        list.Add(Centre(1, "+100", "before"));
        QString error;
        EXPECT_FALSE(list.LoadFromDevice(file, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(list.Count(), 0);
    }
}

// The options write the list back when the program ends: a file that could
// not be read must not become an empty list then.
TEST(SMSCenterList, AListThatFailedToLoadKeepsItsFileUntilChanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("SMSCenter.txt"));
    // The count promises two entries, but the file ends after the first one's number.
    const QByteArray cut = H("51 37 20 53 4D 53 43 02 00 00 00 00 00 05 03 00") + "+12";
    WriteFile(path, cut);
    TSMSCenterList list;
    EXPECT_FALSE(list.LoadFromFile(path));
    QString error;
    // Saving to the path is refused after the failed load, so the cut file keeps its bytes. The
    // Add below lifts this, and the next save replaces the file.
    EXPECT_FALSE(list.SaveToFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile(path), cut);

    list.Add(Centre(1, "+100", "new"));
    EXPECT_TRUE(list.SaveToFile(path));
    TSMSCenterList again;
    ASSERT_TRUE(again.LoadFromFile(path));
    EXPECT_EQ(Numbers(again), QStringList{S("+100")});
}

TEST(SMSCenterList, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    TSMSCenterList list;
    // The header with an empty title takes 13 bytes, and the priority and "+100" with its length
    // take 7 more, which makes 20. The name then runs past the limit given to FailDevice.
    list.Add(Centre(1, "+100", "a centre with a long name"));
    FailDevice full(20);
    QString error;
    EXPECT_FALSE(list.SaveToDevice(full, &error));
    EXPECT_TRUE(full.Failed());
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(S("SMSCenter.txt"));
    const QByteArray old = "the old file";
    WriteFile(path, old);
    // The disk fills under the atomic save the path form goes through.
    const auto write = [&](QIODevice &file, QString *why) {
        // Wrapping the file that the atomic save hands in makes the write fail in the middle of
        // the list.
        FailDevice disk(20, &file);
        return list.SaveToDevice(disk, why);
    };
    EXPECT_EQ(Zandrel::SaveFileAtomically(path, write), Zandrel::SaveResult::NotWritten);
    EXPECT_EQ(ReadFile(path), old);
    // The old file is alone in the folder, so the atomic save has left no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{S("SMSCenter.txt")});

    // A folder that cannot be made: a file stands where it should be.
    error.clear();
    EXPECT_FALSE(list.SaveToFile(path + S("/inner/SMSCenter.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile(path), old);
}

} // namespace
