#pragma once
// TComReader: the agent link over a serial line - a real COM port, a
// Bluetooth stack's serial port or a USB cable interface. It owns the port,
// cuts the bytes the port's reading thread delivers into frames and hands
// them to the waiting transaction, and runs the identification probe.

#include "link/transport/BasicReader.h"
#include "link/transport/FrameAssembler.h"
#include "platform/ComPorts.h"

#include <QString>

#include <memory>

class TCustComPort;

// How a serial link is named to a user: a cable (or a device path, which
// only a cable gives) as USB, a plain serial line by its COM number, and a
// Bluetooth channel - or a port whose device cannot be told, as the
// Bluetooth stacks' ports always were - as Bluetooth with its COM number.
enum class TSerialLinkName { Usb, ComPort, BluetoothPort };
TSerialLinkName SerialLinkNameOf(qint32 portNumber, Zandrel::SerialLinkKind kind);

class TComReader : public TBasicReader
{
public:
    TComReader();
    ~TComReader() override;

    // COM number of the link; 0 for a device path.
    qint32 PortNumber = 0;
    // Device path of a USB cable link; empty for a COM number.
    QString DevicePath;
    // The kind of device the open link reached (a COM number may stand for a
    // Bluetooth channel, a cable or a plain serial line); Unknown until open.
    Zandrel::SerialLinkKind LinkKind = Zandrel::SerialLinkKind::Unknown;
    // When not 0, sent big-endian as the payload of the Probe request.
    quint16 ProbeWord = 0;

    void SetPortNumber(qint32 port);

    // Opens COM PortNumber at 115200 baud. True at once when already active;
    // false, with the link left inactive, when the port cannot be opened or
    // set up. With closeFirst the port is closed before it is opened again.
    bool Open(bool closeFirst);
    // Opens a USB cable interface at 460800 baud, likewise.
    bool OpenDevice(const QString &path, bool closeFirst);
    // Re-configures the open port for 460800 baud after the agent was told to
    // switch; false when the port refuses.
    bool SwitchToHighSpeed();

    // Lets a running handshake finish, closes the port and fires
    // OnDisconnect. The port's own close event fires it as well, so the owner
    // hears of one close twice and must be safe to hear it again.
    void Close() override;
    QString GetIMEI() override;

    // The port's current device (for the finder's bookkeeping and messages).
    TCustComPort &Port() { return *port_; }

protected:
    void WriteFrame(const QByteArray &frame) override;
    void WriteFrames(const QList<QByteArray> &frames) override;
    void ResetReceiveSide() override;
    void AbandonTransport() override;

private:
    void RxChar();
    bool OpenPort(bool closeFirst);

    std::unique_ptr<TCustComPort> port_;
    // Shared with the port's reading thread under the hand-off lock.
    TFrameAssembler assembler_;
};
