// A service's requests to the agent, guarded against a link that changes
// under a request's wait.

#include "link/phone/AgentChannel.h"

#include "link/transport/BasicReader.h"

void TAgentChannel::Attach(TBasicReader *link)
{
    link_ = link;
    life_ = link ? link->LifeToken() : std::weak_ptr<const void>();
}

TBasicReader *TAgentChannel::Link() const
{
    return link_ && !life_.expired() ? link_ : nullptr;
}

bool TAgentChannel::Alive() const
{
    const TBasicReader *link = Link();
    return link && link->Active;
}

QByteArray TAgentChannel::Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
{
    lastReply_.clear();
    if (!Alive()) {
        linkLost_ = true;
        return lastReply_;
    }
    // The wait runs the event queue: the link may close or be destroyed, or
    // the phone may hand over a new one, before the transaction returns. An
    // old link can still deliver the reply it was waiting for; it answers
    // nothing this service holds any more. Nor is the reply of a request
    // that went out on the new link meanwhile.
    TBasicReader *const link = link_;
    const std::weak_ptr<const void> life = life_;
    QByteArray reply;
    link->Transact(request, payload, timeoutMs, reply);
    if (life.expired() || link_ != link || !link->Active) {
        linkLost_ = true;
        reply.clear();
    }
    lastReply_ = reply;
    return lastReply_;
}

QList<QByteArray> TAgentChannel::RequestSeries(const QList<TAgentCall> &calls)
{
    lastReply_.clear();
    QList<QByteArray> replies(calls.size());
    if (!Alive()) {
        linkLost_ = true;
        return replies;
    }
    // As with one request: what the series' link hands back after it went
    // away or was replaced answers nothing this service holds.
    TBasicReader *const link = link_;
    const std::weak_ptr<const void> life = life_;
    link->TransactSeries(calls, replies);
    if (life.expired() || link_ != link || !link->Active) {
        linkLost_ = true;
        replies = QList<QByteArray>(calls.size());
    }
    if (!replies.isEmpty())
        lastReply_ = replies.constLast();
    return replies;
}
