// The entry points the program takes by name: the remote-access library's,
// the utility library's and the stand-in's own controls, each handing over
// to the played device.

#include "DeviceSim.h"
#include "PlayedDevice.h"

#include <type_traits>

// Exports C functions that a program looks up by name, and passes each call on to the one
// PlayedDevice behind Device(). The functions keep no state themselves, so the DeviceSim controls
// and the Ce calls meet in that single instance. Unnamed parameters are there to make the
// signature fit and are ignored. The extern "C" names carry no parameter types, so DEVICESIM_CHECK
// compares each signature with its Proc type at compile time; default visibility keeps the names
// findable even in a build that hides symbols.
#define DEVICESIM_EXPORT extern "C" __attribute__((visibility("default")))

// Each entry point has exactly the type the program takes it as.
#define DEVICESIM_CHECK(name) static_assert(std::is_same_v<decltype(&name), name##Proc>, #name)

namespace {

// The instance is asked for anew on each call, so no reference to the device is kept here between
// calls.
PlayedDevice &Device()
{
    return PlayedDevice::Instance();
}

} // namespace

// ---- Controls -----------------------------------------------------------------------------

DEVICESIM_EXPORT std::int32_t DeviceSimLoad(const char *path)
{
    // The path is read in the system's local 8-bit encoding. Load's bool becomes 1 or 0 for C
    // callers.
    return Device().Load(QString::fromLocal8Bit(path)) ? 1 : 0;
}

DEVICESIM_EXPORT void DeviceSimSetPresent(std::int32_t present)
{
    // Flags cross the C boundary as 32-bit integers, and any value but 0, -1 included, counts as
    // true. The answering and refusing switches follow the same rule.
    Device().SetPresent(present != 0);
}

DEVICESIM_EXPORT void DeviceSimSetAnswering(std::int32_t answering)
{
    Device().SetAnswering(answering != 0);
}

DEVICESIM_EXPORT std::int32_t DeviceSimOpenConnections()
{
    return Device().OpenConnections();
}

DEVICESIM_EXPORT std::int32_t DeviceSimDeviceCalls()
{
    return Device().DeviceCalls();
}

DEVICESIM_EXPORT void DeviceSimFailFilesAfter(std::int64_t bytes)
{
    // The count goes on unchanged, sign included; what zero or a negative number means is settled
    // in FailFilesAfter, not here.
    Device().FailFilesAfter(bytes);
}

DEVICESIM_EXPORT void DeviceSimLimitFileReads(std::int32_t bytes)
{
    Device().LimitFileReads(bytes);
}

DEVICESIM_EXPORT void DeviceSimRefuseNewRecords(std::int32_t refuse)
{
    Device().RefuseNewRecords(refuse != 0);
}

DEVICESIM_EXPORT void DeviceSimShapeAnswers(std::int32_t shape, std::int32_t bytes)
{
    // Neither number is range checked here, so ShapeAnswers has to cope with whatever shape and
    // size the caller gives.
    Device().ShapeAnswers(shape, bytes);
}

DEVICESIM_EXPORT std::int32_t DeviceSimHandedBuffers()
{
    // This count and the freed one are read by two separate calls, so another thread's invoke or
    // free may fall between them when they are compared.
    return Device().HandedBuffers();
}

DEVICESIM_EXPORT std::int32_t DeviceSimFreedBuffers()
{
    return Device().FreedBuffers();
}

// Here decltype(&DeviceSimLoad) is compared with DeviceSimLoadProc, and a difference stops the
// build with the function's name as the message. Changing a signature therefore means changing its
// Proc type as well.
DEVICESIM_CHECK(DeviceSimLoad);
DEVICESIM_CHECK(DeviceSimShapeAnswers);
DEVICESIM_CHECK(DeviceSimHandedBuffers);
DEVICESIM_CHECK(DeviceSimFreedBuffers);
DEVICESIM_CHECK(DeviceSimDeviceCalls);
DEVICESIM_CHECK(DeviceSimFailFilesAfter);
DEVICESIM_CHECK(DeviceSimLimitFileReads);
DEVICESIM_CHECK(DeviceSimRefuseNewRecords);
DEVICESIM_CHECK(DeviceSimSetPresent);
DEVICESIM_CHECK(DeviceSimSetAnswering);
DEVICESIM_CHECK(DeviceSimOpenConnections);

// ---- Utility library ----------------------------------------------------------------------

DEVICESIM_EXPORT std::int32_t CeGetDeviceId()
{
    return Device().DeviceId();
}

DEVICESIM_EXPORT std::int32_t CeGetSelectedDeviceId()
{
    // There is one played device, so the selected id and the id from CeGetDeviceId come from the
    // same call.
    return Device().DeviceId();
}

DEVICESIM_CHECK(CeGetDeviceId);
DEVICESIM_CHECK(CeGetSelectedDeviceId);

// ---- Connection ---------------------------------------------------------------------------

DEVICESIM_EXPORT RapiResult CeRapiInitEx(RapiStartRecord *start)
{
    // The caller's own record is handed over, not a copy, so whatever StartConnection writes lands
    // in the caller's memory.
    return Device().StartConnection(start);
}

DEVICESIM_EXPORT RapiResult CeRapiUninit()
{
    return Device().EndConnection();
}

// Gives back a buffer an answer of CeRapiInvoke came in.
DEVICESIM_EXPORT void RapiFreeBuffer(void *buffer)
{
    Device().FreeBuffer(buffer);
}

// Only the device library "\Windows\wceagent.dll" is there to be called; no
// stream is ever opened.
DEVICESIM_EXPORT RapiResult CeRapiInvoke(const char16_t *library, const char16_t *function, std::uint32_t inputSize,
                                         const std::uint8_t *input, std::uint32_t *outputSize, std::uint8_t **output,
                                         void *, std::uint32_t)
{
    // The two unnamed parameters are dropped, so a stream address passed in stays as it was. The
    // answer's buffer goes back through RapiFreeBuffer, not through the C library's free.
    return Device().Invoke(library, function, inputSize, input, outputSize, output);
}

DEVICESIM_EXPORT std::uint32_t CeGetLastError()
{
    // The code comes from the played device, not from errno or another error value of the host
    // system.
    return Device().LastError();
}

DEVICESIM_CHECK(CeRapiInitEx);
DEVICESIM_CHECK(CeRapiUninit);
DEVICESIM_CHECK(RapiFreeBuffer);
DEVICESIM_CHECK(CeRapiInvoke);
DEVICESIM_CHECK(CeGetLastError);

// ---- System facts -------------------------------------------------------------------------

DEVICESIM_EXPORT RapiBool CeGetSystemInfo(RapiSystemInfo *info)
{
    return Device().SystemInfo(info);
}

DEVICESIM_EXPORT RapiBool CeGetSystemPowerStatusEx(RapiPowerStatus *status, RapiBool)
{
    // The unnamed flag is ignored, so true and false get the same answer.
    return Device().PowerStatus(status);
}

DEVICESIM_EXPORT void CeGlobalMemoryStatus(RapiMemoryStatus *status)
{
    // There is no result to return, so a caller cannot learn of a failure from the call itself.
    Device().MemoryStatus(status);
}

DEVICESIM_EXPORT RapiBool CeGetVersionEx(RapiVersionInfo *info)
{
    return Device().VersionInfo(info);
}

DEVICESIM_CHECK(CeGetSystemInfo);
DEVICESIM_CHECK(CeGetSystemPowerStatusEx);
DEVICESIM_CHECK(CeGlobalMemoryStatus);
DEVICESIM_CHECK(CeGetVersionEx);

// ---- Registry -----------------------------------------------------------------------------

DEVICESIM_EXPORT RapiResult CeRegOpenKeyEx(RapiHandle key, const char16_t *subKey, std::uint32_t, std::uint32_t,
                                           RapiHandle *result)
{
    // Opening and creating share OpenKey. With create false, a missing key gives RapiNotFound and
    // nothing is added. The null disposition is allowed because OpenKey writes it only when it is
    // given.
    return Device().OpenKey(key, subKey, false, result, nullptr);
}

DEVICESIM_EXPORT RapiResult CeRegCreateKeyEx(RapiHandle key, const char16_t *subKey, std::uint32_t, char16_t *,
                                             std::uint32_t, std::uint32_t, void *, RapiHandle *result,
                                             std::uint32_t *disposition)
{
    // With create true a missing key is made, and disposition reports 1 for a new key or 2 for one
    // that was there. The class text, options, access and security arguments have no effect.
    return Device().OpenKey(key, subKey, true, result, disposition);
}

DEVICESIM_EXPORT RapiResult CeRegCloseKey(RapiHandle key)
{
    return Device().CloseKey(key);
}

DEVICESIM_EXPORT RapiResult CeRegEnumValue(RapiHandle key, std::uint32_t index, char16_t *name,
                                           std::uint32_t *nameLength, std::uint32_t *, std::uint32_t *type,
                                           std::uint8_t *data, std::uint32_t *dataLength)
{
    // The pointer between nameLength and type is dropped. Callers walk a key by raising index from
    // 0: with 3 values, 0 to 2 can succeed and 3 gives the end code 259.
    return Device().EnumValue(key, index, name, nameLength, type, data, dataLength);
}

// Only the number of values is kept; every other answer is 0.
DEVICESIM_EXPORT RapiResult CeRegQueryInfoKey(RapiHandle key, char16_t *, std::uint32_t *classLength,
                                              std::uint32_t *, std::uint32_t *subKeys,
                                              std::uint32_t *maxSubKeyLength, std::uint32_t *maxClassLength,
                                              std::uint32_t *values, std::uint32_t *maxValueNameLength,
                                              std::uint32_t *maxValueLength, std::uint32_t *securityLength,
                                              std::uint64_t *lastWriteTime)
{
    // These are cleared before the handle is looked at, so they are 0 even when the call fails.
    // values is left out because ValueCount writes it, and only on success. Each pointer may be
    // null. The 0 in the maximum lengths says nothing about the stored values, so buffers cannot
    // be sized from it.
    for (std::uint32_t *zero : {classLength, subKeys, maxSubKeyLength, maxClassLength, maxValueNameLength,
                                maxValueLength, securityLength}) {
        if (zero)
            *zero = 0;
    }
    if (lastWriteTime)
        *lastWriteTime = 0;
    return Device().ValueCount(key, values);
}

DEVICESIM_EXPORT RapiResult CeRegSetValueEx(RapiHandle key, const char16_t *name, std::uint32_t,
                                            std::uint32_t type, const std::uint8_t *data, std::uint32_t size)
{
    // size counts bytes, not characters: a text of 3 characters stored with its closing zero is 8
    // bytes.
    return Device().SetValue(key, name, type, data, size);
}

DEVICESIM_CHECK(CeRegOpenKeyEx);
DEVICESIM_CHECK(CeRegCreateKeyEx);
DEVICESIM_CHECK(CeRegCloseKey);
DEVICESIM_CHECK(CeRegEnumValue);
DEVICESIM_CHECK(CeRegQueryInfoKey);
DEVICESIM_CHECK(CeRegSetValueEx);

// ---- Files --------------------------------------------------------------------------------

DEVICESIM_EXPORT RapiHandle CeCreateFile(const char16_t *name, std::uint32_t access, std::uint32_t, void *,
                                         std::uint32_t creation, std::uint32_t, RapiHandle)
{
    // Only name, access and creation reach the device. Share mode, security, attributes and the
    // template file are dropped, so they cannot change the outcome.
    return Device().CreateFile(name, access, creation);
}

DEVICESIM_EXPORT RapiBool CeReadFile(RapiHandle file, void *buffer, std::uint32_t count, std::uint32_t *read,
                                     void *)
{
    // The unnamed last pointer, the overlapped record in the Windows call of this shape, is
    // ignored here and in CeWriteFile, so passing one does not make the call asynchronous.
    return Device().ReadFile(file, buffer, count, read);
}

DEVICESIM_EXPORT RapiBool CeWriteFile(RapiHandle file, const void *buffer, std::uint32_t count,
                                      std::uint32_t *written, void *)
{
    return Device().WriteFile(file, buffer, count, written);
}

DEVICESIM_EXPORT std::uint32_t CeGetFileSize(RapiHandle file, std::uint32_t *sizeHigh)
{
    return Device().FileSize(file, sizeHigh);
}

DEVICESIM_EXPORT RapiBool CeCloseHandle(RapiHandle handle)
{
    // Registry handles go back through CeRegCloseKey instead, which is what takes them out of the
    // table of opened keys.
    return Device().CloseHandle(handle);
}

DEVICESIM_EXPORT RapiBool CeDeleteFile(const char16_t *name)
{
    return Device().DeleteFile(name);
}

DEVICESIM_CHECK(CeCreateFile);
DEVICESIM_CHECK(CeReadFile);
DEVICESIM_CHECK(CeWriteFile);
DEVICESIM_CHECK(CeGetFileSize);
DEVICESIM_CHECK(CeCloseHandle);
DEVICESIM_CHECK(CeDeleteFile);

DEVICESIM_EXPORT std::uint32_t CeGetSpecialFolderPath(std::int32_t folder, std::uint32_t length, char16_t *path)
{
    // The length comes before the buffer here, while CeEnumDBVolumes takes the buffer first;
    // swapping them is an easy slip when adding calls.
    return Device().SpecialFolderPath(folder, length, path);
}

DEVICESIM_CHECK(CeGetSpecialFolderPath);

// ---- Databases ----------------------------------------------------------------------------

DEVICESIM_EXPORT RapiBool CeEnumDBVolumes(RapiVolumeId *volume, char16_t *name, std::uint32_t nameLength)
{
    return Device().EnumVolumes(volume, name, nameLength);
}

DEVICESIM_EXPORT RapiBool CeMountDBVol(RapiVolumeId *volume, const char16_t *name, std::uint32_t flags)
{
    return Device().MountVolume(volume, name, flags);
}

DEVICESIM_EXPORT RapiBool CeUnMountDBVol(RapiVolumeId *volume)
{
    return Device().UnmountVolume(volume);
}

// Every database type is listed: the program asks for all of them.
DEVICESIM_EXPORT RapiHandle CeFindFirstDatabaseEx(RapiVolumeId *volume, std::uint32_t)
{
    return Device().FindFirstDatabase(volume);
}

DEVICESIM_EXPORT std::uint32_t CeFindNextDatabaseEx(RapiHandle find, RapiVolumeId *)
{
    // The find handle alone carries the walk. The volume passed here is ignored, so the one given
    // to CeFindFirstDatabaseEx stays in force.
    return Device().FindNextDatabase(find);
}

DEVICESIM_EXPORT RapiBool CeOidGetInfoEx(RapiVolumeId *volume, std::uint32_t object, void *info)
{
    // The untyped pointer is taken for a RapiObjectInfo without a check, so the caller must pass
    // room for a whole one.
    return Device().ObjectInfo(volume, object, static_cast<RapiObjectInfo *>(info));
}

// No sort orders and no notifications: records keep the order they were made in.
DEVICESIM_EXPORT RapiHandle CeOpenDatabaseEx(RapiVolumeId *volume, std::uint32_t *object, const char16_t *name,
                                             std::uint32_t, std::uint32_t, void *)
{
    return Device().OpenDatabase(volume, object, name);
}

DEVICESIM_EXPORT std::uint32_t CeSeekDatabase(RapiHandle database, std::uint32_t seekType, std::uint32_t value,
                                              std::uint32_t *index)
{
    return Device().Seek(database, seekType, value, index);
}

// Every property of the record is read (the property id list is not looked at).
DEVICESIM_EXPORT std::uint32_t CeReadRecordPropsEx(RapiHandle database, std::uint32_t, std::uint16_t *propertyCount,
                                                   std::uint32_t *, std::uint8_t **buffer, std::uint32_t *bufferSize,
                                                   RapiHandle)
{
    // Flags, property ids and the heap handle are dropped, so a caller that asked for a few
    // properties has to pick them out of the whole record.
    return Device().ReadRecord(database, propertyCount, buffer, bufferSize);
}

DEVICESIM_EXPORT std::uint32_t CeWriteRecordProps(RapiHandle database, std::uint32_t record,
                                                  std::uint16_t propertyCount, void *values)
{
    // values is untyped up to this point. It must point to propertyCount entries in the layout
    // WriteRecord reads, as nothing here can check that.
    return Device().WriteRecord(database, record, propertyCount, values);
}

DEVICESIM_EXPORT RapiBool CeDeleteRecord(RapiHandle database, std::uint32_t record)
{
    return Device().DeleteRecord(database, record);
}

DEVICESIM_CHECK(CeEnumDBVolumes);
DEVICESIM_CHECK(CeMountDBVol);
DEVICESIM_CHECK(CeUnMountDBVol);
DEVICESIM_CHECK(CeFindFirstDatabaseEx);
DEVICESIM_CHECK(CeFindNextDatabaseEx);
DEVICESIM_CHECK(CeOidGetInfoEx);
DEVICESIM_CHECK(CeOpenDatabaseEx);
DEVICESIM_CHECK(CeSeekDatabase);
DEVICESIM_CHECK(CeReadRecordPropsEx);
DEVICESIM_CHECK(CeWriteRecordProps);
DEVICESIM_CHECK(CeDeleteRecord);
