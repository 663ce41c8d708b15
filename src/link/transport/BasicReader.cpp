// The agent link's base: frames, sequence numbers, reply matching, the
// transaction wait and the frame hand-off from the reading thread.

#include "link/transport/BasicReader.h"

#include "link/core/Converters.h"
#include "link/core/Guarded.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <chrono>

namespace {

constexpr char kStartMarker[] = "XXXX";
constexpr char kEndMarker[] = "ZZZZ";
// The marker arrays also hold a terminating zero, so copies go by this count and not by their
// size.
constexpr qsizetype kMarkerSize = 4;
constexpr qint32 kZeroTimeoutTicks = 5;

// Multiplies in 64 bits, so a large time-out cannot overflow, and caps before narrowing. The
// division rounds down: 2000 ms gives 34 ticks before the cap, 59 ms gives 1, and 58 ms or less
// gives 0.
qint32 TimeoutTicks(qint32 timeoutMs)
{
    return qint32(std::min<qint64>(qint64(timeoutMs) * 17 / 1000, MaxTimeoutTicks));
}

} // namespace

QByteArray AgentFrame(quint16 group, quint16 command, const QByteArray &payload, quint16 sequence)
{
    if (payload.size() > MaxAgentPayload)
        return {};
    const qsizetype length = payload.size();
    // The buffer starts uninitialized, so the writes below must cover every byte. With a 3-byte
    // payload the frame is 19 bytes: header up to 9, payload at 10, sequence at 13, end marker at
    // 15.
    QByteArray frame(length + AgentFrameOverhead, Qt::Uninitialized);
    char *out = frame.data();
    std::copy_n(kStartMarker, kMarkerSize, out);
    qToBigEndian<quint16>(group, out + 4);
    qToBigEndian<quint16>(command, out + 6);
    qToBigEndian<quint16>(quint16(length), out + 8);
    std::copy_n(payload.constData(), length, out + 10);
    qToBigEndian<quint16>(sequence, out + 10 + length);
    std::copy_n(kEndMarker, kMarkerSize, out + 12 + length);
    return frame;
}

// ---- TBasicReader ------------------------------------------------------------

TBasicReader::TBasicReader() : life_(std::make_shared<const int>(0)) {}

TBasicReader::~TBasicReader() = default;

void TBasicReader::DoDisconnect()
{
    // Cleared before the handler runs, so a handler or a wait that looks at the link already finds
    // it closed.
    Active = false;
    if (OnDisconnect)
        OnDisconnect(this);
}

void TBasicReader::Close()
{
    Active = false;
}

// The exchange remembers the earlier Busy value, so a transaction inside a longer operation leaves
// the flag set when it ends.
TBasicReader::TTransactionScope::TTransactionScope(TBasicReader &link)
    : link_(link), life_(link.life_), wasBusy_(link.Busy.exchange(true))
{
    link.InTransaction = true;
}

TBasicReader::TTransactionScope::~TTransactionScope()
{
    if (life_.expired())
        return;
    // The dispatcher pointer goes first, while InTransaction still keeps another transaction from
    // starting its own wait.
    link_.EndWaiting();
    link_.Busy = wasBusy_;
    link_.InTransaction = false;
}

void TBasicReader::Transact(quint16 group, quint16 command, const QByteArray &payload, qint32 timeoutMs,
                            QByteArray &reply)
{
    reply.clear();
    // These checks must come before the scope is built: a refused nested call would otherwise run
    // the scope's destructor, which ends the outer wait and clears its InTransaction.
    if (!Active || InTransaction || abandoned_ || payload.size() > MaxAgentPayload)
        return;

    // The wait may free this link: from then on nothing here touches it.
    const std::weak_ptr<const void> life = life_;
    const TTransactionScope transaction(*this);
    TransactInScope({group, command}, payload, timeoutMs, reply,
                    QAbstractEventDispatcher::instance(QThread::currentThread()), life);
}

// True means only that the link still exists. The reply tells the rest: it stays empty after a
// time-out, a close or an abandon.
bool TBasicReader::TransactInScope(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs,
                                   QByteArray &reply, QAbstractEventDispatcher *dispatcher,
                                   const std::weak_ptr<const void> &life)
{
    reply.clear();
    if (!Active || abandoned_)
        return true;
    Sequence = NextSequence(Sequence);
    const quint16 sequence = Sequence;
    const QByteArray frame = AgentFrame(request, payload, sequence);

    // Must precede the write: a quick reply can be handed over while WriteFrame still runs, and
    // clearing the slot afterwards would lose it.
    BeginWaiting(dispatcher, false);
    try {
        WriteFrame(frame);
    } catch (...) {
        // Not reported: without a reply the wait ends by time-out.
    }
    if (life.expired())
        return false;

    TickTimeout deadline;
    StartTimeout(deadline, ReplyDeadlineTicks(timeoutMs));
    for (;;) {
        QByteArray received;
        // Frames are taken before the deadline is checked, so a reply that arrived during the last
        // pass still counts.
        if (TakeFrame(received)) {
            bool matched = false;
            Guarded("TBasicReader.ReplyFromFrame", [&] {
                matched = ReplyFromFrame(received, request.Group, request.Command, sequence, reply);
            });
            if (matched)
                return true;
            // A frame that answers something else is dropped, and the wait goes on under the same
            // deadline.
            reply.clear();
            continue;
        }
        if (TimedOut(deadline) || abandoned_)
            return true;
        // The link went away while we waited (its close notice ran during a
        // pass): no reply can come, so the caller hears of it at once.
        if (!Active)
            return true;
        if (!WaitPass(deadline, dispatcher, life))
            return false;
    }
}

void TBasicReader::BeginWaiting(QAbstractEventDispatcher *dispatcher, bool queueReplies)
{
    // A stale frame or half-assembled input belongs to an earlier request.
    std::lock_guard lock(handoffMutex_);
    frameSlot_.clear();
    frameFull_ = false;
    frameQueue_.clear();
    queueReplies_ = queueReplies;
    waiter_ = dispatcher;
    // Runs with the mutex held, and that mutex is not recursive: an override must not lock
    // HandoffLock() again.
    ResetReceiveSide();
}

void TBasicReader::EndWaiting()
{
    std::lock_guard lock(handoffMutex_);
    // Cleared under the lock that hand-overs hold while they call wakeUp, so none uses the
    // dispatcher after the wait has ended.
    waiter_ = nullptr;
    queueReplies_ = false;
    frameQueue_.clear();
}

bool TBasicReader::WaitPass(const TickTimeout &deadline, QAbstractEventDispatcher *dispatcher,
                            const std::weak_ptr<const void> &life)
{
    const qint64 bound = NextPassMs(deadline);
    if (dispatcher) {
        try {
            ProcessMessagesPass(bound);
        } catch (...) {
            // A failing handler must not end the wait for this reply.
        }
        return !life.expired();
    }
    std::unique_lock lock(handoffMutex_);
    // The predicate is tested under the lock before sleeping, so a frame handed over just before
    // this call is not missed.
    frameArrived_.wait_for(lock, std::chrono::milliseconds(bound),
                           [this] { return FrameWaitingLocked() || abandoned_; });
    return true;
}

void TBasicReader::WriteFrames(const QList<QByteArray> &frames)
{
    for (const QByteArray &frame : frames)
        WriteFrame(frame);
}

qint32 TBasicReader::ReplyDeadlineTicks(qint32 timeoutMs)
{
    return timeoutMs <= 0 ? kZeroTimeoutTicks : TimeoutTicks(timeoutMs);
}

void TBasicReader::Abandon()
{
    {
        std::lock_guard lock(handoffMutex_);
        // Set under the lock so that a waiter cannot test the predicate, miss this change and then
        // sleep through the notification.
        abandoned_ = true;
        if (waiter_)
            waiter_->wakeUp();
    }
    frameArrived_.notify_all();
    // Called after the lock is released, so an override may take HandoffLock() itself.
    AbandonTransport();
}

void TBasicReader::ExitAgent()
{
    QByteArray reply;
    Transact(AgentRequest::ExitAgent, QByteArray(), 0, reply);
}

void TBasicReader::WaitWhileBusy(qint32 timeoutMs)
{
    if (!InHandshake)
        return;
    const std::weak_ptr<const void> life = life_;
    TickTimeout timeout;
    StartTimeout(timeout, TimeoutTicks(timeoutMs));
    do {
        Guarded("TBasicReader.ProcessMessages",
                [&] { ProcessMessagesPass(NextPassMs(timeout)); });
        // A handler run by the pass may have destroyed the link, so this comes before Busy is
        // read.
        if (life.expired())
            return;
    } while (Busy && !TimedOut(timeout));
}

void TBasicReader::ParseReplyHeader(const QByteArray &body, quint16 &group, quint16 &command, quint16 &sequence)
{
    group = GetBE16(body, 1);
    command = GetBE16(body, 3);
    // Positions count from 1. With a 3-byte payload at 7 to 9, the sequence is at 3 + 7 = 10.
    sequence = GetBE16(body, qsizetype(GetBE16(body, 5)) + 7);
}

bool TBasicReader::ReplyFromFrame(const QByteArray &frame, quint16 group, quint16 command, quint16 sequence,
                                  QByteArray &reply)
{
    if (frame.size() < AgentFrameOverhead)
        return false;
    const QByteArray body = frame.mid(kMarkerSize, frame.size() - 2 * kMarkerSize);
    // A body that disagrees with its own length field would put the sequence
    // and the payload in the wrong place.
    if (body.size() != qsizetype(GetBE16(body, 5)) + AgentFrameOverhead - 2 * kMarkerSize)
        return false;
    quint16 replyGroup = 0;
    quint16 replyCommand = 0;
    quint16 replySequence = 0;
    ParseReplyHeader(body, replyGroup, replyCommand, replySequence);
    // Compared as 32-bit numbers: command 65535 has no reply command.
    if (replyGroup != group || quint32(replyCommand) != quint32(command) + 1 || replySequence != sequence)
        return false;
    // Drops the sequence but keeps the six header bytes, so a matched reply is never empty, even
    // without payload. Callers rely on this to read an empty reply as none.
    reply = body.first(body.size() - 2);
    return true;
}

// The low byte stands right before the end marker, where a "Z" would make "ZZZZ" appear one byte
// early. So 0x0159 is followed by 0x015B; 0xFFFF wraps to 0.
quint16 TBasicReader::NextSequence(quint16 sequence)
{
    ++sequence;
    if ((sequence & 0xFF) == 0x5A)
        ++sequence;
    return sequence;
}

bool TBasicReader::FrameWaiting() const
{
    std::lock_guard lock(handoffMutex_);
    return FrameWaitingLocked();
}

void TBasicReader::HandOverFrame(const QByteArray &frame)
{
    std::lock_guard lock(handoffMutex_);
    HandOverFrameLocked(frame);
}

void TBasicReader::HandOverFrameLocked(const QByteArray &frame)
{
    if (queueReplies_) {
        frameQueue_.push_back(frame);
    } else {
        frameSlot_ = frame;
        frameFull_ = true;
    }
    // Both kinds of waiter are signalled, since a thread with a dispatcher does not sleep on the
    // condition variable.
    if (waiter_)
        waiter_->wakeUp();
    frameArrived_.notify_one();
}

// Never waits for a frame: it returns false at once when there is none, and the caller decides
// whether to make another pass.
bool TBasicReader::TakeFrame(QByteArray &frame)
{
    std::lock_guard lock(handoffMutex_);
    if (!frameQueue_.empty()) {
        frame = std::move(frameQueue_.front());
        frameQueue_.pop_front();
        return true;
    }
    if (!frameFull_)
        return false;
    frame = std::move(frameSlot_);
    frameSlot_.clear();
    frameFull_ = false;
    return true;
}

// ---- TBusyGuard --------------------------------------------------------------

TBusyGuard::TBusyGuard(TBasicReader *link) : link_(link)
{
    if (!link_)
        return;
    life_ = link_->LifeToken();
    // Guards nest: an inner one finds true and puts true back, so only the outermost restores the
    // idle state.
    remembered_ = link_->Busy.exchange(true);
}

TBusyGuard::~TBusyGuard()
{
    if (link_ && !life_.expired())
        link_->Busy = remembered_;
}
