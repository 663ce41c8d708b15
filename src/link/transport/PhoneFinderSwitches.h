#pragma once
// IPhoneFinderSwitches: what the options hand the phone finder (search
// switches, COM port table, on/off) and what they ask of it (how many ports
// each Bluetooth stack offers). The finder implements it, or an adapter over
// the finder does; the options code knows the finder only through it.
// Also the connection type codes of the finder's port table and the row
// codes of the options' connection list.

#include <QtGlobal>

// Connection type of a COM port in the finder's port table.
enum TConnectionType : quint8 {
    ctNotUsed = 0,
    ctBluetoothSerial = 3, // a Bluetooth serial port the user added
    ctMicrosoftBT = 4,
    ctAVMBT = 5,
    ctWidcommBT = 6,
    ctXTNDBT = 7,
    ctIVTBT = 8,
    ctIrDA = 9, // never probed as a COM port
    ctSerial = 10, // plain serial port or cable
    ctMobileActionBT = 11,
    ctToshibaBT = 12,
};

// Code of a row of the options' connection list: the fixed rows are
// negative, a COM port row is the port number 1..255 (0 for a custom row
// inserted when no free port was left).
enum TPortRowCode : qint32 {
    prIrDA = -10,
    prUSB = -9,
    prMicrosoftBT = -8,
    prWidcommBT = -7,
    prAVMBT = -6,
    prXTNDBT = -5,
    prIVTBT = -4,
    prMobileActionBT = -3,
    prActiveSync = -2,
    prToshibaBT = -1,
};

inline constexpr int MinComPort = 1;
inline constexpr int MaxComPort = 255;

class IPhoneFinderSwitches
{
public:
    virtual ~IPhoneFinderSwitches();

    // Discovery on or off; a disabled finder tries nothing.
    virtual void SetActive(bool active) = 0;

    // The port table, ports 1..255; other port numbers are ignored by the
    // writers and read as enabled with type 0.
    virtual void SetPortEnabled(int port, bool enabled) = 0;
    virtual void SetPortType(int port, quint8 type) = 0;
    virtual bool GetPortEnabled(int port) const = 0;
    virtual quint8 GetPortType(int port) const = 0;

    virtual void SetSearchIrDA(bool on) = 0;
    virtual void SetSearchUSB(bool on) = 0;
    virtual void SetSearchActiveSync(bool on) = 0;
    // Turning a stack off also forgets that its ports were listed, so they
    // are listed again when it is turned on.
    virtual void SetSearchMicrosoft(bool on) = 0;
    virtual void SetSearchWidcomm(bool on) = 0;
    virtual void SetSearchAVM(bool on) = 0;
    virtual void SetSearchXTND(bool on) = 0;
    virtual void SetSearchIVT(bool on) = 0;
    virtual void SetSearchMobileAction(bool on) = 0;
    virtual void SetSearchToshiba(bool on) = 0;

    // For a stack's connection type: -1 when the stack is not installed,
    // else the number of ports it offers. For ctIrDA: 0 when infrared can be
    // used, else -1. -1 for any other type.
    virtual int GetStackPortCount(int type) const = 0;
};
