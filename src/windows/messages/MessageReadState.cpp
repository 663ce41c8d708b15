/*
 * Changes the read flag of messages on the phone first and in the local entry only after the phone
 * has agreed. The menu command and the timer both end in SetUnreadOnPhone, which also refreshes
 * the folder's node; repainting the message and updating the status bar is left to them.
 */
#include "windows/messages/MessageReadState.h"

#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MessageOpenContext.h"

TMessageReadStateCommands::TMessageReadStateCommands(IMessageOpenContext &context) : context_(context) {}

// False covers a missing store, an e-mail and a refusal by the phone; in all three the entry is
// unchanged, so callers repaint only on true.
bool TMessageReadStateCommands::SetUnreadOnPhone(TMessageData &entry, bool unread)
{
    T7650Messages *messages = context_.ShownMessages();
    if (!messages || entry.Message.GetCategory() == mcEmail)
        return false;
    if (messages->SetEntryFlags(entry.Message.Id, unread, true) != msgStatusOk)
        return false;
    entry.Message.UnreadFlag = unread;
    entry.Modified = true;
    entry.Saved = false;
    context_.UpdateFolderNode(entry.ParentId);
    return true;
}

void TMessageReadStateCommands::MarkAsReadItemClick(bool unread)
{
    IPhone *phone = context_.ShownPhone();
    if (!phone || !phone->IsConnected())
        return;
    // One refused entry does not stop the rest.
    for (TMessageData *entry : context_.SelectedMessages()) {
        if (entry && SetUnreadOnPhone(*entry, unread))
            context_.RepaintMessage(entry);
    }
    context_.UpdateStatusBar();
}

bool TMessageReadStateCommands::MarkReadOnPhone(TMessageData &entry)
{
    return SetUnreadOnPhone(entry, false);
}

void TMessageReadStateCommands::ReadMsgTimerTimer()
{
    IPhone *phone = context_.ShownPhone();
    T7650Messages *messages = context_.ShownMessages();
    if (!OptionsModel().MarkRead || !phone || !phone->IsConnected() || !messages)
        return;
    // Reached only when marking is possible; the early return above leaves the timer as it is.
    context_.StopReadTimer();
    const QList<TMessageData *> selected = context_.SelectedMessages();
    TMessageData *first = selected.value(0);
    if (!first)
        return;
    if (first->Message.UnreadFlag && MarkReadOnPhone(*first))
        context_.RepaintMessage(first);
    // A long message comes in parts; reading one reads them all.
    for (qint32 id : first->LinkedIds.Values()) {
        // Linked ids may name parts the store does not hold, and parts already read cost no
        // request.
        TMessageData *part = messages->FindEntry(id);
        if (part && part->Message.UnreadFlag && MarkReadOnPhone(*part))
            context_.RepaintMessage(part);
    }
    context_.UpdateStatusBar();
}
