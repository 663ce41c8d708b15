#pragma once
// TBasicReader: one open link to the phone-side agent, the base of the serial
// and the IrDA link. It owns the agent frame, the sequence numbering, reply
// matching, the busy flag and re-entrance guard, and the transaction itself:
// write one request frame, then wait - keeping the calling thread's event
// queue running - until the reading side hands over the matching reply or
// the deadline on the tick clock passes.
//
// What a transport adds (TComReader, TIrReader):
//   - WriteFrame(frame): put one whole request frame on the wire. Runs on the
//     thread that calls Transact. May pause with Delay (pieces of an IrDA
//     frame); a failure is not reported (a throw is swallowed) and the wait
//     then ends by time-out.
//   - ResetReceiveSide(): forget partly assembled input (assembly buffer,
//     expected length). Called right before WriteFrame with the hand-off lock
//     held, so it never races the reading thread's assembly.
//   - WriteFrames(frames): put several request frames on the wire in order
//     (a series); by default one WriteFrame each.
//   - The reading thread assembles frames and hands each complete one over,
//     markers included, with HandOverFrame(frame). An assembler that holds
//     HandoffLock() while it works on its buffer calls HandOverFrameLocked
//     instead. A frame still waiting in the slot is replaced, except while a
//     series waits: its replies queue up in the order they came. Handing over
//     wakes the waiting thread at once (its event dispatcher, or the condition
//     variable on a thread without one), so a reply costs no polling delay.
//   - GetIMEI (the identification probe), Close (tear the transport down,
//     then TBasicReader::Close) and, where the transport must, ExitAgent.
//   - A transport's destructor stops its reading thread before the base is
//     destroyed, so no hand-over reaches a half-destroyed link.
//
// The link is used by one thread at a time (the finder's thread while it
// probes, the UI thread afterwards); only the hand-off slot is shared with
// the reading thread.

#include "link/transport/AgentRequests.h"
#include "link/transport/Timers.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QAbstractEventDispatcher;

// The bytes of one request or reply on the wire: "XXXX", group, command,
// payload length (each 16-bit big-endian), payload, sequence (16-bit
// big-endian), "ZZZZ". Empty when the payload is too long for the 16-bit
// length field (more than 65535 bytes): such a request cannot be framed.
QByteArray AgentFrame(quint16 group, quint16 command, const QByteArray &payload, quint16 sequence);
inline QByteArray AgentFrame(TAgentRequest request, const QByteArray &payload, quint16 sequence)
{
    return AgentFrame(request.Group, request.Command, payload, sequence);
}

constexpr qsizetype MaxAgentPayload = 0xFFFF;

// One request of a series (TBasicReader::TransactSeries).
struct TAgentCall
{
    TAgentRequest Request;
    QByteArray Payload;
    qint32 TimeoutMs = 0;
};

// How many requests of a series wait for their replies at once. The agent
// reads its serial input in order and answers each request in turn, so a few
// in flight keep both directions of the line busy without piling requests up
// in its input buffer.
constexpr int SeriesWindow = 8;

// What the agent of a link has shown of requests that reach it while it still
// works on an earlier one. The frame protocol promises one reply to one
// request and nothing more: an agent may serve one request at a time and lose
// what arrives meanwhile.
enum class TAgentSeries
{
    Untried,  // no series has shown it yet
    Taken,    // it answered every request of a series sent together (no more in
              // flight than it took then)
    Dropped,  // it lost them: requests go one at a time for the rest of the session
};

// Markers, group, command, length and sequence around the payload.
constexpr qsizetype AgentFrameOverhead = 16;
// How long each request of a port probe waits for the agent.
constexpr qint32 ProbeTimeoutMs = 2000;

class TBasicReader
{
public:
    using TDisconnectEvent = std::function<void(TBasicReader *sender)>;

    TBasicReader();
    virtual ~TBasicReader();
    TBasicReader(const TBasicReader &) = delete;
    TBasicReader &operator=(const TBasicReader &) = delete;

    // The phone's IMEI as the last GetIMEI read it (decimal digits, at most 15).
    QString IMEI;
    // The agent's version text ("2.05"); "0.01" for a short Probe reply.
    QString AgentVersion;
    bool IsUIQ3 = false;
    // In use: set for every transaction and by operations that chain several.
    std::atomic<bool> Busy{false};
    // Open.
    std::atomic<bool> Active{false};
    // A Transact is waiting for its reply.
    std::atomic<bool> InTransaction{false};
    // Sequence number of the last request; 0 on creation.
    quint16 Sequence = 0;
    // Fired when the link closes.
    TDisconnectEvent OnDisconnect;
    // Model number known from discovery (an IrDA device name); 0 otherwise.
    qint32 ModelNumber = 0;
    // The system service's handshake or keep-alive is running.
    std::atomic<bool> InHandshake{false};

    // The link closed under its owner: clears Active, fires OnDisconnect.
    virtual void DoDisconnect();
    // Closes the link; the base only clears Active.
    virtual void Close();
    // One request and its reply: `reply` is the reply frame without markers
    // and sequence (group at position 1, command at 3, payload length at 5,
    // payload from 7), or empty when no matching reply came before the
    // deadline - timeoutMs * 17 div 1000 ticks, 5 ticks for 0, counted from
    // after the write. Returns at once with an empty reply, sending nothing
    // and changing no flag, on an inactive link, while another Transact of
    // this link waits (a nested call from the event queue) and for a payload
    // that cannot be framed.
    virtual void Transact(quint16 group, quint16 command, const QByteArray &payload, qint32 timeoutMs,
                          QByteArray &reply);
    void Transact(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs, QByteArray &reply)
    {
        Transact(request.Group, request.Command, payload, timeoutMs, reply);
    }
    // Requests that do not depend on each other's replies and may be asked
    // again (reads), sent in order with up to SeriesWindow of them in
    // flight, so the line does not stand idle for a round trip per request.
    // `replies` gets one reply per call, in the calls' order, each as
    // Transact would give it. The agent answers in order: a reply to a later
    // request means the earlier ones' replies were lost, and they stay empty
    // at once. The oldest request still waiting waits at most its own
    // time-out, counted from when it became the oldest (not before its
    // write). A closed or abandoned link ends the series, leaving the rest
    // empty. All replies are empty, nothing is sent and no flag changes on an
    // inactive link, inside another transaction, and when a payload cannot
    // be framed.
    // Until the agent has answered a whole series (AgentSeries), no request
    // joins those in flight before all of them have their replies; from
    // then on no more are in flight than it answered so. When a
    // reply of such a series came and the oldest request still waiting gets
    // none in its time, the agent has lost what reached it while it worked:
    // every request of the series without a reply is asked again alone, and
    // every later series of the link goes one request at a time.
    virtual void TransactSeries(const QList<TAgentCall> &calls, QList<QByteArray> &replies);
    TAgentSeries AgentSeries() const { return agentSeries_; }
    // The identification probe: the IMEI, or empty when the agent did not
    // answer; fills IMEI, AgentVersion and IsUIQ3.
    virtual QString GetIMEI() = 0;
    // Asks the agent to quit: ExitAgent with an empty payload and time-out 0;
    // the reply is not looked at.
    virtual void ExitAgent();

    // Gives the link up from any thread: the transaction waiting now and
    // every later one end at once with an empty reply, and the transport
    // cuts short what it waits for. For a link whose owner is going away
    // (the finder ending during a probe).
    void Abandon();
    bool Abandoned() const { return abandoned_; }

    // Lets a running handshake finish: returns at once when InHandshake is
    // clear, otherwise keeps the event queue running (at least one pass) until
    // Busy clears or timeoutMs * 17 div 1000 ticks pass.
    void WaitWhileBusy(qint32 timeoutMs);

    // Group (position 1), command (3) and sequence (after the payload, at
    // L + 7 where L is the length at 5) of a frame body without its markers;
    // a value beyond the end reads as 0.
    static void ParseReplyHeader(const QByteArray &body, quint16 &group, quint16 &command, quint16 &sequence);

    // The reply for request group/command/sequence carried by a received
    // frame (markers included), or false when the frame answers another
    // request or its length disagrees with its length field.
    static bool ReplyFromFrame(const QByteArray &frame, quint16 group, quint16 command, quint16 sequence,
                               QByteArray &reply);

    // The sequence number after `sequence`, never with 0x5A ("Z") as its low byte.
    static quint16 NextSequence(quint16 sequence);

    // Expires when the link is destroyed: whoever may outlive the link inside
    // a wait checks it before touching the link again.
    std::weak_ptr<const void> LifeToken() const { return life_; }

    // A complete frame waits in the hand-off slot.
    bool FrameWaiting() const;

protected:
    virtual void WriteFrame(const QByteArray &frame) = 0;
    virtual void WriteFrames(const QList<QByteArray> &frames);
    virtual void ResetReceiveSide() {}
    // Any thread, after Abandon: cut short the transport's own waits.
    virtual void AbandonTransport() {}

    // Reading thread: hand over a complete frame, markers included.
    void HandOverFrame(const QByteArray &frame);
    // The same for a caller already holding HandoffLock().
    void HandOverFrameLocked(const QByteArray &frame);
    std::mutex &HandoffLock() const { return handoffMutex_; }

private:
    bool TakeFrame(QByteArray &frame);
    // One request and its wait inside a transaction scope. False when the
    // link was destroyed meanwhile.
    bool TransactInScope(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs, QByteArray &reply,
                         QAbstractEventDispatcher *dispatcher, const std::weak_ptr<const void> &life);
    enum class TSeriesEnd { Done, AskAlone, LinkGone };
    // The series with requests in flight together; AskAlone when the agent
    // has just shown that it loses them.
    TSeriesEnd SendSeries(const QList<TAgentCall> &calls, QList<QByteArray> &replies,
                          QAbstractEventDispatcher *dispatcher, const std::weak_ptr<const void> &life);
    // Asks every call that has no reply yet, one at a time, in order.
    void AskAlone(const QList<TAgentCall> &calls, QList<QByteArray> &replies, QAbstractEventDispatcher *dispatcher,
                  const std::weak_ptr<const void> &life);
    // A reply's wait in ticks: timeoutMs * 17 div 1000, 5 ticks for 0.
    static qint32 ReplyDeadlineTicks(qint32 timeoutMs);
    bool FrameWaitingLocked() const { return frameFull_ || !frameQueue_.empty(); }
    // Before a transaction's first write: drop stale frames and partial
    // input, note who waits, and whether replies queue (a series) or replace
    // each other.
    void BeginWaiting(QAbstractEventDispatcher *dispatcher, bool queueReplies);
    void EndWaiting();
    // Holds the link busy and in a transaction for one request or series.
    // The wait runs the event queue, whose handlers may free the link (a
    // disconnect handler lets an IrDA link go): then it touches nothing.
    class TTransactionScope
    {
    public:
        explicit TTransactionScope(TBasicReader &link);
        ~TTransactionScope();
        TTransactionScope(const TTransactionScope &) = delete;
        TTransactionScope &operator=(const TTransactionScope &) = delete;

    private:
        TBasicReader &link_;
        std::weak_ptr<const void> life_;
        bool wasBusy_;
    };
    // One pass of a wait for a frame until `deadline`: the event queue when
    // the thread has one, else the hand-off's condition variable. False
    // when the link was destroyed meanwhile.
    bool WaitPass(const TickTimeout &deadline, QAbstractEventDispatcher *dispatcher,
                  const std::weak_ptr<const void> &life);

    std::shared_ptr<const int> life_;
    std::atomic<bool> abandoned_{false};
    TAgentSeries agentSeries_ = TAgentSeries::Untried;
    // The most requests the agent answered whole while they were in flight
    // together: the window of every series once it is Taken.
    int provenInFlight_ = 0;

    // Hand-off slot, shared with the reading thread under handoffMutex_.
    mutable std::mutex handoffMutex_;
    std::condition_variable frameArrived_;
    QByteArray frameSlot_;
    bool frameFull_ = false;
    // A series' replies, oldest first, while queueReplies_ is set.
    std::deque<QByteArray> frameQueue_;
    bool queueReplies_ = false;
    // The waiting thread's dispatcher, woken by a hand-over; null while no
    // transaction waits or when the waiting thread has none.
    QAbstractEventDispatcher *waiter_ = nullptr;
};

// Sets the link's Busy flag for the length of an operation that chains
// several requests and restores the value it found, on every exit. A null
// link, or a link destroyed meanwhile, is left alone.
class TBusyGuard
{
public:
    explicit TBusyGuard(TBasicReader *link);
    ~TBusyGuard();
    TBusyGuard(const TBusyGuard &) = delete;
    TBusyGuard &operator=(const TBusyGuard &) = delete;

private:
    TBasicReader *link_;
    std::weak_ptr<const void> life_;
    bool remembered_ = false;
};
