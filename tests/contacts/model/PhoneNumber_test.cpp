/*
 * Exercises a contact field both on its own and inside a contact's field list, through its text
 * record, setters, kinds, default marks and moves. Most tests build a Contact, which ties a phone
 * book with a chosen model number to one entry and counts that entry's change notices. Fields are
 * then added to the entry's list, changed, and judged by three things: what the getters return,
 * which UIDs stand in the field's set, and whether the entry or the book noticed. The model number
 * matters throughout, since it decides which default marks a field can carry. Tests with a bare
 * field show what holds without a list or a contact behind it.
 */
#include "contacts/model/PhoneNumber.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Base64.h"
#include "support/Golden.h"
#include "PhonebookTestContacts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>

namespace {

// A generation-3 Nokia with every mark but video call.
constexpr int Generation3Model = 73;

// A contact in a container of a model; counts the contact's change events.
struct Contact
{
    // The change handler captures this, so a Contact must stay at the address where it was built.
    // A copied handler would go on counting in the first object.
    explicit Contact(int model = NokiaModel)
    {
        Book.SetModelNumber(model);
        Entry.SetPhonebook(&Book);
        Entry.OnChange = [this](TSymbianPhonebookEntry *) { ++Changes; };
    }

    // Appends a text field with ID 0 and an empty label. Adding may itself count as a change, so
    // tests that measure changes take their starting count after this call.
    TSymbianPhoneNumber *Add(TFieldKind kind, const QString &value, int location = FieldLocation::General)
    {
        return Entry.Fields().AddNewField(0, QString(), value, TSymbianPhoneNumber::TextValue, kind, location, false,
                                          TSymbianPhoneNumberList::Append);
    }

    // Declared before Entry and so destroyed after it, because the entry is given a pointer to
    // this book.
    TSymbianPhonebook Book;
    TSymbianPhonebookEntry Entry;
    int Changes = 0;
};

// ---- The field record ----------------------------------------------------

class FieldRecordGolden : public GoldenTest
{
};

TEST_P(FieldRecordGolden, WritesTheCommaTextAndReadsItBack)
{
    // Trimming drops the line end of the test file, which would otherwise become part of the
    // record.
    const QByteArray input = ReadTestFile(GetParam().input).trimmed();
    Contact contact;
    TSymbianPhoneNumber *field = contact.Entry.Fields().AddField(std::make_unique<TSymbianPhoneNumber>(), 0);
    field->LoadFromString(Base64Encode(input));
    const QByteArray saved = field->SaveToString();
    // The record is Base64 around the comma text. It is decoded for the comparison, and the line
    // end trimmed from the input is put back.
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), Base64Decode(saved) + '\n', GoldenForm::Text));
    // The size counts the encoded text, not the decoded one.
    EXPECT_EQ(field->RecordSize(), saved.size());

    // The second pass starts from the saved text, not from the input file. Whatever the first load
    // normalised, saving must by then be stable: load and save again gives the same bytes.
    Contact again;
    TSymbianPhoneNumber *copy = again.Entry.Fields().AddField(std::make_unique<TSymbianPhoneNumber>(), 0);
    copy->LoadFromString(saved);
    EXPECT_EQ(copy->SaveToString(), saved);
    EXPECT_EQ(copy->GetValueText(), field->GetValueText());
    EXPECT_EQ(copy->GetKind(), field->GetKind());
}

ZANDREL_GOLDEN_ROWS(FieldRecordGolden, "contacts/fields", "*.field");

TEST(FieldRecord, KeepsNumbersThatDoNotConvertAndTellsTheContact)
{
    Contact contact;
    TSymbianPhoneNumber *field = contact.Add(FieldKind::Mobile, QStringLiteral("1"));
    field->SetID(40);
    field->SetSpeedDial(3);
    // Taken after the setters above, so that the final check sees the load alone.
    const int before = contact.Changes;
    // The first four items hold text that is no number, or nothing at all, and leave the values
    // 40, 3, TextValue and 0 as they were. The last item is quoted because its value contains a
    // comma. It is still applied after the bad ones and turns the kind from Mobile into Telephone.
    field->LoadFromString(Base64Encode("ID=x,SpeedDial=,ValueType=zz,ValueDateTime=soon,\"FieldTypes=268440334,\""));
    EXPECT_EQ(field->ID(), 40);
    EXPECT_EQ(field->SpeedDial(), 3);
    EXPECT_EQ(field->ValueType(), TSymbianPhoneNumber::TextValue);
    EXPECT_EQ(field->ValueDateTime(), 0);
    EXPECT_EQ(field->GetKind(), FieldKind::Telephone);
    EXPECT_GT(contact.Changes, before);
}

// ---- Setters, label, value text -----------------------------------------

TEST(Field, SettersTellTheContactOnlyOfRealChanges)
{
    struct Step
    {
        const char *what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*apply)(TSymbianPhoneNumber &field);
        bool changes;
    };
    // The steps run in order on one field, so each "same" row relies on what was set before it.
    // The label "W.o:r,k" loses its punctuation and becomes "Work", which the field already has,
    // so nothing changes. The favourite row expects no change because that flag concerns the
    // book's saved state, not the contact.
    const Step steps[] = {
        {"same id", [](TSymbianPhoneNumber &f) { f.SetID(7); }, false},
        {"new id", [](TSymbianPhoneNumber &f) { f.SetID(8); }, true},
        {"same text", [](TSymbianPhoneNumber &f) { f.SetValueText(QStringLiteral("555")); }, false},
        {"new text", [](TSymbianPhoneNumber &f) { f.SetValueText(QStringLiteral("556")); }, true},
        {"same label after cleaning", [](TSymbianPhoneNumber &f) { f.SetFieldLabel(QStringLiteral("W.o:r,k")); },
         false},
        {"same location", [](TSymbianPhoneNumber &f) { f.SetLocation(FieldLocation::Business); }, false},
        {"new location", [](TSymbianPhoneNumber &f) { f.SetLocation(FieldLocation::Home); }, true},
        {"private", [](TSymbianPhoneNumber &f) { f.SetPrivate(true); }, true},
        {"favourite", [](TSymbianPhoneNumber &f) { f.SetFavorite(true); }, false},
        {"uid set", [](TSymbianPhoneNumber &f) { f.FieldTypes().AddUnique(0x12345678); }, true},
    };
    Contact contact;
    TSymbianPhoneNumber *field = contact.Add(FieldKind::Telephone, QStringLiteral("555"), FieldLocation::Business);
    field->SetID(7);
    field->SetFieldLabel(QStringLiteral("Work"));
    for (const Step &step : steps) {
        const int before = contact.Changes;
        // Cleared before each step, or the mark left by an earlier real change would be taken for
        // this one's.
        contact.Entry.Changed = false;
        step.apply(*field);
        EXPECT_EQ(contact.Changes > before, step.changes) << step.what;
        EXPECT_EQ(contact.Entry.Changed, step.changes) << step.what;
    }
}

TEST(Field, FieldInNoListTellsNobody)
{
    Contact contact;
    TSymbianPhoneNumber loose;
    // The field knows its entry but is not in the entry's list. The pointer alone does not make
    // changes reach the contact.
    loose.SetEntry(&contact.Entry);
    loose.SetValueText(QStringLiteral("x"));
    loose.SetKind(FieldKind::Email);
    EXPECT_EQ(contact.Changes, 0);
    EXPECT_FALSE(contact.Entry.Changed);
}

TEST(Field, LabelIsCleanedAndCut)
{
    TSymbianPhoneNumber field;
    // The characters . : [ ] , and = are removed while spaces stay, which leaves "Tel work ab".
    field.SetFieldLabel(QStringLiteral("Tel.: [work], a=b"));
    EXPECT_EQ(field.FieldLabel(), QStringLiteral("Tel work ab"));
    // 40 characters go in and the first 35 are kept.
    field.SetFieldLabel(QString(40, u'x'));
    EXPECT_EQ(field.FieldLabel(), QString(35, u'x'));
}

TEST(Field, ValueSettersSetTypeAndHiddenFollowsEmptiness)
{
    TSymbianPhoneNumber field;
    field.SetValueText(QStringLiteral("a"));
    EXPECT_FALSE(field.Hidden());
    field.SetValueText(QString());
    EXPECT_TRUE(field.Hidden());
    // Hidden is worked out anew by each value setter, so a nonzero date shows the field again
    // after the empty text hid it.
    field.SetValueDateTime(36526.5);
    EXPECT_EQ(field.ValueType(), TSymbianPhoneNumber::DateTimeValue);
    EXPECT_FALSE(field.Hidden());
    // The explicit length makes this an array of one zero byte. Without it the literal would be
    // read as an empty C string, and the field would rightly be hidden.
    field.SetValueData(QByteArray("\0", 1));
    EXPECT_EQ(field.ValueType(), TSymbianPhoneNumber::DataValue);
    EXPECT_FALSE(field.Hidden());
    // A date of 0 counts as no value: it hides the field and reads back as empty text.
    field.SetValueDateTime(0);
    EXPECT_TRUE(field.Hidden());
    EXPECT_EQ(field.GetValueText(), QString());
}

TEST(Field, DateTextUsesAPointWhateverTheLocaleAndReadsEitherSeparator)
{
    // A default-constructed QLocale takes on the current default, which is kept here for restoring
    // at the end.
    const QLocale saved;
    // German writes a decimal comma, so output that followed the locale would give "29360,75" and
    // fail the text check below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Contact contact;
    for (const QString &text : {QStringLiteral("29360,75"), QStringLiteral("29360.75")}) {
        TSymbianPhoneNumber *field = contact.Entry.Fields().AddNewField(
            0, QString(), text, TSymbianPhoneNumber::DateTimeValue, FieldKind::Birthday, 0, false, 0);
        EXPECT_EQ(field->ValueDateTime(), 29360.75) << text.toStdString();
        EXPECT_EQ(field->GetValueText(), QStringLiteral("29360.75"));
    }
    // Text that is no number gives the date 0, and the field is still added.
    TSymbianPhoneNumber *bad = contact.Entry.Fields().AddNewField(
        0, QString(), QStringLiteral("soon"), TSymbianPhoneNumber::DateTimeValue, FieldKind::Birthday, 0, false, 0);
    EXPECT_EQ(bad->ValueDateTime(), 0);
    // The default locale is shared by the whole process and would leak into later tests. This line
    // is reached even after a failed EXPECT, which does not leave the test.
    QLocale::setDefault(saved);
}

// ---- Kind, location, voice dial ----------------------------------------

TEST(Field, KindIsRefinedByTheVCardType)
{
    struct Row
    {
        TFieldKind written;
        qint32 vcard;
        TFieldKind kind;
    };
    // The vCard type chooses within two pairs: Picture or PictureFile, and Street or
    // OneLineAddress. It outweighs the kind that was written, so PictureFile with the vCard type
    // Picture reads as Picture. Outside the pairs it has no say, and Mobile stays Mobile.
    const Row rows[] = {
        {FieldKind::Picture, VCardType::Picture, FieldKind::Picture},
        {FieldKind::Picture, VCardType::Unknown, FieldKind::PictureFile},
        {FieldKind::PictureFile, VCardType::Picture, FieldKind::Picture},
        {FieldKind::Street, VCardType::OneLineAddress, FieldKind::OneLineAddress},
        {FieldKind::OneLineAddress, 0, FieldKind::Street},
        {FieldKind::Mobile, VCardType::Picture, FieldKind::Mobile},
    };
    for (const Row &row : rows) {
        TSymbianPhoneNumber field;
        // Writes the UID set directly. Going through SetKind would also choose a vCard type, and
        // the row is meant to supply its own.
        SetFieldKind(field.FieldTypes(), row.written);
        field.SetVCardFieldType(row.vcard);
        EXPECT_EQ(field.GetKind(), row.kind) << int(row.written) << " " << row.vcard;
    }
}

TEST(Field, SetKindGivesThePictureKindsTheirVCardTypes)
{
    Contact contact;
    TSymbianPhoneNumber *field = contact.Add(FieldKind::Mobile, QStringLiteral("1"), FieldLocation::Home);
    // Voice dial and the Home location are set first, so that the checks at the end show they
    // outlast three changes of kind.
    field->SetVoiceDial(true);
    field->SetKind(FieldKind::Picture);
    EXPECT_EQ(field->GetKind(), FieldKind::Picture);
    EXPECT_EQ(field->VCardFieldType(), VCardType::Picture);
    field->SetKind(FieldKind::PictureFile);
    EXPECT_EQ(field->GetKind(), FieldKind::PictureFile);
    EXPECT_EQ(field->VCardFieldType(), VCardType::Unknown);
    field->SetKind(FieldKind::Email);
    EXPECT_EQ(field->VCardFieldType(), VCardFieldTypeOfKind(FieldKind::Email, NokiaModel));
    EXPECT_EQ(field->GetLocation(), FieldLocation::Home);
    EXPECT_TRUE(GetVoiceDialFlag(field->FieldTypes()));

    // The same raw kind again changes nothing, the vCard type included.
    field->SetVCardFieldType(42);
    // 42 is a marker value that would be overwritten if SetKind went on to assign the vCard type
    // of Email again.
    field->SetKind(FieldKind::Email);
    EXPECT_EQ(field->VCardFieldType(), 42);
}

TEST(Field, AKindNoUidStandsForIsKeptBesideTheUidSet)
{
    for (const TFieldKind kind : {FieldKind::Unlabelled8, FieldKind::Unlabelled34}) {
        SCOPED_TRACE(int(kind));
        // No model: every kind may stand at every location.
        Contact contact(0);
        TSymbianPhoneNumber *field = contact.Add(kind, QStringLiteral("+4930999"), FieldLocation::Home);
        EXPECT_EQ(field->GetKind(), kind);
        EXPECT_EQ(field->GetLocation(), FieldLocation::Home);

        // Through a record and a copy into another contact.
        Contact other(0);
        TSymbianPhoneNumber *loaded = other.Entry.Fields().AddField(std::make_unique<TSymbianPhoneNumber>(), 0);
        // The record must carry the kind by itself, since the UID set has no UID for it.
        loaded->LoadFromString(field->SaveToString());
        EXPECT_EQ(loaded->GetKind(), kind);
        TSymbianPhoneNumber *copied = other.Entry.Fields().AddField(field, TSymbianPhoneNumberList::CopyKeep);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->GetKind(), kind);
        // The loaded field and its copy both match the kind and location; the one added first is
        // found.
        EXPECT_EQ(other.Entry.Fields().FindKind(kind, FieldLocation::Home), loaded);

        // Another kind replaces it, whether the set can say it or not.
        const int changes = contact.Changes;
        field->SetKind(kind);
        EXPECT_EQ(contact.Changes, changes) << "the same kind again is no change";
        // Telephone can be expressed by the UID set and Unknown, tried next, cannot. Both must
        // displace the separately kept kind, or GetKind would go on returning it.
        field->SetKind(FieldKind::Telephone);
        EXPECT_EQ(field->GetKind(), FieldKind::Telephone);
        field->SetKind(FieldKind::Unknown);
        EXPECT_EQ(field->GetKind(), FieldKind::Unknown);
        field->SetKind(kind);
        EXPECT_EQ(field->GetKind(), kind);
        EXPECT_GT(contact.Changes, changes);
    }
}

TEST(Field, VoiceDialMirrorsItsUid)
{
    TSymbianPhoneNumber field;
    field.SetVoiceDial(true);
    EXPECT_TRUE(field.VoiceDial());
    // IndexOf gives a position from 0 up when the UID is present and a negative number when it is
    // not.
    EXPECT_GE(field.FieldTypes().IndexOf(FieldUid::VoiceDial), 0);
    field.SetVoiceDial(false);
    EXPECT_FALSE(field.VoiceDial());
    EXPECT_LT(field.FieldTypes().IndexOf(FieldUid::VoiceDial), 0);
}

// ---- Favourite -----------------------------------------------------------

TEST(Field, FavouriteMakesTheCacheStaleButNotTheContact)
{
    Contact contact;
    TSymbianPhoneNumber *field = contact.Add(FieldKind::Mobile, QStringLiteral("1"));
    // A bit other than the favourite one, to show that toggling leaves it alone: 0x10 becomes 0x11
    // and goes back to 0x10.
    field->SetFlags(0x10);
    contact.Entry.Changed = false;

    field->SetFavorite(true);
    EXPECT_TRUE(field->IsFavorite());
    EXPECT_EQ(field->Flags(), 0x11);
    EXPECT_FALSE(contact.Book.Saved());

    // Reset to saved before each further call, so that the next check shows the effect of that
    // call alone.
    contact.Book.SetSaved(true);
    field->SetFavorite(true); // already set
    EXPECT_TRUE(contact.Book.Saved());
    field->SetFavorite(false);
    EXPECT_EQ(field->Flags(), 0x10);
    EXPECT_FALSE(contact.Book.Saved());
    contact.Book.SetSaved(true);
    field->SetFavorite(false); // every clearing counts
    EXPECT_FALSE(contact.Book.Saved());
    EXPECT_FALSE(contact.Entry.Changed);
}

// ---- Default-for marks ---------------------------------------------------

struct MarkRow
{
    const char *name;
    // Pointers to members let one test body run for every mark. The call needs parentheses around
    // the object and pointer, as in (field->*row.get)(), because a call binds tighter than ->*.
    bool (TSymbianPhoneNumber::*get)() const;
    void (TSymbianPhoneNumber::*set)(bool);
    // The UID that records the mark in the field's set. Call and email use the same one, so the
    // kind of the field tells them apart.
    qint32 uid;
    TFieldKind kind;
    int modelWith;
    int modelWithout; // 0: every model has it
};

const MarkRow markRows[] = {
    {"call", &TSymbianPhoneNumber::GetDefaultCall, &TSymbianPhoneNumber::SetDefaultCall,
     FieldUid::GeneralAddressOrDefault, FieldKind::Mobile, UIQModel, 0},
    {"sms", &TSymbianPhoneNumber::GetDefaultSMS, &TSymbianPhoneNumber::SetDefaultSMS, FieldUid::DefaultSMS,
     FieldKind::Mobile, NokiaModel, UIQModel},
    {"mms", &TSymbianPhoneNumber::GetDefaultMMS, &TSymbianPhoneNumber::SetDefaultMMS, FieldUid::DefaultMMS,
     FieldKind::Email, NokiaModel, UIQModel},
    {"email", &TSymbianPhoneNumber::GetDefaultEmail, &TSymbianPhoneNumber::SetDefaultEmail,
     FieldUid::GeneralAddressOrDefault, FieldKind::Email, NokiaModel, UIQModel},
    {"video call", &TSymbianPhoneNumber::GetDefaultVideoCall, &TSymbianPhoneNumber::SetDefaultVideoCall,
     FieldUid::DefaultVideoCall, FieldKind::Mobile, Generation3Model, NokiaModel},
    {"internet", &TSymbianPhoneNumber::GetDefaultInternet, &TSymbianPhoneNumber::SetDefaultInternet,
     FieldUid::DefaultInternet, FieldKind::Telephone, Generation3Model, NokiaModel},
    {"ptt", &TSymbianPhoneNumber::GetDefaultPTT, &TSymbianPhoneNumber::SetDefaultPTT, FieldUid::DefaultPTT,
     FieldKind::Mobile, Generation3Model, NokiaModel},
};

TEST(DefaultMarks, SettingOneClearsItOnTheContactsOtherFields)
{
    for (const MarkRow &row : markRows) {
        Contact contact(row.modelWith);
        TSymbianPhoneNumber *first = contact.Add(row.kind, QStringLiteral("a"));
        TSymbianPhoneNumber *second = contact.Add(row.kind, QStringLiteral("b"), FieldLocation::Home);
        (first->*row.set)(true);
        EXPECT_TRUE((first->*row.get)()) << row.name;
        (second->*row.set)(true);
        EXPECT_TRUE((second->*row.get)()) << row.name;
        EXPECT_FALSE((first->*row.get)()) << row.name;
        // The UID itself must be gone from the first field, not just hidden by the getter.
        EXPECT_LT(first->FieldTypes().IndexOf(row.uid), 0) << row.name;
        (second->*row.set)(false);
        EXPECT_FALSE((second->*row.get)()) << row.name;
    }
}

TEST(DefaultMarks, AModelWithoutTheMarkNeitherSetsNorReportsIt)
{
    for (const MarkRow &row : markRows) {
        if (row.modelWithout == 0)
            continue;
        Contact contact(row.modelWithout);
        TSymbianPhoneNumber *field = contact.Add(row.kind, QStringLiteral("a"));
        (field->*row.set)(true);
        EXPECT_LT(field->FieldTypes().IndexOf(row.uid), 0) << row.name;
        // Puts the UID in by hand, past the setter that has just refused it. The getter still
        // answers false, and the setter called with false leaves the UID in place, so data the
        // model does not know survives.
        field->FieldTypes().AddUnique(row.uid);
        EXPECT_FALSE((field->*row.get)()) << row.name;
        (field->*row.set)(false);
        EXPECT_GE(field->FieldTypes().IndexOf(row.uid), 0) << row.name;
    }
}

TEST(DefaultMarks, FieldInNoContactCannotGetAMark)
{
    TSymbianPhoneNumber field;
    // Gives the field a kind that can carry the call mark, so the missing contact is what stops
    // it.
    SetFieldKind(field.FieldTypes(), FieldKind::Mobile);
    field.SetDefaultCall(true);
    EXPECT_FALSE(field.GetDefaultCall());
    EXPECT_EQ(field.FieldTypes().IndexOf(FieldUid::GeneralAddressOrDefault), -1);
}

TEST(DefaultMarks, CallAndEmailShareAUidButNeverClearEachOther)
{
    Contact contact;
    TSymbianPhoneNumber *mobile = contact.Add(FieldKind::Mobile, QStringLiteral("+1"));
    TSymbianPhoneNumber *phone = contact.Add(FieldKind::Telephone, QStringLiteral("+2"));
    TSymbianPhoneNumber *mail = contact.Add(FieldKind::Email, QStringLiteral("a@b.c"));
    TSymbianPhoneNumber *street = contact.Add(FieldKind::Street, QStringLiteral("Main St"));
    // The street has this UID from its kind alone. The last check of the test means nothing unless
    // it is there from the start, hence ASSERT.
    ASSERT_GE(street->FieldTypes().IndexOf(FieldUid::GeneralAddressOrDefault), 0);

    phone->SetDefaultCall(true);
    mail->SetDefaultEmail(true);
    // Marking the mobile takes the mark from the phone but must pass over the mail field, although
    // that holds the same UID.
    mobile->SetDefaultCall(true);
    EXPECT_TRUE(mobile->GetDefaultCall());
    EXPECT_FALSE(phone->GetDefaultCall());
    EXPECT_TRUE(mail->GetDefaultEmail());
    EXPECT_FALSE(mail->GetDefaultCall());
    EXPECT_FALSE(mobile->GetDefaultEmail());

    TSymbianPhoneNumber *other = contact.Add(FieldKind::Email, QStringLiteral("d@e.f"));
    // The same in the other direction: a second mail field takes the mark from the first and
    // leaves the mobile's call mark alone.
    other->SetDefaultEmail(true);
    EXPECT_FALSE(mail->GetDefaultEmail());
    EXPECT_TRUE(mobile->GetDefaultCall());
    // The general-address UID of the street is no mark and stays.
    EXPECT_GE(street->FieldTypes().IndexOf(FieldUid::GeneralAddressOrDefault), 0);
}

// ---- Length, moves -------------------------------------------------------

TEST(Field, ExceedsMaxLengthByTheLimitsOfTheReferenceModel)
{
    struct Row
    {
        TFieldKind kind;
        int length;
        bool exceeds;
    };
    // The two Mobile rows sit on either side of the limit: 48 characters fit and 49 do not.
    // Birthday and RingingTone accept 500 characters, so no limit stops them at that length.
    const Row rows[] = {
        {FieldKind::Mobile, 48, false},   {FieldKind::Mobile, 49, true},  {FieldKind::Email, 151, true},
        {FieldKind::FirstName, 50, false}, {FieldKind::Birthday, 500, false}, {FieldKind::RingingTone, 500, false},
    };
    for (const Row &row : rows) {
        Contact contact(UIQModel); // the reference model decides, not the contact's
        TSymbianPhoneNumber *field = contact.Add(row.kind, QString(row.length, u'9'));
        EXPECT_EQ(field->ExceedsMaxLength(), row.exceeds) << int(row.kind) << " " << row.length;
    }
}

TEST(Field, MoveToCarriesEveryByteOfABinaryValue)
{
    // Holds each byte value once, beginning with zero, so a copy that treated the value as a C
    // string would come out empty.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    Contact from;
    Contact to;
    // The target already holds a field, so the moved one has to land behind it at index 1.
    to.Add(FieldKind::FirstName, QStringLiteral("Eve"));
    TSymbianPhoneNumber *picture = from.Add(FieldKind::Picture, QString());
    // The field was added as empty text; this setter also switches its value type to data.
    picture->SetValueData(bytes);
    picture->SetFieldLabel(QStringLiteral("Me"));
    picture->SetID(99);
    picture->SetVoiceDial(true);

    // From here on the returned pointer is used, as the old one may no longer point to a live
    // field.
    TSymbianPhoneNumber *moved = picture->MoveTo(&to.Entry);
    EXPECT_EQ(from.Entry.Fields().Count(), 0);
    ASSERT_EQ(to.Entry.Fields().Count(), 2);
    EXPECT_EQ(to.Entry.Fields().GetField(1), moved);
    EXPECT_EQ(moved->Entry(), &to.Entry);
    EXPECT_EQ(moved->ValueType(), TSymbianPhoneNumber::DataValue);
    EXPECT_EQ(moved->ValueData(), bytes);
    EXPECT_EQ(moved->GetKind(), FieldKind::Picture);
    EXPECT_EQ(moved->FieldLabel(), QStringLiteral("Me"));
    // The ID returns to 0 and voice dial is switched off, while the value, kind and label come
    // along.
    EXPECT_EQ(moved->ID(), 0);
    EXPECT_FALSE(moved->VoiceDial());

    TSymbianPhoneNumber loose;
    // With no target the field stays where it is and is returned itself.
    EXPECT_EQ(loose.MoveTo(nullptr), &loose);
}

} // namespace
