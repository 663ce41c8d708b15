/*
 * Carries out the folder commands' requests on the messages window's form, its folder grid and
 * that grid's model. It keeps no state beyond its two references, so an answer shows the form as
 * it is at the call. Folders are passed by id and turned into rows through the model.
 */
#include "windows/messages/MessagesFolderContext.h"

#include "link/phone/Phone.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/Messages.h"

#include <QItemSelectionModel>
#include <QTreeView>

IPhone *TMessagesFolderContext::ShownPhone() const
{
    return form_.Phone;
}

T7650Messages *TMessagesFolderContext::ShownMessages() const
{
    return form_.Messages;
}

QWidget *TMessagesFolderContext::Window()
{
    return &form_;
}

TMessageData *TMessagesFolderContext::FocusedFolder() const
{
    return form_.FolderRows()->EntryOf(form_.FolderGrid()->currentIndex());
}

// The row below is preferred, then the one above, so the last folder gives the one before it; 0
// means there is neither.
qint32 TMessagesFolderContext::FolderBesideFocused() const
{
    QTreeView *grid = form_.FolderGrid();
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return 0;
    for (const QModelIndex &beside : {grid->indexBelow(current), grid->indexAbove(current)}) {
        if (const TMessageData *folder = form_.FolderRows()->EntryOf(beside))
            return folder->Message.Id;
    }
    return 0;
}

// Moves focus and selection together over the whole row. An id without a row leaves both as they
// were.
void TMessagesFolderContext::FocusFolder(qint32 folderId)
{
    const QModelIndex row = form_.FolderRows()->IndexOfEntry(folderId);
    if (!row.isValid())
        return;
    QTreeView *grid = form_.FolderGrid();
    grid->selectionModel()->setCurrentIndex(row.siblingAtColumn(TMessageFolderModel::ColumnName),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(row);
}

void TMessagesFolderContext::RefillFolders()
{
    form_.FillFolders(true);
}

// Only asks for a redraw; the model's rows are not rebuilt, unlike in RefillFolders.
void TMessagesFolderContext::RepaintFolders()
{
    form_.FolderGrid()->viewport()->update();
}

void TMessagesFolderContext::OpenFolder(qint32 folderId)
{
    const QModelIndex row = form_.FolderRows()->IndexOfEntry(folderId);
    if (row.isValid())
        form_.MsgFoldersGridColumnDblClick(row.siblingAtColumn(TMessageFolderModel::ColumnName));
}

void TMessagesFolderContext::UpdateFolderNode(qint32 folderId)
{
    form_.UpdateFolderNode(folderId);
}

// Reports the messages service itself as the changed part of the phone's tree, and does nothing
// without a phone or that service.
void TMessagesFolderContext::RebuildFolderNodes()
{
    if (!form_.Phone)
        return;
    if (TPhoneService *service = form_.Phone->Service(TPhoneServiceRole::Messages))
        form_.Phone->UpdatePhoneTree(TTreeChange::Of(service));
}

void TMessagesFolderContext::UpdateCommands()
{
    form_.UpdateActions();
}

void TMessagesFolderContext::UpdateCounts()
{
    form_.UpdateStatus();
}
