// The profiles service's row of the link fault table (support/AgentChannelFaults.h).

#include "services/profiles/SymbianProfileTypes.h"
#include "support/AgentChannelFaults.h"

namespace {

class ProfilesChannelFaults : public ::testing::TestWithParam<TLinkFault>
{
};

TEST_P(ProfilesChannelFaults, OpeningTheSessionFailsAsALostLink)
{
    // Declared outside the call because attaching the link, opening the session and checking the
    // channel must all work on this one object, which has to outlive them.
    TNokiaProfiles profiles;
    ExpectLostLink(GetParam(), {
                                   .Answer = QByteArray(2, '\0'), // status 0: open
                                   .Attach = [&](TBasicReader *link) { profiles.SetTransport(link); },
                                   .Request = [&] { return profiles.OpenSession(); },
                                   .Channel = &profiles.AgentChannel(),
                               });
}

// Runs the test once for each entry of AllLinkFaults, with LinkFaultName naming the cases.
INSTANTIATE_TEST_SUITE_P(AgentChannel, ProfilesChannelFaults, ::testing::ValuesIn(AllLinkFaults), LinkFaultName);

} // namespace
