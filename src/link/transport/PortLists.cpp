// The Bluetooth stack listers, the system's COM port list and the agent's
// Bluetooth services, all read from the registry.

#include "link/transport/PortLists.h"

#include "platform/AnsiCodec.h"
#include "platform/Registry.h"
#include "platform/SystemVersion.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

using Zandrel::RegDataType;
using Zandrel::Registry;
using Zandrel::RootKey;

namespace {

// The serial-port profile of Bluetooth.
const QString SerialPortProfile = QStringLiteral("{00001101-0000-1000-8000-00805F9B34FB}");
// The agent's serial service as Widcomm names the connections it makes to it.
const QString AgentServiceName = QStringLiteral("Kestar SPP");
// Sought inside the service names the Microsoft stack stores, without regard to case, so a longer
// name that holds it also matches. The Widcomm lister instead demands an exact match with
// AgentServiceName.
const QString AgentMark = QStringLiteral("Kestar");

// Upper bound both for numbers read from port names and for those Widcomm stores as integers.
constexpr int MaxPort = 255;
// The Microsoft stack's service names are read into a buffer of this size.
constexpr qsizetype MaxServiceNameBytes = 256;

// Decides more than the path of the Enum branch: on 9x an entry's PortName is read from the
// entry's own key, on other systems from its "Device Parameters" subkey.
bool Is9x()
{
    return Zandrel::GetPlatformId() == Zandrel::PlatformWin9x;
}

// Major version 6 and below list the Microsoft stack's ports under every
// serial-port device key; later systems under one key of the profile.
bool OlderMicrosoftLayout()
{
    return Zandrel::GetSystemMajorVersion() <= 6;
}

QString Sub(const QString &key, const QString &name)
{
    return key + QLatin1Char('\\') + name;
}

QString EnumKey()
{
    return Is9x() ? QStringLiteral("Enum") : QStringLiteral("System\\CurrentControlSet\\Enum");
}

QString RootPortsKey()
{
    return Sub(EnumKey(), QStringLiteral("Root\\Ports"));
}

QString DeviceParameters(const QString &key)
{
    return Sub(key, QStringLiteral("Device Parameters"));
}

// "Contains" as the stacks' values demand: without regard to case.
bool Contains(const std::optional<QString> &value, const QString &part)
{
    // An absent value matches nothing, so an entry whose key or value could not be read fails the
    // stack's rule instead of stopping the listing.
    return value && value->contains(part, Qt::CaseInsensitive);
}

bool EqualsIgnoringCase(const std::optional<QString> &value, const QString &text)
{
    return value && value->compare(text, Qt::CaseInsensitive) == 0;
}

// A decimal number of one to three digits naming a COM port; 0 otherwise.
int PortNumberFromDigits(QStringView digits)
{
    // The limit of three digits also keeps n at 999 or less, so the sum below cannot overflow.
    if (digits.isEmpty() || digits.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : digits) {
        // Compared with the ASCII digits themselves because QChar::isDigit would also accept the
        // digits of other scripts, for which subtracting '0' gives a wrong number.
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    // The range is checked after the whole text is read: "007" gives 7, while "000" and "256" both
    // give 0, which callers take as "no port".
    return n >= 1 && n <= MaxPort ? n : 0;
}

// One read-only view of a root; each read opens its key anew.
class TRegView
{
public:
    explicit TRegView(RootKey root) : reg_(root) {}

    // An unopened key gives an empty list, the same as a key without values, so callers loop over
    // the result without a check of their own.
    QStringList ValueNames(const QString &key)
    {
        if (!reg_.OpenKeyReadOnly(key))
            return {};
        return reg_.GetValueNames();
    }

    QStringList SubKeys(const QString &key)
    {
        if (!reg_.OpenKeyReadOnly(key))
            return {};
        return reg_.GetKeyNames();
    }

    // A missing value reads as empty; a key that does not open or a value of
    // another type gives nothing.
    std::optional<QString> Text(const QString &key, const QString &name)
    {
        if (!reg_.OpenKeyReadOnly(key))
            return std::nullopt;
        // The type is checked only for a value that exists. A missing value thus goes on to
        // ReadString and is not turned away here for its type.
        if (reg_.ValueExists(name) && reg_.GetDataType(name) != RegDataType::String)
            return std::nullopt;
        // A failed read becomes "no value" here, so that one bad entry is skipped and the listers
        // can go on to the next.
        try {
            return reg_.ReadString(name);
        } catch (const Zandrel::RegistryException &) {
            return std::nullopt;
        }
    }

    std::optional<qint32> Integer(const QString &key, const QString &name)
    {
        // The order matters: the type may be asked only once the key is open, and the
        // short-circuit sees to that.
        if (!reg_.OpenKeyReadOnly(key) || reg_.GetDataType(name) != RegDataType::Integer)
            return std::nullopt;
        try {
            return reg_.ReadInteger(name);
        } catch (const Zandrel::RegistryException &) {
            return std::nullopt;
        }
    }

    std::optional<QByteArray> Binary(const QString &key, const QString &name)
    {
        if (!reg_.OpenKeyReadOnly(key) || reg_.GetDataType(name) != RegDataType::Binary)
            return std::nullopt;
        try {
            return reg_.ReadBinaryData(name);
        } catch (const Zandrel::RegistryException &) {
            return std::nullopt;
        }
    }

    // The port its "PortName" value names, appended to `ports`.
    void AddPort(QList<int> &ports, const QString &key)
    {
        const std::optional<QString> name = Text(key, QStringLiteral("PortName"));
        if (!name)
            return;
        // An empty or malformed name gives 0 and adds nothing. No check for duplicates is made, so
        // two entries naming COM5 put 5 in the list twice.
        if (const int n = PortNameToNumber(*name))
            ports.append(n);
    }

private:
    // Shared by all reads of the view, and each read moves it to another key. No caller may
    // therefore rely on a key staying open between two calls; in return, recursive walks can share
    // one view.
    Registry reg_;
};

// The ports that the system's port list gives a friendly name.
QSet<int> PortsWithFriendlyNames()
{
    QSet<int> ports;
    const QStringList list = GetSerialPortList();
    for (const QString &entry : list) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // An entry counts only with text on both sides of the sign: "5=Modem" gives port 5, while
        // "5=" has nothing after the sign and is left out.
        if (equals > 0 && equals + 1 < entry.size())
            ports.insert(entry.left(equals).toInt());
    }
    return ports;
}

// A port whose device is not present has no friendly name: it is no use.
void KeepPresentPorts(QList<int> &ports)
{
    // Spares an empty list the cost of GetSerialPortList, which may walk the whole Enum tree for
    // friendly names.
    if (ports.isEmpty())
        return;
    const QSet<int> present = PortsWithFriendlyNames();
    // Removes in place, so the remaining ports keep the stack's order and their duplicates.
    ports.removeIf([&](int port) { return !present.contains(port); });
}

// The Root\Ports entries one stack's rule accepts, with their ports.
template <typename Accept9x, typename AcceptNT>
QList<int> ListRootPorts(Accept9x accept9x, AcceptNT acceptNT)
{
    // Each rule gets the view and the full key of one entry. Only the rule for the running
    // platform is called, and the ports come out in the order in which the registry lists the
    // keys.
    QList<int> ports;
    TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
    const QString base = RootPortsKey();
    const QStringList keys = lm.SubKeys(base);
    for (const QString &name : keys) {
        const QString key = Sub(base, name);
        if (Is9x()) {
            if (accept9x(lm, key))
                lm.AddPort(ports, key);
        } else if (acceptNT(lm, key)) {
            lm.AddPort(ports, DeviceParameters(key));
        }
    }
    return ports;
}

// frontIndex is the zero-based place of the port to try first. Both public IVT listers share the
// same rules and differ in this index alone.
QList<int> ListIVT(qsizetype frontIndex)
{
    QList<int> ports = ListRootPorts(
        [](TRegView &lm, const QString &key) {
            return Contains(lm.Text(key, QStringLiteral("DeviceDesc")), QStringLiteral("bluelet")) &&
                   Contains(lm.Text(key, QStringLiteral("HardwareID")), QStringLiteral("ivt"));
        },
        [](TRegView &lm, const QString &key) {
            return EqualsIgnoringCase(lm.Text(key, QStringLiteral("Service")), QStringLiteral("vcomm")) &&
                   Contains(lm.Text(key, QStringLiteral("DeviceDesc")), QStringLiteral("serial")) &&
                   Contains(lm.Text(key, QStringLiteral("Mfg")), QStringLiteral("ivt"));
        });
    // BlueSoleil's port for the phone is not the first it makes.
    if (ports.size() > frontIndex)
        ports.move(frontIndex, 0);
    return ports;
}

// ntDescription tells the incoming from the outgoing ports, but only in the NT rule. The 9x rule
// looks for " pda" whatever is passed, so both public listers give the same ports there.
QList<int> ListMobileAction(const QString &ntDescription)
{
    const auto mobileAction = [](TRegView &lm, const QString &key) {
        return Contains(lm.Text(key, QStringLiteral("Mfg")), QStringLiteral("mobile action"));
    };
    // The rules capture by reference, which holds because ListRootPorts calls them before it
    // returns and does not keep them.
    return ListRootPorts(
        [&](TRegView &lm, const QString &key) {
            return Contains(lm.Text(key, QStringLiteral("DeviceDesc")), QStringLiteral(" pda")) && mobileAction(lm, key);
        },
        [&](TRegView &lm, const QString &key) {
            return EqualsIgnoringCase(lm.Text(key, QStringLiteral("Service")), QStringLiteral("mabtport")) &&
                   Contains(lm.Text(key, QStringLiteral("DeviceDesc")), ntDescription) && mobileAction(lm, key);
        });
}

// Toshiba names each subkey after its port, so the number comes from the key name and not from a
// PortName value: a subkey "COM40" gives 40. The Owner text separates incoming from outgoing
// ports.
QList<int> ListToshiba(const QString &owner, bool needProfile)
{
    QList<int> ports;
    TRegView cu(Zandrel::HKEY_CURRENT_USER);
    const QString base = QStringLiteral("Software\\Toshiba\\BluetoothStack\\V1.0\\LocalCom");
    const QStringList keys = cu.SubKeys(base);
    for (const QString &name : keys) {
        const QString key = Sub(base, name);
        if (!Contains(cu.Text(key, QStringLiteral("Owner")), owner))
            continue;
        if (needProfile) {
            // With needProfile on, a missing, unreadable or zero Profile rules the entry out; the
            // outgoing lister does not read the value at all.
            const std::optional<qint32> profile = cu.Integer(key, QStringLiteral("Profile"));
            if (!profile || *profile == 0)
                continue;
        }
        if (const int n = PortNameToNumber(name))
            ports.append(n);
    }
    return ports;
}

// The serial-port device keys of the Microsoft stack on older systems.
QStringList OlderMicrosoftDeviceKeys(TRegView &lm)
{
    QStringList keys;
    const QString base = QStringLiteral("System\\CurrentControlSet\\Enum\\BTHENUM");
    const QStringList names = lm.SubKeys(base);
    for (const QString &name : names) {
        // SerialPortProfile is written in capitals, so raising the key name to capitals makes the
        // search ignore case. The key itself is appended with its name as stored.
        if (name.toUpper().contains(SerialPortProfile))
            keys.append(Sub(base, name));
    }
    return keys;
}

// Every key below `key` (itself included, in key order) with a friendly name
// and a port name; the first key naming a port gives its friendly name.
void CollectFriendlyNames(TRegView &lm, const QString &key, bool nt, QHash<QString, QString> &names)
{
    const std::optional<QString> friendly = lm.Text(key, QStringLiteral("FriendlyName"));
    if (friendly && !friendly->isEmpty()) {
        const std::optional<QString> port = lm.Text(nt ? DeviceParameters(key) : key, QStringLiteral("PortName"));
        // QHash::insert replaces an existing entry, so this check is what lets the first key win.
        // Port names are stored in capitals, and lookups must raise theirs likewise.
        if (port && !port->isEmpty() && !names.contains(port->toUpper()))
            names.insert(port->toUpper(), *friendly);
    }
    // The names are copied out before the descent, because the recursive calls open other keys on
    // the same view.
    const QStringList subKeys = lm.SubKeys(key);
    for (const QString &name : subKeys)
        CollectFriendlyNames(lm, Sub(key, name), nt, names);
}

// Walks in the same order as CollectFriendlyNames but stops at the first match, which suits a
// search for one port. An empty result can stand for "not found" because a key with an empty
// friendly name is passed over.
QString FindFriendlyName(TRegView &lm, const QString &key, const QString &portName, bool nt)
{
    const std::optional<QString> friendly = lm.Text(key, QStringLiteral("FriendlyName"));
    if (friendly && !friendly->isEmpty()) {
        const std::optional<QString> port = lm.Text(nt ? DeviceParameters(key) : key, QStringLiteral("PortName"));
        if (port && port->compare(portName, Qt::CaseInsensitive) == 0)
            return *friendly;
    }
    const QStringList subKeys = lm.SubKeys(key);
    for (const QString &name : subKeys) {
        const QString found = FindFriendlyName(lm, Sub(key, name), portName, nt);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace

int PortNameToNumber(const QString &PortName)
{
    // Skips three characters without looking at them and takes up to three more: "COM12" leaves
    // "12" and gives 12. A name of three characters or fewer leaves nothing and gives 0.
    return PortNumberFromDigits(QStringView(PortName).mid(3, 3));
}

QList<int> ListWidcommPorts()
{
    QList<int> ports;
    TRegView cu(Zandrel::HKEY_CURRENT_USER);
    const QString base = QStringLiteral("Software\\Widcomm\\BTConfig\\Services");
    const QStringList keys = cu.SubKeys(base);
    for (const QString &name : keys) {
        const QString key = Sub(base, name);
        if (!Contains(cu.Text(key, QStringLiteral("GUID")), SerialPortProfile))
            continue;
        const std::optional<qint32> port = cu.Integer(key, QStringLiteral("ComPortNumber"));
        // The number is stored as an integer, not as a port name, so its range is checked here
        // instead of in PortNumberFromDigits.
        if (port && *port >= 1 && *port <= MaxPort)
            ports.append(*port);
    }
    return ports;
}

// Works in three steps whose order shapes the result: collect the ports of the enumerated devices,
// take out the incoming ones, then put the ports of connections to the agent's service in front.
// Enumerated ports 5, 6, 7 with incoming 6 and an agent connection on 9 give 9, 5, 7.
QList<int> ListWidcommOutgoingPorts()
{
    QList<int> ports;
    {
        TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
        const QString base =
            QStringLiteral("System\\CurrentControlSet\\Enum\\{95c7a0a0-3094-11d7-a202-00508b9d7d5a}\\BLUETOOTHPORT");
        const QStringList keys = lm.SubKeys(base);
        for (const QString &name : keys)
            lm.AddPort(ports, DeviceParameters(Sub(base, name)));
    }
    const QList<int> incoming = ListWidcommPorts();
    ports.removeIf([&](int port) { return incoming.contains(port); });

    TRegView cu(Zandrel::HKEY_CURRENT_USER);
    const QString autoConnect = QStringLiteral("Software\\Widcomm\\BtConfig\\AutoConnect");
    const QStringList keys = cu.SubKeys(autoConnect);
    for (const QString &name : keys) {
        const std::optional<QString> service = cu.Text(Sub(autoConnect, name), QStringLiteral("ServiceName"));
        // Unlike most texts compared here, the service name must match exactly, case included.
        if (!service || *service != AgentServiceName)
            continue;
        // The subkey's name is the bare port number, such as "9", so it is parsed without skipping
        // a "COM" prefix.
        const int port = PortNumberFromDigits(name);
        // A port already listed stays where it is. Since each new one goes to the front, the last
        // agent connection read ends up first.
        if (port != 0 && !ports.contains(port))
            ports.prepend(port);
    }
    return ports;
}

QList<int> ListAVMPorts()
{
    QList<int> ports;
    TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
    // The stack has one fixed key, so there is nothing to enumerate and the list holds at most one
    // port.
    lm.AddPort(ports, DeviceParameters(Sub(RootPortsKey(), QStringLiteral("AVMBTSERIALID"))));
    return ports;
}

QList<int> ListMicrosoftPorts()
{
    QList<int> ports;
    TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
    // Both branches take only instances whose name contains "&0000". The older layout searches
    // several device keys; the later one has a single key for the profile and also asks for
    // Microsoft as the manufacturer.
    if (OlderMicrosoftLayout()) {
        const QStringList deviceKeys = OlderMicrosoftDeviceKeys(lm);
        for (const QString &deviceKey : deviceKeys) {
            const QStringList instances = lm.SubKeys(deviceKey);
            for (const QString &instance : instances) {
                if (instance.contains(QLatin1String("&0000")))
                    lm.AddPort(ports, DeviceParameters(Sub(deviceKey, instance)));
            }
        }
    } else {
        const QString base = Sub(QStringLiteral("System\\CurrentControlSet\\Enum\\BTHENUM"), SerialPortProfile);
        const QStringList instances = lm.SubKeys(base);
        for (const QString &instance : instances) {
            const QString key = Sub(base, instance);
            if (instance.contains(QLatin1String("&0000")) &&
                Contains(lm.Text(key, QStringLiteral("Mfg")), QStringLiteral("microsoft")))
                lm.AddPort(ports, DeviceParameters(key));
        }
    }
    // Runs once after both branches, since building the set of present ports is the costly part.
    KeepPresentPorts(ports);
    return ports;
}

QList<int> ListMicrosoftOutgoingPorts()
{
    QList<int> ports;
    const QStringList services = ListMicrosoftAgentServices();
    // Without a paired device that offers the agent's service no instance could match, so the
    // registry walk is skipped. The list also stays empty on systems with the later layout.
    if (OlderMicrosoftLayout() && !services.isEmpty()) {
        TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
        const QStringList deviceKeys = OlderMicrosoftDeviceKeys(lm);
        for (const QString &deviceKey : deviceKeys) {
            const QStringList instances = lm.SubKeys(deviceKey);
            for (const QString &instance : instances) {
                // Takes the text after the last '&' in lower case, the form
                // ListMicrosoftAgentServices builds: "7&0&AB_C1" gives "ab_c1", which matches
                // device "AB" with handle "C1". Without an '&', lastIndexOf gives -1 and the whole
                // name is compared.
                const QString tail = instance.mid(instance.lastIndexOf(QLatin1Char('&')) + 1).toLower();
                if (services.contains(tail))
                    lm.AddPort(ports, DeviceParameters(Sub(deviceKey, instance)));
            }
        }
    }
    KeepPresentPorts(ports);
    return ports;
}

QList<int> ListXTNDPorts()
{
    // On 9x this stack has its own branch outside Root\Ports, so it is read here and the 9x rule
    // handed to ListRootPorts below is a mere placeholder that is not reached.
    if (Is9x()) {
        QList<int> ports;
        TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
        const QString base = QStringLiteral("Enum\\XTND\\BTSERIAL");
        const QStringList keys = lm.SubKeys(base);
        for (const QString &name : keys) {
            const QString key = Sub(base, name);
            if (Contains(lm.Text(key, QStringLiteral("Mfg")), QStringLiteral("windigo")) &&
                Contains(lm.Text(key, QStringLiteral("DeviceDesc")), QStringLiteral("serial")))
                lm.AddPort(ports, key);
        }
        return ports;
    }
    return ListRootPorts([](TRegView &, const QString &) { return false; },
                         [](TRegView &lm, const QString &key) {
                             return EqualsIgnoringCase(lm.Text(key, QStringLiteral("Service")), QStringLiteral("btcomm")) &&
                                    Contains(lm.Text(key, QStringLiteral("DeviceDesc")), QStringLiteral("serial")) &&
                                    Contains(lm.Text(key, QStringLiteral("Mfg")), QStringLiteral("windigo"));
                         });
}

QList<int> ListIVTPorts()
{
    // Index 4 puts the fifth port found at the front; the outgoing lister uses 3 and so the
    // fourth.
    return ListIVT(4);
}

QList<int> ListIVTOutgoingPorts()
{
    return ListIVT(3);
}

QList<int> ListMobileActionPorts()
{
    return ListMobileAction(QStringLiteral(" pda"));
}

QList<int> ListMobileActionOutgoingPorts()
{
    return ListMobileAction(QStringLiteral(" special phones"));
}

QList<int> ListToshibaPorts()
{
    return ListToshiba(QStringLiteral("localcom"), true);
}

QList<int> ListToshibaOutgoingPorts()
{
    return ListToshiba(QStringLiteral("bluetoothsettings"), false);
}

// Descends from device to "ServicesFor..." key to the serial-port profile to service handle, and
// tests the service name stored at each handle. ListMicrosoftOutgoingPorts compares the resulting
// texts with the ends of instance names, so their form and lower case must stay in step with it.
QStringList ListMicrosoftAgentServices()
{
    QStringList services;
    TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
    const QString base = QStringLiteral("System\\CurrentControlSet\\Services\\BTHPORT\\Parameters\\Devices");
    const QStringList devices = lm.SubKeys(base);
    for (const QString &device : devices) {
        const QString deviceKey = Sub(base, device);
        const QStringList serviceSets = lm.SubKeys(deviceKey);
        for (const QString &serviceSet : serviceSets) {
            if (!serviceSet.startsWith(QLatin1String("ServicesFor"), Qt::CaseInsensitive))
                continue;
            const QString profileKey = Sub(Sub(deviceKey, serviceSet), SerialPortProfile);
            const QStringList handles = lm.SubKeys(profileKey);
            for (const QString &handle : handles) {
                const std::optional<QByteArray> data =
                    lm.Binary(Sub(profileKey, handle), QStringLiteral("PriLangServiceName"));
                if (!data)
                    continue;
                // The value is raw bytes, so the name is cut at the size limit first and then at
                // the first zero byte, if there is one. Bytes after that zero thus cannot match
                // the mark.
                QByteArray text = data->left(MaxServiceNameBytes);
                if (const qsizetype zero = text.indexOf('\0'); zero >= 0)
                    text.truncate(zero);
                if (Zandrel::AnsiCodec::toUnicode(text).contains(AgentMark, Qt::CaseInsensitive)) {
                    services.append((device + QLatin1Char('_') + handle).toLower());
                    // Ends the search of this service set only, so each "ServicesFor..." key adds
                    // at most one text, while a device with several such keys may add several.
                    break;
                }
            }
        }
    }
    return services;
}

QStringList GetSerialPortList()
{
    // Keeps the number apart from the text so that the sort is by value; sorted as text, "10="
    // would come before "2=".
    struct Entry
    {
        int port;
        QString friendlyName;
    };
    QList<Entry> entries;
    {
        TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
        const QString serialComm = QStringLiteral("hardware\\devicemap\\serialcomm");
        const QStringList valueNames = lm.ValueNames(serialComm);
        QHash<QString, QString> friendlyNames;
        bool collected = false;
        for (const QString &valueName : std::as_const(valueNames)) {
            if (valueName.contains(QLatin1String("NokiaSuite"), Qt::CaseInsensitive))
                continue;
            const std::optional<QString> portName = lm.Text(serialComm, valueName);
            if (!portName)
                continue;
            // The number serves as filter and sort key, whereas the friendly name is looked up by
            // the full port name.
            const int port = PortNameToNumber(*portName);
            if (port == 0)
                continue;
            // The friendly names are gathered in one walk of the Enum tree, put off until the
            // first usable port turns up, so a machine without ports does not pay for it.
            if (!collected) {
                CollectFriendlyNames(lm, EnumKey(), !Is9x(), friendlyNames);
                collected = true;
            }
            // QHash::value gives an empty text for an unknown port, so the port is still listed,
            // as "7=" for example. PortsWithFriendlyNames relies on this to tell absent devices.
            entries.append({port, friendlyNames.value(portName->toUpper())});
        }
    }
    // Ports with equal numbers are ordered by friendly name without regard to case, and the stable
    // sort keeps full ties in the order they were read.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.port != b.port)
            return a.port < b.port;
        return a.friendlyName.compare(b.friendlyName, Qt::CaseInsensitive) < 0;
    });
    QStringList list;
    list.reserve(entries.size());
    for (const Entry &entry : std::as_const(entries))
        list.append(QString::number(entry.port) + QLatin1Char('=') + entry.friendlyName);
    return list;
}

QString FindPortFriendlyName(const QString &KeyPath, const QString &PortName)
{
    TRegView lm(Zandrel::HKEY_LOCAL_MACHINE);
    return FindFriendlyName(lm, KeyPath, PortName, !Is9x());
}

// AVM and Extended Systems have a single lister, so BluetoothOutgoing makes no difference for
// them. IrDA (9) falls to the default and gives an empty list.
QList<int> ListStackPorts(int ConnectionType, bool BluetoothOutgoing)
{
    switch (ConnectionType) {
    case 4:
        return BluetoothOutgoing ? ListMicrosoftOutgoingPorts() : ListMicrosoftPorts();
    case 5:
        return ListAVMPorts();
    case 6:
        return BluetoothOutgoing ? ListWidcommOutgoingPorts() : ListWidcommPorts();
    case 7:
        return ListXTNDPorts();
    case 8:
        return BluetoothOutgoing ? ListIVTOutgoingPorts() : ListIVTPorts();
    case 11:
        return BluetoothOutgoing ? ListMobileActionOutgoingPorts() : ListMobileActionPorts();
    case 12:
        return BluetoothOutgoing ? ListToshibaOutgoingPorts() : ListToshibaPorts();
    default:
        return {};
    }
}

int GetStackPortCount(int ConnectionType, bool BluetoothOutgoing, bool IrDAUsable)
{
    struct StackKey
    {
        int type;
        RootKey root;
        const char *key;
    };
    // Each key serves only as a sign that the stack is installed; the ports may be read from
    // elsewhere. A stack added to ListStackPorts needs a row here too, or its count is -1.
    static const StackKey keys[] = {
        {4, Zandrel::HKEY_LOCAL_MACHINE,
         "System\\CurrentControlSet\\Control\\Class\\{E0CBF06C-CD8B-4647-BB8A-263B43F0F974}"},
        {5, Zandrel::HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Enum\\Root\\Ports\\AVMBTSERIALID"},
        {6, Zandrel::HKEY_CURRENT_USER, "Software\\Widcomm\\BTConfig"},
        {7, Zandrel::HKEY_CURRENT_USER, "Software\\Extended Systems\\XTNDAccess Bluetooth Stack"},
        {8, Zandrel::HKEY_LOCAL_MACHINE, "Software\\IVT Corporation\\BlueSoleil"},
        {11, Zandrel::HKEY_LOCAL_MACHINE, "Software\\Mobile Action"},
        {12, Zandrel::HKEY_CURRENT_USER, "Software\\Toshiba\\BluetoothStack"},
    };
    // Handled before the table, as IrDA has no stack key. The count is 0 and not -1 when usable,
    // because it has no COM ports to list.
    if (ConnectionType == 9)
        return IrDAUsable ? 0 : -1;
    for (const StackKey &stack : keys) {
        if (stack.type != ConnectionType)
            continue;
        Registry reg(stack.root);
        if (!reg.OpenKeyReadOnly(QString::fromLatin1(stack.key)))
            return -1;
        // The key was opened only to see that it exists. The listers open what they need through
        // views of their own.
        reg.CloseKey();
        try {
            return int(ListStackPorts(ConnectionType, BluetoothOutgoing).size());
        } catch (const std::exception &) {
            // The stack's key did open, so a failed listing counts as installed without ports, not
            // as -1.
            return 0;
        }
    }
    return -1;
}
