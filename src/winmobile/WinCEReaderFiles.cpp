// The reader's file copies between the device and this machine.

#include "winmobile/WinCEReader.h"

#include "winmobile/llWMRemote.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

namespace {

constexpr std::uint32_t ShareRead = 1;
constexpr std::uint32_t NormalAttributes = 0x80;

// The pointer leads into text's own storage, so it holds only while text lives unchanged; use it
// within one call.
const char16_t *DeviceText(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// A device file handle that is closed on every way out.
class TDeviceFile
{
public:
    explicit TDeviceFile(RapiHandle handle) : handle_(handle) {}
    ~TDeviceFile()
    {
        if (handle_ != 0 && handle_ != RapiInvalidHandle)
            WMRemote::CeCloseHandle(handle_);
    }
    // Two copies would close the same handle twice.
    TDeviceFile(const TDeviceFile &) = delete;
    TDeviceFile &operator=(const TDeviceFile &) = delete;

    bool IsValid() const { return handle_ != 0 && handle_ != RapiInvalidHandle; }
    RapiHandle Handle() const { return handle_; }

private:
    RapiHandle handle_;
};

RapiHandle OpenDeviceFile(const QString &name, std::uint32_t access, std::uint32_t creation)
{
    return WMRemote::CeCreateFile(DeviceText(name), access, ShareRead, nullptr, creation, NormalAttributes, 0);
}

} // namespace

int TWinCEReader::CopyFromDevice(const QString &deviceName, const QString &localName)
{
    const TDeviceFile device(OpenDeviceFile(deviceName, RapiGenericRead, RapiOpenExisting));
    if (!device.IsValid())
        return 1;
    std::uint32_t sizeHigh = 0;
    const std::uint32_t size = WMRemote::CeGetFileSize(device.Handle(), &sizeHigh);
    // Both halves count: a file of exactly 4 GiB has a low half of 0 and is not empty.
    if (size == 0 && sizeHigh == 0)
        return 0;
    // Written whole or not at all: a copy that fails leaves no part behind.
    QSaveFile local(localName);
    if (!local.open(QIODevice::WriteOnly))
        return 2;
    QByteArray chunk(TransferSize, Qt::Uninitialized);
    std::uint32_t read = 0;
    // A chunk shorter than TransferSize marks the end: 40000 bytes arrive as 16384, 16384 and
    // 7232, while 32768 bytes take a third read that yields 0.
    do {
        // The count is checked before the write, so a reply larger than chunk never makes write()
        // read past it.
        if (!WMRemote::CeReadFile(device.Handle(), chunk.data(), TransferSize, &read, nullptr) || read > TransferSize
            || local.write(chunk.constData(), read) != qint64(read)) {
            local.cancelWriting();
            return 2;
        }
    } while (read == TransferSize);
    // The local name gets the new content only here; until then a file already there is untouched.
    return local.commit() ? 0 : 2;
}

int TWinCEReader::CopyToDevice(const QString &localName, const QString &deviceName, bool failIfExists)
{
    // The probe's handle is a temporary that closes at the end of the condition, before the same
    // file is created for writing below.
    if (failIfExists && TDeviceFile(OpenDeviceFile(deviceName, RapiGenericRead, RapiOpenExisting)).IsValid())
        return 1;
    const TDeviceFile device(OpenDeviceFile(deviceName, RapiGenericWrite, RapiCreateAlways));
    if (!device.IsValid())
        return 1;
    QFile local(localName);
    if (!local.open(QIODevice::ReadOnly))
        return 2;
    QByteArray chunk(TransferSize, Qt::Uninitialized);
    qint64 read = 0;
    do {
        read = local.read(chunk.data(), TransferSize);
        std::uint32_t written = 0;
        // A partial write counts as a failure. An empty local file passes with no write at all and
        // gives an empty device file.
        if (read < 0
            || (read > 0 && (!WMRemote::CeWriteFile(device.Handle(), chunk.constData(), std::uint32_t(read), &written,
                                                     nullptr)
                             || written != std::uint32_t(read))))
            return 2;
    } while (read == TransferSize);
    return 0;
}
