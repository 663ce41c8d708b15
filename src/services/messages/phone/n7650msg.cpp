// T7650Messages: the service object and its link.

#include "services/messages/phone/n7650msg.h"

#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/transport/BasicReader.h"

// Hands the service its link and tells whether it is usable: an attached link that is no longer
// alive is reported as none.
void T7650Messages::SetTransport(TBasicReader *transport)
{
    Channel.Attach(transport);
}

TBasicReader *T7650Messages::Transport() const
{
    return LinkAlive() ? Channel.Link() : nullptr;
}

bool T7650Messages::IsConnected() const
{
    return LinkAlive();
}

bool T7650Messages::IsSymbian9Phone() const
{
    return IsSymbian9Model(ModelNumber);
}

void T7650Messages::Clear()
{
    // Unqualified, this call would enter the override again without end.
    TMessageTree::Clear();
    Reader.ForgetEntriesNotRead();
}
