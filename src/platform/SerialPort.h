#pragma once
// The serial line under the program's COM port component: one terminal device
// opened by path (a real port, a USB or Bluetooth serial device, or the slave
// side of a pseudo-terminal), its line settings through termios, reads and
// writes that never block without a way out, and the cancel signal that wakes
// any wait at once. Also turns a COM number into the device path it stands for.
//
// Errors are returned, never thrown: the component above chooses its own
// exceptions and texts. Every failure carries the errno it came from.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Zandrel {

// The line settings the port applies in one step.
struct SerialSettings
{
    enum class Parity { None, Odd, Even, Mark, Space };
    // Linux has no one-and-a-half stop bits: they are sent as two.
    enum class StopBits { One, OneAndHalf, Two };
    enum class FlowControl { None, RtsCts, XonXoff };

    qint32 baudRate = 115200; // any rate; standard ones use the standard code
    int dataBits = 8;         // 5..8, others are clamped
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;
};

enum class SerialStatus {
    Done,      // the read or write finished; count says how many bytes
    Cancelled, // the cancel signal was raised while waiting
    TimedOut,  // the deadline passed first
    HungUp,    // the device is gone or not functioning (hang-up, EIO, removed device)
    Failed     // another error; `error` holds its errno
};

struct SerialResult
{
    SerialStatus status = SerialStatus::Done;
    qint64 count = 0; // bytes moved, also when a wait ended early
    int error = 0;    // errno, when there is one
};

// One open terminal device plus a cancel signal kept for the object's lifetime.
//
// Threads: one thread (the owner) opens, configures, writes and closes; one
// other thread may read at the same time. Cancel() may be called from any
// thread. Close() must not run while another thread is inside Read(): stop
// that thread first (raise the cancel signal, then join it).
class SerialPort
{
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    // Opens the device for reading and writing, non-blocking, not as the
    // controlling terminal, for this process alone (TIOCEXCL, and an exclusive
    // flock that a second opener in any of our processes fails on with EBUSY).
    // A port already open is closed first. Returns 0 or the errno.
    int Open(const QString &path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    QString Path() const { return path_; }

    // Raw mode with the given settings, receiver on, modem status lines
    // ignored. A device that refuses a speed it cannot represent (EINVAL)
    // keeps its current speed; every other failure is returned as its errno.
    int Configure(const SerialSettings &settings);

    // Raises or lowers DTR and RTS. Devices without modem lines (a
    // pseudo-terminal answers ENOTTY, some adapters EINVAL) count as done.
    // With hardware flow control on, RTS belongs to the driver and is left alone.
    int SetModemLines(bool dtr, bool rts);

    // Reads what has arrived, up to `size` bytes. With timeoutMs 0 it returns
    // at once (count 0 when nothing is there); with a positive value it waits
    // that long for the first byte; with -1 it waits until bytes arrive, the
    // device hangs up or the cancel signal is raised. The cancel signal wins
    // over bytes that arrived at the same moment; it stays raised.
    SerialResult Read(char *buffer, qint64 size, int timeoutMs);

    // Writes all bytes, waiting for room in the driver's queue until the
    // deadline. A write cut short (time-out, cancel, hang-up) reports the
    // bytes that did go out in `count`.
    SerialResult Write(const QByteArray &bytes, int timeoutMs);

    // The cancel signal: raised by Cancel(), it ends every wait of Read and
    // Write at once and stays raised until ResetCancel().
    void Cancel();
    // Lowers the signal; returns whether it was raised.
    bool ResetCancel();
    // Waits up to timeoutMs for the signal without lowering it.
    bool WaitForCancel(int timeoutMs);

private:
    int fd_ = -1;
    int cancelFd_ = -1;
    bool hardwareFlow_ = false;
    QString path_;
};

// The device path that COM port `n` stands for, or an empty text when there is
// none. ProgramDir()/ports/COMn comes first: a symbolic link to the device (the
// phone simulator links its pseudo-terminal there) or a file whose first line
// names it (a relative name counts from the "ports" folder). A link whose device
// has gone still answers with that device, so opening it reports the device as
// missing.
QString ResolveComPort(int n);

// The device a ProgramDir/ports/COMn entry names, as ResolveComPort reads it;
// empty when there is no such entry.
QString LinkedComPort(int n);

// The device the machine's own numbering of its serial devices gives COM `n`;
// empty while that numbering is not made (ComPorts.h). ResolveComPort falls
// back on it.
QString MachineComPort(int n);

} // namespace Zandrel
