#pragma once
// Test failures show an agent request as "group/command" rather than as raw
// bytes; include it in a test that compares requests or lists of them.

#include "link/transport/AgentRequests.h"

#include <ostream>

inline void PrintTo(const TAgentRequest &request, std::ostream *out)
{
    *out << request.Group << '/' << request.Command;
}
