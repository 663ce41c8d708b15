// The messages service's row of the link fault table (support/AgentChannelFaults.h).

#include "services/messages/phone/n7650msg.h"
#include "support/AgentChannelFaults.h"

namespace {

// Holds no state: the fault is the only thing that differs between runs.
class MessagesChannelFaults : public ::testing::TestWithParam<TLinkFault>
{
};

TEST_P(MessagesChannelFaults, ReadingAnEntryFailsAsALostLink)
{
    // Built anew for each fault, so nothing carries over from one to the next. The lambdas and the
    // channel pointer below refer to it, so it must outlive the call.
    T7650Messages messages;
    ExpectLostLink(GetParam(), {
                                   // Status "ok" and room for the entry's size.
                                   .Answer = QByteArray::fromHex("0001") + QByteArray(22, '\0'),
                                   .Attach = [&](TBasicReader *link) { messages.SetTransport(link); },
                                   .Request =
                                       [&] {
                                           qint32 size = -1;
                                           // Any status but msgStatusOk gives false; which one it
                                           // was is not passed on.
                                           return messages.ReadEntryDetails(4098, size) == msgStatusOk;
                                       },
                                   .Channel = &messages.AgentChannel(),
                               });
}

// A fault added to AllLinkFaults runs here with no change to this file.
INSTANTIATE_TEST_SUITE_P(AgentChannel, MessagesChannelFaults, ::testing::ValuesIn(AllLinkFaults), LinkFaultName);

} // namespace
