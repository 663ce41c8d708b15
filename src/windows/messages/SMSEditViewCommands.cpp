// The editor's Delete and Move in view mode: they act on the shown message
// through the messages window that opened the editor, which may be gone by
// then (the editor holds it guarded). Neither raises: a failure is told or
// traced, and the editor closes once the message has left its folder.

#include "windows/messages/SMSEditUnit.h"

#include "link/core/Guarded.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageMoveCommands.h"
#include "windows/messages/MessageRowOperations.h"
#include "windows/messages/Messages.h"
#include "windows/messages/MoveMsgUnit.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

// The context of this file's texts in the language files.
struct ViewCommandTexts
{
    Q_DECLARE_TR_FUNCTIONS(TShortMessageEditForm)
};

// The messages list as the command found it: its focused message, the
// message the focus goes to when that one leaves (the next row, else the
// one before), and whether the focused row is the shown message's.
struct TListFocus
{
    const TMessageData *Focused = nullptr;
    qint32 NeighbourId = 0;
    bool OnShown = false;
};

TListFocus NoteListFocus(const TMessagesForm &window, const TMessageData *shown)
{
    TListFocus focus;
    focus.Focused = window.FocusedListMessage();
    const int row = window.MessageList()->currentIndex().row();
    const TMessageListModel *rows = window.MessageRows();
    const int neighbour = row + 1 < rows->rowCount() ? row + 1 : row - 1;
    if (row >= 0 && neighbour >= 0) {
        if (const TMessageData *entry = rows->EntryAt(neighbour))
            focus.NeighbourId = entry->Message.Id;
    }
    focus.OnShown = focus.Focused && focus.Focused == shown;
    return focus;
}

bool InSameFolder(const TMessageData &a, const TMessageData &b)
{
    return a.ParentId == b.ParentId && a.FolderKind == b.FolderKind;
}

// The shown message's row leaves the list; the focus moves on when it was
// there.
void RemoveShownRow(TMessagesForm &window, qint32 shownId, const TListFocus &focus)
{
    window.MessageRows()->RemoveEntries({shownId});
    if (!focus.OnShown || !focus.NeighbourId)
        return;
    const int row = window.MessageRows()->RowOfEntry(focus.NeighbourId);
    if (row >= 0)
        window.MessageList()->selectionModel()->setCurrentIndex(
            window.MessageRows()->index(row, TMessageListModel::ColumnDescription),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

TMessageData *TShortMessageEditForm::ListedEntry() const
{
    TMessageData *entry = messages_ ? messages_->FindEntry(EntryId) : nullptr;
    // The row was set for this entry; after the tree changed under it the
    // pointer is only compared, never followed.
    return entry && ListNode == entry ? entry : nullptr;
}

void TShortMessageEditForm::btnDeleteClick()
{
    if (!messages_)
        return;
    TMessageData *entry = messages_->FindEntry(EntryId);
    if (!entry) {
        close();
        return;
    }
    TMessagesForm *window = ListWindow.data();
    if (entry->FolderKind != mfkDeleted && window && window->ShowDeletedDialog) {
        bool dontShowAgain = false;
        const TModalResult answer = MessageDlgWithCheckBox(
            ViewCommandTexts::tr("Warning"),
            ViewCommandTexts::tr(
                "These messages will be moved to \"Deleted items\" folder, but not deleted from the phone. "
                "To remove them permanently, delete them from \"Deleted items\" folder."),
            ViewCommandTexts::tr("Don't show this message again"), dontShowAgain, TMsgDlgBtn::OK | TMsgDlgBtn::Cancel);
        if (answer != TModalResult::OK)
            return;
        // The window may have gone while the box was up.
        window = ListWindow.data();
        if (window)
            window->ShowDeletedDialog = !dontShowAgain;
    }
    const qint32 folderId = entry->ParentId;
    if (window && ListedEntry() == entry) {
        try {
            const TListFocus focus = NoteListFocus(*window, entry);
            if (focus.Focused && InSameFolder(*focus.Focused, *entry)) {
                const qint32 id = entry->Message.Id;
                quint8 status = 0;
                if (DeleteMessageEntries(*messages_, entry, false, status)) {
                    RemoveShownRow(*window, id, focus);
                    ListNode = nullptr;
                } else {
                    ShowDialog(ViewCommandTexts::tr("Message deleting failed!"), QMessageBox::Critical,
                               QMessageBox::Ok);
                }
            }
        } catch (...) {
            TraceCaughtException("ShortMessageEditForm.btnDeleteClick");
        }
    }
    UpdateFolderNode(folderId);
    close();
}

void TShortMessageEditForm::btnMoveClick()
{
    if (!messages_)
        return;
    TMessagesForm *window = ListWindow.data();
    TMessageData *entry = ListedEntry();
    if (!window || !entry) {
        close();
        return;
    }
    const TListFocus focus = NoteListFocus(*window, entry);
    if (!focus.Focused || !InSameFolder(*focus.Focused, *entry)) {
        close();
        return;
    }
    bool done = false;
    host_.BeginBusy(false);
    {
        const auto endBusy = qScopeGuard([this] { host_.EndBusy(); });
        try {
            qint32 targetId = 0;
            {
                TMoveMsgForm dialog(this);
                if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK")))
                    ok->setEnabled(false);
                // The shown message goes, whichever row the list has moved
                // its focus to since.
                TMessageMoveCommands::FillMoveTargets(dialog, *messages_, *entry);
                if (dialog.exec() != QDialog::Accepted)
                    return;
                const TMessageData *target = TMoveMsgForm::FolderOf(dialog.FoldersTree()->currentItem());
                if (!target)
                    return;
                targetId = target->Message.Id;
            }
            window = ListWindow.data();
            entry = ListedEntry();
            if (!window || !entry)
                return;
            const qint32 id = entry->Message.Id;
            const qint32 oldFolder = entry->ParentId;
            TMessageListView *list = window->MessageList();
            list->setUpdatesEnabled(false);
            if (MoveMessageEntries(*messages_, entry, targetId)) {
                RemoveShownRow(*window, id, focus);
                ListNode = nullptr;
            }
            list->setUpdatesEnabled(true);
            if (window->MessageRows()->rowCount() == 0)
                window->ShowFocusedMessage();
            list->setFocus();
            for (qint32 folder : {oldFolder, targetId, qint32(msgMyFoldersId)})
                window->UpdateFolderNode(folder);
            done = true;
        } catch (...) {
            TraceCaughtException("ShortMessageEditForm.btnMoveClick");
        }
    }
    if (done)
        close();
}
