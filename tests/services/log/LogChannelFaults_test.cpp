// The event log service's row of the link fault table (support/AgentChannelFaults.h).

#include "services/log/n7650log.h"
#include "support/AgentChannelFaults.h"

namespace {

// Runs the log's event count once for each fault in AllLinkFaults, handing the shared helper the
// answer, the attach step and the request as callbacks around one fresh log.
class LogChannelFaults : public ::testing::TestWithParam<TLinkFault>
{
};

TEST_P(LogChannelFaults, CountingTheEventsFailsAsALostLink)
{
    T7650Log log;
    // The request reports success only for exactly 5, the value of 0x0005.
    ExpectLostLink(GetParam(), {
                                   .Answer = QByteArray::fromHex("0005"), // five events
                                   .Attach = [&](TBasicReader *link) { log.SetTransport(link); },
                                   .Request = [&] { return log.ReadCount() == 5; },
                                   .Channel = &log.AgentChannel(),
                               });
}

INSTANTIATE_TEST_SUITE_P(AgentChannel, LogChannelFaults, ::testing::ValuesIn(AllLinkFaults), LinkFaultName);

} // namespace
