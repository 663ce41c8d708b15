#pragma once
// The coding between a contact field's set of field-type UIDs (what the phone
// stores) and the three facts the contact model works with: the field kind,
// the location (general, home, business) and the voice-dial flag; the vCard
// type the phone expects for each kind, and each kind's built-in label.
// Pure functions of their arguments.

#include "link/core/IntegerList.h"

#include <QString>

// The field-type UIDs of one field: kept without duplicates (AddUnique,
// Remove), order without meaning. UIDs not known here are kept as the phone
// sent them until the kind is set again.
using TFieldList = TIntegerList;

// 0 unknown, 1 to 49 (see FieldKind).
using TFieldKind = quint8;

namespace FieldKind {
enum : TFieldKind {
    Unknown = 0,
    Telephone = 1,
    Mobile = 2,
    Fax = 3,
    Pager = 4,
    Email = 5,
    WebAddress = 6,
    Note = 7,
    Unlabelled8 = 8,
    FirstName = 9,
    LastName = 10,
    Company = 11,
    JobTitle = 12,
    Dtmf = 13,
    PostOfficeBox = 14,
    AddressExtension = 15,
    Street = 16,
    PostalCode = 17,
    City = 18,
    Region = 19,
    Country = 20,
    OneLineAddress = 21,
    RingingTone = 22,
    Picture = 23,
    PictureFile = 24,
    Birthday = 25,
    MiddleName = 26,
    NameSuffix = 27,
    NamePrefix = 28,
    UserId = 29,
    Unlabelled30 = 30,
    WebCall = 31,
    Nickname = 32,
    VideoCall = 33,
    Unlabelled34 = 34,
    InternetTelephone = 35,
    PushToTalk = 36,
    ShareView = 37,
    Sip = 38,
    Unlabelled39 = 39,
    Unlabelled40 = 40,
    Unlabelled41 = 41,
    Unlabelled42 = 42,
    Spouse = 43,
    Children = 44,
    Anniversary = 45,
    Assistant = 46,
    AssistantTelephone = 47,
    Department = 48,
    CarTelephone = 49,
    Last = CarTelephone,
};
} // namespace FieldKind

// Locations: 0 general, 1 home, 2 business; lookups also take 3, any.
namespace FieldLocation {
enum : int { General = 0, Home = 1, Business = 2, Any = 3 };
}

// UIDs the model itself reads or writes beyond the kind table.
namespace FieldUid {
constexpr qint32 Home = 0x100039db;
constexpr qint32 Business = 0x100039da;
constexpr qint32 VoiceDial = 0x10006646;
// Put on an address part at the general location; also the default-for-call
// and default-for-e-mail mark.
constexpr qint32 GeneralAddressOrDefault = 0x10003e70;
constexpr qint32 DefaultSMS = 0x101f4cf1;
constexpr qint32 DefaultMMS = 0x101f4cf2;
constexpr qint32 DefaultVideoCall = 0x101f85a6;
constexpr qint32 DefaultInternet = 0x101f8863;
constexpr qint32 DefaultPTT = 0x101f8842;
} // namespace FieldUid

namespace VCardType {
constexpr qint32 Picture = 0x10004027;
constexpr qint32 OneLineAddress = 0x10004022;
constexpr qint32 Unknown = 0x10004032;
} // namespace VCardType

// The kind of a UID set: ordered rules, the last match winning. The raw
// decoding: a field refines pictures and addresses by its vCard type.
TFieldKind GetFieldKind(const TFieldList &types);
// Replaces the kind UIDs by those of `kind` (none for 0, 8, 34 and unknown
// kinds); keeps location and voice dial, drops every other UID. One change
// of the list.
void SetFieldKind(TFieldList &types, TFieldKind kind);
// Kinds 8 and 34: known kinds that no UID stands for, so a UID set cannot
// say them (it decodes as unknown). A field keeps such a kind beside its set.
bool IsKindWithoutUids(TFieldKind kind);
// 1 home (also when both location UIDs are there), 2 business, else 0.
int GetFieldLocation(const TFieldList &types);
// 0 also puts the general-address UID on an address part; values other than
// 0 to 2 change nothing.
void SetFieldLocation(TFieldList &types, int location);
bool GetVoiceDialFlag(const TFieldList &types);
void SetVoiceDialFlag(TFieldList &types, bool flag);
// The vCard type of the raw decoded kind on a model (ringing tones depend on
// the model family).
qint32 GetVCardFieldType(const TFieldList &types, int modelNumber);
qint32 VCardFieldTypeOfKind(TFieldKind kind, int modelNumber);

// Kinds 14 to 20: the parts of a postal address.
constexpr bool IsAddressPartKind(int kind) { return kind >= FieldKind::PostOfficeBox && kind <= FieldKind::Country; }

// The built-in label of a kind at a location (translatable); empty for
// location 3 (and any other outside 0 to 2), for kinds without a label and
// for the picture kinds.
QString BuiltInFieldLabel(TFieldKind kind, int location);
// The same label untranslated: the one a phone keeps, whatever language the
// program speaks.
QString NativeFieldLabel(TFieldKind kind, int location);

// A field's label as the user reads it. Many phones report the built-in
// labels in English whatever language they speak: a label that is one of
// the kind's built-in labels word for word (as the phone keeps labels,
// without full stops and the like) is shown in the program's language. A
// label in the phone's or the user's own words is shown as it is. Only for showing: the phone's label itself stays what it was, so a
// contact opened and closed writes nothing.
QString ShownFieldLabel(TFieldKind kind, const QString &label);
