// Choosing the USB phone interfaces among the machine's CDC-ACM devices.

#include "link/transport/Dku2.h"

#include "platform/DeviceTree.h"

#include <QFileInfo>
#include <QSet>

namespace {

constexpr int CommunicationsClass = 0x02;
constexpr int AbstractControlModel = 0x02;
constexpr int VendorProtocol = 0xff;
// The composite phones that offer the agent on one fixed interface.
constexpr int CompositeAgentInterface = 5;

bool IsAcmTty(const Zandrel::UsbInterfaceInfo &info)
{
    return info.ttyName.startsWith(QLatin1String("ttyACM")) && info.interfaceClass == CommunicationsClass &&
           info.subClass == AbstractControlModel;
}

bool IsCableVendor(const Zandrel::UsbInterfaceInfo &info)
{
    return info.vendorId.startsWith(QLatin1String("04"));
}

} // namespace

QStringList EnumUsbPhoneInterfaces()
{
    const Zandrel::DeviceRoots roots = Zandrel::GetDeviceRoots();
    QList<Zandrel::UsbInterfaceInfo> interfaces;
    if (!Zandrel::ListUsbTtyInterfaces(roots, interfaces))
        return {};
    interfaces.removeIf([](const Zandrel::UsbInterfaceInfo &info) { return !IsAcmTty(info); });

    QStringList paths;
    QSet<QString> taken;
    const auto take = [&](const Zandrel::UsbInterfaceInfo &info) {
        const QString path = roots.dev + QLatin1Char('/') + info.ttyName;
        if (taken.contains(info.ttyName) || !QFileInfo::exists(path))
            return;
        taken.insert(info.ttyName);
        paths.append(path);
    };

    // The interfaces come grouped by device; a device's modem channel counts
    // only when the device offers no vendor channel, whatever the order of
    // its interfaces.
    for (qsizetype first = 0; first < interfaces.size();) {
        qsizetype end = first;
        bool hasVendorChannel = false;
        while (end < interfaces.size() && interfaces.at(end).deviceId == interfaces.at(first).deviceId) {
            hasVendorChannel = hasVendorChannel || interfaces.at(end).protocol == VendorProtocol;
            ++end;
        }
        if (IsCableVendor(interfaces.at(first))) {
            for (qsizetype i = first; i < end; ++i) {
                if ((interfaces.at(i).protocol == VendorProtocol) == hasVendorChannel)
                    take(interfaces.at(i));
            }
        }
        first = end;
    }

    for (const Zandrel::UsbInterfaceInfo &info : std::as_const(interfaces)) {
        if (info.number == CompositeAgentInterface && info.interfaceCount > 1)
            take(info);
    }
    return paths;
}
