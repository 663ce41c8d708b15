#pragma once
// The facts of a mobile device the back end needs: its system, power, memory
// and version facts, whether it is still there (the 9000 ms poll of a
// phone's instance), and its identity. Such a device has no IMEI the
// program can read, so the program gives it one: 15 decimal digits kept in
// the device's registry, used as the phone's IMEI and its data folder name.
//
// A phone's instance lives on the UI thread and polls; the finder's
// instance lives on the finder's thread, never polls and uses only its own
// connection.

#include "winmobile/llWMRemote.h"

#include <QString>

#include <functional>
#include <memory>

class QTimer;

class TWinCEBasicInfo
{
public:
    // `phoneConnection`: the phone's shared connection (not owned); null
    // for the finder's instance.
    explicit TWinCEBasicInfo(TRAPIConnection *phoneConnection = nullptr);
    ~TWinCEBasicInfo();
    TWinCEBasicInfo(const TWinCEBasicInfo &) = delete;
    TWinCEBasicInfo &operator=(const TWinCEBasicInfo &) = delete;

    static constexpr int PollInterval = 9000;
    // Candidates GetPhoneID tries before it gives up with no identity.
    static constexpr int MaxPhoneIDCandidates = 100;

    // Reads every fact over the own connection (true) or the phone's.
    void Refresh(bool useOwn);
    void StartPolling();
    void StopPolling();
    bool Polling() const;
    // The poll's tick.
    void PollTimer();
    // True while the device answers; a lost device fires OnLost while
    // PollEnabled is set.
    bool CheckConnection();

    // The device's identity, made and stored on the device when it has none
    // (or one that is not 15 digits); empty when that fails.
    QString GetPhoneID(bool useOwn);
    // The stored identity when it is valid, else empty; reads only. Over a
    // connection the caller has up.
    QString ReadPhoneID();
    // Stores `candidate` and answers what the device then holds.
    QString WritePhoneID(const QString &candidate);
    static QString GeneratePhoneID();
    // Where GetPhoneID takes its candidates from: GeneratePhoneID, unless a
    // test needs another source.
    std::function<QString()> PhoneIDCandidates = &TWinCEBasicInfo::GeneratePhoneID;
    static bool IsValidPhoneID(const QString &text);

    // The state a device battery flag maps to; `previous` for a flag
    // outside the table (a combination, or 255 for unknown).
    static quint8 BatteryStateOf(quint8 flag, quint8 previous);

    TWinCEInfo Info;

    quint32 AllocationGranularity = 0;
    quint32 NumberOfProcessors = 0;
    quint32 PageSize = 0;
    quint32 ProcessorArchitecture = 0;
    quint16 ProcessorLevel = 0;
    quint32 ActiveProcessorMask = 0;
    quint16 ProcessorRevision = 0;
    quint32 ProcessorType = 0;
    quint32 MaximumApplicationAddress = 0;
    quint32 MinimumApplicationAddress = 0;

    bool ACOnline = false;
    quint8 BatteryState = 0;
    quint8 BatteryPercent = 0;
    quint32 BatteryLifeTime = 0;
    quint8 BackupBatteryState = 0;
    quint8 BackupBatteryPercent = 0;
    quint32 BackupBatteryLifeTime = 0;

    quint32 AvailPhys = 0;
    quint32 MemoryLoad = 0;
    quint32 TotalPhys = 0;

    QString CSDVersion;
    quint32 BuildNumber = 0;
    qint32 MajorVersion = 0;
    quint32 MinorVersion = 0;
    quint32 PlatformId = 0;

    // Set by the phone while it is connected: only then does a lost device
    // fire OnLost and the poll run.
    bool PollEnabled = false;
    // Set by the phonebook while it works on the device: the poll then goes
    // by the last refresh instead of connecting in between.
    bool Busy = false;
    std::function<void()> OnLost;
    // Called when Busy drops (TWinCEDeviceBusy): what the poll held back
    // during the operation may run now.
    std::function<void()> OnIdle;

    TRAPIConnection OwnConnection;
    TRAPIConnection *const PhoneConnection;

private:
    TRAPIConnection *ConnectionOf(bool useOwn);
    void CopyFacts();
    bool DeviceAnswered() const;

    // Made on the first StartPolling, so that the finder's instance, which
    // never polls, holds no timer on a thread without an event loop.
    std::unique_ptr<QTimer> timer_;
};
