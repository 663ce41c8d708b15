// The in-process IrDA socket layer and the agent that answers on its sockets.

#include "support/IrdaStandIn.h"

#include <QtEndian>

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// High byte first, whatever the machine's own order: 0x1234 is appended as 12 34.
void PutBE16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

quint16 BE16At(const QByteArray &bytes, qsizetype at)
{
    // The casts keep a byte of 0x80 or more from being sign-extended into the high half: 01 F0
    // reads as 0x01F0. The caller makes sure that both bytes are there.
    return quint16((quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1)));
}

} // namespace

// ---- IrdaStandIn ------------------------------------------------------------------

IrdaStandIn::~IrdaStandIn()
{
    // What is left here are far ends never connected and, below, those never taken. One given to
    // OnConnected or returned by TakePeer is in neither list and is its receiver's to close.
    for (const auto &[socket, far] : farEnds_)
        ::close(far);
    for (const int peer : peers_)
        ::close(peer);
}

void IrdaStandIn::SetDevices(const QList<Device> &devices)
{
    std::lock_guard lock(mutex_);
    devices_ = devices;
}

void IrdaStandIn::SetRawDeviceList(std::optional<QByteArray> list)
{
    std::lock_guard lock(mutex_);
    // An empty optional brings back the list built from the device table.
    rawList_ = std::move(list);
}

int IrdaStandIn::TakePeer()
{
    std::lock_guard lock(mutex_);
    return peers_.isEmpty() ? -1 : peers_.takeFirst();
}

int IrdaStandIn::OpenSockets() const
{
    std::lock_guard lock(mutex_);
    return openSockets_;
}

QList<quint32> IrdaStandIn::ConnectAttempts() const
{
    std::lock_guard lock(mutex_);
    return attempts_;
}

QList<qint64> IrdaStandIn::SendSizes() const
{
    std::lock_guard lock(mutex_);
    return sendSizes_;
}

qint64 IrdaStandIn::EmptyPolls() const
{
    std::lock_guard lock(mutex_);
    return emptyPolls_;
}

bool IrdaStandIn::WaitForEmptyPolls(qint64 count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The count runs from construction and is tested before any waiting, so a total already
    // reached returns at once. To wait for further polls, add to the current EmptyPolls. The mutex
    // is released during the wait, which lets BytesWaiting raise the count.
    return polled_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return emptyPolls_ >= count; });
}

QByteArray IrdaStandIn::DeviceList(const QList<Device> &devices)
{
    QByteArray list(4, '\0');
    // The count is little-endian while the ids in the entries are big-endian: two devices start
    // the list with 02 00 00 00. An empty table gives four zero bytes.
    qToLittleEndian<quint32>(quint32(devices.size()), list.data());
    for (const Device &device : devices) {
        QByteArray entry(Zandrel::IrdaDeviceEntrySize, '\0');
        qToBigEndian<quint32>(device.id, entry.data());
        // One byte less than the field, so that even a name that is too long is followed by a
        // zero.
        const QByteArray name = device.name.left(Zandrel::IrdaDeviceNameSize - 1);
        std::copy(name.begin(), name.end(), entry.begin() + 4);
        list.append(entry);
    }
    return list;
}

int IrdaStandIn::Startup()
{
    // Counted before the error is returned, so starts that fail count as well.
    ++startups_;
    return startupError_;
}

void IrdaStandIn::Cleanup()
{
    ++cleanups_;
}

Zandrel::IrdaSocketHandle IrdaStandIn::CreateStreamSocket(int &error)
{
    error = socketError_;
    if (error != 0)
        return Zandrel::InvalidIrdaSocket;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        error = errno;
        return Zandrel::InvalidIrdaSocket;
    }
    std::lock_guard lock(mutex_);
    // The near end goes to the caller as the socket; the far end waits under its number until
    // Connect hands it on or CloseSocket closes it.
    farEnds_[fds[0]] = fds[1];
    ++openSockets_;
    return fds[0];
}

int IrdaStandIn::BytesWaiting(Zandrel::IrdaSocketHandle socket, qint64 &count)
{
    const int error = IrdaSockets::BytesWaiting(socket, count);
    // Only a successful poll that found nothing counts. The count changes under the mutex so that
    // a waiter cannot miss it, and the lock is gone before the waiter is woken.
    if (error == 0 && count == 0) {
        {
            std::lock_guard lock(mutex_);
            ++emptyPolls_;
        }
        polled_.notify_all();
    }
    return error;
}

int IrdaStandIn::QueryDevices(Zandrel::IrdaSocketHandle, qsizetype size, QByteArray &list)
{
    if (queryError_ != 0)
        return queryError_;
    std::lock_guard lock(mutex_);
    // A raw list wins over the table even when it is empty. The cut to the caller's size may fall
    // inside an entry.
    list = (rawList_ ? *rawList_ : DeviceList(devices_)).left(size);
    return 0;
}

int IrdaStandIn::Connect(Zandrel::IrdaSocketHandle socket, const Zandrel::IrdaSocketAddress &address)
{
    const quint32 id = qFromBigEndian<quint32>(address.DeviceId);
    std::function<void(quint32, int)> handler;
    int far = -1;
    {
        std::lock_guard lock(mutex_);
        // Noted before any check, so refused attempts are listed too.
        attempts_.append(id);
        if (address.ServiceName != "LSAP-SEL73")
            return ECONNREFUSED;
        const Device *device = nullptr;
        for (const Device &candidate : devices_) {
            if (candidate.id == id)
                device = &candidate;
        }
        if (!device)
            return EHOSTUNREACH;
        // The far end stays in the table on this path, so the same socket can be connected later
        // once the device's error is cleared.
        if (device->connectError != 0)
            return device->connectError;
        const auto it = farEnds_.find(socket);
        if (it == farEnds_.end())
            return EBADF;
        far = it->second;
        // A socket connects once: with its entry gone, a second Connect on it gives EBADF.
        farEnds_.erase(it);
        handler = OnConnected;
        if (!handler)
            peers_.append(far);
    }
    // Called with the mutex released, so the handler may use this object's own methods without a
    // deadlock. It runs on the connecting thread before Connect returns, and the far end is then
    // its to close.
    if (handler)
        handler(id, far);
    return 0;
}

qint64 IrdaStandIn::Send(Zandrel::IrdaSocketHandle socket, const char *data, qint64 size, int &error)
{
    {
        std::lock_guard lock(mutex_);
        // The size asked for, noted before the send, whether or not all of it goes out.
        sendSizes_.append(size);
    }
    return IrdaSockets::Send(socket, data, size, error);
}

void IrdaStandIn::CloseSocket(Zandrel::IrdaSocketHandle socket)
{
    // A handle that was never opened must not lower the count of open sockets.
    if (socket < 0)
        return;
    std::lock_guard lock(mutex_);
    const auto it = farEnds_.find(socket);
    if (it != farEnds_.end()) {
        ::close(it->second);
        // The entry has to go before the socket is closed: the system may give the same number to
        // the next pair, which would then meet an old entry.
        farEnds_.erase(it);
    }
    ::close(socket);
    --openSockets_;
}

// ---- IrdaTestAgent ------------------------------------------------------------------

IrdaTestAgent::IrdaTestAgent(int fd, const QByteArray &imei, quint8 major, quint8 minor) : fd_(fd)
{
    if (::pipe(wakeFd_) != 0)
        wakeFd_[0] = wakeFd_[1] = -1;
    On(AgentRequest::Probe, [major, minor](const Request &) -> std::optional<QByteArray> {
        QByteArray p;
        p.append('\0');                       // status
        p.append('\x01');                     // accepted
        p.append(char(major));
        p.append(char(minor));
        p.append(QByteArray::fromHex("07D7051F0E1E00")); // phone clock
        p.append('\0');
        PutBE16(p, 0); // platform word
        return p;
    });
    On(AgentRequest::GetIMEI, [imei](const Request &) -> std::optional<QByteArray> { return imei; });
    On(AgentRequest::GetMemoryCardId,
       [](const Request &) -> std::optional<QByteArray> { return QByteArray::fromHex("5E3C91D7"); });
    On(AgentRequest::ProbeMessaging,
       [](const Request &) -> std::optional<QByteArray> { return QByteArray::fromHex("0001"); });
    // Started last, once the wake pipe and the standard answers are in place, so the first request
    // already finds its handler.
    thread_ = std::thread([this] { Run(); });
}

IrdaTestAgent::~IrdaTestAgent()
{
    if (wakeFd_[1] >= 0) {
        const char byte = 0;
        // Ends whichever poll Run is waiting in. The descriptors are closed only after the join,
        // since the thread uses them until then.
        [[maybe_unused]] const auto n = ::write(wakeFd_[1], &byte, 1);
    }
    thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
    for (const int fd : wakeFd_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void IrdaTestAgent::HangUp()
{
    std::lock_guard lock(mutex_);
    // Shut down rather than closed, so the number stays valid for Run, which sees the end of the
    // stream and then waits for the destructor.
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void IrdaTestAgent::On(quint16 group, quint16 command, Handler handler)
{
    std::lock_guard lock(mutex_);
    // Group in the high half, command in the low: 0x0001 and 0x0002 make 0x00010002. A second
    // handler for the same request replaces the first, from the next request looked up.
    handlers_[(quint32(group) << 16) | command] = std::move(handler);
}

QByteArray IrdaTestAgent::Frame(quint16 group, quint16 command, const QByteArray &payload, quint16 sequence)
{
    QByteArray frame("XXXX");
    PutBE16(frame, group);
    PutBE16(frame, command);
    // The length field has 16 bits, so a payload must stay within 65535 bytes. Markers, header and
    // sequence add 16 to it: 4 bytes of payload make a frame of 20.
    PutBE16(frame, quint16(payload.size()));
    frame.append(payload);
    PutBE16(frame, sequence);
    frame.append("ZZZZ");
    return frame;
}

void IrdaTestAgent::SendRaw(const QByteArray &bytes)
{
    std::lock_guard lock(mutex_);
    qsizetype at = 0;
    while (fd_ >= 0 && at < bytes.size()) {
        // One call may take only part of the bytes, hence the loop; the lock held throughout keeps
        // a reply and a test's raw bytes from mixing. MSG_NOSIGNAL turns a closed peer into an
        // error instead of a SIGPIPE that would end the process.
        const ssize_t put = ::send(fd_, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (put <= 0)
            return;
        at += put;
    }
}

QList<IrdaTestAgent::Request> IrdaTestAgent::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

bool IrdaTestAgent::WaitForRequests(qsizetype count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

void IrdaTestAgent::Run()
{
    QByteArray buffer;
    char block[4096];
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the socket, so stopping wins over requests that have arrived but not
        // been read.
        if (fds[1].revents)
            return;
        const ssize_t got = ::recv(fd_, block, sizeof block, 0);
        if (got <= 0) {
            // Closed by the link: wait for the end.
            pollfd wake{wakeFd_[0], POLLIN, 0};
            ::poll(&wake, 1, -1);
            return;
        }
        buffer.append(block, got);
        // One read may bring several frames or part of one; whole frames are cut out here and the
        // rest waits in the buffer for the next read.
        for (;;) {
            const qsizetype start = buffer.indexOf("XXXX");
            if (start < 0) {
                buffer.clear();
                break;
            }
            buffer.remove(0, start);
            // The marker, group, command and length take 10 bytes; the length at offset 8 cannot
            // be read before they are all in.
            if (buffer.size() < 10)
                break;
            const qsizetype length = BE16At(buffer, 8);
            // Besides the payload there are the 10 bytes before it, 2 of sequence and 4 of end
            // marker: a length of 4 waits for 20 bytes.
            if (buffer.size() < length + 16)
                break;
            Request request;
            request.group = BE16At(buffer, 4);
            request.command = BE16At(buffer, 6);
            request.payload = buffer.mid(10, length);
            request.sequence = BE16At(buffer, 10 + length);
            buffer.remove(0, length + 16);
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                requests_.append(request);
                const auto it = handlers_.find((quint32(request.group) << 16) | request.command);
                if (it != handlers_.end())
                    handler = it->second;
            }
            // Woken before the answer is made, so WaitForRequests tells that a request has
            // arrived, not that its reply has been sent.
            changed_.notify_all();
            if (!handler)
                continue;
            // Runs on a copy with the mutex released, so a handler may itself call On, Requests or
            // SendRaw, which take the same mutex.
            const std::optional<QByteArray> reply = handler(request);
            // A reply carries the request's group and sequence and the command plus one: 0x0010 is
            // answered as 0x0011.
            if (reply)
                SendRaw(Frame(request.group, quint16(request.command + 1), *reply, request.sequence));
        }
    }
}
