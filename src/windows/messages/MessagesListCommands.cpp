// The messages window's smaller list commands: adding the sender to the
// contacts, the column settings, selection by read state, help and web
// support.

#include "windows/messages/Messages.h"

#include "services/messages/n7650msg.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/messages/ColumnSettingsUnit.h"
#include "windows/messages/MessageContactCommands.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagesActions.h"
#include "windows/messages/MessagesFormContext.h"

#include <QAction>
#include <QItemSelectionModel>

namespace {

// The window's help topic.
constexpr int MessagesHelpContext = 46000;

} // namespace

void TMessagesForm::ConnectListCommands()
{
    contactCommands_ = std::make_unique<TMessageContactCommands>(*context_);
    TMessageContactCommands *contacts = contactCommands_.get();
    for (const TNewContactItem &item : NewContactItems()) {
        connect(Action(item.Name), &QAction::triggered, this,
                [contacts, item] { contacts->NewContactItemClick(item.Kind, item.Location); });
    }
    connect(Action("UpdateExistingContactItem"), &QAction::triggered, this,
            [contacts] { contacts->UpdateExistingContactItemClick(); });
    connect(Action("ColumnSettingsItem"), &QAction::triggered, this, [this] { ColumnSettingsItemClick(); });
    for (const char *name : {"SelectAllMessagesItem", "SelectReadMessagesItem", "SelectUnreadMessagesItem"}) {
        QAction *item = Action(name);
        connect(item, &QAction::triggered, this, [this, item] { SelectMessagesItemClick(item->data().toInt()); });
    }
    connect(Action("HelpButton"), &QAction::triggered, this, [this] { HelpButtonClick(); });
    connect(Action("SupportButton"), &QAction::triggered, this, [this] { SupportButtonClick(); });
}

void TMessagesForm::SelectMessagesItemClick(int tag)
{
    TMessageListView *list = MessageList();
    QItemSelectionModel *selection = list->selectionModel();
    const QModelIndexList before = selection->selectedRows();
    const TMessageData *remembered = nullptr;
    int firstRow = -1;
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
        rows.select(listModel_->index(row, 0), listModel_->index(row, listModel_->columnCount() - 1));
        if (!firstSelected)
            firstSelected = entry;
    }
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    if (!remembered)
        return;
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

void TMessagesForm::HelpButtonClick()
{
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, MessagesHelpContext);
}

void TMessagesForm::SupportButtonClick()
{
    OpenURL(SupportUrlOf(host_.Services()));
}
