/*
 * Checks how contacts are written to and read back from the program's own files, the older formats
 * and plain tabbed text. Most tests build a phonebook in memory, save it to a temporary file or
 * buffer, load that into a second phonebook and compare the contacts as short texts made by
 * Describe and FieldsOf. The golden tests instead fill a book from a text description through
 * BuildBook and compare the written forms with reference files. Records the current writers would
 * not produce are put together by hand with OldRecord, OldNumber and Hex. Further tests cover
 * wrong keys, missing files, writes that fail halfway, and names turned into file names.
 */
#include "contacts/files/ContactFiles.h"

#include "contacts/files/ContactVCards.h"

#include "contacts/files/CSVContactImport.h"
#include "contacts/model/CallerGroups.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/compress/compress.h"
#include "link/core/Base64.h"
#include "link/core/Converters.h"
#include "link/core/RecordText.h"
#include "link/core/StrmPrcs.h"
#include "link/media/Bitmap.h"
#include "link/store/CacheFile.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/OutsideFiles.h"
#include "support/TestFiles.h"

#include "ContactRecordText.h"
#include "PhonebookTestContacts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using PhonebookTest::Describe;
using PhonebookTest::FieldsOf;

// An older contact record of the given items.
QByteArray OldRecord(std::initializer_list<std::pair<const char *, QByteArray>> items)
{
    // Values go in as given, so a caller passes names and numbers through Hex first, while flags
    // and the like stay plain digits.
    TRecordText record;
    for (const auto &[name, value] : items)
        record.Add(name, value);
    return record.ToBase64();
}

// One number as it stands in the "Numbers" item of an older record: a Base64 record of its own.
// The caller puts a comma after it, as each number in that list ends with one.
QByteArray OldNumber(int type, const QString &number, int speedDial = 0)
{
    TRecordText record;
    record.AddNumber("SpeedDial", speedDial);
    record.Add("VoiceDial", "0");
    record.AddNumber("NumberType", type);
    record.Add("PhoneNumber", WideStrToHex(number));
    return record.ToBase64();
}

// Gives the hex form in which the older records and the tabbed lines hold names and numbers.
QByteArray Hex(const char *text)
{
    return WideStrToHex(S(text));
}

// ---- the name splitter -----------------------------------------------------

struct SplitRow
{
    // UTF-8, as are the expected parts below, so names in other scripts can be compared.
    const char *name;
    // A NameOrder value, or a number outside them to see what an unknown order does.
    int order;
    const char *first;
    const char *last;
};

// Blanks around the name and between its two parts are dropped, but a run inside one part stays: "
// Jan   van  Berg " gives "Jan" and "van  Berg" with its two blanks. In "van der berg" under
// LastFirst no word starts in upper case, so the fallback takes the first word, "van", as the last
// name and leaves "der berg" as the first.
const SplitRow splitRows[] = {
    // First name first: the last name starts at the first word in lower case,
    // else it is the last word.
    {"Anna Lindqvist", NameOrder::FirstLast, "Anna", "Lindqvist"},
    {"Anna Maria Lindqvist", NameOrder::FirstLast, "Anna Maria", "Lindqvist"},
    {"Jan van der Berg", NameOrder::FirstLast, "Jan", "van der Berg"},
    {"  Jan   van  Berg ", NameOrder::FirstLast, "Jan", "van  Berg"},
    {"Madonna", NameOrder::FirstLast, "Madonna", ""},
    {"van Gogh", NameOrder::FirstLast, "", "van Gogh"},
    {"Иван Петров", NameOrder::FirstLast, "Иван", "Петров"},
    {"Иван фон Петров", NameOrder::FirstLast, "Иван", "фон Петров"},
    {"Γιώργος Παπαδόπουλος", NameOrder::FirstLast, "Γιώργος", "Παπαδόπουλος"},
    // A script without case counts as lower case: the first word starts it.
    {"王 小明", NameOrder::FirstLast, "", "王 小明"},
    {"", NameOrder::FirstLast, "", ""},
    // Last name first: it ends at the first word in upper case, else it is the
    // first word.
    {"Lindqvist Anna", NameOrder::LastFirst, "Anna", "Lindqvist"},
    {"van der Berg Jan Piet", NameOrder::LastFirst, "Jan Piet", "van der Berg"},
    {"van der berg", NameOrder::LastFirst, "der berg", "van"},
    {"Lindqvist", NameOrder::LastFirst, "", "Lindqvist"},
    {"фон Петров Иван", NameOrder::LastFirst, "Иван", "фон Петров"},
    {"Παπαδόπουλος Γιώργος", NameOrder::LastFirst, "Γιώργος", "Παπαδόπουλος"},
    // Last name, comma, first name.
    {"Lindqvist, Anna Maria", NameOrder::LastCommaFirst, "Anna Maria", "Lindqvist"},
    {" Петров ,Иван, мл. ", NameOrder::LastCommaFirst, "Иван, мл.", "Петров"},
    {"Anna Lindqvist", NameOrder::LastCommaFirst, "", "Anna Lindqvist"},
    // The whole name, untouched, as the first name.
    {"Anna  Lindqvist ", NameOrder::FirstOnly, "Anna  Lindqvist ", ""},
    {"Anna Lindqvist", 4, "", ""},
    {"Anna Lindqvist", -1, "", ""},
};

// Runs the table above. An unknown order, an empty name and a name of one word all count as
// success; what differs is which outputs end up empty.
TEST(SplitFullName, SplitsByTheNameOrder)
{
    for (const SplitRow &row : splitRows) {
        SCOPED_TRACE(std::string(row.name) + " / " + std::to_string(row.order));
        // Both outputs start with text in them, so a splitter that merely left an output alone
        // would fail. The rows with order 4 and -1 depend on this: they expect two empty strings.
        QString first = S("stale");
        QString last = S("stale");
        EXPECT_TRUE(SplitFullName(S(row.name), row.order, &first, &last));
        EXPECT_EQ(first.toStdString(), row.first);
        EXPECT_EQ(last.toStdString(), row.last);
    }
}

// ---- the written forms, pinned ---------------------------------------------

// Contacts and caller groups described by "Name=Value" lines (UTF-8):
// "Model=<n>" and "Group=<id>,<name>" lines, then per contact a line
// "Contact" followed by its items and "Field=<kind>,<location>,<value>"
// lines; "SpeedDial=<n>" and "Default=<call|sms|mms|email>" belong to the
// field before them.
void BuildBook(T7650Phonebook &book, const QByteArray &description)
{
    // While a contact is being built, entry points into `building`; after finish() it points at
    // the contact the book holds.
    TSymbianPhonebookEntry *entry = nullptr;
    TSymbianPhoneNumber *field = nullptr;
    std::unique_ptr<TSymbianPhonebookEntry> building;
    // Hands the contact built so far to the book. The move leaves `building` empty, so a call
    // before the first "Contact" line does nothing.
    const auto finish = [&] {
        if (building)
            entry = book.AddEntry(std::move(building), true);
    };
    for (const QByteArray &raw : description.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Blank lines and lines starting with # are skipped, which lets a description carry notes.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line == "Contact") {
            finish();
            building = std::make_unique<TSymbianPhonebookEntry>();
            // The contact joins the book only in finish(), so until then this is its link to the
            // book while its items are set.
            building->SetPhonebook(&book);
            entry = building.get();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // A line without "=" gives -1 and one with an empty name gives 0; both fail here. The
        // assertion leaves just this function, so the caller has to check for a fatal failure
        // itself.
        ASSERT_GT(equals, 0) << line.constData();
        const QByteArray name = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (name == "Model") {
            book.SetModelNumber(value.toInt());
            continue;
        }
        if (name == "Group") {
            // The name is all that follows the first comma, so it may hold commas: "5,Friends,
            // old" is group 5 named "Friends, old".
            book.CallerGroupList().NewGroup(value.section(QLatin1Char(','), 0, 0).toInt(),
                                            value.section(QLatin1Char(','), 1), true);
            continue;
        }
        ASSERT_NE(entry, nullptr) << "item before the first contact: " << line.constData();
        if (name == "ID")
            entry->SetID(value.toInt());
        else if (name == "Storage")
            entry->SetStorage(quint8(value.toInt()));
        else if (name == "Deleted")
            entry->Deleted = value == QLatin1String("1");
        else if (name == "Groups")
            entry->Groups.SetCommaText(value);
        else if (name == "Field") {
            // As with groups, the value runs to the end of the line: "2,1,12,34" is kind 2 at
            // location 1 with the value "12,34". The field is remembered for the "SpeedDial" and
            // "Default" lines that may follow.
            field = AddField(entry, TFieldKind(value.section(QLatin1Char(','), 0, 0).toInt()),
                             value.section(QLatin1Char(','), 2), value.section(QLatin1Char(','), 1, 1).toInt());
        } else if (name == "SpeedDial") {
            ASSERT_NE(field, nullptr);
            field->SetSpeedDial(quint8(value.toInt()));
        } else if (name == "Default") {
            ASSERT_NE(field, nullptr);
            if (value == QLatin1String("call"))
                field->SetDefaultCall(true);
            else if (value == QLatin1String("sms"))
                field->SetDefaultSMS(true);
            else if (value == QLatin1String("mms"))
                field->SetDefaultMMS(true);
            else if (value == QLatin1String("email"))
                field->SetDefaultEmail(true);
            else
                ADD_FAILURE() << "unknown mark " << value.toStdString();
        } else
            ADD_FAILURE() << "unknown item " << name.constData();
    }
    // No "Contact" line follows the last contact, so it is handed over here; without this call it
    // would be lost.
    finish();
}

// The parameter is one description file together with the names of its references.
class ContactFilesGolden : public GoldenTest
{
};

// One description, three forms: the ".pbc" and ".pb2" files' lines, decoded
// for reading (the files' bytes are the cache file's concern), and the card
// file of every contact, one after the other, as written.
TEST_P(ContactFilesGolden, WrittenAsReferenced)
{
    T7650Phonebook book;
    BuildBook(book, ReadTestFile(GetParam().input));
    // An assertion that failed inside BuildBook has returned from there alone. Stopping here keeps
    // a half-built book from being compared with the references.
    ASSERT_FALSE(HasFatalFailure());

    QBuffer pbc;
    pbc.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(SaveToFileWithGroups(book, pbc, &error)) << error.toStdString();
    // The writer's bytes are unpacked to their lines first, so a difference shows up as readable
    // text in the comparison.
    const QByteArrayList pbcLines = ReadCacheFileBytes(pbc.data(), QByteArray());
    ASSERT_FALSE(pbcLines.isEmpty());
    // The first line holds the caller groups, coded twice: the line is Base64 of a comma text, and
    // each item of that text is Base64 again. Both levels are written out, the second on a line of
    // its own per group.
    QByteArray pbcText = "groups: " + Base64Decode(pbcLines.first()) + '\n';
    for (const QByteArray &group : SplitCommaText(Base64Decode(pbcLines.first())))
        pbcText += "  group: " + Base64Decode(group) + '\n';
    for (qsizetype i = 1; i < pbcLines.size(); ++i)
        pbcText += "contact: " + ReadableRecord(pbcLines.at(i), "number");
    // Each form adds its own ending to both names, so the three results of one description are
    // compared with three separate references.
    const GoldenCase &input = GetParam();
    EXPECT_TRUE(MatchesGoldenFile({input.input + QStringLiteral(".pbc"), input.fileName + QStringLiteral(".pbc")},
                                  pbcText, GoldenForm::Text));

    // This form has no line of groups, so all its lines, the first included, are read as contacts.
    QBuffer pb2;
    pb2.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveToOldFile(book, pb2, &error)) << error.toStdString();
    QByteArray pb2Text;
    for (const QByteArray &line : ReadCacheFileBytes(pb2.data(), QByteArray()))
        pb2Text += "contact: " + ReadableRecord(line, "number");
    EXPECT_TRUE(MatchesGoldenFile({input.input + QStringLiteral(".pb2"), input.fileName + QStringLiteral(".pb2")},
                                  pb2Text, GoldenForm::Text));

    // The buffer stays open over the loop, so each card is written behind the one before it.
    QBuffer cards;
    cards.open(QIODevice::WriteOnly);
    for (int i = 0; i < book.Count(); ++i)
        ASSERT_TRUE(SaveEntryToVCardFile(*book.GetEntry(i), cards, &error)) << error.toStdString();
    EXPECT_TRUE(MatchesGoldenFile({input.input + QStringLiteral(".vcf"), input.fileName + QStringLiteral(".vcf")},
                                  cards.data(), GoldenForm::Text));
}

// Makes one test of each description in the folder; a new ".book" file needs its three references
// as well.
ZANDREL_GOLDEN_ROWS(ContactFilesGolden, "contacts/exchange", "*.book");

// ---- ".pbc" ------------------------------------------------------------------

class ContactFileTest : public ::testing::Test
{
protected:
    // Removed with all its content when the test ends, so no test sees another's files.
    QTemporaryDir dir_;
    // The fixture does not create the "files" folder; whatever writes the first file there has to
    // make it.
    QString PathOf(const char *name) const { return dir_.path() + QStringLiteral("/files/") + S(name); }

    // A ".pbc" file of one group and two contacts in it, under `key`.
    QString WriteGroupFile(int groupId, const char *groupName, const QByteArray &key = QByteArray())
    {
        // Returns the path of the saved file. The key is set on the book and not passed to the
        // save, which makes the save use the book's own key text.
        T7650Phonebook source;
        source.SetKeyText(key);
        source.CallerGroupList().NewGroup(groupId, S(groupName), true);
        for (const char *last : {"Lee", "Kim"}) {
            auto contact = PhonebookTest::MakeContact({0, 0, "Ann", last});
            contact->Groups.Add(groupId);
            AddField(contact.get(), FieldKind::Mobile, S("+4917012345"));
            source.AddEntry(std::move(contact), false);
        }
        const QString path = PathOf("contacts.pbc");
        QString error;
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(SaveToFileWithGroups(source, path, &error)) << error.toStdString();
        return path;
    }
};

// Group ids mean something only inside the book they come from, so the load matches groups by name
// and rewrites each contact's memberships. Here the file's group 5, "Friends", is group 9 in the
// receiving book.
TEST_F(ContactFileTest, GroupsOfAPbcFileAreTheServicesGroupsOfTheSameName)
{
    const QString path = WriteGroupFile(5, "Friends");

    T7650Phonebook held;
    held.CallerGroupList().NewGroup(9, S("Friends"), true);
    // The file's id 5 is another group here, which must not gain members.
    held.CallerGroupList().NewGroup(5, S("Work"), true);
    ASSERT_TRUE(LoadFromFileWithGroups(held, path, false));
    ASSERT_EQ(held.Count(), 2);
    for (int i = 0; i < held.Count(); ++i) {
        // The members follow the name to 9. Had the file's id been kept they would be in 5, which
        // is "Work" here.
        EXPECT_EQ(held.GetEntry(i)->Groups.Values(), QList<qint32>{9});
        EXPECT_TRUE(held.GetEntry(i)->Changed);
        // The loaded contacts get new ids below zero and do not keep those in the file.
        EXPECT_LT(held.GetEntry(i)->ID(), 0);
    }
    // A name that is already present adds no group and leaves the group list unmodified.
    EXPECT_EQ(held.CallerGroupList().Count(), 2);
    EXPECT_FALSE(held.CallerGroupList().IsModified());
}

// Without a group of that name the load makes one. The file's id 3 already belongs to "Family" in
// the receiving book, so the new group cannot simply keep it.
TEST_F(ContactFileTest, AnUnknownGroupOfAPbcFileBecomesANewLocalGroup)
{
    const QString path = WriteGroupFile(3, "Клуб");

    T7650Phonebook held;
    held.CallerGroupList().NewGroup(3, S("Family"), true);
    ASSERT_TRUE(LoadFromFileWithGroups(held, path, false));
    const TSymbianCallerGroupList &groups = held.CallerGroupList();
    const int made = groups.IndexOfName(S("Клуб"));
    ASSERT_GE(made, 0);
    const int id = groups.GetGroup(made)->ID();
    // Ids of groups made locally lie at FirstLocalID or below it, apart from 3 and other ids of
    // the kind used in the file.
    EXPECT_LE(id, TSymbianCallerGroupList::FirstLocalID);
    EXPECT_TRUE(groups.GetGroup(made)->Changed());
    ASSERT_EQ(held.Count(), 2);
    for (int i = 0; i < held.Count(); ++i)
        EXPECT_EQ(held.GetEntry(i)->Groups.Values(), QList<qint32>{id});
}

// Also shows what a failed load leaves behind: no contacts and no groups.
TEST_F(ContactFileTest, APbcFileRoundTripsUnderAKeyTextAndAWrongOneReachesTheCaller)
{
    const QString path = WriteGroupFile(7, "Friends", "0123456789ABCDEF");
    EXPECT_FALSE(FileBytes(path).contains("Friends"));

    T7650Phonebook wrong;
    wrong.SetKeyText("wrong");
    // A try block and not EXPECT_THROW, because the message of the exception is checked too.
    try {
        LoadFromFileWithGroups(wrong, path, false);
        ADD_FAILURE() << "a wrong key went unnoticed";
    } catch (const ECompressError &error) {
        // The text reaches the caller unchanged, so a changed wording in the decompression code
        // shows up here.
        EXPECT_EQ(error.Message(), S("File locked -- valid key required"));
    }
    EXPECT_EQ(wrong.Count(), 0);
    EXPECT_EQ(wrong.CallerGroupList().Count(), 0);

    // The key given to the load wins over the service's.
    T7650Phonebook back;
    ASSERT_TRUE(LoadFromFileWithGroups(back, path, false, QByteArray("0123456789ABCDEF")));
    ASSERT_EQ(back.Count(), 2);
    // Describe puts the id and the storage before the name. New ids count down from -1 in the
    // order of the file, so Lee is -1 and Kim is -2.
    EXPECT_EQ(Describe(back.GetEntry(0)), "-1/0 Ann Lee *");
    EXPECT_EQ(Describe(back.GetEntry(1)), "-2/0 Ann Kim *");
    // FieldsOf writes kind/location and then the value for each field: "9/0 Ann" is the first
    // name, kind 9, at location 0. A speed dial would follow as "#" and its digit.
    EXPECT_EQ(FieldsOf(back.GetEntry(1)), "9/0 Ann; 10/0 Kim; 2/0 +4917012345");
    ASSERT_EQ(back.CallerGroupList().Count(), 1);
    EXPECT_EQ(back.GetEntry(0)->Groups.Values(), QList<qint32>{back.CallerGroupList().GetGroup(0)->ID()});

    // A missing file is an ordinary false, unlike the wrong key, which throws. The contacts
    // already loaded stay.
    EXPECT_FALSE(LoadFromFileWithGroups(back, PathOf("none.pbc"), false));
    EXPECT_EQ(back.Count(), 2);
}

// ---- ".spb" ------------------------------------------------------------------

TEST_F(ContactFileTest, AnSpbFileIsTheCacheFormUnderTheGivenKeyText)
{
    // Two key texts are in play: the book's own and one passed to the call. A passed key takes the
    // place of the book's, for saving as well as for loading.
    TSymbianPhonebook book;
    book.SetKeyText("phone key");
    auto contact = PhonebookTest::MakeContact({4, 0, "Бора", "Рай"});
    AddField(contact.get(), FieldKind::Email, S("bora@example.com"));
    book.AddEntry(std::move(contact), true);
    const QString path = PathOf("saved.spb");
    QString error;
    ASSERT_TRUE(book.SaveToFile(path, &error, QByteArray("user key"))) << error.toStdString();

    TSymbianPhonebook other;
    other.SetKeyText("user key");
    // The book's own key would open the file, but the passed one is used and fails, without
    // falling back to the right one.
    EXPECT_THROW(other.LoadFromFile(path, false, QByteArray("phone key")), ECompressError);
    // With no key passed, the book's own "user key" is used. The count of one below also shows
    // that the failed attempt added no contact.
    ASSERT_TRUE(other.LoadFromFile(path, false));
    ASSERT_EQ(other.Count(), 1);
    EXPECT_EQ(Describe(other.GetEntry(0)), "-1/0 Бора Рай *");
    EXPECT_EQ(FieldsOf(other.GetEntry(0)), "9/0 Бора; 10/0 Рай; 5/0 bora@example.com");
}

// ---- ".pb2" ------------------------------------------------------------------

struct OldNameRow
{
    const char *label;
    // The whole Base64 record, ready to be loaded.
    QByteArray record;
    int order;
    // The expected fields as FieldsOf writes them; empty where the record gives no name at all.
    const char *fields;
};

// The order matters only where the record has a single "Name". In the "kept apart" row a
// "LastName" is present, so "whole name" is ignored, even though no first name is given beside it.
TEST(OlderContactRecord, NamesAreSplitByTheOrderUnlessTheRecordKeepsThemApart)
{
    const OldNameRow rows[] = {
        {"first last", OldRecord({{"Name", Hex("Jan van Berg")}}), NameOrder::FirstLast, "9/0 Jan; 10/0 van Berg"},
        {"last first", OldRecord({{"Name", Hex("Petrov Ivan")}}), NameOrder::LastFirst, "9/0 Ivan; 10/0 Petrov"},
        {"last comma first", OldRecord({{"Name", Hex("Петров, Иван")}}), NameOrder::LastCommaFirst,
         "9/0 Иван; 10/0 Петров"},
        {"no comma under order 2", OldRecord({{"Name", Hex("Ivan Petrov")}}), NameOrder::LastCommaFirst,
         "10/0 Ivan Petrov"},
        {"first only", OldRecord({{"Name", Hex("Ivan Petrov")}}), NameOrder::FirstOnly, "9/0 Ivan Petrov"},
        {"unknown order", OldRecord({{"Name", Hex("Ivan Petrov")}}), 7, ""},
        {"kept apart", OldRecord({{"Name", Hex("whole name")}, {"LastName", Hex("Petrov")}}), NameOrder::FirstOnly,
         "10/0 Petrov"},
    };
    for (const OldNameRow &row : rows) {
        SCOPED_TRACE(row.label);
        TSymbianPhonebookEntry entry;
        LoadFromOldString(entry, row.record, 0, row.order);
        EXPECT_EQ(FieldsOf(&entry), std::string(row.fields));
    }
}

// The flags are a decimal number in which 128 marks a deleted contact: 133 is 128 + 5 and gives
// storage 1 like 5 does, 129 is 128 + 1 and gives storage 0 like 1. Empty flags and "x" end at
// storage 1, the number passed to the load.
TEST(OlderContactRecord, FlagsGiveStorageAndDeletedMark)
{
    const struct
    {
        QByteArray flags;
        quint8 storage;
        bool deleted;
    } rows[] = {
        {"", 1, false}, {"x", 1, false}, {"0", 1, false}, {"1", 0, false},
        {"5", 1, false}, {"7", 0, false}, {"133", 1, true}, {"129", 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.flags.constData());
        TSymbianPhonebookEntry entry;
        // Put in beforehand to show that the load clears the groups the entry already had.
        entry.Groups.Add(4);
        LoadFromOldString(entry, OldRecord({{"Flags", row.flags}, {"Name", Hex("A")}}), 1, 0);
        EXPECT_EQ(entry.PhoneStorage(), row.storage);
        EXPECT_EQ(entry.Deleted, row.deleted);
        EXPECT_EQ(entry.Groups.Count(), 0);
    }
}

// The codes join kind and place in one number: 0, 2 and 3 are all telephones, kind 1, at locations
// 0, 1 and 2.
TEST(OlderContactRecord, NumberTypesGiveKindAndLocation)
{
    // Code, then the kind and location it reads as.
    const struct
    {
        // 12 and -3 stand for codes the reader does not know. They give kind 0, and the field is
        // still added with its value and speed dial.
        int type;
        TFieldKind kind;
        int location;
    } rows[] = {
        {0, 1, 0},  {1, 2, 0},  {2, 1, 1},  {3, 1, 2},   {4, 3, 0},   {5, 16, 0},  {6, 5, 0},   {7, 7, 0},
        {8, 6, 0},  {9, 0, 0},  {10, 29, 0}, {11, 36, 0}, {18, 32, 0}, {20, 11, 0}, {21, 12, 0}, {12, 0, 0},
        {-3, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.type);
        TSymbianPhonebookEntry entry;
        // The list ends with a comma, as in a whole record. Exactly one field must come of it: the
        // comma adds no empty number after itself.
        LoadOldNumbers(OldNumber(row.type, S("x1"), 3) + ',', entry);
        ASSERT_EQ(entry.Fields().Count(), 1);
        const TSymbianPhoneNumber *field = entry.Fields().GetField(0);
        EXPECT_EQ(field->GetKind(), row.kind);
        EXPECT_EQ(field->GetLocation(), row.location);
        EXPECT_EQ(field->ValueText(), S("x1"));
        EXPECT_EQ(field->SpeedDial(), 3);
    }
}

// Loads three numbers through a whole record. The middle one lacks "NumberType"; it becomes a
// field of kind 0 in its place in the list and does not stop the reading of the number after it.
TEST(OlderContactRecord, NumberType19IsABirthdayAndABrokenNumberIsSkipped)
{
    TSymbianPhonebookEntry entry;
    TRecordText noType;
    noType.Add("PhoneNumber", Hex("555"));
    const QByteArray numbers =
        OldNumber(19, S("30000.5")) + ',' + noType.ToBase64() + ',' + OldNumber(1, S("0170")) + ',';
    LoadFromOldString(entry, OldRecord({{"Name", Hex("Ann Lee")}, {"Numbers", numbers}}), 0, 0);
    // The number text of type 19 is read as a date value with its fraction, so the half day in
    // 30000.5 is not cut off.
    EXPECT_EQ(entry.GetBirthday(), 30000.5);
    const TSymbianPhoneNumber *birthday = entry.Fields().FindKind(FieldKind::Birthday, FieldLocation::Any);
    ASSERT_NE(birthday, nullptr);
    EXPECT_EQ(birthday->ValueType(), TSymbianPhoneNumber::DateTimeValue);
    // A number without a type is of no kind.
    EXPECT_EQ(FieldsOf(&entry), "9/0 Ann; 10/0 Lee; 25/0 30000.5; 0/0 555; 2/0 0170");
}

// Checks the items of the written record first, then reads the record back into a fresh entry,
// then repeats the writing with the picture taken away.
TEST(OlderContactRecord, APictureTravelsAsJpeg)
{
    TBitmap picture;
    ASSERT_TRUE(LoadBitmapFromData(ReadHexTestFile(TestDataPath(S("contacts/entries/picture-8x6.jpg.hex"))), &picture));
    TSymbianPhonebook book;
    auto contact = PhonebookTest::MakeContact({3, 1, "Ann", "Lee"});
    contact->SetPicture(&picture);
    // The book owns the contact from here on, so the test goes on with the pointer AddEntry
    // returns and not with the moved one.
    TSymbianPhonebookEntry *held = book.AddEntry(std::move(contact), true);

    const TRecordText record = TRecordText::FromBase64(SaveToOldString(*held));
    EXPECT_EQ(record.Value("ImageIndex"), "0");
    EXPECT_EQ(record.Value("ImageChanged"), "1");
    // FF D8 are the two bytes a JPEG stream starts with.
    EXPECT_TRUE(Base64Decode(record.Value("Image")).startsWith("\xff\xd8"));

    TSymbianPhonebookEntry back;
    LoadFromOldString(back, SaveToOldString(*held), 0, NameOrder::LastFirst);
    ASSERT_NE(back.GetPicture(), nullptr);
    // Only the size is compared: JPEG loses detail, so the pixels need not come back the same.
    EXPECT_EQ(back.GetPicture()->width(), 8);
    EXPECT_EQ(back.GetPicture()->height(), 6);

    held->SetPicture(nullptr);
    const TRecordText without = TRecordText::FromBase64(SaveToOldString(*held));
    // Without a picture the index is still written, as -1, while the other two items are left out
    // altogether.
    EXPECT_EQ(without.Value("ImageIndex"), "-1");
    EXPECT_FALSE(without.Has("ImageChanged"));
    EXPECT_FALSE(without.Has("Image"));
}

// The record holds the name as one display text, so a round trip is exact only if the reader is
// given the order in which that text was written.
TEST_F(ContactFileTest, APb2FileRoundTripsThroughTheDisplayName)
{
    T7650Phonebook book;
    book.SetKeyText("key");
    auto contact = PhonebookTest::MakeContact({12, 1, "Иван", "Петров"});
    // AddField returns the new field, which lets the speed dial be set in the same statement.
    AddField(contact.get(), FieldKind::Telephone, S("+7 495 123"), FieldLocation::Home)->SetSpeedDial(4);
    AddField(contact.get(), FieldKind::Fax, S("+7 495 124"));
    // Kinds and places the type codes do not tell apart.
    AddField(contact.get(), FieldKind::OneLineAddress, S("Main St 1"));
    // This number and the address above must come back as 2/2 and 21/0, so changing the record to
    // carry nothing but the type code would break the test.
    AddField(contact.get(), FieldKind::Mobile, S("+7 916 000"), FieldLocation::Business);
    book.AddEntry(std::move(contact), true);
    const QString path = PathOf("old.pb2");
    QString error;
    ASSERT_TRUE(SaveToOldFile(book, path, &error)) << error.toStdString();

    TSymbianPhonebook back;
    back.SetKeyText("key");
    // The display name is "last first": read back with that order.
    ASSERT_TRUE(LoadFromOldFile(back, path, 0, std::nullopt, NameOrder::LastFirst));
    // The load was given no key, so it used the one set on the book.
    ASSERT_EQ(back.Count(), 1);
    const TSymbianPhonebookEntry *read = back.GetEntry(0);
    EXPECT_EQ(Describe(read), "-1/1 Иван Петров *");
    // Names were written as numbers of no kind too, as the older files hold them.
    EXPECT_EQ(FieldsOf(read), "9/0 Иван; 10/0 Петров; 0/0 Иван; 0/0 Петров; 1/1 +7 495 123 #4; 3/0 +7 495 124; "
                              "21/0 Main St 1; 2/2 +7 916 000");
    // Loading must also make the number known to the book by its speed dial, not just store the
    // digit in the field.
    ASSERT_NE(back.GetSpeedDial(4), nullptr);
    EXPECT_EQ(back.GetSpeedDial(4)->ValueText(), S("+7 495 123"));

    TSymbianPhonebook wrong;
    // The same split as with the other files: a wrong key throws, a missing file returns false.
    EXPECT_THROW(LoadFromOldFile(wrong, path, 0, QByteArray("other"), 0), ECompressError);
    EXPECT_FALSE(LoadFromOldFile(wrong, PathOf("none.pb2"), 0, std::nullopt, 0));
}

// The oldest files are tab-separated text: the window reads a ".pb2" that
// is no cache file that way.
TEST_F(ContactFileTest, APb2ThatIsNoCacheFileIsReadAsTabSeparatedText)
{
    // Builds one record: flags, two filler columns, speed dials, another filler, the name, the
    // type digits and then one column per number. The fillers appear in none of the expected
    // results, so the reader has to pass over them.
    const auto line = [](const char *flags, const char *speedDials, const char *name, const char *types,
                         std::initializer_list<const char *> numbers) {
        QString text = S(flags) + S("\tGöteborg\ty\t") + S(speedDials) + S("\tz\t") + QString::fromLatin1(Hex(name)) +
                       QLatin1Char('\t') + S(types);
        for (const char *number : numbers)
            text += QLatin1Char('\t') + QString::fromLatin1(Hex(number));
        return text;
    };
    // Names and numbers are hex; the file is Windows-1252 for the rest. Type
    // digit 5 is a field of kind 8, which no UID stands for: the field keeps
    // it beside its UIDs.
    const QString text = line("1", "20", "Åsa Öberg", "0x5", {"+46 70", "skipped", "Storgatan 1"}) + S("\r\n") +
                         line("133", "0a", "Anna Lindqvist", "20", {"08-55", "+46 8"}) + S("\n") +
                         S("not a record\r") + line("3", "", "Лев", "1", {"+7 900"}) + S("\r\n");
    const QString path = PathOf("oldest.pb2");
    // Windows-1252 has no Cyrillic letters; the name "Лев" survives because it is written as hex.
    WriteFile(path, Zandrel::AnsiCodec::fromUnicode(text));

    TSymbianPhonebook book;
    ASSERT_FALSE(LoadFromOldFile(book, path, 1, std::nullopt, NameOrder::FirstLast));
    // The refused file must leave the book empty, since the tabbed reader then fills the same
    // book.
    EXPECT_EQ(book.Count(), 0);
    // The second line's speed dial "a" is no digit: the line is no record.
    EXPECT_EQ(LoadFromTabbedFile(book, path, false, 1, NameOrder::FirstLast), 2);
    // The lines end in CR LF, LF and a lone CR. If the lone CR did not end a line, the last record
    // would be swallowed by "not a record" and just one contact would come out.
    ASSERT_EQ(book.Count(), 2);
    EXPECT_EQ(Describe(book.GetEntry(0)), "-1/0 Åsa Öberg *");
    // Type digits and speed dials go with the numbers by position. In "0x5" the 0 makes the first
    // number kind 1, the x drops the second and the 5 makes the third kind 8. In "20" the 2 is the
    // first number's speed dial, and the 0 gives none.
    EXPECT_EQ(FieldsOf(book.GetEntry(0)), "9/0 Åsa; 10/0 Öberg; 1/0 +46 70 #2; 8/0 Storgatan 1");
    // Storage 3 of the oldest files.
    EXPECT_EQ(Describe(book.GetEntry(1)), "-2/3 Лев *");
    // Lines that are no record use up no id, which is why this contact is -2 although its line is
    // the fourth.
    EXPECT_EQ(FieldsOf(book.GetEntry(1)), "9/0 Лев; 2/0 +7 900");
    ASSERT_NE(book.GetSpeedDial(2), nullptr);
    EXPECT_EQ(book.GetSpeedDial(2)->ValueText(), S("+46 70"));

    // A missing file and a missing folder both count as no records read, and the contacts already
    // in the book stay.
    EXPECT_EQ(LoadFromTabbedFile(book, PathOf("none.txt"), false, 0, 0), 0);
    EXPECT_EQ(LoadFromTabbedFile(book, dir_.path() + S("/nowhere/none.txt"), false, 0, 0), 0);
    EXPECT_EQ(book.Count(), 2);
}

// Parses single lines without a file. The columns are those of the test above with the fillers and
// the name left empty.
TEST(TabSeparatedRecord, FlagsIdTypesAndSpeedDials)
{
    TSymbianPhonebook book;
    // A contact with a local id is already held, so the parsed ones must take the next id below
    // it, -5.
    book.AddEntry(PhonebookTest::MakeContact({-4, 1, "Held", "One"}), true);
    const QString number = QString::fromLatin1(Hex("555"));
    const struct
    {
        const char *label;
        QString line;
        // Where this is false, the three values after it are not looked at.
        bool parses;
        quint8 storage;
        bool deleted;
        // In the first row the type digit 6 gives kind 5 and the speed dial column holds 7, hence
        // "5/0 555 #7". Its flags of 0 name no storage, so the 1 passed to the parser is taken.
        const char *fields;
    } rows[] = {
        {"storage given", S("0\t\t\t7\t\t\t6\t") + number, true, 1, false, "5/0 555 #7"},
        {"phone", S("1\t\t\t\t\t\t4\t") + number, true, 0, false, "3/0 555"},
        {"computer, deleted", S("133\t\t\t\t\t\t3\t") + number, true, 1, true, "1/2 555"},
        {"other storage", S("2\t\t\t\t\t\t7\t") + number, true, 3, false, "7/0 555"},
        {"no flags", S("\t\t\t\t\t\t1\t") + number, false, 0, false, ""},
        {"flags not decimal", S("0x1\t\t\t\t\t\t1\t") + number, false, 0, false, ""},
        {"bad speed dial", S("1\t\t\t?\t\t\t1\t") + number, false, 0, false, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        TSymbianPhonebookEntry entry;
        ASSERT_EQ(ParseTabbedRecord(row.line, entry, book, 1, NameOrder::FirstLast), row.parses);
        if (!row.parses)
            continue;
        // The same id in every row: parsing gives the entry an id but does not add it to the book,
        // so the lowest held id stays -4.
        EXPECT_EQ(entry.ID(), -5);
        EXPECT_EQ(entry.PhoneStorage(), row.storage);
        EXPECT_EQ(entry.Deleted, row.deleted);
        EXPECT_FALSE(entry.Changed);
        EXPECT_EQ(FieldsOf(&entry), std::string(row.fields));
    }
}

// ---- failing writes ----------------------------------------------------------

TEST_F(ContactFileTest, RefusedWritesAreReportedAndKeepTheOldFile)
{
    // Each writer is tried three ways: straight to a device that fails, through the atomic save
    // with a failing device in between, and to paths whose folder cannot be made or is missing.
    T7650Phonebook book;
    book.CallerGroupList().NewGroup(2, S("Friends"), true);
    // Forty contacts with differing names and numbers keep the file, packed as it is, well above
    // the limit of 100 given to FailDevice; a smaller book might fit and never fail.
    for (int i = 0; i < 40; ++i) {
        auto contact = PhonebookTest::MakeContact({i + 1, 0, "Ann", "Lee"});
        contact->SetLastName(QStringLiteral("Lee %1").arg(i));
        AddField(contact.get(), FieldKind::Mobile, QStringLiteral("+49170%1").arg(i * 7919));
        book.AddEntry(std::move(contact), true);
    }
    using Writer = bool (*)(TSymbianPhonebook &, QIODevice &, QString *);
    const struct
    {
        const char *name;
        // The save functions are overloaded for devices and paths, so small lambdas without
        // captures choose one and turn into plain function pointers.
        Writer toDevice;
        bool (*toPath)(TSymbianPhonebook &, const QString &, QString *);
    } writers[] = {
        {"pbc", [](TSymbianPhonebook &b, QIODevice &d, QString *e) { return SaveToFileWithGroups(b, d, e); },
         [](TSymbianPhonebook &b, const QString &p, QString *e) { return SaveToFileWithGroups(b, p, e); }},
        {"pb2", [](TSymbianPhonebook &b, QIODevice &d, QString *e) { return SaveToOldFile(b, d, e); },
         [](TSymbianPhonebook &b, const QString &p, QString *e) { return SaveToOldFile(b, p, e); }},
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.name);
        FailDevice full(100);
        QString error;
        EXPECT_FALSE(writer.toDevice(book, full, &error));
        // Confirms that the refusal came from the device and not from the writer giving up
        // earlier.
        EXPECT_TRUE(full.Failed());
        EXPECT_FALSE(error.isEmpty());

        const QString path = PathOf("kept.dat");
        const QByteArray old = "the old file";
        WriteFile(path, old);
        // The disk fills under the atomic save the path form goes through.
        const auto write = [&](QIODevice &file, QString *why) {
            // Wraps the file the atomic save hands out, so the writer's data reaches that file
            // until the limit is hit.
            FailDevice disk(100, &file);
            return writer.toDevice(book, disk, why);
        };
        // The writer's false has to pass through the save as NotWritten, which leaves the target
        // as it was.
        EXPECT_EQ(Zandrel::SaveFileAtomically(path, write), Zandrel::SaveResult::NotWritten);
        EXPECT_EQ(FileBytes(path), old);
        // The old file must stand alone: no temporary file may be left beside it. Folders are not
        // listed, so the "made" folder from the first writer's round does not disturb the second.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{S("kept.dat")});

        // A folder that cannot be made: a file stands where it should be.
        error.clear();
        // The path goes through kept.dat as if it were a folder, which fails on every run without
        // any special rights being set up.
        EXPECT_FALSE(writer.toPath(book, path + S("/inner/contacts"), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(FileBytes(path), old);
        // And a folder that is missing is made.
        EXPECT_TRUE(writer.toPath(book, PathOf("made/for/it.dat"), &error)) << error.toStdString();
    }
}

} // namespace

// The contact files the user picks (a CSV table, vCards, the oldest tabbed
// text) are opened without waiting on what is no file: each reader comes
// back at once and says so.
TEST(ContactImportFiles, WhatIsNoFileIsRefusedAtOnceWithAWord)
{
    // Turns a thrown open error into its message, so the two readers that throw can be compared
    // with the CSV reader, which returns its error as text. Empty means that no such error came;
    // other exceptions pass through and fail the test.
    const auto thrown = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const EFOpenError &e) {
            return e.Message();
        }
        return QString();
    };
    const struct
    {
        const char *label;
        QString name;
        // Reads the given path and returns the reader's word of refusal.
        std::function<QString(const QString &path)> read;
    } readers[] = {
        {"CSV table", QStringLiteral("contacts.csv"),
         [](const QString &path) { return ReadCSVFile(path, QLatin1Char('"'), true).Error; }},
        {"vCards", QStringLiteral("contacts.vcf"),
         [&](const QString &path) {
             // The phonebook is made inside the call, so each attempt starts with an empty one.
             return thrown([&] {
                 TSymbianPhonebook book;
                 ImportVCardFile(path, book, 0);
             });
         }},
        {"tabbed text", QStringLiteral("contacts.pb2"),
         [&](const QString &path) {
             return thrown([&] {
                 TSymbianPhonebook book;
                 LoadFromTabbedFile(book, path, false, 0, 0);
             });
         }},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.label);
        // Gets the reader and a file name with the ending that reader is meant for.
        ExpectNoFileRefusedAtOnce(reader.read, reader.name);
    }
}

// A contact's name as a file name is one visible component: no path
// character, no leading dot that would hide the file or step up a folder.
TEST(ContactFileName, IsOneVisibleComponent)
{
    // Path characters are dropped and not replaced, so "A/B\C:D" becomes "ABCD". Leading dots and
    // blanks go together, as in " . Punkt", while the dot inside "Dr. No" stays. If nothing is
    // left of a name that had characters, as with "..", the result is "_"; an empty name stays
    // empty, so a caller has to deal with that case itself.
    const struct
    {
        const char *Shown;
        const char *File;
    } rows[] = {
        {"Anna Example", "Anna Example"},
        {"..", "_"},
        {"../x", "x"},
        {".hidden", "hidden"},
        {" . Punkt", "Punkt"},
        {"A/B\\C:D", "ABCD"},
        {"Dr. No", "Dr. No"},
        {"", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ContactFileName(QString::fromUtf8(row.Shown)), QString::fromUtf8(row.File)) << row.Shown;
}
