// The played device's property databases: volumes listed and mounted by
// name, databases found and opened on them, records sought, read into the
// caller's buffer, written and deleted. Changes last until the next load.

#include "PlayedDevice.h"

#include <algorithm>
#include <cstring>

namespace {

// Plays a device's record store in memory, on the volume list held in device_. A caller gets a
// volume id from EnumVolumes or MountVolume, turns it into a search or database handle, places the
// database's cursor with Seek and then calls ReadRecord; writes and deletes name their record by
// id and need no cursor. Each public call locks mutex_, runs StartDatabaseCallLocked and resolves
// its id or handle before it touches data. Errors go through Fail, while the return value shows
// failure as false, 0 or RapiInvalidHandle.
constexpr std::uint32_t DatabaseErrorNotFound = 2;
constexpr std::uint32_t DatabaseErrorInvalidHandle = 6;
constexpr std::uint32_t DatabaseErrorNoMore = 18;
constexpr std::uint32_t DatabaseErrorBadArgument = 87;
constexpr std::uint32_t DatabaseErrorFull = 112;

// The volume id the device hands out for the volume at `index` of its list.
RapiVolumeId VolumeIdOf(qsizetype index)
{
    // The +1 keeps the first word above zero, so index 0 gives {1, 0x4D495344, 0, 0}, which can't
    // be mistaken for the all-zero id of the object store. VolumeOfLocked rebuilds this id to
    // check what a caller passes, so both must change together.
    return RapiVolumeId{{std::uint32_t(index + 1), 0x4D495344u, 0, 0}};
}

// An id with all bits set names no volume. EnumVolumes takes it as the request to start from the
// beginning of the list.
bool IsNoVolume(const RapiVolumeId *volume)
{
    return std::all_of(std::begin(volume->Data), std::end(volume->Data), [](std::uint32_t d) { return d == ~0u; });
}

// The object store has a fixed id of all zeros instead of one made by VolumeIdOf, so
// VolumeOfLocked finds it by name and not by index.
bool IsObjectStore(const RapiVolumeId *volume)
{
    return std::all_of(std::begin(volume->Data), std::end(volume->Data), [](std::uint32_t d) { return d == 0; });
}

bool IsObjectStoreName(const QString &name)
{
    return name.compare(QStringView(DeviceObjectStore), Qt::CaseInsensitive) == 0;
}

QString DatabaseText(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The bytes a text or block property keeps after the values.
qsizetype DataSizeOf(const DeviceProperty &property)
{
    // Text is kept without its terminator, so two bytes are added for the closing char16_t zero:
    // "Hi" is 4 bytes in Bytes and takes 6 in the block. Blobs carry their size in the value and
    // need nothing extra. ReadRecord uses this both to size the block and to step through it, so
    // the two passes agree.
    switch (property.Type()) {
    case RapiPropText:
        return property.Bytes.size() + 2;
    case RapiPropBlob:
        return property.Bytes.size();
    default:
        return 0;
    }
}

// A property from the caller's block of values and data, trusted as a
// device trusts its caller's memory.
DeviceProperty PropertyFromCaller(const RapiPropVal &value, const std::uint8_t *block)
{
    DeviceProperty property;
    // The id must be set before the switch, since Type() is asked of the property itself.
    property.PropId = value.PropId;
    switch (property.Type()) {
    case RapiPropShort:
        // Signed values are widened with their sign, so -1 becomes 64 one-bits. ReadRecord cuts
        // the number back to 16 or 32 bits, which gives the caller the same -1 again.
        property.Number = std::uint64_t(std::int64_t(value.Value.Short));
        break;
    case RapiPropUShort:
        property.Number = value.Value.UShort;
        break;
    case RapiPropLong:
        property.Number = std::uint64_t(std::int64_t(value.Value.Long));
        break;
    case RapiPropText: {
        // Offsets count from the start of the whole values block, not from this value. The text
        // must end in a char16_t zero, because its length is found by scanning for it; that zero
        // is not stored.
        const auto *text = reinterpret_cast<const char16_t *>(block + value.Value.TextOffset);
        property.Bytes = QByteArray(reinterpret_cast<const char *>(text), std::char_traits<char16_t>::length(text) * 2);
        break;
    }
    case RapiPropBlob:
        property.Bytes = QByteArray(reinterpret_cast<const char *>(block + value.Value.Blob.Offset),
                                    value.Value.Blob.Size);
        break;
    case RapiPropFileTime:
        property.Number = value.Value.FileTime;
        break;
    default:
        // Types without a case of their own are kept as a plain 32-bit number, matching the
        // default branch in ReadRecord.
        property.Number = value.Value.ULong;
        break;
    }
    return property;
}

} // namespace

bool PlayedDevice::StartDatabaseCallLocked()
{
    // The zero is passed to Fail before the live check and before any lookup, so an error reported
    // later in the same call comes after it and stands. The caller must already hold mutex_.
    Fail(0);
    return LiveLocked();
}

qsizetype PlayedDevice::VolumeOfLocked(const RapiVolumeId *volume) const
{
    if (!volume)
        return -1;
    const QList<DeviceVolume> &volumes = device_->Volumes;
    // The all-zero id maps to the volume that carries the object store's name, wherever it is in
    // the list, and to -1 if the device has none.
    if (IsObjectStore(volume)) {
        const auto store = std::find_if(volumes.begin(), volumes.end(),
                                        [](const DeviceVolume &v) { return IsObjectStoreName(v.Name); });
        return store == volumes.end() ? -1 : store - volumes.begin();
    }
    // Undoes the +1 of VolumeIdOf: a first word of 1 gives index 0, and a first word of 0 gives -1
    // and is refused.
    const qsizetype index = qsizetype(volume->Data[0]) - 1;
    if (index < 0 || index >= volumes.size())
        return -1;
    const RapiVolumeId handedOut = VolumeIdOf(index);
    // The first word alone is not enough. The whole id must equal the one handed out for that
    // index, so an id with a plausible first word and other contents is refused.
    if (std::memcmp(volume, &handedOut, sizeof handedOut) != 0)
        return -1;
    return index;
}

// Turns a database handle into the database it was opened on, and reports an invalid handle
// itself, so callers just return on null. The cursor is handed out only to callers that pass
// `open`. Both pointers lead into live containers and hold only while mutex_ is held and those
// containers are not changed.
DeviceDatabase *PlayedDevice::DatabaseLocked(RapiHandle database, DatabaseCursor **open)
{
    const auto found = databases_.find(database);
    if (found == databases_.end()) {
        Fail(DatabaseErrorInvalidHandle);
        return nullptr;
    }
    if (open)
        *open = &*found;
    // A cursor stores list positions, so volumes and databases must keep their places while a
    // handle to them is open.
    return &device_->Volumes[found->Volume].Databases[found->Database];
}

bool PlayedDevice::EnumVolumes(RapiVolumeId *volume, char16_t *name, std::uint32_t nameLength)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return false;
    if (!volume || !name)
        return Fail(DatabaseErrorBadArgument);
    qsizetype next = 0;
    // Any other id is taken as the last volume returned, and the walk goes on behind it. An
    // unknown id is an error, not a restart.
    if (!IsNoVolume(volume)) {
        const qsizetype current = VolumeOfLocked(volume);
        if (current < 0)
            return Fail(DatabaseErrorNotFound);
        next = current + 1;
    }
    const QList<DeviceVolume> &volumes = device_->Volumes;
    // The object store is skipped, so it does not appear among the mounted volumes wherever it
    // stands in the list.
    while (next < volumes.size() && IsObjectStoreName(volumes[next].Name))
        ++next;
    if (next >= volumes.size())
        return Fail(DatabaseErrorNoMore);
    const QString &found = volumes[next].Name;
    // nameLength counts characters and must leave room for the terminator: a name of 12 characters
    // needs at least 13. The check comes before any output, so on failure the caller's id is
    // unchanged and the same step can be tried again with a larger buffer.
    if (std::uint32_t(found.size()) >= nameLength)
        return Fail(RapiInsufficientBuffer);
    std::copy_n(found.utf16(), found.size(), name);
    name[found.size()] = 0;
    *volume = VolumeIdOf(next);
    return true;
}

bool PlayedDevice::MountVolume(RapiVolumeId *volume, const char16_t *name, std::uint32_t)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return false;
    const QString wanted = DatabaseText(name);
    const QList<DeviceVolume> &volumes = device_->Volumes;
    const auto found = std::find_if(volumes.begin(), volumes.end(), [&](const DeviceVolume &v) {
        // The object store can't be mounted by name. Other names match in any letter case, and a
        // null name is looked up as an empty one.
        return !IsObjectStoreName(v.Name) && v.Name.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (!volume || found == volumes.end())
        return Fail(DatabaseErrorNotFound);
    *volume = VolumeIdOf(found - volumes.begin());
    return true;
}

bool PlayedDevice::UnmountVolume(const RapiVolumeId *volume)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return false;
    // Only checks that the id belongs to a volume other than the object store. No state changes,
    // so the volume stays in the list and open handles on it keep working.
    return (volume && !IsObjectStore(volume) && VolumeOfLocked(volume) >= 0) || Fail(DatabaseErrorNotFound);
}

RapiHandle PlayedDevice::FindFirstDatabase(const RapiVolumeId *volume)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return RapiInvalidHandle;
    const qsizetype index = VolumeOfLocked(volume);
    if (index < 0) {
        Fail(DatabaseErrorNotFound);
        return RapiInvalidHandle;
    }
    // Searches, databases and files draw their handles from the same counter, so a number
    // identifies one open thing and CloseHandle can find it without knowing its kind. A volume
    // with no databases still gets a handle; the first FindNextDatabase then reports the end.
    const RapiHandle handle = nextHandle_++;
    searches_.insert(handle, DatabaseSearch{index, 0});
    return handle;
}

std::uint32_t PlayedDevice::FindNextDatabase(RapiHandle find)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return 0;
    const auto search = searches_.find(find);
    if (search == searches_.end()) {
        Fail(DatabaseErrorInvalidHandle);
        return 0;
    }
    const QList<DeviceDatabase> &databases = device_->Volumes[search->Volume].Databases;
    // The return value is 0 both at the end and for a bad handle; the error code tells them apart.
    // Next stays put at the end, so further calls give the same answer.
    if (search->Next >= databases.size()) {
        Fail(DatabaseErrorNoMore);
        return 0;
    }
    // The search entry is changed in place: it returns the id at Next and then moves one on.
    return databases[search->Next++].Oid;
}

bool PlayedDevice::ObjectInfo(const RapiVolumeId *volume, std::uint32_t object, RapiObjectInfo *info)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return false;
    const qsizetype index = VolumeOfLocked(volume);
    if (index < 0 || !info)
        return Fail(DatabaseErrorNotFound);
    // Only databases of the given volume are looked through, so the id of a record ends in not
    // found.
    for (const DeviceDatabase &database : device_->Volumes[index].Databases) {
        if (database.Oid != object)
            continue;
        *info = RapiObjectInfo{};
        info->ObjectType = RapiObjectDatabase;
        // A name too long for the field is cut to leave one character, which the clearing above
        // has already set to zero as the terminator.
        const QString name = database.Name.left(std::size(info->Name) - 1);
        std::copy_n(name.utf16(), name.size(), info->Name);
        info->DatabaseType = database.Type;
        info->RecordCount = std::uint32_t(database.Records.size());
        return true;
    }
    return Fail(DatabaseErrorNotFound);
}

RapiHandle PlayedDevice::OpenDatabase(const RapiVolumeId *volume, std::uint32_t *object, const char16_t *name)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return RapiInvalidHandle;
    const qsizetype index = VolumeOfLocked(volume);
    if (index < 0 || !object) {
        Fail(DatabaseErrorNotFound);
        return RapiInvalidHandle;
    }
    const QList<DeviceDatabase> &databases = device_->Volumes[index].Databases;
    const QString wanted = DatabaseText(name);
    const auto found = std::find_if(databases.begin(), databases.end(), [&](const DeviceDatabase &d) {
        // A non-zero id decides alone and the name is ignored. With id 0 the name is compared in
        // any letter case, and the id found is then written back to the caller.
        return *object != 0 ? d.Oid == *object : d.Name.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (found == databases.end()) {
        Fail(DatabaseErrorNotFound);
        return RapiInvalidHandle;
    }
    *object = found->Oid;
    const RapiHandle handle = nextHandle_++;
    // The cursor starts at -1, before any record, so ReadRecord fails until a Seek has succeeded.
    databases_.insert(handle, DatabaseCursor{index, found - databases.begin(), -1});
    return handle;
}

std::uint32_t PlayedDevice::Seek(RapiHandle database, std::uint32_t seekType, std::uint32_t value,
                                 std::uint32_t *index)
{
    QMutexLocker lock(&mutex_);
    DatabaseCursor *open = nullptr;
    if (!StartDatabaseCallLocked())
        return 0;
    const DeviceDatabase *found = DatabaseLocked(database, &open);
    if (!found)
        return 0;
    qsizetype position = -1;
    // The value is a zero-based position: with 3 records, 2 finds the last and 3 reports no more.
    // Seek types other than these two leave the position at -1 and end in the same error.
    if (seekType == RapiSeekBeginning && value < std::uint32_t(found->Records.size()))
        position = value;
    else if (seekType == RapiSeekObjectId) {
        const auto record = std::find_if(found->Records.begin(), found->Records.end(),
                                         [&](const DeviceRecord &r) { return r.Oid == value; });
        position = record == found->Records.end() ? -1 : record - found->Records.begin();
    }
    if (position < 0) {
        Fail(seekType == RapiSeekObjectId ? DatabaseErrorNotFound : DatabaseErrorNoMore);
        return 0;
    }
    // The cursor moves only once the record is known to exist, so a failed seek leaves the earlier
    // position in force.
    open->Current = position;
    if (index)
        *index = std::uint32_t(position);
    return found->Records[position].Oid;
}

std::uint32_t PlayedDevice::ReadRecord(RapiHandle database, std::uint16_t *count, std::uint8_t **buffer,
                                       std::uint32_t *bufferSize)
{
    QMutexLocker lock(&mutex_);
    DatabaseCursor *open = nullptr;
    if (!StartDatabaseCallLocked())
        return 0;
    const DeviceDatabase *found = DatabaseLocked(database, &open);
    if (!found)
        return 0;
    // The stand-in never allocates for its caller: the caller's buffer takes
    // the record or the read fails.
    if (!count || !buffer || !*buffer || !bufferSize) {
        Fail(DatabaseErrorBadArgument);
        return 0;
    }
    // Covers a cursor that has not been placed yet, and also one that DeleteRecord has left beyond
    // the end by shortening the list after the seek.
    if (open->Current < 0 || open->Current >= found->Records.size()) {
        Fail(DatabaseErrorNotFound);
        return 0;
    }
    const DeviceRecord &record = found->Records[open->Current];
    // The block holds the array of values first and the text and blob bytes behind it, in property
    // order. If one value takes V bytes, a record with the text "Hi" and a 3-byte blob has the
    // text at 2V, the blob at 2V + 6 and a total of 2V + 9.
    const qsizetype valuesSize = record.Properties.size() * qsizetype(sizeof(RapiPropVal));
    qsizetype needed = valuesSize;
    for (const DeviceProperty &property : record.Properties)
        needed += DataSizeOf(property);
    // The count goes back in 16 bits, so a record with more than 0xFFFF properties can't be
    // described even if the buffer is large enough. Both checks come before the first write to the
    // buffer.
    if (needed > *bufferSize || record.Properties.size() > 0xFFFF) {
        Fail(RapiInsufficientBuffer);
        return 0;
    }
    std::uint8_t *block = *buffer;
    // The clearing also supplies the terminator of each text, since only the stored characters are
    // copied over it.
    std::memset(block, 0, needed);
    qsizetype data = valuesSize;
    for (qsizetype i = 0; i < record.Properties.size(); ++i) {
        const DeviceProperty &property = record.Properties[i];
        RapiPropVal value{};
        value.PropId = property.PropId;
        switch (property.Type()) {
        case RapiPropText:
            value.Value.TextOffset = std::uint32_t(data);
            std::memcpy(block + data, property.Bytes.constData(), property.Bytes.size());
            break;
        case RapiPropBlob:
            value.Value.Blob.Size = std::uint32_t(property.Bytes.size());
            value.Value.Blob.Offset = std::uint32_t(data);
            std::memcpy(block + data, property.Bytes.constData(), property.Bytes.size());
            break;
        // Both kinds come from the low 16 bits of the number, so the sign of a short survives in
        // its bit pattern.
        case RapiPropShort:
        case RapiPropUShort:
            value.Value.UShort = std::uint16_t(property.Number);
            break;
        case RapiPropFileTime:
            value.Value.FileTime = property.Number;
            break;
        default:
            value.Value.ULong = std::uint32_t(property.Number);
            break;
        }
        // Moves on by the size counted in the first pass, including a text's terminator; numbers
        // add nothing.
        data += DataSizeOf(property);
        std::memcpy(block + i * sizeof(RapiPropVal), &value, sizeof value);
    }
    *count = std::uint16_t(record.Properties.size());
    *bufferSize = std::uint32_t(needed);
    // The cursor is not advanced, so a second read returns the same record until the next Seek.
    return record.Oid;
}

std::uint32_t PlayedDevice::WriteRecord(RapiHandle database, std::uint32_t record, std::uint16_t count,
                                        const void *values)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return 0;
    DeviceDatabase *found = DatabaseLocked(database);
    if (!found)
        return 0;
    if (!values && count != 0) {
        Fail(DatabaseErrorBadArgument);
        return 0;
    }
    QList<DeviceProperty> written;
    // The ids of the properties the caller deletes; their values hold
    // nothing to read.
    QList<std::uint16_t> deleted;
    const auto *block = static_cast<const std::uint8_t *>(values);
    // All values are sorted into written and deleted before the database is touched, so a refused
    // or unknown record leaves the data as it was. Each value is copied out first, so the caller's
    // block need not be aligned.
    for (std::uint16_t i = 0; i < count; ++i) {
        RapiPropVal value;
        std::memcpy(&value, block + i * sizeof(RapiPropVal), sizeof value);
        if ((value.Flags & RapiPropDelete) != 0)
            deleted.append(std::uint16_t(value.PropId >> 16));
        else
            written.append(PropertyFromCaller(value, block));
    }
    // Record 0 asks for a new record. It takes its id from the device-wide counter, which new
    // library contacts use too, and delete marks have no effect because there is nothing to
    // remove. The refusal switch blocks only this path; existing records can still be changed.
    if (record == 0) {
        if (refuseNewRecords_) {
            Fail(DatabaseErrorFull);
            return 0;
        }
        found->Records.append(DeviceRecord{device_->NextOid++, written});
        return found->Records.last().Oid;
    }
    const auto target = std::find_if(found->Records.begin(), found->Records.end(),
                                     [&](const DeviceRecord &r) { return r.Oid == record; });
    if (target == found->Records.end()) {
        Fail(DatabaseErrorNotFound);
        return 0;
    }
    // A deleted property goes; a written one replaces the record's property
    // of the same id; the others stay, as on the device.
    target->Properties.removeIf([&](const DeviceProperty &p) { return deleted.contains(std::uint16_t(p.PropId >> 16)); });
    for (const DeviceProperty &property : written) {
        // Only the upper 16 bits are compared, so 0x40010002 and 0x40010003 are the same property
        // and a write may change the lower half. Since removal runs first, an id both deleted and
        // written ends up written. If one id is written twice here, the last value wins.
        const auto sameId = [&](const DeviceProperty &p) { return p.PropId >> 16 == property.PropId >> 16; };
        const auto same = std::find_if(target->Properties.begin(), target->Properties.end(), sameId);
        if (same != target->Properties.end())
            *same = property;
        else
            target->Properties.append(property);
    }
    return record;
}

bool PlayedDevice::DeleteRecord(RapiHandle database, std::uint32_t record)
{
    QMutexLocker lock(&mutex_);
    if (!StartDatabaseCallLocked())
        return false;
    DeviceDatabase *found = DatabaseLocked(database);
    if (!found)
        return false;
    const auto target = std::find_if(found->Records.begin(), found->Records.end(),
                                     [&](const DeviceRecord &r) { return r.Oid == record; });
    if (target == found->Records.end())
        return Fail(DatabaseErrorNotFound);
    // Later records move down one place, while the cursors of open handles keep their numbers; a
    // caller should seek again before it reads.
    found->Records.erase(target);
    return true;
}
