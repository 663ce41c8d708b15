// The test machine's device tree.

#include "support/FakeDeviceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Two lower-case hex digits, padded with a zero: 10 gives "0a" and 255 gives "ff".
QByteArray Hex2(int value)
{
    return QByteArray::number(value, 16).rightJustified(2, '0');
}

} // namespace

// The folders are made before the roots are installed, so a scan of a tree with nothing added
// finds empty folders rather than missing ones.
FakeDeviceTree::FakeDeviceTree()
{
    roots_.sys = dir_.path() + QStringLiteral("/sys");
    roots_.dev = dir_.path() + QStringLiteral("/dev");
    roots_.udevData = dir_.path() + QStringLiteral("/udev");
    MakeDir(roots_.sys + QStringLiteral("/class/tty"));
    MakeDir(roots_.sys + QStringLiteral("/bus/usb/devices"));
    MakeDir(roots_.sys + QStringLiteral("/devices"));
    MakeDir(roots_.dev);
    MakeDir(roots_.udevData);
    Zandrel::SetDeviceRoots(roots_);
}

// The destructor's body runs before dir_ is destroyed and deletes its folder, so the installed
// roots do not outlive the tree they point to.
FakeDeviceTree::~FakeDeviceTree()
{
    Zandrel::ResetDeviceRoots();
}

QString FakeDeviceTree::MakeDir(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

// Adds the line end that sysfs attributes carry, so readers have to trim. Missing parent folders
// are created, and an existing file is replaced.
QString FakeDeviceTree::Write(const QString &path, const QByteArray &text)
{
    MakeDir(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text + '\n');
    return path;
}

void FakeDeviceTree::Link(const QString &target, const QString &link)
{
    MakeDir(QFileInfo(link).path());
    // QFile::link does not overwrite, so an older link has to go first. Removing it leaves its
    // target alone.
    QFile::remove(link);
    QFile::link(target, link);
}

// Gives 188:0, 188:1 and so on. Each tty needs a number of its own because AddUdevProperty names
// the udev record after it.
QString FakeDeviceTree::NextDeviceNumber()
{
    return QStringLiteral("188:%1").arg(minor_++);
}

// An empty deviceFolder leaves out the device link, which is how virtual terminals, RFCOMM
// channels and unclaimed slots are shown.
void FakeDeviceTree::AddTtyClass(const QString &name, const QString &deviceFolder)
{
    const QString classDir = MakeDir(roots_.sys + QStringLiteral("/class/tty/") + name);
    Write(classDir + QStringLiteral("/dev"), NextDeviceNumber().toUtf8());
    if (!deviceFolder.isEmpty())
        Link(deviceFolder, classDir + QStringLiteral("/device"));
    AddDevNode(name);
}

void FakeDeviceTree::AddBuiltInPort(int index, int uartType, bool withDevice)
{
    const QString name = QStringLiteral("ttyS%1").arg(index);
    const QString platform = MakeDir(roots_.sys + QStringLiteral("/devices/platform/serial8250"));
    AddTtyClass(name, withDevice ? platform : QString());
    Write(roots_.sys + QStringLiteral("/class/tty/") + name + QStringLiteral("/type"), QByteArray::number(uartType));
}

void FakeDeviceTree::AddUsbDevice(const UsbDevice &device)
{
    const QString folder = MakeDir(roots_.sys + QStringLiteral("/devices/usb/") + device.id);
    Write(folder + QStringLiteral("/idVendor"), device.vendorId.toUtf8());
    Write(folder + QStringLiteral("/idProduct"), device.productId.toUtf8());
    // The kernel pads this count to two characters, so 4 is written as " 4".
    Write(folder + QStringLiteral("/bNumInterfaces"), ' ' + QByteArray::number(device.interfaceCount));
    // A device without a serial number has no such file at all, rather than an empty one; the same
    // goes for the product name.
    if (!device.serial.isEmpty())
        Write(folder + QStringLiteral("/serial"), device.serial.toUtf8());
    if (!device.product.isEmpty())
        Write(folder + QStringLiteral("/product"), device.product.toUtf8());
    Link(folder, roots_.sys + QStringLiteral("/bus/usb/devices/") + device.id);
}

void FakeDeviceTree::AddUsbInterface(const QString &deviceId, int number, int interfaceClass, int subClass,
                                     int protocol, const QString &ttyName)
{
    // The folder name takes the number in decimal, the attribute in hex: interface 10 of 1-1 is
    // 1-1:1.10 with bInterfaceNumber "0a".
    const QString interfaceId = deviceId + QStringLiteral(":1.") + QString::number(number);
    const QString folder = MakeDir(roots_.sys + QStringLiteral("/devices/usb/") + deviceId + QLatin1Char('/') + interfaceId);
    Write(folder + QStringLiteral("/bInterfaceNumber"), Hex2(number));
    Write(folder + QStringLiteral("/bInterfaceClass"), Hex2(interfaceClass));
    Write(folder + QStringLiteral("/bInterfaceSubClass"), Hex2(subClass));
    Write(folder + QStringLiteral("/bInterfaceProtocol"), Hex2(protocol));
    Link(folder, roots_.sys + QStringLiteral("/bus/usb/devices/") + interfaceId);
    if (ttyName.isEmpty())
        return;
    if (ttyName.startsWith(QLatin1String("ttyUSB"))) {
        // USB serial adapters put a port folder between interface and tty.
        const QString port = MakeDir(folder + QLatin1Char('/') + ttyName);
        Write(port + QStringLiteral("/port_number"), "0");
        MakeDir(port + QStringLiteral("/tty/") + ttyName);
        // The class entry's device link leads to the port folder here, but straight to the
        // interface folder for other ttys such as ttyACM0.
        AddTtyClass(ttyName, port);
    } else {
        MakeDir(folder + QStringLiteral("/tty/") + ttyName);
        AddTtyClass(ttyName, folder);
    }
}

void FakeDeviceTree::RemoveUsbDevice(const QString &deviceId)
{
    const QString folder = roots_.sys + QStringLiteral("/devices/usb/") + deviceId;
    const QStringList classes = QDir(roots_.sys + QStringLiteral("/class/tty")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : classes) {
        const QString target = QFileInfo(roots_.sys + QStringLiteral("/class/tty/") + name + QStringLiteral("/device")).symLinkTarget();
        // The slash keeps the match to whole folder names: unplugging 1-1 takes ttys below 1-1/
        // and leaves those of 1-10.
        if (!target.isEmpty() && (target == folder || target.startsWith(folder + QLatin1Char('/')))) {
            // The device link inside is deleted as a link and not followed, so the device's folder
            // is still there until the last step.
            QDir(roots_.sys + QStringLiteral("/class/tty/") + name).removeRecursively();
            RemoveDevNode(name);
        }
    }
    const QStringList bus = QDir(roots_.sys + QStringLiteral("/bus/usb/devices")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : bus) {
        // Matches the device and its interfaces: for 1-1 both 1-1 and 1-1:1.0 go, while 1-10
        // stays.
        if (name == deviceId || name.startsWith(deviceId + QLatin1Char(':')))
            QFile::remove(roots_.sys + QStringLiteral("/bus/usb/devices/") + name);
    }
    QDir(folder).removeRecursively();
}

void FakeDeviceTree::AddRfcomm(int index, const QString &address, int channel)
{
    const QString name = QStringLiteral("rfcomm%1").arg(index);
    AddTtyClass(name, QString());
    const QString classDir = roots_.sys + QStringLiteral("/class/tty/") + name;
    Write(classDir + QStringLiteral("/address"), address.toUtf8());
    Write(classDir + QStringLiteral("/channel"), QByteArray::number(channel));
}

void FakeDeviceTree::AddVirtualTty(const QString &name)
{
    AddTtyClass(name, QString());
}

void FakeDeviceTree::AddDevNode(const QString &name)
{
    // The node is an ordinary file holding just a line end; it can be found by its path but does
    // not act as a serial port.
    Write(DevPath(name), QByteArray());
}

void FakeDeviceTree::RemoveDevNode(const QString &name)
{
    QFile::remove(DevPath(name));
}

// The number is read back from the tty's dev file, so the tty must be added first; without that
// file nothing is written. For 188:0 the line E:property=value is appended to the record c188:0,
// so repeated calls gather several properties.
void FakeDeviceTree::AddUdevProperty(const QString &ttyName, const QString &property, const QString &value)
{
    QFile dev(roots_.sys + QStringLiteral("/class/tty/") + ttyName + QStringLiteral("/dev"));
    if (!dev.open(QIODevice::ReadOnly))
        return;
    const QString number = QString::fromUtf8(dev.readAll()).trimmed();
    QFile record(roots_.udevData + QStringLiteral("/c") + number);
    if (record.open(QIODevice::WriteOnly | QIODevice::Append))
        record.write("E:" + property.toUtf8() + '=' + value.toUtf8() + '\n');
}
