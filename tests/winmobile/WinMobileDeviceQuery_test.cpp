// The phone finder with the back end's device query, as the program sets it
// at start, over the stand-in device library: a played device is reported
// with its stored identity, once; a device that is gone is not.

#include "winmobile/WinMobileDeviceQuery.h"

#include "link/transport/PhoneFind.h"
#include "link/transport/Timers.h"
#include "platform/IrdaSocket.h"
#include "winmobile/DeviceSimRig.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class DeviceFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        Zandrel::SetMobileDeviceQuery(std::make_shared<TWinMobileDeviceQuery>());
    }

    void TearDown() override
    {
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
        for (int port = 1; port <= TPhoneFinder::MaxPort; ++port) {
            finder->SetPortEnabled(port, false);
            finder->SetPortType(port, ctNotUsed);
        }
        finder->OnPhoneFound = [this](TPhoneFinder *, TBasicReader *link, const QString &id, bool &accepted) {
            EXPECT_EQ(link, nullptr);
            found << id;
            accepted = true;
        };
        finder->SearchActiveSync = true;
        finder->SetActive(true);
        return *finder;
    }

    bool WaitCycles(quint64 count)
    {
        const quint64 until = finder->CycleCount() + count;
        QElapsedTimer clock;
        clock.start();
        while (finder->CycleCount() < until && clock.elapsed() < 10000)
            ProcessMessagesPass(20);
        return finder->CycleCount() >= until;
    }

    std::unique_ptr<TPhoneFinder> finder;
    QStringList found;
    DeviceSimRig rig;
};

TEST_F(DeviceFinderTest, APlayedDeviceIsFoundOnceWithItsStoredIdentity)
{
    ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
    StartFinder();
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
    finder.reset();
    TWinCEBasicInfo again;
    EXPECT_EQ(again.GetPhoneID(true), found.first());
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
        EXPECT_TRUE(finder->SearchActiveSync.load());
        finder.reset();
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
    }
}

} // namespace
