// Which USB interfaces count as a phone's agent channel, against device trees
// laid out as the kernel shows phones, adapters and other ACM devices.

#include "link/transport/Dku2.h"
#include "support/FakeDeviceTree.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Device = FakeDeviceTree::UsbDevice;

// One row of a device's interface table. The tables fill it by position, so the order of the
// fields matters: {8, 2, 2, 0xff, tty} is interface 8 of class 2, subclass 2, protocol 0xff.
struct Interface
{
    int number;
    int interfaceClass;
    int subClass;
    int protocol;
    QString tty; // none for an interface without a tty
};

// The interfaces carry no device id of their own; Plug takes it from device.id.
struct Machine
{
    Device device;
    QList<Interface> interfaces;
};

// A phone of the cable maker with its modem channel, the data interface
// beside it and, optionally, its vendor channel.
Machine CablePhone(const QString &id, const QString &modemTty, const QString &vendorTty = QString(),
                   int modemNumber = 1)
{
    Machine machine{{id, QStringLiteral("0421"), QStringLiteral("0070"), QString(), QStringLiteral("Nokia E61"), 6}, {}};
    // Class 2 with subclass 2 is CDC-ACM. Number and tty aside, the modem and the vendor channel
    // differ only in the protocol, 1 against 0xff.
    machine.interfaces.append({modemNumber, 2, 2, 1, modemTty});
    machine.interfaces.append({modemNumber + 1, 0x0a, 0, 0, QString()});
    // The vendor channel is fixed at number 8, so a modemNumber of 9 puts it ahead of the modem by
    // number, though it is still appended last.
    if (!vendorTty.isEmpty())
        machine.interfaces.append({8, 2, 2, 0xff, vendorTty});
    return machine;
}

void Plug(FakeDeviceTree &tree, const Machine &machine)
{
    tree.AddUsbDevice(machine.device);
    for (const Interface &i : machine.interfaces)
        tree.AddUsbInterface(machine.device.id, i.number, i.interfaceClass, i.subClass, i.protocol, i.tty);
}

// Keeps the order of the names, so comparing with the result checks the order of the channels as
// well as the choice.
QStringList Paths(const FakeDeviceTree &tree, const QStringList &ttys)
{
    QStringList paths;
    for (const QString &tty : ttys)
        paths.append(tree.DevPath(tty));
    return paths;
}

TEST(EnumUsbPhoneInterfaces, ChoosesThePhoneInterfaces)
{
    struct Case
    {
        const char *what;
        QList<Machine> machines;
        QStringList expected;
    };
    // Bus 3 lies before the cable phone on 4-1, yet that phone is expected first: cable phones
    // precede composite devices whatever their bus. Interface 1 has the same class, subclass and
    // protocol as 5 and is still left out, so here the number decides.
    const Device composite{QStringLiteral("3-1"), QStringLiteral("0fce"), QStringLiteral("d042"), QString(),
                           QStringLiteral("W950i"), 8};
    // Bus order compares ports as numbers: 1-2 precedes 1-10, which a plain text sort would turn
    // round. A cable phone whose sole interface is number 5 fits both rules and must still give
    // one path. Protocol 0xff is not enough under vendor 1199, nor is interface 5 under vendor
    // 0421 when its class is 0xff.
    const Case cases[] = {
        {"the vendor channel, not the modem", {CablePhone(QStringLiteral("1-1"), QStringLiteral("ttyACM0"), QStringLiteral("ttyACM1"))},
         {QStringLiteral("ttyACM1")}},
        {"the modem when there is no vendor channel", {CablePhone(QStringLiteral("1-1"), QStringLiteral("ttyACM0"))},
         {QStringLiteral("ttyACM0")}},
        {"the vendor channel even when it comes first",
         {CablePhone(QStringLiteral("1-1"), QStringLiteral("ttyACM1"), QStringLiteral("ttyACM0"), 9)},
         {QStringLiteral("ttyACM0")}},
        {"each phone on its own",
         {CablePhone(QStringLiteral("1-1"), QStringLiteral("ttyACM0"), QStringLiteral("ttyACM1")),
          CablePhone(QStringLiteral("1-2"), QStringLiteral("ttyACM2"))},
         {QStringLiteral("ttyACM1"), QStringLiteral("ttyACM2")}},
        {"phones in bus order",
         {CablePhone(QStringLiteral("1-10"), QStringLiteral("ttyACM0")),
          CablePhone(QStringLiteral("1-2"), QStringLiteral("ttyACM1"))},
         {QStringLiteral("ttyACM1"), QStringLiteral("ttyACM0")}},
        {"interface 5 of a composite device, after the cable phones",
         {{composite, {{1, 2, 2, 1, QStringLiteral("ttyACM0")}, {5, 2, 2, 1, QStringLiteral("ttyACM1")}}},
          CablePhone(QStringLiteral("4-1"), QStringLiteral("ttyACM2"))},
         {QStringLiteral("ttyACM2"), QStringLiteral("ttyACM1")}},
        {"interface 5 of the cable phone only once",
         {{{QStringLiteral("1-1"), QStringLiteral("0421"), QStringLiteral("0070"), QString(), QString(), 6},
           {{5, 2, 2, 1, QStringLiteral("ttyACM0")}}}},
         {QStringLiteral("ttyACM0")}},
        {"another maker's modem is no phone channel",
         {{{QStringLiteral("2-1"), QStringLiteral("1199"), QStringLiteral("6802"), QString(), QString(), 4},
           {{0, 2, 2, 1, QStringLiteral("ttyACM0")}, {3, 2, 2, 0xff, QStringLiteral("ttyACM1")}}}},
         {}},
        {"serial adapters and other classes are not CDC-ACM",
         {{{QStringLiteral("2-1"), QStringLiteral("0403"), QStringLiteral("6001"), QString(), QString(), 1},
           {{0, 0xff, 0xff, 0xff, QStringLiteral("ttyUSB0")}}},
          {{QStringLiteral("2-2"), QStringLiteral("0421"), QStringLiteral("0070"), QString(), QString(), 6},
           {{5, 0xff, 0xfe, 0, QStringLiteral("ttyUSB1")}}}},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own tree, as several reuse id 1-1 and ttyACM0.
        FakeDeviceTree tree;
        ASSERT_TRUE(tree.IsValid());
        for (const Machine &machine : c.machines)
            Plug(tree, machine);
        EXPECT_EQ(EnumUsbPhoneInterfaces(), Paths(tree, c.expected));
    }
}

TEST(EnumUsbPhoneInterfaces, OnlyPresentInterfacesCount)
{
    FakeDeviceTree tree;
    ASSERT_TRUE(tree.IsValid());
    Plug(tree, CablePhone(QStringLiteral("1-1"), QStringLiteral("ttyACM0"), QStringLiteral("ttyACM1")));
    EXPECT_EQ(EnumUsbPhoneInterfaces(), Paths(tree, {QStringLiteral("ttyACM1")}));
    // The node is not made yet: the phone is looked at again next time.
    tree.RemoveDevNode(QStringLiteral("ttyACM1"));
    // ttyACM0 still has its node, but the modem does not stand in for a vendor channel whose node
    // is missing.
    EXPECT_EQ(EnumUsbPhoneInterfaces(), QStringList());
    tree.RemoveUsbDevice(QStringLiteral("1-1"));
    // The reverse state: a node without its device must not count either.
    tree.AddDevNode(QStringLiteral("ttyACM1"));
    EXPECT_EQ(EnumUsbPhoneInterfaces(), QStringList());
}

TEST(EnumUsbPhoneInterfaces, NoUsbTreeNoInterfaces)
{
    FakeDeviceTree tree;
    ASSERT_TRUE(tree.IsValid());
    Plug(tree, CablePhone(QStringLiteral("1-1"), QStringLiteral("ttyACM0")));
    // Asserted because the phone would still be found if the directory stayed.
    ASSERT_TRUE(QDir(tree.Roots().sys + QStringLiteral("/bus/usb")).removeRecursively());
    EXPECT_EQ(EnumUsbPhoneInterfaces(), QStringList());
}

} // namespace
