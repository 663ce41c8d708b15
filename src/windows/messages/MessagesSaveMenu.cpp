// The messages window's save commands, which its save menu's rows run,
// wired to the content view's save button and items.

#include "windows/messages/Messages.h"

#include "windows/messages/MessageSaveCommands.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/MessagesFormContext.h"

void TMessagesForm::ConnectSaveCommands()
{
    saveCommands_ = std::make_unique<TMessageSaveCommands>(*context_);
    saveCommands_->ShownFolderId = [this] { return FolderId; };
    TMessageSaveCommands *commands = saveCommands_.get();
    connect(view_, &TMessageView::SaveContentRequested, this, [commands] { commands->BtnSaveContentItemClick(); });
}
