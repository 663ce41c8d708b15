/*
 * Answers questions about the attached mobile device by passing them to the basic-info, connection
 * and agent members. GetCEDeviceId also notices a change of device id and resets the flags that
 * let the unlock trace and the file copy run once per arrival.
 */
#include "winmobile/WinMobileDeviceQuery.h"

#include "link/core/TraceLog.h"

TWinMobileDeviceQuery::TWinMobileDeviceQuery()
{
    // The agent works over this object's own connection, the one Connect and Disconnect control.
    agent_.Connection = &connection_;
}

qint32 TWinMobileDeviceQuery::GetCEDeviceId()
{
    const qint32 id = WMRemote::GetCEDeviceId();
    if (id != arrivedId_) {
        arrivedId_ = id;
        unlockTraced_ = copied_ = copyResult_ = false;
    }
    return id;
}

void TWinMobileDeviceQuery::RunDeviceUnlockScript()
{
    if (unlockTraced_)
        return;
    unlockTraced_ = true;
    CallLogger.Log(DeviceUnlockTrace);
}

bool TWinMobileDeviceQuery::Refresh(Zandrel::MobileDeviceFacts &facts)
{
    basicInfo_.Refresh(true);
    // Starts from fresh facts, so nothing the caller held from an earlier device remains.
    facts = Zandrel::MobileDeviceFacts();
    facts.OSMajorVersion = basicInfo_.MajorVersion;
    facts.ProcessorCount = basicInfo_.NumberOfProcessors;
    facts.ProcessorType = basicInfo_.ProcessorType;
    facts.MemoryLoad = basicInfo_.MemoryLoad;
    facts.TotalPhys = basicInfo_.TotalPhys;
    return facts.Present();
}

QString TWinMobileDeviceQuery::GetPhoneID()
{
    return basicInfo_.GetPhoneID(true);
}

bool TWinMobileDeviceQuery::Connect()
{
    return connection_.Connect();
}

void TWinMobileDeviceQuery::Disconnect()
{
    connection_.Disconnect();
}

bool TWinMobileDeviceQuery::CopyFileToDevice(const QString &localPath, const QString &devicePath, bool failIfExists)
{
    // Later calls repeat the first result, failure included and whatever paths they pass, until
    // GetCEDeviceId sees another id.
    if (!copied_) {
        copied_ = true;
        copyResult_ = agent_.CopyFileToDevice(localPath, devicePath, failIfExists) == 0;
    }
    return copyResult_;
}

QString TWinMobileDeviceQuery::GetGeneralInfoId()
{
    TCEGeneralInfo info;
    agent_.GetGeneralInfo(info);
    // The identity names the device's folder: only a valid one is handed on.
    return TWinCEBasicInfo::IsValidPhoneID(info.Identity) ? info.Identity : QString();
}
