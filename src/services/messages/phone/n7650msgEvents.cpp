// The messages service's event side: the poll after every keep-alive, the
// hand-over to the events thread, the outbox watch, and the orderly end.

#include "services/messages/phone/n7650msg.h"

#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"
#include "services/messages/phone/EventsThread.h"

#include <QTimer>

namespace {

constexpr int HandOverDelayMs = 1000;
constexpr int OutboxWatchMs = 10000;
// 6/129: the record count at 10, record i (from 1) at 14 * i - 3.
constexpr int EventCountPos = 10;
// Positions here count from 1, so record 1 starts at 11, right after the count byte, and record 2
// at 25.
constexpr int EventRecordSize = 14;

// States that need no further asking: WatchOutbox copies one into the tree, then drops the message
// from Outbox.
bool EndsWatch(quint8 sendingState)
{
    return sendingState == 0 || sendingState == 8 || sendingState == 9;
}

} // namespace

// Neither timer runs yet: Poll starts the outbox watch, and starts the hand-over once it has
// queued an event.
T7650Messages::T7650Messages()
    : HandOverTimer(std::make_unique<QTimer>()), OutboxTimer(std::make_unique<QTimer>()),
      EventsThread(std::make_unique<TEventsThread>())
{
    HandOverTimer->setInterval(HandOverDelayMs);
    HandOverTimer->callOnTimeout([this] { HandOverEvents(); });
    OutboxTimer->setInterval(OutboxWatchMs);
    OutboxTimer->callOnTimeout([this] { WatchOutbox(); });
}

T7650Messages::~T7650Messages()
{
    StopEvents();
}

void T7650Messages::StopEvents()
{
    // Set before the teardown, so that a call served during Stop finds it and neither starts a
    // timer nor uses the thread.
    Ending = true;
    HandOverTimer->stop();
    OutboxTimer->stop();
    // Stopping serves the thread's queued handler calls, which may reach the
    // tree: it must still be whole.
    EventsThread->Stop();
    EventsThread.reset();
    Outbox.Clear();
    ReceivedMessages.Clear();
    PendingEvents.clear();
}

void T7650Messages::Poll()
{
    if (Ending)
        return;
    if (!OutboxTimer->isActive())
        OutboxTimer->start();
    // Events still on the thread's list get another wake, even when the checks below end this
    // poll.
    if (EventsThread->Events().GetCount() > 0)
        EventsThread->Wake();
    // Nothing is read while a batch waits for its hand-over or is being moved, so PendingEvents
    // gets no additions then.
    if (!Transport() || HandOverTimer->isActive() || HandingOver)
        return;

    const QByteArray reply = Request(AgentRequest::ReadMessageEvents, QByteArray(), Timeout);
    if (reply.size() <= 9)
        return;
    const qsizetype announced = quint8(reply.at(EventCountPos - 1));
    // The announced count is capped by the whole records received: a 38-byte reply holds (38 - 10)
    // / 14 = 2, even if it announces 5.
    const qsizetype count = qMin(announced, (reply.size() - EventCountPos) / EventRecordSize);
    bool appended = false;
    for (qsizetype i = 1; i <= count; ++i) {
        const qsizetype at = EventRecordSize * i - 3;
        const TMessageEventData event = TReceivedEventsList::CreateEvent(
            GetBE32(reply, at), GetBE32(reply, at + 4), GetBE16(reply, at + 12), GetBE32(reply, at + 8));
        if (event.Kind == mekEntryChanged && event.FolderId == msgInboxId && event.OldFolderId == 0) {
            // The phone reports a message still arriving as changed: the
            // window hears of it when it is complete.
            for (qsizetype p = 0; p < PendingEvents.size(); ++p) {
                const TMessageEventData &pending = PendingEvents.at(p);
                if (pending.Kind == mekNewEntry && pending.EntryId == event.EntryId
                    && pending.FolderId == event.FolderId) {
                    // The loop must end after this, since the removal leaves the reference
                    // `pending` invalid.
                    PendingEvents.removeAt(p);
                    break;
                }
            }
            continue;
        }
        // A new message already in the tree is dropped here, as is an event without a slot.
        const TMessageEventSlot slot = EventSlotOf(event);
        if (slot == TMessageEventSlot::None || (slot == TMessageEventSlot::NewMessage && FindEntry(event.EntryId)))
            continue;
        PendingEvents.append(event);
        appended = true;
    }
    if (appended)
        HandOverTimer->start();
}

void T7650Messages::HandOverEvents()
{
    // The timer repeats by default; stopping it makes this a single hand-over and lets Poll read
    // again.
    HandOverTimer->stop();
    if (Ending)
        return;
    HandingOver = true;
    // Newest first: the thread works its list from the end.
    QList<TMessageEventData> batch;
    // Walking backwards keeps the indexes still to visit valid after removeAt, and turns pending
    // A, B, C into the batch C, B, A.
    for (qsizetype i = PendingEvents.size() - 1; i >= 0; --i) {
        if (EventSlotOf(PendingEvents.at(i)) == TMessageEventSlot::None)
            continue;
        batch.append(PendingEvents.at(i));
        PendingEvents.removeAt(i);
    }
    TReceivedEventsList &events = EventsThread->Events();
    if (!batch.isEmpty())
        events.AddEvents(batch);
    if (events.GetCount() > 0)
        EventsThread->Wake();
    HandingOver = false;
}

void T7650Messages::WatchOutbox()
{
    // Returning here leaves the timer running, so the watch tries again after the next interval.
    if (Ending || !Transport() || Channel.Link()->Busy || Outbox.GetCount() == 0)
        return;
    // Stopped while the requests are out, so the next interval counts from the end of this pass.
    OutboxTimer->stop();
    {
        TBusyGuard busy(Channel.Link());
        // Backwards, because DeleteMessage(i) shifts only later entries. The link is checked
        // before each message, as the previous request may have lost it.
        for (int i = Outbox.GetCount() - 1; i >= 0 && LinkAlive(); --i) {
            const std::optional<TOutboxMessage> message = Outbox.GetMessage(i);
            if (!message)
                continue;
            quint8 state = message->SendingState;
            const int status = GetSendingState(message->EntryId, state);
            // Looked up after the request: the tree may change while it waits.
            TMessageData *entry = FindEntry(message->EntryId);
            if (status == msgStatusOk) {
                Outbox.SetSendingState(i, state);
                if (entry && entry->Message.SendingState != state) {
                    entry->Message.SendingState = state;
                    entry->Saved = false;
                }
                if (EndsWatch(state))
                    Outbox.DeleteMessage(i);
            } else if (!entry) {
                // A failed request drops the message only if the tree no longer has it; otherwise
                // it stays for the next pass.
                Outbox.DeleteMessage(i);
            }
        }
    }
    // The end may have come while a request waited, and the timer must then stay stopped.
    if (!Ending)
        OutboxTimer->start();
}
