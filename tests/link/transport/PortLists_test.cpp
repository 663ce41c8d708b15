// The Bluetooth stack listers, the system's port list and the agent's
// Bluetooth services, each against registry keys laid out as the stack
// leaves them; the port list made from the machine's own serial devices.

#include "link/transport/ComReader.h"
#include "link/transport/PortLists.h"
#include "phonesim/PhoneSim.h"
#include "platform/ComPorts.h"
#include "platform/Registry.h"
#include "platform/SystemVersion.h"
#include "support/FakeDeviceTree.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// Checks which COM port numbers the Bluetooth stack listers and the system port list report for a
// given registry content. The Put helpers write keys and values, then a lister reads them back and
// its whole result is compared, order included. The registry, the overridden system version and
// the machine's port numbering are state shared between tests, so the fixture wipes the first two
// around each of its tests, and the tests that use a fake device tree reset the numbering
// themselves. The last test goes further and opens a numbered port to talk to a simulated phone.
const QString Spp = QStringLiteral("{00001101-0000-1000-8000-00805F9B34FB}");
const QString NtEnum = QStringLiteral("System\\CurrentControlSet\\Enum");
const QString NtRootPorts = QStringLiteral("System\\CurrentControlSet\\Enum\\Root\\Ports");
const QString SerialComm = QStringLiteral("hardware\\devicemap\\serialcomm");

// Opens the key with the create flag, because the fixture has deleted the top-level trees and most
// paths do not exist yet. ASSERT_TRUE returns from this helper only: if the key cannot be opened,
// the calling test is marked failed but runs on without the value.
void PutText(RootKey root, const QString &key, const QString &name, const QString &value)
{
    Registry reg(root);
    ASSERT_TRUE(reg.OpenKey(key, true)) << key.toStdString();
    reg.WriteString(name, value);
}

void PutInt(RootKey root, const QString &key, const QString &name, qint32 value)
{
    Registry reg(root);
    ASSERT_TRUE(reg.OpenKey(key, true)) << key.toStdString();
    reg.WriteInteger(name, value);
}

void PutBinary(RootKey root, const QString &key, const QString &name, const QByteArray &value)
{
    Registry reg(root);
    ASSERT_TRUE(reg.OpenKey(key, true)) << key.toStdString();
    reg.WriteBinaryData(name, value);
}

// Creates a key with no values in it, for checks where the mere presence of a key matters.
void PutKey(RootKey root, const QString &key)
{
    Registry reg(root);
    ASSERT_TRUE(reg.CreateKey(key));
}

// A port the system lists, with the friendly name a device key gives it.
void PutSystemPort(const QString &deviceKey, const QString &port, const QString &friendlyName)
{
    // In this key the value name is the device and the value data is the port, so a port counts as
    // present through its data. The name is built from the port, so two calls for the same port
    // overwrite one entry instead of adding a second.
    PutText(HKEY_LOCAL_MACHINE, SerialComm, QStringLiteral("\\Device\\") + port, port);
    PutText(HKEY_LOCAL_MACHINE, deviceKey, QStringLiteral("FriendlyName"), friendlyName);
    // The port name sits one level below the friendly name. A lookup has to match PortName in the
    // subkey and then take FriendlyName from its parent.
    PutText(HKEY_LOCAL_MACHINE, deviceKey + QStringLiteral("\\Device Parameters"), QStringLiteral("PortName"), port);
}

// A Root\Ports entry with its describing values, as the NT stacks make them.
void PutRootPort(const QString &name, const QString &service, const QString &description, const QString &maker,
                 const QString &port)
{
    // This is the NT path, so the helper is of no use after a switch to Win9x, where the tests
    // write their entries under Enum by hand.
    const QString key = NtRootPorts + QLatin1Char('\\') + name;
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("Service"), service);
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("DeviceDesc"), description);
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("Mfg"), maker);
    PutText(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Device Parameters"), QStringLiteral("PortName"), port);
}

// Starts and ends each test with the default system version and without the key trees the listers
// read. Clean is static and also serves inside tests, to begin a second scenario from nothing.
class PortListsTest : public ::testing::Test
{
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        // Clean drops the version override too, so a test that wants Win9x or a later NT must call
        // Clean first and OverrideSystemVersion after it. In the other order the listers would go
        // back to the default version's paths.
        ResetSystemVersion();
        Registry lm(HKEY_LOCAL_MACHINE);
        // System holds the NT device tree and Enum the Win9x one; both go, so a scenario for one
        // system cannot feed the other. Whole trees are deleted, hence nothing a test needs may be
        // written before Clean.
        for (const char *key : {"System", "Enum", "hardware", "Software"})
            lm.DeleteKey(QString::fromLatin1(key));
        Registry cu(HKEY_CURRENT_USER);
        cu.DeleteKey(QStringLiteral("Software"));
    }
};

using Ports = QList<int>;

// The number is read from at most three characters after the first three, and 0 means no usable
// port. COM1234 gives 123 because the fourth digit is never looked at, COM256 gives 0 because it
// exceeds 255, and "COM12 " gives 0 because the blank falls inside the three characters and spoils
// the number.
TEST(PortNameToNumber, TakesCharactersFourToSix)
{
    struct Case { const char *name; int port; };
    const Case cases[] = {
        {"COM5", 5}, {"COM12", 12}, {"COM123", 123}, {"COM1234", 123}, {"COM255", 255},
        {"COM", 0}, {"COM0", 0}, {"COM256", 0}, {"COM12 ", 0}, {"COM-1", 0}, {"COMx", 0}, {"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PortNameToNumber(QString::fromLatin1(c.name)), c.port);
    }
}

TEST_F(PortListsTest, AvmGivesItsOnePort)
{
    // A missing key gives an empty list, not an error.
    EXPECT_EQ(ListAVMPorts(), Ports());
    const QString key = NtRootPorts + QStringLiteral("\\AVMBTSERIALID\\Device Parameters");
    // A PortName without digits converts to 0, and 0 must not turn up in the list as a port.
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("PortName"), QStringLiteral("COM"));
    EXPECT_EQ(ListAVMPorts(), Ports());
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("PortName"), QStringLiteral("COM5"));
    EXPECT_EQ(ListAVMPorts(), Ports({5}));

    OverrideSystemVersion(PlatformWin9x, 4);
    // The NT key with COM5 is still in place here, so the empty list shows that Win9x reads only
    // its own branch. COM7 appears once the same entry exists under Enum.
    EXPECT_EQ(ListAVMPorts(), Ports());
    PutText(HKEY_LOCAL_MACHINE, QStringLiteral("Enum\\Root\\Ports\\AVMBTSERIALID\\Device Parameters"),
            QStringLiteral("PortName"), QStringLiteral("COM7"));
    EXPECT_EQ(ListAVMPorts(), Ports({7}));
}

// Which port moves depends on how many the stack has. With five ports 3 to 7, the incoming list
// brings the fifth to the front, 7 3 4 5 6, and the outgoing list the fourth, 6 3 4 5 7. With four
// ports only the outgoing list changes, to 6 3 4 5, and with three neither does.
TEST_F(PortListsTest, IvtMovesThePhonePortToTheFront)
{
    struct Case { int count; Ports incoming; Ports outgoing; };
    const Case cases[] = {
        {3, {3, 4, 5}, {3, 4, 5}},
        {4, {3, 4, 5, 6}, {6, 3, 4, 5}},
        {5, {7, 3, 4, 5, 6}, {6, 3, 4, 5, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        // Without this the entries of a larger earlier case would remain, and the listers would
        // count them along with the new ones.
        Clean();
        for (int i = 0; i < c.count; ++i) {
            // The zero-padded key names keep key order equal to port order, on which the expected
            // lists rest. The service name alternates between upper and lower case to require a
            // match that ignores case.
            PutRootPort(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), i % 2 ? QStringLiteral("VCOMM") : QStringLiteral("vcomm"),
                        QStringLiteral("BlueSoleil Virtual Serial Port"), QStringLiteral("IVT Corporation"),
                        QStringLiteral("COM%1").arg(3 + i));
        }
        // Entries another stack or another driver made are not IVT's.
        PutRootPort(QStringLiteral("0100"), QStringLiteral("vcomm"), QStringLiteral("Virtual Port"),
                    QStringLiteral("IVT Corporation"), QStringLiteral("COM20"));
        // The entry before this one has the accepted service and maker, so only its description
        // can rule it out. This one carries a different maker and the next a different service. A
        // stray 20, 21 or 22 in a result tells which check let it through.
        PutRootPort(QStringLiteral("0101"), QStringLiteral("vcomm"), QStringLiteral("Serial Port"),
                    QStringLiteral("Other"), QStringLiteral("COM21"));
        PutRootPort(QStringLiteral("0102"), QStringLiteral("btcomm"), QStringLiteral("Serial Port"),
                    QStringLiteral("IVT"), QStringLiteral("COM22"));
        EXPECT_EQ(ListIVTPorts(), c.incoming);
        EXPECT_EQ(ListIVTOutgoingPorts(), c.outgoing);
    }

    Clean();
    OverrideSystemVersion(PlatformWin9x, 4);
    const QString key = QStringLiteral("Enum\\Root\\Ports\\0000");
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("DeviceDesc"), QStringLiteral("Bluelet Serial Port"));
    // On Win9x the entry is recognised without Service or Mfg values: the driver shows in
    // HardwareID, and PortName lies in the entry itself instead of a Device Parameters subkey.
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("HardwareID"), QStringLiteral("IVT\\VCOMM"));
    PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("PortName"), QStringLiteral("COM9"));
    EXPECT_EQ(ListIVTPorts(), Ports({9}));
}

TEST_F(PortListsTest, WidcommOutgoingPutsTheAgentConnectionFirst)
{
    const QString services = QStringLiteral("Software\\Widcomm\\BTConfig\\Services");
    // The GUID is stored in lower case here and in upper case further down, so the comparison must
    // ignore case.
    PutText(HKEY_CURRENT_USER, services + QStringLiteral("\\0001"), QStringLiteral("GUID"), Spp.toLower());
    PutInt(HKEY_CURRENT_USER, services + QStringLiteral("\\0001"), QStringLiteral("ComPortNumber"), 8);
    PutText(HKEY_CURRENT_USER, services + QStringLiteral("\\0002"), QStringLiteral("GUID"),
            QStringLiteral("{00001103-0000-1000-8000-00805f9b34fb}"));
    // A different service GUID keeps 10 out of the list although the port number is valid.
    PutInt(HKEY_CURRENT_USER, services + QStringLiteral("\\0002"), QStringLiteral("ComPortNumber"), 10);
    PutText(HKEY_CURRENT_USER, services + QStringLiteral("\\0003"), QStringLiteral("GUID"), Spp);
    // The port number counts only as an integer value; the same number stored as text is passed
    // over.
    PutText(HKEY_CURRENT_USER, services + QStringLiteral("\\0003"), QStringLiteral("ComPortNumber"), QStringLiteral("11"));
    PutText(HKEY_CURRENT_USER, services + QStringLiteral("\\0004"), QStringLiteral("GUID"), Spp);
    // Port 0 stands for no port assigned, so of the four services only the first survives and the
    // list is just 8.
    PutInt(HKEY_CURRENT_USER, services + QStringLiteral("\\0004"), QStringLiteral("ComPortNumber"), 0);
    EXPECT_EQ(ListWidcommPorts(), Ports({8}));

    const QString ports = NtEnum + QStringLiteral("\\{95c7a0a0-3094-11d7-a202-00508b9d7d5a}\\BLUETOOTHPORT");
    PutText(HKEY_LOCAL_MACHINE, ports + QStringLiteral("\\0000\\Device Parameters"), QStringLiteral("PortName"),
            QStringLiteral("COM8"));
    PutText(HKEY_LOCAL_MACHINE, ports + QStringLiteral("\\0001\\Device Parameters"), QStringLiteral("PortName"),
            QStringLiteral("COM9"));
    // The subkeys here are named by the port number itself, and ServiceName tells what the
    // connection is for.
    const QString autoConnect = QStringLiteral("Software\\Widcomm\\BtConfig\\AutoConnect");
    PutText(HKEY_CURRENT_USER, autoConnect + QStringLiteral("\\12"), QStringLiteral("ServiceName"),
            QStringLiteral("Kestar SPP"));
    PutText(HKEY_CURRENT_USER, autoConnect + QStringLiteral("\\13"), QStringLiteral("ServiceName"),
            QStringLiteral("Dial-up Networking"));
    PutText(HKEY_CURRENT_USER, autoConnect + QStringLiteral("\\9"), QStringLiteral("ServiceName"),
            QStringLiteral("Kestar SPP"));
    // The connections naming the agent supply 12 and 9, the device keys 8 and 9. Port 13 falls out
    // by its service name, 8 because it is already an incoming service port, and 9 appears once
    // although both sources have it.
    EXPECT_EQ(ListWidcommOutgoingPorts(), Ports({12, 9}));
}

TEST_F(PortListsTest, MicrosoftKeepsOnlyPresentPorts)
{
    const QString profile = NtEnum + QStringLiteral("\\BTHENUM\\") + Spp;
    // Writes an instance as the stack records it, but does not put its port in the system's list.
    // A port becomes present only through PutSystemPort below.
    const auto instance = [&](const QString &name, const QString &maker, const QString &port) {
        const QString key = profile + QLatin1Char('\\') + name;
        PutText(HKEY_LOCAL_MACHINE, key, QStringLiteral("Mfg"), maker);
        PutText(HKEY_LOCAL_MACHINE, key + QStringLiteral("\\Device Parameters"), QStringLiteral("PortName"), port);
    };
    // The maker may be stored as a resource reference followed by the plain name, and must still
    // be recognised. The run of zeros in the instance name stands where a paired device has its
    // address, which marks an incoming port.
    instance(QStringLiteral("7&1a2b&0&000000000000_00000000"), QStringLiteral("@bth.inf,%msft%;Microsoft"),
             QStringLiteral("COM20"));
    instance(QStringLiteral("7&1a2b&0&001122334455_C00000000"), QStringLiteral("Microsoft"),
             QStringLiteral("COM21")); // paired phone, not present
    // This port is made by the right maker and is listed as present below, so only the form of its
    // instance name keeps it out.
    instance(QStringLiteral("7&1a2b&1&1100_00000001"), QStringLiteral("Microsoft"), QStringLiteral("COM22"));
    instance(QStringLiteral("7&1a2b&0&000000000001_00000000"), QStringLiteral("Other"), QStringLiteral("COM23"));
    // Ports 20, 22 and 23 are entered as present and 21 is not. With presence settled for three of
    // them, the instance name and the maker have to do the rest of the filtering, which leaves 20.
    PutSystemPort(profile + QStringLiteral("\\7&1a2b&0&000000000000_00000000"), QStringLiteral("COM20"),
                  QStringLiteral("Standard Serial over Bluetooth link (COM20)"));
    PutSystemPort(profile + QStringLiteral("\\7&1a2b&1&1100_00000001"), QStringLiteral("COM22"),
                  QStringLiteral("Standard Serial over Bluetooth link (COM22)"));
    PutSystemPort(profile + QStringLiteral("\\7&1a2b&0&000000000001_00000000"), QStringLiteral("COM23"),
                  QStringLiteral("Standard Serial over Bluetooth link (COM23)"));
    EXPECT_EQ(ListMicrosoftPorts(), Ports({20}));
    // Later systems list no outgoing ports.
    EXPECT_EQ(ListMicrosoftOutgoingPorts(), Ports());

    Clean();
    OverrideSystemVersion(PlatformNT, 6);
    // On version 6 the device key has a suffix after the service GUID, and the GUID is in lower
    // case, so it has to be matched as a prefix ignoring case. No Mfg value is written for these
    // entries, so the lister must do without one.
    const QString device = NtEnum + QStringLiteral("\\BTHENUM\\") + Spp.toLower() + QStringLiteral("_LOCALMFG&000f");
    PutText(HKEY_LOCAL_MACHINE, device + QStringLiteral("\\8&2f&0&000000000000_00000002\\Device Parameters"),
            QStringLiteral("PortName"), QStringLiteral("COM4"));
    PutText(HKEY_LOCAL_MACHINE, device + QStringLiteral("\\8&2f&0&001122aabbcc_00010009\\Device Parameters"),
            QStringLiteral("PortName"), QStringLiteral("COM6"));
    PutText(HKEY_LOCAL_MACHINE, NtEnum + QStringLiteral("\\BTHENUM\\{00001103-0000-1000-8000-00805F9B34FB}_LOCALMFG&000f\\8&3&0&0000\\Device Parameters"),
            QStringLiteral("PortName"), QStringLiteral("COM7"));
    PutSystemPort(device + QStringLiteral("\\8&2f&0&000000000000_00000002"), QStringLiteral("COM4"),
                  QStringLiteral("Standard Serial over Bluetooth link (COM4)"));
    PutSystemPort(device + QStringLiteral("\\8&2f&0&001122aabbcc_00010009"), QStringLiteral("COM6"),
                  QStringLiteral("Standard Serial over Bluetooth link (COM6)"));
    PutSystemPort(NtEnum + QStringLiteral("\\BTHENUM\\{00001103-0000-1000-8000-00805F9B34FB}_LOCALMFG&000f\\8&3&0&0000"),
                  QStringLiteral("COM7"), QStringLiteral("Dial-up over Bluetooth (COM7)"));
    // All three ports are present. COM6 is left out for the device address in its instance name,
    // and COM7 belongs to another service GUID, so 4 alone is incoming.
    EXPECT_EQ(ListMicrosoftPorts(), Ports({4}));

    // The outgoing port is the one whose instance names a device and service
    // that announce the agent.
    const QString devices = QStringLiteral("System\\CurrentControlSet\\Services\\BTHPORT\\Parameters\\Devices");
    // The path runs from the device address through a ServicesFor key and the service GUID to the
    // service handle. Address and handle together are what an outgoing port's instance name ends
    // with.
    const QString handles = devices + QStringLiteral("\\001122AABBCC\\ServicesFor0001\\") + Spp;
    // A service of the same device that does not name the agent; the search has to go on to the
    // next handle.
    PutBinary(HKEY_LOCAL_MACHINE, handles + QStringLiteral("\\00010008"), QStringLiteral("PriLangServiceName"),
              QByteArray("Serial Port\0", 12));
    // The length of 20 covers 12 characters, the zero byte and 7 bytes of leftover text. Only
    // "KESTAR Agent" is the name, and its upper case must still match.
    PutBinary(HKEY_LOCAL_MACHINE, handles + QStringLiteral("\\00010009"), QStringLiteral("PriLangServiceName"),
              QByteArray("KESTAR Agent\0garbage", 20));
    // This handle names the agent as well but is not in the expected result: one service is taken
    // per device, the first that matches.
    PutBinary(HKEY_LOCAL_MACHINE, handles + QStringLiteral("\\0001000A"), QStringLiteral("PriLangServiceName"),
              QByteArray("Kestar again", 12));
    // The name is read up to its first zero byte and from the first 256 only.
    PutBinary(HKEY_LOCAL_MACHINE,
              devices + QStringLiteral("\\0A0B0C0D0E0F\\ServicesFor0002\\") + Spp + QStringLiteral("\\00010001"),
              QStringLiteral("PriLangServiceName"), QByteArray("Port\0Kestar", 11));
    // The agent's name starts at offset 256, just past the part that is read, so this device does
    // not match.
    PutBinary(HKEY_LOCAL_MACHINE,
              devices + QStringLiteral("\\0A0B0C0D0E10\\ServicesFor0002\\") + Spp + QStringLiteral("\\00010001"),
              QStringLiteral("PriLangServiceName"), QByteArray(256, 'x') + "Kestar");
    // The right name in a text value does not count, since the name is expected as binary data.
    PutText(HKEY_LOCAL_MACHINE,
            devices + QStringLiteral("\\0A0B0C0D0E11\\ServicesFor0002\\") + Spp + QStringLiteral("\\00010001"),
            QStringLiteral("PriLangServiceName"), QStringLiteral("Kestar as text"));
    // Here the name and type are right, but the key above the GUID does not begin with
    // ServicesFor, so it is not searched.
    PutBinary(HKEY_LOCAL_MACHINE,
              devices + QStringLiteral("\\0A0B0C0D0E12\\Other\\") + Spp + QStringLiteral("\\00010001"),
              QStringLiteral("PriLangServiceName"), QByteArray("Kestar"));
    // The address key is in upper case and the result in lower case, in the form used by the
    // instance names.
    EXPECT_EQ(ListMicrosoftAgentServices(), QStringList{QStringLiteral("001122aabbcc_00010009")});
    // COM6 is chosen because its instance name contains 001122aabbcc_00010009. COM4 has zeros for
    // its address and so matches no announced service.
    EXPECT_EQ(ListMicrosoftOutgoingPorts(), Ports({6}));
}

TEST_F(PortListsTest, RootPortStacksByTheirDriversAndMakers)
{
    PutRootPort(QStringLiteral("0000"), QStringLiteral("BTCOMM"), QStringLiteral("Bluetooth Serial Port"),
                QStringLiteral("Windigo Systems"), QStringLiteral("COM14"));
    // Same driver and maker as the entry before, so the description alone excludes COM15.
    PutRootPort(QStringLiteral("0001"), QStringLiteral("btcomm"), QStringLiteral("Bluetooth Modem"),
                QStringLiteral("Windigo Systems"), QStringLiteral("COM15"));
    PutRootPort(QStringLiteral("0002"), QStringLiteral("mabtport"), QStringLiteral("Bluetooth PDA Port"),
                QStringLiteral("Mobile Action"), QStringLiteral("COM16"));
    // One driver serves both directions, and the description decides: the PDA port is incoming,
    // the special phones port outgoing. The changed case of the service and the longer maker name
    // must make no difference.
    PutRootPort(QStringLiteral("0003"), QStringLiteral("MABTPORT"), QStringLiteral("Bluetooth Special Phones Port"),
                QStringLiteral("Mobile Action Technology"), QStringLiteral("COM17"));
    PutRootPort(QStringLiteral("0004"), QStringLiteral("mabtport"), QStringLiteral("PDA Port"),
                QStringLiteral("Mobile Action"), QStringLiteral("COM18")); // no blank before "pda"
    EXPECT_EQ(ListXTNDPorts(), Ports({14}));
    EXPECT_EQ(ListMobileActionPorts(), Ports({16}));
    EXPECT_EQ(ListMobileActionOutgoingPorts(), Ports({17}));

    Clean();
    OverrideSystemVersion(PlatformWin9x, 4);
    PutText(HKEY_LOCAL_MACHINE, QStringLiteral("Enum\\XTND\\BTSERIAL\\0000"), QStringLiteral("Mfg"),
            QStringLiteral("Windigo"));
    // On Win9x this stack has its own branch under Enum, and the description needs no mention of
    // Bluetooth.
    PutText(HKEY_LOCAL_MACHINE, QStringLiteral("Enum\\XTND\\BTSERIAL\\0000"), QStringLiteral("DeviceDesc"),
            QStringLiteral("Serial Port"));
    PutText(HKEY_LOCAL_MACHINE, QStringLiteral("Enum\\XTND\\BTSERIAL\\0000"), QStringLiteral("PortName"),
            QStringLiteral("COM3"));
    const QString ports = QStringLiteral("Enum\\Root\\Ports\\0000");
    PutText(HKEY_LOCAL_MACHINE, ports, QStringLiteral("DeviceDesc"), QStringLiteral("Bluetooth PDA Port"));
    PutText(HKEY_LOCAL_MACHINE, ports, QStringLiteral("Mfg"), QStringLiteral("Mobile Action"));
    PutText(HKEY_LOCAL_MACHINE, ports, QStringLiteral("PortName"), QStringLiteral("COM4"));
    EXPECT_EQ(ListXTNDPorts(), Ports({3}));
    EXPECT_EQ(ListMobileActionPorts(), Ports({4}));
    // On Win9x the two directions are not told apart for this stack, so the PDA port that is only
    // incoming on NT stands in both lists.
    EXPECT_EQ(ListMobileActionOutgoingPorts(), Ports({4}));
}

TEST_F(PortListsTest, ToshibaByOwnerAndProfile)
{
    const QString base = QStringLiteral("Software\\Toshiba\\BluetoothStack\\V1.0\\LocalCom\\");
    // The port number comes from the key name, while Owner gives the direction: LocalCOM for
    // incoming, BluetoothSettings for outgoing.
    PutText(HKEY_CURRENT_USER, base + QStringLiteral("COM7"), QStringLiteral("Owner"), QStringLiteral("LocalCOM"));
    PutInt(HKEY_CURRENT_USER, base + QStringLiteral("COM7"), QStringLiteral("Profile"), 1);
    PutText(HKEY_CURRENT_USER, base + QStringLiteral("COM8"), QStringLiteral("Owner"), QStringLiteral("LocalCOM"));
    // A LocalCOM entry needs a nonzero Profile. COM8 has 0 and COM10 below has no such value at
    // all, and both are left out.
    PutInt(HKEY_CURRENT_USER, base + QStringLiteral("COM8"), QStringLiteral("Profile"), 0);
    PutText(HKEY_CURRENT_USER, base + QStringLiteral("COM10"), QStringLiteral("Owner"), QStringLiteral("LocalCOM"));
    PutText(HKEY_CURRENT_USER, base + QStringLiteral("COM9"), QStringLiteral("Owner"), QStringLiteral("BluetoothSettings"));
    // The owner fits, but a key name that holds no port number gives 0 and is dropped.
    PutText(HKEY_CURRENT_USER, base + QStringLiteral("Port"), QStringLiteral("Owner"), QStringLiteral("BluetoothSettings"));
    EXPECT_EQ(ListToshibaPorts(), Ports({7}));
    EXPECT_EQ(ListToshibaOutgoingPorts(), Ports({9}));
}

TEST_F(PortListsTest, SystemPortListIsSortedByNumberWithFriendlyNames)
{
    PutSystemPort(NtEnum + QStringLiteral("\\ACPI\\PNP0501\\1"), QStringLiteral("COM1"),
                  QStringLiteral("Communications Port (COM1)"));
    PutSystemPort(NtEnum + QStringLiteral("\\BTHENUM\\x\\y"), QStringLiteral("COM12"), QStringLiteral("Bluetooth Serial Port"));
    // A port without any device key is still listed, with nothing after the equals sign.
    PutText(HKEY_LOCAL_MACHINE, SerialComm, QStringLiteral("\\Device\\BthModem0"), QStringLiteral("COM3"));
    // Not expected in the result although COM40 is a valid port: the device name excludes it.
    PutText(HKEY_LOCAL_MACHINE, SerialComm, QStringLiteral("NokiaSuiteVirtual0"), QStringLiteral("COM40"));
    PutText(HKEY_LOCAL_MACHINE, SerialComm, QStringLiteral("\\Device\\Parallel"), QStringLiteral("LPT"));
    // A value that is not text cannot be a port name and must be skipped without disturbing the
    // rest.
    PutInt(HKEY_LOCAL_MACHINE, SerialComm, QStringLiteral("\\Device\\Number"), 5);
    // A key with a friendly name but another port, and one with the port but
    // an empty name, give nothing.
    PutSystemPort(NtEnum + QStringLiteral("\\USB\\a"), QStringLiteral("COM2"), QString());
    PutText(HKEY_LOCAL_MACHINE, NtEnum + QStringLiteral("\\USB\\a\\Device Parameters"), QStringLiteral("PortName"),
            QStringLiteral("COM2"));
    // Sorting goes by number, so 12 comes last; sorted as text it would stand before 2.
    EXPECT_EQ(GetSerialPortList(), (QStringList{QStringLiteral("1=Communications Port (COM1)"), QStringLiteral("2="),
                                                QStringLiteral("3="), QStringLiteral("12=Bluetooth Serial Port")}));

    EXPECT_EQ(FindPortFriendlyName(NtEnum, QStringLiteral("COM12")), QStringLiteral("Bluetooth Serial Port"));
    // The search stays below the key it is given. COM12 is described under another branch, so the
    // result is empty.
    EXPECT_EQ(FindPortFriendlyName(NtEnum + QStringLiteral("\\ACPI"), QStringLiteral("COM12")), QString());
    // The first key in order wins.
    PutText(HKEY_LOCAL_MACHINE, NtEnum + QStringLiteral("\\ACPI\\PNP0501\\2"), QStringLiteral("FriendlyName"),
            QStringLiteral("Second"));
    PutText(HKEY_LOCAL_MACHINE, NtEnum + QStringLiteral("\\ACPI\\PNP0501\\2\\Device Parameters"),
            QStringLiteral("PortName"), QStringLiteral("COM1"));
    // This key is written last but sorts ahead of 1 and 2, which shows that key order decides and
    // not the order of creation.
    PutText(HKEY_LOCAL_MACHINE, NtEnum + QStringLiteral("\\ACPI\\PNP0501\\0"), QStringLiteral("FriendlyName"),
            QStringLiteral("First"));
    PutText(HKEY_LOCAL_MACHINE, NtEnum + QStringLiteral("\\ACPI\\PNP0501\\0\\Device Parameters"),
            QStringLiteral("PortName"), QStringLiteral("COM1"));
    EXPECT_EQ(FindPortFriendlyName(NtEnum, QStringLiteral("COM1")), QStringLiteral("First"));
    EXPECT_EQ(GetSerialPortList().value(0), QStringLiteral("1=First"));

    OverrideSystemVersion(PlatformWin9x, 4);
    PutText(HKEY_LOCAL_MACHINE, QStringLiteral("Enum\\BIOS\\*PNP0501\\0D"), QStringLiteral("FriendlyName"),
            QStringLiteral("Communications Port (COM1)"));
    PutText(HKEY_LOCAL_MACHINE, QStringLiteral("Enum\\BIOS\\*PNP0501\\0D"), QStringLiteral("PortName"),
            QStringLiteral("COM1"));
    // The NT tree still says First for COM1, so this name can only have come from the Win9x
    // branch, where PortName lies beside FriendlyName.
    EXPECT_EQ(GetSerialPortList().value(0), QStringLiteral("1=Communications Port (COM1)"));
}

TEST_F(PortListsTest, StackPortCountTellsInstalledStacks)
{
    // The count has three meanings: -1 for a stack that is not installed, 0 for one installed
    // without ports, and otherwise the number of ports. Callers must not treat -1 and 0 alike.
    EXPECT_EQ(GetStackPortCount(6, false), -1);
    PutKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Widcomm\\BTConfig"));
    EXPECT_EQ(GetStackPortCount(6, false), 0);
    const QString service = QStringLiteral("Software\\Widcomm\\BTConfig\\Services\\0001");
    PutText(HKEY_CURRENT_USER, service, QStringLiteral("GUID"), Spp);
    PutInt(HKEY_CURRENT_USER, service, QStringLiteral("ComPortNumber"), 8);
    EXPECT_EQ(GetStackPortCount(6, false), 1);
    // Outgoing, the incoming service port is left out.
    EXPECT_EQ(GetStackPortCount(6, true), 0);

    const QString toshiba = QStringLiteral("Software\\Toshiba\\BluetoothStack\\V1.0\\LocalCom\\COM9");
    EXPECT_EQ(GetStackPortCount(12, true), -1);
    PutText(HKEY_CURRENT_USER, toshiba, QStringLiteral("Owner"), QStringLiteral("BluetoothSettings"));
    // Writing the port's key also makes the stack count as installed. Its only port is outgoing,
    // so the incoming count is 0 and no longer -1.
    EXPECT_EQ(GetStackPortCount(12, false), 0);
    EXPECT_EQ(GetStackPortCount(12, true), 1);
    EXPECT_EQ(ListStackPorts(12, true), Ports({9}));

    // One key per stack type whose presence alone means installed.
    struct Stack { int type; RootKey root; const char *key; };
    const Stack stacks[] = {
        {4, HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Class\\{E0CBF06C-CD8B-4647-BB8A-263B43F0F974}"},
        {5, HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Enum\\Root\\Ports\\AVMBTSERIALID"},
        {7, HKEY_CURRENT_USER, "Software\\Extended Systems\\XTNDAccess Bluetooth Stack"},
        {8, HKEY_LOCAL_MACHINE, "Software\\IVT Corporation\\BlueSoleil"},
        {11, HKEY_LOCAL_MACHINE, "Software\\Mobile Action"},
    };
    for (const Stack &s : stacks) {
        SCOPED_TRACE(s.type);
        // Checked before the key is written, while the keys of the earlier types are already
        // there, so no stack may be taken for installed because of another's key.
        EXPECT_EQ(GetStackPortCount(s.type, false), -1);
        PutKey(s.root, QString::fromLatin1(s.key));
        EXPECT_EQ(GetStackPortCount(s.type, false), 0);
    }
    PutText(HKEY_LOCAL_MACHINE, NtRootPorts + QStringLiteral("\\AVMBTSERIALID\\Device Parameters"),
            QStringLiteral("PortName"), QStringLiteral("COM5"));
    EXPECT_EQ(GetStackPortCount(5, false), 1);

    // For type 9 the third argument decides between installed and not; no key was written for it
    // in this test.
    EXPECT_EQ(GetStackPortCount(9, false, true), 0);
    EXPECT_EQ(GetStackPortCount(9, false, false), -1);
    // These numbers belong to no stack with a port list, and the third argument must not make them
    // look installed.
    for (int type : {0, 3, 10, 13, -1})
        EXPECT_EQ(GetStackPortCount(type, false, true), -1) << type;
}

TEST_F(PortListsTest, TheMachinesSerialDevicesMakeTheSystemPortList)
{
    FakeDeviceTree tree;
    ASSERT_TRUE(tree.IsValid());
    // Numbers already given to machine devices are remembered between tests. Forgetting them first
    // makes the expected numbers independent of which tests ran before.
    ForgetMachineComPorts();
    tree.AddBuiltInPort(0);
    tree.AddUsbDevice({QStringLiteral("1-1"), QStringLiteral("0421"), QStringLiteral("0070"), QStringLiteral("1"),
                       QStringLiteral("Nokia N95"), 4});
    tree.AddUsbInterface(QStringLiteral("1-1"), 1, 2, 2, 0xff, QStringLiteral("ttyACM0"));
    tree.AddRfcomm(0, QStringLiteral("00:11:22:33:44:55"), 1);
    // The devices reach the port list only through this update, so it has to follow the last
    // change to the tree.
    UpdateMachineComPorts();
    // The built-in port ttyS0 becomes 1, and the USB and Bluetooth devices are numbered from 3 on,
    // leaving 2 unused.
    EXPECT_EQ(GetSerialPortList(),
              (QStringList{QStringLiteral("1=Communications Port (ttyS0)"), QStringLiteral("3=Nokia N95 (ttyACM0)"),
                           QStringLiteral("4=Bluetooth Serial Port 00:11:22:33:44:55 (rfcomm0)")}));
    // No Windows stack keeps keys here: every stack lists nothing.
    for (int type : {4, 5, 6, 7, 8, 11, 12}) {
        EXPECT_EQ(GetStackPortCount(type, false), -1) << type;
        EXPECT_EQ(GetStackPortCount(type, true), -1) << type;
        EXPECT_TRUE(ListStackPorts(type, false).isEmpty()) << type;
    }
    // The fixture's Clean does not call this, so the test drops the fake devices' numbers itself
    // before the tree goes away.
    ForgetMachineComPorts();
}

// The whole way from a machine device to the agent: the phone's node is the
// simulator's terminal, its COM number comes from the numbering, and the
// serial link opens that number and probes the agent.
TEST(MachineComPort, TheAgentAnswersOnTheDevicesComNumber)
{
    PhoneSim sim;
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    // The same number is expected from the link at the end, which proves that the answer came from
    // this simulator.
    sim.WithPhone([](PhoneDescription &phone) { phone.identity.imei = QStringLiteral("352099001761481"); });
    FakeDeviceTree tree;
    ASSERT_TRUE(tree.IsValid());
    tree.AddUsbDevice({QStringLiteral("1-1"), QStringLiteral("0421"), QStringLiteral("0070"), QStringLiteral("7"),
                       QStringLiteral("Nokia E61"), 4});
    tree.AddUsbInterface(QStringLiteral("1-1"), 1, 2, 2, 0xff, QStringLiteral("ttyACM0"));
    // The tree has already made a node of this name, and QFile::link fails when the link name
    // exists, so the node has to go first. Opening ttyACM0 then leads to the simulator's terminal.
    tree.RemoveDevNode(QStringLiteral("ttyACM0"));
    ASSERT_TRUE(QFile::link(sim.SlavePath(), tree.DevPath(QStringLiteral("ttyACM0"))));

    ForgetMachineComPorts();
    const QList<ComPortInfo> ports = UpdateMachineComPorts();
    // This must be fatal, because the first element is used right after it.
    ASSERT_EQ(ports.size(), 1);
    TComReader link;
    // The number is taken from the update's result and not written out, so the test holds for
    // whatever number the device is given.
    link.SetPortNumber(ports.at(0).number);
    ASSERT_TRUE(link.Open(false));
    EXPECT_EQ(link.GetIMEI(), QStringLiteral("352099001761481"));
    // The link is closed while the simulator still runs, so the terminal does not vanish under an
    // open port.
    link.Close();
    sim.Stop();
    // This test does not use the fixture, so no TearDown cleans up after it.
    ForgetMachineComPorts();
}

} // namespace
