// The contact: typed properties over its fields, the caches behind them,
// names, job titles, the picture, dates, storage moves, the plain functions
// over its fields and the contact record.

#include "contacts/model/PhonebookEntry.h"

#include "contacts/model/Phonebook.h"
#include "link/core/Base64.h"
#include "link/core/ModelTables.h"
#include "link/core/RecordText.h"
#include "options/OptionsModel.h"

#include "support/Golden.h"

#include "ContactRecordText.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Entry = TSymbianPhonebookEntry;

// Appends a text field straight to the contact's list, past the typed setters, so a test can begin
// with a field that no setter made. The returned pointer lets the test go on to label or date the
// field, or to check later that it is still the same object.
TSymbianPhoneNumber *AddField(Entry &entry, TFieldKind kind, const QString &text, int location = 0)
{
    return entry.Fields().AddNewField(0, QString(), text, TSymbianPhoneNumber::TextValue, kind, location, false,
                                      TSymbianPhoneNumberList::Append);
}

// Comparing the whole list checks the number of fields of the kind, their order and their values
// at once, so a duplicate field fails a test just as a wrong value does.
QStringList ValuesOfKind(const Entry &entry, TFieldKind kind)
{
    QStringList values;
    GetFieldValuesOfKind(&entry, kind, &values);
    return values;
}

// ---- Typed text properties ---------------------------------------------------

struct TextProperty
{
    const char *name;
    // Getter and setter are held as member pointers, so one loop can put every property through
    // the same steps. They are called as (entry.*property.get)().
    QString (Entry::*get)() const;
    void (Entry::*set)(const QString &);
    TFieldKind kind;
    // True where setting an empty text leaves a field with an empty value behind, false where it
    // deletes the field.
    bool keepsEmptiedField;
};

// SetterCase::property refers to these rows by position: 0 is FirstName, 1 LastName and 6 Company.
// A row put in above one of them silently points those cases at another property, so add new rows
// at the end or renumber the cases.
const TextProperty Properties[] = {
    {"FirstName", &Entry::GetFirstName, &Entry::SetFirstName, FieldKind::FirstName, true},
    {"LastName", &Entry::GetLastName, &Entry::SetLastName, FieldKind::LastName, false},
    {"MiddleName", &Entry::GetMiddleName, &Entry::SetMiddleName, FieldKind::MiddleName, false},
    {"Prefix", &Entry::GetPrefix, &Entry::SetPrefix, FieldKind::NamePrefix, false},
    {"Suffix", &Entry::GetSuffix, &Entry::SetSuffix, FieldKind::NameSuffix, false},
    {"Nickname", &Entry::GetNickname, &Entry::SetNickname, FieldKind::Nickname, false},
    {"Company", &Entry::GetCompany, &Entry::SetCompany, FieldKind::Company, false},
    {"JobTitle", &Entry::GetJobTitle, &Entry::SetJobTitle, FieldKind::JobTitle, false},
    {"UserID", &Entry::GetUserID, &Entry::SetUserID, FieldKind::UserId, false},
    {"Spouse", &Entry::GetSpouse, &Entry::SetSpouse, FieldKind::Spouse, false},
    {"Children", &Entry::GetChildren, &Entry::SetChildren, FieldKind::Children, false},
    {"Assistant", &Entry::GetAssistant, &Entry::SetAssistant, FieldKind::Assistant, false},
    {"Department", &Entry::GetDepartment, &Entry::SetDepartment, FieldKind::Department, false},
};

// One contact per property goes through create, change and empty. Getter and field are both
// checked after each step, because the getter may answer from a cache while the field holds
// something else.
TEST(PhonebookEntryTest, EveryTextPropertyCreatesChangesAndEmptiesItsField)
{
    for (const TextProperty &property : Properties) {
        SCOPED_TRACE(property.name);
        Entry entry;
        // A bystander of another kind: it must come through all three steps untouched, which shows
        // that the setter looks for its field by kind and does not take the first one it meets.
        AddField(entry, FieldKind::Note, QStringLiteral("unrelated"));
        (entry.*property.set)(QStringLiteral("  Första\t"));
        EXPECT_EQ((entry.*property.get)(), QStringLiteral("Första"));
        EXPECT_EQ(ValuesOfKind(entry, property.kind), QStringList{QStringLiteral("Första")});

        (entry.*property.set)(QStringLiteral("Second"));
        EXPECT_EQ((entry.*property.get)(), QStringLiteral("Second"));
        EXPECT_EQ(ValuesOfKind(entry, property.kind), QStringList{QStringLiteral("Second")});

        (entry.*property.set)(QString());
        // Qt compares a null string and an empty one as equal, so this accepts either from the
        // getter. The field count that follows is what tells an emptied field from a deleted one.
        EXPECT_EQ((entry.*property.get)(), QString());
        EXPECT_EQ(CountFieldsOfKind(&entry, property.kind), property.keepsEmptiedField ? 1 : 0);
        EXPECT_EQ(ValuesOfKind(entry, FieldKind::Note), QStringList{QStringLiteral("unrelated")});
    }
}

// No getter runs before the setter here, so the setter has to find out for itself that there is no
// field to empty. The total field count is checked, so a field of a wrong kind would be noticed
// too.
TEST(PhonebookEntryTest, EmptyingAPropertyNeverReadMakesNoField)
{
    for (const TextProperty &property : Properties) {
        if (property.keepsEmptiedField)
            continue;
        SCOPED_TRACE(property.name);
        Entry entry;
        entry.Changed = false;
        (entry.*property.set)(QString());
        EXPECT_EQ(entry.Fields().Count(), 0);
        EXPECT_FALSE(entry.Changed);
    }
}

// One call of a text setter: what the contact holds before, what is passed, and what must be left.
// FirstName and LastName rows come in pairs because they differ in what a blank text does to the
// field.
struct SetterCase
{
    const char *name;
    int property; // index into Properties
    const char *held; // null: no field of the kind
    const char *text;
    int fieldsAfter;
    // Checked against the getter in every row, so it has to be "" where no field is left. It is
    // compared with the field itself only when fieldsAfter is above zero.
    const char *valueAfter;
    // Stands for two things: the Changed flag and whether OnChange was called at all. How many
    // calls one change makes is left open.
    bool changed;
};

class PhonebookEntrySetterTest : public ::testing::TestWithParam<SetterCase>
{
};

TEST_P(PhonebookEntrySetterTest, TrimsComparesAndKeepsOrDeletesTheField)
{
    const SetterCase &row = GetParam();
    const TextProperty &property = Properties[row.property];
    Entry entry;
    TSymbianPhoneNumber *held = row.held ? AddField(entry, property.kind, QString::fromUtf8(row.held)) : nullptr;
    // Shown once, as a window would before the user edits it.
    (void)(entry.*property.get)();
    // Adding the held field may have marked the contact already. The flag is cleared and the
    // handler attached only now, so that both report on the setter alone.
    entry.Changed = false;
    int events = 0;
    entry.OnChange = [&events](Entry *) { ++events; };

    (entry.*property.set)(QString::fromUtf8(row.text));

    // Has to stop the test on a mismatch: the block below dereferences the field it finds, which
    // would be null if the setter had deleted it.
    ASSERT_EQ(CountFieldsOfKind(&entry, property.kind), row.fieldsAfter);
    if (row.fieldsAfter > 0) {
        const TSymbianPhoneNumber *field = entry.Fields().FindKind(property.kind, FieldLocation::Any);
        EXPECT_EQ(field->ValueText(), QString::fromUtf8(row.valueAfter));
        // An emptied field that is kept must be hidden, and one with text must be visible. In the
        // row "Anna" to " \t " the field stays, with an empty value and Hidden true.
        EXPECT_EQ(field->Hidden(), field->ValueText().isEmpty());
        if (held) {
            EXPECT_EQ(field, held) << "the held field is changed in place";
        }
    }
    EXPECT_EQ((entry.*property.get)(), QString::fromUtf8(row.valueAfter));
    EXPECT_EQ(entry.Changed, row.changed);
    EXPECT_EQ(events > 0, row.changed);
}

// The text is trimmed before it is compared. "  Acme " becomes "Acme", equals the held value and
// so causes neither a change nor an event, while " \t " becomes "" and counts as emptying: the
// first name keeps one empty field, the last name ends with none.
const SetterCase SetterCases[] = {
    {"FirstNameCreated", 0, nullptr, "Anna", 1, "Anna", true},
    {"FirstNameChanged", 0, "Anna", " Berta ", 1, "Berta", true},
    {"FirstNameBlankKeepsAnEmptyField", 0, "Anna", " \t ", 1, "", true},
    {"FirstNameEmptyKeepsAnEmptyField", 0, "Anna", "", 1, "", true},
    {"LastNameCreated", 1, nullptr, "Lindqvist", 1, "Lindqvist", true},
    {"LastNameChanged", 1, "Lindqvist", "Öberg", 1, "Öberg", true},
    {"LastNameBlankDeletes", 1, "Lindqvist", "  ", 0, "", true},
    {"LastNameEmptyDeletes", 1, "Lindqvist", "", 0, "", true},
    {"CompanySameAfterTrimmingChangesNothing", 6, "Acme", "  Acme ", 1, "Acme", false},
    {"CompanyEmptyWithoutFieldChangesNothing", 6, nullptr, "", 0, "", false},
};

// The row name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once within the suite, so new rows need names of that
// form.
INSTANTIATE_TEST_SUITE_P(Rows, PhonebookEntrySetterTest, ::testing::ValuesIn(SetterCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PhonebookEntryTest, AFieldEditedDirectlyShowsInTheNames)
{
    Entry entry;
    entry.SetFirstName(QStringLiteral("Anna"));
    entry.SetLastName(QStringLiteral("Berg"));
    // Reading the name here fills the cache before the field is edited behind the setters' back.
    // Without this read the later checks would pass even if a direct edit left an old name
    // standing.
    EXPECT_EQ(entry.GetDisplayName(), QStringLiteral("Berg Anna"));
    entry.Changed = false;

    entry.Fields().FindKind(FieldKind::LastName, FieldLocation::Any)->SetValueText(QStringLiteral("Dahl"));
    EXPECT_TRUE(entry.Changed);
    EXPECT_EQ(entry.GetLastName(), QStringLiteral("Dahl"));
    EXPECT_EQ(entry.GetDisplayName(), QStringLiteral("Dahl Anna"));
    EXPECT_EQ(entry.GetFullName(), QStringLiteral("Dahl Anna"));

    // DeleteField takes a position, not a pointer, hence the detour through IndexOf. With the
    // first name gone the display name must be "Dahl" alone, with no blank left over from the
    // format.
    entry.Fields().DeleteField(entry.Fields().IndexOf(entry.Fields().FindKind(FieldKind::FirstName, 3)));
    EXPECT_EQ(entry.GetFirstName(), QString());
    EXPECT_EQ(entry.GetDisplayName(), QStringLiteral("Dahl"));
}

// ---- Names -------------------------------------------------------------------

struct NameCase
{
    const char *name;
    // With null the contact keeps the format it was constructed with, which puts the last name
    // first, as the expected names show.
    const char *format; // null: the default
    const char *prefix, *first, *last, *middle, *suffix;
    const char *display;
    const char *full;
};

class PhonebookEntryNameTest : public ::testing::TestWithParam<NameCase>
{
};

// Every part is set, empty ones included, so the rows also cover setters called with "" on a
// contact that has no such field.
TEST_P(PhonebookEntryNameTest, DisplayAndFullName)
{
    const NameCase &row = GetParam();
    Entry entry;
    if (row.format)
        entry.SetFullNameFormat(QString::fromUtf8(row.format));
    entry.SetPrefix(QString::fromUtf8(row.prefix));
    entry.SetFirstName(QString::fromUtf8(row.first));
    entry.SetLastName(QString::fromUtf8(row.last));
    entry.SetMiddleName(QString::fromUtf8(row.middle));
    entry.SetSuffix(QString::fromUtf8(row.suffix));
    EXPECT_EQ(entry.GetDisplayName(), QString::fromUtf8(row.display));
    EXPECT_EQ(entry.GetFullName(), QString::fromUtf8(row.full));
}

// Prefix and suffix belong to the display name only: "Dr", "John", "Smith", "Jr" show as "Dr Smith
// John Jr" but have the full name "Smith John". An empty middle name leaves no double blank. In
// the last row the first name is itself "%Last"; filling in the first name and then replacing
// %Last over the whole text would give "Smith Smith", so inserted names must not be searched
// again.
const NameCase NameCases[] = {
    {"LastFirst", nullptr, "", "John", "Smith", "", "", "Smith John", "Smith John"},
    {"PrefixNoMiddle", nullptr, "Dr", "John", "Smith", "", "", "Dr Smith John", "Smith John"},
    {"PrefixSuffixNoMiddle", nullptr, "Dr", "John", "Smith", "", "Jr", "Dr Smith John Jr", "Smith John"},
    {"OnlySuffix", nullptr, "", "", "", "", "Jr", "Jr", ""},
    {"OwnFormat", "%First %Middle %Last", "", "John", "Smith", "Q", "", "John Q Smith", "John Q Smith"},
    {"NonLatin", nullptr, "", "Иван", "Петров", "Сергеевич", "", "Петров Иван Сергеевич",
     "Петров Иван Сергеевич"},
    {"NameHoldingAPlaceholder", nullptr, "", "%Last", "Smith", "", "", "Smith %Last", "Smith %Last"},
};

INSTANTIATE_TEST_SUITE_P(Rows, PhonebookEntryNameTest, ::testing::ValuesIn(NameCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PhonebookEntryTest, NameFormatNeedsAllThreePlaceholders)
{
    Entry entry;
    entry.SetFirstName(QStringLiteral("John"));
    entry.SetLastName(QStringLiteral("Smith"));
    // Caches the name in the old format, so that the check after the accepted format shows the
    // cached text was really dropped.
    EXPECT_EQ(entry.GetDisplayName(), QStringLiteral("Smith John"));
    entry.Changed = false;
    int events = 0;
    entry.OnChange = [&events](Entry *) { ++events; };

    const QString before = entry.FullNameFormat();
    // Lacks %Middle, so it is refused as a whole: format, Changed flag and display name all stay
    // as they were.
    entry.SetFullNameFormat(QStringLiteral("%First %Last"));
    EXPECT_EQ(entry.FullNameFormat(), before);
    EXPECT_FALSE(entry.Changed);
    EXPECT_EQ(entry.GetDisplayName(), QStringLiteral("Smith John"));

    entry.SetFullNameFormat(QStringLiteral("%First %Last %Middle"));
    EXPECT_EQ(entry.FullNameFormat(), QStringLiteral("%First %Last %Middle"));
    EXPECT_TRUE(entry.Changed);
    // A new format marks the contact as changed without calling OnChange, unlike the text setters.
    // Code that waits for the event will not hear of it.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(entry.GetDisplayName(), QStringLiteral("John Smith"));
    EXPECT_EQ(entry.GetFullName(), QStringLiteral("John Smith"));
}

TEST(PhonebookEntryTest, NewContactsTakeTheProgramsNameFormat)
{
    // The default is a global shared by all tests in the program. It is put back right after the
    // contact is constructed and before any check, which also shows that the contact keeps the
    // format it was born with and does not look up the global later.
    const QString saved = DefaultFullNameFormat;
    DefaultFullNameFormat = QStringLiteral("%First %Middle %Last");
    Entry entry;
    DefaultFullNameFormat = saved;
    EXPECT_EQ(entry.FullNameFormat(), QStringLiteral("%First %Middle %Last"));
    EXPECT_EQ(entry.ID(), 0);
    EXPECT_EQ(entry.PhoneStorage(), 0);
    // The starting value, for which no earlier storage has been recorded. The storage test below
    // expects the same 3 for contacts whose first move is not remembered.
    EXPECT_EQ(entry.PreviousStorage, 3);
    EXPECT_FALSE(entry.Changed);
}

// ---- Job titles, ringing tone ------------------------------------------------

TEST(PhonebookEntryTest, JobTitlesKeepWhatStaysAndAddTheRest)
{
    Entry entry;
    TSymbianPhoneNumber *engineer = AddField(entry, FieldKind::JobTitle, QStringLiteral("Engineer"));
    // A label of its own marks this field, so the test can tell a field that was kept from one
    // deleted and made again with the same text.
    engineer->SetFieldLabel(QStringLiteral("Position"));
    AddField(entry, FieldKind::JobTitle, QStringLiteral("Clerk"));

    // The text is split at the semicolon and the parts are trimmed. "Engineer" is already held and
    // keeps its field, "Clerk" is not listed and goes, "Manager" is new and is appended. The
    // result reads "Engineer; Manager": the order of the fields decides, not the order in the text
    // passed.
    entry.SetJobTitles(QStringLiteral("Manager ; Engineer"));
    const QList<TSymbianPhoneNumber *> titles = entry.Fields().ListKind(FieldKind::JobTitle, FieldLocation::Any);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], engineer);
    EXPECT_EQ(titles[0]->FieldLabel(), QStringLiteral("Position"));
    EXPECT_EQ(titles[1]->ValueText(), QStringLiteral("Manager"));
    EXPECT_EQ(titles[1]->FieldLabel(), QStringLiteral("Job Title"));
    EXPECT_EQ(entry.GetJobTitles(), QStringLiteral("Engineer; Manager"));
    EXPECT_EQ(entry.GetJobTitle(), QStringLiteral("Engineer"));
}

TEST(PhonebookEntryTest, RingtoneShowsTheFileNameAndKeepsThePath)
{
    Entry entry;
    EXPECT_EQ(entry.GetRingtone(), QString());
    // The blanks around the path are trimmed, the full path goes into the field, and the getter
    // returns only what follows the last backslash.
    entry.SetRingtone(QStringLiteral(" C:\\Nokia\\Sounds\\Digital\\Ring.mid "));
    EXPECT_EQ(entry.GetRingtone(), QStringLiteral("Ring.mid"));
    EXPECT_EQ(ValuesOfKind(entry, FieldKind::RingingTone),
              QStringList{QStringLiteral("C:\\Nokia\\Sounds\\Digital\\Ring.mid")});
    // There is no backslash here, so the drive colon has to end the directory part as well:
    // "E:Tone.amr" shows as "Tone.amr".
    entry.SetRingtone(QStringLiteral("E:Tone.amr"));
    EXPECT_EQ(entry.GetRingtone(), QStringLiteral("Tone.amr"));
    entry.SetRingtone(QString());
    EXPECT_EQ(CountFieldsOfKind(&entry, FieldKind::RingingTone), 0);
}

// ---- Picture -----------------------------------------------------------------

QByteArray PictureBytes()
{
    return ReadHexTestFile(TestDataPath(QStringLiteral("contacts/entries/picture-8x6.jpg.hex")));
}

// Stores the bytes as they are, without going through SetPicture, so nothing is re-encoded and no
// bitmap is cached yet. Ownership of the field passes to the contact's list.
TSymbianPhoneNumber *AddPictureField(Entry &entry, const QByteArray &data)
{
    auto field = std::make_unique<TSymbianPhoneNumber>();
    field->SetKind(FieldKind::Picture);
    field->SetValueData(data);
    return entry.Fields().AddField(std::move(field), TSymbianPhoneNumberList::Append);
}

TEST(PhonebookEntryTest, PictureIsDecodedFromTheFieldAndStoredAsJpeg)
{
    const QByteArray jpeg = PictureBytes();
    // FF D8 is the marker every JPEG stream starts with. Checking the test data first keeps a
    // damaged file from looking like a decoding error.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    Entry source;
    AddPictureField(source, jpeg);
    const TBitmap *decoded = source.GetPicture();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 8);
    EXPECT_EQ(decoded->height(), 6);
    EXPECT_EQ(source.GetPicture(), decoded) << "decoded once, then cached";

    Entry entry;
    EXPECT_EQ(entry.GetPicture(), nullptr);
    entry.SetPicture(nullptr);
    EXPECT_EQ(entry.Fields().Count(), 0);
    // The bitmap is the one cached in `source`, which must outlive this call. `entry` encodes it
    // into a field of its own.
    entry.SetPicture(decoded);
    ASSERT_EQ(CountFieldsOfKind(&entry, FieldKind::Picture), 1);
    const TSymbianPhoneNumber *field = entry.Fields().FindKind(FieldKind::Picture, FieldLocation::Any);
    // Only the signature and the dimensions are compared. JPEG is lossy, so the encoded bytes need
    // not match those of the source file.
    EXPECT_TRUE(field->ValueData().startsWith("\xFF\xD8")) << "a JPEG";
    EXPECT_EQ(field->VCardFieldType(), VCardType::Picture);
    EXPECT_TRUE(entry.Changed);
    ASSERT_NE(entry.GetPicture(), nullptr);
    EXPECT_EQ(entry.GetPicture()->width(), 8);

    // Its own picture handed back is re-encoded into the same field.
    entry.SetPicture(entry.GetPicture());
    // The bitmap passed in is the contact's own cached one, so the setter must be done reading it
    // before it drops or replaces the cache. One field must remain, not a second beside the first.
    EXPECT_EQ(CountFieldsOfKind(&entry, FieldKind::Picture), 1);
    EXPECT_EQ(entry.GetPicture()->height(), 6);

    entry.SetPicture(nullptr);
    EXPECT_EQ(entry.GetPicture(), nullptr);
    EXPECT_EQ(CountFieldsOfKind(&entry, FieldKind::Picture), 0);
}

// GetPicture has two kinds of "nothing": a null pointer when there is no picture field, and a null
// bitmap when the field is there but its data cannot be decoded. Callers have to check both.
TEST(PhonebookEntryTest, AnUndecodablePictureIsAnEmptyBitmap)
{
    Entry entry;
    AddPictureField(entry, QByteArray("not a picture at all"));
    const TBitmap *picture = entry.GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isNull());
}

// ---- Dates -------------------------------------------------------------------

struct DateCase
{
    const char *name;
    bool anniversary;
    double held; // 0: no field
    double value;
    int fieldsAfter;
    // Also what the getter must return, so it is 0 where the field is gone.
    double dateAfter;
    bool changed;
};

class PhonebookEntryDateTest : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(PhonebookEntryDateTest, SetsCreatesOrRemovesTheDateField)
{
    const DateCase &row = GetParam();
    const TFieldKind kind = row.anniversary ? FieldKind::Anniversary : FieldKind::Birthday;
    Entry entry;
    if (row.held != 0) {
        TSymbianPhoneNumber *field = AddField(entry, kind, QString());
        field->SetValueDateTime(row.held);
    }
    // Creating and dating the held field may mark the contact, so the flag is cleared to leave
    // only the setter's effect.
    entry.Changed = false;
    // Not read before: the cache is stale when the setter runs.
    if (row.anniversary)
        entry.SetAnniversary(row.value);
    else
        entry.SetBirthday(row.value);
    ASSERT_EQ(CountFieldsOfKind(&entry, kind), row.fieldsAfter);
    if (row.fieldsAfter) {
        // The doubles are compared exactly. That works because the rows use whole numbers and
        // halves, which a double holds without rounding.
        EXPECT_EQ(entry.Fields().FindKind(kind, FieldLocation::Any)->ValueDateTime(), row.dateAfter);
    }
    EXPECT_EQ(row.anniversary ? entry.GetAnniversary() : entry.GetBirthday(), row.dateAfter);
    EXPECT_EQ(entry.Changed, row.changed);
}

// Passing 99999 means no date: it deletes a held field and, where there is none, changes nothing.
// 40000.5 must keep its fraction, and setting 40000 over 40000 must leave the contact unmarked.
const DateCase DateCases[] = {
    {"NoDateWithoutFieldCreatesNothing", false, 0, 99999, 0, 0, false},
    {"NoDateDeletesTheField", false, 40000, 99999, 0, 0, true},
    {"DateCreatesAField", false, 0, 40000.5, 1, 40000.5, true},
    {"DateChangesTheField", false, 40000, 41000, 1, 41000, true},
    {"SameDateChangesNothing", false, 40000, 40000, 1, 40000, false},
    {"AnniversaryRemoved", true, 39000, 99999, 0, 0, true},
    {"AnniversaryCreated", true, 0, 39000, 1, 39000, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, PhonebookEntryDateTest, ::testing::ValuesIn(DateCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Storage and id ----------------------------------------------------------

TEST(PhonebookEntryTest, OnlyThePhoneContactsFirstMoveIsRecorded)
{
    struct Row
    {
        qint32 id;
        // The contact starts in storage 0, so for id 7 the first move to 1 records 0. For ids -2
        // and 0 nothing is recorded and the initial 3 stays.
        quint8 previousAfterFirst;
    };
    // A local contact has no phone copy to remember.
    for (const Row &row : {Row{7, 0}, Row{-2, 3}, Row{0, 3}}) {
        SCOPED_TRACE(row.id);
        Entry entry;
        entry.SetID(row.id);
        entry.Changed = false;
        int events = 0;
        entry.OnChange = [&events](Entry *) { ++events; };

        entry.SetStorage(1);
        EXPECT_EQ(entry.PhoneStorage(), 1);
        EXPECT_EQ(entry.PreviousStorage, row.previousAfterFirst);
        EXPECT_TRUE(entry.Changed);
        EXPECT_EQ(events, 1);

        entry.SetStorage(1);
        EXPECT_EQ(events, 1) << "no change, no event";
        entry.SetStorage(0);
        entry.SetStorage(1);
        EXPECT_EQ(entry.PreviousStorage, row.previousAfterFirst);
    }
}

// The destructor takes the fields down with the handler still attached, and none of that may call
// it. The counter is declared outside the block so that the handler's reference stays valid until
// the contact is gone.
TEST(PhonebookEntryTest, DestroyingAContactTellsNobody)
{
    int events = 0;
    {
        Entry entry;
        entry.SetFirstName(QStringLiteral("Anna"));
        AddField(entry, FieldKind::Mobile, QStringLiteral("+4670123"));
        entry.OnChange = [&events](Entry *) { ++events; };
    }
    EXPECT_EQ(events, 0);
}

// ---- Plain functions -----------------------------------------------------------

struct FieldSpec
{
    TFieldKind kind;
    int location;
    const char *value;
};

// Fields are appended in the order listed, so the tests below can reach them by position:
// GetField(1) is the second entry of the list.
void FillFields(Entry &entry, std::initializer_list<FieldSpec> fields)
{
    for (const FieldSpec &field : fields)
        AddField(entry, field.kind, QString::fromUtf8(field.value), field.location);
}

TEST(PhonebookEntryTest, SameFieldsComparesValuesKindsAndLocations)
{
    struct Row
    {
        const char *name;
        // An initializer_list does not own its elements. The arrays behind these live as long as
        // `rows` because they are set up in its braces; a Row returned from a function would point
        // to arrays already gone.
        std::initializer_list<FieldSpec> a, b;
        bool same;
    };
    // Two things are compared: the number of fields, address parts left out, and each non-empty
    // value with its kind and location. An empty field of kind 10 against one of kind 11 is the
    // same, as the counts are 2 and 2 and neither is searched for. One empty field more makes 1
    // against 2 and differs, unless it is an address part as with kind 18.
    const Row rows[] = {
        {"SameInOtherOrder", {{9, 0, "Anna"}, {2, 0, "123"}}, {{2, 0, "123"}, {9, 0, "Anna"}}, true},
        {"OtherValue", {{9, 0, "Anna"}, {2, 0, "123"}}, {{9, 0, "Anna"}, {2, 0, "124"}}, false},
        {"OtherLocation", {{2, 0, "123"}}, {{2, 1, "123"}}, false},
        {"OtherKind", {{2, 0, "123"}}, {{1, 0, "123"}}, false},
        {"EmptyValuesAreNotLookedFor", {{9, 0, "Anna"}, {10, 0, ""}}, {{9, 0, "Anna"}, {11, 0, ""}}, true},
        {"OneFieldMore", {{9, 0, "Anna"}}, {{9, 0, "Anna"}, {10, 0, ""}}, false},
        {"AddressPartsAreNotCounted", {{9, 0, "Anna"}}, {{9, 0, "Anna"}, {18, 1, ""}}, true},
        {"AddressPartsAreCompared", {{18, 1, "Oslo"}}, {{18, 1, "Bergen"}}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Entry a, b;
        FillFields(a, row.a);
        FillFields(b, row.b);
        EXPECT_EQ(SameFields(&a, &b), row.same);
        // Run the other way round as well, because a search from one side only could miss a field
        // that just the other contact has.
        EXPECT_EQ(SameFields(&b, &a), row.same);
    }
}

TEST(PhonebookEntryTest, ClearVoiceDialsMarksOnlyAContactThatHadOne)
{
    Entry entry;
    FillFields(entry, {{2, 0, "123"}, {1, 1, "456"}});
    entry.Changed = false;
    ClearVoiceDials(&entry);
    EXPECT_FALSE(entry.Changed);

    entry.Fields().GetField(1)->SetVoiceDial(true);
    // Setting the flag may itself mark the contact, so Changed is cleared again before the call
    // under test.
    entry.Changed = false;
    ClearVoiceDials(&entry);
    EXPECT_TRUE(entry.Changed);
    EXPECT_FALSE(entry.Fields().GetField(1)->VoiceDial());
    // The voice dial flag can also be read from the field types, and the two must agree after
    // clearing.
    EXPECT_FALSE(GetVoiceDialFlag(entry.Fields().GetField(1)->FieldTypes()));
}

TEST(PhonebookEntryTest, DefaultFieldsAreTheFirstMarkedOnes)
{
    Entry entry;
    FillFields(entry, {{5, 0, "a@example.com"}, {1, 0, "123"}, {2, 0, "456"}});
    EXPECT_EQ(GetDefaultCallField(&entry), nullptr);
    // Marks the last field, which is neither the first field nor the first number, so only the
    // mark can lead to it. The mark for calls must not count as one for video calls.
    entry.Fields().GetField(2)->SetDefaultCall(true);
    EXPECT_EQ(GetDefaultCallField(&entry), entry.Fields().GetField(2));
    EXPECT_EQ(GetDefaultVideoCallField(&entry), nullptr);
}

TEST(PhonebookEntryTest, ContactPicturesAreScaledByModel)
{
    const int uiq3 = 11, uiq2 = 800, nokia = 6600;
    // The sizes below make sense only while the model tables sort these three numbers as assumed,
    // so the test stops here if they no longer do.
    ASSERT_TRUE(IsUIQModel(uiq3) && IsUIQ3Model(uiq3));
    ASSERT_TRUE(IsUIQModel(uiq2) && !IsUIQ3Model(uiq2));
    ASSERT_FALSE(IsUIQModel(nokia));
    EXPECT_EQ(GetContactPictureWidth(uiq3), 240);
    EXPECT_EQ(GetContactPictureHeight(uiq3), 300);
    EXPECT_EQ(GetContactPictureWidth(uiq2), 197);
    EXPECT_EQ(GetContactPictureHeight(uiq2), 208);
    EXPECT_EQ(GetContactPictureWidth(nokia), 80);
    EXPECT_EQ(GetContactPictureHeight(nokia), 96);
    EXPECT_EQ(GetContactPictureWidth(0), 80);
}

// ---- The record ----------------------------------------------------------------

// A contact described by "Name=Value" lines (UTF-8): the contact's own items
// and "Field=<kind>,<location>,<value>" lines in order; "Changed" last.
void BuildContact(Entry &entry, const QByteArray &description)
{
    // Held back until all lines are applied, since the setters and added fields mark the contact
    // themselves. Without a Changed line the contact keeps whatever mark they left.
    std::optional<bool> changed;
    // Lines take effect in file order, and that matters for ID and Storage: the first move is
    // recorded only for a contact that already has a phone id, so a Storage line placed before the
    // ID line gives another PreviousStorage.
    for (const QByteArray &line : description.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (line.trimmed().isEmpty() || line.startsWith('#') || equals < 0)
            continue;
        const QByteArray name = line.left(equals);
        // Only the first equals sign separates, so a value may contain more of them.
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (name == "ID")
            entry.SetID(value.toInt());
        else if (name == "Storage")
            entry.SetStorage(quint8(value.toInt()));
        else if (name == "Hidden")
            entry.Hidden = value == QLatin1String("1");
        else if (name == "MarkDeleted")
            entry.MarkDeleted = value == QLatin1String("1");
        else if (name == "Deleted")
            entry.Deleted = value == QLatin1String("1");
        else if (name == "AccessCount")
            entry.AccessCount = value.toInt();
        else if (name == "LastModified")
            entry.LastModified = value.toDouble();
        else if (name == "StringUid")
            entry.StringUid = value;
        else if (name == "DisplayName")
            entry.DeviceDisplayName = value;
        else if (name == "FullNameFormat")
            entry.SetFullNameFormat(value);
        else if (name == "Groups")
            entry.Groups.SetCommaText(value);
        else if (name == "Changed")
            changed = value == QLatin1String("1");
        else if (name == "Field") {
            // Only the first two commas separate. "2,0,a,b" gives kind 2, location 0 and the text
            // "a,b"; a line with just a kind gets location 0 and an empty text.
            const QStringList parts = value.split(QLatin1Char(','));
            AddField(entry, TFieldKind(parts.value(0).toInt()), parts.mid(2).join(QLatin1Char(',')),
                     parts.value(1).toInt());
        } else
            ADD_FAILURE() << "unknown item " << name.toStdString();
    }
    if (changed)
        entry.Changed = *changed;
}

class PhonebookEntryGolden : public GoldenTest
{
};

TEST_P(PhonebookEntryGolden, RecordIsAsReferencedAndReadsBack)
{
    Entry entry;
    BuildContact(entry, ReadTestFile(GetParam().input));
    const QByteArray record = entry.SaveToString();
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), ReadableRecord(record, "field"), GoldenForm::Text));
    // RecordSize must give the exact length of the saved record, not an estimate.
    EXPECT_EQ(entry.RecordSize(), record.size());

    Entry copy;
    int events = 0;
    copy.OnChange = [&events](Entry *) { ++events; };
    copy.LoadFromString(record);
    // However many fields the record brings, loading reports itself once.
    EXPECT_EQ(events, 1);
    // Saving the copy must give the same bytes, which covers every item in the record, including
    // those without a check of their own below.
    EXPECT_EQ(copy.SaveToString(), record);
    EXPECT_EQ(copy.Changed, entry.Changed);
    EXPECT_EQ(copy.ID(), entry.ID());
    EXPECT_EQ(copy.PhoneStorage(), entry.PhoneStorage());
    EXPECT_EQ(copy.Groups.Values(), entry.Groups.Values());
    EXPECT_EQ(copy.GetDisplayName(), entry.GetDisplayName());
    EXPECT_EQ(copy.Fields().Count(), entry.Fields().Count());
}

ZANDREL_GOLDEN_ROWS(PhonebookEntryGolden, "contacts/entries", "*.contact");

// Records as older files hold them (comma text, one line): read, then
// written again.
class PhonebookEntryRecordGolden : public GoldenTest
{
};

TEST_P(PhonebookEntryRecordGolden, ReadRecordIsWrittenAsReferenced)
{
    Entry entry;
    // A group held beforehand shows in the reference output if loading were to add to the
    // contact's groups instead of replacing them.
    entry.Groups.Add(3);
    // The files hold the record as plain text, while LoadFromString expects Base64. The line end
    // of the file is trimmed first so that it does not become part of the last item.
    entry.LoadFromString(Base64Encode(ReadTestFile(GetParam().input).trimmed()));
    const QByteArray record = entry.SaveToString();
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), ReadableRecord(record, "field"), GoldenForm::Text));
    EXPECT_EQ(entry.RecordSize(), record.size());
}

ZANDREL_GOLDEN_ROWS(PhonebookEntryRecordGolden, "contacts/entries", "*.record");

TEST(PhonebookEntryTest, TheDevicesDisplayTextComesBackWholeAndOlderRecordsStillRead)
{
    for (const QString &text : {QStringLiteral("Zoë Ärlig"), QStringLiteral("Boris Смирнов"),
                                QStringLiteral("山田 太郎"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        Entry entry;
        entry.DeviceDisplayName = text;
        Entry copy;
        copy.LoadFromString(entry.SaveToString());
        EXPECT_EQ(copy.DeviceDisplayName, text);
    }
    // Older files hold the text in Windows-1252.
    TRecordText record;
    // EB and C4 are ë and Ä in Windows-1252. As UTF-8 the bytes are invalid, since EB would need
    // continuation bytes and a blank follows, so the text can be told from a newer record.
    record.Add("DisplayName", QByteArray("Zo\xEB \xC4rlig"));
    Entry older;
    older.LoadFromString(record.ToBase64());
    EXPECT_EQ(older.DeviceDisplayName, QStringLiteral("Zoë Ärlig"));
}

// What the contact and its desktop card last agreed on survives the cache
// file, and a contact that never went there keeps a record without it.
TEST(PhonebookEntryTest, TheDesktopDigestsComeBackFromTheRecord)
{
    Entry entry;
    entry.Desktop.Uid = QStringLiteral("card-1");
    entry.Desktop.Digest = QByteArray("0a1b2c");
    entry.Desktop.ItemDigest = QByteArray("3d4e5f");
    entry.Desktop.Store = QStringLiteral("/home/anna/Kontakte/Büro");
    // The last value joins two digests with a comma. It must come back as one value, although
    // records may themselves be written as comma text.
    entry.Desktop.Owned = {{QStringLiteral("FirstName"), QByteArray("0f1e2d3c4b5a6978")},
                           {QStringLiteral("Birthday"), QByteArray("8796a5b4c3d2e1f0")},
                           {QStringLiteral("EmailAddresses"), QByteArray("0123456789abcdef,fedcba9876543210")}};
    Entry copy;
    copy.LoadFromString(entry.SaveToString());
    EXPECT_EQ(copy.Desktop.Digest, entry.Desktop.Digest);
    EXPECT_EQ(copy.Desktop.ItemDigest, entry.Desktop.ItemDigest);
    EXPECT_EQ(copy.Desktop.Store, entry.Desktop.Store);
    EXPECT_EQ(copy.Desktop.Owned, entry.Desktop.Owned);
    EXPECT_EQ(entry.RecordSize(), entry.SaveToString().size());
    // Setting the desktop data does not mark a contact as changed, and loading it must not do so
    // either.
    EXPECT_FALSE(copy.Changed);

    Entry plain;
    EXPECT_FALSE(TRecordText::FromBase64(plain.SaveToString()).Has("DesktopDigest"));
    EXPECT_FALSE(TRecordText::FromBase64(plain.SaveToString()).Has("DesktopStore"));
    EXPECT_FALSE(TRecordText::FromBase64(plain.SaveToString()).Has("DesktopOwned"));
}

TEST(PhonebookEntryTest, LoadingKeepsWhatDoesNotConvertAndTheRecordsChangedFlag)
{
    Entry entry;
    // Every value set here differs from a new contact's default, so the checks can tell a value
    // that was kept from one that was reset.
    entry.SetID(5);
    entry.SetStorage(1);
    entry.AccessCount = 4;
    entry.Groups.Add(9);
    entry.SetFirstName(QStringLiteral("Old"));
    int events = 0;
    entry.OnChange = [&events](Entry *) { ++events; };

    Entry source;
    source.SetFirstName(QStringLiteral("New"));
    source.SetLastName(QStringLiteral("Name"));
    TRecordText record;
    // Does not convert to a number, so the id stays 5. Storage and access count are missing from
    // the record and are kept too, whereas a missing Groups item empties the groups.
    record.Add("id", "five");
    record.AddFlag("Changed", false);
    // A decimal comma is read like a point, giving 45000.25, which a double holds exactly.
    record.Add("LastModified", "45000,25");
    // The fields are replaced, not merged: two remain, and the first name "Old" is gone from the
    // list as well as from the cached name.
    record.Add("Numbers", source.Fields().SaveToString());
    entry.LoadFromString(record.ToBase64());

    EXPECT_EQ(events, 1);
    EXPECT_EQ(entry.ID(), 5);
    EXPECT_EQ(entry.PhoneStorage(), 1);
    EXPECT_EQ(entry.AccessCount, 4);
    EXPECT_EQ(entry.LastModified, 45000.25);
    EXPECT_EQ(entry.Groups.Count(), 0) << "no Groups item: no groups";
    EXPECT_FALSE(entry.Changed) << "the record's flag, not the reloading of the fields";
    EXPECT_EQ(entry.GetDisplayName(), QStringLiteral("Name New"));
    EXPECT_EQ(entry.Fields().Count(), 2);
}

} // namespace
