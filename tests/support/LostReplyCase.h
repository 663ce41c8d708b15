#pragma once
// One row of a table of reads that lose a reply on the line: the request
// whose reply is lost and which of its occurrences, and whether the read
// still comes out whole (the request was asked again on its own).

#include "link/transport/AgentRequests.h"

struct LostReplyCase
{
    const char *Name;
    TAgentRequest Lost;
    int Occurrence;
    bool Whole;
};
