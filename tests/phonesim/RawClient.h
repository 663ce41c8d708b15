#pragma once
// A bare serial client for the simulator tests: opens the terminal's far end
// with plain POSIX calls, writes hand-built frames and reads with deadlines.
// It knows nothing of the simulator's own frame code.

#include "link/transport/AgentRequests.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <optional>

// "XXXX", group, command, length, payload, sequence, "ZZZZ", built by hand.
QByteArray MakeFrame(quint16 group, quint16 command, quint16 sequence, const QByteArray &payload = {});
inline QByteArray MakeFrame(TAgentRequest request, quint16 sequence, const QByteArray &payload = {})
{
    return MakeFrame(request.Group, request.Command, sequence, payload);
}

// A reply as the desktop reads it: the frame without markers and sequence,
// so that byte i (1-based) is reply position i.
// How long a test waits for the simulator, in ms: generous, since every
// wait ends as soon as its condition holds.
constexpr int Deadline = 3000;

struct WireReply
{
    quint16 group = 0;
    quint16 command = 0;
    quint16 sequence = 0;
    QByteArray payload;
    QByteArray positions;  // group, command, length, payload

    // Reply position p (1-based) as a byte, or -1 beyond the end.
    int At(int p) const { return p >= 1 && p <= positions.size() ? quint8(positions[p - 1]) : -1; }
    int BE16At(int p) const { return At(p) < 0 || At(p + 1) < 0 ? -1 : (At(p) << 8) | At(p + 1); }
};

// The first whole frame in `bytes` after skipping to "XXXX"; none when no
// whole frame is there. `consumed` receives the bytes up to its end.
std::optional<WireReply> ParseFirstFrame(const QByteArray &bytes, qsizetype *consumed = nullptr);

class RawClient
{
public:
    explicit RawClient(const QString &path);
    ~RawClient();
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    void Close();

    bool Write(const QByteArray &bytes);

    struct Chunk
    {
        QByteArray bytes;
        qint64 atMs = 0;  // since the read began
    };
    // Reads until `stop` holds for everything read so far or `timeoutMs`
    // passes; each read() result is one chunk.
    template <typename Stop>
    QList<Chunk> ReadChunks(int timeoutMs, Stop stop);
    // Everything that arrives within `timeoutMs` (stops early once `minBytes`
    // have come, when minBytes > 0).
    QByteArray Read(int timeoutMs, qsizetype minBytes = 0);
    // The next whole frame (bytes before it are kept in Pending()), or none
    // by the deadline.
    std::optional<WireReply> ReadFrame(int timeoutMs);
    QByteArray &Pending() { return pending_; }

    // What the descriptor shows after waiting up to timeoutMs: the poll
    // events, then one read and one write with their results and errno
    // values (0 when the call did not fail).
    struct Outcome
    {
        short revents = 0;
        ssize_t readResult = 0;
        int readErrno = 0;
        ssize_t writeResult = 0;
        int writeErrno = 0;
    };
    Outcome PollAndRead(int timeoutMs);

private:
    bool ReadOnce(int timeoutMs, QByteArray &into);

    int fd_ = -1;
    QByteArray pending_;
};

template <typename Stop>
QList<RawClient::Chunk> RawClient::ReadChunks(int timeoutMs, Stop stop)
{
    QList<Chunk> chunks;
    QByteArray all;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && !stop(all)) {
        QByteArray got;
        if (ReadOnce(int(timeoutMs - clock.elapsed()), got) && !got.isEmpty()) {
            chunks.append({got, clock.elapsed()});
            all += got;
        }
    }
    return chunks;
}
