/*
 * Gives the selected messages a new location mark, repaints those that really change, and
 * refreshes commands and counts once at the end, even when none did.
 */
#include "windows/messages/MessageLocation.h"

#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MessagesContext.h"

void SetSelectedLocation(IMessagesContext &context, quint8 state)
{
    for (TMessageData *entry : context.SelectedMessages()) {
        if (!entry || entry->State == state)
            continue;
        entry->SetState(state);
        entry->Modified = true;
        entry->Saved = false;
        context.RepaintMessage(entry);
    }
    context.UpdateCommands();
    context.UpdateCounts();
}
