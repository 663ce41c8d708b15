// A series of requests in flight together: the line carries the next
// requests while the agent answers the first, and the replies are paired
// with their requests by sequence number as they come back in order.

#include "link/transport/BasicReader.h"

#include "link/core/Guarded.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <algorithm>

void TBasicReader::TransactSeries(const QList<TAgentCall> &calls, QList<QByteArray> &replies)
{
    replies = QList<QByteArray>(calls.size());
    const bool framable = std::all_of(calls.cbegin(), calls.cend(),
                                      [](const TAgentCall &call) { return call.Payload.size() <= MaxAgentPayload; });
    if (calls.isEmpty() || !Active || InTransaction || abandoned_ || !framable)
        return;

    const std::weak_ptr<const void> life = life_;
    const TTransactionScope transaction(*this);

    QAbstractEventDispatcher *const dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    BeginWaiting(dispatcher, true);

    QList<quint16> sequences(calls.size());
    qsizetype sent = 0;
    qsizetype oldest = 0;
    TickTimeout deadline;
    // Tops the requests in flight up to the window; false when the link
    // went away during the write.
    const auto sendMore = [&]() {
        QList<QByteArray> frames;
        for (; sent < calls.size() && sent - oldest < SeriesWindow; ++sent) {
            Sequence = NextSequence(Sequence);
            sequences[sent] = Sequence;
            const TAgentCall &call = calls.at(sent);
            frames.append(AgentFrame(call.Request, call.Payload, Sequence));
        }
        if (frames.isEmpty())
            return true;
        try {
            WriteFrames(frames);
        } catch (...) {
            // Not reported: without replies the waits end by time-out.
        }
        return !life.expired();
    };
    // The oldest request still waiting is now `next`: top the window up and
    // start its deadline. False when the link went away during the write.
    const auto advance = [&](qsizetype next) {
        oldest = next;
        if (!sendMore())
            return false;
        if (oldest < calls.size())
            StartTimeout(deadline, ReplyDeadlineTicks(calls.at(oldest).TimeoutMs));
        return true;
    };

    if (!advance(0))
        return;
    while (oldest < calls.size()) {
        QByteArray received;
        if (TakeFrame(received)) {
            for (qsizetype k = oldest; k < sent; ++k) {
                const TAgentCall &call = calls.at(k);
                bool matched = false;
                Guarded("TBasicReader.ReplyFromFrame", [&] {
                    matched = ReplyFromFrame(received, call.Request.Group, call.Request.Command, sequences.at(k),
                                             replies[k]);
                });
                if (!matched) {
                    replies[k].clear();
                    continue;
                }
                // Requests before it that are still waiting lost their replies.
                if (!advance(k + 1))
                    return;
                break;
            }
            continue;
        }
        if (abandoned_ || !Active)
            return;
        if (TimedOut(deadline)) {
            if (!advance(oldest + 1))
                return;
            continue;
        }
        if (!WaitPass(deadline, dispatcher, life))
            return;
    }
}
