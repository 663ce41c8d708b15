/*
 * Carries out the steps of a preview by moving the focus in the view on show. A step of the
 * full-window preview arrives through the OnNavigate callback set in Attach, goes to Step and from
 * there to the handler of the list, the grid or the tree; each looks for a file read to disk,
 * moves the current index and calls Show. StepFocus serves the pane's buttons apart from that: it
 * needs no attached preview, counts plain rows and only reports the move. SetViews has to come
 * before either kind of step has an effect.
 */
#include "windows/gallery/panes/GalleryPreviewSteps.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QFileInfo>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QListView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <exception>

namespace {

// Accepts null, so lookups can be passed in directly. The disk is asked on each call, because a
// local path may be set while its file is gone.
bool IsReadFileOnDisk(const TMobileFile *file)
{
    return file && !file->IsFolder && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath);
}

// The first row from `target` on, going by `step`, that `shows` accepts;
// -1 when the rows end first.
template <typename Shows>
int NextShown(int target, int step, int count, Shows shows)
{
    // The bounds are tested before `shows`, which therefore never gets a row outside 0 to count -
    // 1. With 5 rows of which 1 and 4 are accepted, going up from 2 passes 3 and returns 4; going
    // down from 3 returns 1.
    while (target >= 0 && target < count && !shows(target))
        target += step;
    return target >= 0 && target < count ? target : -1;
}

// Where a plain step (first to last) starts and which way it goes.
std::pair<int, int> StepStart(int code, int at, int count)
{
    // For row 3 of 10: first gives {0, 1}, previous {2, -1}, next {4, 1} and last {9, -1}. Any
    // other code falls through to last, so callers check the range beforehand. With no current row
    // (-1), next starts at 0 and previous at -2, which NextShown turns into -1.
    const int start = code == pnFirst ? 0 : code == pnPrevious ? at - 1 : code == pnNext ? at + 1 : count - 1;
    return {start, code == pnFirst || code == pnNext ? 1 : -1};
}

} // namespace

TGalleryPreviewSteps::TGalleryPreviewSteps(QObject *parent) : QObject(parent) {}

void TGalleryPreviewSteps::SetViews(const TGalleryFilesModel *rows, QTreeView *grid, QListView *list,
                                    QTreeView *folders, const TGalleryFoldersModel *folderRows)
{
    // The views are held by QPointer and read as null once destroyed. The two models are plain
    // pointers, so they must live as long as steps can still come.
    rows_ = rows;
    grid_ = grid;
    list_ = list;
    folders_ = folders;
    folderRows_ = folderRows;
}

TGalleryStepView TGalleryPreviewSteps::Shown() const
{
    // Calling an empty std::function would throw, so an unset ShownView counts as no view.
    return ShownView ? ShownView() : TGalleryStepView::None;
}

void TGalleryPreviewSteps::Attach(TPreviewForm *preview)
{
    preview_ = preview;
    if (!preview)
        return;
    // The callback belongs to the preview and may outlive this object; the QPointer then makes it
    // do nothing.
    preview->OnNavigate = [self = QPointer<TGalleryPreviewSteps>(this)](int code) {
        if (self)
            self->Step(code);
    };
}

TPreviewForm *TGalleryPreviewSteps::Preview() const
{
    return preview_;
}

void TGalleryPreviewSteps::Show(const TMobileFile &file)
{
    if (!preview_)
        return;
    QImage bitmap;
    if (!file.LocalPath.isEmpty()) {
        QImageReader reader(file.LocalPath);
        reader.setAutoTransform(true);
        bitmap = reader.read();
    }
    preview_->SetItem(TPreviewItem{file.GetName(), file.Path, file.Size, file.Date});
    preview_->SetImage(bitmap);
}

void TGalleryPreviewSteps::Step(int code)
{
    if (!preview_ || !rows_)
        return;
    // Asked anew at each step, so a step after a change of view goes to the new one.
    switch (Shown()) {
    case TGalleryStepView::FolderTree:
        StepTree(code);
        break;
    case TGalleryStepView::Grid:
        StepGrid(code);
        break;
    case TGalleryStepView::List:
        StepList(code);
        break;
    case TGalleryStepView::None:
        break;
    }
}

// Finds all four possible targets before looking at the code, since wrapping round and the button
// states need the first and last file whatever the step is.
void TGalleryPreviewSteps::StepList(int code)
{
    const int count = rows_->RowCount();
    const QModelIndex current = list_ ? list_->currentIndex() : QModelIndex();
    if (count == 0 || !current.isValid())
        return;
    QItemSelectionModel *selection = list_->selectionModel();
    // Several selected items are the set stepped through.
    const bool selectedOnly = selection->selectedIndexes().size() > 1;
    const auto readable = [&](int row) {
        return IsReadFileOnDisk(rows_->FileAt(row))
               && (!selectedOnly || selection->isSelected(rows_->index(row, gcName)));
    };
    const int at = current.row();
    const int first = NextShown(0, 1, count, readable);
    const int last = NextShown(count - 1, -1, count, readable);
    const int previous = NextShown(at - 1, -1, count, readable);
    const int next = NextShown(at + 1, 1, count, readable);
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
    // With the scroll lock part added, the step wraps round. If rows 1, 4 and 8 can be shown and
    // the focus is on 8, next goes to 1, where the plain step finds -1 and stays.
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
        // The selected items stay selected while the focus walks them.
        selection->setCurrentIndex(rows_->index(target, gcName),
                                   selectedOnly ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(list_->currentIndex());
    }
    // Read back after the move, so the buttons match the new place: on row 8 of 1, 4 and 8, next
    // and last go off. The first and last found above still hold, as a walk through several
    // selected items leaves the selection alone.
    const int now = list_->currentIndex().row();
    preview_->FirstButton()->setEnabled(now != first);
    preview_->LastButton()->setEnabled(now != last);
    preview_->PreviousButton()->setEnabled(now != first);
    preview_->NextButton()->setEnabled(now != last);
    // This code has no target and only sets the buttons; going on would load the picture again and
    // emit ListStepped without a step.
    if (code == pnRefreshButtons)
        return;
    Q_EMIT ListStepped(now);
    if (const TMobileFile *file = rows_->FileAt(now))
        Show(*file);
}

void TGalleryPreviewSteps::StepGrid(int code)
{
    const int count = rows_->RowCount();
    // Codes outside first to last must stop here, since StepStart would take them for last.
    if (!grid_ || count == 0 || code < pnFirst || code > pnLast)
        return;
    const QModelIndex current = grid_->currentIndex();
    const auto [start, step] = StepStart(code, current.isValid() ? current.row() : -1, count);
    // The rows include those hidden in the grid, so they are skipped here. An accepted target has
    // a file, which is why it is used below without a null test.
    const int target = NextShown(start, step, count, [this](int row) {
        return !grid_->isRowHidden(row, QModelIndex()) && IsReadFileOnDisk(rows_->FileAt(row));
    });
    if (target < 0)
        return;
    try {
        grid_->selectionModel()->setCurrentIndex(rows_->index(target, gcName),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid_->scrollTo(grid_->currentIndex());
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.NavigatePreview - ") + QString::fromUtf8(error.what()));
        return;
    }
    Show(*rows_->FileAt(target));
}

void TGalleryPreviewSteps::StepTree(int code)
{
    const TAbstractFileManager *files = rows_->Files();
    const QModelIndex focused = folders_ ? folders_->currentIndex() : QModelIndex();
    if (!files || !folderRows_ || !focused.isValid() || code < pnFirst || code > pnLast)
        return;
    // Steps stay among the siblings of the focused item: first and last mean those of its folder,
    // and subfolders are not entered.
    const QModelIndex parent = focused.parent();
    // Goes from row to path to tree item; a folder or an unknown path gives null, which
    // IsReadFileOnDisk rejects.
    const auto fileAt = [&](int row) -> const TMobileFile * {
        const TFileTreeItem *item = files->FindItem(folderRows_->PathAt(folderRows_->index(row, 0, parent)));
        return item && item->GetKind() == tikFile ? item->Entry() : nullptr;
    };
    const int count = folderRows_->rowCount(parent);
    const auto [start, step] = StepStart(code, focused.row(), count);
    const int target = NextShown(start, step, count, [&](int row) { return IsReadFileOnDisk(fileAt(row)); });
    if (target < 0)
        return;
    folders_->selectionModel()->setCurrentIndex(folderRows_->index(target, fcName, parent),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Show(*fileAt(target));
}

void TGalleryPreviewSteps::StepFocus(int code)
{
    // Whatever is not the list is treated as the grid, including the folder tree and no view.
    const bool list = Shown() == TGalleryStepView::List;
    QAbstractItemView *view = list ? static_cast<QAbstractItemView *>(list_.data())
                                   : static_cast<QAbstractItemView *>(grid_.data());
    const int count = rows_ ? rows_->RowCount() : 0;
    if (!view || count == 0 || code < 0 || code > 3)
        return;
    const QModelIndex current = view->currentIndex();
    const int focused = current.isValid() ? current.row() : -1;
    // The ends hold: with 10 rows, previous on 0 stays 0 and next on 9 stays 9. Without a focus
    // previous gives -1, which the maximum raises to 0.
    const int target = std::max(code == 0   ? 0
                                : code == 1 ? (focused > 0 ? focused - 1 : focused)
                                : code == 2 ? (focused < count - 1 ? focused + 1 : focused)
                                            : count - 1,
                                0);
    const QModelIndex index = rows_->index(target, gcName);
    if (list) {
        view->setFocus();
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(index);
    } else {
        view->selectionModel()->setCurrentIndex(index,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    // Sent even when the focus was already on the target row.
    Q_EMIT FocusStepped();
}
