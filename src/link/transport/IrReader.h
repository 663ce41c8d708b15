#pragma once
// The infrared link to the agent: TIrEnumerator finds the phones in range,
// keeps those whose announced name is a supported model and connects a stream
// socket to the agent's service "LSAP-SEL73" on each; TIrReader wraps such a
// socket as an agent link, and its TIrThread polls the socket and assembles
// the frames that arrive.
//
// Transactions are TBasicReader's own: an inactive link sends nothing and a
// frame that answers another request is dropped while the wait goes on.

#include "link/transport/BasicReader.h"
#include "link/transport/FrameAssembler.h"
#include "platform/IrdaSocket.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The model number the name filter recorded for the last device it accepted
// (0 when none); the finder moves it into the link it hands over and clears it.
extern std::atomic<qint32> IrDAModelNumber;

// 2 for a supported phone, 1 for another name containing "NOKIA" (any case),
// 0 otherwise; only 2 is connected. Sets IrDAModelNumber on the way.
int ClassifyIrDeviceName(const QString &name);

// The agent's IrDA service.
inline constexpr char IrDAAgentService[] = "LSAP-SEL73";

class TIrEnumerator
{
public:
    using TDeviceConnectedEvent =
        std::function<void(TIrEnumerator *Sender, const QString &DeviceName, Zandrel::IrdaSocketHandle Socket)>;

    // The enumerator's errors (LastError); any other value is the socket
    // error of a failed connect.
    enum : int {
        irOk = 0,
        irNoSockets = 1,  // the socket layer could not be started
        irNoSocket = 2,   // no IrDA stream socket, or the device query failed
        irNoDevice = 3,   // the query found no device
    };

    // Restarts the socket layer of `layer` (null: the current one).
    explicit TIrEnumerator(std::shared_ptr<Zandrel::IrdaSockets> layer = {});
    // Shuts the socket layer down.
    ~TIrEnumerator();
    TIrEnumerator(const TIrEnumerator &) = delete;
    TIrEnumerator &operator=(const TIrEnumerator &) = delete;

    // Kept until the next failure.
    std::atomic<int> LastError{irOk};
    // Devices the last query listed.
    int DeviceCount = 0;
    // A device was connected; the socket now belongs to the handler. Without
    // a handler the socket is closed.
    TDeviceConnectedEvent OnDeviceConnected;

    // The socket layer failed to start when the enumerator was made.
    bool StartupFailed() const { return startupFailed_; }

    // An IrDA stream socket can be made (it is closed again at once).
    bool IrDAAvailable();

    // One discovery pass: connects every supported device in range, one an
    // attempt; returns how many were connected.
    int Discover();

    // The device id of a list entry: its 4 id bytes read big-endian.
    static quint32 GetDeviceId(const QByteArray &entry);

    // The query buffer: a count and room for 10 entries.
    static constexpr qsizetype QuerySize = Zandrel::IrdaDeviceListHeaderSize + 10 * Zandrel::IrdaDeviceEntrySize;

private:
    bool Attempt();

    std::shared_ptr<Zandrel::IrdaSockets> layer_;
    bool startupFailed_ = false;
    QList<quint32> tried_;
};

class TIrReader;

// The reading thread of one infrared link. Every poll interval (30 ms) it
// asks how many bytes wait; when some do it receives up to 2000 and feeds the
// link's assembler, which hands complete frames over. More than 400 empty
// polls in a row (about 12 s) drop a half-received frame. A failed query or
// receive ends the thread; the link then gets no frames and its requests time
// out. The socket stays the link's: it is closed with the link.
class TIrThread
{
public:
    TIrThread(TIrReader *link, Zandrel::IrdaSocketHandle socket, std::shared_ptr<Zandrel::IrdaSockets> layer);
    ~TIrThread(); // terminates and joins
    TIrThread(const TIrThread &) = delete;
    TIrThread &operator=(const TIrThread &) = delete;

    void Start();
    // No more frames reach the link.
    void Detach();
    void Terminate();
    void WaitFor();
    bool Finished() const { return finished_; }

    static constexpr qint64 ReceiveSize = 2000;
    static constexpr int IdlePollLimit = 400;

    // The poll interval of every thread (30 ms); tests shorten it.
    static int PollIntervalMs();
    static void SetPollIntervalMs(int ms);

private:
    void Execute();
    // One poll; false when the thread must end.
    bool Poll(int &idlePolls, char *buffer);
    void ResetAssembly();

    std::mutex linkMutex_;
    TIrReader *link_;
    Zandrel::IrdaSocketHandle socket_;
    std::shared_ptr<Zandrel::IrdaSockets> layer_;

    std::mutex waitMutex_;
    std::condition_variable wake_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class TIrReader : public TBasicReader
{
public:
    // Wraps a connected socket (it now belongs to the link) and starts the
    // reading thread; the link is Active at once.
    explicit TIrReader(Zandrel::IrdaSocketHandle socket, std::shared_ptr<Zandrel::IrdaSockets> layer = {});
    // Stops the reading thread and closes the socket; fires nothing.
    ~TIrReader() override;

    // Lets a running handshake finish (up to 3000 ms), stops the reading
    // thread, closes the socket, clears Active and fires OnDisconnect once.
    void Close() override;
    // GetMemoryCardId twice, Probe, ProbeMessaging and GetIMEI, each with a
    // time-out of 2000 ms.
    QString GetIMEI() override;

    Zandrel::IrdaSocketHandle Socket() const { return socket_; }

    static constexpr qsizetype SendPieceSize = 256;
    static constexpr qint32 SendPieceDelayMs = 10;

protected:
    // The frame in pieces of 256 bytes, 10 ms after each; send errors are
    // not reported (the wait then ends by time-out).
    void WriteFrame(const QByteArray &frame) override;
    void ResetReceiveSide() override;

private:
    friend class TIrThread;
    // Reading thread: a received block (called with the hand-off lock held).
    void BlockReceived(const QByteArray &block);
    void StopThread();

    Zandrel::IrdaSocketHandle socket_;
    std::shared_ptr<Zandrel::IrdaSockets> layer_;
    // Guarded by the hand-off lock.
    TFrameAssembler assembler_;
    std::unique_ptr<TIrThread> thread_;
    bool closeFired_ = false;
};
