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

// Read first on a new link (no contacts read before it has tried the agent
// with a long series), against an agent with room for one request beside the
// one it works on: the first series of the read asks for two replies only
// (the one folder below "My folders"), and no later series may keep more in
// flight than that. Every message the phone lists comes whole,
// and the read tells itself whole only then.
TEST_F(MessagesReadSeries, AnAgentThatKeepsOneRequestWhileBusyLosesNoMessageOfAReadFirstOnTheLink)
{
    PhoneDescription phone = MessagesPhone();
    // One message in the Inbox, so its count is a series of two as well.
    phone.messages.entries.removeIf([](const SimMessageEntry &e) {
        return e.id == 0x100101 || e.id == 0x100102 || e.id == 0x100103 || e.id == 0x100104;
    });
    phone.messages.Synthesize(msgSentId, 20, 90);
    QList<quint32> listed;
    for (const SimMessageEntry &e : phone.messages.entries) {
        if (e.entryType == 0x10000F6A && !e.newCommands)
            listed.append(e.id);
    }
    ASSERT_GE(listed.size(), 20);
    Begin(OlderModel, phone);
    sim->SetKeepOneRequestWhileBusy(true);
    bool whole = false;
    messages.OnReadWhole = [&whole] { whole = true; };
    EXPECT_TRUE(ReadEveryFolder());
    messages.OnReadWhole = nullptr;
    int came = 0;
    for (const quint32 id : std::as_const(listed)) {
        const TMessageData *entry = messages.FindEntry(qint32(id));
        const SimMessageEntry *onPhone = phone.messages.Find(id);
        if (entry && entry->State == 0 && entry->Message.Body == onPhone->body)
            ++came;
    }
    EXPECT_EQ(came, listed.size()) << "messages read whole of those the phone lists";
    EXPECT_TRUE(whole);
    EXPECT_EQ(messages.EntriesNotReadWhole, 0);
    EXPECT_EQ(sim->DroppedRequests(), 0u);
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
