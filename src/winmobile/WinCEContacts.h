#pragma once
// The device's contacts database: one record is one contact. A record's
// properties fill the slots of a TCEContactRecord; the slots become fields
// of the kinds, locations and default marks the program's contact model
// uses, and a contact's fields go back into the slots by the device's rules
// (a few of each kind; numbers that find no slot of their kind take any
// free number slot). The back end stands below the contact model, so the
// contact travels as a TWinCEContact: its fields exactly as the model adds
// them, for whoever links both to copy across.

#include "link/core/DateTimeValue.h"
#include "winmobile/WinCEReader.h"

#include <QList>
#include <QString>

#include <optional>

// The property id numbers of a contact record's slots (the high 16 bits of a
// property id). A number's slot is also how the device's speed dials name it.
namespace WinCEProperty {
inline constexpr std::uint16_t PreferredNumber = 0x0050;
inline constexpr std::uint16_t Notes = 0x1000;
inline constexpr std::uint16_t Suffix = 0x3A05;
inline constexpr std::uint16_t FirstName = 0x3A06;
inline constexpr std::uint16_t BusinessPhone1 = 0x3A08;
inline constexpr std::uint16_t HomePhone1 = 0x3A09;
inline constexpr std::uint16_t LastName = 0x3A11;
inline constexpr std::uint16_t Company = 0x3A16;
inline constexpr std::uint16_t JobTitle = 0x3A17;
inline constexpr std::uint16_t Mobile1 = 0x3A1C;
inline constexpr std::uint16_t Mobile2 = 0x3A1D;
inline constexpr std::uint16_t Mobile3 = 0x3A1E;
inline constexpr std::uint16_t BusinessFax = 0x3A24;
inline constexpr std::uint16_t HomeFax = 0x3A25;
inline constexpr std::uint16_t HomePhone2 = 0x3A2F;
inline constexpr std::uint16_t Birthday = 0x4001;
inline constexpr std::uint16_t ExtraPhone = 0x4004;
inline constexpr std::uint16_t BusinessPhone2 = 0x4007;
inline constexpr std::uint16_t WebPage = 0x4008;
inline constexpr std::uint16_t Pager = 0x4009;
inline constexpr std::uint16_t DisplayText = 0x4013;
inline constexpr std::uint16_t HomeStreet = 0x4040;
inline constexpr std::uint16_t HomeCity = 0x4041;
inline constexpr std::uint16_t HomeState = 0x4042;
inline constexpr std::uint16_t HomePostalCode = 0x4043;
inline constexpr std::uint16_t HomeCountry = 0x4044;
inline constexpr std::uint16_t BusinessStreet = 0x4045;
inline constexpr std::uint16_t BusinessCity = 0x4046;
inline constexpr std::uint16_t BusinessState = 0x4047;
inline constexpr std::uint16_t BusinessPostalCode = 0x4048;
inline constexpr std::uint16_t BusinessCountry = 0x4049;
inline constexpr std::uint16_t OtherStreet = 0x404A;
inline constexpr std::uint16_t OtherCity = 0x404B;
inline constexpr std::uint16_t OtherState = 0x404C;
inline constexpr std::uint16_t OtherPostalCode = 0x404D;
inline constexpr std::uint16_t OtherCountry = 0x404E;
inline constexpr std::uint16_t Email1 = 0x4083;
inline constexpr std::uint16_t Email2 = 0x4093;
inline constexpr std::uint16_t Email3 = 0x40A3;
} // namespace WinCEProperty

// One contact field as the contact model takes it: kind and location by the
// model's numbers (location 0 general, 1 home, 2 business).
struct TWinCEContactField
{
    int Kind = 0;
    int Location = 0;
    // The property id number of the slot the field was read from; 0 for a
    // field the device has not given. A number goes back to its slot, so
    // that a write leaves the device's numbers where they were.
    std::uint16_t Slot = 0;
    QString Value; // the text; for a date (the birthday), empty
    TDateTime Date = 0; // the date of a date field
    bool DefaultCall = false;
    bool DefaultSMS = false;
    bool DefaultMMS = false;
    bool DefaultEmail = false;

    bool operator==(const TWinCEContactField &) const = default;
};

// One contact: the device's object id, the name the device shows, and the
// fields in the order they are added.
struct TWinCEContact
{
    std::int32_t ID = 0;
    QString DisplayName;
    QList<TWinCEContactField> Fields;

    // The value of the first field of `kind`; empty when there is none.
    QString FirstOfKind(int kind) const;
    // The date of the birthday field; 0 when there is none.
    TDateTime Birthday() const;
};

// The contact field kinds the records hold, by the contact model's numbers.
namespace WinCEKind {
inline constexpr int Telephone = 1;
inline constexpr int Mobile = 2;
inline constexpr int Fax = 3;
inline constexpr int Pager = 4;
inline constexpr int Email = 5;
inline constexpr int Url = 6;
inline constexpr int Note = 7;
inline constexpr int FirstName = 9;
inline constexpr int LastName = 10;
inline constexpr int Company = 11;
inline constexpr int JobTitle = 12;
inline constexpr int Street = 16;
inline constexpr int PostalCode = 17;
inline constexpr int City = 18;
inline constexpr int State = 19;
inline constexpr int Country = 20;
inline constexpr int Birthday = 25;
inline constexpr int Suffix = 27;
inline constexpr int ExtraNumber = 34;
} // namespace WinCEKind

namespace WinCELocation {
inline constexpr int General = 0;
inline constexpr int Home = 1;
inline constexpr int Business = 2;
} // namespace WinCELocation

struct TCEContactAddress
{
    QString Street, City, State, PostalCode, Country;
};

// One contact as the contacts database holds it.
struct TCEContactRecord
{
    QString FirstName, LastName, Suffix, DisplayText, JobTitle, Company;
    QString Mobile1, Mobile2, Mobile3, ExtraPhone;
    TDateTime Birthday = 0;
    QString Email1, Email2, Email3;
    QString HomeFax, HomePhone1, HomePhone2, Pager, WebPage;
    QString BusinessFax, BusinessPhone1, BusinessPhone2;
    TCEContactAddress Home, Business, Other;
    QString Notes;
    // Which number is the default for calls (WinCEPreferred).
    std::uint8_t PreferredNumber = 0;
};

// The PreferredNumber codes: the slot that is the default for calls.
namespace WinCEPreferred {
inline constexpr std::uint8_t BusinessPhone1 = 0;
inline constexpr std::uint8_t BusinessPhone2 = 1;
inline constexpr std::uint8_t HomePhone1 = 2;
inline constexpr std::uint8_t HomePhone2 = 3;
inline constexpr std::uint8_t Mobile1 = 4;
inline constexpr std::uint8_t Pager = 5;
inline constexpr std::uint8_t Mobile3 = 6;
inline constexpr std::uint8_t Mobile2 = 7;
inline constexpr std::uint8_t Mobile1Too = 8; // read like Mobile1
} // namespace WinCEPreferred

class TWinCEContacts : public TWinCEReader
{
public:
    TWinCEContacts();

    // The contact at `index`; none when its record cannot be read.
    std::optional<TWinCEContact> ReadContact(std::uint32_t index);
    // Writes `entry` into the record at `index` (a new record past the
    // last) and sets its ID to the record's object id, 0 when the device
    // refused it. False when the database is not open.
    bool WriteContact(std::uint32_t index, TWinCEContact &entry);

    // The record of the last contact read or written.
    TCEContactRecord Record;
};

// The record's slots as fields, in the order the contact takes them.
TWinCEContact ContactFromRecord(const TCEContactRecord &record);
// A contact's fields into the slots of a record.
TCEContactRecord RecordFromContact(const TWinCEContact &entry);
// The record's properties, as the contacts database is written. Written
// over a record the device holds (`replacing`), a text slot the record
// leaves empty is deleted there: a number or text the user took out does
// not stay on the device. The device's other properties stay as they are.
void BuildContactProperties(const TCEContactRecord &record, TCEPropertyBuffer &buffer, bool replacing = false);
// A record from the properties of one read.
TCEContactRecord ContactRecordFromProperties(const TCEPropertyBuffer &buffer);
