// The phone's message events reaching the real messages window against the
// simulated agent: new messages, messages moved into Sent and messages gone
// from Sent; and that a window that is gone or shows another phone leaves
// the events queued for a window that shows their phone.

#include "MessagesListSimRig.h"

#include "phonesim/SimBytes.h"
#include "services/messages/phone/EventsThread.h"
#include "support/TestText.h"
#include "windows/messages/MessageEventHandlers.h"
#include "windows/messages/MessageListModel.h"

#include <QAction>
#include <QMessageBox>

namespace {

// Drives message events from the simulated phone to the open messages window and checks what they
// leave behind: the desktop's message tree, the window's list and the requests sent back to the
// phone. A test first changes the phone's store and then reports the change with Deliver, because
// an event carries only its kind, an id and folder numbers. The handling follows later, so a test
// waits until the event queue is empty before it looks at the results. Where an event must be left
// alone there is no change to wait for, so the test waits for whole passes of the events thread
// instead.
class MessageEventsWindowTest : public MessagesListSimRig
{
protected:
    void SetUp() override
    {
        MessagesListSimRig::SetUp();
        // Without a phone the pointer stays null; the tests open a folder window and assert on it
        // before they use the pointer.
        if (phone)
            messages = PhoneMessages(*phone);
    }

    // Writes to the simulated phone's store alone. The desktop learns of the message when an event
    // for it is delivered, or when the folder is read after the call.
    void AddOnPhone(quint32 id, quint32 folder, const QString &description, const QDateTime &date)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            SimMessageEntry sms;
            sms.id = id;
            sms.parent = folder;
            sms.entryType = kSimMessageType;
            sms.mtm = kSimSmsMtm;
            sms.unread = true;
            sms.description = description;
            sms.body = description;
            sms.date = date;
            p.messages.Add(sms);
        });
    }

    // The id must already be in the simulated store, as the result of Find is used unchecked.
    // Reindex follows because the entry's parent was changed directly, behind the store's back.
    void MoveOnPhone(quint32 id, quint32 folder)
    {
        sim->WithPhone([&](PhoneDescription &p) {
            p.messages.Find(id)->parent = folder;
            p.messages.Reindex();
        });
    }

    // The phone reports the event; the service polls and hands it over at
    // once rather than a second later.
    void Deliver(quint16 kind, quint32 id, quint32 folder, quint32 oldFolder = 0)
    {
        // The kinds used here are 1 for a new message, 2 for one gone from Sent and 3 for one
        // moved into Sent. Just the last of these passes an old folder.
        sim->WithPhone([&](PhoneDescription &p) { p.messages.events.append({kind, id, folder, oldFolder}); });
        messages->Poll();
        messages->HandOverEvents();
    }

    // The events thread has looked at its list twice more, so every event
    // queued before was offered to whatever handler there is.
    bool PassesOver()
    {
        // Two more passes are needed, not one: the next count may belong to a pass that was
        // already under way when the event was queued. If the count is 7 now, 8 may be that pass,
        // while the one that makes it 9 began after this call.
        const quint64 start = messages->EventsThread->Passes();
        return WaitFor([&] { return messages->EventsThread->Passes() >= start + 2; }, 5000);
    }

    int QueuedEvents() const { return messages->EventsThread->Events().GetCount(); }

    // True only when the desktop knows the entry and the window has a node for it, so a message
    // that is merely in the tree counts as not listed.
    bool Listed(TMessagesForm &window, qint32 id) const
    {
        const TMessageData *entry = messages->FindEntry(id);
        return entry && window.FindListNode(entry).isValid();
    }

    // The dates of the listed messages, top to bottom.
    QList<double> ListedDates(TMessagesForm &window) const
    {
        QList<double> dates;
        const QAbstractItemModel *model = window.MessageList()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const qint32 id = model->index(row, 0).data(TMessageListModel::EntryIdRole).toInt();
            if (const TMessageData *entry = messages->FindEntry(id))
                dates.append(entry->Message.Date);
        }
        return dates;
    }

    QList<std::pair<quint32, int>> FlagsSent() const
    {
        QList<std::pair<quint32, int>> sent;
        for (const SimFrame &frame : sim->Requests()) {
            // The payload starts with the entry id as four big-endian bytes and the flag byte
            // follows at offset 4, so a frame shorter than five bytes can't be read and is
            // skipped.
            if (frame.Request() == AgentRequest::SetMessageEntryFlags && frame.payload.size() >= 5)
                sent.append({SimBytes::GetBE32(frame.payload, 0), int(quint8(frame.payload[4]))});
        }
        return sent;
    }

    T7650Messages *messages = nullptr;
};

} // namespace

TEST_F(MessageEventsWindowTest, NewMessageJoinsTheShownInboxInOrder)
{
    TMessagesForm *window = FolderList(msgInboxId);
    ASSERT_NE(window, nullptr);
    const int before = window->VisibleMessageCount();
    AddOnPhone(0x300800, msgInboxId, S("Fresh"), QDateTime(QDate(2001, 1, 1), QTime(8, 0)));
    Deliver(1, 0x300800, msgInboxId);
    // An empty queue and a listed message are awaited together, so the checks below don't run
    // between the two.
    ASSERT_TRUE(WaitFor([&] { return QueuedEvents() == 0 && Listed(*window, 0x300800); }, 5000));
    EXPECT_EQ(window->VisibleMessageCount(), before + 1);
    // Sorted again by date: the oldest message is not simply left last.
    const QList<double> dates = ListedDates(*window);
    // Either direction is accepted, because the test is about the order being kept and not about
    // which way the list is sorted. The date of 2001 belongs at one end of it.
    EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()) || std::is_sorted(dates.rbegin(), dates.rend()));
    EXPECT_TRUE(window->EventHandlers().NewMessages());
    EXPECT_EQ(messages->ReceivedMessages.GetCount(), 1);
    EXPECT_NE(messages->FindEntry(msgInboxId)->Children.IndexOf(0x300800), -1);
    EXPECT_TRUE(boxes.isEmpty());

    // The timer's handler is called directly instead of waiting for the timer. It drops the
    // new-message state and empties the list of received messages together.
    window->EventHandlers().NewMessageTimerTimer();
    EXPECT_FALSE(window->EventHandlers().NewMessages());
    EXPECT_EQ(messages->ReceivedMessages.GetCount(), 0);
}

TEST_F(MessageEventsWindowTest, NewMessageWithAnotherFolderShownOnlyCountsInTheInbox)
{
    TMessagesForm *window = FolderList(msgDraftsId);
    ASSERT_NE(window, nullptr);
    const int inboxBefore = messages->CountChildren(msgInboxId).Messages;
    AddOnPhone(0x300801, msgInboxId, S("Elsewhere"), QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    Deliver(1, 0x300801, msgInboxId);
    ASSERT_TRUE(WaitFor([&] { return QueuedEvents() == 0; }, 5000));
    EXPECT_EQ(messages->CountChildren(msgInboxId).Messages, inboxBefore + 1);
    EXPECT_FALSE(Listed(*window, 0x300801));
}

TEST_F(MessageEventsWindowTest, MessageMovedFromOutboxToSentLeavesTheListRead)
{
    // The message is put on the phone before the window opens, so it is read with the Outbox and
    // needs no event of its own to be listed.
    AddOnPhone(0x300802, msgOutboxId, S("Going"), QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
    TMessagesForm *window = FolderList(msgOutboxId);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Listed(*window, 0x300802));
    MoveOnPhone(0x300802, msgSentId);
    // Requests made while the folder was loading are dropped, so FlagsSent sees just what the
    // event causes.
    sim->ClearRequests();
    Deliver(3, 0x300802, msgSentId, msgOutboxId);
    ASSERT_TRUE(WaitFor([&] { return QueuedEvents() == 0; }, 5000));
    EXPECT_FALSE(Listed(*window, 0x300802));
    const TMessageData *entry = messages->FindEntry(0x300802);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ParentId, msgSentId);
    EXPECT_FALSE(entry->Message.UnreadFlag);
    // Exactly one request is expected, with flag byte 0 for this id: the phone is told that the
    // message is read, matching the cleared UnreadFlag on the desktop.
    EXPECT_EQ(FlagsSent(), (QList<std::pair<quint32, int>>{{0x300802u, 0}}));
    EXPECT_NE(messages->FindEntry(msgSentId)->Children.IndexOf(0x300802), -1);
    EXPECT_EQ(messages->FindEntry(msgOutboxId)->Children.IndexOf(0x300802), -1);
}

TEST_F(MessageEventsWindowTest, EmailMovedIntoSentIsTakenUnchanged)
{
    TMessagesForm *window = FolderList(msgInboxId);
    ASSERT_NE(window, nullptr);
    MoveOnPhone(0x100101, msgSentId);
    sim->ClearRequests();
    Deliver(3, 0x100101, msgSentId, msgOutboxId);
    ASSERT_TRUE(WaitFor([&] { return QueuedEvents() == 0; }, 5000));
    // The phone has the e-mail in Sent by now, yet the desktop's entry keeps its old parent. The
    // event is still taken off the queue, so it isn't offered again.
    EXPECT_EQ(messages->FindEntry(0x100101)->ParentId, msgInboxId);
    EXPECT_TRUE(FlagsSent().isEmpty());
}

TEST_F(MessageEventsWindowTest, MessageGoneFromSentStaysOnlyOnTheDesktop)
{
    TMessagesForm *window = FolderList(msgSentId);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(messages->FindEntry(0x100120), nullptr);
    Deliver(2, 0x100120, msgSentId);
    ASSERT_TRUE(WaitFor([&] { return QueuedEvents() == 0; }, 5000));
    // The entry itself survives with State 1 and can still be found by its id; it is only taken
    // out of the children of Sent.
    EXPECT_EQ(messages->FindEntry(0x100120)->State, 1);
    EXPECT_EQ(messages->FindEntry(msgSentId)->Children.IndexOf(0x100120), -1);
}

TEST_F(MessageEventsWindowTest, EventsWaitForAWindowThatShowsTheirPhone)
{
    TMessagesForm *window = FolderList(msgInboxId);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(messages->EventsThread->IsAssigned(TMessageEventSlot::NewMessage));

    // The window now shows another phone's messages.
    T7650Messages other;
    // Hooking another phone also releases the slot on the first phone's events thread, so one
    // window serves one phone at a time.
    window->EventHandlers().Hook(&other);
    EXPECT_FALSE(messages->EventsThread->IsAssigned(TMessageEventSlot::NewMessage));
    EXPECT_TRUE(other.EventsThread->IsAssigned(TMessageEventSlot::NewMessage));
    AddOnPhone(0x300803, msgInboxId, S("Waiting"), QDateTime(QDate(2024, 1, 3), QTime(9, 0)));
    Deliver(1, 0x300803, msgInboxId);
    ASSERT_TRUE(PassesOver());
    EXPECT_EQ(QueuedEvents(), 1);
    EXPECT_EQ(messages->FindEntry(0x300803), nullptr);
    // Hooked back to the first phone, so that deleting the window has to release a slot that is
    // really assigned there.
    window->EventHandlers().Hook(messages);

    // Gone: nothing is called on it and the event stays queued.
    delete window;
    EXPECT_FALSE(messages->EventsThread->IsAssigned(TMessageEventSlot::NewMessage));
    EXPECT_FALSE(other.EventsThread->IsAssigned(TMessageEventSlot::NewMessage));
    ASSERT_TRUE(PassesOver());
    EXPECT_EQ(QueuedEvents(), 1);
    EXPECT_EQ(messages->FindEntry(0x300803), nullptr);
}
