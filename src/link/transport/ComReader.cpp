#include "link/transport/ComReader.h"

#include "link/core/Converters.h"
#include "link/core/Guarded.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/CommP.h"

TComReader::TComReader()
    : port_(std::make_unique<TCustComPort>())
{
    port_->OnClose = [this](TCustComPort *) { DoDisconnect(); };
    port_->OnRxChar = [this](TCustComPort *, int) { RxChar(); };
}

TComReader::~TComReader()
{
    // The reading thread must be gone before the hand-off slot it feeds.
    port_->OnClose = nullptr;
    port_.reset();
}

void TComReader::SetPortNumber(qint32 port)
{
    DevicePath.clear();
    PortNumber = port;
}

bool TComReader::OpenPort(bool closeFirst)
{
    // The finder tries every marked port several times a second, and most
    // have no device: a missing one is an answer, not an exception. The
    // texts of the port's failures are not for the user: the finder reports
    // the port as not opened.
    try {
        if (closeFirst)
            port_->Close();
        if (!port_->TryOpen())
            return false;
    } catch (...) {
        return false;
    }
    LinkKind = Zandrel::SerialLinkKindOf(port_->GetDevicePath());
    Active = true;
    return true;
}

bool TComReader::Open(bool closeFirst)
{
    if (Active)
        return true;
    {
        std::lock_guard lock(HandoffLock());
        assembler_.Reset();
    }
    port_->SetBaudRate(br115200);
    port_->SetDataBits(8);
    port_->SetStopBits(sbOneStopBit);
    port_->SetParity(prNone);
    port_->SetFlowControl(fcNone);
    port_->SetReadBufSize(2048);
    port_->SetWriteBufSize(2048);
    port_->SetPort(quint8(PortNumber & 0xFF));
    return OpenPort(closeFirst);
}

bool TComReader::OpenDevice(const QString &path, bool closeFirst)
{
    if (Active)
        return true;
    DevicePath = path;
    {
        std::lock_guard lock(HandoffLock());
        assembler_.Reset();
    }
    port_->SetBaudRate(br460800);
    port_->SetDataBits(8);
    port_->SetStopBits(sbOneStopBit);
    port_->SetParity(prNone);
    port_->SetFlowControl(fcNone);
    if (!path.isEmpty())
        port_->SetDeviceName(path);
    port_->SetReadBufSize(8192);
    port_->SetWriteBufSize(2048);
    return OpenPort(closeFirst);
}

bool TComReader::SwitchToHighSpeed()
{
    try {
        port_->SetHighSpeed();
        return true;
    } catch (...) {
        return false;
    }
}

void TComReader::Close()
{
    WaitWhileBusy(3000);
    Active = false;
    Guarded("TComReader.Close", [this] { port_->Close(); });
    if (OnDisconnect)
        OnDisconnect(this);
}

void TComReader::WriteFrame(const QByteArray &frame)
{
    port_->WriteString(frame);
}

// A series goes out in one write, as a real agent finds it: several frames
// waiting together in its serial input buffer.
void TComReader::WriteFrames(const QList<QByteArray> &frames)
{
    port_->WriteString(frames.join());
}

void TComReader::ResetReceiveSide()
{
    assembler_.Reset();
}

void TComReader::AbandonTransport()
{
    port_->CancelWaits();
}

// Runs on the port's reading thread for every received block.
void TComReader::RxChar()
{
    try {
        std::lock_guard lock(HandoffLock());
        for (const QByteArray &frame : assembler_.Append(port_->ReceivedText()))
            HandOverFrameLocked(frame);
    } catch (...) {
        // A block that cannot be taken apart is lost; the next one is not.
    }
}

QString TComReader::GetIMEI()
{
    IMEI.clear();
    QByteArray reply;

    // The first requests after opening may meet an agent that is still
    // waking up; their answers do not matter.
    Transact(AgentRequest::GetMemoryCardId, {}, ProbeTimeoutMs, reply);
    Delay(30);
    Transact(AgentRequest::GetMemoryCardId, {}, ProbeTimeoutMs, reply);
    Delay(30);

    const QByteArray probe = ProbeWord != 0 ? BE16ToBytes(ProbeWord) : QByteArray();
    Transact(AgentRequest::Probe, probe, ProbeTimeoutMs, reply);
    if (reply.isEmpty())
        return {};
    Delay(10);
    Transact(AgentRequest::Probe, probe, ProbeTimeoutMs, reply);
    if (reply.isEmpty())
        return {};

    if (reply.size() < 10) {
        AgentVersion = QStringLiteral("0.01");
    } else {
        AgentVersion = QString::asprintf("%d.%.2d", quint8(reply.at(8)), quint8(reply.at(9)));
    }
    if (reply.size() >= 20)
        IsUIQ3 = GetBE16(reply, 19) == 819;

    Delay(10);
    Transact(AgentRequest::ProbeMessaging, QByteArray(1, '\x01'), ProbeTimeoutMs, reply);
    Delay(10);
    Transact(AgentRequest::GetIMEI, {}, ProbeTimeoutMs, reply);
    if (reply.size() < 6)
        return {};

    const int count = quint8(reply.at(5));
    IMEI = ExtractIMEIDigits(reply.mid(6, count));
    return IMEI;
}

TSerialLinkName SerialLinkNameOf(qint32 portNumber, Zandrel::SerialLinkKind kind)
{
    if (portNumber <= 0 || kind == Zandrel::SerialLinkKind::Usb)
        return TSerialLinkName::Usb;
    if (kind == Zandrel::SerialLinkKind::Serial)
        return TSerialLinkName::ComPort;
    return TSerialLinkName::BluetoothPort;
}
