// The mobile device's contacts in the contact model's terms.

#include "exchange/devicecontacts/WinCEContactTables.h"

#include "contacts/model/PhonebookEntry.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

using Slot = CEContactStrings::Slot;

namespace CEProp = WinCEProperty;

// Birthdays at or past this day count are the device's "none".
constexpr TDateTime LastBirthday = 949000;

// One text of the strings record as a field: the property id number of the
// same slot in the device's contacts database (the field's id), its kind
// and location, and whether it is the default for calls and messages or
// for e-mail.
struct TStringsRecordField
{
    Slot Text;
    quint16 Property;
    TFieldKind Kind;
    int Location;
    // One flag for three defaults: AddFieldsFromStrings sets calls, SMS and MMS together from it.
    // Only the Mobile1 row has it, as only the Email1 row has the e-mail flag.
    bool DefaultCall;
    bool DefaultEmail;
};

// After the names, job title and company: the texts in the order reading
// adds them.
constexpr TStringsRecordField StringFields[] = {
    {CEContactStrings::HomeStreet, CEProp::HomeStreet, FieldKind::Street, FieldLocation::Home, false, false},
    {CEContactStrings::HomePostalCode, CEProp::HomePostalCode, FieldKind::PostalCode, FieldLocation::Home, false,
     false},
    {CEContactStrings::HomeCity, CEProp::HomeCity, FieldKind::City, FieldLocation::Home, false, false},
    {CEContactStrings::HomeState, CEProp::HomeState, FieldKind::Region, FieldLocation::Home, false, false},
    {CEContactStrings::HomeCountry, CEProp::HomeCountry, FieldKind::Country, FieldLocation::Home, false, false},
    {CEContactStrings::BusinessStreet, CEProp::BusinessStreet, FieldKind::Street, FieldLocation::Business, false,
     false},
    {CEContactStrings::BusinessPostalCode, CEProp::BusinessPostalCode, FieldKind::PostalCode, FieldLocation::Business,
     false, false},
    {CEContactStrings::BusinessCity, CEProp::BusinessCity, FieldKind::City, FieldLocation::Business, false, false},
    {CEContactStrings::BusinessState, CEProp::BusinessState, FieldKind::Region, FieldLocation::Business, false, false},
    {CEContactStrings::BusinessCountry, CEProp::BusinessCountry, FieldKind::Country, FieldLocation::Business, false,
     false},
    {CEContactStrings::OtherStreet, CEProp::OtherStreet, FieldKind::Street, FieldLocation::General, false, false},
    {CEContactStrings::OtherPostalCode, CEProp::OtherPostalCode, FieldKind::PostalCode, FieldLocation::General, false,
     false},
    {CEContactStrings::OtherCity, CEProp::OtherCity, FieldKind::City, FieldLocation::General, false, false},
    {CEContactStrings::OtherState, CEProp::OtherState, FieldKind::Region, FieldLocation::General, false, false},
    {CEContactStrings::OtherCountry, CEProp::OtherCountry, FieldKind::Country, FieldLocation::General, false, false},
    {CEContactStrings::Mobile1, CEProp::Mobile1, FieldKind::Mobile, FieldLocation::General, true, false},
    {CEContactStrings::ExtraNumber, CEProp::ExtraPhone, FieldKind::Unlabelled34, FieldLocation::General, false, false},
    {CEContactStrings::Mobile3, CEProp::Mobile3, FieldKind::Mobile, FieldLocation::General, false, false},
    {CEContactStrings::HomeFax, CEProp::HomeFax, FieldKind::Fax, FieldLocation::Home, false, false},
    {CEContactStrings::HomePhone1, CEProp::HomePhone1, FieldKind::Telephone, FieldLocation::Home, false, false},
    {CEContactStrings::HomePhone2, CEProp::HomePhone2, FieldKind::Telephone, FieldLocation::Home, false, false},
    {CEContactStrings::Pager, CEProp::Pager, FieldKind::Pager, FieldLocation::General, false, false},
    {CEContactStrings::Mobile2, CEProp::Mobile2, FieldKind::Mobile, FieldLocation::General, false, false},
    {CEContactStrings::BusinessFax, CEProp::BusinessFax, FieldKind::Fax, FieldLocation::Business, false, false},
    {CEContactStrings::BusinessPhone1, CEProp::BusinessPhone1, FieldKind::Telephone, FieldLocation::Business, false,
     false},
    {CEContactStrings::BusinessPhone2, CEProp::BusinessPhone2, FieldKind::Telephone, FieldLocation::Business, false,
     false},
    {CEContactStrings::Email1, CEProp::Email1, FieldKind::Email, FieldLocation::General, false, true},
    {CEContactStrings::Email2, CEProp::Email2, FieldKind::Email, FieldLocation::General, false, false},
    {CEContactStrings::Email3, CEProp::Email3, FieldKind::Email, FieldLocation::General, false, false},
    {CEContactStrings::WebPage, CEProp::WebPage, FieldKind::WebAddress, FieldLocation::General, false, false},
    {CEContactStrings::Note, CEProp::Notes, FieldKind::Note, FieldLocation::General, false, false},
};

// A field for a non-empty text; its id is the slot it came from (0: one
// the contacts database does not have).
TSymbianPhoneNumber *AddTextField(TSymbianPhonebookEntry &entry, quint16 slot, TFieldKind kind, int location,
                             const QString &text)
{
    // A blank text leaves no field behind, so callers must test the result before they set a
    // default on it.
    if (text.isEmpty())
        return nullptr;
    return entry.Fields().AddNewField(slot, QString(), text, TSymbianPhoneNumber::TextValue, kind, location, false,
                                      TSymbianPhoneNumberList::Append);
}

// The slot a field's id names; 0 for an id that names none.
quint16 SlotOfField(const TSymbianPhoneNumber &field)
{
    // The range is checked before the cast, which would otherwise cut a larger id down to a wrong
    // slot: 65540 would become 4.
    return field.ID() > 0 && field.ID() <= 0xFFFF ? quint16(field.ID()) : 0;
}

// The entry's fields of a kind, in field order, whose location passes.
template <typename Accept>
QList<const TSymbianPhoneNumber *> FieldsOf(const TSymbianPhonebookEntry &entry, TFieldKind kind, Accept accept)
{
    // The list only points at the entry's own fields, so it must not outlive the entry or a change
    // of its fields.
    QList<const TSymbianPhoneNumber *> found;
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (field && field->GetKind() == kind && accept(field->GetLocation()))
            found.append(field);
    }
    return found;
}

QString Nth(const QList<const TSymbianPhoneNumber *> &fields, qsizetype n)
{
    // Counts from 0. Past the end the text is empty, so a contact with one home number leaves the
    // second home slot blank instead of failing.
    return n < fields.size() ? fields[n]->ValueText() : QString();
}

bool AnyLocation(int)
{
    return true;
}

// The mobile texts: each number read from the device back to its own slot,
// so that a write keeps every number where the device had it; then the new
// ones to the first free slot in the order 1404, 16452, 4604. The last
// takes only a general number.
void PlaceMobiles(const QList<const TSymbianPhoneNumber *> &mobiles, CEContactStrings &s)
{
    struct TMobileSlot
    {
        Slot Text;
        quint16 Property;
    };
    // The order of the rows is the order in which new numbers look for a free slot.
    static constexpr TMobileSlot Slots[] = {{CEContactStrings::Mobile1, CEProp::Mobile1},
                                            {CEContactStrings::Mobile2, CEProp::Mobile2},
                                            {CEContactStrings::Mobile3, CEProp::Mobile3}};
    // A slot is free as long as its text is empty, so both passes below share the one record as
    // their memory of what is taken. The third slot turns away a number of another location even
    // when it is free.
    const auto takes = [&](const TMobileSlot &slot, const TSymbianPhoneNumber &field) {
        return s[slot.Text].isEmpty()
               && (slot.Text != CEContactStrings::Mobile3 || field.GetLocation() == FieldLocation::General);
    };
    QList<const TSymbianPhoneNumber *> fresh;
    // This pass has to finish before new numbers are placed, or a new number early in the list
    // could take the slot a later field was read from. Where two fields name the same slot the
    // first one gets it, and the second is treated as new.
    for (const TSymbianPhoneNumber *field : mobiles) {
        const auto own = std::find_if(std::begin(Slots), std::end(Slots),
                                      [&](const TMobileSlot &slot) { return slot.Property == SlotOfField(*field); });
        if (own != std::end(Slots) && takes(*own, *field))
            s[own->Text] = field->ValueText();
        else
            fresh.append(field);
    }
    // With A read from Mobile2 and B and C new and general, A is already back in Mobile2, B goes
    // to Mobile1 and C to Mobile3. A number that no slot takes is left out of the record.
    for (const TSymbianPhoneNumber *field : std::as_const(fresh)) {
        for (const TMobileSlot &slot : Slots) {
            if (takes(slot, *field)) {
                s[slot.Text] = field->ValueText();
                break;
            }
        }
    }
}

} // namespace

QString DisplayTextFor(const TSymbianPhonebookEntry &entry)
{
    const QString own = entry.DeviceDisplayName;
    // A contact that did not come from the device has no text of the device's to keep.
    if (own.isEmpty())
        return entry.GetDisplayName();
    // Without the Unicode option \W would also match letters outside ASCII: a Cyrillic name would
    // split into no words at all, and the check below would pass whatever the name was. Being
    // static, the pattern is built once.
    static const QRegularExpression wordGap(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = own.split(wordGap, Qt::SkipEmptyParts);
    // Words are compared whole and with their case, but in any order: "Smith, Anna" still names
    // Anna Smith, while a change of the first name to Ann drops it, as "Ann" is not one of its
    // words. Only these two names are checked, so a change of the company or middle name keeps the
    // device's text. With both names empty there is nothing to miss, and the text stays.
    for (const QString &name : {entry.GetFirstName(), entry.GetLastName()}) {
        for (const QString &word : name.split(wordGap, Qt::SkipEmptyParts)) {
            if (!words.contains(word))
                return entry.GetDisplayName();
        }
    }
    return own;
}

std::unique_ptr<TSymbianPhonebookEntry> EntryFromWinCEContact(const TWinCEContact &contact)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    entry->SetID(contact.ID);
    // Kept exactly as the device gave it: DisplayTextFor later weighs it against the names, and
    // DeviceCopyDigest hashes it.
    entry->DeviceDisplayName = contact.DisplayName;
    for (const TWinCEContactField &item : contact.Fields) {
        TSymbianPhoneNumber *field = nullptr;
        // A birthday's value is in Date and not in Value, so it cannot go through AddTextField,
        // which makes fields of texts only and drops empty ones.
        if (item.Kind == FieldKind::Birthday) {
            field = entry->Fields().AddNewField(item.Slot, QString(), QString(), TSymbianPhoneNumber::DateTimeValue,
                                                TFieldKind(item.Kind), item.Location, false,
                                                TSymbianPhoneNumberList::Append);
            if (field)
                field->SetValueDateTime(item.Date);
        } else {
            field = AddTextField(*entry, item.Slot, TFieldKind(item.Kind), item.Location, item.Value);
        }
        // An item with an empty text made no field, so its default marks are dropped with it.
        if (!field)
            continue;
        if (item.DefaultCall)
            field->SetDefaultCall(true);
        if (item.DefaultSMS)
            field->SetDefaultSMS(true);
        if (item.DefaultMMS)
            field->SetDefaultMMS(true);
        if (item.DefaultEmail)
            field->SetDefaultEmail(true);
    }
    return entry;
}

TWinCEContact WinCEContactFromEntry(const TSymbianPhonebookEntry &entry)
{
    TWinCEContact contact;
    contact.ID = entry.ID();
    // Not the stored device text as such: after a change of name it may no longer fit, and the
    // contact's own display name goes out instead.
    contact.DisplayName = DisplayTextFor(entry);
    const TSymbianPhoneNumberList &fields = entry.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (!field)
            continue;
        TWinCEContactField item;
        item.Kind = field->GetKind();
        item.Location = field->GetLocation();
        // The slot a read stored as the field's id goes back with it, which ties the value to the
        // place it came from. A field that never had one gets 0.
        item.Slot = SlotOfField(*field);
        // The mirror of EntryFromWinCEContact: a birthday travels as a date, everything else as
        // text, and the other member keeps its initial value.
        if (item.Kind == FieldKind::Birthday)
            item.Date = field->ValueDateTime();
        else
            item.Value = field->ValueText();
        item.DefaultCall = field->GetDefaultCall();
        item.DefaultSMS = field->GetDefaultSMS();
        item.DefaultMMS = field->GetDefaultMMS();
        item.DefaultEmail = field->GetDefaultEmail();
        contact.Fields.append(item);
    }
    return contact;
}

void AddFieldsFromStrings(TSymbianPhonebookEntry &entry, const CEContactStrings &strings)
{
    entry.DeviceDisplayName = strings[CEContactStrings::DisplayText];
    // The order of these calls and of the table rows is the field order of the entry, and
    // DeviceCopyDigest hashes the fields in that order. Moving one would make unchanged contacts
    // differ from the digests already recorded for them.
    AddTextField(entry, CEProp::FirstName, FieldKind::FirstName, FieldLocation::General, strings.FirstNameRead());
    AddTextField(entry, 0, FieldKind::MiddleName, FieldLocation::General, strings[CEContactStrings::MiddleName]);
    AddTextField(entry, CEProp::LastName, FieldKind::LastName, FieldLocation::General, strings.LastNameRead());
    AddTextField(entry, CEProp::Suffix, FieldKind::NameSuffix, FieldLocation::General,
                 strings[CEContactStrings::Suffix]);
    AddTextField(entry, CEProp::JobTitle, FieldKind::JobTitle, FieldLocation::General,
                 strings[CEContactStrings::JobTitle]);
    AddTextField(entry, CEProp::Company, FieldKind::Company, FieldLocation::General, strings.CompanyRead());
    // The table has Mobile3 before Mobile2, so the field order after a read is not the slot order.
    // The property id stored with each field is what lets PlaceMobiles return the numbers; going
    // by field order alone, a contact with all three would have its second and third swapped.
    for (const TStringsRecordField &text : StringFields) {
        TSymbianPhoneNumber *field = AddTextField(entry, text.Property, text.Kind, text.Location, strings[text.Text]);
        if (field && text.DefaultCall) {
            field->SetDefaultCall(true);
            field->SetDefaultSMS(true);
            field->SetDefaultMMS(true);
        }
        if (field && text.DefaultEmail)
            field->SetDefaultEmail(true);
    }
}

std::unique_ptr<TSymbianPhonebookEntry> EntryFromLibraryContact(const CEContactData &data,
                                                                const CEContactStrings &strings)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    entry->SetID(data.Contact);
    // Both limits are left out: 0, a negative count and 949000 itself make no birthday field.
    if (data.Birthday > 0 && data.Birthday < LastBirthday) {
        if (TSymbianPhoneNumber *field = entry->Fields().AddNewField(
                0, QString(), QString(), TSymbianPhoneNumber::DateTimeValue, FieldKind::Birthday,
                FieldLocation::General, false, TSymbianPhoneNumberList::Append))
            field->SetValueDateTime(data.Birthday);
    }
    // The texts come after the birthday, which is therefore the first field of the entry when
    // there is one. The digest depends on this order too.
    AddFieldsFromStrings(*entry, strings);
    return entry;
}

void BindFieldsToSlots(TSymbianPhonebookEntry &entry, const TSymbianPhonebookEntry &sent)
{
    const TSymbianPhoneNumberList &read = sent.Fields();
    TSymbianPhoneNumberList &fields = entry.Fields();
    // Each field read can serve one field of the entry only; without this mark two equal numbers
    // would both be bound to the same slot.
    QList<bool> taken(read.Count(), false);
    // The index of the matching field in `sent`, or -1 for none. A null field is never matched and
    // stays at -1, which also keeps the last loop from touching it.
    QList<int> twins(fields.Count(), -1);
    // Fields that name their slot are matched first: two equal numbers keep
    // the slots they had.
    for (const bool ownSlot : {true, false}) {
        for (int f = 0; f < fields.Count(); ++f) {
            const TSymbianPhoneNumber *field = fields.GetField(f);
            for (int r = 0; field && twins[f] < 0 && r < read.Count(); ++r) {
                const TSymbianPhoneNumber *twin = read.GetField(r);
                // The location is left out of the comparison on purpose of the match: a general
                // telephone is sent in a business slot and reads back as a business one, and it
                // must still find its twin.
                if (!taken[r] && twin->GetKind() == field->GetKind() && twin->HasSameValue(*field)
                    && (!ownSlot || twin->ID() == field->ID())) {
                    taken[r] = true;
                    twins[f] = r;
                }
            }
        }
    }
    // Only ids are taken over from `sent`; the entry's own values, locations and defaults stay as
    // they are.
    for (int f = 0; f < fields.Count(); ++f) {
        if (twins[f] >= 0)
            fields.GetField(f)->SetID(read.GetField(twins[f])->ID());
    }
}

CEContactStrings StringsFromEntry(const TSymbianPhonebookEntry &entry)
{
    CEContactStrings s;
    QString display = DisplayTextFor(entry);
    // A contact whose names and display name give nothing still gets a text, because the separator
    // is always there: a first name Anna alone becomes "Anna, ".
    if (display.isEmpty())
        display = entry.GetFirstName() + QStringLiteral(", ") + entry.GetLastName();
    s[CEContactStrings::DisplayText] = display;
    s[CEContactStrings::FirstName] = entry.GetFirstName();
    s[CEContactStrings::MiddleName] = entry.GetMiddleName();
    s[CEContactStrings::LastName] = entry.GetLastName();
    const auto suffixes = FieldsOf(entry, FieldKind::NameSuffix, AnyLocation);
    // Where there are several suffixes the last one goes out, unlike the address parts and numbers
    // below, which count from the first.
    if (!suffixes.isEmpty())
        s[CEContactStrings::Suffix] = suffixes.last()->ValueText();
    s[CEContactStrings::JobTitle] = entry.GetJobTitle();
    s[CEContactStrings::Company] = entry.GetCompany();

    // Each address part from the first field of its kind at the location.
    struct TAddressSlots
    {
        int Location;
        Slot Street, PostalCode, City, State, Country;
    };
    static constexpr TAddressSlots Addresses[] = {
        {FieldLocation::Home, CEContactStrings::HomeStreet, CEContactStrings::HomePostalCode,
         CEContactStrings::HomeCity, CEContactStrings::HomeState, CEContactStrings::HomeCountry},
        {FieldLocation::Business, CEContactStrings::BusinessStreet, CEContactStrings::BusinessPostalCode,
         CEContactStrings::BusinessCity, CEContactStrings::BusinessState, CEContactStrings::BusinessCountry},
        {FieldLocation::General, CEContactStrings::OtherStreet, CEContactStrings::OtherPostalCode,
         CEContactStrings::OtherCity, CEContactStrings::OtherState, CEContactStrings::OtherCountry},
    };
    for (const TAddressSlots &address : Addresses) {
        // Each part is looked up on its own, not as a block: with two home streets and one home
        // city, the first street goes out with that city. A part the contact lacks gives an empty
        // text.
        const auto at = [&](TFieldKind kind) {
            return Nth(FieldsOf(entry, kind, [&](int location) { return location == address.Location; }), 0);
        };
        s[address.Street] = at(FieldKind::Street);
        s[address.PostalCode] = at(FieldKind::PostalCode);
        s[address.City] = at(FieldKind::City);
        s[address.State] = at(FieldKind::Region);
        s[address.Country] = at(FieldKind::Country);
    }

    const auto general = [](int location) { return location == FieldLocation::General; };
    const auto home = [](int location) { return location == FieldLocation::Home; };
    // The strings record has telephone and fax slots for home and business only, so general
    // numbers share the business ones. They come back from a read as business numbers.
    const auto businessOrGeneral = [](int location) {
        return location == FieldLocation::Business || location == FieldLocation::General;
    };

    // Mobiles are the only numbers placed by the slot they were read from. The other kinds below
    // go by field order alone.
    PlaceMobiles(FieldsOf(entry, FieldKind::Mobile, AnyLocation), s);
    s[CEContactStrings::ExtraNumber] = Nth(FieldsOf(entry, FieldKind::Unlabelled34, general), 0);
    s[CEContactStrings::HomeFax] = Nth(FieldsOf(entry, FieldKind::Fax, home), 0);
    // Two slots take the first two home numbers in field order; a third is not sent.
    const auto homePhones = FieldsOf(entry, FieldKind::Telephone, home);
    s[CEContactStrings::HomePhone1] = Nth(homePhones, 0);
    s[CEContactStrings::HomePhone2] = Nth(homePhones, 1);
    s[CEContactStrings::Pager] = Nth(FieldsOf(entry, FieldKind::Pager, general), 0);
    s[CEContactStrings::BusinessFax] = Nth(FieldsOf(entry, FieldKind::Fax, businessOrGeneral), 0);
    // Business and general numbers are counted in one sequence: general "1", business "2" and
    // business "3" fill the slots with "1" and "2", and "3" is not sent.
    const auto businessPhones = FieldsOf(entry, FieldKind::Telephone, businessOrGeneral);
    s[CEContactStrings::BusinessPhone1] = Nth(businessPhones, 0);
    s[CEContactStrings::BusinessPhone2] = Nth(businessPhones, 1);
    // Removing the first address moves the second up into Email1 on the next write.
    // BindFieldsToSlots then gives that field the id of its new slot, so ids and slots agree
    // again.
    const auto emails = FieldsOf(entry, FieldKind::Email, AnyLocation);
    s[CEContactStrings::Email1] = Nth(emails, 0);
    s[CEContactStrings::Email2] = Nth(emails, 1);
    s[CEContactStrings::Email3] = Nth(emails, 2);
    s[CEContactStrings::WebPage] = Nth(FieldsOf(entry, FieldKind::WebAddress, AnyLocation), 0);
    s[CEContactStrings::Note] = Nth(FieldsOf(entry, FieldKind::Note, AnyLocation), 0);
    return s;
}

namespace {

// One identifier and the place it stands for. Several identifiers may share a place, so reading
// goes from many to one, and the flag picks the one to write.
struct TSpeedDialProperty
{
    quint16 Id;
    TFieldKind Kind;
    int Location;
    bool Written; // the identifier a field of this place is written with
};

// Each place listed must have exactly one row marked as written, or SpeedDialPropertyOfField would
// either miss the place or hide the later row. A dial read as 16391 is a business telephone and is
// written back as 14856.
constexpr TSpeedDialProperty SpeedDialProperties[] = {
    {14856, FieldKind::Telephone, FieldLocation::Business, true},
    {16391, FieldKind::Telephone, FieldLocation::Business, false},
    {14857, FieldKind::Telephone, FieldLocation::Home, true},
    {14895, FieldKind::Telephone, FieldLocation::Home, false},
    {14876, FieldKind::Mobile, FieldLocation::General, true},
    {14877, FieldKind::Mobile, FieldLocation::General, false},
    {14878, FieldKind::Mobile, FieldLocation::General, false},
    {14884, FieldKind::Fax, FieldLocation::Business, true},
    {14885, FieldKind::Fax, FieldLocation::Home, true},
    {16393, FieldKind::Pager, FieldLocation::General, true},
    {16388, FieldKind::Unlabelled34, FieldLocation::General, true},
};

// The mobile number's: what every field without an identifier of its own
// is dialled as.
constexpr quint16 DefaultSpeedDialProperty = 14876;

} // namespace

std::optional<TWinCEFieldPlace> SpeedDialFieldOfProperty(quint16 propertyId)
{
    // The written flag plays no part here: every identifier listed is understood, including those
    // never written.
    for (const TSpeedDialProperty &p : SpeedDialProperties) {
        if (p.Id == propertyId)
            return TWinCEFieldPlace{p.Kind, p.Location};
    }
    return std::nullopt;
}

quint16 SpeedDialPropertyOfField(TFieldKind kind, int location)
{
    for (const TSpeedDialProperty &p : SpeedDialProperties) {
        // Kind and location must both match. A mobile number at the home location has no row, so
        // it gets 14876, which a later read turns into a general mobile: for places not listed the
        // two functions do not undo each other.
        if (p.Written && p.Kind == kind && p.Location == location)
            return p.Id;
    }
    return DefaultSpeedDialProperty;
}
