// One connection with its bounded wait, and the device's system facts.

#include "winmobile/llWMRemote.h"

#include <cerrno>
#include <cstring>

#include <poll.h>

bool TRAPIConnection::WaitForStart(int event, std::uint32_t timeoutMs)
{
    pollfd entry{event, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, int(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    return ready == 1 && (entry.revents & POLLIN);
}

TRAPIConnection::~TRAPIConnection()
{
    if (Connected)
        Disconnect();
}

bool TRAPIConnection::IsAvailable() const
{
    return WMRemote::GetCEDeviceId() != 0;
}

bool TRAPIConnection::Connect()
{
    Connected = false;
    if (!IsAvailable())
        return false;
    RapiStartRecord start{sizeof(RapiStartRecord), -1, RapiFail};
    WMRemote::CeRapiInitEx(&start);
    // Without an event the start never got under way (no library, or the
    // library refused at once): waiting would only cost every caller the
    // whole timeout.
    const bool answered = start.Event >= 0 && WaitForStartEvent(start.Event, Timeout);
    if (!answered || start.Result != RapiSuccess) {
        WMRemote::CeRapiUninit();
        return false;
    }
    Connected = true;
    return true;
}

bool TRAPIConnection::Disconnect()
{
    const RapiResult result = Connected ? WMRemote::CeRapiUninit() : RapiSuccess;
    if (result == RapiFail)
        return false;
    Connected = false;
    return true;
}

bool ReadCEInfo(TWinCEInfo &info, bool connected)
{
    info = TWinCEInfo();
    if (!connected)
        return false;
    // The results tell nothing the zeroed records do not: a record the
    // device did not fill stays zero.
    WMRemote::CeGetSystemInfo(&info.SystemInfo);
    WMRemote::CeGetSystemPowerStatusEx(&info.PowerStatus, 1);
    info.MemoryStatus.Length = sizeof(RapiMemoryStatus);
    WMRemote::CeGlobalMemoryStatus(&info.MemoryStatus);
    info.VersionInfo.Size = sizeof(RapiVersionInfo);
    WMRemote::CeGetVersionEx(&info.VersionInfo);
    return true;
}
