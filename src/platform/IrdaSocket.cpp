// The IrDA socket layer: the machine's (no IrDA on Linux) and the byte moves
// of a connected socket on a descriptor.

#include "platform/IrdaSocket.h"

#include <QMutex>

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zandrel {

namespace {

// How long a send waits for room in the socket's queue before it gives up.
constexpr int kSendRoomWaitMs = 2000;

QMutex g_layerMutex;
std::shared_ptr<IrdaSockets> g_layer;

} // namespace

const int IrdaSockets::WouldBlockError = EWOULDBLOCK;

IrdaSockets::~IrdaSockets() = default;

int IrdaSockets::BytesWaiting(IrdaSocketHandle socket, qint64 &count)
{
    count = 0;
    int waiting = 0;
    if (::ioctl(socket, FIONREAD, &waiting) < 0)
        return errno;
    count = waiting;
    return 0;
}

int IrdaSockets::SetNonBlocking(IrdaSocketHandle socket, bool on)
{
    int value = on ? 1 : 0;
    if (::ioctl(socket, FIONBIO, &value) < 0)
        return errno;
    return 0;
}

qint64 IrdaSockets::Receive(IrdaSocketHandle socket, char *buffer, qint64 size, int &error)
{
    error = 0;
    for (;;) {
        const ssize_t got = ::recv(socket, buffer, size_t(size), MSG_DONTWAIT);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        error = (errno == EAGAIN) ? EWOULDBLOCK : errno;
        return -1;
    }
}

qint64 IrdaSockets::Send(IrdaSocketHandle socket, const char *data, qint64 size, int &error)
{
    using Clock = std::chrono::steady_clock;
    error = 0;
    qint64 sent = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kSendRoomWaitMs);
    while (sent < size) {
        // The reading side may have made the socket non-blocking: a full
        // queue then waits here for room instead of failing the send.
        const ssize_t put = ::send(socket, data + sent, size_t(size - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put >= 0) {
            sent += put;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            error = errno;
            return sent;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            error = ETIMEDOUT;
            return sent;
        }
        pollfd fd{socket, POLLOUT, 0};
        ::poll(&fd, 1, int(left));
    }
    return sent;
}

void IrdaSockets::CloseSocket(IrdaSocketHandle socket)
{
    if (socket >= 0)
        ::close(socket);
}

// ---- The machine's layer ------------------------------------------------------

int MachineIrdaSockets::Startup()
{
    return 0;
}

void MachineIrdaSockets::Cleanup() {}

IrdaSocketHandle MachineIrdaSockets::CreateStreamSocket(int &error)
{
    // The kernel's IrDA family is gone (Linux 4.17 removed it); nothing else
    // offers infrared sockets.
    error = EAFNOSUPPORT;
    return InvalidIrdaSocket;
}

int MachineIrdaSockets::QueryDevices(IrdaSocketHandle, qsizetype, QByteArray &list)
{
    list.clear();
    return EAFNOSUPPORT;
}

int MachineIrdaSockets::Connect(IrdaSocketHandle, const IrdaSocketAddress &)
{
    return EAFNOSUPPORT;
}

std::shared_ptr<IrdaSockets> CurrentIrdaSockets()
{
    QMutexLocker lock(&g_layerMutex);
    if (!g_layer)
        g_layer = std::make_shared<MachineIrdaSockets>();
    return g_layer;
}

void SetIrdaSockets(std::shared_ptr<IrdaSockets> layer)
{
    QMutexLocker lock(&g_layerMutex);
    g_layer = std::move(layer);
}

} // namespace Zandrel
