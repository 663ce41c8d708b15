// The contacts service's row of the link fault table (support/AgentChannelFaults.h).

#include "contacts/phone/n7650pbk.h"
#include "support/AgentChannelFaults.h"

namespace {

// Runs the opening of the contacts database once per fault in the shared table; the fixture only
// carries the fault, and ExpectLostLink drives the service through the callbacks given to it.
class ContactsChannelFaults : public ::testing::TestWithParam<TLinkFault>
{
};

TEST_P(ContactsChannelFaults, OpeningTheDatabaseFailsAsALostLink)
{
    // Must outlive the call below, whose lambdas and channel pointer refer to it.
    T7650Phonebook book;
    // Request reports success only for a result of 0, so any other code counts as a failed open.
    ExpectLostLink(GetParam(), {
                                   .Answer = QByteArray(2, '\0'), // open
                                   .Attach =
                                       [&](TBasicReader *link) {
                                           // A null link asks for the transport to be detached.
                                           if (link)
                                               book.AttachTransport(link, 0);
                                           else
                                               book.DetachTransport();
                                       },
                                   .Request = [&] { return book.OpenDatabase() == 0; },
                                   .Channel = &book.AgentChannel(),
                               });
}

// A fault added to AllLinkFaults gets its own test here without further change.
INSTANTIATE_TEST_SUITE_P(AgentChannel, ContactsChannelFaults, ::testing::ValuesIn(AllLinkFaults), LinkFaultName);

} // namespace
