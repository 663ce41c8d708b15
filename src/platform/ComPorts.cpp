// The machine's serial devices, their kept COM numbers and the registry keys
// that show them to the program.

#include "platform/ComPorts.h"

#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace Zandrel {

namespace {

struct Family
{
    const char *prefix;
    bool usb;
};

// In the order the numbering looks at them: built-in ports first, so that
// ttyS0 can still have COM1.
const Family Families[] = {
    {"ttyS", false},
    {"ttyUSB", true},
    {"ttyACM", true},
    {"rfcomm", false},
};
constexpr int BuiltInFamily = 0;
constexpr int RfcommFamily = 3;

// Windows leaves COM1 and COM2 to the built-in ports; added devices start here.
constexpr int FirstAddedNumber = 3;

const QString DeviceValuePrefix = QStringLiteral("\\Device\\");
const QString LinkName = QStringLiteral("PortLink");

bool MatchFamily(const QString &name, int &family, int &index)
{
    for (int f = 0; f < int(std::size(Families)); ++f) {
        const QLatin1String prefix(Families[f].prefix);
        if (!name.startsWith(prefix) || name.size() == prefix.size())
            continue;
        const QStringView digits = QStringView(name).mid(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        bool ok = false;
        index = digits.toInt(&ok);
        if (!ok)
            continue;
        family = f;
        return true;
    }
    return false;
}

// Registry value names hold any text but line breaks and other controls.
QString CleanIdentity(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return text;
}

QString Fold(const QString &name)
{
    return name.toUpper();
}

QString UsbName(const DeviceRoots &roots, const QString &classDir, const UsbInterfaceInfo &usb)
{
    if (!usb.product.isEmpty())
        return usb.product;
    const QString majorMinor = ReadSysAttribute(classDir, QStringLiteral("dev"));
    QString name = ReadUdevProperty(roots, majorMinor, QStringLiteral("ID_MODEL_FROM_DATABASE"));
    if (name.isEmpty())
        name = ReadUdevProperty(roots, majorMinor, QStringLiteral("ID_MODEL")).replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

bool IsBuiltInPort(const QString &classDir)
{
    // Linux keeps a ttyS for every UART slot it might have; only those with a
    // device behind them and a known UART type are ports.
    if (!QFileInfo::exists(classDir + QStringLiteral("/device")))
        return false;
    const QString type = ReadSysAttribute(classDir, QStringLiteral("type"));
    return type.isEmpty() || type != QLatin1String("0");
}

bool Describe(const DeviceRoots &roots, const QString &name, int family, int index, SerialDeviceInfo &device)
{
    const QString classDir = roots.sys + QStringLiteral("/class/tty/") + name;
    device.name = name;
    device.path = roots.dev + QLatin1Char('/') + name;
    if (!QFileInfo::exists(device.path))
        return false;
    const QString suffix = QStringLiteral(" (") + name + QLatin1Char(')');

    if (family == BuiltInFamily) {
        if (!IsBuiltInPort(classDir))
            return false;
        device.identity = QStringLiteral("serial:") + name;
        device.friendlyName = QStringLiteral("Communications Port") + suffix;
        device.preferredNumber = index + 1 <= MaxComNumber ? index + 1 : 0;
        return true;
    }

    UsbInterfaceInfo usb;
    if (Families[family].usb && UsbInterfaceOfTty(roots, name, usb)) {
        // Windows keeps a port per device instance: by serial number when the
        // device has one, else by its place on the bus.
        QString identity = QStringLiteral("usb:") + usb.vendorId + QLatin1Char(':') + usb.productId;
        identity += usb.serial.isEmpty() ? QLatin1Char('@') + usb.deviceId : QLatin1Char(':') + usb.serial;
        identity += QLatin1Char(':') + QString::number(usb.number);
        if (usb.ttyPortNumber > 0)
            identity += QLatin1Char('.') + QString::number(usb.ttyPortNumber);
        device.identity = identity;
        QString title = UsbName(roots, classDir, usb);
        if (title.isEmpty())
            title = name.startsWith(QLatin1String("ttyACM")) ? QStringLiteral("USB Modem") : QStringLiteral("USB Serial Port");
        device.friendlyName = title + suffix;
        return true;
    }

    if (family == RfcommFamily) {
        const QString address = ReadSysAttribute(classDir, QStringLiteral("address"));
        const QString channel = ReadSysAttribute(classDir, QStringLiteral("channel"));
        const bool known = !address.isEmpty() && address != QLatin1String("00:00:00:00:00:00");
        device.identity = known ? QStringLiteral("rfcomm:") + address + QLatin1Char(':') + channel
                                : QStringLiteral("tty:") + name;
        device.friendlyName = QStringLiteral("Bluetooth Serial Port") +
                              (known ? QLatin1Char(' ') + address : QString()) + suffix;
        return true;
    }

    device.identity = QStringLiteral("tty:") + name;
    device.friendlyName = QStringLiteral("Serial Port") + suffix;
    return true;
}

// The ProgramDir/ports/COMn links, by number.
QMap<int, QString> LinkedPorts()
{
    QMap<int, QString> links;
    const QStringList names = QDir(ProgramPath(QStringLiteral("ports")))
                                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(QLatin1String("COM")))
            continue;
        bool ok = false;
        const int n = QStringView(name).mid(3).toInt(&ok);
        if (!ok || n < 1 || n > MaxComNumber || QStringLiteral("COM") + QString::number(n) != name)
            continue;
        const QString target = LinkedComPort(n);
        if (!target.isEmpty())
            links.insert(n, target);
    }
    return links;
}

QString PortName(int n)
{
    return QStringLiteral("COM") + QString::number(n);
}

// Tells of serial devices coming and going: nodes made and removed in the
// device folder, links made and removed in ProgramDir/ports (and that folder
// itself). Without inotify the numbering falls back on its age.
class DeviceWatch
{
public:
    ~DeviceWatch() { Close(); }

    // True when something may have changed since the last call (or the
    // folders watched are others now); false when nothing did. `usable`
    // is false when the system cannot watch.
    bool Changed(const QString &dev, const QString &home, bool &usable)
    {
        usable = true;
        if (fd_ < 0 || dev != dev_ || home != home_) {
            Close();
            fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (fd_ < 0) {
                usable = false;
                return true;
            }
            dev_ = dev;
            home_ = home;
            devWatch_ = Watch(dev_, kEntryEvents);
            homeWatch_ = Watch(home_, kEntryEvents);
            portsWatch_ = Watch(home_ + QStringLiteral("/ports"), kEntryEvents | IN_DELETE_SELF | IN_MOVE_SELF);
            if (devWatch_ < 0 && homeWatch_ < 0) {
                Close();
                usable = false;
            }
            return true;
        }
        bool changed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && errno == EINTR)
                    continue;
                break;
            }
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW) {
                    changed = true;
                } else if (event->wd == homeWatch_) {
                    // Only the ports folder counts among the program folder's entries.
                    if (event->len > 0 && qstrcmp(event->name, "ports") == 0) {
                        changed = true;
                        if (portsWatch_ < 0)
                            portsWatch_ = Watch(home_ + QStringLiteral("/ports"),
                                                kEntryEvents | IN_DELETE_SELF | IN_MOVE_SELF);
                    }
                } else if (event->wd == portsWatch_) {
                    changed = true;
                    if (event->mask & IN_IGNORED)
                        portsWatch_ = -1;
                } else if (event->wd == devWatch_) {
                    changed = true;
                }
            }
        }
        return changed;
    }

private:
    static constexpr quint32 kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

    int Watch(const QString &folder, quint32 events)
    {
        return ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), events | IN_ONLYDIR);
    }

    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = devWatch_ = homeWatch_ = portsWatch_ = -1;
    }

    int fd_ = -1;
    int devWatch_ = -1;
    int homeWatch_ = -1;
    int portsWatch_ = -1;
    QString dev_;
    QString home_;
};

struct State
{
    QMutex lock;
    bool made = false;
    QList<ComPortInfo> table;
    QElapsedTimer age;
    int refreshMs = 1000;
    DeviceWatch watch;
};

State &TheState()
{
    static State state;
    return state;
}

class Numbering
{
public:
    explicit Numbering(Registry &reg) : reg_(reg) {}

    void Load()
    {
        if (!reg_.OpenKey(QString::fromLatin1(ComNumbersKey), true))
            return;
        const QStringList names = reg_.GetValueNames();
        for (const QString &name : names) {
            bool valid = !name.isEmpty() && reg_.GetDataType(name) == RegDataType::Integer;
            const int n = valid ? reg_.ReadInteger(name) : 0;
            valid = valid && n >= 1 && n <= MaxComNumber && !identityOf_.contains(n);
            if (!valid) {
                reg_.DeleteValue(name); // damaged or a second claim on a number
                continue;
            }
            numberOf_.insert(Fold(name), n);
            identityOf_.insert(n, name);
        }
    }

    int NumberOf(const QString &identity) const { return numberOf_.value(Fold(identity), 0); }

    int Assign(const QString &identity, int preferred, const QSet<int> &linked, const QSet<QString> &present)
    {
        const auto isFree = [&](int n) { return !identityOf_.contains(n) && !linked.contains(n); };
        int number = 0;
        if (preferred >= 1 && preferred <= MaxComNumber && isFree(preferred))
            number = preferred;
        for (int n = FirstAddedNumber; number == 0 && n <= MaxComNumber; ++n) {
            if (isFree(n))
                number = n;
        }
        for (int n = 1; number == 0 && n < FirstAddedNumber; ++n) {
            if (isFree(n))
                number = n;
        }
        // Every number is kept for some device: the lowest one kept for a
        // device that is not here now goes to the new one.
        for (int n = 1; number == 0 && n <= MaxComNumber; ++n) {
            const auto it = identityOf_.constFind(n);
            if (it != identityOf_.cend() && !linked.contains(n) && !present.contains(Fold(*it))) {
                reg_.DeleteValue(*it);
                numberOf_.remove(Fold(*it));
                identityOf_.erase(it);
                number = n;
            }
        }
        if (number == 0)
            return 0;
        reg_.WriteInteger(identity, number);
        numberOf_.insert(Fold(identity), number);
        identityOf_.insert(number, identity);
        return number;
    }

private:
    Registry &reg_;
    QHash<QString, int> numberOf_;  // by folded identity
    QHash<int, QString> identityOf_;
};

// Makes the values of `key` exactly `wanted`, touching only what differs.
void SyncValues(Registry &reg, const QString &key, const QMap<QString, QString> &wanted)
{
    if (!reg.OpenKey(key, true))
        return;
    QSet<QString> wantedNames;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        wantedNames.insert(Fold(it.key()));
    const QStringList names = reg.GetValueNames();
    for (const QString &name : names) {
        if (!wantedNames.contains(Fold(name)))
            reg.DeleteValue(name);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (reg.ValueExists(it.key()) && reg.GetDataType(it.key()) != RegDataType::String)
            reg.DeleteValue(it.key());
        reg.WriteString(it.key(), it.value());
    }
}

// Another thread may read the port list meanwhile: a port's own key gets
// its name before the device map lists the port, and loses it only after the
// map has dropped it, so a listed port is never without its description.
void WriteRegistry(Registry &reg, const QList<ComPortInfo> &table)
{
    QMap<QString, QString> serialComm;
    QMap<QString, ComPortInfo> instances;
    for (const ComPortInfo &port : table) {
        const QString instance = port.linked ? LinkName + QString::number(port.number) : port.deviceName;
        serialComm.insert(DeviceValuePrefix + instance, PortName(port.number));
        instances.insert(instance, port);
    }

    const QString enumKey = QString::fromLatin1(ComPortEnumKey);
    for (auto it = instances.cbegin(); it != instances.cend(); ++it) {
        const QString instanceKey = enumKey + QLatin1Char('\\') + it.key();
        SyncValues(reg, instanceKey, {{QStringLiteral("FriendlyName"), it->friendlyName}});
        SyncValues(reg, instanceKey + QStringLiteral("\\Device Parameters"),
                   {{QStringLiteral("PortName"), PortName(it->number)}});
    }

    SyncValues(reg, QString::fromLatin1(SerialCommKey), serialComm);

    if (!reg.OpenKey(enumKey, true))
        return;
    QSet<QString> wanted;
    for (auto it = instances.cbegin(); it != instances.cend(); ++it)
        wanted.insert(Fold(it.key()));
    const QStringList present = reg.GetKeyNames();
    for (const QString &name : present) {
        if (!wanted.contains(Fold(name)))
            reg.DeleteKey(enumKey + QLatin1Char('\\') + name);
    }
}

QList<ComPortInfo> UpdateLocked(State &state)
{
    const DeviceRoots roots = GetDeviceRoots();
    QList<SerialDeviceInfo> devices = ScanSerialDevices(roots);
    const QMap<int, QString> links = LinkedPorts();
    QSet<int> linked;
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        linked.insert(it.key());

    // Two devices may claim one identity (clone adapters share a serial
    // number); the later ones get a suffix so that each keeps a number.
    QSet<QString> present;
    for (SerialDeviceInfo &device : devices) {
        const QString base = device.identity;
        for (int k = 2; present.contains(Fold(device.identity)); ++k)
            device.identity = base + QLatin1Char('#') + QString::number(k);
        present.insert(Fold(device.identity));
    }

    QList<ComPortInfo> table;
    try {
        // Each file write is synced to disk: the numbers and the port keys go
        // in one.
        Registry reg(HKEY_LOCAL_MACHINE);
        reg.HoldChanges();
        Numbering numbering(reg);
        numbering.Load();
        for (const SerialDeviceInfo &device : devices) {
            int n = numbering.NumberOf(device.identity);
            if (n == 0)
                n = numbering.Assign(device.identity, device.preferredNumber, linked, present);
            if (n == 0 || linked.contains(n))
                continue; // no number left, or its number is taken over by a link
            ComPortInfo port;
            port.number = n;
            port.path = device.path;
            port.friendlyName = device.friendlyName;
            port.deviceName = device.name;
            table.append(port);
        }
        for (auto it = links.cbegin(); it != links.cend(); ++it) {
            ComPortInfo port;
            port.number = it.key();
            port.path = it.value();
            port.friendlyName = QStringLiteral("Linked port (") + it.value() + QLatin1Char(')');
            port.linked = true;
            table.append(port);
        }
        std::sort(table.begin(), table.end(),
                  [](const ComPortInfo &a, const ComPortInfo &b) { return a.number < b.number; });
        WriteRegistry(reg, table);
    } catch (const RegistryException &) {
        // The ports are still usable this run; the registry shows them again
        // after the next scan that can write.
    }
    state.table = table;
    state.made = true;
    state.age.start();
    return table;
}

} // namespace

QList<SerialDeviceInfo> ScanSerialDevices(const DeviceRoots &roots)
{
    QSet<QString> names;
    const QStringList inSys = QDir(roots.sys + QStringLiteral("/class/tty"))
                                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : inSys)
        names.insert(name);
    // Without sysfs (a container, say) the nodes in /dev are all there is to
    // go by; a built-in port is never taken on their word alone.
    const QStringList inDev = QDir(roots.dev).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : inDev)
        names.insert(name);

    struct Found
    {
        int family;
        int index;
        SerialDeviceInfo device;
    };
    QList<Found> found;
    for (const QString &name : std::as_const(names)) {
        int family = 0;
        int index = 0;
        if (!MatchFamily(name, family, index))
            continue;
        SerialDeviceInfo device;
        if (Describe(roots, name, family, index, device)) {
            device.identity = CleanIdentity(device.identity);
            found.append({family, index, device});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.family != b.family ? a.family < b.family : a.index < b.index;
    });
    QList<SerialDeviceInfo> devices;
    for (const Found &f : std::as_const(found))
        devices.append(f.device);
    return devices;
}

QList<ComPortInfo> UpdateMachineComPorts()
{
    State &state = TheState();
    QMutexLocker locker(&state.lock);
    return UpdateLocked(state);
}

QList<ComPortInfo> MachineComPorts()
{
    State &state = TheState();
    QMutexLocker locker(&state.lock);
    return state.table;
}

QString MachineComPortPath(int n)
{
    if (n < 1 || n > MaxComNumber)
        return QString();
    State &state = TheState();
    QMutexLocker locker(&state.lock);
    if (!state.made)
        return QString();
    // Rescanned only when the system tells of a change; a system that cannot
    // tell has the numbering repeated once it is older than the interval.
    bool watched = false;
    const bool changed = state.watch.Changed(GetDeviceRoots().dev, ProgramDir(), watched);
    if (state.refreshMs <= 0 || (watched ? changed : state.age.elapsed() >= state.refreshMs))
        UpdateLocked(state);
    for (const ComPortInfo &port : std::as_const(state.table)) {
        if (port.number == n)
            return port.path;
    }
    return QString();
}

void SetComPortRefreshInterval(int milliseconds)
{
    State &state = TheState();
    QMutexLocker locker(&state.lock);
    state.refreshMs = milliseconds;
}

void ForgetMachineComPorts()
{
    State &state = TheState();
    QMutexLocker locker(&state.lock);
    state.made = false;
    state.table.clear();
}

SerialLinkKind SerialLinkKindOf(const QString &devicePath)
{
    if (devicePath.isEmpty())
        return SerialLinkKind::Unknown;
    const QFileInfo info(devicePath);
    const QString device = info.exists() ? info.canonicalFilePath() : devicePath;
    int family = 0;
    int index = 0;
    if (!MatchFamily(QFileInfo(device).fileName(), family, index))
        return SerialLinkKind::Serial;
    if (family == RfcommFamily)
        return SerialLinkKind::Bluetooth;
    return Families[family].usb ? SerialLinkKind::Usb : SerialLinkKind::Serial;
}

} // namespace Zandrel
