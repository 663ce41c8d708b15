#pragma once
// A played device as data: its id, its system, power, memory and version
// facts, its registry, its files, its special folders and its database
// volumes, read from a JSON description.

#include "winmobile/RemoteAccessApi.h"
#include "winmobile/llWMAgentRecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct DeviceRegistryValue
{
    QString Name;
    std::uint32_t Type = RapiRegText;
    QByteArray Data;
};

struct DeviceRegistryKey
{
    QString Path; // "HKLM\Software\Kestar", as the description spells it
    QList<DeviceRegistryValue> Values;
};

// One property of a database record: a number (of every type but texts and
// byte blocks) or bytes (a text as UTF-16 without its zero, a block as is).
struct DeviceProperty
{
    std::uint32_t PropId = 0;
    std::uint64_t Number = 0;
    QByteArray Bytes;

    std::uint16_t Type() const { return std::uint16_t(PropId & 0xFFFF); }
};

struct DeviceRecord
{
    std::uint32_t Oid = 0;
    QList<DeviceProperty> Properties;
};

struct DeviceDatabase
{
    std::uint32_t Oid = 0;
    QString Name;
    std::uint32_t Type = 0;
    QList<DeviceRecord> Records;
};

// A mounted database volume, or the object store under the name "System"
// (never listed among the volumes, reached by the all-zero volume id).
struct DeviceVolume
{
    QString Name;
    QList<DeviceDatabase> Databases;
};

inline constexpr char16_t DeviceObjectStore[] = u"System";

// A contact as the device library serves it.
struct DeviceLibraryContact
{
    std::uint32_t Oid = 0;
    double Birthday = 0; // days since 30 December 1899
    CEContactStrings Strings;
    QString Picture; // the device file holding its picture; empty for none
};

// The device library on an operating-system-5 device: whether it is
// there, its general information text, and what its functions serve.
struct DeviceLibrary
{
    bool Installed = false;
    QString GeneralInfo;
    QList<DeviceLibraryContact> Contacts;
    QList<CESpeedDialRecord> SpeedDials;
};

struct DeviceDescription
{
    std::int32_t DeviceId = 1;
    RapiSystemInfo System{};
    RapiPowerStatus Power{};
    RapiMemoryStatus Memory{};
    RapiVersionInfo Version{};
    // Keyed by the upper-case path: the device's names ignore case.
    QMap<QString, DeviceRegistryKey> Registry;
    QMap<QString, QString> FileNames; // upper-case path -> path as given
    QMap<QString, QByteArray> Files; // upper-case path -> contents
    QMap<std::int32_t, QString> SpecialFolders; // folder number -> path
    QList<DeviceVolume> Volumes; // in the order they are listed
    std::uint32_t NextOid = 0x10000; // the next object id the device hands out
    DeviceLibrary Library;

    // False, with `error` set, when the file is missing or not a description.
    bool LoadFromFile(const QString &path, QString *error);
};

// The key's path with the case the device ignores taken out.
QString DeviceKeyOf(const QString &path);
// A NUL-terminated UTF-16 text as the registry stores it.
QByteArray DeviceRegistryText(const QString &text);
