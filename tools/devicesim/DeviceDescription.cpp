#include "DeviceDescription.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

std::uint32_t Number(const QJsonObject &object, const char *name)
{
    return std::uint32_t(object.value(QLatin1StringView(name)).toInteger());
}

void ReadSystem(const QJsonObject &o, RapiSystemInfo &s)
{
    s.ProcessorArchitecture = Number(o, "ProcessorArchitecture");
    s.PageSize = Number(o, "PageSize");
    s.MinimumApplicationAddress = Number(o, "MinimumApplicationAddress");
    s.MaximumApplicationAddress = Number(o, "MaximumApplicationAddress");
    s.ActiveProcessorMask = Number(o, "ActiveProcessorMask");
    s.NumberOfProcessors = Number(o, "NumberOfProcessors");
    s.ProcessorType = Number(o, "ProcessorType");
    s.AllocationGranularity = Number(o, "AllocationGranularity");
    s.ProcessorLevel = std::uint16_t(Number(o, "ProcessorLevel"));
    s.ProcessorRevision = std::uint16_t(Number(o, "ProcessorRevision"));
}

void ReadPower(const QJsonObject &o, RapiPowerStatus &p)
{
    p.ACLineStatus = std::uint8_t(Number(o, "ACLineStatus"));
    p.BatteryFlag = std::uint8_t(Number(o, "BatteryFlag"));
    p.BatteryLifePercent = std::uint8_t(Number(o, "BatteryLifePercent"));
    p.BatteryLifeTime = Number(o, "BatteryLifeTime");
    p.BackupBatteryFlag = std::uint8_t(Number(o, "BackupBatteryFlag"));
    p.BackupBatteryLifePercent = std::uint8_t(Number(o, "BackupBatteryLifePercent"));
    p.BackupBatteryLifeTime = Number(o, "BackupBatteryLifeTime");
}

void ReadMemory(const QJsonObject &o, RapiMemoryStatus &m)
{
    m.Length = sizeof(RapiMemoryStatus);
    m.MemoryLoad = Number(o, "MemoryLoad");
    m.TotalPhys = Number(o, "TotalPhys");
    m.AvailPhys = Number(o, "AvailPhys");
}

void ReadVersion(const QJsonObject &o, RapiVersionInfo &v)
{
    v.Size = sizeof(RapiVersionInfo);
    v.MajorVersion = Number(o, "MajorVersion");
    v.MinorVersion = Number(o, "MinorVersion");
    v.BuildNumber = Number(o, "BuildNumber");
    v.PlatformId = Number(o, "PlatformId");
    const QString csd = o.value(u"CSDVersion").toString().left(std::size(v.CSDVersion) - 1);
    std::copy_n(csd.utf16(), csd.size(), v.CSDVersion);
}

// A value: a string is a text, a number a 32-bit integer, an object
// {"Type": n, "Hex": "..."} raw bytes of any type (a text without its
// terminating zero, say).
DeviceRegistryValue ReadValue(const QString &name, const QJsonValue &json)
{
    DeviceRegistryValue value;
    value.Name = name;
    if (json.isString()) {
        value.Data = DeviceRegistryText(json.toString());
    } else if (json.isDouble()) {
        const auto number = std::uint32_t(json.toInteger());
        value.Type = 4;
        value.Data = QByteArray(reinterpret_cast<const char *>(&number), sizeof number);
    } else {
        const QJsonObject raw = json.toObject();
        value.Type = std::uint32_t(raw.value(u"Type").toInteger());
        value.Data = QByteArray::fromHex(raw.value(u"Hex").toString().toLatin1());
    }
    return value;
}

// A file's contents: a string as UTF-8, an object {"Base64": "..."} as its bytes.
QByteArray FileContents(const QJsonValue &json)
{
    if (json.isString())
        return json.toString().toUtf8();
    return QByteArray::fromBase64(json.toObject().value(u"Base64").toString().toLatin1());
}

} // namespace

QString DeviceKeyOf(const QString &path)
{
    return path.toUpper();
}

QByteArray DeviceRegistryText(const QString &text)
{
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0');
    return bytes;
}

bool DeviceDescription::LoadFromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = parseError.errorString();
        return false;
    }
    const QJsonObject root = document.object();
    *this = DeviceDescription();
    DeviceId = std::int32_t(root.value(u"DeviceId").toInteger(1));
    ReadSystem(root.value(u"System").toObject(), System);
    ReadPower(root.value(u"Power").toObject(), Power);
    ReadMemory(root.value(u"Memory").toObject(), Memory);
    ReadVersion(root.value(u"Version").toObject(), Version);
    const QJsonObject registry = root.value(u"Registry").toObject();
    for (auto key = registry.begin(); key != registry.end(); ++key) {
        DeviceRegistryKey &entry = Registry[DeviceKeyOf(key.key())];
        entry.Path = key.key();
        const QJsonObject values = key.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value)
            entry.Values.append(ReadValue(value.key(), value.value()));
    }
    const QJsonObject files = root.value(u"Files").toObject();
    for (auto f = files.begin(); f != files.end(); ++f) {
        FileNames.insert(f.key().toUpper(), f.key());
        Files.insert(f.key().toUpper(), FileContents(f.value()));
    }
    return true;
}
