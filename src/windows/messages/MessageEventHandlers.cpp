/*
 * Keeps the messages window in step with what the phone's events thread reports. Hook takes the
 * free slots of one service's thread, and Unhook gives back just those. The event handlers first
 * ask ReadyMessages whether a request can run now, and the handled flag carries the outcome back:
 * left false, the event waits for another pass; set true, it is finished. Once the local tree has
 * changed, they refresh what the window shows of it.
 */
#include "windows/messages/MessageEventHandlers.h"

#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "services/messages/phone/EventsThread.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MessageOpenContext.h"

#include <QTimer>

namespace {

// Unlike the other failed reads, this answer closes a new-message event as handled, so it isn't
// offered again.
constexpr int NoEntryStatus = 254;

// Accepts null, so that callers can pass the result of FindEntry unchecked. ChildCount repeats the
// size of the id list and has to be set again after each change.
void RemoveChild(TMessageData *folder, qint32 id)
{
    if (!folder)
        return;
    folder->Children.Remove(id);
    folder->ChildCount = quint16(folder->Children.Count());
}

// An event may come again after a handler gave up halfway; AddUnique keeps the entry from being
// listed twice. A folder holding 7 and 9 that is given 9 again still counts 2.
void AddChild(TMessageData *folder, qint32 id)
{
    if (!folder)
        return;
    folder->Children.AddUnique(id);
    folder->ChildCount = quint16(folder->Children.Count());
}

// Both callers wait for the phone's OK to SetEntryFlags first, so the local copy doesn't claim a
// read state the phone refused.
void MarkReadLocally(TMessageData &entry)
{
    entry.Message.UnreadFlag = false;
    entry.Modified = true;
    entry.Saved = false;
}

} // namespace

TMessageEventHandlers::TMessageEventHandlers(IMessageOpenContext &context, QTimer &newMessageTimer)
    : context_(context), newMessageTimer_(newMessageTimer)
{
}

// The hooked lambdas capture this, so they must leave the thread before the object goes.
TMessageEventHandlers::~TMessageEventHandlers()
{
    Unhook();
}

// The same service again changes nothing; another one gets its slots only after the old ones are
// given back. A service without an events thread leaves hooked_ null, so a later call with it
// tries again.
void TMessageEventHandlers::Hook(T7650Messages *messages)
{
    if (messages == hooked_)
        return;
    Unhook();
    if (!messages || !messages->EventsThread)
        return;
    hooked_ = messages;
    TEventsThread &thread = *messages->EventsThread;
    // Leaves an assigned slot to its owner and notes in taken_ only what is set here, which is
    // what Unhook relies on.
    const auto take = [&](TMessageEventSlot slot, auto setter, auto handler) {
        if (thread.IsAssigned(slot))
            return;
        (thread.*setter)([this, handler](qint32 entry, qint32 folder, qint32 oldFolder, int kind, bool &handled) {
            (this->*handler)(entry, folder, oldFolder, kind, handled);
        });
        taken_.append(slot);
    };
    take(TMessageEventSlot::NewMessage, &TEventsThread::SetOnNewMessage, &TMessageEventHandlers::HandleNewMessage);
    take(TMessageEventSlot::MovedToSent, &TEventsThread::SetOnMovedToSent, &TMessageEventHandlers::HandleMovedToSent);
    take(TMessageEventSlot::MessageSent, &TEventsThread::SetOnMessageSent, &TMessageEventHandlers::HandleSentRemoved);
}

// Reads through hooked_, so the service must still exist when this runs. The notes are cleared
// even if its thread has gone, and a second call finds nothing to do.
void TMessageEventHandlers::Unhook()
{
    if (hooked_ && hooked_->EventsThread) {
        TEventsThread &thread = *hooked_->EventsThread;
        for (TMessageEventSlot slot : taken_) {
            if (slot == TMessageEventSlot::NewMessage)
                thread.SetOnNewMessage({});
            else if (slot == TMessageEventSlot::MovedToSent)
                thread.SetOnMovedToSent({});
            else if (slot == TMessageEventSlot::MessageSent)
                thread.SetOnMessageSent({});
        }
    }
    taken_.clear();
    hooked_ = nullptr;
}

// Also null when the window shows a service other than the hooked one, so that an event of the
// former phone isn't filed in the tree of the present one.
T7650Messages *TMessageEventHandlers::ReadyMessages() const
{
    IPhone *phone = context_.ShownPhone();
    T7650Messages *messages = context_.ShownMessages();
    // A request nested in a running one would get an empty reply: the
    // event waits for the next pass.
    if (!phone || !messages || messages != hooked_ || !phone->IsConnected() || phone->InTransaction())
        return nullptr;
    return messages;
}

void TMessageEventHandlers::HandleNewMessage(qint32 entryId, qint32 folderId, qint32 oldFolderId, int kind,
                                             bool &handled)
{
    handled = false;
    T7650Messages *messages = ReadyMessages();
    if (!messages)
        return;
    std::unique_ptr<TMessageData> record;
    const int status = messages->ReadEntry(entryId, record);
    if (status == NoEntryStatus) {
        handled = true;
        return;
    }
    if (status != msgStatusOk || !record)
        return;
    if (messages->EventsThread)
        messages->EventsThread->Events().SetNoticed(entryId);
    // Copied out now because the next line moves the record away.
    const QList<qint32> children = record->Children.Values();
    messages->AddOrUpdateEntry(std::move(record), true);
    AddChild(messages->FindEntry(msgInboxId), entryId);
    messages->ReceivedMessages.AddEvent(entryId, folderId, kind, oldFolderId);
    // A part that can't be read is passed over: the message is already filed and the event still
    // ends as handled.
    for (qint32 child : children) {
        std::unique_ptr<TMessageData> part;
        if (messages->ReadEntry(child, part) == msgStatusOk && part)
            messages->AddOrUpdateEntry(std::move(part), true);
    }
    newMessages_ = true;
    // A running timer isn't started anew, so the indication's time counts from the first message
    // of a burst, not the last.
    if (!newMessageTimer_.isActive())
        newMessageTimer_.start();
    handled = true;

    // With the list of another folder shown, it is refilled only if new messages are to be
    // focused; otherwise just the node, commands and status bar change.
    if (context_.ShownPage() == 0) {
        context_.FillFolders(true);
    } else if (context_.ShownFolderFilter() == MessageFolderFilter(mfkInbox)) {
        // The list takes the new row and keeps its order.
        context_.FillMessages(OptionsModel().SMS.FocusNewMessage);
    } else if (OptionsModel().SMS.FocusNewMessage) {
        context_.FillMessages(true);
    }
    context_.UpdateFolderNode(msgInboxId);
    context_.UpdateCommands();
    context_.UpdateStatusBar();
}

void TMessageEventHandlers::HandleMovedToSent(qint32 entryId, qint32, qint32 oldFolderId, int, bool &handled)
{
    handled = false;
    T7650Messages *messages = ReadyMessages();
    if (!messages)
        return;
    std::unique_ptr<TMessageData> record;
    if (messages->ReadEntry(entryId, record) != msgStatusOk || !record)
        return;
    // An e-mail keeps its own state; taken as handled so that it is not
    // offered again on every pass.
    if (record->Message.GetCategory() == mcEmail) {
        handled = true;
        return;
    }
    // The phone is asked before the record is stored, so the tree normally takes it as read
    // already. After a refusal the stored entry is still unread and gets one more try below;
    // handled is true by then, so a second refusal isn't repeated.
    if (messages->SetEntryFlags(entryId, false, true) == msgStatusOk)
        MarkReadLocally(*record);
    const int index = messages->AddOrUpdateEntry(std::move(record), true);
    TMessageData *entry = index >= 0 ? messages->GetEntry(index) : nullptr;
    if (!entry)
        return;
    AddChild(messages->FindEntry(msgSentId), entryId);
    RemoveChild(messages->FindEntry(oldFolderId), entryId);
    handled = true;
    if (entry->Message.UnreadFlag && messages->SetEntryFlags(entryId, false, true) == msgStatusOk)
        MarkReadLocally(*entry);

    context_.UpdateFolderNode(msgOutboxId);
    context_.UpdateFolderNode(msgSentId);
    const int filter = context_.ShownFolderFilter();
    if (context_.ShownPage() == 0)
        context_.FillFolders(true);
    else if (filter == MessageFolderFilter(mfkOutbox) || filter == MessageFolderFilter(mfkSent))
        context_.FillMessages(true);
    context_.UpdateStatusBar();
    context_.UpdateCommands();
}

void TMessageEventHandlers::HandleSentRemoved(qint32 entryId, qint32 folderId, qint32, int, bool &handled)
{
    handled = false;
    T7650Messages *messages = ReadyMessages();
    if (!messages)
        return;
    // Set before the lookup: an event for an entry the tree doesn't have is finished too. A known
    // entry stays in the service and loses only its place among the parent's children.
    handled = true;
    if (TMessageData *entry = messages->FindEntry(entryId)) {
        // Gone from the phone: the desktop's copy is all that is left.
        entry->State = 1;
        entry->Message.UnreadFlag = false;
        entry->Modified = true;
        entry->Saved = false;
        RemoveChild(messages->FindEntry(entry->ParentId), entryId);
    }
    if (context_.ShownPage() == 0)
        context_.FillFolders(true);
    context_.UpdateFolderNode(folderId);
    context_.UpdateCommands();
    context_.UpdateStatusBar();
}

// The flag and the timer are reset even with no service shown; only clearing the received messages
// needs one.
void TMessageEventHandlers::NewMessageTimerTimer()
{
    if (T7650Messages *messages = context_.ShownMessages())
        messages->ReceivedMessages.Clear();
    newMessageTimer_.stop();
    newMessages_ = false;
    context_.UpdateStatusBar();
}
