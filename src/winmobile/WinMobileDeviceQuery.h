#pragma once
// The phone finder's question for a mobile device, answered by this back
// end: the program sets it at start (Zandrel::SetMobileDeviceQuery). It lives
// on the finder's thread: its facts, identity, device-library caller and
// connection are its own and nothing of them is shared with the phones.
// The finder asks in every cycle; what prepares a device (the unlock step,
// the device library's copy) is done once for each arrival of a device.

#include "platform/MobileDevice.h"
#include "winmobile/WinCEBasicInfo.h"
#include "winmobile/llWMAgent.h"

class TWinMobileDeviceQuery : public Zandrel::MobileDeviceQuery
{
public:
    TWinMobileDeviceQuery();

    // Also notes a device's arrival: the id changing from 0 or to another.
    qint32 GetCEDeviceId() override;
    // The unlock script is a batch file for the desktop platform's tools: it
    // cannot run here. Traced once per arrival, nothing else.
    void RunDeviceUnlockScript() override;
    bool Refresh(Zandrel::MobileDeviceFacts &facts) override;
    QString GetPhoneID() override;
    bool Connect() override;
    void Disconnect() override;
    // Copies once per arrival; later calls for the same device answer as the
    // first did.
    bool CopyFileToDevice(const QString &localPath, const QString &devicePath, bool failIfExists) override;
    // The identity of the device library's general information, only when
    // it is a valid phone id.
    QString GetGeneralInfoId() override;

private:
    TWinCEBasicInfo basicInfo_;
    TRAPIConnection connection_;
    TWinCEAgent agent_;
    qint32 arrivedId_ = 0; // the device the steps below were done for
    bool unlockTraced_ = false;
    bool copied_ = false;
    bool copyResult_ = false;
};

// The trace line of the unlock step.
inline constexpr char DeviceUnlockTrace[] = "device unlock script not available";
