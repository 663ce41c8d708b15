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

// One contact field as the contact model takes it: kind and location by the
// model's numbers (location 0 general, 1 home, 2 business).
struct TWinCEContactField
{
    int Kind = 0;
    int Location = 0;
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
// The record's properties, as the contacts database is written.
void BuildContactProperties(const TCEContactRecord &record, TCEPropertyBuffer &buffer);
// A record from the properties of one read.
TCEContactRecord ContactRecordFromProperties(const TCEPropertyBuffer &buffer);
