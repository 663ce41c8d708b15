// The messages window's save commands, which its save menu's rows run (and
// the content view's save button and items, once the view is made).

#include "windows/messages/Messages.h"

#include "windows/messages/MessageSaveCommands.h"
#include "windows/messages/MessagesFormContext.h"

void TMessagesForm::ConnectSaveCommands()
{
    saveCommands_ = std::make_unique<TMessageSaveCommands>(*context_);
    saveCommands_->ShownFolderId = [this] { return FolderId; };
}
