/*
 * Translates contacts between the device's property records and the field list of TWinCEContact,
 * with TCEContactRecord as the fixed set of slots in the middle. Reading runs from PropertyBuffer
 * through ContactRecordFromProperties to ContactFromRecord; writing runs from RecordFromContact
 * through BuildContactProperties back into PropertyBuffer. TextSlot ties both directions together
 * by mapping a property id number to the record member that holds its text. TWinCEContacts drives
 * the two paths over the current index, object id and buffer it shares with its reader base, so
 * the buffer must be filled before it is decoded or written. The conversions themselves keep no
 * state.
 */
#include "winmobile/WinCEContacts.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

namespace CEProp = WinCEProperty;

// The text slot a property id number fills; null for a property the
// program passes over.
const QString *TextSlot(const TCEContactRecord &r, std::uint16_t id)
{
    // The result points into `r`, so it is valid only as long as that record. AppendSlot and
    // BuildContactProperties dereference it without a null check: an id added to one of the tables
    // below needs a case here first.
    switch (id) {
    case CEProp::FirstName: return &r.FirstName;
    case CEProp::LastName: return &r.LastName;
    case CEProp::Suffix: return &r.Suffix;
    case CEProp::DisplayText: return &r.DisplayText;
    case CEProp::JobTitle: return &r.JobTitle;
    case CEProp::Company: return &r.Company;
    case CEProp::Mobile1: return &r.Mobile1;
    case CEProp::ExtraPhone: return &r.ExtraPhone;
    case CEProp::Mobile3: return &r.Mobile3;
    case CEProp::Email1: return &r.Email1;
    case CEProp::Email2: return &r.Email2;
    case CEProp::Email3: return &r.Email3;
    case CEProp::HomeFax: return &r.HomeFax;
    case CEProp::HomePhone2: return &r.HomePhone2;
    case CEProp::HomePhone1: return &r.HomePhone1;
    case CEProp::Pager: return &r.Pager;
    case CEProp::Mobile2: return &r.Mobile2;
    case CEProp::WebPage: return &r.WebPage;
    case CEProp::BusinessFax: return &r.BusinessFax;
    case CEProp::BusinessPhone1: return &r.BusinessPhone1;
    case CEProp::BusinessPhone2: return &r.BusinessPhone2;
    case CEProp::HomeStreet: return &r.Home.Street;
    case CEProp::HomeCity: return &r.Home.City;
    case CEProp::HomeState: return &r.Home.State;
    case CEProp::HomePostalCode: return &r.Home.PostalCode;
    case CEProp::HomeCountry: return &r.Home.Country;
    case CEProp::BusinessStreet: return &r.Business.Street;
    case CEProp::BusinessCity: return &r.Business.City;
    case CEProp::BusinessState: return &r.Business.State;
    case CEProp::BusinessPostalCode: return &r.Business.PostalCode;
    case CEProp::BusinessCountry: return &r.Business.Country;
    case CEProp::OtherStreet: return &r.Other.Street;
    case CEProp::OtherCity: return &r.Other.City;
    case CEProp::OtherState: return &r.Other.State;
    case CEProp::OtherPostalCode: return &r.Other.PostalCode;
    case CEProp::OtherCountry: return &r.Other.Country;
    case CEProp::Notes: return &r.Notes;
    default: return nullptr;
    }
}

// The writable twin of the lookup above, so that the id mapping exists once.
QString *TextSlot(TCEContactRecord &r, std::uint16_t id)
{
    // std::as_const selects the const overload; without it this function would call itself
    // forever. Casting the const away is allowed because `r` came in as a non-const record.
    return const_cast<QString *>(TextSlot(std::as_const(r), id));
}

// The text slots in the order the device's records are written; the
// birthday follows Mobile1.
constexpr std::uint16_t TextsBeforeBirthday[] = {CEProp::FirstName,   CEProp::LastName, CEProp::Suffix,
                                                 CEProp::DisplayText, CEProp::JobTitle, CEProp::Company,
                                                 CEProp::Mobile1};
// Together with the list before it, this has to name each text slot that is to be written: a slot
// left out is neither sent nor deleted by BuildContactProperties.
constexpr std::uint16_t TextsAfterBirthday[] = {
    CEProp::ExtraPhone,
    CEProp::Mobile3,
    CEProp::Email1,
    CEProp::Email2,
    CEProp::Email3,
    CEProp::HomeFax,
    CEProp::HomePhone2,
    CEProp::HomePhone1,
    CEProp::Pager,
    CEProp::Mobile2,
    CEProp::WebPage,
    CEProp::BusinessFax,
    CEProp::BusinessPhone1,
    CEProp::BusinessPhone2,
    CEProp::HomeStreet,
    CEProp::HomeCity,
    CEProp::HomeState,
    CEProp::HomePostalCode,
    CEProp::HomeCountry,
    CEProp::BusinessStreet,
    CEProp::BusinessCity,
    CEProp::BusinessState,
    CEProp::BusinessPostalCode,
    CEProp::BusinessCountry,
    CEProp::OtherStreet,
    CEProp::OtherCity,
    CEProp::OtherState,
    CEProp::OtherPostalCode,
    CEProp::OtherCountry,
    CEProp::Notes,
};

// The mobile number slots, in the order a new number fills them.
constexpr std::uint16_t MobileSlots[] = {CEProp::Mobile1, CEProp::Mobile2, CEProp::Mobile3};

// A slot as a field on reading: kind, location, and the PreferredNumber
// codes that make it the default for calls.
struct TSlotField
{
    // Stored in the field as its Slot, which is how RecordFromContact later finds the place a
    // mobile number came from.
    std::uint16_t Id;
    int Kind;
    int Location;
    // Empty for a slot that has no call code, such as a fax or an address part; such a field never
    // becomes the call default. Mobile1 has two codes, 4 and 8.
    std::initializer_list<std::uint8_t> CallCodes;
};

// Names and the company come first, then the birthday, the suffix, the
// three addresses, the numbers, the e-mail addresses, the web page and the
// note.
const TSlotField LeadingSlots[] = {
    {CEProp::FirstName, WinCEKind::FirstName, WinCELocation::General, {}},
    {CEProp::LastName, WinCEKind::LastName, WinCELocation::General, {}},
    {CEProp::JobTitle, WinCEKind::JobTitle, WinCELocation::General, {}},
    {CEProp::Company, WinCEKind::Company, WinCELocation::General, {}},
};
// The Other address is given location General, and RecordFromContact takes General address parts
// back into Other. DisplayText stands in neither table because it travels as the contact's
// DisplayName, not as a field.
const TSlotField TrailingSlots[] = {
    {CEProp::Suffix, WinCEKind::Suffix, WinCELocation::General, {}},
    {CEProp::HomeStreet, WinCEKind::Street, WinCELocation::Home, {}},
    {CEProp::HomePostalCode, WinCEKind::PostalCode, WinCELocation::Home, {}},
    {CEProp::HomeCity, WinCEKind::City, WinCELocation::Home, {}},
    {CEProp::HomeState, WinCEKind::State, WinCELocation::Home, {}},
    {CEProp::HomeCountry, WinCEKind::Country, WinCELocation::Home, {}},
    {CEProp::BusinessStreet, WinCEKind::Street, WinCELocation::Business, {}},
    {CEProp::BusinessPostalCode, WinCEKind::PostalCode, WinCELocation::Business, {}},
    {CEProp::BusinessCity, WinCEKind::City, WinCELocation::Business, {}},
    {CEProp::BusinessState, WinCEKind::State, WinCELocation::Business, {}},
    {CEProp::BusinessCountry, WinCEKind::Country, WinCELocation::Business, {}},
    {CEProp::OtherStreet, WinCEKind::Street, WinCELocation::General, {}},
    {CEProp::OtherPostalCode, WinCEKind::PostalCode, WinCELocation::General, {}},
    {CEProp::OtherCity, WinCEKind::City, WinCELocation::General, {}},
    {CEProp::OtherState, WinCEKind::State, WinCELocation::General, {}},
    {CEProp::OtherCountry, WinCEKind::Country, WinCELocation::General, {}},
    {CEProp::Mobile1, WinCEKind::Mobile, WinCELocation::General, {WinCEPreferred::Mobile1, WinCEPreferred::Mobile1Too}},
    {CEProp::ExtraPhone, WinCEKind::ExtraNumber, WinCELocation::General, {}},
    {CEProp::Mobile3, WinCEKind::Mobile, WinCELocation::General, {WinCEPreferred::Mobile3}},
    {CEProp::HomeFax, WinCEKind::Fax, WinCELocation::Home, {}},
    {CEProp::HomePhone1, WinCEKind::Telephone, WinCELocation::Home, {WinCEPreferred::HomePhone1}},
    {CEProp::HomePhone2, WinCEKind::Telephone, WinCELocation::Home, {WinCEPreferred::HomePhone2}},
    {CEProp::Pager, WinCEKind::Pager, WinCELocation::General, {WinCEPreferred::Pager}},
    {CEProp::Mobile2, WinCEKind::Mobile, WinCELocation::General, {WinCEPreferred::Mobile2}},
    {CEProp::BusinessFax, WinCEKind::Fax, WinCELocation::Business, {}},
    {CEProp::BusinessPhone1, WinCEKind::Telephone, WinCELocation::Business, {WinCEPreferred::BusinessPhone1}},
    {CEProp::BusinessPhone2, WinCEKind::Telephone, WinCELocation::Business, {WinCEPreferred::BusinessPhone2}},
    {CEProp::Email1, WinCEKind::Email, WinCELocation::General, {}},
    {CEProp::Email2, WinCEKind::Email, WinCELocation::General, {}},
    {CEProp::Email3, WinCEKind::Email, WinCELocation::General, {}},
    {CEProp::WebPage, WinCEKind::Url, WinCELocation::General, {}},
    {CEProp::Notes, WinCEKind::Note, WinCELocation::General, {}},
};

// Adds one field for a filled slot and nothing for an empty one, so the contact's field order is
// the table order with the gaps closed.
void AppendSlot(const TCEContactRecord &record, const TSlotField &slot, TWinCEContact &contact)
{
    const QString &text = *TextSlot(record, slot.Id);
    if (text.isEmpty())
        return;
    TWinCEContactField field;
    field.Kind = slot.Kind;
    field.Location = slot.Location;
    field.Slot = slot.Id;
    field.Value = text;
    // With PreferredNumber 8 the search through Mobile1's codes {4, 8} succeeds and the field is
    // the call default; with 7 it fails here and succeeds for Mobile2. For an empty code list
    // begin equals end, so the result is false.
    field.DefaultCall = std::find(slot.CallCodes.begin(), slot.CallCodes.end(), record.PreferredNumber)
                        != slot.CallCodes.end();
    // Messages go to the first mobile number, mail to the first address.
    field.DefaultSMS = field.DefaultMMS = slot.Id == CEProp::Mobile1;
    field.DefaultEmail = slot.Id == CEProp::Email1;
    contact.Fields.append(field);
}

// Puts `value` into the first empty slot of `slots`; the slot's index, -1
// when all are taken.
int PutIntoFirstEmpty(const QString &value, std::initializer_list<QString *> slots)
{
    // The order of `slots` is the order of preference, and the returned index is what SetPreferred
    // uses to pick the matching code. An empty `value` still yields an index but leaves the slot
    // free for the next number.
    int index = 0;
    for (QString *slot : slots) {
        if (slot->isEmpty()) {
            *slot = value;
            return index;
        }
        ++index;
    }
    return -1;
}

// Records the call default for a number that has just been placed. `codes` must be in the same
// order as the slots given to PutIntoFirstEmpty: a default home number placed at index 1 picks
// HomePhone2, code 3. An index of -1, for a number that found no slot, changes nothing. When
// several placed fields are marked as default, the last one wins.
void SetPreferred(TCEContactRecord &r, const TWinCEContactField &field, int slot,
                  std::initializer_list<std::uint8_t> codes)
{
    if (slot >= 0 && field.DefaultCall && slot < int(codes.size()))
        r.PreferredNumber = codes.begin()[slot];
}

// The first field's value of each address part for one location.
void TakeAddress(const TWinCEContact &entry, int location, TCEContactAddress &address)
{
    // Kind and location must both match, so a home street never ends up in the business address.
    // The search stops at the first match even if its value is empty; a part without a field
    // becomes an empty string.
    const auto first = [&](int kind) {
        for (const TWinCEContactField &f : entry.Fields) {
            if (f.Kind == kind && f.Location == location)
                return f.Value;
        }
        return QString();
    };
    address.Street = first(WinCEKind::Street);
    address.PostalCode = first(WinCEKind::PostalCode);
    address.City = first(WinCEKind::City);
    address.State = first(WinCEKind::State);
    address.Country = first(WinCEKind::Country);
}

} // namespace

// Location plays no part in the match, and the first field of the kind is taken even when its
// value is empty.
QString TWinCEContact::FirstOfKind(int kind) const
{
    for (const TWinCEContactField &field : Fields) {
        if (field.Kind == kind)
            return field.Value;
    }
    return QString();
}

// Reads Date rather than Value, since a birthday field carries no text. The 0 for a missing
// birthday is the same value ContactFromRecord takes as no birthday.
TDateTime TWinCEContact::Birthday() const
{
    for (const TWinCEContactField &field : Fields) {
        if (field.Kind == WinCEKind::Birthday)
            return field.Date;
    }
    return 0;
}

// Starts from an empty record, so a slot whose property is absent from the buffer stays empty, or
// 0 for the birthday and the preferred number. If an id occurs twice, the later property
// overwrites the earlier one. Of the preferred number only the low byte is kept: 0x0104 would give
// 4.
TCEContactRecord ContactRecordFromProperties(const TCEPropertyBuffer &buffer)
{
    TCEContactRecord record;
    for (int i = 0; i < int(buffer.PropertyCount()); ++i) {
        // The slot number is the high half of the property id: 0x3A1C in the upper 16 bits gives
        // Mobile1, whatever the lower 16 bits hold.
        const auto id = std::uint16_t(buffer.GetPropertyId(i) >> 16);
        if (QString *slot = TextSlot(record, id))
            *slot = buffer.GetText(i);
        else if (id == CEProp::Birthday)
            record.Birthday = buffer.GetDateTime(i);
        else if (id == CEProp::PreferredNumber)
            record.PreferredNumber = std::uint8_t(buffer.GetInteger(i) & 0xFF);
    }
    return record;
}

TWinCEContact ContactFromRecord(const TCEContactRecord &record)
{
    TWinCEContact contact;
    contact.DisplayName = record.DisplayText;
    for (const TSlotField &slot : LeadingSlots)
        AppendSlot(record, slot, contact);
    // A date of 0 means that the record has no birthday, so no field is made for it. It gets its
    // own branch because the slot tables carry text only.
    if (record.Birthday != 0) {
        TWinCEContactField birthday;
        birthday.Kind = WinCEKind::Birthday;
        birthday.Slot = CEProp::Birthday;
        birthday.Date = record.Birthday;
        contact.Fields.append(birthday);
    }
    for (const TSlotField &slot : TrailingSlots)
        AppendSlot(record, slot, contact);
    return contact;
}

// Fills the slots in three steps whose order matters: mobile numbers return to the slots they were
// read from, the remaining fields take free slots of their own kind, and only then do leftover
// numbers take whatever number slot is still free. Run in another order, a new or leftover number
// could occupy a slot that a number from the device belongs in.
TCEContactRecord RecordFromContact(const TWinCEContact &entry)
{
    TCEContactRecord r;
    r.FirstName = entry.FirstOfKind(WinCEKind::FirstName);
    r.LastName = entry.FirstOfKind(WinCEKind::LastName);
    r.JobTitle = entry.FirstOfKind(WinCEKind::JobTitle);
    r.Company = entry.FirstOfKind(WinCEKind::Company);
    r.Birthday = entry.Birthday();
    TakeAddress(entry, WinCELocation::Home, r.Home);
    TakeAddress(entry, WinCELocation::Business, r.Business);
    // General is the location the Other address is read with, so the three addresses survive a
    // read followed by a write.
    TakeAddress(entry, WinCELocation::General, r.Other);

    // Each mobile number read from the device goes back to its own slot
    // first, so that a write keeps every number where the device had it.
    const std::array<QString *, 3> mobiles = {&r.Mobile1, &r.Mobile2, &r.Mobile3};
    // Must keep the order of `mobiles` and MobileSlots, since one index is used for all three.
    // Mobile1Too is not listed: a record read with code 8 marks Mobile1 as default and is written
    // back with code 4.
    const std::initializer_list<std::uint8_t> mobileCodes = {WinCEPreferred::Mobile1, WinCEPreferred::Mobile2,
                                                             WinCEPreferred::Mobile3};
    // Runs parallel to entry.Fields. Without this mark the second pass would place the same number
    // again, for instance a number already in Mobile1 also in Mobile2.
    QList<bool> inOwnSlot(entry.Fields.size(), false);
    for (qsizetype i = 0; i < entry.Fields.size(); ++i) {
        const TWinCEContactField &f = entry.Fields[i];
        const auto own = std::find(std::begin(MobileSlots), std::end(MobileSlots), f.Slot);
        if (f.Kind != WinCEKind::Mobile || own == std::end(MobileSlots))
            continue;
        // A field with Slot 0x3A1E gives index 2, which means Mobile3 and, if it is the call
        // default, code 6. If two fields name the same slot, the first keeps it and the second is
        // treated as a new number in the next pass.
        const auto index = int(own - std::begin(MobileSlots));
        if (mobiles[size_t(index)]->isEmpty()) {
            *mobiles[size_t(index)] = f.Value;
            SetPreferred(r, f, index, mobileCodes);
            inOwnSlot[i] = true;
        }
    }

    // Collects mobile and telephone numbers that found their own slots full. They wait until the
    // loop is over so that they cannot take a slot a later field of the proper kind needs.
    QStringList spare;
    for (qsizetype i = 0; i < entry.Fields.size(); ++i) {
        const TWinCEContactField &f = entry.Fields[i];
        const QString &v = f.Value;
        switch (f.Kind) {
        case WinCEKind::Mobile: {
            if (inOwnSlot[i])
                break;
            // A new number takes the first free slot. A third mobile number
            // of any location takes Mobile3: dropping a home or business
            // one would lose it without a word.
            const int slot = PutIntoFirstEmpty(v, {&r.Mobile1, &r.Mobile2, &r.Mobile3});
            // Called before the check for -1 because SetPreferred ignores that index itself.
            SetPreferred(r, f, slot, mobileCodes);
            if (slot < 0)
                spare.append(v);
            break;
        }
        case WinCEKind::ExtraNumber:
            if (f.Location == WinCELocation::General)
                PutIntoFirstEmpty(v, {&r.ExtraPhone});
            break;
        case WinCEKind::Fax:
            // Home has its own fax slot; a fax of another location, General included, goes to the
            // business one. Telephones below are split the same way.
            if (f.Location == WinCELocation::Home)
                PutIntoFirstEmpty(v, {&r.HomeFax});
            else
                PutIntoFirstEmpty(v, {&r.BusinessFax});
            break;
        case WinCEKind::Telephone:
            if (f.Location == WinCELocation::Home) {
                const int slot = PutIntoFirstEmpty(v, {&r.HomePhone1, &r.HomePhone2});
                SetPreferred(r, f, slot, {WinCEPreferred::HomePhone1, WinCEPreferred::HomePhone2});
                if (slot < 0)
                    spare.append(v);
            } else {
                const int slot = PutIntoFirstEmpty(v, {&r.BusinessPhone1, &r.BusinessPhone2});
                SetPreferred(r, f, slot, {WinCEPreferred::BusinessPhone1, WinCEPreferred::BusinessPhone2});
                if (slot < 0)
                    spare.append(v);
            }
            break;
        case WinCEKind::Pager:
            if (f.Location == WinCELocation::General)
                SetPreferred(r, f, PutIntoFirstEmpty(v, {&r.Pager}), {WinCEPreferred::Pager});
            break;
        case WinCEKind::Email:
            PutIntoFirstEmpty(v, {&r.Email1, &r.Email2, &r.Email3});
            break;
        case WinCEKind::Url:
            PutIntoFirstEmpty(v, {&r.WebPage});
            break;
        case WinCEKind::Note:
            PutIntoFirstEmpty(v, {&r.Notes});
            break;
        // Assigned directly, so the last suffix field wins, whereas the names above take the first
        // field of their kind.
        case WinCEKind::Suffix:
            r.Suffix = v;
            break;
        // Names, company, job title, birthday and address parts were already taken before the
        // passes. A kind the record has no slot for is passed over.
        default:
            break;
        }
    }
    // Numbers without a slot of their kind take any free number slot; what
    // finds none is not written.
    for (const QString &number : std::as_const(spare)) {
        // With three home numbers and one mobile number, the third home number arrives here and
        // takes Mobile2, since Mobile1 is in use by then. The loop stops at the first number that
        // finds no slot, because the ones after it would find none either.
        if (PutIntoFirstEmpty(number, {&r.Mobile1, &r.Mobile2, &r.Mobile3, &r.HomePhone1, &r.HomePhone2,
                                       &r.BusinessPhone1, &r.BusinessPhone2})
            < 0)
            break;
    }
    // A contact that was read brings the device's own display text along and hands it back here.
    // Only without one is the text built from the names: first name A and last name B give "A, B".
    r.DisplayText = !entry.DisplayName.isEmpty() ? entry.DisplayName : r.FirstName + QStringLiteral(", ") + r.LastName;
    return r;
}

void BuildContactProperties(const TCEContactRecord &record, TCEPropertyBuffer &buffer, bool replacing)
{
    // An empty slot is handled by mode: a new record gets it as an empty text, a replaced one gets
    // a deletion. If the user removed Mobile2, adding nothing for it would leave the old number on
    // the device.
    const auto addText = [&](std::uint16_t id) {
        const QString &text = *TextSlot(record, id);
        if (replacing && text.isEmpty())
            buffer.AddDeletion(id, RapiPropText);
        else
            buffer.AddText(id, text);
    };
    for (const std::uint16_t id : TextsBeforeBirthday)
        addText(id);
    // The birthday and, at the end, the preferred number are added in both modes whatever their
    // value; only text slots can turn into deletions.
    buffer.AddDateTime(CEProp::Birthday, record.Birthday);
    for (const std::uint16_t id : TextsAfterBirthday)
        addText(id);
    buffer.AddInteger(CEProp::PreferredNumber, record.PreferredNumber);
}

TWinCEContacts::TWinCEContacts()
{
    DatabaseName = QStringLiteral("Contacts Database");
    VolumeName = QString::fromUtf16(WinCEDefaultVolume);
}

// ReadRecord takes its position from CurrentIndex, so that is set first. Record is replaced only
// after a successful read; after a failed one it still holds the previous contact.
std::optional<TWinCEContact> TWinCEContacts::ReadContact(std::uint32_t index)
{
    CurrentIndex = index;
    if (!ReadRecord())
        return std::nullopt;
    Record = ContactRecordFromProperties(PropertyBuffer);
    TWinCEContact contact = ContactFromRecord(Record);
    // The cast keeps the 32 bits of the object id, so an id of 0x80000000 or above shows as a
    // negative ID.
    contact.ID = std::int32_t(CurrentOid);
    return contact;
}

// Replaces an existing record or adds a new one, depending on whether an object id is found for
// `index`. Record is set before the device is asked, so it holds the new contact even if
// WriteRecord fails; entry.ID is left unchanged in that case.
bool TWinCEContacts::WriteContact(std::uint32_t index, TWinCEContact &entry)
{
    if (!IsOpen())
        return false;
    Clear();
    CurrentIndex = index;
    // With a RecordCount of 5, index 4 looks up the existing record, while index 5 gives object id
    // 0 and so a new one. The same 0 decides the next step: BuildContactProperties adds deletions
    // only when there is a record to replace.
    CurrentOid = index < RecordCount ? SeekToIndex(index) : 0;
    Record = RecordFromContact(entry);
    BuildContactProperties(Record, PropertyBuffer, CurrentOid != 0);
    if (!WriteRecord())
        return false;
    // Taken after WriteRecord, because for a new record CurrentOid was still 0 before it.
    entry.ID = std::int32_t(CurrentOid);
    return true;
}
