#pragma once
// The machine's serial devices as COM numbers. Built-in ports (/dev/ttyS*
// that have a UART behind them), USB serial adapters (/dev/ttyUSB*), CDC-ACM
// devices such as phones on a cable (/dev/ttyACM*) and BlueZ's bound RFCOMM
// channels (/dev/rfcomm*) each get a COM number that stays theirs across runs
// and re-plugging, kept in HKLM ComNumbersKey by the device's identity (USB
// vendor, product, serial number or place on the bus, interface). The current
// ports are written where the program looks for them: HKLM SerialCommKey
// ("COMn" per device, rebuilt by every scan as Windows rebuilds it at each
// start) and a key per port below ComPortEnumKey carrying its "FriendlyName"
// and "Device Parameters\PortName". A link ProgramDir/ports/COMn takes COM n
// over (see ResolveComPort); new devices are not numbered onto such a port.

#include "platform/DeviceTree.h"

#include <QList>
#include <QString>

namespace Zandrel {

inline constexpr char ComNumbersKey[] = "Software\\Zandrel\\ComNumbers";
inline constexpr char SerialCommKey[] = "hardware\\devicemap\\serialcomm";
inline constexpr char ComPortEnumKey[] = "System\\CurrentControlSet\\Enum\\ZandrelPorts";

inline constexpr int MaxComNumber = 255;

// One serial device found on the machine.
struct SerialDeviceInfo
{
    QString name;         // "ttyACM0"
    QString path;         // the node to open, "/dev/ttyACM0"
    QString identity;     // what its COM number is kept under
    QString friendlyName; // what the user sees
    int preferredNumber = 0; // ttyS<k> asks for COM k+1; 0 for no wish
};

// The serial devices present now, built-in ports first, then USB adapters,
// CDC-ACM devices and RFCOMM channels, each group in numeric order.
QList<SerialDeviceInfo> ScanSerialDevices(const DeviceRoots &roots);

struct ComPortInfo
{
    int number = 0;
    QString path;         // device node, or the target of a ports/COMn link
    QString friendlyName;
    QString deviceName;   // "ttyUSB0"; empty for a linked port
    bool linked = false;  // the port is a ProgramDir/ports/COMn link
};

// Scans the machine, numbers new devices, keeps the assignments and rewrites
// the port keys of the registry (only what changed reaches its file). Returns
// the ports by number. From the first call on MachineComPortPath answers and
// refreshes the numbering by itself. The shell calls this at start and
// before it shows the list of ports.
QList<ComPortInfo> UpdateMachineComPorts();

// The ports of the last scan, by number; empty before the first one.
QList<ComPortInfo> MachineComPorts();

// The device COM `n` stands for; empty while the numbering is not made or no
// device has that number. The numbering is made again first when the system
// told of device nodes made or removed in the device folder, or of links
// in ProgramDir/ports (inotify), so a device plugged in meanwhile is found;
// where the system cannot tell, a scan older than the refresh interval is
// repeated.
QString MachineComPortPath(int n);

// How old a scan may be before MachineComPortPath repeats it where the
// system cannot tell of changes (1000 ms unless set); 0 repeats it at every
// call.
void SetComPortRefreshInterval(int milliseconds);

// The kind of link behind a serial device: what a user plugged in to reach
// the phone.
enum class SerialLinkKind {
    Unknown,   // no device, or none that can be told
    Bluetooth, // a BlueZ RFCOMM channel
    Usb,       // a USB cable: a CDC-ACM phone interface or a USB serial adapter
    Serial,    // any other serial line: a built-in port, a pseudo-terminal
};

// The kind of `devicePath`, a device node or a link to one (a ports/COMn
// link, /dev/serial/by-id), told by the device it leads to.
SerialLinkKind SerialLinkKindOf(const QString &devicePath);

// Forgets the numbering of this process (not the kept assignments): the
// state before the first UpdateMachineComPorts.
void ForgetMachineComPorts();

} // namespace Zandrel
