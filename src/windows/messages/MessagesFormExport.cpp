/*
 * Supplies the table exports and the reports with the window's phone, page, folder and messages,
 * and builds the menus that offer them. The constructor makes both helpers with this object as
 * their context, and they call back through it for data. BuildReportMenus then lets the report
 * side fill the menus and turns its answer into enable rules for the form's actions. The message
 * lists are gathered afresh on each call and point to the row model's entries, so they hold no
 * copies of the messages.
 */
#include "windows/messages/MessagesFormExport.h"

#include "services/messages/phone/n7650msg.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageTableExport.h"
#include "windows/messages/Messages.h"
#include "windows/messages/MessagesReportSide.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

TMessagesFormExport::TMessagesFormExport(TMessagesForm &form, IShellHost &host) : form_(form), host_(host)
{
    const TShellServices &services = host_.Services();
    // BaseUrl is an optional callback, so it is tested before the call and DefaultBaseUrl stands
    // in when it is not set. Both helpers receive this object while it is still being built: form_
    // and host_ are set by then, but reportSide_ is still null while the table export is made.
    tableExport_ = std::make_unique<TMessageTableExport>(*this, services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl());
    reportSide_ = std::make_unique<TMessagesReportSide>(*this);
}

// Defined here because the unique_ptr members need the complete helper types to delete them, and
// the header only declares those ahead.
TMessagesFormExport::~TMessagesFormExport() = default;

void TMessagesFormExport::BuildReportMenus()
{
    QList<QAction *> tableExports;
    for (const TTableExportMenuCommand &command : TableFileMenu())
        tableExports.append(form_.Action(command.ItemName));
    const TReportMenusOffered offered = reportSide_->BuildReportMenus(
        form_.Menu("ExportMenu"), form_.Menu("MIExpSel"), form_.Menu("PopupPrint"), tableExports);
    // The offer is captured by value, so the rule does not depend on this call's local variable
    // however long the form keeps it.
    form_.FollowRules([offered](const TActionRow &row) {
        TActionTable::TRowRule rule;
        if (qstrcmp(row.Name, "MIExpSel") == 0)
            rule.Enabled = offered.ExportsSelected;
        else if (qstrcmp(row.Name, "BtnPrint") == 0)
            rule.Enabled = offered.Prints;
        // Rows with other names get the rule as default-made, with no condition added here.
        return rule;
    });
}

QWidget *TMessagesFormExport::DialogParent() const
{
    return &form_;
}

IPhone *TMessagesFormExport::ShownPhone() const
{
    return form_.Phone;
}

int TMessagesFormExport::ShownPage() const
{
    return form_.ViewPage;
}

QList<const TMessageData *> TMessagesFormExport::ListedMessages() const
{
    QList<const TMessageData *> listed;
    const TMessageListModel *rows = form_.MessageRows();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (const TMessageData *entry = rows->EntryAt(row))
            listed.append(entry);
    }
    return listed;
}

QList<const TMessageData *> TMessagesFormExport::ShownMessages() const
{
    // Unlike ListedMessages this leaves out rows the view hides: with four rows of which row 1 is
    // hidden, it returns the entries of rows 0, 2 and 3.
    QList<const TMessageData *> shown;
    const TMessageListModel *rows = form_.MessageRows();
    const TMessageListView *list = form_.MessageList();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (list->isRowHidden(row, {}))
            continue;
        if (const TMessageData *entry = rows->EntryAt(row))
            shown.append(entry);
    }
    return shown;
}

QList<const TMessageData *> TMessagesFormExport::SelectedMessages() const
{
    // Sorted by row because the selection model promises no order; the export then follows the
    // list from top to bottom.
    QList<int> rows;
    for (const QModelIndex &index : form_.MessageList()->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<const TMessageData *> selected;
    for (int row : std::as_const(rows)) {
        if (const TMessageData *entry = form_.MessageRows()->EntryAt(row))
            selected.append(entry);
    }
    return selected;
}

int TMessagesFormExport::ListSortColumn() const
{
    return form_.SortColumn;
}

const TMessageData *TMessagesFormExport::CurrentFolder() const
{
    // Null both when no message store is set and when the store finds no entry for the shown
    // folder.
    return form_.Messages ? form_.Messages->FindEntry(form_.FolderId) : nullptr;
}

void TMessagesFormExport::UpdateCommands()
{
    form_.UpdateActions();
}
