// The machine's serial devices as COM numbers: which devices count, the
// numbers they get and keep across runs and re-plugging, the registry keys
// that show them, links in the program folder taking a number over, damaged
// assignments, a full set of numbers, and finding a device plugged in later.

#include "platform/ComPorts.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"
#include "support/FakeDeviceTree.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// Three places hold the numbering. ComNumbers maps a device's identity to its integer number and
// outlives the device; SerialComm maps \Device\name to the text COMn; EnumPorts has one subkey per
// port with its friendly name and, a level below, its port name.
const QString ComNumbers = QString::fromLatin1(ComNumbersKey);
const QString SerialComm = QString::fromLatin1(SerialCommKey);
const QString EnumPorts = QString::fromLatin1(ComPortEnumKey);

// Keyed by number, so two ports given the same number collapse into one entry and a comparison
// with the expected map fails. Links carry a "link:" prefix and their path, so a link can't pass
// for a device of the same number.
QMap<int, QString> Numbers(const QList<ComPortInfo> &ports)
{
    QMap<int, QString> numbers;
    for (const ComPortInfo &port : ports)
        numbers.insert(port.number, port.linked ? QStringLiteral("link:") + port.path : port.deviceName);
    return numbers;
}

// Integers come back as decimal text, so one map type serves both the text keys and the integer
// assignments. A key that doesn't exist gives an empty map, just as an empty key does; a test that
// must tell them apart has to check for that itself.
QMap<QString, QString> TextValues(const QString &key)
{
    QMap<QString, QString> values;
    Registry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(key))
        return values;
    for (const QString &name : reg.GetValueNames())
        values.insert(name, reg.GetDataType(name) == RegDataType::String ? reg.ReadString(name)
                                                                         : QString::number(reg.ReadInteger(name)));
    return values;
}

// Plants an assignment as a scan would find it from earlier. A failed ASSERT in here leaves only
// this helper: the calling test is marked failed but runs on.
void WriteAssignment(const QString &identity, qint32 number)
{
    Registry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(ComNumbers, true));
    reg.WriteInteger(identity, number);
}

// As if the program ended and started again.
void NewRun()
{
    // The flush has to come first: discarding the loaded state drops whatever is still only in
    // memory, and the numbers the next scan should find would go with it.
    ASSERT_TRUE(Registry::FlushAll());
    Registry::DiscardLoadedState();
    ForgetMachineComPorts();
}

// The registry keys and the program folder outlive a single test, so they are cleared on both
// sides of it; the device tree is a member and so is new for each test.
class ComPortsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.IsValid());
        Clean();
    }
    void TearDown() override
    {
        Clean();
        // The interval is shared by the whole process. Tests here set it to 0 or to an hour, and
        // the next test must not inherit that.
        SetComPortRefreshInterval(1000);
    }
    static void Clean()
    {
        // The numbering held in memory goes together with the keys; with one of them left, a test
        // would start from the ports of the one before.
        ForgetMachineComPorts();
        Registry reg(HKEY_LOCAL_MACHINE);
        reg.DeleteKey(ComNumbers);
        reg.DeleteKey(SerialComm);
        reg.DeleteKey(EnumPorts);
        QDir(ProgramPath(QStringLiteral("ports"))).removeRecursively();
    }
    // The target need not exist, as a symbolic link may dangle; tests use /dev/pts/77 that way.
    // The number must not have a link yet, since QFile::link does not replace an existing name.
    void LinkPort(int n, const QString &target)
    {
        const QString folder = ProgramPath(QStringLiteral("ports"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/COM") + QString::number(n)));
    }
    // Removes the link itself; the device it leads to stays.
    void UnlinkPort(int n) { QFile::remove(ProgramPath(QStringLiteral("ports/COM")) + QString::number(n)); }

    // A phone with its modem and its vendor channel, an FTDI adapter, a bound
    // RFCOMM channel and two built-in ports, one of them a real UART.
    void BuildMachine()
    {
        tree.AddBuiltInPort(0);
        tree.AddBuiltInPort(1, 0);         // empty UART slot
        tree.AddBuiltInPort(2, 4, false);  // slot no driver claimed
        tree.AddBuiltInPort(3);
        tree.AddVirtualTty(QStringLiteral("tty1"));
        tree.AddVirtualTty(QStringLiteral("console"));
        tree.AddUsbDevice({QStringLiteral("1-1"), QStringLiteral("0421"), QStringLiteral("0070"),
                           QStringLiteral("354321000000001"), QStringLiteral("Nokia N95"), 4});
        tree.AddUsbInterface(QStringLiteral("1-1"), 1, 2, 2, 1, QStringLiteral("ttyACM0"));
        // An interface without a tty: it must yield no port, so the phone adds two numbers and not
        // three.
        tree.AddUsbInterface(QStringLiteral("1-1"), 2, 0x0a, 0, 0);
        tree.AddUsbInterface(QStringLiteral("1-1"), 3, 2, 2, 0xff, QStringLiteral("ttyACM1"));
        tree.AddUsbDevice({QStringLiteral("2-1"), QStringLiteral("0403"), QStringLiteral("6001"),
                           QStringLiteral("A50285BI"), QStringLiteral("FT232R USB UART"), 1});
        tree.AddUsbInterface(QStringLiteral("2-1"), 0, 0xff, 0xff, 0xff, QStringLiteral("ttyUSB0"));
        tree.AddRfcomm(0, QStringLiteral("00:11:22:33:44:55"), 1);
    }

    FakeDeviceTree tree;
};

// A built-in port ttySn is expected at COM n+1, whatever else is there. The other devices fill the
// free numbers from 3 upwards, passing over those a built-in port holds.
TEST_F(ComPortsTest, BuiltInPortsKeepTheirNumbersAndAddedDevicesStartAtCom3)
{
    BuildMachine();
    {
        // What an earlier run left in the volatile list goes.
        Registry reg(HKEY_LOCAL_MACHINE);
        // The key is made by hand here, as no scan has run yet in this test.
        ASSERT_TRUE(reg.OpenKey(SerialComm, true));
        reg.WriteString(QStringLiteral("\\Device\\Gone0"), QStringLiteral("COM9"));
    }
    const QList<ComPortInfo> ports = UpdateMachineComPorts();
    // ttyS0 and ttyS3 sit at 0+1 and 3+1. Of the rest ttyUSB0 comes first and takes 3; 4 is taken,
    // so ttyACM0 and ttyACM1 get 5 and 6, and rfcomm0 gets 7. ttyS1 and ttyS2 are missing, which
    // leaves 2 empty.
    const QMap<int, QString> expected{
        {1, QStringLiteral("ttyS0")},  {3, QStringLiteral("ttyUSB0")}, {4, QStringLiteral("ttyS3")},
        {5, QStringLiteral("ttyACM0")}, {6, QStringLiteral("ttyACM1")}, {7, QStringLiteral("rfcomm0")},
    };
    EXPECT_EQ(Numbers(ports), expected);

    const QMap<QString, QString> serialComm{
        {QStringLiteral("\\Device\\ttyS0"), QStringLiteral("COM1")},
        {QStringLiteral("\\Device\\ttyUSB0"), QStringLiteral("COM3")},
        {QStringLiteral("\\Device\\ttyS3"), QStringLiteral("COM4")},
        {QStringLiteral("\\Device\\ttyACM0"), QStringLiteral("COM5")},
        {QStringLiteral("\\Device\\ttyACM1"), QStringLiteral("COM6")},
        {QStringLiteral("\\Device\\rfcomm0"), QStringLiteral("COM7")},
    };
    // The whole map is compared, so the planted \Device\Gone0 would fail this if the scan only
    // added its own values.
    EXPECT_EQ(TextValues(SerialComm), serialComm);

    struct Shown { QString instance; QString friendlyName; QString port; };
    // One sample for each way a name is made: a fixed text for a built-in port, the product text
    // for USB devices, and the remote address for a Bluetooth channel. The tty name in brackets
    // keeps the phone's two ports apart.
    const Shown shown[] = {
        {QStringLiteral("ttyS0"), QStringLiteral("Communications Port (ttyS0)"), QStringLiteral("COM1")},
        {QStringLiteral("ttyUSB0"), QStringLiteral("FT232R USB UART (ttyUSB0)"), QStringLiteral("COM3")},
        {QStringLiteral("ttyACM1"), QStringLiteral("Nokia N95 (ttyACM1)"), QStringLiteral("COM6")},
        {QStringLiteral("rfcomm0"), QStringLiteral("Bluetooth Serial Port 00:11:22:33:44:55 (rfcomm0)"),
         QStringLiteral("COM7")},
    };
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.instance.toStdString());
        const QString key = EnumPorts + QLatin1Char('\\') + s.instance;
        EXPECT_EQ(TextValues(key).value(QStringLiteral("FriendlyName")), s.friendlyName);
        EXPECT_EQ(TextValues(key + QStringLiteral("\\Device Parameters")).value(QStringLiteral("PortName")), s.port);
    }

    EXPECT_EQ(MachineComPortPath(5), tree.DevPath(QStringLiteral("ttyACM0")));
    EXPECT_EQ(ResolveComPort(3), tree.DevPath(QStringLiteral("ttyUSB0")));
    // COM2 belongs to the empty slot ttyS1. No added device was moved onto it, and a number
    // without a port answers with an empty path.
    EXPECT_EQ(MachineComPortPath(2), QString());
}

// An assignment belongs to a device's identity, not to its tty name or its presence. The three
// stages take away first the memory, then the device, then its old names.
TEST_F(ComPortsTest, NumbersStayAcrossRunsAndReplugging)
{
    BuildMachine();
    const QMap<int, QString> first = Numbers(UpdateMachineComPorts());

    NewRun();
    // Shows that the numbering really was forgotten, so the equal result below can only come from
    // the stored assignments.
    EXPECT_TRUE(MachineComPorts().isEmpty());
    EXPECT_EQ(Numbers(UpdateMachineComPorts()), first);

    // The phone goes, another adapter comes: the phone's numbers stay its own.
    tree.RemoveUsbDevice(QStringLiteral("1-1"));
    // This adapter has no serial number. It gets 8 although 5 and 6 look free, because those two
    // remain assigned to the absent phone and 3, 4 and 7 are in use.
    tree.AddUsbDevice({QStringLiteral("2-2"), QStringLiteral("067b"), QStringLiteral("2303"), QString(),
                       QStringLiteral("USB-Serial Controller"), 1});
    tree.AddUsbInterface(QStringLiteral("2-2"), 0, 0xff, 0, 0, QStringLiteral("ttyUSB1"));
    QMap<int, QString> expected = first;
    expected.remove(5);
    expected.remove(6);
    expected.insert(8, QStringLiteral("ttyUSB1"));
    EXPECT_EQ(Numbers(UpdateMachineComPorts()), expected);
    // Only the stored assignment outlives the device. The keys that show ports to programs list
    // what is present, so the phone's entries must be gone from both of them.
    EXPECT_FALSE(TextValues(SerialComm).contains(QStringLiteral("\\Device\\ttyACM0")));
    Registry reg(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.KeyExists(EnumPorts + QStringLiteral("\\ttyACM0")));

    // Back again under other names (the kernel numbers ttys by arrival): the
    // serial number finds its ports.
    NewRun();
    // Another socket and other tty names, but the same serial number. Interface 1 returns to 5 and
    // interface 3 to 6, so the identity has to tell the interfaces of one device apart as well.
    tree.AddUsbDevice({QStringLiteral("1-2"), QStringLiteral("0421"), QStringLiteral("0070"),
                       QStringLiteral("354321000000001"), QStringLiteral("Nokia N95"), 4});
    tree.AddUsbInterface(QStringLiteral("1-2"), 1, 2, 2, 1, QStringLiteral("ttyACM2"));
    tree.AddUsbInterface(QStringLiteral("1-2"), 3, 2, 2, 0xff, QStringLiteral("ttyACM3"));
    expected.insert(5, QStringLiteral("ttyACM2"));
    expected.insert(6, QStringLiteral("ttyACM3"));
    EXPECT_EQ(Numbers(UpdateMachineComPorts()), expected);
}

// Counts the writes of the registry file around each scan, then drops the memory and reads back,
// so that a scan can't pass by leaving changes unwritten.
TEST_F(ComPortsTest, EachScanWritesTheRegistryFileAtMostOnce)
{
    // Every write of the file is synced to disk: a scan that numbers several
    // devices and rewrites their keys still makes one write, one that
    // changes nothing none.
    BuildMachine();
    // The steps build on each other and their order matters: the second expects no write only
    // because the first has just numbered the same devices.
    const struct
    {
        const char *step;
        std::function<void()> change;
        quint64 writes;
    } steps[] = {
        {"first scan, every device new", [] {}, 1},
        {"nothing changed", [] {}, 0},
        {"the phone unplugged", [this] { tree.RemoveUsbDevice(QStringLiteral("1-1")); }, 1},
        {"a port link made", [this] { LinkPort(9, tree.DevPath(QStringLiteral("ttyS0"))); }, 1},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        // The change is made before the counter is read, so the difference holds the scan's own
        // writes alone.
        step.change();
        const quint64 before = Registry::FileWrites(HKEY_LOCAL_MACHINE);
        UpdateMachineComPorts();
        EXPECT_EQ(Registry::FileWrites(HKEY_LOCAL_MACHINE) - before, step.writes);
    }

    // What the one write held is what the file keeps.
    const QMap<QString, QString> serialComm = TextValues(SerialComm);
    const QMap<QString, QString> numbers = TextValues(ComNumbers);
    const QMap<QString, QString> linkName = TextValues(EnumPorts + QStringLiteral("\\PortLink9"));
    // Discarded without a flush on purpose: a value that had only reached memory would be missing
    // from the comparisons that follow.
    Registry::DiscardLoadedState();
    EXPECT_EQ(TextValues(SerialComm), serialComm);
    EXPECT_EQ(TextValues(ComNumbers), numbers);
    EXPECT_EQ(TextValues(EnumPorts + QStringLiteral("\\PortLink9")), linkName);
    // A missing key also reads as an empty map, so without this check the comparison of the link's
    // key would pass with nothing written at all.
    EXPECT_FALSE(linkName.isEmpty());
}

// Without a serial number the socket is the identity. Two devices that report the same serial
// number must still end up as two ports.
TEST_F(ComPortsTest, DevicesWithoutSerialNumbersAreKnownByTheirPlace)
{
    tree.AddUsbDevice({QStringLiteral("3-1"), QStringLiteral("067b"), QStringLiteral("2303"), QString(), QString(), 1});
    tree.AddUsbInterface(QStringLiteral("3-1"), 0, 0xff, 0, 0, QStringLiteral("ttyUSB0"));
    tree.AddUsbDevice({QStringLiteral("3-2"), QStringLiteral("067b"), QStringLiteral("2303"), QString(), QString(), 1});
    tree.AddUsbInterface(QStringLiteral("3-2"), 0, 0xff, 0, 0, QStringLiteral("ttyUSB1"));
    // Clones often share one serial number: each still gets a number.
    tree.AddUsbDevice({QStringLiteral("4-1"), QStringLiteral("0403"), QStringLiteral("6001"), QStringLiteral("A50285BI"),
                       QString(), 1});
    tree.AddUsbInterface(QStringLiteral("4-1"), 0, 0xff, 0xff, 0xff, QStringLiteral("ttyUSB2"));
    tree.AddUsbDevice({QStringLiteral("4-2"), QStringLiteral("0403"), QStringLiteral("6001"), QStringLiteral("A50285BI"),
                       QString(), 1});
    tree.AddUsbInterface(QStringLiteral("4-2"), 0, 0xff, 0xff, 0xff, QStringLiteral("ttyUSB3"));
    const QList<ComPortInfo> ports = UpdateMachineComPorts();
    // Four ports from four adapters: the pair sharing a serial number was not merged. It has to be
    // an ASSERT, as the next line reads the first entry.
    ASSERT_EQ(ports.size(), 4);
    EXPECT_EQ(ports.at(0).friendlyName, QStringLiteral("USB Serial Port (ttyUSB0)"));

    // Swapped sockets swap the numbers, as the place is the identity.
    tree.RemoveUsbDevice(QStringLiteral("3-1"));
    tree.RemoveUsbDevice(QStringLiteral("3-2"));
    // The adapter now in socket 3-2 is called ttyUSB0, the name that had COM3 before. It gets 4,
    // the number of its socket, while 3 stays with the empty socket 3-1.
    tree.AddUsbDevice({QStringLiteral("3-2"), QStringLiteral("067b"), QStringLiteral("2303"), QString(), QString(), 1});
    tree.AddUsbInterface(QStringLiteral("3-2"), 0, 0xff, 0, 0, QStringLiteral("ttyUSB0"));
    const QMap<int, QString> numbers = Numbers(UpdateMachineComPorts());
    EXPECT_EQ(numbers.value(4), QStringLiteral("ttyUSB0"));
    EXPECT_FALSE(numbers.contains(3));
}

// None of these USB devices has a product text of its own. Each is given one other source or none:
// the database's model, the udev model with its underscore turned into a space, and last a general
// name by kind of port.
TEST_F(ComPortsTest, FriendlyNamesFallBackOnTheHardwareDatabase)
{
    tree.AddUsbDevice({QStringLiteral("1-1"), QStringLiteral("0fce"), QStringLiteral("d042"), QString(), QString(), 8});
    tree.AddUsbInterface(QStringLiteral("1-1"), 5, 2, 2, 1, QStringLiteral("ttyACM0"));
    tree.AddUdevProperty(QStringLiteral("ttyACM0"), QStringLiteral("ID_MODEL_FROM_DATABASE"), QStringLiteral("W950i"));
    tree.AddUsbDevice({QStringLiteral("1-2"), QStringLiteral("0fce"), QStringLiteral("d043"), QString(), QString(), 2});
    tree.AddUsbInterface(QStringLiteral("1-2"), 0, 2, 2, 1, QStringLiteral("ttyACM1"));
    tree.AddUdevProperty(QStringLiteral("ttyACM1"), QStringLiteral("ID_MODEL"), QStringLiteral("Phone_Modem"));
    tree.AddUsbDevice({QStringLiteral("1-3"), QStringLiteral("0fce"), QStringLiteral("d044"), QString(), QString(), 2});
    tree.AddUsbInterface(QStringLiteral("1-3"), 0, 2, 2, 1, QStringLiteral("ttyACM2"));
    // With this address the friendly name is expected without one, unlike that of a channel bound
    // to a phone.
    tree.AddRfcomm(4, QStringLiteral("00:00:00:00:00:00"), 0);
    // Without sysfs a node in /dev is all there is to go by, but never for a
    // built-in port.
    tree.AddDevNode(QStringLiteral("ttyUSB9"));
    // Must not appear in the list below: the bare node of a built-in port doesn't prove that there
    // is hardware behind it.
    tree.AddDevNode(QStringLiteral("ttyS7"));
    QStringList names;
    for (const ComPortInfo &port : UpdateMachineComPorts())
        names.append(port.friendlyName);
    // The order is part of the check: ttyUSB ports come before ttyACM ports, and Bluetooth
    // channels last. New devices get their numbers in that order too.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Serial Port (ttyUSB9)"), QStringLiteral("W950i (ttyACM0)"),
                                  QStringLiteral("Phone Modem (ttyACM1)"), QStringLiteral("USB Modem (ttyACM2)"),
                                  QStringLiteral("Bluetooth Serial Port (rfcomm4)")}));
}

// Links take precedence over devices in two ways: a new device is numbered around them, and one
// already numbered is hidden while a link sits on its number.
TEST_F(ComPortsTest, ALinkInTheProgramFolderTakesItsNumberOver)
{
    tree.AddBuiltInPort(0);
    tree.AddUsbDevice({QStringLiteral("2-1"), QStringLiteral("0403"), QStringLiteral("6001"), QStringLiteral("X1"),
                       QStringLiteral("FT232R USB UART"), 1});
    tree.AddUsbInterface(QStringLiteral("2-1"), 0, 0xff, 0xff, 0xff, QStringLiteral("ttyUSB0"));
    LinkPort(3, QStringLiteral("/dev/pts/77"));

    // New devices are not numbered onto a linked port.
    QMap<int, QString> numbers = Numbers(UpdateMachineComPorts());
    // ttyUSB0 would get 3 as the first added device; the link is there already, so it moves on to
    // 4.
    EXPECT_EQ(numbers, (QMap<int, QString>{{1, QStringLiteral("ttyS0")},
                                           {3, QStringLiteral("link:/dev/pts/77")},
                                           {4, QStringLiteral("ttyUSB0")}}));
    EXPECT_EQ(TextValues(SerialComm).value(QStringLiteral("\\Device\\PortLink3")), QStringLiteral("COM3"));
    EXPECT_EQ(TextValues(EnumPorts + QStringLiteral("\\PortLink3")).value(QStringLiteral("FriendlyName")),
              QStringLiteral("Linked port (/dev/pts/77)"));
    // A linked number resolves to the link's target, not to the path of the link in the ports
    // folder.
    EXPECT_EQ(ResolveComPort(3), QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(ResolveComPort(4), tree.DevPath(QStringLiteral("ttyUSB0")));

    // A link on a device's number hides the device while it is there.
    LinkPort(4, QStringLiteral("/dev/pts/78"));
    numbers = Numbers(UpdateMachineComPorts());
    // The hidden device isn't moved to another free number: its value leaves SerialComm until the
    // link is gone.
    EXPECT_EQ(numbers.value(4), QStringLiteral("link:/dev/pts/78"));
    EXPECT_FALSE(TextValues(SerialComm).contains(QStringLiteral("\\Device\\ttyUSB0")));
    EXPECT_EQ(ResolveComPort(4), QStringLiteral("/dev/pts/78"));

    UnlinkPort(4);
    UnlinkPort(3);
    numbers = Numbers(UpdateMachineComPorts());
    // ttyUSB0 is back at 4 although 3 is free now, because hiding it did not touch its assignment.
    EXPECT_EQ(numbers, (QMap<int, QString>{{1, QStringLiteral("ttyS0")}, {4, QStringLiteral("ttyUSB0")}}));
    Registry reg(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.KeyExists(EnumPorts + QStringLiteral("\\PortLink3")));
}

// An assignment is kept only if it is an integer within the range and its number isn't claimed
// already. The others are deleted from the key, not merely passed over.
TEST_F(ComPortsTest, DamagedAssignmentsAreDropped)
{
    // 0 and 256 lie just outside the two ends of the range.
    WriteAssignment(QStringLiteral("a:zero"), 0);
    WriteAssignment(QStringLiteral("b:too-high"), 256);
    WriteAssignment(QStringLiteral("c:first"), 7);
    // A second claim on 7. The entry that comes first keeps the number; the names are lettered so
    // that the order is plain.
    WriteAssignment(QStringLiteral("d:second-claim"), 7);
    {
        Registry reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(ComNumbers, true));
        // The number would do, but the value is text where an integer is expected.
        reg.WriteString(QStringLiteral("e:text"), QStringLiteral("COM8"));
    }
    tree.AddBuiltInPort(0);
    UpdateMachineComPorts();
    // "c:first" stays although no such device is present, since absence is no damage. ttyS0 gets
    // its own entry in the same scan.
    EXPECT_EQ(TextValues(ComNumbers), (QMap<QString, QString>{{QStringLiteral("c:first"), QStringLiteral("7")},
                                                              {QStringLiteral("serial:ttyS0"), QStringLiteral("1")}}));
}

// The numbers are used up by devices that are gone, so a new one can only be served by taking a
// number from one of them.
TEST_F(ComPortsTest, WithEveryNumberKeptAnAbsentDeviceGivesItsNumberUp)
{
    tree.AddBuiltInPort(0);
    UpdateMachineComPorts(); // ttyS0 keeps COM1
    // The names are padded to three digits so that their text order is the order of the numbers;
    // unpadded, "10" would sort before "2".
    for (int n = 2; n <= MaxComNumber; ++n)
        WriteAssignment(QStringLiteral("usb:gone:%1").arg(n, 3, 10, QLatin1Char('0')), n);
    tree.AddUsbDevice({QStringLiteral("2-1"), QStringLiteral("0403"), QStringLiteral("6001"), QStringLiteral("N1"),
                       QString(), 1});
    tree.AddUsbInterface(QStringLiteral("2-1"), 0, 0xff, 0xff, 0xff, QStringLiteral("ttyUSB0"));
    const QMap<int, QString> numbers = Numbers(UpdateMachineComPorts());
    // COM2 goes to an added device here, though these otherwise start at 3: it is the number of
    // the first absent device, usb:gone:002.
    EXPECT_EQ(numbers, (QMap<int, QString>{{1, QStringLiteral("ttyS0")}, {2, QStringLiteral("ttyUSB0")}}));
    EXPECT_FALSE(TextValues(ComNumbers).contains(QStringLiteral("usb:gone:002")));
    // The next absent device keeps its number: one new port costs one assignment, not the whole
    // list.
    EXPECT_TRUE(TextValues(ComNumbers).contains(QStringLiteral("usb:gone:003")));
}

// A lookup doesn't make the first numbering by itself. Once that exists, a lookup can bring it up
// to date.
TEST_F(ComPortsTest, NothingAnswersBeforeTheNumberingIsMadeAndLaterDevicesAreFound)
{
    tree.AddBuiltInPort(0);
    // The port is in the tree already, yet nothing is returned, as no scan has been asked for.
    EXPECT_EQ(MachineComPortPath(1), QString());
    EXPECT_EQ(ResolveComPort(1), QString());

    UpdateMachineComPorts();
    EXPECT_EQ(MachineComPortPath(1), tree.DevPath(QStringLiteral("ttyS0")));

    // With no waiting time between scans, the lookup of a number not yet known may scan at once.
    SetComPortRefreshInterval(0);
    tree.AddRfcomm(0, QStringLiteral("00:1A:2B:3C:4D:5E"), 3);
    EXPECT_EQ(MachineComPortPath(3), tree.DevPath(QStringLiteral("rfcomm0")));
    // The scan made by the lookup is a full one: it has updated the registry too, without a call
    // to UpdateMachineComPorts.
    EXPECT_EQ(TextValues(SerialComm).value(QStringLiteral("\\Device\\rfcomm0")), QStringLiteral("COM3"));
    // Numbers outside the range are answered with an empty path, like unused ones.
    EXPECT_EQ(MachineComPortPath(0), QString());
    EXPECT_EQ(MachineComPortPath(256), QString());
}

// With the interval out of the way, a new scan can only be set off by a change in the device
// folder or in the ports folder. Registry checks must come after a lookup, because it is the
// lookup that makes the scan.
TEST_F(ComPortsTest, TheNumberingFollowsTheDeviceFolderAndThePortLinksAsTheyChange)
{
    // Long enough that only the system's word can make a new scan here.
    SetComPortRefreshInterval(3600 * 1000);
    tree.AddBuiltInPort(0);
    UpdateMachineComPorts();
    EXPECT_EQ(MachineComPortPath(1), tree.DevPath(QStringLiteral("ttyS0")));

    // A device whose node is made later is numbered at the next question.
    tree.AddRfcomm(0, QStringLiteral("00:1A:2B:3C:4D:5E"), 3);
    EXPECT_EQ(MachineComPortPath(3), tree.DevPath(QStringLiteral("rfcomm0")));
    // Only the node goes; that alone has to empty the number.
    tree.RemoveDevNode(QStringLiteral("rfcomm0"));
    EXPECT_EQ(MachineComPortPath(3), QString());

    // A link made in the ports folder takes its number over; the folder may
    // be made only now.
    QDir(ProgramPath(QStringLiteral("ports"))).removeRecursively();
    // Asked while the ports folder is missing, so that what follows tests noticing a folder that
    // is made later.
    EXPECT_EQ(MachineComPortPath(1), tree.DevPath(QStringLiteral("ttyS0")));
    ASSERT_TRUE(QDir().mkpath(ProgramPath(QStringLiteral("ports"))));
    ASSERT_TRUE(QFile::link(tree.DevPath(QStringLiteral("ttyS0")), ProgramPath(QStringLiteral("ports/COM7"))));
    // The lookup is for COM1 but serves to pick up the new link. ttyS0 keeps COM1 while COM7 leads
    // to it as well: a link takes over its own number, not the device it points at.
    EXPECT_EQ(MachineComPortPath(1), tree.DevPath(QStringLiteral("ttyS0")));
    EXPECT_TRUE(TextValues(SerialComm).contains(QStringLiteral("\\Device\\PortLink7")));
    QDir(ProgramPath(QStringLiteral("ports"))).removeRecursively();
    EXPECT_EQ(MachineComPortPath(1), tree.DevPath(QStringLiteral("ttyS0")));
    EXPECT_FALSE(TextValues(SerialComm).contains(QStringLiteral("\\Device\\PortLink7")));
}

// Runs of digits compare by value, so 2 comes before 10 where plain text would put "10" first, and
// a name comes before a longer one that begins with it. Equal names must give false, as sorting
// needs a strict order.
TEST(DeviceTree, NaturalOrder)
{
    EXPECT_TRUE(NaturalLess(QStringLiteral("1-2"), QStringLiteral("1-10")));
    EXPECT_FALSE(NaturalLess(QStringLiteral("1-10"), QStringLiteral("1-2")));
    EXPECT_TRUE(NaturalLess(QStringLiteral("1-1"), QStringLiteral("1-1.2")));
    EXPECT_TRUE(NaturalLess(QStringLiteral("2-1"), QStringLiteral("10-1")));
    EXPECT_FALSE(NaturalLess(QStringLiteral("a"), QStringLiteral("a")));
}

} // namespace

// The kind follows from the name at the end of the link, so a link's own name must not count.
TEST(SerialLinkKind, TheDeviceALinkLeadsToNamesTheKind)
{
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    const QString root = dev.path();
    // Empty plain files are enough, as the kind is judged by name and not by the type of the node.
    // "3" is a name with no known prefix, like a terminal under /dev/pts.
    for (const char *node : {"rfcomm0", "ttyACM0", "ttyUSB3", "ttyS0", "3"}) {
        QFile file(root + QLatin1Char('/') + QLatin1String(node));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A ports/COMn link and a by-id link name the device they lead to.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/ttyACM0"), root + QStringLiteral("/COM3")));
    // The link's name says USB but it leads to rfcomm0, so Bluetooth is expected below; judging by
    // the link's name would give the wrong kind.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/rfcomm0"), root + QStringLiteral("/usb-Nokia_phone-if00")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/3"), root + QStringLiteral("/COM4")));
    // Names without a USB or Bluetooth prefix count as Serial, and only the empty path is Unknown.
    // /dev/rfcomm7 is not made by the test: its name alone is enough.
    const struct
    {
        QString path;
        SerialLinkKind kind;
    } cases[] = {
        {root + QStringLiteral("/rfcomm0"), SerialLinkKind::Bluetooth},
        {root + QStringLiteral("/ttyACM0"), SerialLinkKind::Usb},
        {root + QStringLiteral("/ttyUSB3"), SerialLinkKind::Usb},
        {root + QStringLiteral("/ttyS0"), SerialLinkKind::Serial},
        {root + QStringLiteral("/3"), SerialLinkKind::Serial},
        {root + QStringLiteral("/COM3"), SerialLinkKind::Usb},
        {root + QStringLiteral("/usb-Nokia_phone-if00"), SerialLinkKind::Bluetooth},
        {root + QStringLiteral("/COM4"), SerialLinkKind::Serial},
        {QStringLiteral("/dev/rfcomm7"), SerialLinkKind::Bluetooth},
        {QString(), SerialLinkKind::Unknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SerialLinkKindOf(c.path), c.kind) << c.path.toStdString();
}
