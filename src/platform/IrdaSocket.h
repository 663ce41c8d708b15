#pragma once
// The IrDA socket layer the infrared link stands on: starting the socket
// layer, making a stream socket, asking which devices are in range, connecting
// to a device's service, and the byte moves of a connected socket.
//
// Linux no longer has an IrDA stack, so the machine's layer starts but can
// make no IrDA socket: discovery reports "no IrDA socket" and the caller gives
// infrared up. Tests put an in-process layer in its place (SetIrdaSockets);
// the connected sockets of such a layer are ordinary descriptors (a socket
// pair), which the byte moves below serve as they are.

#include <QByteArray>
#include <QtGlobal>

#include <memory>

namespace Zandrel {

using IrdaSocketHandle = int;
inline constexpr IrdaSocketHandle InvalidIrdaSocket = -1;

// The device list as the layer answers the device query: a 32-bit device
// count (little-endian, as the host lays it out) followed by one entry a
// device: 4 id bytes, 22 name bytes (zero-terminated 8-bit text), 2 hint
// bytes, 1 character-set byte.
inline constexpr qsizetype IrdaDeviceEntrySize = 29;
inline constexpr qsizetype IrdaDeviceNameSize = 22;
inline constexpr qsizetype IrdaDeviceListHeaderSize = 4;

// Where a stream socket connects: the device's 4 id bytes and the name of the
// service on it ("LSAP-SEL73" for the agent).
struct IrdaSocketAddress
{
    static constexpr quint16 Family = 26; // AF_IRDA as the program's peers number it
    quint8 DeviceId[4] = {0, 0, 0, 0};
    QByteArray ServiceName;
};

class IrdaSockets
{
public:
    IrdaSockets() = default;
    virtual ~IrdaSockets();
    IrdaSockets(const IrdaSockets &) = delete;
    IrdaSockets &operator=(const IrdaSockets &) = delete;

    // Starts the socket layer (version 1.1 asked for); 0 or the layer's error.
    virtual int Startup() = 0;
    virtual void Cleanup() = 0;

    // A new IrDA stream socket, or InvalidIrdaSocket with the reason in `error`.
    virtual IrdaSocketHandle CreateStreamSocket(int &error) = 0;
    // The devices in range, in the layout above, at most `size` bytes of it;
    // 0 or the error.
    virtual int QueryDevices(IrdaSocketHandle socket, qsizetype size, QByteArray &list) = 0;
    // Connects the socket to the service; 0 or the socket error. After a
    // failed connect the socket is good for nothing but closing.
    virtual int Connect(IrdaSocketHandle socket, const IrdaSocketAddress &address) = 0;

    // The byte moves of a connected socket. Every result is 0 or an errno.
    // How many bytes can be read at once.
    virtual int BytesWaiting(IrdaSocketHandle socket, qint64 &count);
    virtual int SetNonBlocking(IrdaSocketHandle socket, bool on);
    // Up to `size` bytes into `buffer` without waiting. The count read; 0 when
    // the peer closed the connection; -1 with `error` set, which is
    // WouldBlockError when nothing was there.
    virtual qint64 Receive(IrdaSocketHandle socket, char *buffer, qint64 size, int &error);
    // Sends every byte, waiting a bounded time for room; the count sent (less
    // than `size` when it failed, with `error` set). Never raises a signal
    // for a connection the peer has closed.
    virtual qint64 Send(IrdaSocketHandle socket, const char *data, qint64 size, int &error);
    virtual void CloseSocket(IrdaSocketHandle socket);

    static const int WouldBlockError;
};

// The layer of this machine: sockets start, no IrDA socket can be made
// (EAFNOSUPPORT).
class MachineIrdaSockets : public IrdaSockets
{
public:
    int Startup() override;
    void Cleanup() override;
    IrdaSocketHandle CreateStreamSocket(int &error) override;
    int QueryDevices(IrdaSocketHandle socket, qsizetype size, QByteArray &list) override;
    int Connect(IrdaSocketHandle socket, const IrdaSocketAddress &address) override;
};

// The layer in use: the one SetIrdaSockets gave, else the machine's.
std::shared_ptr<IrdaSockets> CurrentIrdaSockets();
// Puts a layer in place for what is made afterwards; null goes back to the
// machine's.
void SetIrdaSockets(std::shared_ptr<IrdaSockets> layer);

} // namespace Zandrel
