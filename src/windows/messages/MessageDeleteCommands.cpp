/*
 * Takes the selected messages out of the list, either deleting them or bringing them back to their
 * folders. Deleting first settles whether it is for good, warns or asks, then handles the messages
 * one by one and removes the rows of those that succeeded in a single list change. Restoring asks
 * nothing and undeletes entry by entry. Both note the message to focus before any row goes, and
 * afterwards bring folder nodes, commands and status bar up to date.
 */
#include "windows/messages/MessageDeleteCommands.h"

#include "link/core/Guarded.h"
#include "options/OptionsModel.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/ShellHost.h"
#include "shell/SharedDialogs.h"
#include "windows/messages/MessageRowOperations.h"

#include <QApplication>
#include <QMessageBox>

TMessageDeleteCommands::TMessageDeleteCommands(IMessageRowsContext &context) : context_(context) {}

void TMessageDeleteCommands::DeleteButtonClick(bool fromWindow)
{
    T7650Messages *messages = context_.ShownMessages();
    const QList<TMessageData *> selected = context_.SelectedMessages();
    if (!messages || selected.isEmpty())
        return;
    // Taken before the loop, since a deletion for good frees the entry it is read from.
    const qint32 folderId = selected.first()->ParentId;
    const int count = int(selected.size());
    // Either reason is enough. With fromWindow true and the Inbox shown this is false, so the
    // messages only move and the notice may appear.
    const bool permanent = context_.ShownFolderFilter() == MessageFolderFilter(mfkDeleted) || !fromWindow;

    if (!permanent && context_.ShowDeletedNotice()) {
        bool dontShowAgain = false;
        const TModalResult answer = MessageDlgWithCheckBox(
            tr("Warning"),
            tr("These messages will be moved to \"Deleted items\" folder, but not deleted from the phone. To remove "
               "them permanently, delete them from \"Deleted items\" folder."),
            tr("Don't show this message again"), dontShowAgain, TMsgDlgBtn::OK | TMsgDlgBtn::Cancel);
        if (answer != TModalResult::OK)
            return;
        // Stored on OK only: cancelling keeps the notice wanted even if the box was ticked.
        context_.SetShowDeletedNotice(!dontShowAgain);
    }

    // Ids, not entries: a deleted entry is freed while the others are still
    // to come.
    QList<qint32> ids;
    for (const TMessageData *entry : selected)
        ids.append(entry->Message.Id);
    // Kept as an id and looked up again after the loop; 0 means that nothing follows the
    // selection.
    const TMessageData *after = context_.MessageAfterSelection();
    const qint32 afterId = after ? after->Message.Id : 0;

    IShellHost &shell = context_.Shell();
    IMessageReadProgress &progress = context_.ReadProgress();
    const auto progressText = [count](int processed, int deleted) {
        return tr("Deleting messages from Deleted Items.") + QLatin1Char('\n')
               + tr("Deleting message %1 of %2. Deleted: %3").arg(processed).arg(count).arg(deleted);
    };
    if (permanent) {
        if (OptionsModel().SMS.ConfirmMessageDeletion
            && shell.ShowMessageBox(
                   QMessageBox::Question,
                   tr("Are you sure you want to delete %1 selected message(s) permanently?").arg(count),
                   QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        // Showing the window empties its texts.
        progress.Show();
        progress.SetOverall(progressText(0, 0), 0, count);
        // Paired with EndBusy after the loop under the same flag. The catch around the loop keeps
        // an exception from skipping it, or the cursor's restoring.
        shell.BeginBusy(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QList<qint32> removed;
    int inDoubt = 0;
    int processed = 0;
    context_.BeginListChanges();
    try {
        for (qint32 id : std::as_const(ids)) {
            // Fresh for each message, so that one missing reply isn't counted again for the next.
            quint8 status = 0;
            if (DeleteMessageEntries(*messages, messages->FindEntry(id), permanent, status))
                removed.append(id);
            else if (status == msgNoReply)
                ++inDoubt;
            ++processed;
            if (permanent) {
                // The bar follows the successes, not the turns: with 5 selected, 3 processed and 1
                // of them failed, the text says 3 of 5 with 2 deleted, and the bar stands at 2 of
                // 5.
                progress.SetOverall(progressText(processed, int(removed.size())), int(removed.size()), count);
                progress.ServeEvents();
            }
        }
    } catch (...) {
        // The messages already handled stay handled; the rest stay listed.
        TraceCaughtException("MessagesForm.DeleteButtonClick");
    }
    // Failed and doubtful ids are not in this list, so their rows stay.
    context_.RemoveMessageRows(removed);
    context_.EndListChanges();
    QApplication::restoreOverrideCursor();
    if (permanent)
        shell.EndBusy();

    if (!removed.isEmpty() && afterId)
        context_.FocusMessage(messages->FindEntry(afterId));
    if (context_.ListedMessages().isEmpty())
        context_.ShowFocusedMessage();
    context_.UpdateFolderNode(folderId);
    if (permanent) {
        progress.Hide();
        // With 4 selected, 2 removed and 1 without a reply, this reads 2 of 4 and the line for the
        // 1 in doubt follows in a warning box. A plain failure shows only as the gap between the
        // two numbers.
        QString summary = tr("%1 of %2 message(s) deleted successfully").arg(removed.size()).arg(count);
        if (inDoubt > 0)
            summary += QLatin1Char('\n')
                       + tr("Connection lost. %1 message(s) may have been deleted from the phone. The folder is "
                            "read again at the next connection.")
                             .arg(inDoubt);
        shell.ShowMessageBox(inDoubt > 0 ? QMessageBox::Warning : QMessageBox::Information, summary,
                             QMessageBox::Ok);
    }
    context_.FocusMessageList();
    context_.UpdateCommands();
    context_.UpdateStatusBar();
}

void TMessageDeleteCommands::RestoreFromDeletedButtonClick()
{
    T7650Messages *messages = context_.ShownMessages();
    const QList<TMessageData *> selected = context_.SelectedMessages();
    if (!messages || selected.isEmpty())
        return;
    const TMessageData *after = context_.MessageAfterSelection();
    const qint32 afterId = after ? after->Message.Id : 0;
    QList<qint32> ids;
    // Each parent folder once: three messages from two folders lead to two node updates.
    QList<qint32> folders;
    for (TMessageData *entry : selected) {
        ids.append(entry->Message.Id);
        UndeleteMessageEntries(*messages, entry);
        // Read after the undelete, so the folder updated is the one the entry has then.
        if (!folders.contains(entry->ParentId))
            folders.append(entry->ParentId);
    }
    context_.BeginListChanges();
    context_.RemoveMessageRows(ids);
    context_.EndListChanges();
    if (context_.ListedMessages().isEmpty())
        context_.ShowFocusedMessage();
    for (qint32 folderId : std::as_const(folders))
        context_.UpdateFolderNode(folderId);
    if (afterId)
        context_.FocusMessage(messages->FindEntry(afterId));
    context_.UpdateCommands();
    context_.UpdateStatusBar();
}
