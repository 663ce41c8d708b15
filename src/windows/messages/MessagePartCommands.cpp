/*
 * Deletes and restores the selected parts, entry by entry, through the row operations and then
 * refreshes what depends on them. A part that is still in the message tree afterwards only needs
 * its row repainted, while one that has left it makes the whole parts list be built again.
 */
#include "windows/messages/MessagePartCommands.h"

#include "link/core/Guarded.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageRowOperations.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/MessagesContext.h"

#include <QApplication>
#include <QMessageBox>

TMessagePartCommands::TMessagePartCommands(IMessagesContext &context, TMessageView &view)
    : context_(context), view_(view)
{
}

void TMessagePartCommands::btnDeleteContentItemClick(bool fromWindow)
{
    T7650Messages *messages = context_.ShownMessages();
    // This list is held for the whole run, so the number in the question matches the parts the
    // loop goes through.
    const QList<TMessageData *> selected = context_.SelectedParts();
    if (!messages || selected.isEmpty())
        return;
    if (context_.Shell().ShowMessageBox(
            QMessageBox::Question, tr("Are you sure you want to delete %1 selected file(s)?").arg(selected.size()),
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool anyGone = false;
    try {
        for (TMessageData *part : selected) {
            // A part that went with one before it is not asked for again.
            if (messages->IndexOfEntry(part) < 0)
                continue;
            quint8 status = 0;
            DeletePartEntry(*messages, part, !fromWindow, status);
            // Looking the part up again tells marked from gone: a part only marked, or refused by
            // the phone, is still found and is repainted.
            if (messages->IndexOfEntry(part) < 0)
                anyGone = true;
            else
                context_.RepaintPart(part);
        }
    } catch (...) {
        // The exception ends the run but goes no further, so the cursor is restored and the parts
        // already gone still leave the list.
        TraceCaughtException("MessagesForm.btnDeleteContentItemClick");
    }
    // The rows of the parts that left the tree go with them.
    if (anyGone)
        view_.ShowParts(view_.ShownMessage());
    QApplication::restoreOverrideCursor();
    context_.UpdateCommands();
    view_.UpdateContentButtons();
    context_.UpdateCounts();
}

void TMessagePartCommands::btnRestoreContentItemClick()
{
    T7650Messages *messages = context_.ShownMessages();
    if (!messages)
        return;
    // Restoring takes no entry out of the list, so repainting each row is enough.
    for (TMessageData *part : context_.SelectedParts()) {
        UndeletePartEntry(*messages, part);
        context_.RepaintPart(part);
    }
    context_.UpdateCommands();
    view_.UpdateContentButtons();
}
