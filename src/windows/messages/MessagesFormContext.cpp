/*
 * Lets the message commands work on the window without touching its widgets, by turning their
 * questions and orders into calls on the form, its list view, its row model and its message view.
 * Row numbers come from the list's selection and are turned into entries through the row model,
 * and part requests go on to the message view. No copy of that state is kept here, so an answer
 * reflects the form at the moment of the call. A command that removes rows has to ask for the
 * message after the selection first, and list changes run between BeginListChanges and
 * EndListChanges.
 */
#include "windows/messages/MessagesFormContext.h"

#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/Messages.h"

#include <QAction>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

IPhone *TMessagesFormContext::ShownPhone() const
{
    return form_.Phone;
}

T7650Messages *TMessagesFormContext::ShownMessages() const
{
    return form_.Messages;
}

int TMessagesFormContext::ShownPage() const
{
    return form_.ViewPage;
}

QList<TMessageData *> TMessagesFormContext::SelectedMessages() const
{
    // Qt gives selected rows in no promised order, so the row numbers are sorted to return the
    // messages as the list shows them: rows selected as 7, 2, 4 come back as 2, 4, 7. With nothing
    // selected the result is an empty list.
    QList<int> rows;
    for (const QModelIndex &index : form_.MessageList()->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<TMessageData *> selected;
    for (int row : std::as_const(rows)) {
        if (TMessageData *entry = form_.MessageRows()->EntryAt(row))
            selected.append(entry);
    }
    return selected;
}

QList<TMessageData *> TMessagesFormContext::ListedMessages() const
{
    // Walks the model and not the view, so rows the view hides are included too.
    QList<TMessageData *> listed;
    for (int row = 0; row < form_.MessageRows()->rowCount(); ++row) {
        if (TMessageData *entry = form_.MessageRows()->EntryAt(row))
            listed.append(entry);
    }
    return listed;
}

TMessageData *TMessagesFormContext::FocusedMessage() const
{
    return form_.FocusedListMessage();
}

void TMessagesFormContext::EndCellEdit()
{
    // The list edits no cell in place yet; a focus change ends any editor.
    form_.MessageList()->setFocus();
}

void TMessagesFormContext::BeginListChanges()
{
    // A plain switch and not a counter: after two nested Begin calls the first EndListChanges
    // already turns painting on. A path that leaves without EndListChanges keeps the list frozen
    // on screen.
    form_.MessageList()->setUpdatesEnabled(false);
}

void TMessagesFormContext::EndListChanges()
{
    form_.MessageList()->setUpdatesEnabled(true);
}

void TMessagesFormContext::RepaintMessage(const TMessageData *message)
{
    const QModelIndex index = form_.FindListNode(message);
    if (index.isValid())
        form_.MessageList()->update(index);
    // The update above covers one cell, the one the index names; this one redraws the other
    // columns, and still runs when the message is not in the list.
    form_.MessageList()->viewport()->update();
}

void TMessagesFormContext::ShowFocusedMessage()
{
    form_.ShowFocusedMessage();
}

void TMessagesFormContext::FocusMessage(const TMessageData *message)
{
    // A message without a row leaves selection and current row as they were, but the list still
    // takes the keyboard focus.
    const QModelIndex index = form_.FindListNode(message);
    if (index.isValid())
        form_.MessageList()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                                          | QItemSelectionModel::Rows);
    form_.MessageList()->setFocus();
}

void TMessagesFormContext::FocusMessageList()
{
    form_.MessageList()->setFocus();
}

void TMessagesFormContext::FillMessages(bool focusFirst)
{
    form_.FillMessages(focusFirst);
}

void TMessagesFormContext::FillFolders(bool withCounts)
{
    form_.FillFolders(withCounts);
}

QList<TMessageData *> TMessagesFormContext::PartEntries() const
{
    return form_.View()->Parts().Entries();
}

QList<TMessageData *> TMessagesFormContext::SelectedParts() const
{
    return form_.View()->SelectedParts();
}

TMessageData *TMessagesFormContext::FocusedPart() const
{
    return form_.View()->FocusedPart();
}

void TMessagesFormContext::RepaintPart(const TMessageData *part)
{
    form_.View()->RepaintPart(part);
}

void TMessagesFormContext::ShowFocusedPart()
{
    form_.View()->ShowFocusedPart();
}

void TMessagesFormContext::SetPartContent(qint32 id, const QByteArray &bytes)
{
    form_.View()->Parts().SetContent(id, bytes);
}

QByteArray TMessagesFormContext::PartContent(qint32 id) const
{
    return form_.View()->Parts().Content(id);
}

void TMessagesFormContext::SetReading(bool reading)
{
    form_.SetReading(reading);
}

void TMessagesFormContext::UpdateCommands()
{
    form_.UpdateActions();
}

void TMessagesFormContext::UpdateCounts()
{
    form_.UpdateStatus();
}

int TMessagesFormContext::ShownFolderFilter() const
{
    return form_.FolderFilter;
}

bool TMessagesFormContext::CommandEnabled(const char *name) const
{
    // A name the form has no action for counts as disabled, so callers need no null check.
    const QAction *action = form_.Action(name);
    return action && action->isEnabled();
}

void TMessagesFormContext::StopReadTimer()
{
    form_.ReadMsgTimer->stop();
}

void TMessagesFormContext::UpdateFolderNode(qint32 folderId)
{
    form_.UpdateFolderNode(folderId);
}

void TMessagesFormContext::UpdateStatusBar()
{
    form_.UpdateStatus();
}

QWidget *TMessagesFormContext::Window()
{
    return &form_;
}

TMessageData *TMessagesFormContext::MessageAfterSelection() const
{
    // -1 stands for no selection, which gives null. With rows 2 and 5 selected, last ends as 5 and
    // the entry of row 6 is returned. Ask before RemoveMessageRows, since removal shifts the row
    // numbers this relies on.
    int last = -1;
    for (const QModelIndex &index : form_.MessageList()->selectionModel()->selectedRows())
        last = std::max(last, index.row());
    return last < 0 ? nullptr : form_.MessageRows()->EntryAt(last + 1);
}

void TMessagesFormContext::RemoveMessageRows(const QList<qint32> &ids)
{
    form_.MessageRows()->RemoveEntries(ids);
}

void TMessagesFormContext::SortMessages(int column, Qt::SortOrder order)
{
    // The form's fields, the model and the header arrow are set together so that they agree;
    // TMessagesFormExport::ListSortColumn reads SortColumn from here. The direction is kept as 0
    // for ascending and 1 for descending.
    form_.SortColumn = column;
    form_.SortDirection = order == Qt::AscendingOrder ? 0 : 1;
    form_.MessageRows()->Sort(column, order);
    form_.MessageList()->header()->setSortIndicator(column, order);
}

bool TMessagesFormContext::ShowDeletedNotice() const
{
    return form_.ShowDeletedDialog;
}

void TMessagesFormContext::SetShowDeletedNotice(bool show)
{
    form_.ShowDeletedDialog = show;
}
