#pragma once
// A played device as data: its id, its system, power, memory and version
// facts, its registry and its files, read from a JSON description.

#include "winmobile/RemoteAccessApi.h"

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

    // False, with `error` set, when the file is missing or not a description.
    bool LoadFromFile(const QString &path, QString *error);
};

// The key's path with the case the device ignores taken out.
QString DeviceKeyOf(const QString &path);
// A NUL-terminated UTF-16 text as the registry stores it.
QByteArray DeviceRegistryText(const QString &text);
