/*
 * Turns a JSON text into the in-memory description that PlayedDevice answers from. LoadFromFile
 * drives the work: it parses the file, resets the object, then fills it section by section,
 * through the readers above it or straight into its maps. A missing section or a value of the
 * wrong kind does not fail the load, because Qt's JSON getters then yield empty or zero. The
 * readers of volumes and of the library share the NextOid counter, so their order matters.
 * Registry and file entries are keyed by upper-case path, so a lookup must fold its path the same
 * way.
 */
#include "DeviceDescription.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>

namespace {

// A missing, non-numeric or fractional value gives 0. The cast keeps the low 32 bits, so a
// description may write -1 for 0xFFFFFFFF. The narrower fields cut the result again: 255 fits a
// byte, 256 becomes 0.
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
    // The length is ours and not read from the JSON: PlayedDevice::MemoryStatus copies the whole
    // record over the caller's, whose Length must still equal this size afterwards.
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
    // Cut to leave room for the terminator. The copy below writes no zero itself; it relies on
    // LoadFromFile having zeroed the record, so the units after the text are already 0.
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
        // Type keeps its default, RapiRegText, and the data includes the terminating zero. A text
        // that must lack it has to use the raw object form.
        value.Data = DeviceRegistryText(json.toString());
    } else if (json.isDouble()) {
        // Stored as four bytes in the host's order: 258 becomes 02 01 00 00 on a little-endian
        // machine. Negative numbers wrap, so -1 gives FF FF FF FF.
        const auto number = std::uint32_t(json.toInteger());
        value.Type = 4;
        value.Data = QByteArray(reinterpret_cast<const char *>(&number), sizeof number);
    } else {
        // Anything else ends up here too: for true, null or an array, toObject() is empty, which
        // gives type 0 and no data.
        const QJsonObject raw = json.toObject();
        value.Type = std::uint32_t(raw.value(u"Type").toInteger());
        value.Data = QByteArray::fromHex(raw.value(u"Hex").toString().toLatin1());
    }
    return value;
}

// A file's contents: a string as UTF-8, an object {"Base64": "..."} as its bytes.
QByteArray FileContents(const QJsonValue &json)
{
    // Text goes in without a byte-order mark or terminator. Contents that are not valid UTF-8 need
    // the Base64 form; a value that is neither string nor object gives an empty file.
    if (json.isString())
        return json.toString().toUtf8();
    return QByteArray::fromBase64(json.toObject().value(u"Base64").toString().toLatin1());
}

// A FILETIME (100 ns since 1601, UTC) from an ISO date-time text.
std::uint64_t FileTimeOf(const QString &text)
{
    // Returns 0 for a text that does not parse, so a missing date reads as 0 and not as an error.
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        return 0;
    // This keeps the clock reading and changes only the zone. Without it a text with no zone would
    // count as local time, and the result would depend on the machine running the simulator.
    value.setTimeZone(QTimeZone::utc());
    constexpr qint64 msecsFrom1601To1970 = 11644473600000;
    // Milliseconds are shifted to the 1601 epoch first, then scaled to 100 ns units.
    // 1970-01-01T00:00:00 has 0 ms since 1970, so it gives 11644473600000 * 10000 =
    // 116444736000000000.
    return std::uint64_t(value.toMSecsSinceEpoch() + msecsFrom1601To1970) * 10000;
}

// A property: ["3A06", 31, "text"]: the id number in hex, the type, and the
// value: a number, a text (type 31), an ISO date-time (64) or hex bytes (65).
DeviceProperty ReadProperty(const QJsonArray &json)
{
    DeviceProperty property;
    const auto type = std::uint16_t(json.at(1).toInteger());
    // The id fills the high 16 bits and the type the low 16, where DeviceProperty::Type() finds it
    // again: "3A06" with type 31 gives 0x3A06001F. An id that is not hex counts as 0.
    property.PropId = json.at(0).toString().toUInt(nullptr, 16) << 16 | type;
    const QJsonValue value = json.at(2);
    switch (type) {
    case RapiPropText: {
        const QString text = value.toString();
        // Two bytes for each UTF-16 unit and no terminating zero, unlike DeviceRegistryText.
        // QByteArray copies the bytes, so they outlive the local text.
        property.Bytes = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        break;
    }
    case RapiPropFileTime:
        property.Number = FileTimeOf(value.toString());
        break;
    case RapiPropBlob:
        property.Bytes = QByteArray::fromHex(value.toString().toLatin1());
        break;
    default:
        // Every other type is kept as a 64-bit number whatever its own width. A negative value is
        // sign-extended, so -1 fills all 64 bits.
        property.Number = std::uint64_t(value.toInteger());
        break;
    }
    return property;
}

// "Volumes": [{"Name": "...", "Databases": {"name": {"Type": n, "Records":
// [{"Oid": n, "Properties": [...]}]}}}]; object ids left out are handed out
// in order.
void ReadVolumes(const QJsonArray &json, DeviceDescription &device)
{
    // Builds the whole tree first and numbers it afterwards. The references from emplaceBack stay
    // good because a list does not grow while a reference to its last element is in use.
    for (const QJsonValue &volumeJson : json) {
        DeviceVolume &volume = device.Volumes.emplaceBack();
        volume.Name = volumeJson[u"Name"].toString();
        const QJsonObject databases = volumeJson[u"Databases"].toObject();
        // QJsonObject iterates in key order, so databases are listed, and later numbered, by name
        // and not by their place in the file.
        for (auto d = databases.begin(); d != databases.end(); ++d) {
            DeviceDatabase &database = volume.Databases.emplaceBack();
            database.Name = d.key();
            database.Type = std::uint32_t(d.value()[u"Type"].toInteger());
            for (const QJsonValue &recordJson : d.value()[u"Records"].toArray()) {
                DeviceRecord &record = database.Records.emplaceBack();
                record.Oid = std::uint32_t(recordJson[u"Oid"].toInteger());
                for (const QJsonValue &property : recordJson[u"Properties"].toArray())
                    record.Properties.append(ReadProperty(property.toArray()));
            }
        }
    }
    // All given ids are scanned before any is handed out, as a given id may come after a record
    // without one. With 0x10005 as the highest given id, NextOid becomes 0x10006; given ids below
    // 0x10000 leave it at its start.
    std::uint32_t highest = device.NextOid;
    for (DeviceVolume &volume : device.Volumes) {
        for (DeviceDatabase &database : volume.Databases) {
            for (DeviceRecord &record : database.Records)
                highest = std::max(highest, record.Oid + 1);
        }
    }
    device.NextOid = highest;
    for (DeviceVolume &volume : device.Volumes) {
        for (DeviceDatabase &database : volume.Databases) {
            // A database takes its id before its own records do. From 0x10006, the first database
            // gets 0x10006 and its first record without an id gets 0x10007.
            database.Oid = device.NextOid++;
            for (DeviceRecord &record : database.Records) {
                // Zero marks an id left out of the JSON; given ids are kept as they are.
                if (record.Oid == 0)
                    record.Oid = device.NextOid++;
            }
        }
    }
}

// The contact strings' slots by name, in their order.
constexpr const char *LibrarySlotNames[] = {
    "BusinessFax", "Company", "Email1", "Mobile1", "Pager", "BusinessPhone1", "JobTitle", "HomePhone1", "Email2",
    "Email3", "HomePhone2", "HomeFax", "Mobile3", "ExtraNumber", "WebPage", "BusinessPhone2", "FirstName",
    "MiddleName", "LastName", "Suffix", "HomeStreet", "HomeCity", "HomeState", "HomePostalCode", "HomeCountry",
    "OtherStreet", "OtherCity", "OtherState", "OtherPostalCode", "OtherCountry", "BusinessStreet", "BusinessCity",
    "BusinessState", "BusinessPostalCode", "BusinessCountry", "Mobile2", "DisplayText", "Note", "ReadCompany",
    "ReadFirstName", "ReadLastName"};
// The position in this table is also the index into CEContactStrings::Texts. The assertion checks
// only the count, so a reordered name would still compile and fill the wrong slot.
static_assert(std::size(LibrarySlotNames) == CEContactStrings::SlotCount);

// "Library": {"Installed": true, "GeneralInfo": "...", "Contacts": [{"Oid": n,
// "Birthday": "1980-05-17", "Picture": "\\Temp\\a.jpg", "Strings": {slot: text}}],
// "SpeedDials": [{"Position": 2, "Name": "...", "Number": "..."}]}
void ReadLibrary(const QJsonObject &json, DeviceDescription &device)
{
    DeviceLibrary &library = device.Library;
    library.Installed = json.value(u"Installed").toBool();
    library.GeneralInfo = json.value(u"GeneralInfo").toString();
    for (const QJsonValue &c : json.value(u"Contacts").toArray()) {
        DeviceLibraryContact contact;
        contact.Oid = std::uint32_t(c[u"Oid"].toInteger());
        const QDate birthday = QDate::fromString(c[u"Birthday"].toString(), Qt::ISODate);
        // Whole days, as the library's contacts hold them: 1980-05-17 gives 29358. A missing or
        // unreadable date gives 0.
        contact.Birthday = birthday.isValid() ? double(QDate(1899, 12, 30).daysTo(birthday)) : 0;
        contact.Picture = c[u"Picture"].toString();
        const QJsonObject strings = c[u"Strings"].toObject();
        // Every slot is assigned, with an empty text where the JSON has no entry. Names in the
        // JSON that are not in the table are ignored.
        for (int slot = 0; slot < CEContactStrings::SlotCount; ++slot)
            contact.Strings.Texts[slot] = strings.value(QLatin1StringView(LibrarySlotNames[slot])).toString();
        library.Contacts.append(contact);
    }
    for (const QJsonValue &d : json.value(u"SpeedDials").toArray()) {
        library.SpeedDials.append(CESpeedDialRecord{std::uint8_t(d[u"Position"].toInteger()),
                                                    d[u"Name"].toString(), d[u"Number"].toString()});
    }
    // Carries on from the NextOid that ReadVolumes left. A given id moves the counter past itself,
    // so after a contact with 0x20000 the next one without an id gets at least 0x20001. ObjectId
    // is copied last, once the id is settled.
    for (DeviceLibraryContact &contact : library.Contacts) {
        if (contact.Oid == 0)
            contact.Oid = device.NextOid++;
        device.NextOid = std::max(device.NextOid, contact.Oid + 1);
        contact.Strings.ObjectId = contact.Oid;
    }
}

} // namespace

// Used for storing registry keys and meant for looking them up, since both sides must fold alike
// to meet.
QString DeviceKeyOf(const QString &path)
{
    return path.toUpper();
}

QByteArray DeviceRegistryText(const QString &text)
{
    // The explicit length keeps any zero units inside the text. "AB" gives six bytes, terminator
    // included, and an empty text gives just the two zero bytes.
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0');
    return bytes;
}

// `error` must not be null, as the failure paths write to it unchecked. Both of them return before
// the object is touched, so a failed load leaves the earlier description whole.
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
    // The reset that follows is needed because the readers append to lists and count on zeroed
    // records; without it a second load would mix two devices.
    const QJsonObject root = document.object();
    *this = DeviceDescription();
    // Only an absent or non-integer id falls back to 1; an explicit 0 stays 0, which is also what
    // PlayedDevice::DeviceId reports for a detached device.
    DeviceId = std::int32_t(root.value(u"DeviceId").toInteger(1));
    ReadSystem(root.value(u"System").toObject(), System);
    ReadPower(root.value(u"Power").toObject(), Power);
    ReadMemory(root.value(u"Memory").toObject(), Memory);
    ReadVersion(root.value(u"Version").toObject(), Version);
    const QJsonObject registry = root.value(u"Registry").toObject();
    for (auto key = registry.begin(); key != registry.end(); ++key) {
        // Finds or creates the entry, so keys that differ only in case share one: their values are
        // gathered together and Path takes the spelling met last.
        DeviceRegistryKey &entry = Registry[DeviceKeyOf(key.key())];
        entry.Path = key.key();
        const QJsonObject values = key.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value)
            entry.Values.append(ReadValue(value.key(), value.value()));
    }
    const QJsonObject files = root.value(u"Files").toObject();
    for (auto f = files.begin(); f != files.end(); ++f) {
        // Both maps get the same key, so a path's spelling and its contents can be found from one
        // another. Of two paths differing only in case, the later one replaces the earlier in
        // both.
        FileNames.insert(f.key().toUpper(), f.key());
        Files.insert(f.key().toUpper(), FileContents(f.value()));
    }
    const QJsonObject folders = root.value(u"SpecialFolders").toObject();
    // JSON keys are texts, so folder numbers are written as decimal strings; one that is not a
    // number counts as 0.
    for (auto f = folders.begin(); f != folders.end(); ++f)
        SpecialFolders.insert(f.key().toInt(), f.value().toString());
    // Volumes go before the library: ReadVolumes raises NextOid above the ids given to records,
    // and ReadLibrary numbers contacts from there.
    ReadVolumes(root.value(u"Volumes").toArray(), *this);
    ReadLibrary(root.value(u"Library").toObject(), *this);
    return true;
}
