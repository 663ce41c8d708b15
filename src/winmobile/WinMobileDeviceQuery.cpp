#include "winmobile/WinMobileDeviceQuery.h"

qint32 TWinMobileDeviceQuery::GetCEDeviceId()
{
    return WMRemote::GetCEDeviceId();
}

bool TWinMobileDeviceQuery::Refresh(Zandrel::MobileDeviceFacts &facts)
{
    basicInfo_.Refresh(true);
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
