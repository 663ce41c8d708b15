// A series of requests in flight together: the line carries the next
// requests while the agent answers the first, and the replies are paired
// with their requests by sequence number as they come back in order. The
// frame protocol promises no more than one reply to one request, so the
// series is a bet on the agent that it first has to win.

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

    // A single request has nothing to travel with.
    if (agentSeries_ != TAgentSeries::Dropped && calls.size() > 1) {
        if (SendSeries(calls, replies, dispatcher, life) != TSeriesEnd::AskAlone)
            return;
    }
    AskAlone(calls, replies, dispatcher, life);
}

TBasicReader::TSeriesEnd TBasicReader::SendSeries(const QList<TAgentCall> &calls, QList<QByteArray> &replies,
                                                  QAbstractEventDispatcher *dispatcher,
                                                  const std::weak_ptr<const void> &life)
{
    BeginWaiting(dispatcher, true);

    QList<quint16> sequences(calls.size());
    qsizetype sent = 0;
    qsizetype oldest = 0;
    // The first of the requests sent together while the agent has not yet
    // shown that it takes them.
    qsizetype trialFrom = 0;
    bool anyReply = false;
    TickTimeout deadline;
    // Tops the requests in flight up to the window; false when the link
    // went away during the write.
    const auto sendMore = [&]() {
        if (agentSeries_ == TAgentSeries::Untried) {
            // Until the agent has answered a whole series no request joins
            // those in flight: one that reached an agent gone idle again
            // would be answered, and the replies lost before it would pass
            // for a noisy line's.
            if (oldest < sent)
                return true;
            // Requests answered whole while in flight together prove no
            // more than an agent with room for as many: no later series
            // keeps more of them in flight.
            const bool whole = std::none_of(replies.cbegin() + trialFrom, replies.cbegin() + sent,
                                            [](const QByteArray &reply) { return reply.isEmpty(); });
            if (sent - trialFrom >= 2 && whole) {
                agentSeries_ = TAgentSeries::Taken;
                provenInFlight_ = std::max(provenInFlight_, int(sent - trialFrom));
            }
            trialFrom = sent;
        }
        QList<QByteArray> frames;
        const int window = agentSeries_ == TAgentSeries::Taken ? provenInFlight_ : SeriesWindow;
        for (; sent < calls.size() && sent - oldest < window; ++sent) {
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
        return TSeriesEnd::LinkGone;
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
                anyReply = true;
                // Requests before it that are still waiting lost their replies.
                if (!advance(k + 1))
                    return TSeriesEnd::LinkGone;
                break;
            }
            continue;
        }
        if (abandoned_ || !Active)
            return TSeriesEnd::LinkGone;
        if (TimedOut(deadline)) {
            // The agent answered and then heard nothing of the requests that
            // had reached it meanwhile: it serves one at a time.
            if (agentSeries_ == TAgentSeries::Untried && anyReply) {
                agentSeries_ = TAgentSeries::Dropped;
                return TSeriesEnd::AskAlone;
            }
            if (!advance(oldest + 1))
                return TSeriesEnd::LinkGone;
            continue;
        }
        if (!WaitPass(deadline, dispatcher, life))
            return TSeriesEnd::LinkGone;
    }
    return TSeriesEnd::Done;
}

void TBasicReader::AskAlone(const QList<TAgentCall> &calls, QList<QByteArray> &replies,
                            QAbstractEventDispatcher *dispatcher, const std::weak_ptr<const void> &life)
{
    for (qsizetype k = 0; k < calls.size(); ++k) {
        if (!replies.at(k).isEmpty())
            continue;
        if (abandoned_ || !Active)
            return;
        const TAgentCall &call = calls.at(k);
        if (!TransactInScope(call.Request, call.Payload, call.TimeoutMs, replies[k], dispatcher, life))
            return;
    }
}
