// The calendar service's row of the link fault table (support/AgentChannelFaults.h).

#include "services/calendar/phone/n7650agn.h"
#include "support/AgentChannelFaults.h"

namespace {

// Runs the opening of the agenda once for each fault in the shared table, through hooks that
// attach the link and send the request.
class CalendarChannelFaults : public ::testing::TestWithParam<TLinkFault>
{
};

TEST_P(CalendarChannelFaults, OpeningTheAgendaFailsAsALostLink)
{
    // Must outlive the call below: both lambdas and the channel pointer refer to it.
    T7650Calendar calendar(nullptr);
    ExpectLostLink(GetParam(), {
                                   .Answer = QByteArray(2, '\0'), // status 0: open
                                   .Attach = [&](TBasicReader *link) { calendar.SetTransport(link); },
                                   .Request = [&] { return calendar.OpenAgenda() == 0; },
                                   .Channel = &calendar.AgentChannel(),
                               });
}

// A fault added to AllLinkFaults becomes another case here with no edit.
INSTANTIATE_TEST_SUITE_P(AgentChannel, CalendarChannelFaults, ::testing::ValuesIn(AllLinkFaults), LinkFaultName);

} // namespace
