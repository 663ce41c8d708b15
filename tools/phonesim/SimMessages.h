#pragma once
// The simulated agent's message requests (group 6 reads), answered from the
// phone description's message store: entry headers in pages, entry details,
// bodies in pages, address lists, sender and subject, attachment types,
// sending states, the SMS centres, and the Symbian 9 part requests (list,
// information, 1024-byte blocks). The layouts are in README.md.

class PhoneSim;

void InstallMessagesHandlers(PhoneSim &sim);
// The group 6 writes (SimMessagesWrite.cpp): entries, bodies, recipients,
// flags, dates, sending, and folders made, renamed, moved and copied; they
// change the store, so the reads above serve back what was written.
void InstallMessagesWriteHandlers(PhoneSim &sim);
