// The Read button against the simulated agent: the phone's folders and
// messages come into the window, and a link lost halfway leaves the window
// unlocked with one error and the folders as they were; a read that met a
// failed reply keeps what the phone holds on the phone and says so.

#include "MessagesSimWindowRig.h"

#include "link/transport/AgentRequests.h"
#include "phonesim/SimBytes.h"
#include "shell/controls/WaitAnim.h"
#include "support/TestText.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/Messages.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTreeView>

namespace {

class MessagesReadTest : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        services.AskConfirmation = [](QWidget *, const QString &) { return false; };
        boxAnswer = QMessageBox::Ok;
        ASSERT_TRUE(Arrive("messages.json"));
    }

    // A request of that kind asked for the entry.
    bool AskedFor(TAgentRequest request, quint32 id) const
    {
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == request && frame.payload.size() >= 4 && SimBytes::GetBE32(frame.payload, 0) == id)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(MessagesReadTest, ReadAllFillsTheFoldersFromThePhone)
{
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FolderRows()->Cell(msgInboxId, TMessageFolderModel::ColumnTotal), QStringLiteral("0"));

    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(window->FolderRows()->Cell(msgInboxId, TMessageFolderModel::ColumnTotal), QStringLiteral("0"));
    EXPECT_GT(RequestsOf(AgentRequest::ReadMessageEntryInfo), 0);
    EXPECT_TRUE(AskedFor(AgentRequest::ReadMessageEntryInfo, 0x100100));

    // The new listing reads only what the computer does not know yet.
    sim->ClearRequests();
    window->ReadButtonLeftClick(window->Action("ReadNewItem"));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(AskedFor(AgentRequest::ReadMessageEntryInfo, 0x100100));
    EXPECT_NE(window->FolderRows()->Cell(msgInboxId, TMessageFolderModel::ColumnTotal), QStringLiteral("0"));

    // The list page's "current folder" reads that folder alone.
    TMessagesForm *list = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_EQ(list, window);
    EXPECT_EQ(list->ViewPage, 1);
    EXPECT_GT(list->VisibleMessageCount(), 0);
    sim->ClearRequests();
    list->ReadButtonLeftClick(list->Action("ReadFolderInfoItem"));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_GT(RequestsOf(AgentRequest::ReadMessageEntryInfo), 0);
}

TEST_F(MessagesReadTest, CurrentFolderOnTheFolderPageReadsTheFocusedFolder)
{
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    auto *grid = window->findChild<QTreeView *>(QStringLiteral("MsgFoldersGrid"));
    grid->setCurrentIndex(window->FolderRows()->IndexOfEntry(msgInboxId));
    sim->ClearRequests();
    window->ReadButtonLeftClick(window->Action("ReadFolderInfoItem"));
    EXPECT_TRUE(boxes.isEmpty());
    QList<quint32> asked;
    for (const SimFrame &frame : sim->Requests()) {
        if (frame.group == 6 && frame.payload.size() >= 4)
            asked.append(SimBytes::GetBE32(frame.payload, 0));
    }
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), quint32(msgInboxId));
    // Not the whole store: neither the root nor the local service is read.
    EXPECT_FALSE(asked.contains(quint32(msgRootId)));
    EXPECT_FALSE(asked.contains(quint32(msgLocalServiceId)));
}

TEST_F(MessagesReadTest, HangUpMidReadShowsOneErrorAndKeepsTheFolders)
{
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    T7650Messages *messages = PhoneMessages(*phone);
    ASSERT_NE(messages, nullptr);
    // The folders as an earlier read left them: on the phone.
    for (qint32 id : {msgInboxId, msgOutboxId, msgDraftsId, msgSentId})
        messages->FindEntry(id)->SetState(0);

    sim->HangUpAt(AgentRequest::ReadMessageEntryInfo, 3);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Error reading messages")});
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(!WaitAnimForm || !WaitAnimForm->isVisible());
    for (qint32 id : {msgOutboxId, msgDraftsId, msgSentId})
        EXPECT_EQ(messages->FindEntry(id)->State, 0) << id;
}

// Each Read command that lists the phone's folders again leaves a message the
// phone has lost only on the computer, in a user folder of "My folders" as in
// the Inbox, so that a restore does not take it for one still on the phone.
TEST_F(MessagesReadTest, MessagesDeletedOnThePhoneEndOnlyOnTheComputer)
{
    struct Row
    {
        const char *item;
        qint32 listedFolder; // the list page shown, or 0 for the folder page
        QList<qint32> localOnly;
    };
    // 0x100111 is the message of the user folder "Work" (0x100110); 0x100103
    // an Inbox message with its part 0x100104.
    const QList<quint32> deleted{0x100111, 0x100103, 0x100104};
    const Row rows[] = {{"ReadAllInfoItem", 0, {0x100111, 0x100103, 0x100104}},
                        {"ReadNewItem", 0, {0x100111, 0x100103}},
                        {"ReadFolderInfoItem", 0x100110, {0x100111}}};

    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    T7650Messages *messages = PhoneMessages(*phone);
    ASSERT_NE(messages, nullptr);
    const QList<SimMessageEntry> whole = sim->WithPhone([](PhoneDescription &p) { return p.messages.entries; });

    for (const Row &row : rows) {
        SCOPED_TRACE(row.item);
        sim->WithPhone([&](PhoneDescription &p) {
            p.messages.entries = whole;
            p.messages.Reindex();
        });
        ASSERT_EQ(ShowNode(phone->Nodes().MessagingNode), window);
        window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
        for (qint32 id : deleted) {
            ASSERT_NE(messages->FindEntry(id), nullptr) << std::hex << id;
            ASSERT_EQ(messages->FindEntry(id)->State, 0) << std::hex << id;
        }

        sim->WithPhone([&](PhoneDescription &p) {
            p.messages.entries.removeIf([&](const SimMessageEntry &e) { return deleted.contains(e.id); });
            p.messages.Reindex();
        });
        if (row.listedFolder != 0) {
            ASSERT_EQ(ShowNode(window->FindFolderNode(row.listedFolder)), window);
        }
        window->ReadButtonLeftClick(window->Action(row.item));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        for (qint32 id : row.localOnly)
            EXPECT_EQ(messages->FindEntry(id)->State, 1) << std::hex << id;
        for (qint32 id : {0x100110, 0x100100})
            EXPECT_EQ(messages->FindEntry(id)->State, 0) << std::hex << id;
    }
}

// A read that met one refused or lost reply: nothing the phone holds is shown
// as kept only on the computer, and the user is told that the read was not
// whole. The reply that fails is the last of its kind the read asks for the
// entry, the one the entry's read relies on (an earlier one may belong to a
// count that a later read makes good).
TEST_F(MessagesReadTest, AReplyThatFailsKeepsWhatThePhoneHoldsOnThePhoneAndIsTold)
{
    struct Row
    {
        const char *what;
        TAgentRequest request;
        qint32 entry;
        bool lost;        // the reply lost on the line, else refused
        bool refusesOn;   // the agent refuses every such request from then on
    };
    // A header refused once is asked again alone; one refused from then on
    // stays unread.
    const Row rows[] = {
        {"the local service's listing refused", AgentRequest::ReadMessageEntryHeader, msgLocalServiceId, false, false},
        {"the local service's listing lost", AgentRequest::ReadMessageEntryHeader, msgLocalServiceId, true, false},
        {"every entry from the Inbox's on refused", AgentRequest::ReadMessageEntryHeader, msgInboxId, false, true},
        {"a user folder's message refused", AgentRequest::ReadMessageEntryHeader, 0x100111, false, true},
        {"a message's body refused", AgentRequest::ReadMessageBody, 0x100100, false, false},
        {"a message's body lost", AgentRequest::ReadMessageBody, 0x100101, true, false},
    };
    const char *const items[] = {"ReadAllInfoItem", "ReadNewItem"};
    // The agent's refusal of a group 6 read: KErrNotReady.
    const QByteArray refused = QByteArray::fromHex("ffee");

    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    T7650Messages *messages = PhoneMessages(*phone);
    ASSERT_NE(messages, nullptr);
    // Far beyond a reply's way on a busy machine; a lost reply costs this.
    messages->Timeout = 2000;
    // The entries shown as kept only on the computer.
    const auto states = [messages] {
        QStringList localOnly;
        for (int i = 0; i < messages->GetCount(); ++i) {
            if (messages->GetEntry(i)->State == 1)
                localOnly << QString::number(messages->GetEntry(i)->Message.Id, 16);
        }
        localOnly.sort();
        return localOnly.join(u' ').toStdString();
    };

    for (const Row &row : rows) {
        for (const char *item : items) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(row.what), QLatin1String(item)).toStdString());
            // A whole read of the same kind first: what the phone holds.
            sim->ClearRequests();
            window->ReadButtonLeftClick(window->Action(item));
            ASSERT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
            const std::string whole = states();
            QList<quint32> asked;
            for (const SimFrame &frame : sim->Requests()) {
                if (frame.Request() == row.request && frame.payload.size() >= 4)
                    asked.append(SimBytes::GetBE32(frame.payload, 0));
            }
            const int occurrence = int(asked.lastIndexOf(quint32(row.entry))) + 1;
            if (occurrence == 0)
                continue; // this kind of read does not ask it again

            sim->ClearRequests();
            if (row.lost)
                sim->LoseReplyAt(row.request, occurrence);
            else
                sim->RefuseRequest(row.request, refused, occurrence, row.refusesOn ? 0 : 1);
            window->ReadButtonLeftClick(window->Action(item));
            sim->LoseReplyAt(row.request, 0);
            sim->RefuseRequest(row.request, refused, 0);

            EXPECT_EQ(states(), whole);
            EXPECT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
            EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("could not be read whole")))
                << boxes.value(0).toStdString();
            EXPECT_EQ(form->BusyCount(), 0);
            boxes.clear();
        }
    }
}
