// The played device's registry: keys by path, values in their stored order.

#include "PlayedDevice.h"

#include <algorithm>
#include <cstring>

namespace {

// Answers registry calls for the played device out of device_->Registry. OpenKey joins a parent
// handle and a sub key into a path, looks it up in the form DeviceKeyOf gives, and hands out a
// number that keys_ maps back to that form; the value calls find their key again through
// KeyPathLocked. Root handles work without being opened. OpenKey, CloseKey and the value calls
// hold mutex_ throughout, and all but CloseKey answer RegistryNotConnected unless LiveLocked
// agrees.
constexpr RapiResult RegistryInvalidHandle = 6;
constexpr RapiResult RegistryNotConnected = 1167;
constexpr RapiResult RegistryNoMoreItems = 259;

QString RegistryText(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

QString RootName(RapiHandle root)
{
    switch (root) {
    case RapiCurrentUser:
        return QStringLiteral("HKCU");
    case RapiLocalMachine:
        return QStringLiteral("HKLM");
    default:
        return QString();
    }
}

// Names match without regard to case, so "Owner" and "OWNER" are one value. Gives -1 when none
// matches.
qsizetype IndexOfValue(const DeviceRegistryKey &key, const QString &name)
{
    const auto found = std::find_if(key.Values.begin(), key.Values.end(), [&](const DeviceRegistryValue &v) {
        return v.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == key.Values.end() ? -1 : found - key.Values.begin();
}

} // namespace

// The caller must hold mutex_. An empty root name means the handle is no root, so it is looked up
// among the opened keys; nullopt means it is neither.
std::optional<QString> PlayedDevice::KeyPathLocked(RapiHandle key) const
{
    const QString root = RootName(key);
    if (!root.isEmpty())
        return root;
    const auto open = keys_.find(key);
    if (open == keys_.end())
        return std::nullopt;
    return *open;
}

RapiResult PlayedDevice::OpenKey(RapiHandle parent, const char16_t *subKey, bool create, RapiHandle *result,
                                 std::uint32_t *disposition)
{
    QMutexLocker lock(&mutex_);
    if (!LiveLocked())
        return RegistryNotConnected;
    const std::optional<QString> parentPath = KeyPathLocked(parent);
    if (!parentPath || !result)
        return RegistryInvalidHandle;
    const QString sub = RegistryText(subKey);
    // HKCU with "Software" gives HKCU\Software. A null or empty sub key stands for the parent
    // itself and yields one more handle to it, to be closed separately.
    const QString path = sub.isEmpty() ? *parentPath : *parentPath + u'\\' + sub;
    const QString key = DeviceKeyOf(path);
    // A root counts as existing even when nothing is stored under it.
    const bool exists = device_->Registry.contains(key) || (!RootName(parent).isEmpty() && sub.isEmpty());
    if (!exists) {
        if (!create)
            return RapiNotFound;
        device_->Registry[key].Path = path;
    }
    if (disposition)
        *disposition = exists ? 2 : 1; // opened an existing key : made a new one
    *result = nextHandle_++;
    keys_.insert(*result, key);
    return RapiSuccess;
}

RapiResult PlayedDevice::CloseKey(RapiHandle key)
{
    QMutexLocker lock(&mutex_);
    // OpenKey did not hand out the roots, so closing one succeeds and changes nothing.
    if (!RootName(key).isEmpty())
        return RapiSuccess;
    return keys_.remove(key) ? RapiSuccess : RegistryInvalidHandle;
}

RapiResult PlayedDevice::ValueCount(RapiHandle key, std::uint32_t *count)
{
    QMutexLocker lock(&mutex_);
    if (!LiveLocked())
        return RegistryNotConnected;
    const std::optional<QString> path = KeyPathLocked(key);
    if (!path)
        return RegistryInvalidHandle;
    // value() gives an empty key when none is stored: a bare root counts 0 values, and asking adds
    // no entry.
    if (count)
        *count = std::uint32_t(device_->Registry.value(DeviceKeyOf(*path)).Values.size());
    return RapiSuccess;
}

RapiResult PlayedDevice::EnumValue(RapiHandle key, std::uint32_t index, char16_t *name,
                                   std::uint32_t *nameLength, std::uint32_t *type, std::uint8_t *data,
                                   std::uint32_t *dataLength)
{
    QMutexLocker lock(&mutex_);
    if (!LiveLocked())
        return RegistryNotConnected;
    const std::optional<QString> path = KeyPathLocked(key);
    if (!path)
        return RegistryInvalidHandle;
    const QList<DeviceRegistryValue> values = device_->Registry.value(DeviceKeyOf(*path)).Values;
    if (index >= std::uint32_t(values.size()))
        return RegistryNoMoreItems;
    const DeviceRegistryValue &value = values.at(index);
    // Name and data each fit the caller's room, the name with its zero, or
    // nothing is written.
    if (!name || !nameLength || std::uint32_t(value.Name.size()) + 1 > *nameLength)
        return RapiMoreData;
    // With room for 4 bytes and 10 stored, dataLength comes back as 10, so the caller can return
    // with enough room. A null data asks for the size alone.
    if (data && (!dataLength || std::uint32_t(value.Data.size()) > *dataLength)) {
        if (dataLength)
            *dataLength = std::uint32_t(value.Data.size());
        return RapiMoreData;
    }
    // The room needed includes the closing zero, the length given back does not: "Owner" needs 6
    // and reports 5.
    std::copy_n(value.Name.utf16(), value.Name.size(), name);
    name[value.Name.size()] = u'\0';
    *nameLength = std::uint32_t(value.Name.size());
    if (type)
        *type = value.Type;
    if (data)
        std::memcpy(data, value.Data.constData(), value.Data.size());
    if (dataLength)
        *dataLength = std::uint32_t(value.Data.size());
    return RapiSuccess;
}

RapiResult PlayedDevice::SetValue(RapiHandle key, const char16_t *name, std::uint32_t type,
                                  const std::uint8_t *data, std::uint32_t size)
{
    QMutexLocker lock(&mutex_);
    if (!LiveLocked())
        return RegistryNotConnected;
    const std::optional<QString> path = KeyPathLocked(key);
    if (!path || (!data && size != 0))
        return RegistryInvalidHandle;
    // operator[] makes the entry if none is stored, as for a root not written to before, so its
    // Path has to be filled in.
    DeviceRegistryKey &entry = device_->Registry[DeviceKeyOf(*path)];
    if (entry.Path.isEmpty())
        entry.Path = *path;
    DeviceRegistryValue value{RegistryText(name), type,
                              QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))};
    const qsizetype at = IndexOfValue(entry, value.Name);
    // Replacing in place keeps the value's index for EnumValue, while a new name goes to the end.
    // The new spelling and type replace the old ones too.
    if (at < 0)
        entry.Values.append(value);
    else
        entry.Values[at] = value;
    return RapiSuccess;
}
