#pragma once
// The simulated agent's contacts requests (group 3), answered from the
// phone description's contacts book: the database bracket, caller groups,
// contact identifier pages, contact headers and fields, speed dials and the
// database's information and size; and the requests that write the database
// back (SimContactsWrite.cpp). The layouts are in README.md.

class PhoneSim;

// Both the reading and the writing requests.
void InstallContactsHandlers(PhoneSim &sim);
void InstallContactsWriteHandlers(PhoneSim &sim);
