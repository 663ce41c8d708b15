#pragma once
// Where the phone finder's candidate COM ports come from: one lister per
// Bluetooth stack (two for the stacks that keep outgoing ports apart), each
// reading that stack's own registry layout; the system's COM ports with their
// friendly names; the agent's Bluetooth services. Every function reads the
// registry for reading only and keeps no state, so any thread may call them.
// An unreadable key or value skips that entry; nothing here throws.
//
// Stacks that are not installed have no keys, so their listers give empty
// lists. On Linux that is every stack; the system's COM ports come from the
// machine's numbering of its serial devices (ComPorts.h).
//
// Connection type codes (the finder's port types): 4 Microsoft, 5 AVM,
// 6 Widcomm, 7 Extended Systems, 8 IVT BlueSoleil, 9 IrDA, 11 Mobile Action,
// 12 Toshiba.

#include <QList>
#include <QString>
#include <QStringList>

// The number of a port name such as "COM12": its characters 4 to 6 as a
// decimal number. 0 when they are not one or the number is not a COM port
// number (1 to 255).
int PortNameToNumber(const QString &PortName);

// Port lists: COM numbers in the order the stack gives them, duplicates kept.
QList<int> ListWidcommPorts();
QList<int> ListWidcommOutgoingPorts();
QList<int> ListAVMPorts();
QList<int> ListMicrosoftPorts();
QList<int> ListMicrosoftOutgoingPorts();
QList<int> ListXTNDPorts();
QList<int> ListIVTPorts();
QList<int> ListIVTOutgoingPorts();
QList<int> ListMobileActionPorts();
QList<int> ListMobileActionOutgoingPorts();
QList<int> ListToshibaPorts();
QList<int> ListToshibaOutgoingPorts();

// The Microsoft stack's paired devices that offer the agent's serial service,
// as lower-cased "<device>_<service handle>" texts.
QStringList ListMicrosoftAgentServices();

// "<number>=<friendly name>" for every port of HKLM
// "hardware\devicemap\serialcomm" (the friendly name may be empty), by number.
QStringList GetSerialPortList();

// The "FriendlyName" of the key below `KeyPath` (HKLM, itself included) whose
// "PortName" is `PortName`; the first hit in key order wins; empty for none.
QString FindPortFriendlyName(const QString &KeyPath, const QString &PortName);

// The stack's ports as the finder lists them: the outgoing lister when
// `BluetoothOutgoing` is on and the stack has one, else the incoming one.
// Empty for a code that is not a Bluetooth stack.
QList<int> ListStackPorts(int ConnectionType, bool BluetoothOutgoing);

// -1 when the stack of `ConnectionType` is not installed (its key does not
// open) or the code names no stack, else the number of ports ListStackPorts
// gives. IrDA (9) is 0 when `IrDAUsable` (an IrDA socket can be made and the
// socket layer started), else -1.
int GetStackPortCount(int ConnectionType, bool BluetoothOutgoing, bool IrDAUsable = false);
