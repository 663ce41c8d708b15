#pragma once
// An in-process IrDA socket layer for tests: devices "in range" are a table
// the test fills; making a socket makes a socket pair, and connecting it to a
// device hands the far end to the test (or to an IrdaTestAgent that answers
// agent frames on it). Sends are recorded piece by piece.

#include "link/transport/AgentRequests.h"
#include "platform/IrdaSocket.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

class IrdaStandIn : public Zandrel::IrdaSockets
{
public:
    struct Device
    {
        quint32 id = 0;
        QByteArray name;
        int connectError = 0; // not 0: Connect fails with this error
    };

    ~IrdaStandIn() override;

    // What the layer answers; changeable at any time.
    void SetDevices(const QList<Device> &devices);
    void SetStartupError(int error) { startupError_ = error; }
    void SetSocketError(int error) { socketError_ = error; }
    void SetQueryError(int error) { queryError_ = error; }
    // A raw device list answered instead of the one built from the table.
    void SetRawDeviceList(std::optional<QByteArray> list);

    // Receives the far end of every socket connected to a device; without it
    // the far ends queue up for TakePeer.
    std::function<void(quint32 deviceId, int peerFd)> OnConnected;
    // The next queued far end, or -1; it belongs to the caller.
    int TakePeer();

    // The sockets made and not closed yet.
    int OpenSockets() const;
    // Device ids in the order Connect was asked for them.
    QList<quint32> ConnectAttempts() const;
    // The size of every Send call, in order.
    QList<qint64> SendSizes() const;
    int Startups() const { return startups_; }
    int Cleanups() const { return cleanups_; }
    // Polls that found no byte waiting, on any socket: a reading thread's
    // idle spells counted in its own steps rather than on the clock.
    qint64 EmptyPolls() const;
    // Waits until EmptyPolls reaches `count`; false after `timeoutMs`.
    bool WaitForEmptyPolls(qint64 count, int timeoutMs) const;

    // The device list layout of the layer.
    static QByteArray DeviceList(const QList<Device> &devices);

    int Startup() override;
    void Cleanup() override;
    Zandrel::IrdaSocketHandle CreateStreamSocket(int &error) override;
    int QueryDevices(Zandrel::IrdaSocketHandle socket, qsizetype size, QByteArray &list) override;
    int Connect(Zandrel::IrdaSocketHandle socket, const Zandrel::IrdaSocketAddress &address) override;
    int BytesWaiting(Zandrel::IrdaSocketHandle socket, qint64 &count) override;
    qint64 Send(Zandrel::IrdaSocketHandle socket, const char *data, qint64 size, int &error) override;
    void CloseSocket(Zandrel::IrdaSocketHandle socket) override;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable polled_;
    qint64 emptyPolls_ = 0;
    QList<Device> devices_;
    std::optional<QByteArray> rawList_;
    std::atomic<int> startupError_{0};
    std::atomic<int> socketError_{0};
    std::atomic<int> queryError_{0};
    std::atomic<int> startups_{0};
    std::atomic<int> cleanups_{0};
    std::map<int, int> farEnds_; // socket -> far end, until connected
    QList<int> peers_;
    int openSockets_ = 0;
    QList<quint32> attempts_;
    QList<qint64> sendSizes_;
};

// Plays the agent on the far end of a connected socket: cuts request frames
// out of what arrives and answers each through the handler table. Unknown
// requests get no answer.
class IrdaTestAgent
{
public:
    struct Request
    {
        quint16 group = 0;
        quint16 command = 0;
        quint16 sequence = 0;
        QByteArray payload;

        TAgentRequest Id() const { return {group, command}; }
    };
    // The reply payload, or nullopt for no reply.
    using Handler = std::function<std::optional<QByteArray>(const Request &)>;

    // Takes the descriptor. The standard phone answers Probe (agent version
    // and platform word), GetIMEI, GetMemoryCardId and ProbeMessaging.
    explicit IrdaTestAgent(int fd, const QByteArray &imei = "352099001761481", quint8 major = 2, quint8 minor = 61);
    ~IrdaTestAgent(); // stops and closes

    void On(quint16 group, quint16 command, Handler handler);
    void On(TAgentRequest request, Handler handler) { On(request.Group, request.Command, std::move(handler)); }
    // Bytes written as they are, outside any frame.
    void SendRaw(const QByteArray &bytes);
    // A whole reply frame for the given header.
    static QByteArray Frame(quint16 group, quint16 command, const QByteArray &payload, quint16 sequence);

    QList<Request> Requests() const;
    bool WaitForRequests(qsizetype count, int timeoutMs) const;
    // Closes the far end now.
    void HangUp();

private:
    void Run();

    int fd_;
    int wakeFd_[2] = {-1, -1};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<quint32, Handler> handlers_;
    QList<Request> requests_;
    std::thread thread_;
};
