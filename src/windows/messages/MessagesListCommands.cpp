// The messages window's smaller list commands: the search, the column
// settings, selection by read state, help and web support, and the keys of
// its three grids.

#include "windows/messages/Messages.h"

#include "services/messages/phone/n7650msg.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/messages/ColumnSettingsUnit.h"
#include "windows/messages/MessageContactCommands.h"
#include "windows/messages/MessageGridKeys.h"
#include "windows/messages/MessageOpenCommands.h"
#include "windows/messages/MessageSaveCommands.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagesActions.h"
#include "windows/messages/MessagesFind.h"
#include "windows/messages/MessagesFormContext.h"

#include "ui_Messages.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>


// Needs context_, the form's actions and the list model to exist already, as they are used or
// looked up here. The open and save commands and the message view are reached through this when a
// key is pressed, so they may be made later.
void TMessagesForm::ConnectListCommands()
{
    contactCommands_ = std::make_unique<TMessageContactCommands>(*context_);

    // The action is looked up once, when the table is built. QAction::trigger does nothing on a
    // disabled action.
    const auto trigger = [](QAction *action) { return [action] { action->trigger(); }; };
    // Makes a command that goes to the first visible row from either end. With five rows, last set
    // and row 4 hidden, it tries row 4, then row 3, and stops there. If no row is visible,
    // selection and focus stay as they are.
    const auto focusRow = [this](bool last) {
        return [this, last] {
            TMessageListView *list = MessageList();
            const int rows = listModel_->rowCount();
            for (int i = 0; i < rows; ++i) {
                const int row = last ? rows - 1 - i : i;
                if (!list->isRowHidden(row, {})) {
                    const QModelIndex index = listModel_->index(row, TMessageListModel::ColumnDescription);
                    list->selectionModel()->setCurrentIndex(
                        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    list->scrollTo(index);
                    return;
                }
            }
        };
    };
    QHash<QByteArray, std::function<void()>> commands = {
        {"FindButton", trigger(Action("FindButton"))},
        {"EditMessageItem", [this] { openCommands_->EditButtonClick(); }},
        {"OpenMessage", [this] { openCommands_->MsgFilesGridDblClick(); }},
        {"FocusLastMessage", focusRow(true)},
        {"FocusFirstMessage", focusRow(false)},
        {"btnSaveContentItem", [this] { saveCommands_->BtnSaveContentItemClick(); }},
    };
    gridKeys_ = std::make_unique<TMessageGridKeys>(
        std::move(commands), [this](const char *control, TMessageGridKey::TGate) {
            // The form's own actions are asked first, then those of the message view if it exists.
            // A name neither knows counts as disabled, so its key command does not run.
            const QAction *action = Action(control) ? Action(control) : view_ ? view_->Action(control) : nullptr;
            return action && action->isEnabled();
        });
    ui->MsgFoldersGrid->installEventFilter(this);
}

// The caller must pass a key event, since the cast below is unchecked. Objects other than the
// three grids return false, as does a call before ConnectListCommands has made gridKeys_.
bool TMessagesForm::GridKeyDown(QObject *watched, QEvent *event)
{
    TMessageGrid grid = TMessageGrid::Messages;
    if (watched == ui->MsgFoldersGrid)
        grid = TMessageGrid::Folders;
    else if (view_ && watched == view_->PartsGrid())
        grid = TMessageGrid::Parts;
    else if (watched != ui->MsgFilesGrid)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return gridKeys_ && gridKeys_->KeyDown(grid, key->key(), key->modifiers());
}

// Replaces the selection with the visible messages that match the tag: 0 takes every one, 1 the
// read ones, 2 the unread ones, and another tag matches none and so clears the selection. Example:
// rows 0 and 2 are read, row 1 is unread and selected. Tag 1 selects rows 0 and 2, and since row 1
// no longer matches, the focus goes to row 0.
void TMessagesForm::SelectMessagesItemClick(int tag)
{
    TMessageListView *list = MessageList();
    QItemSelectionModel *selection = list->selectionModel();
    const QModelIndexList before = selection->selectedRows();
    const TMessageData *remembered = nullptr;
    int firstRow = -1;
    // Looks for the smallest row number, because selectedRows need not come in list order. The
    // entry of that topmost row is the one to keep in focus.
    for (const QModelIndex &index : before) {
        if (firstRow < 0 || index.row() < firstRow)
            firstRow = index.row();
    }
    if (firstRow >= 0)
        remembered = listModel_->EntryAt(firstRow);
    const auto wanted = [tag](const TMessageData &entry) {
        return tag == 0 || (tag == 1 && !entry.Message.UnreadFlag) || (tag == 2 && entry.Message.UnreadFlag);
    };

    QItemSelection rows;
    const TMessageData *firstSelected = nullptr;
    for (int row = 0; row < listModel_->rowCount(); ++row) {
        const TMessageData *entry = listModel_->EntryAt(row);
        // Rows the type filter hides are never selected.
        if (!entry || list->isRowHidden(row, {}) || !wanted(*entry))
            continue;
        // Spans the first to the last column, because selectedRows reports a row only when it is
        // selected in full.
        rows.select(listModel_->index(row, 0), listModel_->index(row, listModel_->columnCount() - 1));
        if (!firstSelected)
            firstSelected = entry;
    }
    // Applied once after the loop, so listeners see one change and not one for each row.
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    // Without a selection before there is no message to keep in focus.
    if (!remembered) {
        // NoUpdate drops the current row without touching the selection just made.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        list->viewport()->update();
        return;
    }
    // The remembered message keeps the focus if it still belongs to the selection, otherwise the
    // first selected one takes it. When nothing matched there is neither, and the method ends with
    // the selection empty.
    const TMessageData *focus = tag == 0 || wanted(*remembered) ? remembered : firstSelected;
    if (!focus)
        return;
    const QModelIndex index = FindListNode(focus);
    if (index.isValid())
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->viewport()->update();
}

void TMessagesForm::ColumnSettingsItemClick()
{
    ExecuteColumnSettings(MessageList(), TMessageListModel::ColumnDescription);
}

void TMessagesForm::FindButtonClick()
{
    ::FindButtonClick(host_, *context_, FolderId, GetFolderName(FolderId));
}

void TMessagesForm::HelpButtonClick()
{
    // The help hook is optional; without one the button does nothing.
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, MessagesHelpContext);
}

void TMessagesForm::SupportButtonClick()
{
    OpenURL(SupportUrlOf(host_.Services()));
}
