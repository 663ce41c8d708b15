// Reading messages with requests in flight together: an agent that takes
// them and one that serves one request at a time give the same tree, and a
// reply lost on the way keeps no message as if it were whole.

#include "MessagesReadRig.h"

#include "link/transport/BasicReader.h"
#include "support/LostReplyCase.h"

#include <QBuffer>

namespace {

// The described phone (short messages, an e-mail with copies and subject,
// attachments, a BIO message) and more short messages in the Inbox than
// one series counts.
PhoneDescription SeriesPhone()
{
    PhoneDescription phone = MessagesPhone();
    phone.messages.Synthesize(msgInboxId, 40, 90);
    return phone;
}

class MessagesReadSeries : public MessagesRig
{
protected:
    // The whole tree as its cache file holds it.
    QByteArray Tree() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(messages.SaveToDevice(buffer));
        return buffer.data();
    }

    bool ReadEveryFolder()
    {
        return messages.ReadAll([](const QString &, int, int, int, bool &) {});
    }
};

TEST_F(MessagesReadSeries, TheSameTreeWhetherTheAgentTakesRequestsTogetherOrOneAtATime)
{
    QByteArray together;
    for (const bool oneAtATime : {false, true}) {
        SCOPED_TRACE(oneAtATime ? "one at a time" : "together");
        Begin(OlderModel, SeriesPhone());
        sim->SetOneRequestAtATime(oneAtATime);
        ASSERT_TRUE(ReadEveryFolder());
        const TMessageData *mail = messages.FindEntry(0x100101);
        ASSERT_NE(mail, nullptr);
        EXPECT_EQ(mail->Message.Subject, QStringLiteral("Report Q2"));
        EXPECT_EQ(mail->Message.BccList, QStringList{QStringLiteral("audit@example.com")});
        ASSERT_NE(messages.FindEntry(0x200000 + 39), nullptr);
        if (oneAtATime) {
            EXPECT_EQ(link->AgentSeries(), TAgentSeries::Dropped);
            EXPECT_GT(sim->DroppedRequests(), 0u);
            EXPECT_EQ(Tree(), together);
        } else {
            EXPECT_EQ(link->AgentSeries(), TAgentSeries::Taken);
            together = Tree();
        }
        TearDown();
        sim.reset();
        link.reset();
        messages.Clear();
    }
}

// A content reply lost in a series leaves its message out of the tree; a
// lost reply of the count's series is asked again alone, and the read is
// whole.
TEST_F(MessagesReadSeries, AReplyLostInASeriesKeepsNoMessageAsIfWhole)
{
    const LostReplyCase cases[] = {
        {"a header of the count", AgentRequest::ReadMessageEntryHeader, 5, true},
        {"details of the count", AgentRequest::ReadMessageEntryInfo, 7, true},
        {"a body", AgentRequest::ReadMessageBody, 6, false},
        {"a sender", AgentRequest::ReadMessageSender, 9, false},
        {"a To list", AgentRequest::ReadMessageToList, 12, false},
        {"a sending state", AgentRequest::ReadMessageSendingState, 20, false},
    };
    QByteArray whole;
    {
        Begin(OlderModel, SeriesPhone());
        bool cancelled = false;
        ASSERT_TRUE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
        whole = Tree();
        TearDown();
        sim.reset();
        link.reset();
        messages.Clear();
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Begin(OlderModel, SeriesPhone());
        // Far beyond a reply's way on a busy machine; a lost one costs this.
        messages.Timeout = 2000;
        sim->LoseReplyAt(c.Lost, c.Occurrence);
        bool cancelled = false;
        EXPECT_TRUE(messages.ReadFolder(msgInboxId, nullptr, cancelled));
        if (c.Whole) {
            EXPECT_EQ(Tree(), whole);
        } else {
            const QList<quint32> asked = IdsAskedBy(c.Lost);
            ASSERT_GE(asked.size(), c.Occurrence);
            const qint32 lost = qint32(asked.at(c.Occurrence - 1));
            EXPECT_EQ(messages.FindEntry(lost), nullptr) << std::hex << lost;
            // Every other message is there, whole.
            EXPECT_NE(messages.FindEntry(lost == 0x200000 ? 0x200001 : 0x200000), nullptr);
        }
        TearDown();
        sim.reset();
        link.reset();
        messages.Clear();
    }
}

} // namespace
