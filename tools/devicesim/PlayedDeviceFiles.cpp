// The played device's files: whole contents in memory, read and written
// through handles with a position.

#include "PlayedDevice.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps each file as one byte array in device_->Files under its upper-cased path, with the
// spelling last used to create it in FileNames. CreateFile hands out a handle that holds the key,
// the access rights and a position; ReadFile and WriteFile look the contents up by that key on
// each call and move the position. Handles on the same path therefore share contents but not
// positions. Transfers first pass TransferLocked, which can make them fail on purpose, and
// CloseHandle also ends registry, database and search handles.
constexpr std::uint32_t FileErrorNotFound = 2;
constexpr std::uint32_t FileErrorInvalidHandle = 6;
constexpr std::uint32_t FileErrorSharing = 32;
constexpr std::uint32_t FileErrorExists = 80;
constexpr std::uint32_t FileErrorGenFailure = 31; // a transfer the tests made fail
constexpr std::uint32_t FileOpenAlways = 4;
constexpr std::uint32_t FileTruncateExisting = 5;

QString FileText(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

RapiHandle PlayedDevice::CreateFile(const char16_t *name, std::uint32_t access, std::uint32_t creation)
{
    QMutexLocker lock(&mutex_);
    const QString path = FileText(name);
    if (!LiveLocked() || path.isEmpty())
        return RapiInvalidHandle;
    // Upper-casing makes paths match in any letter case: "\Temp\a.txt" and "\TEMP\A.TXT" are one
    // file.
    const QString key = path.toUpper();
    const bool exists = device_->Files.contains(key);
    switch (creation) {
    case RapiCreateNew:
        if (exists) {
            Fail(FileErrorExists);
            return RapiInvalidHandle;
        }
        [[fallthrough]];
    case RapiCreateAlways:
    case FileTruncateExisting:
        // Truncating differs from creating only in that the file must exist. After that both put
        // empty contents in place, which other open handles on the path see at once.
        if (creation == FileTruncateExisting && !exists) {
            Fail(FileErrorNotFound);
            return RapiInvalidHandle;
        }
        device_->Files.insert(key, QByteArray());
        device_->FileNames.insert(key, path);
        break;
    case FileOpenAlways:
        if (!exists) {
            device_->Files.insert(key, QByteArray());
            device_->FileNames.insert(key, path);
        }
        break;
    // Any creation value not listed above lands here and needs an existing file.
    default: // opening an existing file
        if (!exists) {
            Fail(FileErrorNotFound);
            return RapiInvalidHandle;
        }
        break;
    }
    const RapiHandle handle = nextHandle_++;
    files_.insert(handle, OpenFile{key, access, 0});
    return handle;
}

bool PlayedDevice::ReadFile(RapiHandle file, void *buffer, std::uint32_t count, std::uint32_t *read)
{
    QMutexLocker lock(&mutex_);
    if (read)
        *read = 0;
    if (!LiveLocked())
        return false;
    auto open = files_.find(file);
    // An unknown handle, a handle without read access and a null buffer for a non-zero count all
    // give the same error.
    if (open == files_.end() || !(open->Access & RapiGenericRead) || (!buffer && count != 0))
        return Fail(FileErrorInvalidHandle);
    const QByteArray &contents = device_->Files[open->Key];
    const std::uint32_t asked = readLimit_ > 0 ? std::min(count, std::uint32_t(readLimit_)) : count;
    // Reads stop at the end of the file: with 10 bytes, position 8 and 5 asked, n is 2, and the
    // next read succeeds with 0 bytes. A position beyond the end, possible after another handle
    // truncated the file, also gives 0. A positive readLimit_ makes reads shorter still, so
    // callers must loop.
    const qsizetype n = std::clamp<qsizetype>(contents.size() - open->Position, 0, asked);
    // Charged with the bytes really available, before any copying, so a failed read leaves the
    // position where it was.
    if (!TransferLocked(std::uint32_t(n)))
        return Fail(FileErrorGenFailure);
    std::memcpy(buffer, contents.constData() + open->Position, n);
    open->Position += n;
    if (read)
        *read = std::uint32_t(n);
    return true;
}

bool PlayedDevice::WriteFile(RapiHandle file, const void *buffer, std::uint32_t count, std::uint32_t *written)
{
    QMutexLocker lock(&mutex_);
    if (written)
        *written = 0;
    if (!LiveLocked())
        return false;
    auto open = files_.find(file);
    if (open == files_.end() || !(open->Access & RapiGenericWrite) || (!buffer && count != 0))
        return Fail(FileErrorInvalidHandle);
    // The whole count is charged before the contents change, so a failing write stores nothing,
    // not even a part.
    if (!TransferLocked(count))
        return Fail(FileErrorGenFailure);
    QByteArray &contents = device_->Files[open->Key];
    // Grows the file only when the write passes its end: 5 bytes at position 8 of a 10-byte file
    // make it 13. A write inside the file overwrites and keeps the length.
    if (contents.size() < open->Position + count)
        contents.resize(open->Position + count);
    std::memcpy(contents.data() + open->Position, buffer, count);
    open->Position += count;
    if (written)
        *written = count;
    return true;
}

std::uint32_t PlayedDevice::FileSize(RapiHandle file, std::uint32_t *sizeHigh)
{
    QMutexLocker lock(&mutex_);
    if (!LiveLocked())
        return 0xFFFFFFFFu;
    const auto open = files_.constFind(file);
    if (open == files_.constEnd()) {
        Fail(FileErrorInvalidHandle);
        return 0xFFFFFFFFu;
    }
    if (sizeHigh)
        *sizeHigh = 0;
    return std::uint32_t(device_->Files.value(open->Key).size());
}

bool PlayedDevice::CloseHandle(RapiHandle handle)
{
    QMutexLocker lock(&mutex_);
    ++deviceCalls_;
    // The maps are tried in turn and the first one that held the handle ends the search. There is
    // no live check, so handles can still be closed when the device is gone.
    return files_.remove(handle) || keys_.remove(handle) || databases_.remove(handle) || searches_.remove(handle)
           || Fail(FileErrorInvalidHandle);
}

bool PlayedDevice::TransferLocked(std::uint32_t count)
{
    // A negative budget means no limit.
    if (transferBudget_ < 0)
        return true;
    if (count > transferBudget_) {
        // A transfer that doesn't fit uses up the rest, so later ones fail too. From 100, a
        // transfer of 60 leaves 40, one of 50 fails and leaves 0, and then even 10 fails.
        // Transfers of 0 bytes still pass.
        transferBudget_ = 0;
        return false;
    }
    transferBudget_ -= count;
    return true;
}

std::uint32_t PlayedDevice::SpecialFolderPath(std::int32_t folder, std::uint32_t length, char16_t *path)
{
    QMutexLocker lock(&mutex_);
    if (!LiveLocked())
        return 0;
    const QString found = device_->SpecialFolders.value(folder);
    // The length must include the terminator, so a path of 5 characters needs 6. The return value
    // leaves the terminator out.
    if (found.isEmpty() || !path || std::uint32_t(found.size()) >= length) {
        Fail(FileErrorNotFound);
        return 0;
    }
    std::copy_n(found.utf16(), found.size(), path);
    path[found.size()] = 0;
    return std::uint32_t(found.size());
}

bool PlayedDevice::DeleteFile(const char16_t *name)
{
    QMutexLocker lock(&mutex_);
    if (!LiveLocked())
        return false;
    const QString key = FileText(name).toUpper();
    if (!device_->Files.contains(key))
        return Fail(FileErrorNotFound);
    // One open handle on the path, whatever its access, blocks the delete. This also means the key
    // of an open handle keeps its entry in Files.
    const bool inUse = std::any_of(files_.cbegin(), files_.cend(), [&](const OpenFile &f) { return f.Key == key; });
    if (inUse)
        return Fail(FileErrorSharing);
    device_->Files.remove(key);
    device_->FileNames.remove(key);
    return true;
}
