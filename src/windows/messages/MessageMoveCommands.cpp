/*
 * Moves the selected messages to another folder, either by way of a folder dialog, a question and
 * a progress window, or straight to a given folder. Both ways turn the selection into ids, let
 * MoveEach do the work, take the moved rows out of the list and refresh the source and target
 * folders. MoveEach itself touches no window: progress leaves it through the step callback and the
 * outcome through the tally, from which the warnings are made. The begin and end calls for cursor,
 * busy state and list changes have to stay paired around it.
 */
#include "windows/messages/MessageMoveCommands.h"

#include "link/core/Guarded.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageRowOperations.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QApplication>
#include <QCollator>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>

namespace {

bool IsMoveFolderEntry(const TMessageData &entry)
{
    const int kind = entry.Message.GetEntryKind();
    return kind == mekService || kind == mekFolder;
}

void AddMoveTargets(TMoveMsgForm &dialog, const T7650Messages &messages, const TMessageData &message,
                    const TMessageData &folder, QTreeWidgetItem *parentRow)
{
    // Stays null when the message may not go to this folder. Its subfolders are then added with no
    // parent row, just like top folders, so an allowed folder below a refused one is still
    // offered.
    QTreeWidgetItem *row = nullptr;
    if (TMessageMoveCommands::CanMoveToFolder(messages, folder, message))
        row = dialog.AddFolder(parentRow, folder, &messages);
    QList<const TMessageData *> children;
    for (qint32 id : folder.Children.Values()) {
        if (const TMessageData *child = messages.FindEntry(id))
            children.append(child);
    }
    // The folders directly below this one are sorted by name in the language's order; elsewhere
    // the tree's own order stands.
    if (folder.Message.Id == msgMyFoldersId) {
        QCollator collator;
        std::stable_sort(children.begin(), children.end(), [&](const TMessageData *a, const TMessageData *b) {
            return collator.compare(a->Message.Details, b->Message.Details) < 0;
        });
    }
    for (const TMessageData *child : std::as_const(children)) {
        // A folder without a name is skipped together with all below it. The last test stops a
        // folder listed as its own child from recursing without end.
        if (!child->Message.Details.trimmed().isEmpty() && IsMoveFolderEntry(*child) && child != &folder)
            AddMoveTargets(dialog, messages, message, *child, row);
    }
}

} // namespace

TMessageMoveCommands::TMessageMoveCommands(IMessageRowsContext &context) : context_(context) {}

bool TMessageMoveCommands::CanMoveToFolder(const T7650Messages &messages, const TMessageData &folder,
                                           const TMessageData &message)
{
    // The leading :: is needed: without it the name would find this member and not the free
    // function. The last argument says that the folder is the one the message is already in.
    return ::CanMoveToFolder(messages.GetFolderKind(message), messages.GetFolderKind(folder),
                             folder.Message.Id == message.ParentId);
}

void TMessageMoveCommands::FillMoveTargets(TMoveMsgForm &dialog, const T7650Messages &messages,
                                           const TMessageData &message)
{
    QTreeWidget *tree = dialog.FoldersTree();
    // Keeps the tree from repainting for each added row; it must be switched on again at the end.
    tree->setUpdatesEnabled(false);
    tree->clear();
    if (const TMessageData *root = messages.FindEntry(msgRootId)) {
        // The root itself is not offered; the search starts with the folders directly below it.
        for (qint32 id : root->Children.Values()) {
            const TMessageData *folder = messages.FindEntry(id);
            if (folder && IsMoveFolderEntry(*folder))
                AddMoveTargets(dialog, messages, message, *folder, nullptr);
        }
    }
    tree->setUpdatesEnabled(true);
}

void TMessageMoveCommands::MoveButtonClick()
{
    T7650Messages *messages = context_.ShownMessages();
    const QList<TMessageData *> selected = context_.SelectedMessages();
    if (!messages || selected.isEmpty())
        return;
    // The first selected message stands for all: its folder is refreshed as the source, and the
    // targets offered are those it may go to.
    const qint32 sourceId = selected.first()->ParentId;
    const int count = int(selected.size());
    // Asked now, while the selected rows are still there to count from, and kept as an id, because
    // the entry may be gone after the move. 0 means there is none.
    const TMessageData *after = context_.MessageAfterSelection();
    const qint32 afterId = after ? after->Message.Id : 0;

    qint32 targetId = 0;
    QString targetName;
    {
        // The dialog lives in its own block, so it is gone before the question and the long move.
        // The target leaves the block as an id and a name, not as a pointer.
        TMoveMsgForm dialog(context_.Window());
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK")))
            ok->setEnabled(false);
        FillMoveTargets(dialog, *messages, *selected.first());
        if (dialog.exec() != QDialog::Accepted)
            return;
        // An accepted dialog can still have no current folder, and then nothing is moved.
        const TMessageData *target = TMoveMsgForm::FolderOf(dialog.FoldersTree()->currentItem());
        if (!target)
            return;
        targetId = target->Message.Id;
        targetName = target->Message.Details;
    }

    IShellHost &shell = context_.Shell();
    if (shell.ShowMessageBox(QMessageBox::Question,
                             tr("Are you sure you want to move %1 selected message(s)?").arg(count),
                             QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    IMessageReadProgress &progress = context_.ReadProgress();
    const auto progressText = [&](int processed, int moved) {
        // The folder's name is filled in before the two lines are joined, so a "%1" within a name
        // is not taken for a place of the second line.
        return tr("Moving messages to \"%1\" folder.").arg(targetName) + QLatin1Char('\n')
               + tr("Moving message %1 of %2. Moved: %3").arg(processed).arg(count).arg(moved);
    };
    // Ids are taken before the move begins, since the tree can change while events are served and
    // the selected pointers might not survive that.
    QList<qint32> ids;
    for (const TMessageData *entry : selected)
        ids.append(entry->Message.Id);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    shell.BeginBusy(false);
    // Showing the window empties its texts.
    progress.Show();
    progress.SetOverall(progressText(0, 0), 0, count);
    context_.BeginListChanges();
    // The messages already moved stay moved; the rest stay listed.
    const TMoveTally tally = MoveEach(
        *messages, ids, targetId,
        [&](const TMoveTally &done, int processed) {
            // The text counts messages tried, the bar those moved: with 5 selected and one of the
            // first 3 failing, it reads "Moving message 3 of 5. Moved: 2" and the bar stands at 2.
            progress.SetOverall(progressText(processed, int(done.Moved.size())), int(done.Moved.size()), count);
            // The move runs on this thread, so the window is kept alive by serving events between
            // two messages.
            progress.ServeEvents();
        },
        "MessagesForm.MoveButtonClick");
    // Just the moved ids leave the list. This happens before EndListChanges, so it belongs to the
    // same batch of changes.
    context_.RemoveMessageRows(tally.Moved);
    QApplication::restoreOverrideCursor();
    shell.EndBusy();
    context_.EndListChanges();
    // Looked up afresh, as the entry noted before the move may have left the tree.
    if (afterId)
        context_.FocusMessage(messages->FindEntry(afterId));
    progress.Hide();
    // With no messages left there is no row to take the focus, so the showing is asked for
    // directly.
    if (context_.ListedMessages().isEmpty())
        context_.ShowFocusedMessage();
    context_.FocusMessageList();
    context_.UpdateFolderNode(sourceId);
    context_.UpdateFolderNode(targetId);
    context_.UpdateCommands();
    context_.UpdateStatusBar();
    // "0 of 1 moved successfully" above "may have been moved" would say
    // two things of one message: with none surely moved, the box tells
    // only what became of the others.
    const QStringList warnings = MoveWarnings(tally, targetName);
    QStringList summary;
    // With 3 selected, none moved and no warning, the box still says "0 of 3", so a plain failure
    // is not passed over in silence.
    if (!tally.Moved.isEmpty() || warnings.isEmpty())
        summary << tr("%1 of %2 message(s) moved successfully").arg(tally.Moved.size()).arg(count);
    summary << warnings;
    shell.ShowMessageBox(warnings.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                         summary.join(QLatin1Char('\n')), QMessageBox::Ok);
}

TMessageMoveCommands::TMoveTally
TMessageMoveCommands::MoveEach(T7650Messages &messages, const QList<qint32> &ids, qint32 targetId,
                               const std::function<void(const TMoveTally &done, int processed)> &step,
                               const char *where)
{
    TMoveTally tally;
    int processed = 0;
    // The try surrounds the whole loop: an exception ends the run, leaves the remaining ids
    // untried and returns what was counted so far. If the third of four ids throws, the tally
    // covers the first two. Since it does not escape, the callers get to restore cursor and busy
    // state.
    try {
        for (qint32 id : ids) {
            // Both flags start anew for each message, so one message's outcome is not counted
            // again for the next.
            bool copiedOnly = false;
            bool unsure = false;
            // The entry is looked up just before its own move, because earlier moves may have
            // changed the tree.
            if (MoveMessageEntries(messages, messages.FindEntry(id), targetId, &copiedOnly, &unsure))
                tally.Moved.append(id);
            tally.Copied += copiedOnly ? 1 : 0;
            tally.InDoubt += unsure ? 1 : 0;
            // Called after failures as well, so the processed number moves on even when the moved
            // one does not.
            if (step)
                step(tally, ++processed);
        }
    } catch (...) {
        TraceCaughtException(where);
    }
    return tally;
}

QStringList TMessageMoveCommands::MoveWarnings(const TMoveTally &tally, const QString &targetName)
{
    QStringList warnings;
    // The two outcomes are told apart because they differ for the user: a copy is known to be in
    // both folders, a doubtful move may or may not have happened.
    if (tally.Copied > 0)
        warnings << CopiedNotMovedText(tally.Copied, targetName);
    if (tally.InDoubt > 0)
        warnings << MayHaveMovedText(tally.InDoubt, targetName);
    return warnings;
}

QString TMessageMoveCommands::MayHaveMovedText(int inDoubt, const QString &targetName)
{
    // The number goes in first and the name last, so percent signs in a folder's name are left
    // alone.
    return tr("Connection lost. %1 message(s) may have been moved to \"%2\". Both folders are read again at the "
              "next connection; moved again, a message the phone copied already is not copied twice.")
        .arg(inDoubt)
        .arg(targetName);
}

QString TMessageMoveCommands::CopiedNotMovedText(int copied, const QString &targetName)
{
    return tr("%1 message(s) copied to \"%2\" but not moved: the phone could not remove them from their "
              "folder, so it holds them in both.")
        .arg(copied)
        .arg(targetName);
}

void TMessageMoveCommands::MoveSelectedToFolder(qint32 targetId)
{
    T7650Messages *messages = context_.ShownMessages();
    const QList<TMessageData *> selected = context_.SelectedMessages();
    // Besides an empty selection, a target that is no longer in the tree ends the move before
    // anything is changed. CanMoveToFolder is not asked here, so the choice of a fitting folder
    // rests with the caller.
    if (!messages || selected.isEmpty() || !messages->FindEntry(targetId))
        return;
    const QString targetName = messages->FindEntry(targetId)->Message.Details;
    const qint32 sourceId = selected.first()->ParentId;
    // As in MoveButtonClick, the neighbour has to be noted before the rows leave.
    const TMessageData *after = context_.MessageAfterSelection();
    const qint32 afterId = after ? after->Message.Id : 0;
    QList<qint32> ids;
    for (const TMessageData *entry : selected)
        ids.append(entry->Message.Id);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    context_.Shell().BeginBusy(false);
    context_.BeginListChanges();
    // The empty callback means no progress and no events served between messages; the wait cursor
    // is the sign that work goes on.
    const TMoveTally tally = MoveEach(*messages, ids, targetId, {}, "MessagesForm.MoveSelectedToFolder");
    context_.RemoveMessageRows(tally.Moved);
    // The focus is set while list changes are still held back, so it belongs to the same batch as
    // the removed rows.
    if (afterId)
        context_.FocusMessage(messages->FindEntry(afterId));
    context_.Shell().EndBusy();
    QApplication::restoreOverrideCursor();
    context_.EndListChanges();
    if (context_.ListedMessages().isEmpty())
        context_.ShowFocusedMessage();
    // Both folders are refreshed even when nothing moved, since a copy or a doubtful move can have
    // changed the target as well.
    context_.UpdateFolderNode(sourceId);
    context_.UpdateFolderNode(targetId);
    context_.UpdateCommands();
    context_.UpdateStatusBar();
    // A drop says nothing when it went as asked, but never hides a copy left
    // in two folders, nor a move the link left unsure.
    const QStringList told = MoveWarnings(tally, targetName);
    if (!told.isEmpty())
        context_.Shell().ShowMessageBox(QMessageBox::Warning, told.join(QLatin1Char('\n')), QMessageBox::Ok);
}
