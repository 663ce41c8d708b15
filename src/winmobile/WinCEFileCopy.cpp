#include "winmobile/WinCEFileCopy.h"

#include "platform/AtomicFile.h"
#include "platform/DesktopFileReads.h"
#include "winmobile/llWMRemote.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr std::uint32_t CopyShareRead = 1;
constexpr std::uint32_t CopyNormalAttributes = 0x80;
// What the device answers for the size of a file it cannot tell.
constexpr std::uint32_t InvalidDeviceFileSize = 0xFFFFFFFFu;

// A device file handle that is closed on every way out.
class TDeviceFile
{
public:
    TDeviceFile(const QString &name, std::uint32_t access, std::uint32_t creation)
        : handle_(WMRemote::CeCreateFile(reinterpret_cast<const char16_t *>(name.utf16()), access, CopyShareRead,
                                         nullptr, creation, CopyNormalAttributes, 0))
    {
    }
    ~TDeviceFile()
    {
        if (IsValid())
            WMRemote::CeCloseHandle(handle_);
    }
    TDeviceFile(const TDeviceFile &) = delete;
    TDeviceFile &operator=(const TDeviceFile &) = delete;

    bool IsValid() const { return handle_ != 0 && handle_ != RapiInvalidHandle; }
    RapiHandle Handle() const { return handle_; }

private:
    RapiHandle handle_;
};

} // namespace

namespace WinCEFiles {

int CopyFromDevice(const QString &deviceName, const QString &localName, std::uint32_t chunkSize)
{
    const TDeviceFile device(deviceName, RapiGenericRead, RapiOpenExisting);
    if (!device.IsValid())
        return NotOpened;
    std::uint32_t sizeHigh = 0;
    const std::uint32_t sizeLow = WMRemote::CeGetFileSize(device.Handle(), &sizeHigh);
    if (sizeLow == InvalidDeviceFileSize && sizeHigh == 0)
        return Failed;
    const quint64 size = quint64(sizeHigh) << 32 | sizeLow;
    if (size == 0)
        return Copied;
    // The copy ends at the size the device reported: a read may hand back
    // less than asked without the file ending there, and a file the device
    // still writes to is copied as it was when the copy began.
    const auto copy = [&](QIODevice &local, QString *reason) {
        QByteArray chunk(chunkSize, Qt::Uninitialized);
        quint64 copied = 0;
        while (copied < size) {
            const auto asked = std::uint32_t(qMin<quint64>(chunkSize, size - copied));
            std::uint32_t read = 0;
            if (!WMRemote::CeReadFile(device.Handle(), chunk.data(), asked, &read, nullptr) || read > asked) {
                *reason = QCoreApplication::translate("WinCEPhone", "the device file could not be read");
                return false;
            }
            if (read == 0) {
                *reason = QCoreApplication::translate("WinCEPhone",
                                                      "the device file ended before the size the device reported");
                return false;
            }
            if (!Zandrel::WriteAllTo(local, chunk.first(read), reason))
                return false;
            copied += read;
        }
        return true;
    };
    return Zandrel::SaveFileAtomically(localName, copy) == Zandrel::SaveResult::Saved ? Copied : Failed;
}

int CopyToDevice(const QString &localName, const QString &deviceName, bool failIfExists, std::uint32_t chunkSize)
{
    if (failIfExists && TDeviceFile(deviceName, RapiGenericRead, RapiOpenExisting).IsValid())
        return NotOpened;
    // The local file first: a copy that cannot start must not empty the
    // device's file (the device library, say, copied at every arrival).
    QFile local(localName);
    if (!Zandrel::OpenOutsideFileForReading(local, nullptr))
        return Failed;
    const TDeviceFile device(deviceName, RapiGenericWrite, RapiCreateAlways);
    if (!device.IsValid())
        return NotOpened;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    qint64 read = 0;
    do {
        read = local.read(chunk.data(), chunkSize);
        if (read < 0)
            return Failed;
        std::uint32_t written = 0;
        if (read > 0
            && (!WMRemote::CeWriteFile(device.Handle(), chunk.constData(), std::uint32_t(read), &written, nullptr)
                || written != std::uint32_t(read)))
            return Failed;
    } while (read == qint64(chunkSize));
    return Copied;
}

} // namespace WinCEFiles
