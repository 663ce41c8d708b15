// The messages window's Reply and Forward: the focused message answered in
// the editor, which lives on after the command.

#include "windows/messages/MessageOpenCommands.h"

#include "link/phone/Phone.h"
#include "windows/messages/MessageOpenContext.h"
#include "windows/messages/SMSEditUnit.h"

void TMessageOpenCommands::ReplyButtonClick(bool forward)
{
    IPhone *phone = context_.ShownPhone();
    if (!phone || !phone->IsConnected())
        return;
    context_.EndCellEdit();
    const TMessageData *source = context_.FocusedMessage();
    if (!source)
        return;
    TShortMessageEditForm *editor = OpenEditor(TShortMessageEditForm::NewMode);
    editor->StartReply(*source, forward);
    editor->show();
    editor->raise();
}
