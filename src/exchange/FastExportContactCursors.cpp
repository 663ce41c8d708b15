// The contacts cursor and the four cursors over the contacts' details.

#include "contacts/ContactsRegistration.h"
#include "contacts/FieldLabels.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/n7650pbk.h"
#include "exchange/FastExportFunctions.h"
#include "exchange/FastExportSections.h"

#include <algorithm>
#include <bitset>

namespace {

// Gives null without a phone, so code that may run in that state has to test Phonebook() first.
const T7650Phonebook *AttachedPhonebook(IPhone *phone)
{
    return phone ? PhoneContacts(*phone) : nullptr;
}

// The cast is unchecked: `item` must be a pointer that came from the contacts cursor's GetItem.
const TSymbianPhonebookEntry &ContactItem(const void *item)
{
    return *static_cast<const TSymbianPhonebookEntry *>(item);
}

// Kinds and locations as the reports number them: their low seven bits.
int DetailKind(const TSymbianPhoneNumber &field)
{
    // The mask drops the top bit of the low byte and all above it, so 0x84 and 0x04 both count as
    // kind 4. Comparisons with plain kind numbers depend on this.
    return field.GetKind() & 0x7F;
}

int DetailLocation(const TSymbianPhoneNumber &field)
{
    return field.GetLocation() & 0x7F;
}

// Calls `take` with every field of every contact, in contact and field order.
template<class TTake>
void ForEachContactField(const TSymbianPhonebook &phonebook, TTake take)
{
    // Null contacts and null fields are skipped, so `take` can rely on both references. They point
    // into the phonebook, and a callback must copy what it wants to keep.
    for (int c = 0; c < phonebook.Count(); ++c) {
        const TSymbianPhonebookEntry *contact = phonebook.GetEntry(c);
        if (!contact)
            continue;
        const TSymbianPhoneNumberList &fields = contact->Fields();
        for (int f = 0; f < fields.Count(); ++f) {
            if (const TSymbianPhoneNumber *field = fields.GetField(f))
                take(*contact, *field);
        }
    }
}

bool IsNumberKind(int kind)
{
    // Each kind accepted here is also accepted by IsLocatedKind. Kinds 0 and 32 are not numbers,
    // although their locations are listed.
    return (kind >= 1 && kind <= 6) || kind == 13 || kind == 30 || kind == 31 || (kind >= 33 && kind <= 42);
}

// The kinds whose locations the locations cursor lists: numbers, e-mail and
// web addresses and address parts.
bool IsLocatedKind(int kind)
{
    // Covers all number kinds and all kinds of AddressPartOfKind. A number or address record at
    // locations 0 to 3 therefore has a matching row in the locations cursor, and a new kind there
    // should be added here as well.
    return (kind >= 0 && kind <= 6) || kind == 8 || (kind >= 13 && kind <= 21) || (kind >= 30 && kind <= 42);
}

// The part of an address record a kind fills; -1 for a kind that is none.
int AddressPartOfKind(int kind)
{
    // The result indexes both Values and Labels of a TPBAddress, so a caller must rule out -1
    // before using it. Kinds are expected already masked by DetailKind.
    switch (kind) {
    case 20: return TPBAddress::Country;
    case 19: return TPBAddress::Region;
    case 18: return TPBAddress::City;
    case 17: return TPBAddress::PostCode;
    case 16: return TPBAddress::Street;
    case 14: return TPBAddress::PostOffice;
    case 15: return TPBAddress::ExtAddress;
    case 21: return TPBAddress::Address1;
    case 8: return TPBAddress::Address2;
    default: return -1;
    }
}

} // namespace

// ---- TPhoneBookExporter ---------------------------------------------------------------

const void *TPhoneBookExporter::GetItem(const void *dataObject, int index) const
{
    // Hands out the phonebook's own entry, not a copy, so it is valid only as long as the
    // phonebook keeps that entry.
    return static_cast<const T7650Phonebook *>(dataObject)->GetEntry(index);
}

void TPhoneBookExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(AttachedPhonebook(phone));
    // Positions in this list are the field numbers GetFieldValue switches on: "Contact" is 0 and
    // "BDLB" is 14. Inserting or moving a name means renumbering the cases.
    SetFieldNames(FastExportFieldNames({"Contact", "Name1", "Name2", "Name3", "NameLb1", "NameLb2", "Namelb3", "BD",
                                     "Orgaization", "JobTitle", "Group", "FullName", "OrgLB", "JTLB", "BDLB"}));
}

int TPhoneBookExporter::GetCount() const
{
    // Zero without a phonebook, so a cursor attached to no phone is simply empty.
    return Phonebook() ? Phonebook()->Count() : 0;
}

void TPhoneBookExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const TSymbianPhonebookEntry &contact = ContactItem(item);
    // The label of the contact's first general field of the kind, else the
    // phone's label for the kind.
    const auto label = [this, &contact](TFieldKind kind) {
        // Only the general location counts. A contact whose sole company field is at another
        // location gets the phone's default label, and without a phonebook an empty one.
        if (const TSymbianPhoneNumber *found = contact.Fields().FindKind(kind, FieldLocation::General))
            return found->FieldLabel();
        return Phonebook() ? Phonebook()->FieldLabelList().GetFieldLabel(kind, FieldLocation::General) : QString();
    };
    const auto valueOf = [&contact](TFieldKind kind) {
        // A missing field gives an empty string, so the report sees a text value either way.
        const TSymbianPhoneNumber *found = contact.Fields().FindKind(kind, FieldLocation::General);
        return found ? found->GetValueText() : QString();
    };
    switch (field) {
    // Field -1 answers with the contact's ID just as field 0 does, the same number that Identity
    // returns.
    case -1:
    case 0:
        value = int(contact.ID());
        break;
    case 1:
        value = contact.GetFirstName();
        break;
    case 2:
        value = contact.GetMiddleName();
        break;
    case 3:
        value = contact.GetLastName();
        break;
    case 4:
        value = label(FieldKind::FirstName);
        break;
    case 5:
        value = label(FieldKind::MiddleName);
        break;
    case 6:
        value = label(FieldKind::LastName);
        break;
    case 7:
        value = DecodeDateTime(contact.GetBirthday());
        break;
    case 8:
        value = valueOf(FieldKind::Company);
        break;
    case 9:
        value = valueOf(FieldKind::JobTitle);
        break;
    case 10:
        // Passes null for the group list when no phonebook is attached, rather than dereferencing
        // it.
        value = CallerGroupNames(Phonebook() ? &Phonebook()->CallerGroupList() : nullptr, contact);
        break;
    case 11:
        value = contact.GetDisplayName();
        break;
    case 12:
        value = label(FieldKind::Company);
        break;
    case 13:
        value = label(FieldKind::JobTitle);
        break;
    case 14:
        value = label(FieldKind::Birthday);
        break;
    // An unknown field number leaves `value` as the caller passed it.
    default:
        break;
    }
}

// Matches the first column of the detail cursors' records, which also carry the contact's ID.
qint32 TPhoneBookExporter::Identity(const void *item) const
{
    return ContactItem(item).ID();
}

// ---- TPhoneBookNotesExporter ----------------------------------------------------------

void TPhoneBookNotesExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(AttachedPhonebook(phone));
    SetFieldNames(FastExportFieldNames({"PBIndex", "Modifier", "Kind", "Note", "NoteLb"}));
}

void TPhoneBookNotesExporter::Collect(std::vector<TPBNote> &records) const
{
    // Needs an attached phonebook, as the pointer is dereferenced untested. A contact with two
    // notes yields two records, in field order.
    ForEachContactField(*Phonebook(), [&records](const TSymbianPhonebookEntry &contact,
                                                 const TSymbianPhoneNumber &field) {
        if (DetailKind(field) == FieldKind::Note)
            records.push_back({contact.ID(), DetailLocation(field), FieldKind::Note, field.GetValueText(),
                               field.FieldLabel()});
    });
}

void TPhoneBookNotesExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &note = *static_cast<const TPBNote *>(item);
    switch (field) {
    case 0: value = int(note.Contact); break;
    case 1: value = note.Location; break;
    case 2: value = note.Kind; break;
    case 3: value = note.Note; break;
    case 4: value = note.Label; break;
    default: break;
    }
}

// ---- TPhoneBookExporterEnum -----------------------------------------------------------

void TPhoneBookExporterEnum::AttachPhone(IPhone *phone, int)
{
    SetDataObject(AttachedPhonebook(phone));
    SetFieldNames(FastExportFieldNames({"Contact", "Modifier"}));
}

void TPhoneBookExporterEnum::Collect(std::vector<TPBLocation> &records) const
{
    const TSymbianPhonebook &phonebook = *Phonebook();
    for (int c = 0; c < phonebook.Count(); ++c) {
        const TSymbianPhonebookEntry *contact = phonebook.GetEntry(c);
        if (!contact)
            continue;
        // One bit per location, so repeated locations collapse into one. Fields at locations 2, 0
        // and 2 give two records, for 0 and then 2.
        std::bitset<8> used;
        const TSymbianPhoneNumberList &fields = contact->Fields();
        for (int f = 0; f < fields.Count(); ++f) {
            const TSymbianPhoneNumber *field = fields.GetField(f);
            // The -1 stands for a missing field and must not reach used.set, where it would become
            // a huge index; the `field` test comes first for that reason. The upper limit of 8
            // keeps larger locations out of the bitset.
            const int location = field ? DetailLocation(*field) : -1;
            if (field && IsLocatedKind(DetailKind(*field)) && location < 8)
                used.set(size_t(location));
        }
        // Only the general, home, business and "any" locations are listed.
        for (int location = 0; location <= 3; ++location) {
            if (used.test(size_t(location)))
                records.push_back({contact->ID(), location});
        }
    }
}

void TPhoneBookExporterEnum::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &location = *static_cast<const TPBLocation *>(item);
    if (field == 0)
        value = int(location.Contact);
    else if (field == 1)
        value = location.Location;
}

// ---- TPhoneBookNumbersExporter --------------------------------------------------------

void TPhoneBookNumbersExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(AttachedPhonebook(phone));
    SetFieldNames(FastExportFieldNames({"PBIndex", "Modifier", "Kind", "FieldName", "ValueText"}));
}

void TPhoneBookNumbersExporter::Collect(std::vector<TPBNumber> &records) const
{
    ForEachContactField(*Phonebook(), [&records](const TSymbianPhonebookEntry &contact,
                                                 const TSymbianPhoneNumber &field) {
        const int kind = DetailKind(field);
        // The braces follow the member order of TPBNumber, value and label before location and
        // kind, which differs from the column order served by GetFieldValue.
        if (IsNumberKind(kind))
            records.push_back({contact.ID(), field.GetValueText(), field.FieldLabel(), DetailLocation(field), kind});
    });
}

void TPhoneBookNumbersExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &number = *static_cast<const TPBNumber *>(item);
    // Case numbers follow the names set in AttachPhone, so the label is column 3 and the text
    // column 4.
    switch (field) {
    case 0: value = int(number.Contact); break;
    case 1: value = number.Location; break;
    case 2: value = number.Kind; break;
    case 3: value = number.Label; break;
    case 4: value = number.Value; break;
    default: break;
    }
}

// ---- TPhoneBookAddressesExporter ------------------------------------------------------

void TPhoneBookAddressesExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(AttachedPhonebook(phone));
    SetFieldNames(FastExportFieldNames({"PBIndex", "Modifier", "Kind", "Country", "Region", "City", "PostCode",
                                     "Street", "PostOffice", "ExtAddress", "Address1", "Address2", "CountryLB",
                                     "RegionLB", "CityLB", "PostCodeLB", "StreetLB", "PostOfficeLB",
                                     "ExtAddressLB", "Address1LB", "Address2LB"}));
}

void TPhoneBookAddressesExporter::Collect(std::vector<TPBAddress> &records) const
{
    // One record per contact and location; the contact's records are the
    // last ones made, so only those are searched.
    size_t contactStart = 0;
    // These three variables hold the state between callback calls. They work only because
    // ForEachContactField delivers all fields of one contact before the next.
    qint32 lastContact = 0;
    const TSymbianPhonebookEntry *lastEntry = nullptr;
    ForEachContactField(*Phonebook(), [&](const TSymbianPhonebookEntry &contact, const TSymbianPhoneNumber &field) {
        const int kind = DetailKind(field);
        const int part = AddressPartOfKind(kind);
        if (part < 0)
            return;
        // Compares addresses rather than IDs, so the first contact is recognised as new even if
        // its ID is 0. From here on the search begins at this contact's first record.
        if (&contact != lastEntry) {
            lastEntry = &contact;
            lastContact = contact.ID();
            contactStart = records.size();
        }
        const int location = DetailLocation(field);
        // If the contact starts at record 5 and has a street and a city at location 1 and a street
        // at location 2, the first two share record 5 and the third makes record 6.
        auto record = std::find_if(records.begin() + qsizetype(contactStart), records.end(),
                                   [&](const TPBAddress &a) { return a.Location == location; });
        if (record == records.end()) {
            records.push_back({});
            // Adding a record may move the vector's storage and invalidate `record`, so it is
            // taken again from the end.
            record = records.end() - 1;
            record->Contact = lastContact;
            record->Location = location;
        }
        // Fields are merged in order, so Kind ends as that of the last part seen. A second field
        // of the same kind and location replaces the earlier text and label.
        record->Kind = kind;
        record->Values[part] = field.GetValueText();
        record->Labels[part] = field.FieldLabel();
    });
}

// Values come first, then labels, both in the order of the TPBAddress parts, which must match the
// column names. With nine parts, fields 3 to 11 are values and 12 to 20 labels, so field 13 reads
// Labels[1], the region's. Numbers outside these ranges leave `value` untouched.
void TPhoneBookAddressesExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &address = *static_cast<const TPBAddress *>(item);
    if (field == 0)
        value = int(address.Contact);
    else if (field == 1)
        value = address.Location;
    else if (field == 2)
        value = address.Kind;
    else if (field >= 3 && field < 3 + TPBAddress::PartCount)
        value = address.Values[field - 3];
    else if (field >= 3 + TPBAddress::PartCount && field < 3 + 2 * TPBAddress::PartCount)
        value = address.Labels[field - 3 - TPBAddress::PartCount];
}
