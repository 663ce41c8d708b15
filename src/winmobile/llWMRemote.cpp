// Loading the remote-access and utility libraries, and one guarded call per
// entry point the program uses.

#include "winmobile/llWMRemote.h"

#include "winmobile/RemoteLibrary.h"

#include <QtGlobal>

namespace {

// Every entry point of the remote-access library, in the order they are
// taken: the program calls a third of them, the others are held for the
// back end's later parts.
#define ZANDREL_RAPI_ENTRIES(X)                                                                                     \
    X(CeRapiInit) X(CeRapiInitEx) X(CeRapiInvoke) X(CeRapiUninit) X(CeFindAllFiles) X(RapiFreeBuffer)               \
    X(CeCreateDatabase) X(CeDeleteDatabase) X(CeDeleteRecord) X(CeEnumDBVolumes) X(CeFindFirstDatabase)             \
    X(CeFindNextDatabase) X(CeFindFirstDatabaseEx) X(CeFindNextDatabaseEx) X(CeOidGetInfo) X(CeOidGetInfoEx)        \
    X(CeOpenDatabase) X(CeOpenDatabaseEx) X(CeReadRecordProps) X(CeReadRecordPropsEx) X(CeSeekDatabase)             \
    X(CeSetDatabaseInfo) X(CeWriteRecordProps) X(CeMountDBVol) X(CeUnMountDBVol) X(CeFindFirstFile)                 \
    X(CeFindNextFile) X(CeFindClose) X(CeGetFileAttributes) X(CeSetFileAttributes) X(CeCreateFile) X(CeReadFile)    \
    X(CeWriteFile) X(CeCloseHandle) X(CeFindAllDatabases) X(CeGetLastError) X(GetRapiError) X(CeSetFilePointer)     \
    X(CeSetEndOfFile) X(CeCreateDirectory) X(CeRemoveDirectory) X(CeCreateProcess) X(CeMoveFile) X(CeCopyFile)      \
    X(CeDeleteFile) X(CeGetFileSize) X(CeRegOpenKeyEx) X(CeRegEnumKeyEx) X(CeRegCreateKeyEx) X(CeRegCloseKey)       \
    X(CeRegDeleteKey) X(CeRegEnumValue) X(CeRegDeleteValue) X(CeRegQueryInfoKey) X(CeRegQueryValueEx)               \
    X(CeRegSetValueEx) X(CeGetStoreInformation) X(CeGetSystemMetrics) X(CeGetDesktopDeviceCaps) X(CeGetSystemInfo)  \
    X(CeSHCreateShortcut) X(CeSHGetShortcutTarget) X(CeCheckPassword) X(CeGetFileTime) X(CeSetFileTime)             \
    X(CeGetVersionEx) X(CeGetWindow) X(CeGetWindowLong) X(CeGetWindowText) X(CeGetClassName)                        \
    X(CeGlobalMemoryStatus) X(CeGetSystemPowerStatusEx) X(CeGetSpecialFolderPath)

// The entry list is expanded once with each of these two macros, giving an enumerator and a string
// per entry, so an enumerator's value is the position of its name.
#define ZANDREL_ENTRY_INDEX(name) name,
#define ZANDREL_ENTRY_NAME(name) #name,

// The values serve as indexes for TRemoteLibrary::Entry: CeRapiInit is 0, CeRapiInitEx 1,
// CeRapiInvoke 2.
enum class RapiEntry : std::size_t { ZANDREL_RAPI_ENTRIES(ZANDREL_ENTRY_INDEX) };
constexpr const char *RapiEntryNames[] = {ZANDREL_RAPI_ENTRIES(ZANDREL_ENTRY_NAME)};
// Fails the build when an entry is added or lost without this count being changed as well.
static_assert(std::size(RapiEntryNames) == 73);

// Written by hand, so nothing but care keeps these enumerators in the order of the names below.
enum class CEUtilEntry : std::size_t { CeGetDeviceId, CeGetSelectedDeviceId };
constexpr const char *CEUtilEntryNames[] = {"CeGetDeviceId", "CeGetSelectedDeviceId"};

#undef ZANDREL_ENTRY_NAME
#undef ZANDREL_ENTRY_INDEX
#undef ZANDREL_RAPI_ENTRIES

// The entry point as its own type, or null when the library cannot be
// loaded or lacks it.
template <typename Proc>
Proc RapiProc(RapiEntry entry)
{
    // Loading happens on the first call that needs it. After a failed load, the next call through
    // any entry tries again.
    if (!WMRemote::LoadRapi())
        return nullptr;
    // The compiler cannot check this cast: Proc must be the exact signature of the entry, or the
    // call passes its arguments wrongly.
    return reinterpret_cast<Proc>(WMRemote::RapiLibrary().Entry(std::size_t(entry)));
}

// The counterpart of RapiProc for the utility library. The two load separately, so a device id can
// be asked for without loading the remote-access library.
template <typename Proc>
Proc CEUtilProc(CEUtilEntry entry)
{
    if (!WMRemote::LoadCEUtil())
        return nullptr;
    return reinterpret_cast<Proc>(WMRemote::CEUtilLibrary().Entry(std::size_t(entry)));
}

QByteArray LibraryFileName()
{
    // Read from the environment at each load attempt, and the same name is handed to both
    // libraries.
    return qgetenv(WMRemote::LibraryVariable);
}

// A truth value's absent answer is false; every other one is AbsentResult.
constexpr RapiBool AbsentFalse = 0;

} // namespace

namespace WMRemote {

TRemoteLibrary &RapiLibrary()
{
    // Created at the first call and kept until the program ends, so entry pointers are always
    // looked up in the same object. It is given the names in RapiEntry order, which makes the
    // enumerators valid indexes.
    static TRemoteLibrary library(RapiEntryNames);
    return library;
}

TRemoteLibrary &CEUtilLibrary()
{
    static TRemoteLibrary library(CEUtilEntryNames);
    return library;
}

bool LoadRapi()
{
    TRemoteLibrary &library = RapiLibrary();
    // Once loaded, the right-hand side is not evaluated: neither the environment nor the file is
    // touched again.
    return library.Loaded() || library.Load(LibraryFileName());
}

bool LoadCEUtil()
{
    TRemoteLibrary &library = CEUtilLibrary();
    return library.Loaded() || library.Load(LibraryFileName());
}

std::int32_t GetCEDeviceId()
{
    const auto proc = CEUtilProc<CeGetDeviceIdProc>(CEUtilEntry::CeGetDeviceId);
    // Has an absent answer of its own, AbsentDeviceId, rather than the AbsentResult of the
    // remote-access calls.
    return proc ? proc() : AbsentDeviceId;
}

// The entry point only starts connecting and returns at once. The outcome arrives later through
// the start record, which must therefore stay alive until then.
RapiResult CeRapiInitEx(RapiStartRecord *start)
{
    const auto proc = RapiProc<CeRapiInitExProc>(RapiEntry::CeRapiInitEx);
    return proc ? proc(start) : AbsentResult;
}

RapiResult CeRapiUninit()
{
    const auto proc = RapiProc<CeRapiUninitProc>(RapiEntry::CeRapiUninit);
    return proc ? proc() : AbsentResult;
}

// When the entry is absent, outputSize and output are left as they were, so the caller must preset
// them, as TWinCEAgent::Invoke does with 0 and null. A buffer received in output goes back through
// RapiFreeBuffer.
RapiResult CeRapiInvoke(const char16_t *library, const char16_t *function, std::uint32_t inputSize,
                        const std::uint8_t *input, std::uint32_t *outputSize, std::uint8_t **output, void *stream,
                        std::uint32_t reserved)
{
    const auto proc = RapiProc<CeRapiInvokeProc>(RapiEntry::CeRapiInvoke);
    return proc ? proc(library, function, inputSize, input, outputSize, output, stream, reserved) : AbsentResult;
}

// Returns a buffer to the library that allocated it; the program's own delete or free must not be
// used on it. Does nothing when the entry is absent.
void RapiFreeBuffer(void *buffer)
{
    if (const auto proc = RapiProc<RapiFreeBufferProc>(RapiEntry::RapiFreeBuffer))
        proc(buffer);
}

// Tells of the latest remote call, so it has to be read straight after the one that failed, before
// another call replaces the value.
std::uint32_t CeGetLastError()
{
    const auto proc = RapiProc<CeGetLastErrorProc>(RapiEntry::CeGetLastError);
    return proc ? proc() : AbsentResult;
}

// The volume id goes both ways: the search continues from the one passed in and puts the next one
// in its place, so the caller keeps the same variable through the loop.
RapiBool CeEnumDBVolumes(RapiVolumeId *volume, char16_t *name, std::uint32_t nameLength)
{
    const auto proc = RapiProc<CeEnumDBVolumesProc>(RapiEntry::CeEnumDBVolumes);
    // The absent answer is AbsentResult converted to a truth value, as in CeMountDBVol and
    // CeGetSystemInfo. Callers must not expect the AbsentFalse that the other truth-valued calls
    // here give.
    return proc ? proc(volume, name, nameLength) : RapiBool(AbsentResult);
}

RapiBool CeMountDBVol(RapiVolumeId *volume, const char16_t *name, std::uint32_t flags)
{
    const auto proc = RapiProc<CeMountDBVolProc>(RapiEntry::CeMountDBVol);
    return proc ? proc(volume, name, flags) : RapiBool(AbsentResult);
}

RapiBool CeUnMountDBVol(RapiVolumeId *volume)
{
    const auto proc = RapiProc<CeUnMountDBVolProc>(RapiEntry::CeUnMountDBVol);
    return proc ? proc(volume) : AbsentFalse;
}

// The handle is for CeFindNextDatabaseEx and is given back with CeCloseHandle when the search
// ends.
RapiHandle CeFindFirstDatabaseEx(RapiVolumeId *volume, std::uint32_t type)
{
    const auto proc = RapiProc<CeFindFirstDatabaseExProc>(RapiEntry::CeFindFirstDatabaseEx);
    return proc ? proc(volume, type) : AbsentResult;
}

// Gives the object id of the next database, with 0 for the end of the search. AbsentResult is a
// separate case that a loop over the ids has to consider.
std::uint32_t CeFindNextDatabaseEx(RapiHandle find, RapiVolumeId *volume)
{
    const auto proc = RapiProc<CeFindNextDatabaseExProc>(RapiEntry::CeFindNextDatabaseEx);
    return proc ? proc(find, volume) : AbsentResult;
}

// The untyped info means the compiler does not check its layout; the caller must pass the
// structure the entry point expects.
RapiBool CeOidGetInfoEx(RapiVolumeId *volume, std::uint32_t object, void *info)
{
    const auto proc = RapiProc<CeOidGetInfoExProc>(RapiEntry::CeOidGetInfoEx);
    return proc ? proc(volume, object, info) : AbsentFalse;
}

// The object id is passed by address because it is also an output: with an id of 0 the database is
// found by name and its id is stored there.
RapiHandle CeOpenDatabaseEx(RapiVolumeId *volume, std::uint32_t *object, const char16_t *name,
                            std::uint32_t sortProperty, std::uint32_t flags, void *notify)
{
    const auto proc = RapiProc<CeOpenDatabaseExProc>(RapiEntry::CeOpenDatabaseEx);
    return proc ? proc(volume, object, name, sortProperty, flags, notify) : AbsentResult;
}

// Besides returning the id of the record found, it moves the database's position, which decides
// the record that the next CeReadRecordPropsEx takes.
std::uint32_t CeSeekDatabase(RapiHandle database, std::uint32_t seekType, std::uint32_t value, std::uint32_t *index)
{
    const auto proc = RapiProc<CeSeekDatabaseProc>(RapiEntry::CeSeekDatabase);
    return proc ? proc(database, seekType, value, index) : AbsentResult;
}

// The count, buffer and size are passed by address because the call can change them, the buffer
// pointer included. Use the values found after the call, not copies taken before it.
std::uint32_t CeReadRecordPropsEx(RapiHandle database, std::uint32_t flags, std::uint16_t *propertyCount,
                                  std::uint32_t *propertyIds, std::uint8_t **buffer, std::uint32_t *bufferSize,
                                  RapiHandle heap)
{
    const auto proc = RapiProc<CeReadRecordPropsExProc>(RapiEntry::CeReadRecordPropsEx);
    return proc ? proc(database, flags, propertyCount, propertyIds, buffer, bufferSize, heap) : AbsentResult;
}

// A record id of 0 makes a new record, any other changes that one. The answer is the id of the
// record written, 0 on failure.
std::uint32_t CeWriteRecordProps(RapiHandle database, std::uint32_t record, std::uint16_t propertyCount,
                                 void *values)
{
    const auto proc = RapiProc<CeWriteRecordPropsProc>(RapiEntry::CeWriteRecordProps);
    return proc ? proc(database, record, propertyCount, values) : AbsentResult;
}

RapiBool CeDeleteRecord(RapiHandle database, std::uint32_t record)
{
    const auto proc = RapiProc<CeDeleteRecordProc>(RapiEntry::CeDeleteRecord);
    return proc ? proc(database, record) : AbsentFalse;
}

// The handle belongs to the device, so it works only with the Ce calls and is closed with
// CeCloseHandle. The entry point reports failure as INVALID_HANDLE_VALUE, not as 0.
RapiHandle CeCreateFile(const char16_t *name, std::uint32_t access, std::uint32_t share, void *security,
                        std::uint32_t creation, std::uint32_t flags, RapiHandle templateFile)
{
    const auto proc = RapiProc<CeCreateFileProc>(RapiEntry::CeCreateFile);
    return proc ? proc(name, access, share, security, creation, flags, templateFile) : AbsentResult;
}

// True with a count of 0 in read means the end of the file, so a copy loop needs both the answer
// and the count. An absent entry leaves read untouched.
RapiBool CeReadFile(RapiHandle file, void *buffer, std::uint32_t count, std::uint32_t *read, void *overlapped)
{
    const auto proc = RapiProc<CeReadFileProc>(RapiEntry::CeReadFile);
    return proc ? proc(file, buffer, count, read, overlapped) : AbsentFalse;
}

// The number of bytes taken is in written; compare it with count, since a true answer alone does
// not show that the whole block went out.
RapiBool CeWriteFile(RapiHandle file, const void *buffer, std::uint32_t count, std::uint32_t *written,
                     void *overlapped)
{
    const auto proc = RapiProc<CeWriteFileProc>(RapiEntry::CeWriteFile);
    return proc ? proc(file, buffer, count, written, overlapped) : AbsentFalse;
}

// Returns the low 32 bits and puts the high ones in sizeHigh: a file of 4294967297 bytes gives 1
// and 1.
std::uint32_t CeGetFileSize(RapiHandle file, std::uint32_t *sizeHigh)
{
    const auto proc = RapiProc<CeGetFileSizeProc>(RapiEntry::CeGetFileSize);
    return proc ? proc(file, sizeHigh) : AbsentResult;
}

// Takes handles of files, databases and database searches. Registry keys have their own
// CeRegCloseKey.
RapiBool CeCloseHandle(RapiHandle handle)
{
    const auto proc = RapiProc<CeCloseHandleProc>(RapiEntry::CeCloseHandle);
    return proc ? proc(handle) : AbsentFalse;
}

RapiBool CeDeleteFile(const char16_t *name)
{
    const auto proc = RapiProc<CeDeleteFileProc>(RapiEntry::CeDeleteFile);
    return proc ? proc(name) : AbsentFalse;
}

// The length comes before the buffer and counts characters, not bytes: an array of 260 char16_t is
// passed as 260, not 520.
std::uint32_t CeGetSpecialFolderPath(std::int32_t folder, std::uint32_t length, char16_t *path)
{
    const auto proc = RapiProc<CeGetSpecialFolderPathProc>(RapiEntry::CeGetSpecialFolderPath);
    return proc ? proc(folder, length, path) : AbsentResult;
}

// Registry calls answer an error code, where 0 is success, the opposite of the truth-valued calls.
// The key in result is meaningful only after a 0.
RapiResult CeRegOpenKeyEx(RapiHandle key, const char16_t *subKey, std::uint32_t reserved, std::uint32_t access,
                          RapiHandle *result)
{
    const auto proc = RapiProc<CeRegOpenKeyExProc>(RapiEntry::CeRegOpenKeyEx);
    return proc ? proc(key, subKey, reserved, access, result) : AbsentResult;
}

// Opens the key when it exists already; disposition tells which of the two happened.
RapiResult CeRegCreateKeyEx(RapiHandle key, const char16_t *subKey, std::uint32_t reserved, char16_t *keyClass,
                            std::uint32_t options, std::uint32_t access, void *security, RapiHandle *result,
                            std::uint32_t *disposition)
{
    const auto proc = RapiProc<CeRegCreateKeyExProc>(RapiEntry::CeRegCreateKeyEx);
    return proc ? proc(key, subKey, reserved, keyClass, options, access, security, result, disposition)
                : AbsentResult;
}

RapiResult CeRegCloseKey(RapiHandle key)
{
    const auto proc = RapiProc<CeRegCloseKeyProc>(RapiEntry::CeRegCloseKey);
    return proc ? proc(key) : AbsentResult;
}

// Both lengths go in as the room available and come back as the size used, so a loop must set them
// again before each index. The name is counted in characters, the data in bytes.
RapiResult CeRegEnumValue(RapiHandle key, std::uint32_t index, char16_t *name, std::uint32_t *nameLength,
                          std::uint32_t *reserved, std::uint32_t *type, std::uint8_t *data,
                          std::uint32_t *dataLength)
{
    const auto proc = RapiProc<CeRegEnumValueProc>(RapiEntry::CeRegEnumValue);
    return proc ? proc(key, index, name, nameLength, reserved, type, data, dataLength) : AbsentResult;
}

// The largest lengths it reports let a caller size its buffers before CeRegEnumValue. The value
// name's length leaves out the terminating zero, so one more character is needed.
RapiResult CeRegQueryInfoKey(RapiHandle key, char16_t *keyClass, std::uint32_t *classLength,
                             std::uint32_t *reserved, std::uint32_t *subKeys, std::uint32_t *maxSubKeyLength,
                             std::uint32_t *maxClassLength, std::uint32_t *values,
                             std::uint32_t *maxValueNameLength, std::uint32_t *maxValueLength,
                             std::uint32_t *securityLength, std::uint64_t *lastWriteTime)
{
    const auto proc = RapiProc<CeRegQueryInfoKeyProc>(RapiEntry::CeRegQueryInfoKey);
    return proc ? proc(key, keyClass, classLength, reserved, subKeys, maxSubKeyLength, maxClassLength, values,
                       maxValueNameLength, maxValueLength, securityLength, lastWriteTime)
                : AbsentResult;
}

// The size is in bytes and, for a text, includes its zero: "ab" is 3 units and is passed as 6.
RapiResult CeRegSetValueEx(RapiHandle key, const char16_t *name, std::uint32_t reserved, std::uint32_t type,
                           const std::uint8_t *data, std::uint32_t size)
{
    const auto proc = RapiProc<CeRegSetValueExProc>(RapiEntry::CeRegSetValueEx);
    return proc ? proc(key, name, reserved, type, data, size) : AbsentResult;
}

RapiBool CeGetSystemInfo(RapiSystemInfo *info)
{
    const auto proc = RapiProc<CeGetSystemInfoProc>(RapiEntry::CeGetSystemInfo);
    return proc ? proc(info) : RapiBool(AbsentResult);
}

// With update set, the device is asked for fresh values; otherwise it may give those it has
// stored.
RapiBool CeGetSystemPowerStatusEx(RapiPowerStatus *status, RapiBool update)
{
    const auto proc = RapiProc<CeGetSystemPowerStatusExProc>(RapiEntry::CeGetSystemPowerStatusEx);
    return proc ? proc(status, update) : AbsentFalse;
}

// Has no result to test. With the entry absent the record stays as the caller left it, so clear it
// first if zeros should stand for unknown.
void CeGlobalMemoryStatus(RapiMemoryStatus *status)
{
    if (const auto proc = RapiProc<CeGlobalMemoryStatusProc>(RapiEntry::CeGlobalMemoryStatus))
        proc(status);
}

// The caller must fill in the record's size field before the call, as the entry point uses it to
// recognise the structure.
RapiBool CeGetVersionEx(RapiVersionInfo *info)
{
    const auto proc = RapiProc<CeGetVersionExProc>(RapiEntry::CeGetVersionEx);
    return proc ? proc(info) : AbsentFalse;
}

} // namespace WMRemote
