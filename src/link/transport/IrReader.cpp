// The infrared link: device discovery with the model-name filter, the
// socket-polling reading thread and the identification probe.

#include "link/transport/IrReader.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/Timers.h"
#include "platform/AnsiCodec.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>

std::atomic<qint32> IrDAModelNumber{0};

namespace {

// Names that mark a phone the agent runs on, compared with case.
const char *const kSupportedNames[] = {
    "7650", "3650", "3660", "3620", "3600", "6600", "6620", "7700", "9210", "Gage", "P800", "P900", "P902",
    "P908", "P910", "P990", "SIEMENS SX1", "6260", "6290", "6638", "SENDO", "Sendo", "X700", "X800",
    "BenQ P30", "BenQ P31", "A925", "9500", "9300", "3230", "5500", "E50", "E60", "E61", "E62", "E65",
    "E70", "E90", "N80", "N71", "N73", "N75", "N92", "N93", "N93i", "N95", "6708", "M600i", "M608c",
    "P990i", "W950i", "W958c",
};


std::atomic<int> g_pollIntervalMs{30};

QString DeviceName(const QByteArray &entry)
{
    QByteArray name = entry.mid(4, Zandrel::IrdaDeviceNameSize);
    const qsizetype end = name.indexOf('\0');
    if (end >= 0)
        name.truncate(end);
    return Zandrel::AnsiCodec::toUnicode(name);
}

} // namespace

int ClassifyIrDeviceName(const QString &name)
{
    // The three older models whose names say which one they are; the last hit wins.
    IrDAModelNumber = 0;
    if (name.contains(QLatin1StringView("3660")))
        IrDAModelNumber = 3660;
    if (name.contains(QLatin1StringView("3620")))
        IrDAModelNumber = 3620;
    if (name.contains(QLatin1StringView("3600")))
        IrDAModelNumber = 3600;

    for (const char *supported : kSupportedNames) {
        if (name.contains(QLatin1StringView(supported), Qt::CaseSensitive))
            return 2;
    }
    if (name.toUpper().contains(QLatin1StringView("NOKIA")))
        return 1;
    return 0;
}

// ---- TIrEnumerator -------------------------------------------------------------

TIrEnumerator::TIrEnumerator(std::shared_ptr<Zandrel::IrdaSockets> layer)
    : layer_(layer ? std::move(layer) : Zandrel::CurrentIrdaSockets())
{
    layer_->Cleanup();
    if (layer_->Startup() != 0) {
        startupFailed_ = true;
        LastError = irNoSockets;
    }
}

TIrEnumerator::~TIrEnumerator()
{
    layer_->Cleanup();
}

bool TIrEnumerator::IrDAAvailable()
{
    int error = 0;
    const Zandrel::IrdaSocketHandle socket = layer_->CreateStreamSocket(error);
    if (socket == Zandrel::InvalidIrdaSocket)
        return false;
    layer_->CloseSocket(socket);
    return true;
}

quint32 TIrEnumerator::GetDeviceId(const QByteArray &entry)
{
    if (entry.size() < 4)
        return 0;
    return qFromBigEndian<quint32>(entry.constData());
}

int TIrEnumerator::Discover()
{
    DeviceCount = 0;
    tried_.clear();
    if (!Attempt())
        return 0;
    // One device an attempt: as many further attempts as there were other
    // devices in range.
    int connected = 0;
    for (int i = 1; i < DeviceCount; ++i) {
        if (Attempt())
            ++connected;
    }
    return 1 + connected;
}

bool TIrEnumerator::Attempt()
{
    int error = 0;
    Zandrel::IrdaSocketHandle socket = layer_->CreateStreamSocket(error);
    if (socket == Zandrel::InvalidIrdaSocket) {
        LastError = irNoSocket;
        return false;
    }

    QByteArray list;
    if (layer_->QueryDevices(socket, QuerySize, list) != 0) {
        LastError = irNoSocket;
        layer_->CloseSocket(socket);
        return false;
    }
    // The count is only believed as far as the answer holds whole entries.
    const qint64 announced = list.size() >= Zandrel::IrdaDeviceListHeaderSize
                                 ? qint64(qFromLittleEndian<quint32>(list.constData()))
                                 : 0;
    const qint64 present =
        std::max<qint64>(0, (list.size() - Zandrel::IrdaDeviceListHeaderSize) / Zandrel::IrdaDeviceEntrySize);
    const int count = int(std::min(announced, present));
    if (count == 0) {
        LastError = irNoDevice;
        layer_->CloseSocket(socket);
        return false;
    }
    DeviceCount = count;

    for (int i = 0; i < count; ++i) {
        const QByteArray entry =
            list.mid(Zandrel::IrdaDeviceListHeaderSize + i * Zandrel::IrdaDeviceEntrySize, Zandrel::IrdaDeviceEntrySize);
        const quint32 id = GetDeviceId(entry);
        if (tried_.contains(id))
            continue;
        const QString name = DeviceName(entry);
        CallLogger.Log(QStringLiteral("IR device found - ") + name);
        if (ClassifyIrDeviceName(name) != 2) {
            CallLogger.Log(QStringLiteral("Error: unknown model - ") + name);
            continue;
        }
        tried_.append(id);
        if (socket == Zandrel::InvalidIrdaSocket) {
            // The last connect failed and spent the socket.
            socket = layer_->CreateStreamSocket(error);
            if (socket == Zandrel::InvalidIrdaSocket) {
                LastError = irNoSocket;
                return false;
            }
        }
        Zandrel::IrdaSocketAddress address;
        std::copy_n(entry.constData(), 4, address.DeviceId);
        address.ServiceName = IrDAAgentService;
        const int result = layer_->Connect(socket, address);
        if (result == 0) {
            if (OnDeviceConnected)
                OnDeviceConnected(this, name, socket);
            else
                layer_->CloseSocket(socket);
            return true;
        }
        LastError = result;
        // A socket whose connect failed cannot be connected again.
        layer_->CloseSocket(socket);
        socket = Zandrel::InvalidIrdaSocket;
    }
    if (socket != Zandrel::InvalidIrdaSocket)
        layer_->CloseSocket(socket);
    return false;
}

// ---- TIrThread -----------------------------------------------------------------

TIrThread::TIrThread(TIrReader *link, Zandrel::IrdaSocketHandle socket, std::shared_ptr<Zandrel::IrdaSockets> layer)
    : link_(link), socket_(socket), layer_(std::move(layer))
{
}

TIrThread::~TIrThread()
{
    Terminate();
    WaitFor();
}

int TIrThread::PollIntervalMs()
{
    return g_pollIntervalMs;
}

void TIrThread::SetPollIntervalMs(int ms)
{
    g_pollIntervalMs = std::max(1, ms);
}

void TIrThread::Start()
{
    thread_ = std::thread([this] { Execute(); });
}

void TIrThread::Detach()
{
    std::lock_guard lock(linkMutex_);
    link_ = nullptr;
}

void TIrThread::Terminate()
{
    {
        std::lock_guard lock(waitMutex_);
        terminated_ = true;
    }
    wake_.notify_all();
}

void TIrThread::WaitFor()
{
    if (thread_.joinable())
        thread_.join();
}

void TIrThread::ResetAssembly()
{
    std::lock_guard lock(linkMutex_);
    if (!link_)
        return;
    std::lock_guard handoff(link_->HandoffLock());
    link_->assembler_.Reset();
}

void TIrThread::Execute()
{
    const std::unique_ptr<char[]> buffer(new char[ReceiveSize]);
    bool running = true;
    while (running && !terminated_) {
        try {
            ResetAssembly();
            int idlePolls = 0;
            for (;;) {
                {
                    std::unique_lock lock(waitMutex_);
                    wake_.wait_for(lock, std::chrono::milliseconds(PollIntervalMs()),
                                   [this] { return terminated_.load(); });
                }
                if (terminated_)
                    break;
                if (!Poll(idlePolls, buffer.get())) {
                    running = false;
                    break;
                }
                if (idlePolls < 0) // the peer closed: start afresh
                    break;
            }
        } catch (...) {
            // Start afresh with an empty assembly.
        }
    }
    finished_ = true;
}

bool TIrThread::Poll(int &idlePolls, char *buffer)
{
    qint64 waiting = 0;
    if (layer_->BytesWaiting(socket_, waiting) != 0)
        return false;
    if (waiting <= 0) {
        if (++idlePolls > IdlePollLimit) {
            // A frame begun this long ago will not be finished.
            ResetAssembly();
            idlePolls = 0;
        }
        return true;
    }
    if (layer_->SetNonBlocking(socket_, true) != 0)
        return false;
    int error = 0;
    const qint64 got = layer_->Receive(socket_, buffer, ReceiveSize, error);
    if (got < 0)
        return error == Zandrel::IrdaSockets::WouldBlockError;
    if (got == 0) {
        idlePolls = -1;
        return true;
    }
    idlePolls = 0;
    const QByteArray block(buffer, got);
    std::lock_guard lock(linkMutex_);
    if (link_) {
        std::lock_guard handoff(link_->HandoffLock());
        link_->BlockReceived(block);
    }
    return true;
}

// ---- TIrReader -----------------------------------------------------------------

TIrReader::TIrReader(Zandrel::IrdaSocketHandle socket, std::shared_ptr<Zandrel::IrdaSockets> layer)
    : socket_(socket), layer_(layer ? std::move(layer) : Zandrel::CurrentIrdaSockets())
{
    thread_ = std::make_unique<TIrThread>(this, socket_, layer_);
    thread_->Start();
    Active = true;
}

TIrReader::~TIrReader()
{
    StopThread();
}

void TIrReader::StopThread()
{
    if (thread_) {
        thread_->Detach();
        thread_->Terminate();
        thread_->WaitFor();
        thread_.reset();
    }
    if (socket_ != Zandrel::InvalidIrdaSocket) {
        layer_->CloseSocket(socket_);
        socket_ = Zandrel::InvalidIrdaSocket;
    }
}

void TIrReader::Close()
{
    const std::weak_ptr<const void> life = LifeToken();
    WaitWhileBusy(3000);
    if (life.expired())
        return;
    StopThread();
    TBasicReader::Close();
    if (closeFired_)
        return;
    closeFired_ = true;
    if (OnDisconnect)
        OnDisconnect(this);
}

void TIrReader::BlockReceived(const QByteArray &block)
{
    // The remainder after the frames is kept: it may already hold the start
    // of the next frame.
    const QList<QByteArray> frames = assembler_.Append(block);
    for (const QByteArray &frame : frames) {
        if (frame.size() > 3)
            HandOverFrameLocked(frame);
    }
}

void TIrReader::ResetReceiveSide()
{
    assembler_.Reset();
}

void TIrReader::WriteFrame(const QByteArray &frame)
{
    if (socket_ == Zandrel::InvalidIrdaSocket)
        return;
    const std::weak_ptr<const void> life = LifeToken();
    for (qsizetype at = 0; at < frame.size(); at += SendPieceSize) {
        const qsizetype length = std::min(SendPieceSize, frame.size() - at);
        int error = 0;
        layer_->Send(socket_, frame.constData() + at, length, error);
        Delay(SendPieceDelayMs);
        // The pause runs the event queue, which may have closed or freed the link.
        if (life.expired() || socket_ == Zandrel::InvalidIrdaSocket)
            return;
    }
}

QString TIrReader::GetIMEI()
{
    const std::weak_ptr<const void> life = LifeToken();
    QByteArray reply;
    Delay(100);
    for (int i = 0; i < 2; ++i) {
        Transact(AgentRequest::GetMemoryCardId, QByteArray(), ProbeTimeoutMs, reply);
        Delay(30);
        if (life.expired())
            return QString();
    }

    Transact(AgentRequest::Probe, QByteArray(), ProbeTimeoutMs, reply);
    if (life.expired())
        return QString();
    // The low bytes of the probe's reply group and command.
    if (reply.size() <= 7 || quint8(reply.at(1)) != quint8(AgentRequest::Probe.Group) ||
        quint8(reply.at(3)) != quint8(AgentRequest::Probe.ReplyCommand()))
        return QString();
    if (reply.size() < 10)
        AgentVersion = QStringLiteral("0.01");
    else
        AgentVersion = QString::asprintf("%d.%.2d", quint8(reply.at(8)), quint8(reply.at(9)));
    if (reply.size() >= 20)
        IsUIQ3 = GetBE16(reply, 19) == 819;

    Delay(20);
    if (life.expired())
        return QString();
    Transact(AgentRequest::ProbeMessaging, QByteArray(1, '\x01'), ProbeTimeoutMs, reply);
    Delay(20);
    if (life.expired())
        return QString();
    Transact(AgentRequest::GetIMEI, QByteArray(), ProbeTimeoutMs, reply);
    if (life.expired() || reply.size() < 6)
        return QString();
    const QString imei = ExtractIMEIDigits(QByteArrayView(reply).sliced(6).first(
        std::min<qsizetype>(quint8(reply.at(5)), reply.size() - 6)));
    IMEI = imei;
    return imei;
}
