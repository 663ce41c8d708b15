// The phone finder's mobile-device step: on a machine without the
// remote-access library it runs every cycle and must cost next to nothing;
// with a device attached (the stand-in device library) a refresh of its
// facts connects, reads the four records and disconnects. The connected
// phone's poll tick, which asks whether the device is still there, runs on
// the UI thread's timer and must stay within a few ms.

#include "winmobile/RemoteLibrary.h"
#include "winmobile/WinCEBasicInfo.h"
#include "winmobile/WinCEPhone.h"
#include "winmobile/WinMobileDeviceQuery.h"
#include "winmobile/llWMRemote.h"

#include "tools/devicesim/DeviceSim.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

namespace ZANDREL_BENCH_FILE {

// The back end sees the stand-in library (or none) from its next call on.
void UseStandIn(bool present)
{
    WMRemote::RapiLibrary().ForgetForTest();
    WMRemote::CEUtilLibrary().ForgetForTest();
    if (present)
        qputenv(WMRemote::LibraryVariable, ZANDREL_DEVICESIM_LIBRARY);
    else
        qunsetenv(WMRemote::LibraryVariable);
}

bool PlayDevice(const char *description)
{
    void *library = ::dlopen(ZANDREL_DEVICESIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto load = library ? reinterpret_cast<DeviceSimLoadProc>(::dlsym(library, "DeviceSimLoad")) : nullptr;
    return load && load(description) == 1;
}

// Every question a finder cycle may ask, without the library.
void FinderCycleWithoutLibrary(benchmark::State &state)
{
    UseStandIn(false);
    TWinMobileDeviceQuery query;
    for (auto _ : state) {
        Zandrel::MobileDeviceFacts facts;
        benchmark::DoNotOptimize(query.GetCEDeviceId());
        benchmark::DoNotOptimize(query.Refresh(facts));
        benchmark::DoNotOptimize(query.GetPhoneID());
    }
}
BENCHMARK(FinderCycleWithoutLibrary)->Unit(benchmark::kMicrosecond);

void RefreshAttachedDevice(benchmark::State &state)
{
    UseStandIn(true);
    if (!PlayDevice(ZANDREL_DEVICESIM_DEVICES "/pocketpc2003.json")) {
        state.SkipWithError("the stand-in device library did not load");
        return;
    }
    TWinMobileDeviceQuery query;
    for (auto _ : state) {
        Zandrel::MobileDeviceFacts facts;
        if (!query.Refresh(facts))
            state.SkipWithError("the device did not answer");
    }
}
BENCHMARK(RefreshAttachedDevice)->Unit(benchmark::kMicrosecond);

void PollTickWithTheDevicePresent(benchmark::State &state)
{
    UseStandIn(true);
    if (!PlayDevice(ZANDREL_DEVICESIM_DEVICES "/pocketpc2003.json")) {
        state.SkipWithError("the stand-in device library did not load");
        return;
    }
    TWinCEPhone phone;
    if (!phone.Connect()) {
        state.SkipWithError("the phone did not connect");
        return;
    }
    for (auto _ : state)
        phone.BasicInfo().PollTimer();
    if (!phone.IsConnected())
        state.SkipWithError("the poll lost the device");
}
BENCHMARK(PollTickWithTheDevicePresent)->Unit(benchmark::kMicrosecond);

} // namespace
