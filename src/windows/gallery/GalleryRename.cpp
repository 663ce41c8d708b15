// Renaming a phone file or folder from the gallery: the name keeps its
// extension, the rows follow the new path, the phone's refusals are told.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryTransfers.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QTreeView>

#include <exception>

void TGalleryForm::RenamePhoneItem(TFileTreeItem *item, const QString &newName)
{
    if (!IsPhoneConnected() || !files_ || !item || Phone()->IsBusy() || Busy)
        return;
    const QPointer<TGalleryForm> self(this);
    QPointer<QWidget> view = FilesViewMode == 1 ? static_cast<QWidget *>(ui_->ThumbsPane->List())
                                                : static_cast<QWidget *>(ui_->FilesPane->Grid());
    Busy = true;
    view->setUpdatesEnabled(false);
    const auto end = qScopeGuard([&] {
        if (view)
            view->setUpdatesEnabled(true);
        if (self)
            Busy = false;
    });
    const TMobileFile *entry = item->Entry();
    if (!entry)
        return;
    const QString oldName = entry->GetName();
    const QString oldPath = entry->Path;
    const bool folder = entry->IsFolder;
    const QString name = AdjustRenameTarget(newName, oldName);
    if (name.isEmpty())
        return;
    int status = 255;
    try {
        status = folder ? files_->RenameFolder(item, name, true) : files_->RenameFile(item, name, true);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.RenameItem - ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        return;
    // The link went with the answer: the phone may have renamed it, and
    // only the listing of the next connection can say (the file service
    // reads the folder again then).
    const bool lost = status == fsNoReply && !IsPhoneConnected();
    // A file the phone no longer has left the file tree: its row goes too.
    const bool gone = !folder && status == fsNotFound;
    if (gone)
        for (int row = FilesRows->RowCount() - 1; row >= 0; --row)
            if (FilesRows->Row(row)->Path.compare(oldPath, Qt::CaseInsensitive) == 0)
                FilesRows->RemoveRow(row);
    const QString error = lost   ? GalleryRenameLostText(oldName, name)
                          : gone ? GalleryRenameGoneText(oldName)
                                 : RenameErrorText(status, oldName, oldPath);
    if (!error.isEmpty()) {
        ui_->FoldersTree->setUpdatesEnabled(false);
        host_.ShowMessageBox(QMessageBox::Critical, error, QMessageBox::Ok);
        if (self)
            ui_->FoldersTree->setUpdatesEnabled(true);
        return;
    }
    // The rows name their files by path: they follow the new one, a
    // folder's rows with all below it.
    const QString newPath = ExtractParentFolder(folder ? oldPath.chopped(1) : oldPath) + name
                            + (folder ? QStringLiteral("\\") : QString());
    for (int row = 0; row < FilesRows->RowCount(); ++row) {
        TFileRec *rec = FilesRows->Row(row);
        if (rec->Path.compare(oldPath, Qt::CaseInsensitive) == 0
            || (folder && rec->Path.startsWith(oldPath, Qt::CaseInsensitive))) {
            rec->Path = newPath + rec->Path.mid(oldPath.size());
            FilesRows->RowChanged(row);
        }
    }
    if (ShowMode == 1)
        FillTreeView();
    ui_->FoldersTree->viewport()->update();
}

void TGalleryForm::ConnectThumbsCaptionEditing()
{
    ui_->ThumbsPane->List()->MayEditCaption = [this](const QModelIndex &item) { return ThumbsListEditing(item); };
    ui_->ThumbsPane->List()->CaptionEdited = [this](const QModelIndex &item, const QString &caption) {
        ThumbsListEdited(item, caption);
    };
}

bool TGalleryForm::ThumbsListEditing(const QModelIndex &item) const
{
    const TMobileFile *file = FilesRows->FileAt(item.row());
    return file && !file->IsReadOnly && IsPhoneConnected();
}

void TGalleryForm::ThumbsListEdited(const QModelIndex &item, const QString &caption)
{
    const QPersistentModelIndex edited(item);
    TFileTreeItem *fileItem = FilesRows->ItemAt(item.row());
    const TMobileFile *file = fileItem ? fileItem->Entry() : nullptr;
    // An empty caption keeps the old one.
    if (caption.isEmpty() || !file) {
        ui_->ThumbsPane->UpdateTile(item.row(), true);
        return;
    }
    const QPointer<TGalleryForm> self(this);
    if (caption != file->GetName() && RenameItem)
        RenameItem(fileItem, caption);
    // The rename waited on the phone: the row is found again, and shows
    // what was typed even when the phone refused it.
    if (!self || !edited.isValid())
        return;
    if (TFileRec *rec = FilesRows->Row(edited.row())) {
        rec->Caption = caption;
        FilesRows->RowChanged(edited.row());
        ui_->ThumbsPane->UpdateTile(edited.row(), true);
    }
}

void TGalleryForm::FilesGridEdited(int row)
{
    const TFileRec *rec = FilesRows->Row(row);
    if (!rec)
        return;
    FilesRows->RowChanged(row);
    // A new name may move the row when the grid is in name order; it keeps
    // the focus wherever it goes.
    if (FileList->SortColumn() == gcName) {
        const QString path = rec->Path;
        FileList->Sort();
        for (int at = 0; at < FilesRows->RowCount(); ++at)
            if (FilesRows->Row(at)->Path == path)
                row = at;
    }
    FocusFileRow(row);
    UpdateActionTexts();
}

void TGalleryForm::FilesGridEditCancelled()
{
    // Only the name column edits.
    if (FileList->SortColumn() == gcName)
        FileList->Sort();
    UpdateActionTexts();
}

void TGalleryForm::EndNameEdit()
{
    ui_->FilesPane->Grid()->EndEdit();
    ui_->ThumbsPane->List()->EndEdit();
}
