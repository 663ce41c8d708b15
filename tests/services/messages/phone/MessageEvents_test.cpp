// The phone's message events on their way to the messages window, against the
// simulated phone: the poll's filter, the hand-over to the events thread, the
// handlers' calls on the UI thread, the thread's end, and the outbox watch.

#include "MessagesReadRig.h"
#include "MessagesTestSupport.h"

#include "link/transport/Timers.h"
#include "services/messages/phone/EventsThread.h"

#include "support/ServePosted.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>

namespace {

using Event = SimMessagesStore::Event;

struct TCall
{
    TMessageEventSlot Slot;
    qint32 EntryId;
    bool operator==(const TCall &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TCall &call)
{
    return out << "slot " << int(call.Slot) << " entry " << std::hex << call.EntryId << std::dec;
}

// Far beyond the few passes of 100 ms the thread needs for anything here: the
// bound only ends a test that hangs.
constexpr int EventsTimeoutMs = 30000;

// Serves the UI queue until `done` holds; false when the bound passes first.
template <typename Done>
bool ServeUntil(Done &&done, int timeoutMs = EventsTimeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        ProcessMessagesPass(10);
    }
    return true;
}

// Waits without serving the UI queue until `done` holds, which another
// thread brings about; false when the bound passes first.
template <typename Done>
bool WaitWithoutServing(Done &&done)
{
    const QDeadlineTimer deadline(EventsTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

class MessageEventsRig : public MessagesRig
{
protected:
    void QueueEvents(const QList<Event> &events)
    {
        sim->WithPhone([&](PhoneDescription &p) { p.messages.events.append(events); });
    }

    // Handlers that record each call and take the event.
    void RecordCalls()
    {
        for (TMessageEventSlot slot :
             {TMessageEventSlot::NewMessage, TMessageEventSlot::MessageSent, TMessageEventSlot::MovedToSent})
            Assign(slot, [this, slot](qint32 id, qint32, qint32, int, bool &handled) {
                calls.append({slot, id});
                handled = true;
            });
    }

    void Assign(TMessageEventSlot slot, TMessageEventHandler handler)
    {
        TEventsThread &thread = *messages.EventsThread;
        if (slot == TMessageEventSlot::NewMessage)
            thread.SetOnNewMessage(std::move(handler));
        else if (slot == TMessageEventSlot::MessageSent)
            thread.SetOnMessageSent(std::move(handler));
        else
            thread.SetOnMovedToSent(std::move(handler));
    }

    TReceivedEventsList &ThreadEvents() { return messages.EventsThread->Events(); }

    QList<qint32> PendingIds() const
    {
        QList<qint32> ids;
        for (const TMessageEventData &event : messages.PendingEvents)
            ids.append(event.EntryId);
        return ids;
    }

    QList<TCall> calls;
};

// A short message in the simulated phone's store.
SimMessageEntry PhoneSms(quint32 id, quint32 folder, const QString &body)
{
    SimMessageEntry sms;
    sms.id = id;
    sms.parent = folder;
    sms.entryType = 0x10000F6A;
    sms.mtm = 0x1000102C;
    sms.unread = true;
    sms.body = body;
    sms.from = QStringLiteral("+358409999");
    return sms;
}

Event NewIn(quint32 folder, quint32 id) { return {mekNewEntry, id, folder, 0}; }
Event Changed(quint32 folder, quint32 id) { return {mekEntryChanged, id, folder, 0}; }
Event Moved(quint32 from, quint32 to, quint32 id) { return {mekEntryMoved, id, to, from}; }

} // namespace

TEST_F(MessageEventsRig, ThePollKeepsWhatTheWindowActsOnAndTheThreadOffersIt)
{
    struct Row
    {
        const char *what;
        QList<Event> events;
        QList<qint32> pending;
        QList<TCall> calls;
        // A record kept for a moment counts as kept: the hand-over is due.
        bool handOverDue = false;
    };
    constexpr auto New = TMessageEventSlot::NewMessage;
    constexpr auto Sent = TMessageEventSlot::MessageSent;
    constexpr auto ToSent = TMessageEventSlot::MovedToSent;
    const Row rows[] = {
        {"a new message", {NewIn(msgInboxId, 0x500)}, {0x500}, {{New, 0x500}}},
        {"a new message reported changed in the same poll",
         {NewIn(msgInboxId, 0x501), Changed(msgInboxId, 0x501)}, {}, {}, true},
        {"a new message the tree already holds", {NewIn(msgInboxId, 0x100100)}, {}, {}},
        {"a draft moved to Sent", {Moved(msgDraftsId, msgSentId, 0x502)}, {0x502}, {{ToSent, 0x502}}},
        {"an outbox message moved to Sent", {Moved(msgOutboxId, msgSentId, 0x503)}, {0x503}, {{ToSent, 0x503}}},
        {"an Inbox message moved to Sent", {Moved(msgInboxId, msgSentId, 0x504)}, {}, {}},
        {"a message sent", {Changed(msgSentId, 0x505)}, {0x505}, {{Sent, 0x505}}},
        {"events nobody acts on",
         {NewIn(msgSentId, 0x506), {4, 0x507, msgInboxId, 0}, Changed(msgDraftsId, 0x508),
          Moved(msgOutboxId, msgDraftsId, 0x509)},
         {},
         {}},
        {"several in one poll, offered in the phone's order",
         {Changed(msgSentId, 0x510), NewIn(msgInboxId, 0x511), NewIn(msgInboxId, 0x512),
          Changed(msgInboxId, 0x511)},
         {0x510, 0x512},
         {{Sent, 0x510}, {New, 0x512}}},
    };
    Begin();
    AddChild(messages, MakeEntry(0x100100, msgInboxId, mekMessage, mmkSms));
    RecordCalls();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        calls.clear();
        sim->ClearRequests();
        QueueEvents(row.events);
        messages.Poll();
        EXPECT_EQ(PendingIds(), row.pending);
        const bool due = !row.pending.isEmpty() || row.handOverDue;
        EXPECT_EQ(messages.HandOverTimer->isActive(), due);
        // No poll asks the phone while the hand-over is due.
        messages.Poll();
        EXPECT_EQ(RequestsOf(AgentRequest::ReadMessageEvents).size(), due ? 1 : 2);

        messages.HandOverEvents();
        EXPECT_FALSE(messages.HandOverTimer->isActive());
        EXPECT_TRUE(messages.PendingEvents.isEmpty());
        // A record leaves the thread's list only once its handler's call has
        // returned: with the list empty, every call there will be has been made.
        EXPECT_TRUE(ServeUntil([&] { return calls.size() >= row.calls.size() && ThreadEvents().GetCount() == 0; }));
        EXPECT_EQ(calls, row.calls);
    }
    EXPECT_TRUE(messages.OutboxTimer->isActive());
}

TEST_F(MessageEventsRig, ThePollReadsNoMoreRecordsThanTheReplyHolds)
{
    Begin();
    // Five announced, two there, and a third cut short.
    sim->On(AgentRequest::ReadMessageEvents, [](const SimRequest &, SimReply &rp) {
        rp.BE16(1).Byte(0).Byte(5);
        rp.BE32(0x600).BE32(msgSentId).BE32(0).BE16(mekEntryChanged);
        rp.BE32(0x601).BE32(msgSentId).BE32(0).BE16(mekEntryChanged);
        rp.BE32(0x602).BE32(msgSentId).BE32(0);
    });
    messages.Poll();
    EXPECT_EQ(PendingIds(), (QList<qint32>{0x600, 0x601}));

    messages.PendingEvents.clear();
    messages.HandOverTimer->stop();
    // Too short to hold a count.
    sim->On(AgentRequest::ReadMessageEvents, [](const SimRequest &, SimReply &rp) { rp.BE16(1).Byte(0); });
    messages.Poll();
    EXPECT_TRUE(messages.PendingEvents.isEmpty());
    EXPECT_FALSE(messages.HandOverTimer->isActive());
}

TEST_F(MessageEventsRig, UntakenEventsStayAndAreOfferedAgain)
{
    Begin();
    ThreadEvents().AddEvent(0x700, msgSentId, mekEntryChanged, 0);
    // No handler yet: the thread keeps passing over the record.
    const quint64 before = messages.EventsThread->Passes();
    EXPECT_TRUE(ServeUntil([&] { return messages.EventsThread->Passes() >= before + 3; }));
    EXPECT_EQ(ThreadEvents().GetCount(), 1);

    // A handler that cannot act yet (the phone busy, say) sees it again.
    int offers = 0;
    bool accept = false;
    Assign(TMessageEventSlot::MessageSent, [&](qint32 id, qint32 folder, qint32 old, int kind, bool &handled) {
        EXPECT_EQ(id, 0x700);
        EXPECT_EQ(folder, msgSentId);
        EXPECT_EQ(old, 0);
        EXPECT_EQ(kind, mekEntryChanged);
        ++offers;
        handled = accept;
    });
    ASSERT_TRUE(ServeUntil([&] { return offers >= 3; }));
    EXPECT_EQ(ThreadEvents().GetCount(), 1);
    accept = true;
    ASSERT_TRUE(ServeUntil([&] { return ThreadEvents().GetCount() == 0; }));
    const int taken = offers;
    // A record nobody handles keeps the thread passing over its list; two
    // whole passes after the take would have offered a kept record again.
    ThreadEvents().AddEvent(0x701, msgInboxId, mekNewEntry, 0);
    const quint64 passes = messages.EventsThread->Passes();
    ASSERT_TRUE(ServeUntil([&] { return messages.EventsThread->Passes() >= passes + 2; }));
    EXPECT_EQ(offers, taken);
    EXPECT_EQ(ThreadEvents().GetCount(), 1);
}

// Waiting for a record has no end of its own, so an end at all shows the
// stop woke it; the list's own test below shows a pause between passes ends
// as soon as it is told to.
TEST(MessageEventsThread, EndsPromptlyWhetherWaitingOrPausing)
{
    for (bool withRecord : {false, true}) {
        SCOPED_TRACE(withRecord ? "pausing between passes" : "waiting for a record");
        auto messages = std::make_unique<T7650Messages>();
        if (withRecord) {
            // Nobody handles it: a pass over it ends in a pause.
            messages->EventsThread->Events().AddEvent(0x800, msgSentId, mekEntryChanged, 0);
            ASSERT_TRUE(ServeUntil([&] { return messages->EventsThread->Passes() >= 1; }));
        }
        messages.reset();
    }
}

TEST(ReceivedEventsList, APauseEndsAsSoonAsItsStopTurnsTrue)
{
    TReceivedEventsList list;
    std::atomic_bool stop{false};
    std::atomic_int looks{0};
    // Far longer than the test waits for its end.
    std::future<void> pausing = std::async(std::launch::async, [&] {
        list.Pause(std::chrono::minutes(10), [&] {
            ++looks;
            return stop.load();
        });
    });
    // The pause looks at its stop under the list's lock before it waits, and
    // the wake-up takes that lock: once the pause has looked, the wake-up
    // cannot fall between its look and its wait.
    ASSERT_TRUE(WaitWithoutServing([&] { return looks.load() >= 1; }));
    stop = true;
    list.Wake();
    EXPECT_EQ(pausing.wait_for(std::chrono::milliseconds(EventsTimeoutMs)), std::future_status::ready);
}

TEST(MessageEventsThread, AHandlerCallQueuedAtTheEndRunsWhileTheServiceIsWhole)
{
    auto messages = std::make_unique<T7650Messages>();
    messages->CreateStandardFolders();
    const int folders = messages->GetCount();
    int ran = 0;
    bool ending = false;
    T7650Messages *service = messages.get();
    // Shared with every copy of the handler.
    const auto handlerCopies = std::make_shared<int>();
    messages->EventsThread->SetOnNewMessage([&, service, folders, handlerCopies](qint32, qint32, qint32, int,
                                                                                 bool &handled) {
        ++ran;
        EXPECT_TRUE(ending);
        // The window's handler reaches the tree.
        EXPECT_EQ(service->GetCount(), folders);
        EXPECT_NE(service->FindEntry(msgInboxId), nullptr);
        handled = true;
    });
    messages->EventsThread->Events().AddEvent(0x900, msgInboxId, mekNewEntry, 0);
    // The UI queue is not served: once queued, the thread's call waits in it.
    ASSERT_TRUE(WaitWithoutServing([&] { return messages->EventsThread->CallsQueued() >= 1; }));
    ending = true;
    messages.reset();
    ending = false;
    EXPECT_EQ(ran, 1);
    // Nothing of the thread is left to run on the freed service: no copy of
    // the handler is left anywhere.
    EXPECT_EQ(handlerCopies.use_count(), 1);
    ASSERT_TRUE(ServePostedEvents());
    EXPECT_EQ(ran, 1);
}

TEST(MessageEventsThread, TheServiceMayEndInsideAHandler)
{
    auto messages = std::make_unique<T7650Messages>();
    int ran = 0;
    // Shared with every copy of the handler.
    const auto handlerCopies = std::make_shared<int>();
    messages->EventsThread->SetOnMessageSent([&, handlerCopies](qint32, qint32, qint32, int, bool &handled) {
        ++ran;
        messages.reset();
        handled = false;
    });
    messages->EventsThread->Events().AddEvent(0x901, msgSentId, mekEntryChanged, 0);
    ASSERT_TRUE(ServeUntil([&] { return !messages; }));
    EXPECT_EQ(ran, 1);
    // The thread, left to end by itself, holds no copy of the handler to
    // call again.
    EXPECT_EQ(handlerCopies.use_count(), 1);
}

TEST_F(MessageEventsRig, PollHandOverAndTheThreadRunTogetherWithoutDeadlock)
{
    Begin();
    int taken = 0;
    QSet<qint32> refused;
    Assign(TMessageEventSlot::MessageSent, [&](qint32 id, qint32, qint32, int, bool &handled) {
        // Every other event is refused once, so records stay across passes.
        handled = id % 2 == 0 || refused.contains(id);
        refused.insert(id);
        taken += handled;
    });
    constexpr int Rounds = 2000;
    for (int i = 0; i < Rounds; ++i) {
        QueueEvents({Changed(msgSentId, quint32(0x10000 + i))});
        messages.Poll();
        messages.HandOverEvents();
        ProcessMessagesPass(0);
    }
    // A taken record leaves the list once the handler's call has returned.
    EXPECT_TRUE(ServeUntil([&] { return taken == Rounds && ThreadEvents().GetCount() == 0; }))
        << taken << " taken, " << ThreadEvents().GetCount() << " left";
    EXPECT_EQ(RequestsOf(AgentRequest::ReadMessageEvents).size(), Rounds);
}

// ---- the outbox watch ------------------------------------------------------

TEST_F(MessageEventsRig, AWatchedMessageLeavesWhenThePhoneReportsItSent)
{
    PhoneDescription phone = MessagesPhone();
    phone.messages.Add(PhoneSms(0xA00, msgOutboxId, QStringLiteral("See you")));
    phone.messages.sendingStates[0xA00] = {4, 3, 8};
    Begin(OlderModel, phone);
    TMessageData *entry = AddChild(messages, MakeEntry(0xA00, msgOutboxId, mekMessage, mmkSms));
    entry->Saved = true;
    messages.Outbox.AddMessage(0xA00, QStringLiteral("Hello"), 2, QStringLiteral("+358401"));

    const quint8 states[] = {4, 3, 8};
    for (int watch = 0; watch < 3; ++watch) {
        SCOPED_TRACE(watch);
        messages.WatchOutbox();
        EXPECT_EQ(entry->Message.SendingState, states[watch]);
        EXPECT_EQ(messages.Outbox.GetCount(), watch < 2 ? 1 : 0);
        if (watch < 2) {
            EXPECT_EQ(messages.Outbox.GetMessage(0)->SendingState, states[watch]);
        }
        EXPECT_TRUE(messages.OutboxTimer->isActive());
        EXPECT_FALSE(link->Busy);
    }
    EXPECT_FALSE(entry->Saved);
    EXPECT_EQ(RequestsOf(AgentRequest::ReadMessageSendingState).size(), 3);
}

TEST_F(MessageEventsRig, TheWatchSkipsABusyLinkAndDropsWhatItCannotFollow)
{
    Begin();
    // Neither is on the phone: their states cannot be read.
    AddChild(messages, MakeEntry(0xB00, msgOutboxId, mekMessage, mmkSms));
    messages.Outbox.AddMessage(0xB00, QString(), 4, QString());
    messages.Outbox.AddMessage(0xB01, QString(), 4, QString());
    {
        TBusyGuard busy(link.get());
        messages.WatchOutbox();
    }
    EXPECT_TRUE(RequestsOf(AgentRequest::ReadMessageSendingState).isEmpty());
    EXPECT_EQ(messages.Outbox.GetCount(), 2);

    messages.WatchOutbox();
    EXPECT_EQ(RequestsOf(AgentRequest::ReadMessageSendingState).size(), 2);
    // The one still in the tree stays; the one gone from it leaves.
    ASSERT_EQ(messages.Outbox.GetCount(), 1);
    EXPECT_EQ(messages.Outbox.GetMessage(0)->EntryId, 0xB00);
}

// ---- end to end --------------------------------------------------------------

TEST_F(MessageEventsRig, ANewMessageReachesTheWindowOnce)
{
    PhoneDescription phone = MessagesPhone();
    phone.messages.Add(PhoneSms(0xC00, msgInboxId, QStringLiteral("Are you coming?")));
    phone.messages.events = {NewIn(msgInboxId, 0xC00)};
    Begin(OlderModel, phone);

    // What the messages window does with a new message.
    int offers = 0;
    messages.EventsThread->SetOnNewMessage([&](qint32 id, qint32, qint32, int, bool &handled) {
        ++offers;
        if (!messages.IsConnected() || link->Busy)
            return;
        std::unique_ptr<TMessageData> record;
        if (messages.ReadEntry(id, record) != msgStatusOk)
            return;
        ThreadEvents().SetNoticed(id);
        messages.AddOrUpdateEntry(std::move(record), true);
        messages.FindEntry(msgInboxId)->Children.Add(id);
        messages.ReceivedMessages.AddEvent(*ThreadEvents().FindEvent(id));
        handled = true;
    });
    // The hand-over comes by its own timer, here without its second's delay.
    messages.HandOverTimer->setInterval(0);
    messages.Poll();
    ASSERT_TRUE(ServeUntil([&] { return offers > 0 && ThreadEvents().GetCount() == 0; }));
    // The phone repeats itself; the window already has the message, so
    // nothing is kept for another hand-over.
    QueueEvents({NewIn(msgInboxId, 0xC00)});
    messages.Poll();
    EXPECT_TRUE(messages.PendingEvents.isEmpty());
    EXPECT_FALSE(messages.HandOverTimer->isActive());
    // Nor is anything left with the thread or queued for the window.
    EXPECT_EQ(ThreadEvents().GetCount(), 0);
    ASSERT_TRUE(ServePostedEvents());
    EXPECT_EQ(offers, 1);
    ASSERT_NE(messages.FindEntry(0xC00), nullptr);
    EXPECT_EQ(messages.FindEntry(0xC00)->Message.Body, QStringLiteral("Are you coming?"));
    ASSERT_EQ(messages.ReceivedMessages.GetCount(), 1);
    EXPECT_TRUE(messages.ReceivedMessages.GetEvent(0)->Noticed);
}

TEST_F(MessageEventsRig, AMessageSentFromTheDesktopComesBackMovedToSent)
{
    Begin();
    QList<TCall> moved;
    Assign(TMessageEventSlot::MovedToSent, [&](qint32 id, qint32 folder, qint32 old, int, bool &handled) {
        EXPECT_EQ(folder, msgSentId);
        EXPECT_EQ(old, msgOutboxId);
        moved.append({TMessageEventSlot::MovedToSent, id});
        handled = true;
    });
    int error = 0;
    qint32 id = 0;
    qint32 size = 0;
    ASSERT_TRUE(messages.CreateShortMessage(msgOutboxId, true, true, false, true, {QStringLiteral("+358401")}, {},
                                            QStringLiteral("On my way"), QString(), QString(),
                                            QStringLiteral("+358401"), QStringLiteral("On my way"), error, id,
                                            size));
    ASSERT_EQ(error, 6);
    messages.Outbox.AddMessage(id, QStringLiteral("On my way"), 2, QStringLiteral("+358401"));

    messages.Poll();
    messages.HandOverEvents();
    ASSERT_TRUE(ServeUntil([&] { return !moved.isEmpty() && ThreadEvents().GetCount() == 0; }));
    EXPECT_EQ(moved, (QList<TCall>{{TMessageEventSlot::MovedToSent, id}}));
    // The phone reports it sent: the watch lets go of it.
    messages.WatchOutbox();
    EXPECT_EQ(messages.Outbox.GetCount(), 0);
}
