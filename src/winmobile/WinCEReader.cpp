/*
 * Keeps one device database open and moves its records through PropertyBuffer one at a time. Open
 * mounts the volume, searches it for the database, which also sets RecordCount, and opens it; the
 * record calls refuse to run while Handle is 0. Callers choose a record to read or delete by
 * CurrentIndex, while a write goes to CurrentOid, which ReadRecord sets on the way. WriteRecord
 * and DeleteRecord adjust RecordCount themselves, as it is taken from the device only in Open.
 */
#include "winmobile/WinCEReader.h"

#include "winmobile/WinCEFileCopy.h"
#include "winmobile/llWMRemote.h"

#include <algorithm>

namespace {

// A device that keeps answering must not hold a listing forever: no device
// has nearly this many volumes or databases.
constexpr int MaxListed = 4096;
constexpr std::uint32_t VolumeNameLength = 1024;

bool IsObjectStore(const QString &volume)
{
    return volume == QStringView(WinCEObjectStore);
}

bool IsEmptyHandle(RapiHandle handle)
{
    return handle == 0 || handle == RapiInvalidHandle;
}

} // namespace

TWinCEReader::TWinCEReader() = default;

TWinCEReader::~TWinCEReader()
{
    if (Handle != 0)
        WMRemote::CeCloseHandle(Handle);
}

void TWinCEReader::Clear()
{
    PropertyBuffer.Clear();
}

bool TWinCEReader::MountVolume()
{
    if (IsObjectStore(VolumeName)) {
        VolumeGuid = RapiVolumeId{};
        return true;
    }
    // An id of all ones starts the listing; each call then replaces it with the next volume's, so
    // the id left at a match is the one to mount.
    VolumeGuid = RapiVolumeId{{~0u, ~0u, ~0u, ~0u}};
    char16_t name[VolumeNameLength];
    bool listed = false;
    for (int n = 0; n < MaxListed && !listed; ++n) {
        std::fill(std::begin(name), std::end(name), 0);
        // Both the end of the list and a failed call end here, so a volume the device does not
        // list is never mounted.
        if (!WMRemote::CeEnumDBVolumes(&VolumeGuid, name, VolumeNameLength))
            return false;
        // Ends the name inside the array whatever the device wrote, as fromUtf16 reads up to a
        // zero.
        name[VolumeNameLength - 1] = 0;
        listed = QString::fromUtf16(name) == VolumeName;
    }
    return listed && WMRemote::CeMountDBVol(&VolumeGuid, reinterpret_cast<const char16_t *>(VolumeName.utf16()),
                                            RapiOpenExistingVolume);
}

// Searches the volume: false when no search starts; `found` is the
// database's object id, 0 when the search ends without it (RecordCount is
// then left as it was).
bool TWinCEReader::FindDatabase(std::uint32_t *found)
{
    *found = 0;
    const RapiHandle search = WMRemote::CeFindFirstDatabaseEx(&VolumeGuid, 0);
    if (IsEmptyHandle(search))
        return false;
    for (int n = 0; n < MaxListed && *found == 0; ++n) {
        const std::uint32_t oid = WMRemote::CeFindNextDatabaseEx(search, &VolumeGuid);
        if (oid == 0)
            break;
        RapiObjectInfo info{};
        if (!WMRemote::CeOidGetInfoEx(&VolumeGuid, oid, &info))
            break;
        info.Name[std::size(info.Name) - 1] = 0;
        if (info.ObjectType == RapiObjectDatabase && QString::fromUtf16(info.Name) == DatabaseName) {
            *found = oid;
            RecordCount = info.RecordCount;
        }
    }
    // The loop leaves by break, never by return, so the search handle is closed on each way out.
    WMRemote::CeCloseHandle(search);
    return true;
}

bool TWinCEReader::Open()
{
    // Opening again must not leave the device holding the old handle.
    if (Handle != 0) {
        WMRemote::CeCloseHandle(Handle);
        Handle = 0;
    }
    CurrentIndex = 0;
    if (!MountVolume() || DatabaseName.isEmpty())
        return false;
    std::uint32_t oid = 0;
    if (!FindDatabase(&oid))
        return false;
    // Not found by the search: the device may still open it by its name.
    Handle = WMRemote::CeOpenDatabaseEx(&VolumeGuid, &oid, reinterpret_cast<const char16_t *>(DatabaseName.utf16()),
                                        0, 0, nullptr);
    // The invalid handle is stored as 0 because IsOpen and the record calls test for 0 alone.
    if (IsEmptyHandle(Handle)) {
        Handle = 0;
        return false;
    }
    return true;
}

bool TWinCEReader::Close()
{
    if (Handle != 0) {
        WMRemote::CeCloseHandle(Handle);
        Handle = 0;
    }
    if (!IsObjectStore(VolumeName))
        WMRemote::CeUnMountDBVol(&VolumeGuid);
    CurrentIndex = 0;
    return true;
}

bool TWinCEReader::ReadRecord()
{
    if (Handle == 0)
        return false;
    if (CurrentIndex < RecordCount) {
        std::uint32_t index = 0;
        // A failed seek leaves CurrentOid at 0, which a following WriteRecord would take as a call
        // for a new record.
        CurrentOid = WMRemote::CeSeekDatabase(Handle, RapiSeekBeginning, CurrentIndex, &index);
        if (CurrentOid == 0)
            return false;
    }
    if (WMRemote::CeGetLastError() != 0)
        return false;
    PropertyBuffer.Clear();
    std::uint16_t count = 0;
    std::uint8_t *buffer = PropertyBuffer.Data();
    // Goes in as the room offered and comes back as the bytes filled, which SetRead then bounds.
    std::uint32_t size = TCEPropertyBuffer::Size;
    CurrentOid = WMRemote::CeReadRecordPropsEx(Handle, 0, &count, nullptr, &buffer, &size, 0);
    // The device must fill the buffer it was given, never one of its own.
    if (CurrentOid == 0 || WMRemote::CeGetLastError() != 0 || buffer != PropertyBuffer.Data())
        return false;
    PropertyBuffer.SetRead(count, size);
    return true;
}

bool TWinCEReader::WriteRecord()
{
    if (Handle == 0)
        return false;
    QByteArray block = PropertyBuffer.WriteBlock();
    const std::uint32_t written = WMRemote::CeWriteRecordProps(
        Handle, CurrentOid, std::uint16_t(PropertyBuffer.PropertyCount()), block.data());
    // Only a record the device made counts: a refused one left no record.
    if (CurrentOid == 0 && written != 0)
        ++RecordCount;
    // Stored after the count test, which needs the old id. A refusal still answers true, so
    // callers have to look at CurrentOid as well, as SetSpeedDial does.
    CurrentOid = written;
    return true;
}

bool TWinCEReader::DeleteRecord()
{
    if (Handle == 0 || RecordCount < 1)
        return false;
    // ReadRecord turns CurrentIndex into the CurrentOid to delete, so an id set by the caller is
    // overwritten, and so is PropertyBuffer.
    if (!ReadRecord() || !WMRemote::CeDeleteRecord(Handle, CurrentOid))
        return false;
    --RecordCount;
    return true;
}

std::uint32_t TWinCEReader::SeekToIndex(std::uint32_t index)
{
    if (Handle == 0 || index >= RecordCount)
        return 0;
    std::uint32_t found = 0;
    // Only the device's own position moves: CurrentIndex and CurrentOid stay as they are.
    return WMRemote::CeSeekDatabase(Handle, RapiSeekBeginning, index, &found);
}

std::int32_t TWinCEReader::FindByOid(std::uint32_t oid)
{
    if (Handle == 0)
        return -2;
    std::uint32_t index = 0;
    // A position above 0x7FFFFFFF would turn negative in the cast and could pass for -1 or -2.
    if (WMRemote::CeSeekDatabase(Handle, RapiSeekObjectId, oid, &index) == 0 || index > 0x7FFFFFFF)
        return -1;
    return std::int32_t(index);
}

int TWinCEReader::CopyFromDevice(const QString &deviceName, const QString &localName)
{
    return WinCEFiles::CopyFromDevice(deviceName, localName, TransferSize);
}

int TWinCEReader::CopyToDevice(const QString &localName, const QString &deviceName, bool failIfExists)
{
    return WinCEFiles::CopyToDevice(localName, deviceName, failIfExists, TransferSize);
}
