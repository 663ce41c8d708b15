#pragma once
// The C entry points of the desktop's remote-access library and its utility
// library, as this program calls them: each is taken by name at run time
// (RemoteLibrary), so the program links neither. The stand-in device library
// (tools/devicesim) implements them; any library named by
// ZANDREL_MOBILE_LIBRARY must follow these signatures.
//
// Texts are 16-bit (UTF-16, NUL-terminated unless a length says otherwise),
// handles are plain integers, and the records hold exactly the fields the
// program reads, at the sizes the program sets before each call.

#include <cstdint>

extern "C" {

using RapiResult = std::int32_t; // 0 for success, else an error or a fail code
using RapiHandle = std::uint32_t; // device files, finds, databases, registry keys
using RapiBool = std::int32_t; // 0 false, anything else true

constexpr RapiResult RapiSuccess = 0;
// The generic failure of a connection call (also the start record's result
// until the device answers).
constexpr RapiResult RapiFail = std::int32_t(0x80004005u);
// Registry calls: the value did not fit the caller's buffer.
constexpr RapiResult RapiMoreData = 234;
// Registry calls: no such key or value.
constexpr RapiResult RapiNotFound = 2;

// The device registry's roots.
constexpr RapiHandle RapiCurrentUser = 0x80000001u;
constexpr RapiHandle RapiLocalMachine = 0x80000002u;
// A registry value holding a NUL-terminated UTF-16 text.
constexpr std::uint32_t RapiRegText = 1;
// CeCreateFile's answer when the file could not be opened.
constexpr RapiHandle RapiInvalidHandle = 0xFFFFFFFFu;
// CeCreateFile's access and creation arguments.
constexpr std::uint32_t RapiGenericRead = 0x80000000u;
constexpr std::uint32_t RapiGenericWrite = 0x40000000u;
constexpr std::uint32_t RapiCreateNew = 1;
constexpr std::uint32_t RapiCreateAlways = 2;
constexpr std::uint32_t RapiOpenExisting = 3;

// Passed to CeRapiInitEx: the library fills Event with a file descriptor that
// becomes readable once the device has answered, and Result with the outcome
// of the start. No event (-1) means the start never got under way.
struct RapiStartRecord
{
    std::uint32_t Size; // 12
    std::int32_t Event;
    RapiResult Result;
};
static_assert(sizeof(RapiStartRecord) == 12);

struct RapiSystemInfo
{
    std::uint32_t ProcessorArchitecture;
    std::uint32_t PageSize;
    std::uint32_t MinimumApplicationAddress;
    std::uint32_t MaximumApplicationAddress;
    std::uint32_t ActiveProcessorMask;
    std::uint32_t NumberOfProcessors;
    std::uint32_t ProcessorType;
    std::uint32_t AllocationGranularity;
    std::uint16_t ProcessorLevel;
    std::uint16_t ProcessorRevision;
};

struct RapiPowerStatus
{
    std::uint8_t ACLineStatus; // 1 on the mains
    std::uint8_t BatteryFlag;
    std::uint8_t BatteryLifePercent;
    std::uint8_t BackupBatteryFlag;
    std::uint8_t BackupBatteryLifePercent;
    std::uint8_t Reserved[3];
    std::uint32_t BatteryLifeTime;
    std::uint32_t BackupBatteryLifeTime;
};

struct RapiMemoryStatus
{
    std::uint32_t Length; // 32, set by the caller
    std::uint32_t MemoryLoad;
    std::uint32_t TotalPhys;
    std::uint32_t AvailPhys;
    std::uint32_t Reserved[4];
};
static_assert(sizeof(RapiMemoryStatus) == 32);

struct RapiVersionInfo
{
    std::uint32_t Size; // 276, set by the caller
    std::uint32_t MajorVersion;
    std::uint32_t MinorVersion;
    std::uint32_t BuildNumber;
    std::uint32_t PlatformId;
    char16_t CSDVersion[128];
};
static_assert(sizeof(RapiVersionInfo) == 276);

// A database volume's id: all bits set names none (the start of a volume
// listing), all zero the object store, which needs no mounting.
struct RapiVolumeId
{
    std::uint32_t Data[4];
};

// Property value types of database records (the low 16 bits of a property
// id; the id number is the high 16 bits).
constexpr std::uint16_t RapiPropShort = 2; // 16-bit signed
constexpr std::uint16_t RapiPropLong = 3; // 32-bit signed
constexpr std::uint16_t RapiPropBool = 11; // 32-bit, 0 false
constexpr std::uint16_t RapiPropUShort = 18; // 16-bit unsigned
constexpr std::uint16_t RapiPropULong = 19; // 32-bit unsigned
constexpr std::uint16_t RapiPropText = 31; // NUL-terminated UTF-16
constexpr std::uint16_t RapiPropFileTime = 64; // 100 ns since 1601, UTC
constexpr std::uint16_t RapiPropBlob = 65; // bytes: size and offset

// A value's flag on a write: the record loses the property of that id (the
// value itself is not read).
constexpr std::uint16_t RapiPropDelete = 0x0200;

// One property value of a record. Texts and byte blocks are not held in the
// value: it gives their offset from the first value of the block it lies in,
// and the data follows the values in that block. Reading, the block is the
// caller's buffer as the device filled it; writing, the caller hands one
// block of values followed by their data.
struct RapiPropVal
{
    std::uint32_t PropId;
    std::uint16_t Length; // unused
    std::uint16_t Flags; // RapiPropDelete on a write, else 0
    union {
        std::int16_t Short;
        std::uint16_t UShort;
        std::int32_t Long;
        std::uint32_t ULong;
        std::uint64_t FileTime;
        std::uint32_t TextOffset;
        struct
        {
            std::uint32_t Size;
            std::uint32_t Offset;
        } Blob;
    } Value;
};
static_assert(sizeof(RapiPropVal) == 16);

// CeOidGetInfoEx's answer for an object; only databases are described.
constexpr std::uint16_t RapiObjectDatabase = 3;
struct RapiObjectInfo
{
    std::uint16_t ObjectType; // RapiObjectDatabase, else nothing below is set
    std::uint16_t Reserved;
    char16_t Name[32]; // NUL-terminated
    std::uint32_t DatabaseType;
    std::uint32_t RecordCount;
    std::uint32_t Size;
    std::uint64_t LastModified;
};

// CeSeekDatabase's ways: to an object id (value) or to a position from the
// first record (value).
constexpr std::uint32_t RapiSeekObjectId = 1;
constexpr std::uint32_t RapiSeekBeginning = 2;
// CeMountDBVol: mount only a volume that exists.
constexpr std::uint32_t RapiOpenExistingVolume = 3;
// CeReadRecordPropsEx: the record does not fit the caller's buffer.
constexpr std::uint32_t RapiInsufficientBuffer = 122;
// CeCreateFile: the file is there already.
constexpr std::uint32_t RapiAlreadyExists = 183;
// CeGetSpecialFolderPath: the user's documents folder.
constexpr std::int32_t RapiFolderPersonal = 5;

// Connection.
using CeRapiInitExProc = RapiResult (*)(RapiStartRecord *start);
using CeRapiUninitProc = RapiResult (*)();
using CeRapiInvokeProc = RapiResult (*)(const char16_t *library, const char16_t *function, std::uint32_t inputSize,
                                        const std::uint8_t *input, std::uint32_t *outputSize,
                                        std::uint8_t **output, void *stream, std::uint32_t reserved);
using RapiFreeBufferProc = void (*)(void *buffer);
using CeGetLastErrorProc = std::uint32_t (*)();

// Databases (records and object facts are laid out by the database reader).
using CeEnumDBVolumesProc = RapiBool (*)(RapiVolumeId *volume, char16_t *name, std::uint32_t nameLength);
using CeMountDBVolProc = RapiBool (*)(RapiVolumeId *volume, const char16_t *name, std::uint32_t flags);
using CeUnMountDBVolProc = RapiBool (*)(RapiVolumeId *volume);
using CeFindFirstDatabaseExProc = RapiHandle (*)(RapiVolumeId *volume, std::uint32_t type);
using CeFindNextDatabaseExProc = std::uint32_t (*)(RapiHandle find, RapiVolumeId *volume);
using CeOidGetInfoExProc = RapiBool (*)(RapiVolumeId *volume, std::uint32_t object, void *info);
using CeOpenDatabaseExProc = RapiHandle (*)(RapiVolumeId *volume, std::uint32_t *object, const char16_t *name,
                                            std::uint32_t sortProperty, std::uint32_t flags, void *notify);
using CeSeekDatabaseProc = std::uint32_t (*)(RapiHandle database, std::uint32_t seekType, std::uint32_t value,
                                             std::uint32_t *index);
using CeReadRecordPropsExProc = std::uint32_t (*)(RapiHandle database, std::uint32_t flags,
                                                  std::uint16_t *propertyCount, std::uint32_t *propertyIds,
                                                  std::uint8_t **buffer, std::uint32_t *bufferSize, RapiHandle heap);
using CeWriteRecordPropsProc = std::uint32_t (*)(RapiHandle database, std::uint32_t record,
                                                 std::uint16_t propertyCount, void *values);
using CeDeleteRecordProc = RapiBool (*)(RapiHandle database, std::uint32_t record);

// Files.
using CeCreateFileProc = RapiHandle (*)(const char16_t *name, std::uint32_t access, std::uint32_t share,
                                        void *security, std::uint32_t creation, std::uint32_t flags,
                                        RapiHandle templateFile);
using CeReadFileProc = RapiBool (*)(RapiHandle file, void *buffer, std::uint32_t count, std::uint32_t *read,
                                    void *overlapped);
using CeWriteFileProc = RapiBool (*)(RapiHandle file, const void *buffer, std::uint32_t count,
                                     std::uint32_t *written, void *overlapped);
using CeGetFileSizeProc = std::uint32_t (*)(RapiHandle file, std::uint32_t *sizeHigh);
using CeCloseHandleProc = RapiBool (*)(RapiHandle handle);
using CeDeleteFileProc = RapiBool (*)(const char16_t *name);
using CeGetSpecialFolderPathProc = std::uint32_t (*)(std::int32_t folder, std::uint32_t length, char16_t *path);

// Registry. Name lengths count characters, data lengths bytes; on the way
// in they give the buffer's room, on the way out what was stored.
using CeRegOpenKeyExProc = RapiResult (*)(RapiHandle key, const char16_t *subKey, std::uint32_t reserved,
                                          std::uint32_t access, RapiHandle *result);
using CeRegCreateKeyExProc = RapiResult (*)(RapiHandle key, const char16_t *subKey, std::uint32_t reserved,
                                            char16_t *keyClass, std::uint32_t options, std::uint32_t access,
                                            void *security, RapiHandle *result, std::uint32_t *disposition);
using CeRegCloseKeyProc = RapiResult (*)(RapiHandle key);
using CeRegEnumValueProc = RapiResult (*)(RapiHandle key, std::uint32_t index, char16_t *name,
                                          std::uint32_t *nameLength, std::uint32_t *reserved, std::uint32_t *type,
                                          std::uint8_t *data, std::uint32_t *dataLength);
using CeRegQueryInfoKeyProc = RapiResult (*)(RapiHandle key, char16_t *keyClass, std::uint32_t *classLength,
                                             std::uint32_t *reserved, std::uint32_t *subKeys,
                                             std::uint32_t *maxSubKeyLength, std::uint32_t *maxClassLength,
                                             std::uint32_t *values, std::uint32_t *maxValueNameLength,
                                             std::uint32_t *maxValueLength, std::uint32_t *securityLength,
                                             std::uint64_t *lastWriteTime);
using CeRegSetValueExProc = RapiResult (*)(RapiHandle key, const char16_t *name, std::uint32_t reserved,
                                           std::uint32_t type, const std::uint8_t *data, std::uint32_t size);

// System facts.
using CeGetSystemInfoProc = RapiBool (*)(RapiSystemInfo *info);
using CeGetSystemPowerStatusExProc = RapiBool (*)(RapiPowerStatus *status, RapiBool update);
using CeGlobalMemoryStatusProc = void (*)(RapiMemoryStatus *status);
using CeGetVersionExProc = RapiBool (*)(RapiVersionInfo *info);

// The utility library: the id of the device the desktop is partnered with,
// 0 when none is attached.
using CeGetDeviceIdProc = std::int32_t (*)();
using CeGetSelectedDeviceIdProc = std::int32_t (*)();

} // extern "C"
