#pragma once
// The program's own serial port component, TCustComPort, and its reading
// thread, TComThread: opens a COM port or a device path, applies the line
// settings, writes byte strings with a time-out that grows with their length
// and hands every block of received bytes to OnRxChar on the reading thread.
// The agent's serial link stands on it for real serial ports, Bluetooth
// serial ports and USB cable interfaces.
//
// Threads. The port belongs to one thread, its owner: the thread that created
// it, until SetOwnerThread hands it to another. The owner calls Open, Close,
// WriteString and SetHighSpeed and receives OnOpen and OnClose; ReadPending and
// OnRxChar run on the reading thread. Assign the events while the port is
// closed. When the reading thread ends by itself (the device hung up or stopped
// working), a notice queued to the owner closes the port and fires OnClose once;
// an owner that never serves its event queue gets the same at its next Close or
// Open, and WriteString on the lost device fails with -1 meanwhile.

#include "platform/Exception.h"
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;
class QThread;

enum TBaudRate : quint8 {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400,
    br56000, br57600, br115200, br230400, br460800,
    brTooMuch // applied as 230400
};
enum TStopBits : quint8 { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TParity : quint8 { prNone, prOdd, prEven, prMark, prSpace };
enum TFlowControl : quint8 { fcNone, fcRtsCts, fcXonXoff };

class TCustComPort;
class TComThread;

// InQue: the number of bytes just received; they are the port's ReceivedText().
using TRxCharEvent = std::function<void(TCustComPort *Sender, int InQue)>;
using TComPortEvent = std::function<void(TCustComPort *Sender)>;

// The port could not be opened: "Unable to open com port: " and the errno.
class EComHandle : public Zandrel::Exception
{
public:
    using Exception::Exception;
};

// The port could not be configured: "Unable to set com state: " and the errno.
class EComState : public Zandrel::Exception
{
public:
    using Exception::Exception;
};

// The line speed a TBaudRate stands for.
qint32 BaudRateValue(TBaudRate rate);

// How long a write of `length` bytes may take: 3 ms a byte, 100 ms to 5000 ms.
int WriteTimeoutFor(qint64 length);

// The reading thread of one port: reads until the port hangs up, the read step
// fails for good or it is told to end. Owned and joined by its port.
class TComThread
{
public:
    explicit TComThread(TCustComPort *port);
    ~TComThread(); // ends and joins the thread
    TComThread(const TComThread &) = delete;
    TComThread &operator=(const TComThread &) = delete;

    // Runs on the reading thread as its last act, only when the thread ended
    // by itself (not when Terminate asked it to).
    std::function<void(TComThread *Sender)> OnTerminate;

    void Start();
    // Raises the port's cancel signal: ends a read or write wait at once.
    void Cancel();
    // Asks the loop to end and cancels the wait it is in.
    void Terminate();
    void WaitFor();

    bool Terminated() const { return terminated_; }
    // True once the loop has left and OnTerminate (if due) has run.
    bool Finished() const { return finished_; }

private:
    void Execute();

    TCustComPort *port_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class TCustComPort
{
public:
    TCustComPort();
    // Closes the port without firing OnClose: whoever owns the port is being
    // torn down and must not be called back half-destroyed. Call Close first
    // to be told. A termination notice still queued is dropped.
    ~TCustComPort();
    TCustComPort(const TCustComPort &) = delete;
    TCustComPort &operator=(const TCustComPort &) = delete;

    // Line settings, applied by the next Open.
    TBaudRate BaudRate() const { return baudRate_; }
    void SetBaudRate(TBaudRate value) { baudRate_ = value; }
    // A device path opened instead of a COM number; setting it sets Port to 0.
    QString DeviceName() const { return deviceName_; }
    void SetDeviceName(const QString &value);
    // The COM number; setting it empties DeviceName.
    quint8 Port() const { return port_; }
    void SetPort(quint8 value);
    TParity Parity() const { return parity_; }
    void SetParity(TParity value) { parity_ = value; }
    TStopBits StopBits() const { return stopBits_; }
    void SetStopBits(TStopBits value) { stopBits_ = value; }
    TFlowControl FlowControl() const { return flowControl_; }
    void SetFlowControl(TFlowControl value) { flowControl_ = value; }
    quint8 DataBits() const { return dataBits_; }
    void SetDataBits(quint8 value); // clamped to 5..8
    // Driver queue sizes. Linux sizes a terminal's queues itself; they are kept
    // for the callers that set them and have no effect on the line.
    qint32 WriteBufSize() const { return writeBufSize_; }
    void SetWriteBufSize(qint32 value) { writeBufSize_ = value; }
    qint32 ReadBufSize() const { return readBufSize_; }
    void SetReadBufSize(qint32 value) { readBufSize_ = value; }

    TRxCharEvent OnRxChar; // reading thread
    TComPortEvent OnOpen;  // owner thread
    TComPortEvent OnClose; // owner thread: closed by Close, or lost

    // Closes the port when open, opens the device, applies the settings with
    // DTR and RTS lowered, starts the reading thread, fires OnOpen. Throws
    // EComHandle or EComState; the port then stays closed.
    void Open();
    // The same without the exceptions: false, with their text, where Open
    // throws. For callers that try port after port, most of them absent.
    bool TryOpen(QString *why = nullptr);
    // When open: stops the reading thread, closes the device, fires OnClose
    // once. Does nothing on a closed port. Never call it from OnRxChar: it
    // waits for the reading thread to end.
    void Close();
    bool Connected() const { return open_; }

    // Writes all bytes; returns their number, or -1 when the write fails,
    // times out (WriteTimeoutFor) or is cancelled.
    qint32 WriteString(const QByteArray &bytes);

    // One read step of the reading thread: waits until bytes arrive, then
    // makes them ReceivedText and fires OnRxChar with their number, which it
    // returns. 0: nothing this time, try again. -1: cancelled, or the device
    // is gone (end the thread).
    qint32 ReadPending();
    // The block OnRxChar was fired for; read it inside the handler.
    const QByteArray &ReceivedText() const { return receivedText_; }

    // Any thread: raises the cancel signal, which ends a write's wait at once
    // and ends the reading thread as if the device had gone (its notice then
    // reaches the owner). For a port that is being given up.
    void CancelWaits();

    // 460800 baud, 8 data bits, no parity, one stop bit, no flow control, DTR
    // and RTS raised, on the open port; the properties stay as they are.
    // Throws EComState.
    void SetHighSpeed();

    // DeviceName when set, else the device COM Port resolves to (empty when
    // it resolves to none; Open then fails with ENOENT).
    QString GetDevicePath() const;

    // Hands the port to another thread, which then receives the termination
    // notice; call it on the current owner thread.
    void SetOwnerThread(QThread *thread);

    // True from Open while the reading thread runs; false once it has ended
    // and, when it ended by itself, its notice is on the way to the owner.
    bool ThreadRunning() const;

private:
    friend class TComThread;

    enum class TOpenFailure { None, Handle, State };
    TOpenFailure OpenDevice(QString &why);
    void StopReading();
    void PauseReading();
    void ThreadTerminated(quint64 generation);

    TBaudRate baudRate_ = br115200;
    QString deviceName_;
    quint8 port_ = 1;
    TParity parity_ = prNone;
    TStopBits stopBits_ = sbOneStopBit;
    TFlowControl flowControl_ = fcNone;
    quint8 dataBits_ = 8;
    qint32 writeBufSize_ = 2048;
    qint32 readBufSize_ = 2048;

    // Lowered on every open: the agent link never raises them itself.
    bool dtr_ = false;
    bool rts_ = false;

    Zandrel::SerialPort serial_;
    bool open_ = false;
    // Counts opens and closes, so that a termination notice queued for an
    // earlier session finds a different number and does nothing.
    quint64 generation_ = 0;
    std::unique_ptr<TComThread> thread_;
    // Lives on the owner thread; termination notices are queued to it.
    std::unique_ptr<QObject> notifier_;

    static constexpr int ReadBufferSize = 4096;
    std::unique_ptr<char[]> readBuffer_;
    QByteArray receivedText_;
};
