#pragma once
// The mobile-device access layer: the desktop's remote-access library and its
// utility library, loaded on first use from the file ZANDREL_MOBILE_LIBRARY
// names (one library may serve both). Every operation answers a fixed value
// when the library or its entry point is missing, so the program runs
// unchanged on a machine without them and simply never finds a device.
// On top: TRAPIConnection, one connection with a bounded wait, and
// ReadCEInfo, the device's system facts in one go.

#include "winmobile/RemoteAccessApi.h"

class TRemoteLibrary;

namespace WMRemote {

// The environment variable that names the library.
inline constexpr char LibraryVariable[] = "ZANDREL_MOBILE_LIBRARY";

// What an operation answers when it cannot call its entry point.
inline constexpr std::uint32_t AbsentResult = 65535;
// GetCEDeviceId's answer without the utility library.
inline constexpr std::int32_t AbsentDeviceId = -65535;

bool LoadRapi();
bool LoadCEUtil();
// The library states, for the trace and the tests.
TRemoteLibrary &RapiLibrary();
TRemoteLibrary &CEUtilLibrary();

// The partnered device's id; 0 for none, AbsentDeviceId without the utility
// library.
std::int32_t GetCEDeviceId();

RapiResult CeRapiInitEx(RapiStartRecord *start);
RapiResult CeRapiUninit();
RapiResult CeRapiInvoke(const char16_t *library, const char16_t *function, std::uint32_t inputSize,
                        const std::uint8_t *input, std::uint32_t *outputSize, std::uint8_t **output, void *stream,
                        std::uint32_t reserved);
void RapiFreeBuffer(void *buffer);
std::uint32_t CeGetLastError();
RapiBool CeEnumDBVolumes(RapiVolumeId *volume, char16_t *name, std::uint32_t nameLength);
RapiBool CeMountDBVol(RapiVolumeId *volume, const char16_t *name, std::uint32_t flags);
RapiBool CeUnMountDBVol(RapiVolumeId *volume);
RapiHandle CeFindFirstDatabaseEx(RapiVolumeId *volume, std::uint32_t type);
std::uint32_t CeFindNextDatabaseEx(RapiHandle find, RapiVolumeId *volume);
RapiBool CeOidGetInfoEx(RapiVolumeId *volume, std::uint32_t object, void *info);
RapiHandle CeOpenDatabaseEx(RapiVolumeId *volume, std::uint32_t *object, const char16_t *name,
                            std::uint32_t sortProperty, std::uint32_t flags, void *notify);
std::uint32_t CeSeekDatabase(RapiHandle database, std::uint32_t seekType, std::uint32_t value, std::uint32_t *index);
std::uint32_t CeReadRecordPropsEx(RapiHandle database, std::uint32_t flags, std::uint16_t *propertyCount,
                                  std::uint32_t *propertyIds, std::uint8_t **buffer, std::uint32_t *bufferSize,
                                  RapiHandle heap);
std::uint32_t CeWriteRecordProps(RapiHandle database, std::uint32_t record, std::uint16_t propertyCount,
                                 void *values);
RapiBool CeDeleteRecord(RapiHandle database, std::uint32_t record);
RapiHandle CeCreateFile(const char16_t *name, std::uint32_t access, std::uint32_t share, void *security,
                        std::uint32_t creation, std::uint32_t flags, RapiHandle templateFile);
RapiBool CeReadFile(RapiHandle file, void *buffer, std::uint32_t count, std::uint32_t *read, void *overlapped);
RapiBool CeWriteFile(RapiHandle file, const void *buffer, std::uint32_t count, std::uint32_t *written,
                     void *overlapped);
std::uint32_t CeGetFileSize(RapiHandle file, std::uint32_t *sizeHigh);
RapiBool CeCloseHandle(RapiHandle handle);
RapiBool CeDeleteFile(const char16_t *name);
std::uint32_t CeGetSpecialFolderPath(std::int32_t folder, std::uint32_t length, char16_t *path);
RapiResult CeRegOpenKeyEx(RapiHandle key, const char16_t *subKey, std::uint32_t reserved, std::uint32_t access,
                          RapiHandle *result);
RapiResult CeRegCreateKeyEx(RapiHandle key, const char16_t *subKey, std::uint32_t reserved, char16_t *keyClass,
                            std::uint32_t options, std::uint32_t access, void *security, RapiHandle *result,
                            std::uint32_t *disposition);
RapiResult CeRegCloseKey(RapiHandle key);
RapiResult CeRegEnumValue(RapiHandle key, std::uint32_t index, char16_t *name, std::uint32_t *nameLength,
                          std::uint32_t *reserved, std::uint32_t *type, std::uint8_t *data,
                          std::uint32_t *dataLength);
RapiResult CeRegQueryInfoKey(RapiHandle key, char16_t *keyClass, std::uint32_t *classLength,
                             std::uint32_t *reserved, std::uint32_t *subKeys, std::uint32_t *maxSubKeyLength,
                             std::uint32_t *maxClassLength, std::uint32_t *values,
                             std::uint32_t *maxValueNameLength, std::uint32_t *maxValueLength,
                             std::uint32_t *securityLength, std::uint64_t *lastWriteTime);
RapiResult CeRegSetValueEx(RapiHandle key, const char16_t *name, std::uint32_t reserved, std::uint32_t type,
                           const std::uint8_t *data, std::uint32_t size);
RapiBool CeGetSystemInfo(RapiSystemInfo *info);
RapiBool CeGetSystemPowerStatusEx(RapiPowerStatus *status, RapiBool update);
void CeGlobalMemoryStatus(RapiMemoryStatus *status);
RapiBool CeGetVersionEx(RapiVersionInfo *info);

} // namespace WMRemote

// One connection as its owner sees it: whether the owner has started it.
// It holds no handle; each device access connects, works and disconnects.
// Not shared between threads.
class TRAPIConnection
{
public:
    TRAPIConnection() = default;
    // Ends a connection that is still up.
    ~TRAPIConnection();
    TRAPIConnection(const TRAPIConnection &) = delete;
    TRAPIConnection &operator=(const TRAPIConnection &) = delete;

    // A device is partnered (or the utility library cannot tell).
    bool IsAvailable() const;
    // Starts the connection and waits up to Timeout for the device.
    bool Connect();
    // False only when the library refuses to end the connection.
    bool Disconnect();

    std::uint32_t Timeout = 500;
    bool Connected = false;

    // How Connect waits up to `timeoutMs` for the start's event; false when
    // it was not signalled in time. Tests put a counting wait in its place.
    using StartWait = bool (*)(int event, std::uint32_t timeoutMs);
    static bool WaitForStart(int event, std::uint32_t timeoutMs);
    StartWait WaitForStartEvent = &WaitForStart;
};

// The device's system facts as the library hands them over; zero until read.
struct TWinCEInfo
{
    RapiSystemInfo SystemInfo{};
    RapiPowerStatus PowerStatus{};
    RapiMemoryStatus MemoryStatus{};
    RapiVersionInfo VersionInfo{};
};

// Fills `info` from the device over a connection its caller has up; zero
// records and false when `connected` is not set.
bool ReadCEInfo(TWinCEInfo &info, bool connected);
