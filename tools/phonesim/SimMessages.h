#pragma once
// The simulated agent's message requests (group 6 reads), answered from the
// phone description's message store: entry headers in pages, entry details,
// bodies in pages, address lists, sender and subject, attachment types,
// sending states, the SMS centres, and the Symbian 9 part requests (list,
// information, 1024-byte blocks). The layouts are in README.md.

#include "phonesim/PhoneSim.h"

// What the reading and the writing handlers share: the status of a request
// that was done or found nothing, and the store they serve.
namespace SimMessageReplies {

constexpr quint16 Done = 1;
constexpr quint16 Missing = 0;

inline SimMessagesStore &Store(const SimRequest &rq)
{
    return rq.phone.messages;
}

} // namespace SimMessageReplies

void InstallMessagesHandlers(PhoneSim &sim);
// The group 6 writes (SimMessagesWrite.cpp): entries, bodies, recipients,
// flags, dates, sending, and folders made, renamed, moved and copied; they
// change the store, so the reads above serve back what was written.
void InstallMessagesWriteHandlers(PhoneSim &sim);
