#pragma once
// A machine of the test's own making: sysfs, /dev and the udev database in a
// temporary folder, installed as the device roots for the test's lifetime.
// Enough of the layout is built for the serial-device scan and the USB
// interface listing to find what the test adds.

#include "platform/DeviceTree.h"

#include <QString>
#include <QTemporaryDir>

class FakeDeviceTree
{
public:
    FakeDeviceTree();
    ~FakeDeviceTree(); // restores the machine's own roots
    FakeDeviceTree(const FakeDeviceTree &) = delete;
    FakeDeviceTree &operator=(const FakeDeviceTree &) = delete;

    bool IsValid() const { return dir_.isValid(); }
    Zandrel::DeviceRoots Roots() const { return roots_; }

    // ttyS<index>; uartType 0 is an empty UART slot; without a device it is
    // a slot no driver claimed.
    void AddBuiltInPort(int index, int uartType = 4, bool withDevice = true);

    struct UsbDevice
    {
        QString id = QStringLiteral("1-1"); // place on the bus
        QString vendorId = QStringLiteral("0421");
        QString productId = QStringLiteral("0070");
        QString serial;
        QString product;
        int interfaceCount = 4;
    };
    void AddUsbDevice(const UsbDevice &device);
    // An interface of a device added before; with `ttyName` ("ttyACM0",
    // "ttyUSB0") the kernel's tty below it, its class entry and its node.
    void AddUsbInterface(const QString &deviceId, int number, int interfaceClass, int subClass, int protocol,
                         const QString &ttyName = QString());
    // Unplugs the device: its folders, ttys and nodes go.
    void RemoveUsbDevice(const QString &deviceId);

    // A bound RFCOMM channel.
    void AddRfcomm(int index, const QString &address, int channel);
    // A tty class entry without a device (consoles, virtual terminals).
    void AddVirtualTty(const QString &name);
    void AddDevNode(const QString &name);
    void RemoveDevNode(const QString &name);
    // A property in the udev record of the tty's device number.
    void AddUdevProperty(const QString &ttyName, const QString &property, const QString &value);

    QString DevPath(const QString &name) const { return roots_.dev + QLatin1Char('/') + name; }

private:
    QString Write(const QString &path, const QByteArray &text);
    QString MakeDir(const QString &path);
    void Link(const QString &target, const QString &link);
    QString NextDeviceNumber();
    void AddTtyClass(const QString &name, const QString &deviceFolder);

    QTemporaryDir dir_;
    Zandrel::DeviceRoots roots_;
    int minor_ = 0;
};
