#pragma once
// How a mobile device's contacts become the contact model's and back: the
// property databases' contacts (TWinCEContact), the device library's
// strings record, and the property identifiers by which the device's speed
// dials name a contact's number.

#include "contacts/model/FieldKinds.h"
#include "winmobile/WinCEContacts.h"
#include "winmobile/llWMAgentRecords.h"

#include <QtGlobal>

#include <memory>
#include <optional>

class TSymbianPhonebookEntry;

// The display text the device is given for a contact: the device's own
// while it still names the contact (it holds every word of the first and the
// last name), so that a write leaves it as the device made it; else the
// contact's display name.
QString DisplayTextFor(const TSymbianPhonebookEntry &entry);
// A contact of the property databases as a new entry: its id, the name the
// device shows and every field in the order the device gives them.
std::unique_ptr<TSymbianPhonebookEntry> EntryFromWinCEContact(const TWinCEContact &contact);
// The entry's fields as the databases' reader takes them.
TWinCEContact WinCEContactFromEntry(const TSymbianPhonebookEntry &entry);

// The device library's texts of one contact into `entry`: the display name,
// then one field for every non-empty text. The device's own first name,
// last name and company texts win over the ordinary ones.
void AddFieldsFromStrings(TSymbianPhonebookEntry &entry, const CEContactStrings &strings);
// A contact of the device library as a new entry: its id, its birthday when
// the device holds a plausible one, then the fields of its texts.
std::unique_ptr<TSymbianPhonebookEntry> EntryFromLibraryContact(const CEContactData &data,
                                                                const CEContactStrings &strings);
// The texts of the strings record from `entry`: first, second and third
// count the entry's fields of a kind in field order. The id is left 0.
CEContactStrings StringsFromEntry(const TSymbianPhonebookEntry &entry);

// After a write, each field of `entry` takes the id that a read of what the
// device was sent (`sent`, made as a read makes it) gives the same field: of
// the same kind and value, a field keeping the slot it names where it still
// holds it. So an edited field and every field of a contact added here are
// bound to their slots as a read binds them, and the next write finds them
// there. A field the device was not sent keeps its id.
void BindFieldsToSlots(TSymbianPhonebookEntry &entry, const TSymbianPhonebookEntry &sent);

// A field's place in a contact, by the model's kind and location.
struct TWinCEFieldPlace
{
    TFieldKind Kind = 0;
    int Location = 0;
};

// The field a speed dial's property identifier names; none for an
// identifier the program does not know (the speed dial stays empty).
std::optional<TWinCEFieldPlace> SpeedDialFieldOfProperty(quint16 propertyId);
// The property identifier a speed dial to a field of this kind and location
// is written with; the mobile number's for every field not listed.
quint16 SpeedDialPropertyOfField(TFieldKind kind, int location);
