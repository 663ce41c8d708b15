#pragma once
// The phone finder's question for a mobile device, answered by this back
// end: the program sets it at start (Zandrel::SetMobileDeviceQuery). It lives
// on the finder's thread: its facts, identity and connection are its own and
// nothing of them is shared with the phones.

#include "platform/MobileDevice.h"
#include "winmobile/WinCEBasicInfo.h"

class TWinMobileDeviceQuery : public Zandrel::MobileDeviceQuery
{
public:
    qint32 GetCEDeviceId() override;
    // The unlock script, the file copy and the device library's general
    // information come with the device library's caller; until then they
    // do nothing, fail and answer empty.
    void RunDeviceUnlockScript() override {}
    bool Refresh(Zandrel::MobileDeviceFacts &facts) override;
    QString GetPhoneID() override;
    bool Connect() override;
    void Disconnect() override;
    bool CopyFileToDevice(const QString &, const QString &, bool) override { return false; }
    QString GetGeneralInfoId() override { return QString(); }

private:
    TWinCEBasicInfo basicInfo_;
    TRAPIConnection connection_;
};
