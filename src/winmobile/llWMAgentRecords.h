#pragma once
// The fixed-size records that pass between the program and the device
// library, each a small struct written to and read from a zero-filled
// little-endian byte array of its kind's size. Texts are UTF-16 with a
// terminating zero; a text that does not fit its place is cut so that the
// zero still does. Reading never looks past a record's size or a text's
// place.

#include "link/core/DateTimeValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// Record kinds, as the device library's functions take and give them.
namespace CERecordKind {
inline constexpr int GeneralInfo = 0; // a zero-terminated text
inline constexpr int PictureRequest = 1;
inline constexpr int ItemRequest = 2;
inline constexpr int ContactData = 6;
inline constexpr int ContactStrings = 7;
inline constexpr int ContactIdList = 8;
inline constexpr int SpeedDialRecord = 10;
inline constexpr int SpeedDialDeleteList = 11;
inline constexpr int NoInput = 12;
} // namespace CERecordKind

// The size of a record kind; 0 for the general information and no input,
// -1 for an unknown kind.
qsizetype CERecordSize(int kind);

// An item count, a contact by number and id, or an operation's result.
struct CEItemRequest
{
    static constexpr std::uint8_t Contacts = 100;

    std::uint8_t ItemKind = 0;
    std::uint32_t ItemNumber = 0; // 1-based; a count or a result in answers
    std::uint32_t ObjectId = 0;

    QByteArray ToBytes() const;
    static CEItemRequest FromBytes(const QByteArray &bytes);
};

struct CEContactData
{
    TDateTime Birthday = 0;
    std::int32_t Contact = 0; // the device's object id; 0 or below for a new contact

    QByteArray ToBytes() const;
    static CEContactData FromBytes(const QByteArray &bytes);
};

// A device file for a picture or the speed dials, and a contact's picture
// to set or remove.
struct CEPictureRequest
{
    QString Path;
    bool Remove = false;
    std::uint32_t ObjectId = 0;

    QByteArray ToBytes() const;
    static CEPictureRequest FromBytes(const QByteArray &bytes);
};

struct CEContactIdList
{
    static constexpr int MaxIds = 1000;

    QList<std::uint32_t> Ids; // up to MaxIds
    std::uint32_t First = 0; // 1-based item numbers asked for
    std::uint32_t Last = 0;

    QByteArray ToBytes() const;
    static CEContactIdList FromBytes(const QByteArray &bytes);
};

struct CESpeedDialRecord
{
    std::uint8_t Position = 0; // 2 to 9
    QString Name;
    QString Number;

    QByteArray ToBytes() const;
    static CESpeedDialRecord FromBytes(const QByteArray &bytes);
};

// Which speed dials to delete: positions 2 to 9.
struct CESpeedDialDeleteList
{
    std::array<bool, 100> Delete{};

    QByteArray ToBytes() const;
    static CESpeedDialDeleteList FromBytes(const QByteArray &bytes);
};

// All texts of one contact, each in its slot at a fixed offset.
struct CEContactStrings
{
    enum Slot {
        BusinessFax, Company, Email1, Mobile1, Pager, BusinessPhone1, JobTitle, HomePhone1, Email2, Email3,
        HomePhone2, HomeFax, Mobile3, ExtraNumber, WebPage, BusinessPhone2, FirstName, MiddleName, LastName,
        Suffix, HomeStreet, HomeCity, HomeState, HomePostalCode, HomeCountry, OtherStreet, OtherCity, OtherState,
        OtherPostalCode, OtherCountry, BusinessStreet, BusinessCity, BusinessState, BusinessPostalCode,
        BusinessCountry, Mobile2, DisplayText, Note,
        // Filled by the device only; on reading each wins over its
        // namesake above when it is not empty.
        ReadCompany, ReadFirstName, ReadLastName,
        SlotCount
    };

    // The byte offset of a slot; it reaches to the next slot's offset (the
    // last to the record's end).
    static std::uint32_t Offset(Slot slot);
    // The most characters a slot holds before its terminating zero.
    static qsizetype Capacity(Slot slot);

    std::uint32_t ObjectId = 0;
    std::array<QString, SlotCount> Texts;

    QString &operator[](Slot slot) { return Texts[slot]; }
    const QString &operator[](Slot slot) const { return Texts[slot]; }
    // The company, first and last name as read: the device's own slot when
    // it is filled, else the written one.
    QString CompanyRead() const;
    QString FirstNameRead() const;
    QString LastNameRead() const;

    QByteArray ToBytes() const;
    static CEContactStrings FromBytes(const QByteArray &bytes);
};

// The device's general information, split from its " - " text.
struct TCEGeneralInfo
{
    QString Part1;
    QString Model;
    QString SoftwareVersion;
    QString Identity; // serves as the device's IMEI
    QString Part5;

    bool operator==(const TCEGeneralInfo &) const = default;

    // Four parts, each up to the next " - " (or empty, the text then losing
    // its first two characters), and the rest as the fifth.
    static TCEGeneralInfo Split(QString text);
    // The text of an answer: UTF-16 up to its first zero within the
    // answer's bytes.
    static QString TextOf(const QByteArray &answer);
};
