// The access layer over the stand-in device library and without any library:
// absent answers, loading once, connections and their bounded wait.

#include "winmobile/llWMRemote.h"

#include "winmobile/RemoteLibrary.h"
#include "winmobile/DeviceSimRig.h"

#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// One entry point with a sample call. The results have different types, so each call widens its
// own to 64 bits and one comparison serves the whole table.
struct AbsentCase
{
    const char *name;
    std::function<std::int64_t()> call;
    std::int64_t absent;
    bool standInHasIt; // the stand-in exports the entry point
};

// Every entry point the program calls, with what it answers when it cannot
// be called. The ones without a result answer through their arguments.
std::vector<AbsentCase> AbsentCases()
{
    using namespace WMRemote;
    // The calls run after this function has returned and capture nothing, so what they point at
    // has to be static. Locals would be gone by then.
    static RapiVolumeId volume{};
    static char16_t text[64];
    static std::uint32_t number;
    static RapiHandle handle;
    // The value for an absent entry point is not the same everywhere: some answer 65535 and others
    // 0. A caller has to test each against its own value.
    return {
        {"CeRapiInitEx",
            [] {
                RapiStartRecord s{12, -1, RapiFail};
                return std::int64_t(CeRapiInitEx(&s));
            },
            65535, true},
        {"CeRapiUninit", [] { return std::int64_t(CeRapiUninit()); }, 65535, true},
        {"CeRapiInvoke",
            [] { return std::int64_t(CeRapiInvoke(u"x", u"y", 0, nullptr, &number, nullptr, nullptr, 0)); }, 65535,
            true},
        {"RapiFreeBuffer",
            [] {
                // There is no result to look at; the 0 only says that the call came back without a
                // library behind it.
                RapiFreeBuffer(nullptr);
                return std::int64_t(0);
            },
            0, true},
        {"CeGetLastError", [] { return std::int64_t(CeGetLastError()); }, 65535, true},
        {"CeEnumDBVolumes", [] { return std::int64_t(CeEnumDBVolumes(&volume, text, 64)); }, 65535, true},
        {"CeMountDBVol", [] { return std::int64_t(CeMountDBVol(&volume, u"v", 0)); }, 65535, true},
        {"CeUnMountDBVol", [] { return std::int64_t(CeUnMountDBVol(&volume)); }, 0, true},
        {"CeFindFirstDatabaseEx", [] { return std::int64_t(CeFindFirstDatabaseEx(&volume, 0)); }, 65535, true},
        {"CeFindNextDatabaseEx", [] { return std::int64_t(CeFindNextDatabaseEx(1, &volume)); }, 65535, true},
        {"CeOidGetInfoEx", [] { return std::int64_t(CeOidGetInfoEx(&volume, 1, nullptr)); }, 0, true},
        {"CeOpenDatabaseEx", [] { return std::int64_t(CeOpenDatabaseEx(&volume, &number, u"db", 0, 0, nullptr)); },
            65535, true},
        {"CeSeekDatabase", [] { return std::int64_t(CeSeekDatabase(1, 0, 0, &number)); }, 65535, true},
        {"CeReadRecordPropsEx",
            [] { return std::int64_t(CeReadRecordPropsEx(1, 0, nullptr, nullptr, nullptr, nullptr, 0)); }, 65535,
            true},
        {"CeWriteRecordProps", [] { return std::int64_t(CeWriteRecordProps(1, 0, 0, nullptr)); }, 65535, true},
        {"CeDeleteRecord", [] { return std::int64_t(CeDeleteRecord(1, 1)); }, 0, true},
        {"CeCreateFile",
            [] { return std::int64_t(CeCreateFile(u"\\f", RapiGenericRead, 0, nullptr, RapiOpenExisting, 0, 0)); },
            65535, true},
        {"CeReadFile", [] { return std::int64_t(CeReadFile(1, text, 2, &number, nullptr)); }, 0, true},
        {"CeWriteFile", [] { return std::int64_t(CeWriteFile(1, text, 2, &number, nullptr)); }, 0, true},
        {"CeGetFileSize", [] { return std::int64_t(CeGetFileSize(1, &number)); }, 65535, true},
        {"CeCloseHandle", [] { return std::int64_t(CeCloseHandle(1)); }, 0, true},
        {"CeDeleteFile", [] { return std::int64_t(CeDeleteFile(u"\\f")); }, 0, true},
        {"CeGetSpecialFolderPath", [] { return std::int64_t(CeGetSpecialFolderPath(5, 64, text)); }, 65535, true},
        {"CeRegOpenKeyEx", [] { return std::int64_t(CeRegOpenKeyEx(RapiLocalMachine, u"k", 0, 0, &handle)); }, 65535,
            true},
        {"CeRegCreateKeyEx",
            [] {
                return std::int64_t(
                    CeRegCreateKeyEx(RapiLocalMachine, u"k", 0, nullptr, 0, 0, nullptr, &handle, &number));
            },
            65535, true},
        {"CeRegCloseKey", [] { return std::int64_t(CeRegCloseKey(1)); }, 65535, true},
        {"CeRegEnumValue",
            [] { return std::int64_t(CeRegEnumValue(1, 0, text, &number, nullptr, nullptr, nullptr, nullptr)); }, 65535,
            true},
        {"CeRegQueryInfoKey",
            [] {
                return std::int64_t(CeRegQueryInfoKey(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &number,
                    nullptr, nullptr, nullptr, nullptr));
            },
            65535, true},
        {"CeRegSetValueEx", [] { return std::int64_t(CeRegSetValueEx(1, u"v", 0, RapiRegText, nullptr, 0)); }, 65535,
            true},
        {"CeGetSystemInfo",
            [] {
                RapiSystemInfo i{};
                return std::int64_t(CeGetSystemInfo(&i));
            },
            65535, true},
        {"CeGetSystemPowerStatusEx",
            [] {
                RapiPowerStatus p{};
                return std::int64_t(CeGetSystemPowerStatusEx(&p, 1));
            },
            0, true},
        {"CeGlobalMemoryStatus",
            [] {
                RapiMemoryStatus m{};
                m.Length = 32;
                // The call returns nothing, so the record is the evidence: the 7 put in beforehand
                // must still be there when no library could fill it.
                m.TotalPhys = 7;
                CeGlobalMemoryStatus(&m);
                return std::int64_t(m.TotalPhys);
            },
            7, true},
        {"CeGetVersionEx",
            [] {
                RapiVersionInfo v{};
                v.Size = 276;
                return std::int64_t(CeGetVersionEx(&v));
            },
            0, true},
    };
}

// Begins each test with the library chosen and a device loaded, but with no connection started.
class RemoteLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
    }
    void TearDown() override { DeviceSimRig::UseLibrary(true); }
};

TEST_F(RemoteLayerTest, EveryUsedEntryPointAnswersItsAbsentValue)
{
    const std::vector<AbsentCase> cases = AbsentCases();
    // Guards the table itself: when an entry point is added or dropped, this number has to change
    // with it.
    EXPECT_EQ(cases.size(), 33u);
    DeviceSimRig::UseLibrary(false);
    for (const AbsentCase &c : cases)
        EXPECT_EQ(c.call(), c.absent) << "no library: " << c.name;
    // Comes from the utility library and has an absent value of its own, a negative one, so it is
    // checked outside the table.
    EXPECT_EQ(WMRemote::GetCEDeviceId(), -65535);
    // Without the utility library a device may be there: only the start tells.
    EXPECT_TRUE(TRAPIConnection().IsAvailable());

    // The stand-in has every entry point the program calls.
    DeviceSimRig::UseLibrary(true);
    for (const AbsentCase &c : cases)
        EXPECT_TRUE(c.standInHasIt) << c.name;
    EXPECT_EQ(WMRemote::GetCEDeviceId(), 1001);
}

TEST_F(RemoteLayerTest, TheFirstCallLoadsAndTheNextDoNot)
{
    TRemoteLibrary &library = WMRemote::RapiLibrary();
    EXPECT_FALSE(library.Loaded());
    // The library object is shared by the whole program and keeps counting across tests, so only
    // the difference from here on means something.
    const int before = library.LoadCount();
    WMRemote::CeGetLastError();
    EXPECT_TRUE(library.Loaded());
    EXPECT_EQ(library.LoadCount(), before + 1);
    // Loaded stays loaded: another name is not even looked at.
    qputenv(WMRemote::LibraryVariable, "/nonexistent/libnothing.so");
    RapiSystemInfo info{};
    EXPECT_EQ(WMRemote::CeGetSystemInfo(&info), 0); // the stand-in answered: not connected
    EXPECT_EQ(library.LoadCount(), before + 1);
}

TEST_F(RemoteLayerTest, AFailedLoadIsTriedAgain)
{
    DeviceSimRig::UseLibrary(false);
    // Three attempts in a row: with no library, with a name that leads nowhere, and with the right
    // one. The last succeeds only because a failure is not remembered, so a library that turns up
    // later is found without a restart.
    EXPECT_FALSE(WMRemote::LoadRapi());
    qputenv(WMRemote::LibraryVariable, "/nonexistent/libnothing.so");
    EXPECT_FALSE(WMRemote::LoadRapi());
    qputenv(WMRemote::LibraryVariable, DeviceSimRig::LibraryPath().toLocal8Bit());
    EXPECT_TRUE(WMRemote::LoadRapi());
    EXPECT_TRUE(WMRemote::LoadCEUtil());
}

// Four threads ask one fresh library object to load at the same moment. Exactly one load may take
// place, and the threads that did not do it must still see it as done.
TEST_F(RemoteLayerTest, ThreadsAskingAtOnceLoadOnce)
{
    // The last name does not exist in the library. A missing entry leaves its own place null and
    // does not make the load fail.
    static constexpr const char *names[] = {"CeRapiInitEx", "CeGetDeviceId", "NoSuchEntry"};
    const QByteArray path = DeviceSimRig::LibraryPath().toLocal8Bit();
    // A race shows only now and then, so it is given twenty chances, each with a library object
    // that has not been loaded yet.
    for (int round = 0; round < 20; ++round) {
        TRemoteLibrary library(names);
        // Holds the threads back until all four have arrived; otherwise the first could finish
        // loading before the last had started.
        std::barrier start(4);
        std::array<bool, 4> loaded{};
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            // The number t is captured by value because the loop goes on changing it. Each thread
            // writes only its own element of loaded, so the array needs no lock.
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                loaded[t] = library.Load(path);
            });
        }
        // Destroying a jthread joins it, so after this line all results are written and the checks
        // below read finished values.
        threads.clear();
        EXPECT_EQ(library.LoadCount(), 1);
        EXPECT_EQ(loaded, (std::array<bool, 4>{true, true, true, true}));
        EXPECT_NE(library.Entry(0), nullptr);
        EXPECT_NE(library.Entry(1), nullptr);
        EXPECT_EQ(library.Entry(2), nullptr);
    }
}

// Counts the connection's waits for its start and the time-out each was
// given. A start with an event is waited for as the connection does; one
// without is never signalled, so it is answered at once rather than after
// the whole time-out.
struct TStartWaits
{
    // Wait is a static function with no object to count in, so the counts are static too, and each
    // case has to set them back to 0.
    static inline int Count = 0;
    static inline std::uint32_t TimeoutMs = 0;

    static bool Wait(int event, std::uint32_t timeoutMs)
    {
        ++Count;
        TimeoutMs = timeoutMs;
        // A negative event ends the expression at once with false, and the real wait is never
        // entered.
        return event >= 0 && TRAPIConnection::WaitForStart(event, timeoutMs);
    }
};

// Connect may wait only when a library and an attached device have let the start go ahead. The
// cases without either have a time-out of a whole minute, so a wait made by mistake would be felt
// as well as counted.
TEST_F(RemoteLayerTest, ConnectWaitsOnlyWhileThereIsSomethingToWaitFor)
{
    struct Case
    {
        const char *what;
        bool library;
        bool present;
        bool answering;
        bool connected;
        std::uint32_t timeoutMs;
        int waits;
    };
    // The device that does not answer is waited for its whole time-out; a
    // short one keeps the test quick.
    const Case cases[] = {
        {"an answering device", true, true, true, true, 60000, 1},
        {"a device that does not answer", true, true, false, false, 50, 1},
        {"no device attached", true, false, true, false, 60000, 0},
        {"no library", false, true, true, false, 60000, 0},
    };
    EXPECT_EQ(TRAPIConnection().Timeout, 500u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The state of the device is set before the connection is made and used, since Connect
        // acts on what it finds at that moment.
        DeviceSimRig::UseLibrary(c.library);
        DeviceSimRig::SetPresent(c.present);
        DeviceSimRig::SetAnswering(c.answering);
        TRAPIConnection connection;
        connection.Timeout = c.timeoutMs;
        // Put in place of the connection's own wait, so that the calls can be counted while an
        // answering device is still waited for as usual.
        connection.WaitForStartEvent = &TStartWaits::Wait;
        TStartWaits::Count = 0;
        TStartWaits::TimeoutMs = 0;
        EXPECT_EQ(connection.Connect(), c.connected);
        EXPECT_EQ(TStartWaits::Count, c.waits);
        // Where no wait is expected there is no time-out to compare, and the recorded one stays 0.
        if (c.waits > 0) {
            EXPECT_EQ(TStartWaits::TimeoutMs, c.timeoutMs);
        }
        EXPECT_EQ(connection.Connected, c.connected);
        // A start that failed was ended again.
        EXPECT_EQ(DeviceSimRig::OpenConnections(), c.connected ? 1 : 0);
        // Disconnecting succeeds in each case, also where the connection never came about, so
        // callers need not ask first.
        EXPECT_TRUE(connection.Disconnect());
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
    }
}

TEST_F(RemoteLayerTest, DisconnectingWhatNeverConnectedCallsNothing)
{
    TRAPIConnection connection;
    // The stand-in refuses to end a connection nobody started: a call would
    // show as false.
    EXPECT_TRUE(connection.Disconnect());
    EXPECT_FALSE(connection.Connected);
    EXPECT_EQ(WMRemote::CeRapiUninit(), RapiFail);
}

// The inner block is there so that the destructor runs before the last check.
TEST_F(RemoteLayerTest, DestroyingAConnectedConnectionEndsIt)
{
    {
        TRAPIConnection connection;
        ASSERT_TRUE(connection.Connect());
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 1);
        // Each access starts afresh; the earlier start is the library's.
        ASSERT_TRUE(connection.Connect());
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 2);
        // Two starts were made, but the destructor ends only one. This call ends the other, so the
        // count goes from 2 to 1 here and to 0 at the end of the block.
        WMRemote::CeRapiUninit();
    }
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
}

TEST_F(RemoteLayerTest, ReadCEInfoWithoutConnectionLeavesTheRecordsZero)
{
    TWinCEInfo info;
    // Filled with a pattern first: had the record started out as zeros, a call that never touched
    // it would pass too.
    std::memset(static_cast<void *>(&info), 0x5A, sizeof info);
    EXPECT_FALSE(ReadCEInfo(info, false));
    TWinCEInfo zero;
    // Cleared as raw memory, padding included, because the comparison below goes over each byte of
    // the record and not field by field.
    std::memset(static_cast<void *>(&zero), 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);

    TRAPIConnection connection;
    ASSERT_TRUE(connection.Connect());
    // The same record is used again, now with a connection, so the values below replace the zeros
    // of the refused call.
    EXPECT_TRUE(ReadCEInfo(info, connection.Connected));
    // The stand-in fills the size-checked records only when the sizes were set.
    EXPECT_EQ(info.MemoryStatus.Length, 32u);
    // This is 48 times 1048576, the 48 megabytes given in the device's description.
    EXPECT_EQ(info.MemoryStatus.TotalPhys, 50331648u);
    EXPECT_EQ(info.VersionInfo.Size, 276u);
    EXPECT_EQ(info.VersionInfo.MajorVersion, 4u);
    EXPECT_EQ(info.SystemInfo.ProcessorType, 2577u);
    EXPECT_EQ(info.PowerStatus.BatteryLifePercent, 87);
    connection.Disconnect();
}

} // namespace
