// The phone finder with the back end's device query, as the program sets it
// at start, over the stand-in device library: a played device is reported
// with its stored identity, once; a device that is gone is not.

#include "winmobile/WinMobileDeviceQuery.h"

#include "link/core/TraceLog.h"
#include "link/transport/PhoneFind.h"
#include "link/transport/Timers.h"
#include "platform/IrdaSocket.h"
#include "winmobile/DeviceSimRig.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DeviceFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last test ends with the library switched off, so the choice is made anew here and
        // does not depend on which test ran before.
        DeviceSimRig::UseLibrary(true);
        Zandrel::SetMobileDeviceQuery(std::make_shared<TWinMobileDeviceQuery>());
    }

    void TearDown() override
    {
        // The finder is declared before found, accept and rig, so left to the destructor it would
        // be the last of them to go, while its handler still writes to found. Ending it here also
        // means that no cycle is running when the query is taken away.
        finder.reset();
        Zandrel::SetMobileDeviceQuery(nullptr);
    }

    // A finder that searches nothing but the synchronisation service, and
    // asks the query the program set.
    TPhoneFinder &StartFinder()
    {
        TFinderSetup setup;
        setup.Listers = TPortListers();
        setup.IrdaLayer = std::make_shared<Zandrel::MachineIrdaSockets>();
        setup.SleepPercent = 5;
        finder = std::make_unique<TPhoneFinder>(setup);
        // Ports count from 1 and MaxPort is one of them, hence the inclusive bound.
        for (int port = 1; port <= TPhoneFinder::MaxPort; ++port) {
            finder->SetPortEnabled(port, false);
            finder->SetPortType(port, ctNotUsed);
        }
        // A device found through the query comes with no reader, only with its identity, so link
        // has to be null. What the handler puts in accepted decides whether the finder goes on
        // asking.
        finder->OnPhoneFound = [this](TPhoneFinder *, TBasicReader *link, const QString &id, bool &accepted) {
            EXPECT_EQ(link, nullptr);
            found << id;
            accepted = accept;
        };
        finder->SearchActiveSync = true;
        // Started last: the ports, the handler and the search flag have to be in place before the
        // first cycle runs.
        finder->SetActive(true);
        return *finder;
    }

    // Counts from the cycles already done, so it can be called again in the same test: at 7
    // cycles, a count of 4 waits for 11. The result comes from the count and not from the
    // deadline, so a target reached in the last pass still succeeds.
    bool WaitCycles(quint64 count)
    {
        const quint64 until = finder->CycleCount() + count;
        // Cycles take some tens of milliseconds; the bound only ends a test
        // that hangs.
        const QDeadlineTimer deadline(10000);
        while (finder->CycleCount() < until && !deadline.hasExpired())
            ProcessMessagesPass(20);
        return finder->CycleCount() >= until;
    }

    std::unique_ptr<TPhoneFinder> finder;
    // A list and not a set, so that a device reported twice shows as two entries.
    QStringList found;
    bool accept = true;
    DeviceSimRig rig;
};

TEST_F(DeviceFinderTest, APlayedDeviceIsFoundOnceWithItsStoredIdentity)
{
    ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
    StartFinder();
    // One report needs fewer cycles; the further ones give a repeated report the chance to appear.
    ASSERT_TRUE(WaitCycles(4));
    EXPECT_EQ(found, QStringList(QStringLiteral("358123456789012")));
    // Taken on: the finder stops asking.
    EXPECT_FALSE(finder->SearchActiveSync.load());
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
}

TEST_F(DeviceFinderTest, ANewDeviceIsGivenAnIdentityOfItsOwn)
{
    // No identity stored yet, and a memory load of 0: still a device.
    ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("newdevice.json")));
    StartFinder();
    ASSERT_TRUE(WaitCycles(4));
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(TWinCEBasicInfo::IsValidPhoneID(found.first())) << found.first().toStdString();
    // The finder is ended before the device is asked directly. The same identity coming back shows
    // that the one made up for the report was also stored on the device, and not made afresh for
    // each reader.
    finder.reset();
    TWinCEBasicInfo again;
    EXPECT_EQ(again.GetPhoneID(true), found.first());
}

TEST_F(DeviceFinderTest, ALibraryDeviceIsFoundOnceByItsGeneralInformation)
{
    ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("wm5-library.json")));
    StartFinder();
    ASSERT_TRUE(WaitCycles(4));
    // This identity is the fourth part of the device's general information text.
    EXPECT_EQ(found, QStringList(QStringLiteral("358123456789555")));
    EXPECT_FALSE(finder->SearchActiveSync.load());
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
}

TEST_F(DeviceFinderTest, AnIdentityThatIsNoPhoneIdIsNotReported)
{
    QJsonObject device = DeviceSimRig::Description("wm5-library.json");
    QJsonObject library = device[u"Library"].toObject();
    // The fourth part has fifteen characters like a real identity, but the last is a letter, so
    // the length alone must not let it through.
    library[u"GeneralInfo"] = QStringLiteral("PPC - Model - 5.1 - 35812345678901A - x");
    device[u"Library"] = library;
    ASSERT_TRUE(rig.Load(device));
    StartFinder();
    ASSERT_TRUE(WaitCycles(3));
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(DeviceFinderTest, TheUnlockStepRunsOncePerArrival)
{
    const auto unlockTraces = [] {
        const QList<QByteArray> lines = CallLogger.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const QByteArray &line) { return line.endsWith(DeviceUnlockTrace); });
    };
    // The log is shared by the whole program, so lines left by earlier tests would be counted too.
    CallLogger.Clear();
    ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("wm5-library.json")));
    accept = false; // the device stays unaccepted, so every cycle asks for it
    StartFinder();
    ASSERT_TRUE(WaitCycles(4));
    // At least two reports prove that several cycles reached the device; without that, a single
    // unlock trace would prove nothing.
    EXPECT_GE(found.size(), 2);
    EXPECT_EQ(unlockTraces(), 1);
    DeviceSimRig::SetPresent(false);
    // The finder must see a cycle without the device, or its return would not count as a new
    // arrival. The log is not cleared in between, so the second unlock brings the total to 2.
    ASSERT_TRUE(WaitCycles(2));
    DeviceSimRig::SetPresent(true);
    ASSERT_TRUE(WaitCycles(3));
    EXPECT_EQ(unlockTraces(), 2);
}

TEST_F(DeviceFinderTest, NothingIsFoundWithoutADevice)
{
    const struct
    {
        const char *what;
        bool library;
        bool present;
        bool answering;
    } cases[] = {
        {"the device is gone", true, false, true},
        {"no library", false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
        DeviceSimRig::UseLibrary(c.library);
        DeviceSimRig::SetPresent(c.present);
        DeviceSimRig::SetAnswering(c.answering);
        StartFinder();
        ASSERT_TRUE(WaitCycles(2));
        EXPECT_TRUE(found.isEmpty());
        // Nothing was accepted, so the finder is still asking.
        EXPECT_TRUE(finder->SearchActiveSync.load());
        // Ended before the connections are counted, so that no running cycle can hold one open.
        finder.reset();
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
    }
}

} // namespace
