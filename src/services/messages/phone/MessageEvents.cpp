// The message event records and the lock-guarded lists.

#include "services/messages/phone/MessageEvents.h"

#include "services/messages/model/SymbianMsgTypes.h"

// Picks the handler a phone event goes to, and keeps the records that pass between threads in
// lists behind one lock each. An added event is stored under the lock, then the waiters are
// notified; a worker sleeps in WaitForEvents until there is a record or a stop, and spaces its
// passes with Pause. The stop condition runs with the list's lock held, so it must not call the
// list's own methods, which would lock the same mutex again.
TMessageEventSlot EventSlotOf(const TMessageEventData &event)
{
    if (event.Kind == mekNewEntry && event.FolderId == msgInboxId && event.OldFolderId == 0)
        return TMessageEventSlot::NewMessage;
    if (event.Kind == mekEntryChanged && event.FolderId == msgSentId && event.OldFolderId == 0)
        return TMessageEventSlot::MessageSent;
    // A move into Sent from another folder, the Inbox for one, falls through to None.
    if (event.Kind == mekEntryMoved && event.FolderId == msgSentId
        && (event.OldFolderId == msgOutboxId || event.OldFolderId == msgDraftsId))
        return TMessageEventSlot::MovedToSent;
    return TMessageEventSlot::None;
}

// ---- TReceivedEventsList ---------------------------------------------------

TMessageEventData TReceivedEventsList::CreateEvent(qint32 entryId, qint32 folderId, int kind, qint32 oldFolderId)
{
    TMessageEventData event;
    event.Kind = kind;
    event.EntryId = entryId;
    event.FolderId = folderId;
    event.OldFolderId = oldFolderId;
    return event;
}

void TReceivedEventsList::AddEvent(qint32 entryId, qint32 folderId, int kind, qint32 oldFolderId)
{
    AddEvent(CreateEvent(entryId, folderId, kind, oldFolderId));
}

void TReceivedEventsList::AddEvent(const TMessageEventData &event)
{
    Append(event);
    Changed.notify_all();
}

void TReceivedEventsList::AddEvents(const QList<TMessageEventData> &events)
{
    {
        std::lock_guard lock(Lock);
        Records.insert(Records.end(), events.cbegin(), events.cend());
    }
    Changed.notify_all();
}

bool TReceivedEventsList::SetNoticed(qint32 entryId)
{
    // With two records of entry 7, only the earlier is marked; the later keeps Noticed false.
    return ChangeFirst(entryId, [](TMessageEventData &event) { event.Noticed = true; });
}

void TReceivedEventsList::WaitForEvents(const std::function<bool()> &stop)
{
    std::unique_lock lock(Lock);
    // The condition is looked at before the first sleep, so records added earlier end the wait
    // without a notification.
    Changed.wait(lock, [&] { return stop() || !Records.empty(); });
}

void TReceivedEventsList::Pause(std::chrono::milliseconds pause, const std::function<bool()> &stop)
{
    std::unique_lock lock(Lock);
    // The condition leaves out the records: an event added 30 ms into a 100 ms pause wakes the
    // thread, which finds stop false and sleeps the remaining 70 ms.
    Changed.wait_for(lock, pause, stop);
}

void TReceivedEventsList::Wake()
{
    // Taking the lock orders the wake-up after a waiter's look at its
    // condition, so the wake-up cannot fall between the look and the wait.
    { std::lock_guard lock(Lock); }
    Changed.notify_all();
}

// ---- TOutboxMessagesList ---------------------------------------------------

TOutboxMessage TOutboxMessagesList::CreateMessage(qint32 entryId, const QString &description, quint8 sendingState,
                                                  const QString &details)
{
    TOutboxMessage message;
    message.EntryId = entryId;
    message.Description = description;
    message.Details = details;
    message.SendingState = sendingState;
    return message;
}

void TOutboxMessagesList::AddMessage(qint32 entryId, const QString &description, quint8 sendingState,
                                     const QString &details)
{
    Append(CreateMessage(entryId, description, sendingState, details));
}

bool TOutboxMessagesList::SetSendingState(int index, quint8 state)
{
    // An index holds until an earlier record is deleted: after DeleteMessage(0), index 2 reaches
    // what was at 3.
    return ChangeAt(index, [state](TOutboxMessage &message) { message.SendingState = state; });
}
