// Reading the machine's device tree: sysfs attributes, the USB interfaces and
// the terminal devices below them, udev properties.

#include "platform/DeviceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace Zandrel {

namespace {

// Guards currentRoots. Both accessors copy the whole struct under the lock, so a reader gets three
// folders that belong together, and no lock is held while files are read.
QMutex rootsLock;
DeviceRoots currentRoots;

constexpr qint64 MaxAttributeSize = 4096;
// A device sits a handful of levels below its USB interface; the walk up
// stops long before it could leave sysfs.
constexpr int MaxLevelsUp = 16;

// Missing, unreadable and non-hexadecimal attributes all give -1, which keeps them apart from a
// real 0. The text "0a" gives 10.
int HexAttribute(const QString &folder, const QString &name)
{
    bool ok = false;
    const int value = ReadSysAttribute(folder, name).toInt(&ok, 16);
    return ok ? value : -1;
}

// Falls back to 0, not -1, so a missing port_number reads the same as port 0.
int DecimalAttribute(const QString &folder, const QString &name)
{
    bool ok = false;
    const int value = ReadSysAttribute(folder, name).toInt(&ok, 10);
    return ok ? value : 0;
}

// Needs something after "tty" and a digit at the end: "ttyACM0" passes, "tty" and "ttyprintk" do
// not.
bool IsTtyName(const QString &name)
{
    if (!name.startsWith(QLatin1String("tty")) || name.size() < 4)
        return false;
    return name.back().isDigit();
}

// Sets the device half of `info` only. FillInterface sets the interface half, and the caller adds
// the tty name and port.
void FillDevice(const QString &deviceDir, UsbInterfaceInfo &info)
{
    info.deviceId = QFileInfo(deviceDir).fileName();
    info.vendorId = ReadSysAttribute(deviceDir, QStringLiteral("idVendor")).toLower();
    info.productId = ReadSysAttribute(deviceDir, QStringLiteral("idProduct")).toLower();
    info.serial = ReadSysAttribute(deviceDir, QStringLiteral("serial"));
    info.manufacturer = ReadSysAttribute(deviceDir, QStringLiteral("manufacturer"));
    info.product = ReadSysAttribute(deviceDir, QStringLiteral("product"));
    info.interfaceCount = DecimalAttribute(deviceDir, QStringLiteral("bNumInterfaces"));
}

void FillInterface(const QString &interfaceDir, UsbInterfaceInfo &info)
{
    info.interfaceId = QFileInfo(interfaceDir).fileName();
    info.number = HexAttribute(interfaceDir, QStringLiteral("bInterfaceNumber"));
    info.interfaceClass = HexAttribute(interfaceDir, QStringLiteral("bInterfaceClass"));
    info.subClass = HexAttribute(interfaceDir, QStringLiteral("bInterfaceSubClass"));
    info.protocol = HexAttribute(interfaceDir, QStringLiteral("bInterfaceProtocol"));
}

// The ttys the kernel hangs below one interface: "tty/ttyACM0" (current
// kernels), "tty:ttyACM0" (older ones) and the port folders of USB serial
// adapters ("ttyUSB0", with the tty again inside).
QStringList TtysBelow(const QString &interfaceDir)
{
    QStringList names;
    const QFileInfoList children =
        QDir(interfaceDir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &child : children) {
        const QString name = child.fileName();
        if (name == QLatin1String("tty") && child.isDir()) {
            const QStringList inner = QDir(child.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
            for (const QString &tty : inner) {
                if (IsTtyName(tty))
                    names.append(tty);
            }
        } else if (name.startsWith(QLatin1String("tty:"))) {
            // This test has to come before the last branch, because "tty:ttyACM0" as a whole also
            // passes IsTtyName and would be listed with its prefix.
            if (IsTtyName(name.mid(4)))
                names.append(name.mid(4));
        } else if (IsTtyName(name) && child.isDir()) {
            // The port folder carries the tty's own name, so there is no need to look inside it.
            names.append(name);
        }
    }
    names.removeDuplicates();
    return names;
}

bool UsbOrder(const UsbInterfaceInfo &a, const UsbInterfaceInfo &b)
{
    if (a.deviceId != b.deviceId)
        return NaturalLess(a.deviceId, b.deviceId);
    if (a.number != b.number)
        return a.number < b.number;
    return NaturalLess(a.ttyName, b.ttyName);
}

} // namespace

DeviceRoots GetDeviceRoots()
{
    QMutexLocker locker(&rootsLock);
    return currentRoots;
}

void SetDeviceRoots(const DeviceRoots &roots)
{
    QMutexLocker locker(&rootsLock);
    currentRoots = roots;
}

void ResetDeviceRoots()
{
    SetDeviceRoots(DeviceRoots());
}

QString ReadSysAttribute(const QString &folder, const QString &name)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(MaxAttributeSize)).trimmed();
}

QString ReadUdevProperty(const DeviceRoots &roots, const QString &majorMinor, const QString &property)
{
    if (majorMinor.isEmpty() || roots.udevData.isEmpty())
        return QString();
    // The "c" stands for character device: "166:0" is looked up in the file "c166:0".
    QFile file(roots.udevData + QStringLiteral("/c") + majorMinor);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // With the "=" in the prefix, asking for ID_MODEL does not match a line for ID_MODEL_ID. The
    // first matching line wins.
    const QByteArray prefix = "E:" + property.toUtf8() + '=';
    // A udev record is a few kilobytes; a larger file is not one.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size())).trimmed();
    }
    return QString();
}

bool ListUsbTtyInterfaces(const DeviceRoots &roots, QList<UsbInterfaceInfo> &interfaces)
{
    // Cleared before the folder is checked, so a false return leaves an empty list and not the
    // results of an earlier call.
    interfaces.clear();
    const QDir bus(roots.sys + QStringLiteral("/bus/usb/devices"));
    if (!bus.exists() || !bus.isReadable())
        return false;
    const QStringList entries = bus.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &entry : entries) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue; // a device or a root hub, not an interface
        const QString interfaceDir = bus.filePath(entry);
        const QStringList ttys = TtysBelow(interfaceDir);
        if (ttys.isEmpty())
            continue;
        UsbInterfaceInfo info;
        // The part before the colon names the device, whose entry lies in the same folder:
        // interface "1-1.2:1.3" belongs to device "1-1.2".
        FillDevice(bus.filePath(entry.left(colon)), info);
        FillInterface(interfaceDir, info);
        // One interface can carry several ttys. They share the device and interface fields, and
        // both tty fields are overwritten on each pass before the copy is appended.
        for (const QString &tty : ttys) {
            info.ttyName = tty;
            info.ttyPortNumber = DecimalAttribute(interfaceDir + QLatin1Char('/') + tty, QStringLiteral("port_number"));
            interfaces.append(info);
        }
    }
    // The folder listing is not in numeric order; it can put "1-10" ahead of "1-2".
    std::sort(interfaces.begin(), interfaces.end(), UsbOrder);
    return true;
}

bool UsbInterfaceOfTty(const DeviceRoots &roots, const QString &ttyName, UsbInterfaceInfo &info)
{
    const QString link = roots.sys + QStringLiteral("/class/tty/") + ttyName + QStringLiteral("/device");
    // The link must be resolved first: the parents of the real path are the parent devices, while
    // those of the link's own path are only class folders. The result is empty when the target
    // does not exist.
    const QString start = QFileInfo(link).canonicalFilePath();
    if (start.isEmpty())
        return false;
    QString interfaceDir;
    QString deviceDir;
    QString folder = start;
    // Climbs from the tty's device folder, for example from ".../1-1.2/1-1.2:1.3/ttyUSB0": the
    // first level has neither file, the second gives the interface, the third the device.
    for (int level = 0; level < MaxLevelsUp && !folder.isEmpty() && folder != QLatin1String("/"); ++level) {
        if (interfaceDir.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/bInterfaceNumber")))
            interfaceDir = folder;
        if (QFileInfo::exists(folder + QStringLiteral("/idVendor"))) {
            deviceDir = folder;
            // Stopping at the nearest idVendor matters, since the hubs further up have one too.
            break;
        }
        folder = QFileInfo(folder).path();
    }
    // `info` is still untouched here, so a false return leaves the caller's value as it was.
    if (interfaceDir.isEmpty() || deviceDir.isEmpty())
        return false;
    info = UsbInterfaceInfo();
    FillDevice(deviceDir, info);
    FillInterface(interfaceDir, info);
    info.ttyName = ttyName;
    info.ttyPortNumber = DecimalAttribute(start, QStringLiteral("port_number"));
    return true;
}

bool NaturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Compare the digit runs as numbers of any length: without
            // leading zeros, the longer one is larger.
            QStringView da = QStringView(a).mid(i, ei - i);
            QStringView db = QStringView(b).mid(j, ej - j);
            // Keeps the last digit, so "00" becomes "0" and not an empty run.
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            // Both runs now have the same length, so comparing them as text gives the numeric
            // order.
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            // Equal numbers may differ in length, as "01" and "1" do, so each index moves past its
            // own run.
            i = ei;
            j = ej;
        } else {
            if (a.at(i) != b.at(j))
                return a.at(i) < b.at(j);
            ++i;
            ++j;
        }
    }
    // At least one name is used up here, and the one with nothing left sorts first: "1-1" before
    // "1-1.2". Remainders are compared, not whole sizes, because leading zeros can set the indexes
    // apart; "01" and "1" thus rank as equal.
    return (a.size() - i) < (b.size() - j);
}

} // namespace Zandrel
