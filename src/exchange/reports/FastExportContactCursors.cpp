// The contacts cursor and the four cursors over the contacts' details.

#include "contacts/ContactsRegistration.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExportSections.h"

#include <algorithm>
#include <bitset>

namespace {

// A null result is allowed: it is set as the data object and makes the cursor count no contacts.
const T7650Phonebook *AttachedPhonebook(IPhone *phone)
{
    return phone ? PhoneContacts(*phone) : nullptr;
}

const TSymbianPhonebookEntry &ContactItem(const void *item)
{
    return *static_cast<const TSymbianPhonebookEntry *>(item);
}

// Kinds and locations as the reports number them: their low seven bits.
int DetailKind(const TSymbianPhoneNumber &field)
{
    // The top bit is masked off, so 0x8D and 0x0D are both kind 13. The comparisons with kind
    // numbers in this unit rely on that.
    return field.GetKind() & 0x7F;
}

int DetailLocation(const TSymbianPhoneNumber &field)
{
    // The mask also keeps the result between 0 and 127, so a location is never negative when it is
    // used as a bit position.
    return field.GetLocation() & 0x7F;
}

bool IsNumberKind(int kind)
{
    // Kind 32 is not a number, although IsLocatedKind takes it; hence the two ranges around it.
    return (kind >= 1 && kind <= 6) || kind == 13 || kind == 30 || kind == 31 || (kind >= 33 && kind <= 42);
}

// The kinds whose locations the locations cursor lists: numbers, e-mail and
// web addresses and address parts.
bool IsLocatedKind(int kind)
{
    // Covers every kind that IsNumberKind or AddressPartOfKind accepts. A kind added to one of
    // those belongs here too, or a number or address could have a location the locations cursor
    // does not list.
    return (kind >= 0 && kind <= 6) || kind == 8 || (kind >= 13 && kind <= 21) || (kind >= 30 && kind <= 42);
}

// The part of an address record a kind fills; -1 for a kind that is none.
int AddressPartOfKind(int kind)
{
    // The result is an index into the Values and Labels of a TPBAddress, so callers must test for
    // -1 before using it.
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

// ---- the fields the detail cursors read -------------------------------------------------

void CollectContactFieldFacts(const T7650Phonebook &phonebook, TFastExportIdentities &identities,
                              TContactFieldFactsList &facts)
{
    // The facts hold plain pointers to contacts and fields and own neither, so they may be used
    // only while the phonebook keeps those objects.
    facts.clear();
    // A fact per field: the list is made once at its size, not regrown.
    size_t fieldCount = 0;
    // The first pass only counts. Null fields are counted too, so the reserved size can be too
    // large but not too small, as long as both passes see the same contacts.
    for (int c = 0; c < phonebook.Count(); ++c) {
        if (const TSymbianPhonebookEntry *contact = phonebook.GetEntry(c))
            fieldCount += size_t(contact->Fields().Count());
    }
    facts.reserve(fieldCount);
    for (int c = 0; c < phonebook.Count(); ++c) {
        const TSymbianPhonebookEntry *contact = phonebook.GetEntry(c);
        if (!contact)
            continue;
        // Taken once per contact, before its fields, so that all facts of a contact carry the same
        // number.
        const qint32 identity = identities.Take(contact);
        const TSymbianPhoneNumberList &fields = contact->Fields();
        for (int f = 0; f < fields.Count(); ++f) {
            // Facts are added contact by contact in field order. The locations and addresses
            // cursors depend on this grouping: they take a change of contact as the end of the
            // previous one. Null fields are left out, so readers may use Field without a test.
            if (const TSymbianPhoneNumber *field = fields.GetField(f))
                facts.push_back({contact, field, identity, DetailKind(*field), DetailLocation(*field)});
        }
    }
}

const TContactFieldFactsList &ContactFieldFactsFor(const TCustomFastExport &detail, TContactFieldFactsList &scratch)
{
    // The kind of a field is worked out from its type list: the contacts
    // cursor does it once for all four detail cursors.
    for (const TCustomFastExport::TMasterDataRec &link : detail.Masters()) {
        // A contacts cursor serves only if it reads the very same phonebook; otherwise its facts
        // would describe other contacts. Its list is filled in Prepare, which therefore has to run
        // before the detail cursor asks.
        const auto *contacts = dynamic_cast<const TPhoneBookExporter *>(link.Master);
        if (contacts && contacts->DataObject() == detail.DataObject())
            return contacts->FieldFacts();
    }
    // Without such a master the facts are collected into the caller's list. The returned reference
    // may be that list, so scratch must live as long as the result is used.
    if (const auto *phonebook = static_cast<const T7650Phonebook *>(detail.DataObject()))
        CollectContactFieldFacts(*phonebook, detail.Identities(), scratch);
    return scratch;
}

// ---- TPhoneBookExporter ---------------------------------------------------------------

const void *TPhoneBookExporter::GetItem(const void *dataObject, int index) const
{
    return static_cast<const T7650Phonebook *>(dataObject)->GetEntry(index);
}

void TPhoneBookExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(AttachedPhonebook(phone));
    // Positions are the field numbers of GetFieldValue, "Contact" being 0 and "BDLB" 14.
    SetFieldNames(FastExportFieldNames({"Contact", "Name1", "Name2", "Name3", "NameLb1", "NameLb2", "Namelb3", "BD",
                                     "Orgaization", "JobTitle", "Group", "FullName", "OrgLB", "JTLB", "BDLB"}));
}

void TPhoneBookExporter::Prepare()
{
    IndexIdentities();
    // Without a phonebook the earlier facts are dropped, as they would still point to contacts of
    // the one read before.
    if (Phonebook())
        CollectContactFieldFacts(*Phonebook(), Identities(), fieldFacts_);
    else
        fieldFacts_.clear();
}

int TPhoneBookExporter::GetCount() const
{
    return Phonebook() ? Phonebook()->Count() : 0;
}

void TPhoneBookExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const TSymbianPhonebookEntry &contact = ContactItem(item);
    // The label of the contact's first general field of the kind, else the
    // phone's label for the kind.
    const auto label = [this, &contact](TFieldKind kind) {
        if (const TSymbianPhoneNumber *found = contact.Fields().FindKind(kind, FieldLocation::General))
            return found->FieldLabel();
        return Phonebook() ? Phonebook()->FieldLabelList().GetFieldLabel(kind, FieldLocation::General) : QString();
    };
    // Only the general location is searched: a company kept under another location gives an empty
    // text, just as a missing one does.
    const auto valueOf = [&contact](TFieldKind kind) {
        const TSymbianPhoneNumber *found = contact.Fields().FindKind(kind, FieldLocation::General);
        return found ? found->GetValueText() : QString();
    };
    switch (field) {
    // Field -1 has no name in the list. It gives the contact's own ID, while field 0 gives the
    // identity by which the detail records refer to the contact.
    case -1:
        value = int(contact.ID());
        break;
    case 0:
        value = int(Identity(item));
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
        // The group list belongs to the phonebook, so without one a null pointer is passed on.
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
    // For other field numbers the value stays as the caller passed it.
    default:
        break;
    }
}

// ---- TPhoneBookNotesExporter ----------------------------------------------------------

void TPhoneBookNotesExporter::AttachPhone(IPhone *phone, int)
{
    SetDataObject(AttachedPhonebook(phone));
    SetFieldNames(FastExportFieldNames({"PBIndex", "Modifier", "Kind", "Note", "NoteLb"}));
}

void TPhoneBookNotesExporter::Collect(const TContactFieldFactsList &facts, std::vector<TPBNote> &records) const
{
    // Each note field makes a record of its own, so two notes at one location give two rows with
    // the same contact and modifier.
    for (const TContactFieldFacts &fact : facts) {
        if (fact.Kind == FieldKind::Note)
            records.push_back(
                {fact.Identity, fact.Location, FieldKind::Note, fact.Field->GetValueText(), fact.Field->FieldLabel()});
    }
}

void TPhoneBookNotesExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    // The item is a record made by Collect, not a phonebook entry, so the cast must name the same
    // type as the records vector.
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

void TPhoneBookExporterEnum::Collect(const TContactFieldFactsList &facts, std::vector<TPBLocation> &records) const
{
    // The facts come contact by contact: a contact's locations are listed
    // when its last field has been seen.
    std::bitset<8> used;
    // Points to the first fact of the contact being gathered. It is null before the first one, so
    // the first flush adds nothing.
    const TContactFieldFacts *contact = nullptr;
    const auto flush = [&records, &used, &contact] {
        // Only the general, home, business and "any" locations are listed.
        for (int location = 0; contact && location <= 3; ++location) {
            // Each location is listed once, in ascending order: fields at 2, 0 and 2 give rows for
            // 0 and 2. A contact without a located field gets no row.
            if (used.test(size_t(location)))
                records.push_back({contact->Identity, location});
        }
        // Cleared so that the next contact does not inherit these locations.
        used.reset();
    };
    for (const TContactFieldFacts &fact : facts) {
        if (!contact || fact.Contact != contact->Contact) {
            // Must run before the pointer moves on, or the locations gathered so far would be
            // listed under the new contact.
            flush();
            contact = &fact;
        }
        // bitset::set throws for a position of 8 or more, and a masked location can be as high as
        // 127. Locations 4 to 7 are marked but not listed by flush.
        if (IsLocatedKind(fact.Kind) && fact.Location < 8)
            used.set(size_t(fact.Location));
    }
    // No further contact follows the last one to trigger its flush. With an empty fact list this
    // does nothing.
    flush();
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

void TPhoneBookNumbersExporter::Collect(const TContactFieldFactsList &facts, std::vector<TPBNumber> &records) const
{
    // Counting first lets the vector grow once at most. The test has to be the same as in the loop
    // below for the size to fit.
    records.reserve(records.size() + size_t(std::count_if(facts.begin(), facts.end(), [](const TContactFieldFacts &fact) {
                                         return IsNumberKind(fact.Kind);
                                     })));
    for (const TContactFieldFacts &fact : facts) {
        // The braces fill the record by position, with value and label ahead of location and kind.
        // This is not the order of the report fields, where location is 1 and value is 4.
        if (IsNumberKind(fact.Kind))
            records.push_back(
                {fact.Identity, fact.Field->GetValueText(), fact.Field->FieldLabel(), fact.Location, fact.Kind});
    }
}

void TPhoneBookNumbersExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &number = *static_cast<const TPBNumber *>(item);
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
    // Fields 3 to 11 are the nine address parts and 12 to 20 their labels in the same order.
    // GetFieldValue computes the index from the field number, so the part numbers in TPBAddress
    // have to follow this order.
    SetFieldNames(FastExportFieldNames({"PBIndex", "Modifier", "Kind", "Country", "Region", "City", "PostCode",
                                     "Street", "PostOffice", "ExtAddress", "Address1", "Address2", "CountryLB",
                                     "RegionLB", "CityLB", "PostCodeLB", "StreetLB", "PostOfficeLB",
                                     "ExtAddressLB", "Address1LB", "Address2LB"}));
}

void TPhoneBookAddressesExporter::Collect(const TContactFieldFactsList &facts,
                                          std::vector<TPBAddress> &records) const
{
    // A record is large: its place is made once, not moved at each growth
    // (a record per address part at the most).
    records.reserve(records.size()
                    + size_t(std::count_if(facts.begin(), facts.end(), [](const TContactFieldFacts &fact) {
                          // Parts are counted, not records: street and city at one location count
                          // as two but share one record, so the reserve is an upper limit.
                          return AddressPartOfKind(fact.Kind) >= 0;
                      })));
    // One record per contact and location; the contact's records are the
    // last ones made, so only those are searched.
    size_t contactStart = 0;
    const TSymbianPhonebookEntry *lastContact = nullptr;
    // For example, a home street, a home city and a business street of one contact give two
    // records, the home one with two parts filled.
    for (const TContactFieldFacts &fact : facts) {
        const int part = AddressPartOfKind(fact.Kind);
        if (part < 0)
            continue;
        // Moving the start to the end of the list hides earlier contacts' records; otherwise this
        // contact's home street could land in another contact's home address.
        if (fact.Contact != lastContact) {
            lastContact = fact.Contact;
            contactStart = records.size();
        }
        auto record = std::find_if(records.begin() + qsizetype(contactStart), records.end(),
                                   [&fact](const TPBAddress &a) { return a.Location == fact.Location; });
        if (record == records.end()) {
            // The new record starts with empty parts, so those the contact lacks stay blank.
            // push_back invalidates the end iterator held in record, which is why it is set again
            // afterwards.
            records.push_back({});
            record = records.end() - 1;
            record->Contact = fact.Identity;
            record->Location = fact.Location;
        }
        // Each part overwrites the kind, so the record keeps that of its last field: street (16)
        // followed by city (18) leaves 18.
        record->Kind = fact.Kind;
        // A second field of the same kind and location replaces the text and label of the first.
        record->Values[part] = fact.Field->GetValueText();
        record->Labels[part] = fact.Field->FieldLabel();
    }
}

void TPhoneBookAddressesExporter::GetFieldValue(const void *item, int field, QVariant &value) const
{
    const auto &address = *static_cast<const TPBAddress *>(item);
    // With nine parts, field 3 reads Values[0], 11 reads Values[8], 12 reads Labels[0] and 20
    // reads Labels[8]. The bounds keep both indexes inside their arrays, and other fields leave
    // the value alone.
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
