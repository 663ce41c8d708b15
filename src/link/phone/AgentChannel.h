#pragma once
// TAgentChannel: one service's way to the phone-side agent. The phone shares
// one link among all its services and may close it or hand them a new one at
// any time - also while a request of a service waits for its reply with the
// event queue running. The channel holds the service's view of that link and
// makes sure that a reply is only ever taken for the request that asked on
// the link the service still holds: a link that closed, went away or was
// replaced during the wait makes the request a lost link, whatever the old
// link may still hand over.

#include "link/transport/AgentRequests.h"
#include "link/transport/BasicReader.h"

#include <QByteArray>
#include <QList>

#include <memory>

class TBasicReader;

class TAgentChannel
{
public:
    // Takes the phone's link (not owned); null lets the current one go.
    void Attach(TBasicReader *link);
    void Detach() { Attach(nullptr); }

    // The link attached last while it exists (open or not); null otherwise.
    TBasicReader *Link() const;
    // A link is attached, exists and is open.
    bool Alive() const;

    // Sends the request and waits for its reply (the event queue keeps
    // running), at most timeoutMs (see TBasicReader::Transact). The reply
    // frame without markers, also kept as LastReply(); empty without a live
    // link, without a reply in time, and when the link closed, went away or
    // was replaced while the request waited. The last two set LinkLost().
    QByteArray Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs);
    // Requests sent together, replies paired with them in order (see
    // TBasicReader::TransactSeries): one reply per call, empty for each that
    // got none. A link that closed, went away or was replaced meanwhile
    // empties them all and sets LinkLost(). LastReply() is the last call's.
    QList<QByteArray> RequestSeries(const QList<TAgentCall> &calls);
    // The agent of the live link has answered a whole series sent together
    // (and later series keep no more in flight than it took). Only then may
    // a request that moves the agent on (to the next item, out of an open
    // entry) travel in a series behind the reads that need it where it is:
    // such a series loses a reply only as an empty one, while a series still
    // on trial asks the requests that lost theirs again after the rest.
    bool SeriesTaken() const { return Alive() && link_->AgentSeries() == TAgentSeries::Taken; }
    // The reply of the last request; empty when it got none.
    const QByteArray &LastReply() const { return lastReply_; }

    // A request found no live link, or its link closed or changed under it,
    // since ResetLinkLost: the operation that made it cannot go on.
    bool LinkLost() const { return linkLost_; }
    void ResetLinkLost() { linkLost_ = false; }

private:
    TBasicReader *link_ = nullptr;
    std::weak_ptr<const void> life_;
    QByteArray lastReply_;
    bool linkLost_ = false;
};
