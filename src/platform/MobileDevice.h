#pragma once
// The query the phone finder makes for a Windows Mobile device attached
// through the desktop's synchronisation service: is one there, what is it, and
// what is its id. The machine's implementation finds none: Linux has no such
// service. The mobile-device back end supplies a working one.

#include <QString>
#include <QtGlobal>

#include <memory>

namespace Zandrel {

// The device facts the finder looks at after a refresh.
struct MobileDeviceFacts
{
    int OSMajorVersion = 0;
    quint32 ProcessorCount = 0;
    quint32 ProcessorType = 0;
    quint32 MemoryLoad = 0;
    quint32 TotalPhys = 0;

    // A refresh that reached the device fills all three (its memory load
    // may well be 0).
    bool Present() const { return ProcessorCount != 0 && ProcessorType != 0 && TotalPhys != 0; }
};

class MobileDeviceQuery
{
public:
    MobileDeviceQuery() = default;
    virtual ~MobileDeviceQuery();
    MobileDeviceQuery(const MobileDeviceQuery &) = delete;
    MobileDeviceQuery &operator=(const MobileDeviceQuery &) = delete;

    // The id of the current partnership's device; 0 for none,
    // UtilityLibraryMissing when the synchronisation service is not there.
    virtual qint32 GetCEDeviceId() = 0;
    // Starts the device unlock script ("wce\Unlock.bat" of the program
    // folder) without waiting for it.
    virtual void RunDeviceUnlockScript() = 0;
    // Connects, reads the device's system, power, memory and version facts,
    // disconnects. False, with the facts zero, when the device did not answer.
    virtual bool Refresh(MobileDeviceFacts &facts) = 0;
    // The device's 15-digit phone id (made and stored on the device when missing).
    virtual QString GetPhoneID() = 0;
    // The connection the device library calls go through.
    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool CopyFileToDevice(const QString &localPath, const QString &devicePath, bool failIfExists) = 0;
    // The id text of the device library's general information; empty when
    // the library did not answer.
    virtual QString GetGeneralInfoId() = 0;

    static constexpr qint32 UtilityLibraryMissing = -65535;
};

// The machine's query: the synchronisation service is missing, so no device.
class MachineMobileDeviceQuery : public MobileDeviceQuery
{
public:
    qint32 GetCEDeviceId() override { return UtilityLibraryMissing; }
    void RunDeviceUnlockScript() override {}
    bool Refresh(MobileDeviceFacts &facts) override;
    QString GetPhoneID() override { return QString(); }
    bool Connect() override { return false; }
    void Disconnect() override {}
    bool CopyFileToDevice(const QString &, const QString &, bool) override { return false; }
    QString GetGeneralInfoId() override { return QString(); }
};

// The query in use: the one SetMobileDeviceQuery gave, else the machine's.
std::shared_ptr<MobileDeviceQuery> CurrentMobileDeviceQuery();
void SetMobileDeviceQuery(std::shared_ptr<MobileDeviceQuery> query);

} // namespace Zandrel
