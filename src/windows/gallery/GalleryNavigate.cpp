// The gallery's answers to the full-window preview's steps: the next read
// picture of the folder tree, the grid or the thumbnail list, shown in the
// preview and, for the list, in the preview panel too.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QFileInfo>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QTreeView>

#include <exception>

namespace {

// A null file, a folder and a file never read are all refused, so callers may pass whatever a row
// lookup gives them. The disk is asked each time because a recorded LocalPath can outlive the copy
// it names.
bool IsReadFileOnDisk(const TMobileFile *file)
{
    return file && !file->IsFolder && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath);
}

} // namespace

void TGalleryForm::NavigatePreview(int code)
{
    // OpenPicture sets Preview only for the time its dialog runs; a step that arrives outside that
    // time is dropped here, and the three methods below rely on the pointer being set.
    if (!Preview)
        return;
    // ShowMode 1 steps through the folder tree. ShowMode 2 steps through the files, in the grid
    // for FilesViewMode 0 and in the thumbnails for 1. Other combinations do nothing.
    if (ShowMode == 1)
        NavigateTreePreview(code);
    else if (ShowMode == 2 && FilesViewMode == 0)
        NavigateGridPreview(code);
    else if (ShowMode == 2 && FilesViewMode == 1)
        NavigateThumbsPreview(code);
}

// Needs a file that is not null and a Preview that is set; neither is checked here. A picture that
// has no local copy or cannot be decoded leaves the bitmap null, and it is still handed over
// together with the new item.
void TGalleryForm::ShowInPreview(const TMobileFile *file)
{
    QImage bitmap;
    if (!file->LocalPath.isEmpty()) {
        QImageReader reader(file->LocalPath);
        // Applies the orientation stored in the picture, which Qt ignores by default; without it
        // many camera photos would lie on their side.
        reader.setAutoTransform(true);
        bitmap = reader.read();
    }
    Preview->SetItem(TPreviewItem{file->GetName(), file->Path, file->Size, file->Date});
    Preview->SetImage(bitmap);
}

// Works out all possible targets first, then picks one by the code, moves the focus, and finally
// sets the step buttons from where the focus ended. Unlike the grid and the tree, the list also
// knows wrapping steps and a code that only refreshes the buttons.
void TGalleryForm::NavigateThumbsPreview(int code)
{
    const int count = FilesRows->RowCount();
    const QModelIndex current = ui_->ThumbsPane->List()->currentIndex();
    if (count == 0 || !current.isValid())
        return;
    QItemSelectionModel *selection = ui_->ThumbsPane->List()->selectionModel();
    // With two or more items selected only those are stepped through; a single selected item
    // leaves the whole list open.
    const bool selectedOnly = selection->selectedIndexes().size() > 1;
    const auto readable = [&](int row) {
        return IsReadFileOnDisk(FilesRows->FileAt(row))
               && (!selectedOnly || selection->isSelected(FilesRows->index(row, gcName)));
    };
    // Finds the outermost rows that can be shown; both stay -1 when there is none.
    const auto ends = [&](int &first, int &last) {
        first = last = -1;
        for (int row = 0; row < count; ++row)
            if (readable(row)) {
                if (first < 0)
                    first = row;
                last = row;
            }
    };
    int first;
    int last;
    ends(first, last);
    const int at = current.row();
    int previous = -1;
    int next = -1;
    for (int row = at - 1; row >= 0 && previous < 0; --row)
        if (readable(row))
            previous = row;
    for (int row = at + 1; row < count && next < 0; ++row)
        if (readable(row))
            next = row;
    // Stays -1 when there is no neighbour in that direction or the code asks for no move, and then
    // the focus is left alone.
    int target = -1;
    switch (code) {
    case pnFirst:
        target = first;
        break;
    case pnPrevious:
        target = previous;
        break;
    case pnNext:
        target = next;
        break;
    case pnLast:
        target = last;
        break;
    // The codes with pnScrollLock added wrap round. With readable rows 2, 5 and 9, a step back
    // from 2 goes to 9, while from 5 it goes to 2 as usual.
    case pnPrevious + pnScrollLock:
        target = at == first ? last : previous;
        break;
    case pnNext + pnScrollLock:
        target = at == last ? first : next;
        break;
    default:
        break;
    }
    if (target >= 0 && target != at) {
        // Several selected items are the set stepped through: they stay.
        selection->setCurrentIndex(FilesRows->index(target, gcName),
                                   selectedOnly ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
        ui_->ThumbsPane->List()->scrollTo(ui_->ThumbsPane->List()->currentIndex());
    }
    ends(first, last);
    const int now = ui_->ThumbsPane->List()->currentIndex().row();
    Preview->FirstButton()->setEnabled(now != first);
    Preview->LastButton()->setEnabled(now != last);
    Preview->PreviousButton()->setEnabled(now != first);
    Preview->NextButton()->setEnabled(now != last);
    // A refresh fell through the switch without a target, so up to here it changed nothing but the
    // buttons; the picture need not be loaded again.
    if (code == pnRefreshButtons)
        return;
    ui_->PreviewPane->Schedule(now);
    if (const TMobileFile *file = FilesRows->FileAt(now))
        ShowInPreview(file);
}

void TGalleryForm::NavigateGridPreview(int code)
{
    const int count = FilesRows->RowCount();
    const int at = FocusedFileRow();
    // Only the four plain steps pass. The choice of target below depends on it, as it takes
    // whatever is not first, previous or next for last.
    if (count == 0 || code < pnFirst || code > pnLast)
        return;
    // Without a focused row at is -1: next then starts at row 0, while previous starts at -2 and
    // ends without a move.
    int target = code == pnFirst ? 0 : code == pnPrevious ? at - 1 : code == pnNext ? at + 1 : count - 1;
    // Rows that cannot be shown are skipped in the direction of the step, with first searching
    // downwards and last upwards. If only rows 1 and 4 of six are readable, last starts at 5 and
    // settles on 4.
    const int step = code == pnFirst || code == pnNext ? 1 : -1;
    const TGalleryFilesGrid *grid = ui_->FilesPane->Grid();
    while (target >= 0 && target < count
           && (grid->isRowHidden(target, QModelIndex()) || !IsReadFileOnDisk(FilesRows->FileAt(target))))
        target += step;
    if (target < 0 || target >= count)
        return;
    // A failure while moving the focus is logged and ends the step, so the preview keeps the
    // picture it has.
    try {
        ui_->FilesPane->Grid()->selectionModel()->setCurrentIndex(
            FilesRows->index(target, gcName), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ui_->FilesPane->Grid()->scrollTo(ui_->FilesPane->Grid()->currentIndex());
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.NavigatePreview - ") + QString::fromUtf8(error.what()));
        return;
    }
    ShowInPreview(FilesRows->FileAt(target));
}

// Steps among the children of the focused node's parent only, so a step never leaves the folder.
void TGalleryForm::NavigateTreePreview(int code)
{
    const QModelIndex focused = ui_->FoldersTree->currentIndex();
    if (!files_ || !focused.isValid() || code < pnFirst || code > pnLast)
        return;
    const QModelIndex parent = focused.parent();
    const int count = FoldersRows->rowCount(parent);
    int target = code == pnFirst      ? 0
                 : code == pnPrevious ? focused.row() - 1
                 : code == pnNext     ? focused.row() + 1
                                      : count - 1;
    const int step = code == pnFirst || code == pnNext ? 1 : -1;
    // Gives null for folders and other nodes that are not files, which IsReadFileOnDisk then skips
    // like unread files.
    const auto fileAt = [&](int row) -> const TMobileFile * {
        const TFileTreeItem *item = files_->FindItem(FoldersRows->PathAt(FoldersRows->index(row, 0, parent)));
        return item && item->GetKind() == tikFile ? item->Entry() : nullptr;
    };
    // With a folder in row 0, read pictures in 1 and 3 and an unread one in 2, first lands on 1
    // and next goes from there to 3.
    while (target >= 0 && target < count && !IsReadFileOnDisk(fileAt(target)))
        target += step;
    if (target < 0 || target >= count)
        return;
    ui_->FoldersTree->selectionModel()->setCurrentIndex(
        FoldersRows->index(target, fcName, parent), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ShowInPreview(fileAt(target));
}
