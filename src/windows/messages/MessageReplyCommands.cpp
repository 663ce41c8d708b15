// The messages window's Reply and Forward: the focused message answered in
// the editor, which lives on after the command.

#include "windows/messages/MessageOpenCommands.h"

#include "link/phone/Phone.h"
#include "windows/messages/MessageOpenContext.h"
#include "windows/messages/SMSEditUnit.h"

#include <QPointer>

void TMessageOpenCommands::ReplyButtonClick(bool forward)
{
    IPhone *phone = context_.ShownPhone();
    if (!phone || !phone->IsConnected())
        return;
    context_.EndCellEdit();
    const TMessageData *source = context_.FocusedMessage();
    if (!source)
        return;
    // An answer starts in an editor of its own: the one open now closes
    // first (asking about its unsaved changes), so nothing of the message
    // it showed stays in the answer.
    if (QPointer<TShortMessageEditForm> open = TShortMessageEditForm::Instance()) {
        // Read before closing: a close that frees the editor clears it.
        const bool freesItself = open->testAttribute(Qt::WA_DeleteOnClose);
        if (!open->close())
            return;
        // Gone now rather than later, so that the answer gets a new one.
        if (open && freesItself)
            delete open.data();
    }
    TShortMessageEditForm *editor = OpenEditor(TShortMessageEditForm::NewMode);
    editor->StartReply(*source, forward);
    editor->show();
    editor->raise();
}
