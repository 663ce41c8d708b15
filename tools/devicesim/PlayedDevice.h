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
    int DeviceCalls();
    void FailFilesAfter(std::int64_t bytes);
    void LimitFileReads(std::int32_t bytes);
    void RefuseNewRecords(bool refuse);
    void ShapeAnswers(std::int32_t shape, std::int32_t bytes);
    int HandedBuffers();
    int FreedBuffers();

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
    std::uint32_t SpecialFolderPath(std::int32_t folder, std::uint32_t length, char16_t *path);

    bool EnumVolumes(RapiVolumeId *volume, char16_t *name, std::uint32_t nameLength);
    bool MountVolume(RapiVolumeId *volume, const char16_t *name, std::uint32_t flags);
    bool UnmountVolume(const RapiVolumeId *volume);
    RapiHandle FindFirstDatabase(const RapiVolumeId *volume);
    std::uint32_t FindNextDatabase(RapiHandle find);
    bool ObjectInfo(const RapiVolumeId *volume, std::uint32_t object, RapiObjectInfo *info);
    RapiHandle OpenDatabase(const RapiVolumeId *volume, std::uint32_t *object, const char16_t *name);
    std::uint32_t Seek(RapiHandle database, std::uint32_t seekType, std::uint32_t value, std::uint32_t *index);
    std::uint32_t ReadRecord(RapiHandle database, std::uint16_t *count, std::uint8_t **buffer,
                             std::uint32_t *bufferSize);
    std::uint32_t WriteRecord(RapiHandle database, std::uint32_t record, std::uint16_t count, const void *values);
    bool DeleteRecord(RapiHandle database, std::uint32_t record);

    RapiResult Invoke(const char16_t *library, const char16_t *function, std::uint32_t inputSize,
                      const std::uint8_t *input, std::uint32_t *outputSize, std::uint8_t **output);
    void FreeBuffer(void *buffer);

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
    // Databases and database searches by volume and list position: the
    // description's volumes and databases are never added or removed.
    struct DatabaseCursor
    {
        qsizetype Volume = 0;
        qsizetype Database = 0;
        qsizetype Current = -1; // the record the last seek found
    };
    struct DatabaseSearch
    {
        qsizetype Volume = 0;
        qsizetype Next = 0;
    };

    // With the lock held: the calling thread's connection is live. Sets the
    // thread's last error when it is not.
    bool LiveLocked();
    std::optional<QString> KeyPathLocked(RapiHandle key) const;
    void ResetLocked();
    bool Fail(std::uint32_t error);
    // A database call starts with no error (its caller asks the last error
    // afterwards) and, with the lock held, needs a live connection.
    bool StartDatabaseCallLocked();
    qsizetype VolumeOfLocked(const RapiVolumeId *volume) const;
    DeviceDatabase *DatabaseLocked(RapiHandle database, DatabaseCursor **open = nullptr);
    // A file transfer of `count` bytes within the failure budget; false once
    // the budget is spent.
    bool TransferLocked(std::uint32_t count);
    // The device library's answer to `function`; none when it fails.
    std::optional<QByteArray> LibraryAnswerLocked(const QString &function, const QByteArray &input);
    DeviceLibraryContact *LibraryContactLocked(std::uint32_t oid, std::uint32_t itemNumber);

    QMutex mutex_;
    std::optional<DeviceDescription> device_;
    bool present_ = false;
    bool answering_ = false;
    std::map<std::thread::id, std::vector<Connection>> connections_;
    QHash<RapiHandle, QString> keys_;
    QHash<RapiHandle, OpenFile> files_;
    QHash<RapiHandle, DatabaseCursor> databases_;
    QHash<RapiHandle, DatabaseSearch> searches_;
    int deviceCalls_ = 0;
    std::int64_t transferBudget_ = -1; // bytes files may still move; -1 for no limit
    std::int32_t readLimit_ = 0;       // bytes a file read hands back at most; 0 for no limit
    bool refuseNewRecords_ = false;
    std::int32_t answerShape_ = 0; // DeviceSimShapeAnswers
    std::int32_t answerBytes_ = 0;
    int handedBuffers_ = 0;
    int freedBuffers_ = 0;
    RapiHandle nextHandle_ = 0x100;
};
