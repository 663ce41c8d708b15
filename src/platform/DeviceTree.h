#pragma once
// The machine's device tree as Linux shows it: sysfs for the devices and
// their attributes, /dev for the nodes to open, the udev database for the
// names the hardware database gives. The three folders are settable so that
// tests can build a machine of their own in a temporary folder.

#include <QList>
#include <QString>

namespace Zandrel {

struct DeviceRoots
{
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
    QString udevData = QStringLiteral("/run/udev/data");
};

// The folders in use; any thread may ask while another sets them.
DeviceRoots GetDeviceRoots();
void SetDeviceRoots(const DeviceRoots &roots);
void ResetDeviceRoots();

// The text of one attribute file in `folder`, trimmed; empty when the file is
// missing or unreadable. Only the first 4 KiB count (sysfs values are short).
QString ReadSysAttribute(const QString &folder, const QString &name);

// A udev property of the character device `majorMinor` ("166:0"); empty when
// the database or the property is missing.
QString ReadUdevProperty(const DeviceRoots &roots, const QString &majorMinor, const QString &property);

// One interface of a present USB device, with the terminal device the kernel
// made for it, if any.
struct UsbInterfaceInfo
{
    QString deviceId;    // the device's sysfs name, "1-1.2"
    QString interfaceId; // "1-1.2:1.3"
    QString vendorId;    // four lower-case hexadecimal digits
    QString productId;
    QString serial;      // the device's serial-number text; often empty
    QString manufacturer;
    QString product;
    int interfaceCount = 0;  // interfaces of the active configuration
    int number = -1;         // bInterfaceNumber
    int interfaceClass = -1;
    int subClass = -1;
    int protocol = -1;
    QString ttyName;         // "ttyACM0", "ttyUSB1"; empty when none
    int ttyPortNumber = 0;   // port of a multi-port serial interface
};

// Every tty that hangs below an interface of a present USB device, ordered by
// device (bus path in numeric order), then interface number, then tty name.
// False when the USB device folder of sysfs cannot be read at all.
bool ListUsbTtyInterfaces(const DeviceRoots &roots, QList<UsbInterfaceInfo> &interfaces);

// The USB interface and device a tty hangs below; false for a tty that is
// not on USB.
bool UsbInterfaceOfTty(const DeviceRoots &roots, const QString &ttyName, UsbInterfaceInfo &info);

// Orders names with digit runs compared as numbers ("1-2" < "1-10").
bool NaturalLess(const QString &a, const QString &b);

} // namespace Zandrel
