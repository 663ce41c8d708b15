/*
 * Lets the files grid edit a file's name in place: the file is looked up by the index's row, the
 * current name fills the editor, and the typed one goes to the window's RenameItem callback. The
 * window and grid are held by guarded pointers and the row by a persistent index, so a call
 * arriving after the window is gone gets a neutral answer.
 */
#include "windows/gallery/GalleryTreeEdit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <exception>

TGalleryTreeEdit::TGalleryTreeEdit(TGalleryForm *form, TGalleryFilesGrid *grid, const QModelIndex &index)
    : form_(form), grid_(grid), index_(index)
{
}

TEditorClass TGalleryTreeEdit::GetEditorClass()
{
    const TMobileFile *file = form_ && index_.isValid() ? form_->FilesRows->FileAt(index_.row()) : nullptr;
    if (!file || index_.column() != gcName || file->IsReadOnly)
        return TEditorClass::None;
    return TEditorClass::FilteredEdit;
}

QVariant TGalleryTreeEdit::GetValue()
{
    const TMobileFile *file = form_ ? form_->FilesRows->FileAt(index_.row()) : nullptr;
    return file ? file->GetName() : QString();
}

void TGalleryTreeEdit::SetValue(const QVariant &value)
{
    if (!form_)
        return;
    try {
        TFileTreeItem *item = form_->FilesRows->ItemAt(index_.row());
        const QString name = value.toString();
        if (item && item->Entry() && form_->IsPhoneConnected() && !form_->Busy && name != item->Entry()->GetName()
            && form_->RenameItem)
            form_->RenameItem(item, name);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.RenameItem - ") + QString::fromUtf8(error.what()));
    }
    // Tested again because the window may go during the rename. An exception caught above also
    // ends here.
    if (form_ && grid_ && grid_->EditStored && index_.isValid())
        grid_->EditStored(index_.row());
}

QRect TGalleryTreeEdit::AdjustEditBounds(const QRect &proposed)
{
    const int defaultHeight = form_ && grid_ ? grid_->Cells()->DefaultRowHeight : proposed.height();
    QRect bounds = proposed;
    bounds.setRight(proposed.right() - 1);
    // For a row 30 high with a default of 20 the top moves down 5; QRect::setTop keeps the bottom,
    // so the editor is 25 high.
    bounds.setTop(proposed.top() + (proposed.height() - defaultHeight) / 2);
    return bounds;
}

int TGalleryTreeEdit::GetMaxLength()
{
    const TMobileFile *file = form_ ? form_->FilesRows->FileAt(index_.row()) : nullptr;
    return file ? GalleryNameMaxLength(file->Path) : 255;
}
