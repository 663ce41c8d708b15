// The serial port component and its reading thread.

#include "link/transport/CommP.h"

#include "link/core/Guarded.h"
#include "link/transport/Timers.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>

using Zandrel::SerialResult;
using Zandrel::SerialSettings;
using Zandrel::SerialStatus;

namespace {

QString OpenErrorText(int error)
{
    return QCoreApplication::translate("CommPort", "Unable to open com port: ") + QString::number(error);
}

QString StateErrorText(int error)
{
    return QCoreApplication::translate("CommPort", "Unable to set com state: ") + QString::number(error);
}

} // namespace

qint32 BaudRateValue(TBaudRate rate)
{
    static constexpr qint32 rates[] = {110,   300,   600,   1200,  2400,   4800,   9600,   14400,
                                       19200, 38400, 56000, 57600, 115200, 230400, 460800};
    if (rate == brTooMuch || size_t(rate) >= std::size(rates))
        return 230400;
    return rates[rate];
}

int WriteTimeoutFor(qint64 length)
{
    return int(std::clamp<qint64>(length * 3, 100, 5000));
}

// ---------------------------------------------------------------------------

TComThread::TComThread(TCustComPort *port) : port_(port)
{
}

TComThread::~TComThread()
{
    if (thread_.joinable()) {
        Terminate();
        WaitFor();
    }
}

void TComThread::Start()
{
    thread_ = std::thread([this] { Execute(); });
}

void TComThread::Cancel()
{
    if (port_)
        port_->serial_.Cancel();
}

void TComThread::Terminate()
{
    terminated_ = true;
    Cancel();
}

void TComThread::WaitFor()
{
    if (thread_.joinable())
        thread_.join();
}

void TComThread::Execute()
{
    try {
        while (!terminated_) {
            const qint32 got = port_->ReadPending();
            if (got < 0)
                break;
            // Nothing came although the device looked ready (a spurious wake or
            // a passing error): pause briefly instead of spinning on it.
            if (got == 0 && !terminated_)
                port_->PauseReading();
        }
    } catch (...) {
        // Ends the thread like a lost device does.
    }
    if (!terminated_ && OnTerminate) {
        Guarded("TCommPort.OnTerminate", [this] { OnTerminate(this); });
    }
    finished_ = true;
}

// ---------------------------------------------------------------------------

TCustComPort::TCustComPort()
    : notifier_(std::make_unique<QObject>()), readBuffer_(std::make_unique<char[]>(ReadBufferSize))
{
}

TCustComPort::~TCustComPort()
{
    if (thread_)
        StopReading();
    serial_.Close();
    open_ = false;
    // The thread is joined, so nothing posts to the notifier any more; deleting
    // it drops a notice that is still queued.
    notifier_.reset();
}

void TCustComPort::SetDeviceName(const QString &value)
{
    deviceName_ = value;
    port_ = 0;
}

void TCustComPort::SetPort(quint8 value)
{
    port_ = value;
    deviceName_.clear();
}

void TCustComPort::SetDataBits(quint8 value)
{
    dataBits_ = qBound<quint8>(5, value, 8);
}

QString TCustComPort::GetDevicePath() const
{
    if (!deviceName_.isEmpty())
        return deviceName_;
    return Zandrel::ResolveComPort(port_);
}

void TCustComPort::Open()
{
    QString why;
    switch (OpenDevice(why)) {
    case TOpenFailure::None:
        return;
    case TOpenFailure::Handle:
        throw EComHandle(why);
    case TOpenFailure::State:
        throw EComState(why);
    }
}

bool TCustComPort::TryOpen(QString *why)
{
    QString reason;
    if (OpenDevice(reason) == TOpenFailure::None)
        return true;
    if (why)
        *why = reason;
    return false;
}

TCustComPort::TOpenFailure TCustComPort::OpenDevice(QString &why)
{
    Close();

    const int openError = serial_.Open(GetDevicePath());
    if (openError != 0) {
        why = OpenErrorText(openError);
        return TOpenFailure::Handle;
    }

    SerialSettings settings;
    settings.baudRate = BaudRateValue(baudRate_);
    settings.dataBits = dataBits_;
    settings.parity = SerialSettings::Parity(parity_);
    settings.stopBits = SerialSettings::StopBits(stopBits_);
    settings.flowControl = SerialSettings::FlowControl(flowControl_);
    int stateError = serial_.Configure(settings);
    if (stateError == 0)
        stateError = serial_.SetModemLines(dtr_, rts_);
    if (stateError != 0) {
        serial_.Close();
        why = StateErrorText(stateError);
        return TOpenFailure::State;
    }

    // The previous reading thread is gone (Close joined it): a cancel left
    // raised for it must not end the new one.
    serial_.ResetCancel();
    const quint64 generation = ++generation_;
    auto thread = std::make_unique<TComThread>(this);
    thread->OnTerminate = [this, generation](TComThread *) {
        // The notifier outlives the thread (the destructor joins first), and
        // deleting it drops this call if it has not run yet.
        QMetaObject::invokeMethod(
            notifier_.get(), [this, generation] { ThreadTerminated(generation); }, Qt::QueuedConnection);
    };
    try {
        thread->Start();
    } catch (const std::system_error &error) {
        serial_.Close();
        why = OpenErrorText(error.code().value());
        return TOpenFailure::Handle;
    }
    thread_ = std::move(thread);
    open_ = true;
    if (OnOpen)
        OnOpen(this);
    return TOpenFailure::None;
}

void TCustComPort::Close()
{
    if (!open_)
        return;
    StopReading();
    serial_.Close();
    open_ = false;
    ++generation_;
    if (OnClose)
        OnClose(this);
}

void TCustComPort::StopReading()
{
    if (!thread_)
        return;
    // Joining here is safe on the owner thread: the reading thread never waits
    // for the owner, and its termination notice is only queued.
    thread_->Terminate();
    thread_->WaitFor();
    thread_.reset();
    serial_.ResetCancel();
}

void TCustComPort::PauseReading()
{
    serial_.WaitForCancel(5);
}

void TCustComPort::ThreadTerminated(quint64 generation)
{
    // A notice from an earlier session, or one that Close or Open has
    // already dealt with.
    if (generation != generation_ || !open_)
        return;
    StopReading();
    serial_.Close();
    open_ = false;
    ++generation_;
    if (OnClose) {
        // This runs from the event queue: nothing above may receive the exception.
        Guarded("TCommPort.OnClose", [this] { OnClose(this); });
    }
}

qint32 TCustComPort::WriteString(const QByteArray &bytes)
{
    if (!open_)
        return -1;
    // The limit is kept on the tick clock; the port waits for room in short
    // passes, each as long as the tick clock still allows.
    const quint32 start = TickClockMs();
    const quint32 limitMs = quint32(WriteTimeoutFor(bytes.size()));
    qint64 done = 0;
    qint64 passMs = std::min<qint64>(limitMs, MaxPassMs);
    for (;;) {
        const QByteArray rest = QByteArray::fromRawData(bytes.constData() + done, bytes.size() - done);
        const SerialResult result = serial_.Write(rest, int(passMs));
        done += result.count;
        switch (result.status) {
        case SerialStatus::Done:
            return qint32(done);
        case SerialStatus::TimedOut:
            passMs = NextPassMs(start, limitMs);
            if (passMs <= 0)
                return -1;
            break;
        case SerialStatus::Cancelled:
            serial_.ResetCancel();
            return -1;
        default:
            return -1;
        }
    }
}

qint32 TCustComPort::ReadPending()
{
    const SerialResult result = serial_.Read(readBuffer_.get(), ReadBufferSize, -1);
    switch (result.status) {
    case SerialStatus::Done:
        if (result.count <= 0)
            return 0;
        receivedText_ = QByteArray(readBuffer_.get(), qsizetype(result.count));
        if (OnRxChar) {
            try {
                OnRxChar(this, int(result.count));
            } catch (...) {
                // The handler's trouble must not end the reading thread.
            }
        }
        return qint32(result.count);
    case SerialStatus::Cancelled:
        serial_.ResetCancel();
        return -1;
    case SerialStatus::HungUp:
        return -1;
    case SerialStatus::Failed:
        // No device at all: nothing to retry on.
        return result.error == EBADF ? -1 : 0;
    case SerialStatus::TimedOut:
        return 0;
    }
    return 0;
}

void TCustComPort::CancelWaits()
{
    serial_.Cancel();
}

void TCustComPort::SetHighSpeed()
{
    if (!serial_.IsOpen())
        throw EComState(StateErrorText(EBADF));
    SerialSettings settings;
    settings.baudRate = 460800;
    int error = serial_.Configure(settings);
    if (error == 0)
        error = serial_.SetModemLines(true, true);
    if (error != 0)
        throw EComState(StateErrorText(error));
}

void TCustComPort::SetOwnerThread(QThread *thread)
{
    notifier_->moveToThread(thread);
}

bool TCustComPort::ThreadRunning() const
{
    return thread_ && !thread_->Finished();
}
