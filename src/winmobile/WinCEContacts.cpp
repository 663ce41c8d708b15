#include "winmobile/WinCEContacts.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr std::uint16_t BirthdayId = 0x4001;
constexpr std::uint16_t PreferredNumberId = 0x0050;

// The text slot a property id number fills; null for a property the
// program passes over.
const QString *TextSlot(const TCEContactRecord &r, std::uint16_t id)
{
    switch (id) {
    case 0x3A06: return &r.FirstName;
    case 0x3A11: return &r.LastName;
    case 0x3A05: return &r.Suffix;
    case 0x4013: return &r.DisplayText;
    case 0x3A17: return &r.JobTitle;
    case 0x3A16: return &r.Company;
    case 0x3A1C: return &r.Mobile1;
    case 0x4004: return &r.ExtraPhone;
    case 0x3A1E: return &r.Mobile3;
    case 0x4083: return &r.Email1;
    case 0x4093: return &r.Email2;
    case 0x40A3: return &r.Email3;
    case 0x3A25: return &r.HomeFax;
    case 0x3A2F: return &r.HomePhone2;
    case 0x3A09: return &r.HomePhone1;
    case 0x4009: return &r.Pager;
    case 0x3A1D: return &r.Mobile2;
    case 0x4008: return &r.WebPage;
    case 0x3A24: return &r.BusinessFax;
    case 0x3A08: return &r.BusinessPhone1;
    case 0x4007: return &r.BusinessPhone2;
    case 0x4040: return &r.Home.Street;
    case 0x4041: return &r.Home.City;
    case 0x4042: return &r.Home.State;
    case 0x4043: return &r.Home.PostalCode;
    case 0x4044: return &r.Home.Country;
    case 0x4045: return &r.Business.Street;
    case 0x4046: return &r.Business.City;
    case 0x4047: return &r.Business.State;
    case 0x4048: return &r.Business.PostalCode;
    case 0x4049: return &r.Business.Country;
    case 0x404A: return &r.Other.Street;
    case 0x404B: return &r.Other.City;
    case 0x404C: return &r.Other.State;
    case 0x404D: return &r.Other.PostalCode;
    case 0x404E: return &r.Other.Country;
    case 0x1000: return &r.Notes;
    default: return nullptr;
    }
}

QString *TextSlot(TCEContactRecord &r, std::uint16_t id)
{
    return const_cast<QString *>(TextSlot(std::as_const(r), id));
}

// The text slots in the order the device's records are written; the
// birthday follows Mobile1 (0x3A1C).
constexpr std::uint16_t TextsBeforeBirthday[] = {0x3A06, 0x3A11, 0x3A05, 0x4013, 0x3A17, 0x3A16, 0x3A1C};
constexpr std::uint16_t TextsAfterBirthday[] = {
    0x4004, 0x3A1E, 0x4083, 0x4093, 0x40A3, 0x3A25, 0x3A2F, 0x3A09, 0x4009, 0x3A1D, 0x4008, 0x3A24, 0x3A08,
    0x4007, 0x4040, 0x4041, 0x4042, 0x4043, 0x4044, 0x4045, 0x4046, 0x4047, 0x4048, 0x4049, 0x404A, 0x404B,
    0x404C, 0x404D, 0x404E, 0x1000};

// A slot as a field on reading: kind, location, and the PreferredNumber
// codes that make it the default for calls.
struct TSlotField
{
    std::uint16_t Id;
    int Kind;
    int Location;
    std::initializer_list<std::uint8_t> CallCodes;
};

// Names and the company come first, then the birthday, the suffix, the
// three addresses, the numbers, the e-mail addresses, the web page and the
// note.
const TSlotField LeadingSlots[] = {
    {0x3A06, WinCEKind::FirstName, WinCELocation::General, {}},
    {0x3A11, WinCEKind::LastName, WinCELocation::General, {}},
    {0x3A17, WinCEKind::JobTitle, WinCELocation::General, {}},
    {0x3A16, WinCEKind::Company, WinCELocation::General, {}},
};
const TSlotField TrailingSlots[] = {
    {0x3A05, WinCEKind::Suffix, WinCELocation::General, {}},
    {0x4040, WinCEKind::Street, WinCELocation::Home, {}},
    {0x4043, WinCEKind::PostalCode, WinCELocation::Home, {}},
    {0x4041, WinCEKind::City, WinCELocation::Home, {}},
    {0x4042, WinCEKind::State, WinCELocation::Home, {}},
    {0x4044, WinCEKind::Country, WinCELocation::Home, {}},
    {0x4045, WinCEKind::Street, WinCELocation::Business, {}},
    {0x4048, WinCEKind::PostalCode, WinCELocation::Business, {}},
    {0x4046, WinCEKind::City, WinCELocation::Business, {}},
    {0x4047, WinCEKind::State, WinCELocation::Business, {}},
    {0x4049, WinCEKind::Country, WinCELocation::Business, {}},
    {0x404A, WinCEKind::Street, WinCELocation::General, {}},
    {0x404D, WinCEKind::PostalCode, WinCELocation::General, {}},
    {0x404B, WinCEKind::City, WinCELocation::General, {}},
    {0x404C, WinCEKind::State, WinCELocation::General, {}},
    {0x404E, WinCEKind::Country, WinCELocation::General, {}},
    {0x3A1C, WinCEKind::Mobile, WinCELocation::General, {WinCEPreferred::Mobile1, WinCEPreferred::Mobile1Too}},
    {0x4004, WinCEKind::ExtraNumber, WinCELocation::General, {}},
    {0x3A1E, WinCEKind::Mobile, WinCELocation::General, {WinCEPreferred::Mobile3}},
    {0x3A25, WinCEKind::Fax, WinCELocation::Home, {}},
    {0x3A09, WinCEKind::Telephone, WinCELocation::Home, {WinCEPreferred::HomePhone1}},
    {0x3A2F, WinCEKind::Telephone, WinCELocation::Home, {WinCEPreferred::HomePhone2}},
    {0x4009, WinCEKind::Pager, WinCELocation::General, {WinCEPreferred::Pager}},
    {0x3A1D, WinCEKind::Mobile, WinCELocation::General, {WinCEPreferred::Mobile2}},
    {0x3A24, WinCEKind::Fax, WinCELocation::Business, {}},
    {0x3A08, WinCEKind::Telephone, WinCELocation::Business, {WinCEPreferred::BusinessPhone1}},
    {0x4007, WinCEKind::Telephone, WinCELocation::Business, {WinCEPreferred::BusinessPhone2}},
    {0x4083, WinCEKind::Email, WinCELocation::General, {}},
    {0x4093, WinCEKind::Email, WinCELocation::General, {}},
    {0x40A3, WinCEKind::Email, WinCELocation::General, {}},
    {0x4008, WinCEKind::Url, WinCELocation::General, {}},
    {0x1000, WinCEKind::Note, WinCELocation::General, {}},
};

constexpr std::uint16_t Mobile1Id = 0x3A1C;
constexpr std::uint16_t Email1Id = 0x4083;

void AppendSlot(const TCEContactRecord &record, const TSlotField &slot, TWinCEContact &contact)
{
    const QString &text = *TextSlot(record, slot.Id);
    if (text.isEmpty())
        return;
    TWinCEContactField field;
    field.Kind = slot.Kind;
    field.Location = slot.Location;
    field.Value = text;
    field.DefaultCall = std::find(slot.CallCodes.begin(), slot.CallCodes.end(), record.PreferredNumber)
                        != slot.CallCodes.end();
    // Messages go to the first mobile number, mail to the first address.
    field.DefaultSMS = field.DefaultMMS = slot.Id == Mobile1Id;
    field.DefaultEmail = slot.Id == Email1Id;
    contact.Fields.append(field);
}

// Puts `value` into the first empty slot of `slots`; the slot's index, -1
// when all are taken.
int PutIntoFirstEmpty(const QString &value, std::initializer_list<QString *> slots)
{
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

void SetPreferred(TCEContactRecord &r, const TWinCEContactField &field, int slot,
                  std::initializer_list<std::uint8_t> codes)
{
    if (slot >= 0 && field.DefaultCall && slot < int(codes.size()))
        r.PreferredNumber = codes.begin()[slot];
}

// The first field's value of each address part for one location.
void TakeAddress(const TWinCEContact &entry, int location, TCEContactAddress &address)
{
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

QString TWinCEContact::FirstOfKind(int kind) const
{
    for (const TWinCEContactField &field : Fields) {
        if (field.Kind == kind)
            return field.Value;
    }
    return QString();
}

TDateTime TWinCEContact::Birthday() const
{
    for (const TWinCEContactField &field : Fields) {
        if (field.Kind == WinCEKind::Birthday)
            return field.Date;
    }
    return 0;
}

TCEContactRecord ContactRecordFromProperties(const TCEPropertyBuffer &buffer)
{
    TCEContactRecord record;
    for (int i = 0; i < int(buffer.PropertyCount()); ++i) {
        const auto id = std::uint16_t(buffer.GetPropertyId(i) >> 16);
        if (QString *slot = TextSlot(record, id))
            *slot = buffer.GetText(i);
        else if (id == BirthdayId)
            record.Birthday = buffer.GetDateTime(i);
        else if (id == PreferredNumberId)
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
    if (record.Birthday != 0) {
        TWinCEContactField birthday;
        birthday.Kind = WinCEKind::Birthday;
        birthday.Date = record.Birthday;
        contact.Fields.append(birthday);
    }
    for (const TSlotField &slot : TrailingSlots)
        AppendSlot(record, slot, contact);
    return contact;
}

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
    TakeAddress(entry, WinCELocation::General, r.Other);

    QStringList spare;
    for (const TWinCEContactField &f : entry.Fields) {
        const QString &v = f.Value;
        switch (f.Kind) {
        case WinCEKind::Mobile: {
            // A third mobile number of any location takes Mobile3: dropping
            // a home or business one would lose it without a word.
            const int slot = PutIntoFirstEmpty(v, {&r.Mobile1, &r.Mobile2, &r.Mobile3});
            SetPreferred(r, f, slot, {WinCEPreferred::Mobile1, WinCEPreferred::Mobile2, WinCEPreferred::Mobile3});
            if (slot < 0)
                spare.append(v);
            break;
        }
        case WinCEKind::ExtraNumber:
            if (f.Location == WinCELocation::General)
                PutIntoFirstEmpty(v, {&r.ExtraPhone});
            break;
        case WinCEKind::Fax:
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
        case WinCEKind::Suffix:
            r.Suffix = v;
            break;
        default:
            break;
        }
    }
    // Numbers without a slot of their kind take any free number slot; what
    // finds none is not written.
    for (const QString &number : std::as_const(spare)) {
        if (PutIntoFirstEmpty(number, {&r.Mobile1, &r.Mobile2, &r.Mobile3, &r.HomePhone1, &r.HomePhone2,
                                       &r.BusinessPhone1, &r.BusinessPhone2})
            < 0)
            break;
    }
    r.DisplayText = !entry.DisplayName.isEmpty() ? entry.DisplayName : r.FirstName + QStringLiteral(", ") + r.LastName;
    return r;
}

void BuildContactProperties(const TCEContactRecord &record, TCEPropertyBuffer &buffer)
{
    for (const std::uint16_t id : TextsBeforeBirthday)
        buffer.AddText(id, *TextSlot(record, id));
    buffer.AddDateTime(BirthdayId, record.Birthday);
    for (const std::uint16_t id : TextsAfterBirthday)
        buffer.AddText(id, *TextSlot(record, id));
    buffer.AddInteger(PreferredNumberId, record.PreferredNumber);
}

TWinCEContacts::TWinCEContacts()
{
    DatabaseName = QStringLiteral("Contacts Database");
    VolumeName = QString::fromUtf16(WinCEDefaultVolume);
}

std::optional<TWinCEContact> TWinCEContacts::ReadContact(std::uint32_t index)
{
    CurrentIndex = index;
    if (!ReadRecord())
        return std::nullopt;
    Record = ContactRecordFromProperties(PropertyBuffer);
    TWinCEContact contact = ContactFromRecord(Record);
    contact.ID = std::int32_t(CurrentOid);
    return contact;
}

bool TWinCEContacts::WriteContact(std::uint32_t index, TWinCEContact &entry)
{
    if (!IsOpen())
        return false;
    Clear();
    CurrentIndex = index;
    CurrentOid = index < RecordCount ? SeekToIndex(index) : 0;
    Record = RecordFromContact(entry);
    BuildContactProperties(Record, PropertyBuffer);
    if (!WriteRecord())
        return false;
    entry.ID = std::int32_t(CurrentOid);
    return true;
}
