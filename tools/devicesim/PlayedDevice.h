#pragma once
// The one device the stand-in plays, shared by every thread of the process
// that loaded it: the finder's thread and the UI thread may both be inside.
// Connections are kept per thread, as the remote-access library keeps its
// sessions: a device call answers only on a thread whose connection the
// device has answered.

#include "DeviceDescription.h"

#include <QHash>
#include <QMutex>

#include <map>
#include <optional>
#include <thread>
#include <vector>

class PlayedDevice
{
public:
    static PlayedDevice &Instance();

    bool Load(const QString &path);
    void SetPresent(bool present);
    void SetAnswering(bool answering);
    int OpenConnections();

    std::int32_t DeviceId();
    RapiResult StartConnection(RapiStartRecord *start);
    RapiResult EndConnection();
    std::uint32_t LastError();

    bool SystemInfo(RapiSystemInfo *info);
    bool PowerStatus(RapiPowerStatus *status);
    void MemoryStatus(RapiMemoryStatus *status);
    bool VersionInfo(RapiVersionInfo *info);

    RapiResult OpenKey(RapiHandle parent, const char16_t *subKey, bool create, RapiHandle *result,
                       std::uint32_t *disposition);
    RapiResult CloseKey(RapiHandle key);
    RapiResult ValueCount(RapiHandle key, std::uint32_t *count);
    RapiResult EnumValue(RapiHandle key, std::uint32_t index, char16_t *name, std::uint32_t *nameLength,
                         std::uint32_t *type, std::uint8_t *data, std::uint32_t *dataLength);
    RapiResult SetValue(RapiHandle key, const char16_t *name, std::uint32_t type, const std::uint8_t *data,
                        std::uint32_t size);

    RapiHandle CreateFile(const char16_t *name, std::uint32_t access, std::uint32_t creation);
    bool ReadFile(RapiHandle file, void *buffer, std::uint32_t count, std::uint32_t *read);
    bool WriteFile(RapiHandle file, const void *buffer, std::uint32_t count, std::uint32_t *written);
    std::uint32_t FileSize(RapiHandle file, std::uint32_t *sizeHigh);
    bool CloseHandle(RapiHandle handle);
    bool DeleteFile(const char16_t *name);

private:
    PlayedDevice();

    struct Connection
    {
        int Event = -1;
        bool Answered = false;
    };
    struct OpenFile
    {
        QString Key; // upper-case path
        std::uint32_t Access = 0;
        qsizetype Position = 0;
    };

    // With the lock held: the calling thread's connection is live. Sets the
    // thread's last error when it is not.
    bool LiveLocked();
    std::optional<QString> KeyPathLocked(RapiHandle key) const;
    void ResetLocked();
    bool Fail(std::uint32_t error);

    QMutex mutex_;
    std::optional<DeviceDescription> device_;
    bool present_ = false;
    bool answering_ = false;
    std::map<std::thread::id, std::vector<Connection>> connections_;
    QHash<RapiHandle, QString> keys_;
    QHash<RapiHandle, OpenFile> files_;
    RapiHandle nextHandle_ = 0x100;
};
