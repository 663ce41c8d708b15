/*
 * Exercises a contact's list of fields: adding and merging, deleting, finding, building the postal
 * address text, and writing to and reading from records. The tests set up a ListContact, whose
 * entry belongs to a phonebook with a given model and address format, and reach the list through
 * Fields(). MakeField supplies fields that belong to no contact yet, to be handed to AddField. A
 * change of a field travels through its entry to the Changed flag and the OnChange callback, so
 * both are reset just before the step being watched. The merge modes are driven by one table,
 * addRows.
 */
#include "contacts/model/PhoneNumberList.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "options/OptionsModel.h"
#include "PhonebookTestContacts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {


// The order of the names is the order in the text, which is why Germany comes before Berlin in the
// address rows. ListContact sets it explicitly, so the results do not depend on what the
// program-wide format holds.
const QString DefaultAddressFormat =
    QStringLiteral("%Country, %PostalCode, %PostOffice, %Region, %City, %Street, %ExtAddress");

// A contact in a phonebook of its own, with its change notices counted. Model and address format
// are fixed at construction, since both decide what the list does with fields added later.
struct ListContact
{
    explicit ListContact(int model = NokiaModel, const QString &addressFormat = DefaultAddressFormat)
    {
        // The container takes the program-wide format when it is made.
        const QString saved = ::AddressFormat;
        ::AddressFormat = addressFormat;
        // Made while the global holds this contact's format; the next line puts the old one back,
        // so one contact's format does not reach the next.
        Book = std::make_unique<TSymbianPhonebook>();
        ::AddressFormat = saved;
        Book->SetModelNumber(model);
        Entry.SetPhonebook(Book.get());
        // The callback holds this, so a ListContact has to stay where it was built.
        Entry.OnChange = [this](TSymbianPhonebookEntry *) { ++Changes; };
    }

    TSymbianPhoneNumberList &Fields() { return Entry.Fields(); }

    // Appends without merging, so a kind or a value can be added twice. The location is a wish: on
    // a UIQ model a mobile number asked for at General lands at Business. The returned field
    // belongs to the list.
    TSymbianPhoneNumber *Add(TFieldKind kind, const QString &value, int location = FieldLocation::General)
    {
        return Fields().AddNewField(0, QString(), value, TSymbianPhoneNumber::TextValue, kind, location, false,
                                    TSymbianPhoneNumberList::Append);
    }

    QStringList Values() const
    {
        QStringList values;
        for (int i = 0; i < Entry.Fields().Count(); ++i)
            values << Entry.Fields().GetField(i)->GetValueText();
        return values;
    }

    std::unique_ptr<TSymbianPhonebook> Book;
    // Declared after Book, so it is destroyed first and its phonebook pointer stays valid for its
    // whole life.
    TSymbianPhonebookEntry Entry;
    int Changes = 0;
};

// Builds a field that belongs to no contact, for AddField to take or copy. The id lets a test tell
// this field's data from the held field's, and speed dial 5 is what the replace test later looks
// for in the held field.
std::unique_ptr<TSymbianPhoneNumber> MakeField(TFieldKind kind, const QString &value, qint32 id)
{
    auto field = std::make_unique<TSymbianPhoneNumber>();
    SetFieldKind(field->FieldTypes(), kind);
    field->SetVCardFieldType(VCardFieldTypeOfKind(kind, NokiaModel));
    field->SetValueText(value);
    field->SetID(id);
    field->SetSpeedDial(5);
    return field;
}

// ---- AddField --------------------------------------------------------------

enum class Holder { Given, Held, Copy, None };

struct AddRow
{
    const char *name;
    // 1 and 3 keep a value already held, 2 and 4 let the new one win; 3 and 4 work on a copy and
    // leave the given field with the caller. 0 and 5 append without looking for a match, and 6 is
    // no mode.
    int mode;
    TFieldKind kind;
    // Null means the contact has no field of the kind, an empty text that it has an empty one.
    // With mode 1 the first appends the given field, the second fills the held one.
    const char *held;    // the value of the contact's field of that kind
    const char *added;   // the value of the field given to AddField
    Holder holder;       // the field AddField returns
    const char *values;  // the contact's values afterwards, in order
    // 11 is the held field's id and 77 the given one's, so this tells whose id survives. In
    // "replace" the held object stays but ends with 77; in "fill empty" it takes the value Bob and
    // keeps 11.
    qint32 resultId;
};

// The contact holds "Ann" (first name), then the row's field, then "Rome"
// (city, a second address part).
const AddRow addRows[] = {
    // single-value kinds
    {"append", 0, FieldKind::FirstName, "Joe", "Bob", Holder::Given, "Ann|Joe|Rome|Bob", 77},
    {"keep full", 1, FieldKind::LastName, "Joe", "Bob", Holder::Held, "Ann|Joe|Rome", 11},
    {"fill empty", 1, FieldKind::LastName, "", "Bob", Holder::Held, "Ann|Bob|Rome", 11},
    {"replace", 2, FieldKind::LastName, "Joe", "Bob", Holder::Held, "Ann|Bob|Rome", 77},
    {"merge none held", 1, FieldKind::Company, nullptr, "Acme", Holder::Given, "Ann|Rome|Acme", 77},
    {"copy keep", 3, FieldKind::LastName, "Joe", "Bob", Holder::Held, "Ann|Joe|Rome", 11},
    {"copy replace", 4, FieldKind::LastName, "Joe", "Bob", Holder::Held, "Ann|Bob|Rome", 77},
    {"copy none held", 3, FieldKind::Company, nullptr, "Acme", Holder::Copy, "Ann|Rome|Acme", 77},
    // address parts
    {"address equal kept", 1, FieldKind::Street, "Main", "Main", Holder::Held, "Ann|Main|Rome", 11},
    {"address other", 2, FieldKind::Street, "Main", "Side", Holder::Given, "Ann|Main|Rome|Side", 77},
    {"address copy equal", 4, FieldKind::Street, "Main", "Main", Holder::Copy, "Ann|Rome|Main", 77},
    // other kinds
    {"number equal kept", 1, FieldKind::Mobile, "+1", "+1", Holder::Held, "Ann|+1|Rome", 11},
    {"number equal replaced", 2, FieldKind::Mobile, "+1", "+1", Holder::Given, "Ann|Rome|+1", 77},
    {"number other", 1, FieldKind::Mobile, "+1", "+2", Holder::Given, "Ann|+1|Rome|+2", 77},
    {"number copy equal kept", 3, FieldKind::Mobile, "+1", "+1", Holder::Held, "Ann|+1|Rome", 11},
    {"number copy equal replaced", 4, FieldKind::Mobile, "+1", "+1", Holder::Copy, "Ann|Rome|+1", 77},
    {"number copy other", 4, FieldKind::Mobile, "+1", "+2", Holder::Copy, "Ann|+1|Rome|+2", 77},
    {"append too", 5, FieldKind::Mobile, "+1", "+1", Holder::Given, "Ann|+1|Rome|+1", 77},
    {"unknown mode", 6, FieldKind::Mobile, "+1", "+2", Holder::None, "Ann|+1|Rome", 0},
};

class AddFieldModes : public ::testing::TestWithParam<AddRow>
{
};

TEST_P(AddFieldModes, ReturnsTheFieldThatHoldsTheData)
{
    const AddRow &row = GetParam();
    ListContact contact;
    contact.Add(FieldKind::FirstName, QStringLiteral("Ann"));
    TSymbianPhoneNumber *held = nullptr;
    if (row.held) {
        held = contact.Add(row.kind, QString::fromLatin1(row.held));
        held->SetID(11);
    }
    contact.Add(FieldKind::City, QStringLiteral("Rome"));
    contact.Entry.Changed = false;

    std::unique_ptr<TSymbianPhoneNumber> given = MakeField(row.kind, QString::fromLatin1(row.added), 77);
    // Disabled on purpose: the field that ends up in the contact must be enabled, and in the copy
    // modes the caller's must stay disabled.
    given->SetDisabled(true);
    // Kept for comparing addresses; it is not followed, as the list may already have deleted the
    // field when it merged the data into the held one.
    TSymbianPhoneNumber *givenAddress = given.get();
    const bool copies = row.mode == 3 || row.mode == 4;
    // Whether the list takes ownership. It does in modes 0, 1, 2 and 5, even where it returns the
    // held field, so the pointer is released. In the copy modes and for an unknown mode the caller
    // still owns the field, and releasing it would leak it.
    const bool taken = row.holder != Holder::None && !copies;
    TSymbianPhoneNumber *result = contact.Fields().AddField(taken ? given.release() : given.get(), row.mode);

    EXPECT_EQ(contact.Values().join(u'|'), QString::fromLatin1(row.values));
    switch (row.holder) {
    case Holder::Given:
        EXPECT_EQ(result, givenAddress);
        break;
    case Holder::Held:
        EXPECT_EQ(result, held);
        break;
    case Holder::Copy:
        EXPECT_NE(result, givenAddress);
        EXPECT_NE(result, held);
        break;
    case Holder::None:
        EXPECT_EQ(result, nullptr);
        EXPECT_FALSE(contact.Entry.Changed);
        return;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_GE(contact.Fields().IndexOf(result), 0);
    EXPECT_EQ(result->ID(), row.resultId);
    EXPECT_EQ(result->Entry(), &contact.Entry);
    EXPECT_FALSE(result->Disabled());
    EXPECT_TRUE(contact.Entry.Changed);
    if (copies) {
        // The caller's field is read only: still its own, still disabled.
        EXPECT_EQ(given->Entry(), nullptr);
        EXPECT_TRUE(given->Disabled());
        EXPECT_EQ(given->ValueText(), QString::fromLatin1(row.added));
    }

    // The contact hears of later changes of the field it kept.
    contact.Entry.Changed = false;
    // Turning the flag round makes a real change whatever it was before.
    result->SetPrivate(!result->Private());
    EXPECT_TRUE(contact.Entry.Changed);
}

INSTANTIATE_TEST_SUITE_P(Rows, AddFieldModes, ::testing::ValuesIn(addRows),
                         [](const ::testing::TestParamInfo<AddRow> &info) {
                             // Spaces are the one thing replaced, as the row names hold just
                             // letters and spaces. Other punctuation in a new name would be
                             // refused by GoogleTest.
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// An empty value matches on kind and location both. The empty e-mail differs in kind and the empty
// home pager in location, so neither may be merged with the new pager or removed by it.
TEST(AddField, AnEmptyValueMeetsOnlyAnEmptyFieldOfItsKind)
{
    for (const int mode : {TSymbianPhoneNumberList::MergeKeep, TSymbianPhoneNumberList::MergeReplace}) {
        SCOPED_TRACE(mode);
        ListContact contact;
        TSymbianPhoneNumber *email = contact.Add(FieldKind::Email, QString());
        TSymbianPhoneNumber *homePager = contact.Add(FieldKind::Pager, QString(), FieldLocation::Home);
        // No empty pager at the general place: the new one joins the others.
        TSymbianPhoneNumber *pager = contact.Fields().AddField(MakeField(FieldKind::Pager, QString(), 5), mode);
        EXPECT_GE(contact.Fields().IndexOf(email), 0);
        EXPECT_GE(contact.Fields().IndexOf(homePager), 0);
        EXPECT_EQ(contact.Fields().Count(), 3);
        // One there now: its like is kept (1) or replaces it (2).
        contact.Fields().AddField(MakeField(FieldKind::Pager, QString(), 6), mode);
        // The count stays 3 in both modes, for different reasons: keeping drops the new pager,
        // replacing removes the old one. Whether the first pager is still listed tells them apart.
        EXPECT_EQ(contact.Fields().IndexOf(pager) >= 0, mode == TSymbianPhoneNumberList::MergeKeep);
        EXPECT_EQ(contact.Fields().Count(), 3);
    }
}

TEST(AddField, ReplacingASingleValueTakesVoiceDialSpeedDialAndLabel)
{
    ListContact contact;
    TSymbianPhoneNumber *held = contact.Add(FieldKind::LastName, QStringLiteral("Old"));
    held->SetFieldLabel(QStringLiteral("Surname"));
    auto given = MakeField(FieldKind::LastName, QStringLiteral("New"), 5);
    given->SetVoiceDial(true);
    given->SetFieldLabel(QStringLiteral("  Family name\t"));
    TSymbianPhoneNumber *result = contact.Fields().AddField(std::move(given), TSymbianPhoneNumberList::MergeReplace);
    // A single-value kind is replaced by writing into the held field, so pointers to it stay
    // valid. The label arrives trimmed.
    ASSERT_EQ(result, held);
    EXPECT_TRUE(held->VoiceDial());
    EXPECT_EQ(held->SpeedDial(), 5);
    EXPECT_EQ(held->FieldLabel(), QStringLiteral("Family name"));
}

TEST(AddField, AKindTheModelCannotStoreThereMovesToBusinessThenGeneral)
{
    ListContact contact(UIQModel);
    // UIQ phones keep numbers only at home or business, web addresses only
    // at the general location; address parts at general get their UID.
    TSymbianPhoneNumber *mobile = contact.Add(FieldKind::Mobile, QStringLiteral("+1"));
    TSymbianPhoneNumber *web = contact.Add(FieldKind::WebAddress, QStringLiteral("x.org"), FieldLocation::Home);
    ListContact nokia;
    TSymbianPhoneNumber *street = nokia.Add(FieldKind::Street, QStringLiteral("Main"));
    EXPECT_EQ(mobile->GetLocation(), FieldLocation::Business);
    EXPECT_EQ(web->GetLocation(), FieldLocation::General);
    EXPECT_GE(street->FieldTypes().IndexOf(FieldUid::GeneralAddressOrDefault), 0);
}

TEST(AddField, ACopyCarriesEveryByteOfABinaryValue)
{
    // Byte values 0 to 255 in order. The first is a zero byte, so a copy made as zero-terminated
    // text would come out empty.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    ListContact from;
    TSymbianPhoneNumber *picture = from.Add(FieldKind::Picture, QString());
    picture->SetValueData(bytes);
    ListContact to;
    TSymbianPhoneNumber *copy = to.Fields().AddField(picture, TSymbianPhoneNumberList::CopyKeep);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, picture);
    EXPECT_EQ(copy->ValueType(), TSymbianPhoneNumber::DataValue);
    EXPECT_EQ(copy->ValueData(), bytes);
    EXPECT_EQ(copy->GetKind(), FieldKind::Picture);
    EXPECT_EQ(from.Fields().Count(), 1);
    EXPECT_EQ(picture->Entry(), &from.Entry);
}

TEST(AddField, DefaultLabelComesFromThePhonesLabels)
{
    // The phone's list has a mobile label at location 1 alone. Location 2 falls back to the
    // built-in label, and a contact whose book was given no list gets no label, not even the
    // built-in one.
    TFieldLabelList labels;
    labels.Labels.append({FieldKind::Mobile, 1, QStringLiteral("Cell")});
    ListContact contact;
    contact.Book->SetFieldLabels(&labels);
    EXPECT_EQ(contact.Add(FieldKind::Mobile, QStringLiteral("1"), 1)->FieldLabel(), QStringLiteral("Cell"));
    EXPECT_EQ(contact.Add(FieldKind::Mobile, QStringLiteral("2"), 2)->FieldLabel(),
              BuiltInFieldLabel(FieldKind::Mobile, 2));
    ListContact without;
    EXPECT_EQ(without.Add(FieldKind::Mobile, QStringLiteral("1"), 1)->FieldLabel(), QString());
}

// ---- Deleting and finding ----------------------------------------------------

TEST(FieldList, DeleteKindInAContactOfManyFieldsDeletesExactlyThoseFields)
{
    ListContact contact;
    // Multiples of 3 are e-mail, even numbers are at home. Of the 100 e-mails the 50 multiples of
    // 6 are at home, which leaves 250 fields after the first deletion.
    for (int i = 0; i < 300; ++i) {
        const TFieldKind kind = i % 3 == 0 ? FieldKind::Email : FieldKind::Mobile;
        contact.Add(kind, QString::number(i), i % 2 == 0 ? FieldLocation::Home : FieldLocation::Business);
    }
    contact.Fields().DeleteKind(FieldKind::Email, FieldLocation::Home);
    int emails = 0;
    for (int i = 0; i < contact.Fields().Count(); ++i) {
        const TSymbianPhoneNumber *field = contact.Fields().GetField(i);
        const int n = field->ValueText().toInt();
        EXPECT_FALSE(n % 3 == 0 && n % 2 == 0) << n;
        emails += field->GetKind() == FieldKind::Email;
    }
    EXPECT_EQ(contact.Fields().Count(), 300 - 50);
    EXPECT_EQ(emails, 50);

    contact.Fields().DeleteKind(FieldKind::Mobile, FieldLocation::Any);
    EXPECT_EQ(contact.Fields().Count(), 50);
    // The e-mails left are 3, 9, 15 and so on; the one at position 49 is 3 + 49 * 6 = 297.
    EXPECT_EQ(contact.Fields().GetField(49)->ValueText(), QStringLiteral("297"));
}

TEST(FieldList, DeleteAddressTakesThePartsOfOneLocationBeyondPosition256)
{
    ListContact contact;
    // The notes fill positions 0 to 259, so the address parts start at 260, where an index kept in
    // one byte would have wrapped to 4.
    for (int i = 0; i < 260; ++i)
        contact.Add(FieldKind::Note, QString::number(i));
    contact.Add(FieldKind::City, QStringLiteral("Home city"), FieldLocation::Home);
    contact.Add(FieldKind::City, QStringLiteral("Office city"), FieldLocation::Business);
    contact.Add(FieldKind::Street, QStringLiteral("Home street"), FieldLocation::Home);
    contact.Fields().DeleteAddress(FieldLocation::Home);
    EXPECT_EQ(contact.Fields().Count(), 261);
    EXPECT_EQ(contact.Fields().GetField(260)->ValueText(), QStringLiteral("Office city"));
    EXPECT_EQ(contact.Fields().CountNonAddress(), 260);
}

TEST(FieldList, FindNumber)
{
    ListContact contact;
    contact.Add(FieldKind::Email, QStringLiteral("Straße@Example.org"));
    contact.Add(FieldKind::Mobile, QStringLiteral("+49 170 1234"));
    contact.Add(FieldKind::Telephone, QStringLiteral("+49 30 1234"));
    struct Row
    {
        QString text;
        // Exact means that upper and lower case matter, not that the whole value must be equal:
        // "1234" is found inside "+49 170 1234".
        bool exact;
        // The search begins after this position: -1 covers the whole list, and 1 skips the mobile
        // number that matched there and finds the telephone at 2.
        int start;
        int found;
    };
    // The capital ẞ has to match ß when case is ignored, and an empty text finds nothing, although
    // every value contains it.
    const Row rows[] = {
        {QStringLiteral("1234"), true, -1, 1},
        {QStringLiteral("1234"), true, 1, 2},
        {QStringLiteral("1234"), true, 2, -1},
        {QStringLiteral("STRAẞE@example"), false, -1, 0},
        {QStringLiteral("straße@EXAMPLE"), false, -1, 0},
        {QStringLiteral("straße@EXAMPLE"), true, -1, -1},
        {QStringLiteral("Straße@Example"), true, -1, 0},
        {QString(), false, -1, -1},
        {QStringLiteral("+49 170 12345"), true, -1, -1},
    };
    for (const Row &row : rows)
        EXPECT_EQ(contact.Fields().FindNumber(row.text, row.exact, row.start), row.found) << row.text.toStdString();
}

TEST(FieldList, FindersByValueKindAndLocation)
{
    ListContact contact;
    TSymbianPhoneNumber *homeMail = contact.Add(FieldKind::Email, QStringLiteral("a"), FieldLocation::Home);
    TSymbianPhoneNumber *note = contact.Add(FieldKind::Note, QStringLiteral("a"));
    TSymbianPhoneNumber *workMail = contact.Add(FieldKind::Email, QStringLiteral("b"), FieldLocation::Business);

    EXPECT_EQ(contact.Fields().FindByValue(QStringLiteral("a"), FieldKind::Note, FieldLocation::Any), note);
    // No field has the value with the kind: the last with the value.
    EXPECT_EQ(contact.Fields().FindByValue(QStringLiteral("a"), FieldKind::Mobile, FieldLocation::Any), note);
    EXPECT_EQ(contact.Fields().FindByValue(QStringLiteral("c"), FieldKind::Email, FieldLocation::Any), nullptr);
    // FindExact has no fallback: the value exists as e-mail, but at home, so asking at Business
    // finds nothing. FindByValue would settle for a field of another kind.
    EXPECT_EQ(contact.Fields().FindExact(QStringLiteral("a"), FieldKind::Email, FieldLocation::Business), nullptr);
    EXPECT_EQ(contact.Fields().FindExact(QStringLiteral("a"), FieldKind::Email, FieldLocation::Any), homeMail);
    EXPECT_EQ(contact.Fields().FindKind(FieldKind::Email, FieldLocation::Business), workMail);
    EXPECT_EQ(contact.Fields().ListKind(FieldKind::Email, FieldLocation::Any),
              (QList<TSymbianPhoneNumber *>{homeMail, workMail}));
    // With three fields, 3 is one past the end. Reading there gives null and deleting there does
    // nothing.
    EXPECT_EQ(contact.Fields().GetField(3), nullptr);
    EXPECT_EQ(contact.Fields().GetField(-1), nullptr);
    contact.Fields().DeleteField(3);
    EXPECT_EQ(contact.Fields().Count(), 3);
}

// ---- Postal address ----------------------------------------------------------

struct AddressRow
{
    const char *name;
    QString format;
    QList<QPair<TFieldKind, QString>> parts;
    QString text;
};

TEST(FieldList, GetAddressTextLeavesNoStrayCommas)
{
    // The doubled commas are part of the format, so cleaning has to shorten runs between two parts
    // as well as those left by absent parts.
    const QString lineFormat = QStringLiteral("%Street,, %City,,, %Country");
    const AddressRow rows[] = {
        {"city alone", DefaultAddressFormat, {{FieldKind::City, QStringLiteral("Berlin")}}, QStringLiteral("Berlin")},
        {"city and country",
         DefaultAddressFormat,
         {{FieldKind::City, QStringLiteral("Berlin")}, {FieldKind::Country, QStringLiteral("Germany")}},
         QStringLiteral("Germany, Berlin")},
        {"every part",
         DefaultAddressFormat,
         {{FieldKind::Country, QStringLiteral("DE")},
          {FieldKind::PostalCode, QStringLiteral("10115")},
          {FieldKind::PostOfficeBox, QStringLiteral("PO 1")},
          {FieldKind::Region, QStringLiteral("BE")},
          {FieldKind::City, QStringLiteral("Berlin")},
          {FieldKind::Street, QStringLiteral("Main St 1")},
          {FieldKind::AddressExtension, QStringLiteral("Flat 3")}},
         QStringLiteral("DE, 10115, PO 1, BE, Berlin, Main St 1, Flat 3")},
        {"street and extension",
         DefaultAddressFormat,
         {{FieldKind::Street, QStringLiteral("Main St 1")}, {FieldKind::AddressExtension, QStringLiteral("Flat 3")}},
         QStringLiteral("Main St 1, Flat 3")},
        {"all blank",
         DefaultAddressFormat,
         {{FieldKind::City, QStringLiteral("   ")}, {FieldKind::Street, QString()}},
         QString()},
        {"stray commas",
         lineFormat,
         {{FieldKind::Street, QStringLiteral("Main St 1")}, {FieldKind::City, QStringLiteral("Berlin")}},
         QStringLiteral("Main St 1, Berlin")},
        {"stray commas, city only", lineFormat, {{FieldKind::City, QStringLiteral("Berlin")}},
         QStringLiteral("Berlin")},
    };
    for (const AddressRow &row : rows) {
        ListContact contact(NokiaModel, row.format);
        // Another location's parts never mix in.
        contact.Add(FieldKind::Country, QStringLiteral("Elsewhere"), FieldLocation::Home);
        for (const auto &part : row.parts)
            contact.Add(part.first, part.second);
        EXPECT_EQ(contact.Fields().GetAddressText(FieldLocation::General), row.text) << row.name;
        // Empty has to mean the same to both methods: a city of three spaces gives no text and
        // counts as no address.
        EXPECT_EQ(contact.Fields().IsAddressEmpty(FieldLocation::General), row.text.isEmpty()) << row.name;
    }

    // This entry has no phonebook and therefore no address format, so its city yields no text.
    TSymbianPhonebookEntry loose;
    loose.Fields().AddNewField(0, QString(), QStringLiteral("Berlin"), 0, FieldKind::City, 0, false, 0);
    EXPECT_EQ(loose.Fields().GetAddressText(FieldLocation::General), QString());
}

TEST(FieldList, CompleteAddressAddsHiddenPartsOrRemovesAnEmptyAddress)
{
    ListContact contact;
    contact.Add(FieldKind::City, QStringLiteral("Oslo"), FieldLocation::Business);
    TSymbianPhoneNumber *street = contact.Add(FieldKind::Street, QString(), FieldLocation::Business);
    // Shown on purpose, so that finding it hidden afterwards is the work of CompleteAddress.
    street->SetHidden(false);
    contact.Fields().CompleteAddress(FieldLocation::Business);
    EXPECT_EQ(contact.Fields().Count(), 7);
    for (int kind = FieldKind::PostOfficeBox; kind <= FieldKind::Country; ++kind) {
        const TSymbianPhoneNumber *part = contact.Fields().FindKind(TFieldKind(kind), FieldLocation::Business);
        ASSERT_NE(part, nullptr) << kind;
        // The city alone has a value, so it alone stays visible.
        EXPECT_EQ(part->Hidden(), kind != FieldKind::City) << kind;
    }

    // A space counts as blank, so this address is removed rather than completed. Of the two
    // streets one remains, and the note at the same location is not an address part.
    ListContact blank;
    blank.Add(FieldKind::City, QStringLiteral(" "), FieldLocation::Home);
    blank.Add(FieldKind::Street, QString(), FieldLocation::Home);
    blank.Add(FieldKind::Street, QString(), FieldLocation::Home);
    blank.Add(FieldKind::Note, QStringLiteral("keep"), FieldLocation::Home);
    blank.Fields().CompleteAddress(FieldLocation::Home);
    // One field of each part kind goes.
    EXPECT_EQ(blank.Values(), (QStringList{QString(), QStringLiteral("keep")}));
}

// ---- Records and notification --------------------------------------------------

TEST(FieldList, RecordRoundTripKeepsOrderAndValues)
{
    ListContact contact;
    contact.Add(FieldKind::LastName, QStringLiteral("Smith"));
    contact.Add(FieldKind::Mobile, QStringLiteral("+1"), FieldLocation::Home)->SetDefaultCall(true);
    // Value type 2 takes the text as a date number. The fraction .5 is exact in binary, so the
    // value read back can be compared for equality.
    contact.Fields().AddNewField(4, QStringLiteral("Birthday"), QStringLiteral("29360.5"), 2, FieldKind::Birthday, 0,
                                 false, 0);
    const QByteArray text = contact.Fields().SaveToString();
    ASSERT_TRUE(text.endsWith(','));
    // A comma ends each record, the last included, and does not occur inside these three.
    EXPECT_EQ(text.count(','), 3);

    ListContact copy;
    copy.Add(FieldKind::Note, QStringLiteral("gone"));
    copy.Changes = 0;
    copy.Fields().LoadFromString(text);
    EXPECT_EQ(copy.Values(), contact.Values());
    // Writing again must give the same bytes, which also covers whatever a record holds beside the
    // value text.
    EXPECT_EQ(copy.Fields().SaveToString(), text);
    EXPECT_TRUE(copy.Fields().GetField(1)->GetDefaultCall());
    EXPECT_EQ(copy.Fields().GetField(2)->ValueDateTime(), 29360.5);
    EXPECT_GT(copy.Changes, 0);

    copy.Fields().Clear();
    EXPECT_EQ(copy.Fields().Count(), 0);
}

TEST(FieldList, FieldsReadFromARecordBelongToTheContactAndReportChanges)
{
    // Two records that both carry the call mark.
    ListContact one;
    // Marked in separate contacts, since a second mark inside one contact would take the first
    // away.
    one.Add(FieldKind::Mobile, QStringLiteral("+1"))->SetDefaultCall(true);
    ListContact two;
    two.Add(FieldKind::Telephone, QStringLiteral("+2"), FieldLocation::Business)->SetDefaultCall(true);
    const QByteArray text = one.Fields().SaveToString() + two.Fields().SaveToString();

    ListContact copy;
    copy.Fields().LoadFromString(text);
    ASSERT_EQ(copy.Fields().Count(), 2);
    // The later mark wins, as when the user sets them in turn.
    EXPECT_FALSE(copy.Fields().GetField(0)->GetDefaultCall());
    EXPECT_TRUE(copy.Fields().GetField(1)->GetDefaultCall());
    for (int i = 0; i < 2; ++i) {
        TSymbianPhoneNumber *field = copy.Fields().GetField(i);
        EXPECT_EQ(field->Entry(), &copy.Entry);
        copy.Changes = 0;
        // One change must give exactly one notice; a field hooked up twice while loading would
        // give two.
        field->SetID(70 + i);
        EXPECT_EQ(copy.Changes, 1);
    }
    // A mark set later still takes itself off the other fields.
    copy.Fields().GetField(0)->SetDefaultCall(true);
    EXPECT_FALSE(copy.Fields().GetField(1)->GetDefaultCall());
}

} // namespace
