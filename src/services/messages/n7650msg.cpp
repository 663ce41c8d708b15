// T7650Messages: the service object, its link and its single requests.

#include "services/messages/n7650msg.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/transport/BasicReader.h"

void T7650Messages::SetTransport(TBasicReader *transport)
{
    Link = transport;
    // The weak token tells when the reader is gone without keeping it alive; it must be replaced
    // together with the pointer.
    LinkLife = transport ? transport->LifeToken() : std::weak_ptr<const void>();
}

TBasicReader *T7650Messages::Transport() const
{
    return LinkAlive() ? Link : nullptr;
}

bool T7650Messages::LinkAlive() const
{
    // The order matters: Link may be dereferenced only after the token shows that the reader still
    // exists.
    return Link && !LinkLife.expired() && Link->Active;
}

bool T7650Messages::IsConnected() const
{
    return LinkAlive();
}

bool T7650Messages::IsSymbian9Phone() const
{
    return IsSymbian9Model(ModelNumber);
}

QByteArray T7650Messages::Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs)
{
    // Cleared first, so without a live link the answer is empty and not the previous reply.
    LastReply.clear();
    if (LinkAlive())
        Link->Transact(request, payload, timeoutMs, LastReply);
    return LastReply;
}
