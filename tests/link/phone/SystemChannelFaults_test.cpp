// The system service's row of the link fault table (support/AgentChannelFaults.h).

#include "link/phone/n7650sys.h"
#include "support/AgentChannelFaults.h"

namespace {

class SystemChannelFaults : public ::testing::TestWithParam<TLinkFault>
{
};

TEST_P(SystemChannelFaults, AProbeFailsAsALostLink)
{
    T7650System sys;
    ExpectLostLink(GetParam(), {
                                   // Accepted: also the handshake a new link gets.
                                   .Answer = QByteArray::fromHex("0001"),
                                   .Attach = [&](TBasicReader *link) { sys.Attach(link); },
                                   .Request = [&] { return sys.Probe(false); },
                                   .Channel = &sys.AgentChannel(),
                               });
}

INSTANTIATE_TEST_SUITE_P(AgentChannel, SystemChannelFaults, ::testing::ValuesIn(AllLinkFaults), LinkFaultName);

} // namespace
