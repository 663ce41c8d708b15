// The device library's caller: 1,000 contact reads (the data record and the
// 20,700-byte strings record of each) from the stand-in device.

#include "BenchSmoke.h"
#include "winmobile/RemoteLibrary.h"
#include "winmobile/llWMAgent.h"

#include "tools/devicesim/DeviceSim.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

namespace ZANDREL_BENCH_FILE {

constexpr int ContactReads = 1000;

bool PlayLibraryDevice()
{
    WMRemote::RapiLibrary().ForgetForTest();
    WMRemote::CEUtilLibrary().ForgetForTest();
    qputenv(WMRemote::LibraryVariable, ZANDREL_DEVICESIM_LIBRARY);
    void *library = ::dlopen(ZANDREL_DEVICESIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto load = library ? reinterpret_cast<DeviceSimLoadProc>(::dlsym(library, "DeviceSimLoad")) : nullptr;
    // A library or symbol that was not found gives false without a call, and only a result of
    // exactly 1 counts as loaded.
    return load && load(ZANDREL_DEVICESIM_DEVICES "/wm5-library.json") == 1;
}

void AgentReadContactRecords(benchmark::State &state)
{
    TRAPIConnection connection;
    if (!PlayLibraryDevice() || !connection.Connect()) {
        state.SkipWithError("the stand-in device did not come up");
        return;
    }
    TWinCEAgent agent;
    agent.Connection = &connection;
    const std::uint32_t count = agent.fGetItemsCount(CEItemRequest::Contacts);
    for (auto _ : state) {
        for (int read = 0; read < ContactReads; ++read) {
            // Item numbers start at 1 and wrap at the device's count: with 3 contacts, reads 0 to
            // 3 ask for 1, 2, 3 and 1.
            const CEItemRequest item{CEItemRequest::Contacts, std::uint32_t(read) % count + 1, 0};
            const CEContactData data = agent.fGetContactData(item);
            const CEContactStrings strings =
                agent.fGetContactStrings(CEItemRequest{CEItemRequest::Contacts, 0, std::uint32_t(data.Contact)});
            if (strings.ObjectId == 0)
                state.SkipWithError("a contact was not read");
        }
    }
    state.counters["contacts"] = ContactReads;
}
BENCHMARK(AgentReadContactRecords)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

} // namespace
