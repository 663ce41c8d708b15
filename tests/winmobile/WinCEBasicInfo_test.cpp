// The device facts, the presence poll and the device identity, over the
// stand-in device library.

#include "winmobile/WinCEBasicInfo.h"

#include "winmobile/DeviceSimRig.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

class BasicInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
    }

    // Plays pocketpc2003 with its stored identity replaced by `value` (a JSON
    // value as the description takes it); null leaves the key empty.
    void PlayWithPhoneID(const QJsonValue &value)
    {
        QJsonObject device = DeviceSimRig::Description("pocketpc2003.json");
        QJsonObject registry = device.value(u"Registry").toObject();
        // Starts from an empty key, so nothing the description held under it remains. Null adds no
        // value, which gives a device with the key but without an identity.
        QJsonObject kestar;
        if (!value.isNull())
            kestar.insert(u"PhoneID", value);
        registry.insert(u"HKLM\\Software\\Kestar", kestar);
        // Qt's JSON objects are copied by value, so the changed registry has to be put back into
        // the device before it is played.
        device.insert(u"Registry", registry);
        ASSERT_TRUE(rig.Load(device));
    }

    // What the device holds now, read as the phone reads it.
    static QString StoredPhoneID()
    {
        TWinCEBasicInfo reader;
        // The connection is opened and closed by hand because ReadPhoneID just reads. GetPhoneID
        // would make and store a new identity when none is there, and so hide an empty key.
        reader.OwnConnection.Connect();
        const QString id = reader.ReadPhoneID();
        reader.OwnConnection.Disconnect();
        return id;
    }

    // Needed as an object for the changed descriptions: it owns the temporary folder they are
    // written to.
    DeviceSimRig rig;
};

TEST_F(BasicInfoTest, RefreshCopiesEveryFact)
{
    TWinCEBasicInfo info;
    info.Refresh(true);
    EXPECT_EQ(info.ProcessorArchitecture, 5u);
    EXPECT_EQ(info.PageSize, 4096u);
    EXPECT_EQ(info.MinimumApplicationAddress, 65536u);
    EXPECT_EQ(info.MaximumApplicationAddress, 2147418111u);
    EXPECT_EQ(info.ActiveProcessorMask, 1u);
    EXPECT_EQ(info.NumberOfProcessors, 1u);
    EXPECT_EQ(info.ProcessorType, 2577u);
    EXPECT_EQ(info.AllocationGranularity, 65536u);
    EXPECT_EQ(info.ProcessorLevel, 4);
    EXPECT_EQ(info.ProcessorRevision, 7);
    EXPECT_TRUE(info.ACOnline);
    EXPECT_EQ(info.BatteryState, 1);
    EXPECT_EQ(info.BatteryPercent, 87);
    EXPECT_EQ(info.BatteryLifeTime, 14400u);
    EXPECT_EQ(info.BackupBatteryState, 1);
    EXPECT_EQ(info.BackupBatteryPercent, 100);
    EXPECT_EQ(info.BackupBatteryLifeTime, 86400u);
    EXPECT_EQ(info.MemoryLoad, 38u);
    EXPECT_EQ(info.TotalPhys, 50331648u);
    EXPECT_EQ(info.AvailPhys, 31205376u);
    EXPECT_EQ(info.MajorVersion, 4);
    EXPECT_EQ(info.MinorVersion, 21u);
    EXPECT_EQ(info.BuildNumber, 1088u);
    EXPECT_EQ(info.PlatformId, 3u);
    EXPECT_EQ(info.CSDVersion, QStringLiteral("Phone Edition"));
    // Refresh opens the instance's own connection and must close it again, as the device's count
    // of open connections confirms.
    EXPECT_FALSE(info.OwnConnection.Connected);
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);

    // A device that does not answer reads as all zero.
    DeviceSimRig::SetAnswering(false);
    info.OwnConnection.Timeout = 20;
    // The same instance as before, full of facts, so the zeros show that the old values are
    // cleared and not just that none were read.
    info.Refresh(true);
    EXPECT_EQ(info.ProcessorType, 0u);
    EXPECT_EQ(info.TotalPhys, 0u);
    EXPECT_EQ(info.MajorVersion, 0);
    EXPECT_TRUE(info.CSDVersion.isEmpty());
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);

    // The finder's instance has no phone connection: nothing to refresh.
    DeviceSimRig::SetAnswering(true);
    TWinCEBasicInfo finders;
    // The device answers again, yet nothing is read: false keeps the instance from opening a
    // connection of its own, and it was given no other.
    finders.Refresh(false);
    EXPECT_EQ(finders.ProcessorType, 0u);
}

TEST_F(BasicInfoTest, BatteryFlagsMapToStatesAndUnknownFlagsKeepTheLastState)
{
    // The single flags 1, 2, 4, 8 and 128 have a state each. Any other value in the table, such as
    // 9, which is 8 and 1 together, returns the state passed in. That is 7 here, which no flag
    // maps to, so a kept state cannot be mistaken for a mapped one.
    const struct
    {
        quint8 flag;
        quint8 state;
    } table[] = {{1, 1}, {2, 0}, {4, 2}, {8, 3}, {128, 5}, {9, 7}, {255, 7}, {0, 7}};
    for (const auto &row : table)
        EXPECT_EQ(TWinCEBasicInfo::BatteryStateOf(row.flag, 7), row.state) << int(row.flag);

    // Through a refresh: high and charging at once (9) leaves "charging".
    QJsonObject device = DeviceSimRig::Description("pocketpc2003.json");
    QJsonObject power = device.value(u"Power").toObject();
    power.insert(u"BatteryFlag", 8);
    power.insert(u"BackupBatteryFlag", 128);
    device.insert(u"Power", power);
    ASSERT_TRUE(rig.Load(device));
    TWinCEBasicInfo info;
    info.Refresh(true);
    EXPECT_EQ(info.BatteryState, 3);
    EXPECT_EQ(info.BackupBatteryState, 5);
    power.insert(u"BatteryFlag", 9);
    power.insert(u"BackupBatteryFlag", 255);
    device.insert(u"Power", power);
    ASSERT_TRUE(rig.Load(device));
    // Refreshed on the same instance, as the last states, 3 and 5, live there; a new one would
    // have none to keep.
    info.Refresh(true);
    EXPECT_EQ(info.BatteryState, 3);
    EXPECT_EQ(info.BackupBatteryState, 5);
}

TEST_F(BasicInfoTest, OnlyAFifteenDigitIdentityIsKept)
{
    // Gives the value as raw bytes, so that a stored text can hold a zero in the middle or lack
    // one at the end.
    auto rawText = [](const QByteArray &utf16le) {
        return QJsonObject{{u"Type"_qs, 1}, {u"Hex"_qs, QString::fromLatin1(utf16le.toHex())}};
    };
    // Two bytes for each UTF-16 unit and no closing zero, so a case that needs a zero adds it
    // itself.
    auto utf16 = [](const QString &text) {
        return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    // An identity is kept when the text up to the first zero is exactly 15 digits. Length alone is
    // not enough: the path of 15 characters is replaced. The last long cases check that reading
    // stops at the buffer's end, 1024 characters being 2048 bytes and 1100 being 2200.
    const struct
    {
        const char *what;
        QJsonValue stored;
        QString kept; // empty: replaced by a new identity
    } cases[] = {
        {"15 digits", u"358123456789012"_qs, u"358123456789012"_qs},
        {"15 digits, then more after the zero",
            rawText(utf16(u"358123456789012"_qs) + QByteArray(2, '\0') + utf16(u"77"_qs)), u"358123456789012"_qs},
        {"14 digits", u"35812345678901"_qs, QString()},
        {"a letter", u"35812345678901A"_qs, QString()},
        {"16 digits", u"3581234567890123"_qs, QString()},
        {"a path", u"../x"_qs, QString()},
        {"a path of 15 characters", u"../../../../xyz"_qs, QString()},
        {"a whole buffer of digits, no zero", rawText(utf16(QString(1024, u'1'))), QString()},
        {"longer than the buffer", rawText(utf16(QString(1100, u'2'))), QString()},
        {"no identity", QJsonValue(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PlayWithPhoneID(c.stored);
        const QString id = TWinCEBasicInfo().GetPhoneID(true);
        // Holds for kept and new identities alike; the exact text is known in advance for the kept
        // ones alone.
        ASSERT_TRUE(TWinCEBasicInfo::IsValidPhoneID(id)) << id.toStdString();
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(id, c.kept);
        }
        // Stored on the device: the next connection, the next run, the same
        // phone data folder.
        EXPECT_EQ(StoredPhoneID(), id);
        // A new instance has nothing cached, so the same answer must come from the device and not
        // from a second generation.
        EXPECT_EQ(TWinCEBasicInfo().GetPhoneID(true), id);
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
    }
}

TEST_F(BasicInfoTest, GeneratedIdentitiesFollowTheirPattern)
{
    std::set<QChar> firsts;
    // With nine first digits about equally likely, 2000 runs leave practically no chance of
    // missing one in the count below.
    for (int run = 0; run < 2000; ++run) {
        const QString id = TWinCEBasicInfo::GeneratePhoneID();
        ASSERT_TRUE(TWinCEBasicInfo::IsValidPhoneID(id)) << id.toStdString();
        const int first = id.at(0).digitValue();
        ASSERT_GE(first, 1) << id.toStdString();
        EXPECT_EQ(id.at(12), u'0') << id.toStdString();
        EXPECT_EQ(id.at(14), u'0') << id.toStdString();
        // The fourteenth digit is the first with its lowest bit flipped: 4 gives 5, 1 gives 0 and
        // 9 gives 8. For 1 to 9 the result is always a single digit.
        EXPECT_EQ(id.at(13).digitValue(), first ^ 1) << id.toStdString();
        firsts.insert(id.at(0));
    }
    // Every first digit turns up.
    EXPECT_EQ(firsts.size(), 9u);
}

TEST_F(BasicInfoTest, IdentityGenerationGivesUp)
{
    PlayWithPhoneID(QJsonValue());
    TWinCEBasicInfo info;
    int candidates = 0;
    // Replaces the generator with one whose five digits are refused each time, so the search can
    // end by its limit alone.
    info.PhoneIDCandidates = [&] {
        ++candidates;
        return QStringLiteral("12345");
    };
    EXPECT_TRUE(info.GetPhoneID(true).isEmpty());
    EXPECT_EQ(candidates, TWinCEBasicInfo::MaxPhoneIDCandidates);
    // After giving up, nothing may be stored, or a refused candidate would become the phone's
    // identity.
    EXPECT_TRUE(StoredPhoneID().isEmpty());
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
}

TEST_F(BasicInfoTest, NoIdentityWithoutADevice)
{
    // Two ways of having no device: attached but silent, which ends by the timeout, and no library
    // to load at all. Both give an empty identity and no exception.
    DeviceSimRig::SetAnswering(false);
    TWinCEBasicInfo silent;
    silent.OwnConnection.Timeout = 20;
    EXPECT_TRUE(silent.GetPhoneID(true).isEmpty());
    DeviceSimRig::UseLibrary(false);
    EXPECT_TRUE(TWinCEBasicInfo().GetPhoneID(true).isEmpty());
}

// Adds a phone connection and a poll already running over it. Tests call PollTimer themselves
// instead of waiting for the timer, so they decide when a tick happens.
class PollTest : public BasicInfoTest
{
protected:
    void SetUp() override
    {
        // The device must be in place before polling starts, or a first tick could find it
        // missing.
        BasicInfoTest::SetUp();
        // A silent device costs the whole wait: kept short here.
        phoneConnection.Timeout = 20;
        info.PollEnabled = true;
        // As the phone does: a lost device disconnects it, which ends polling.
        info.OnLost = [this] {
            ++lost;
            info.PollEnabled = false;
        };
        info.StartPolling();
    }

    // Declared before the info that keeps its address, so it is built first and destroyed last.
    TRAPIConnection phoneConnection;
    TWinCEBasicInfo info{&phoneConnection};
    int lost = 0;
};

TEST_F(PollTest, AVanishedDeviceIsLostOnceAndThePollEnds)
{
    ASSERT_TRUE(info.Polling());
    info.PollTimer();
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(info.Polling());
    EXPECT_EQ(info.ProcessorType, 2577u);

    DeviceSimRig::SetPresent(false);
    info.PollTimer();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(info.Polling());
    // A tick after the end must not report the same loss again.
    info.PollTimer();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(info.Polling());
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
}

TEST_F(PollTest, WhileBusyTheLastFactsDecide)
{
    EXPECT_TRUE(info.CheckConnection());
    // While busy, the answer comes from the last refresh, which found the device, and nothing is
    // read. Once Busy is cleared, the check refreshes, reads zeros and reports the loss.
    info.Busy = true;
    // Attached but silent: a refresh now would read zeros.
    DeviceSimRig::SetAnswering(false);
    EXPECT_TRUE(info.CheckConnection());
    EXPECT_EQ(lost, 0);
    info.Busy = false;
    EXPECT_FALSE(info.CheckConnection());
    EXPECT_EQ(lost, 1);

    // A device that was gone at the last refresh stays gone while busy.
    DeviceSimRig::SetAnswering(true);
    info.Busy = true;
    // The device answers again, but the last facts are still the zeros of the failed refresh, and
    // busy forbids a new one.
    EXPECT_FALSE(info.CheckConnection());
}

TEST_F(PollTest, AnExceptionInATickIsSwallowedAndThePollGoesOn)
{
    // Takes the place of the fixture's handler, so nothing clears PollEnabled here and the poll is
    // expected to go on until it is stopped by hand.
    info.OnLost = [] { throw std::runtime_error("the phone's handler failed"); };
    DeviceSimRig::SetPresent(false);
    EXPECT_NO_THROW(info.PollTimer());
    EXPECT_TRUE(info.PollEnabled);
    EXPECT_TRUE(info.Polling());
    info.StopPolling();
    EXPECT_FALSE(info.Polling());
}

} // namespace
