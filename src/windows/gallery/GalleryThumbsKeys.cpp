// The keys of the thumbnail list and the grid: paging that stops at the
// list's ends, stepping left and right with only the focused item
// selected, select all, and the command keys, each only while its command
// is enabled.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "windows/gallery/GalleryFilesGrid.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryThumbs.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

// Offers each key press to the handler of the view it was sent to. True ends the event here, so
// the view never sees the key; false passes it to the base class's filter and, unless that takes
// it, on to the view's own key handling.
bool TGalleryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ui_->ThumbsList && ThumbsListKeyDown(key))
            return true;
        if (watched == ui_->FilesGrid && FilesGridKeyDown(key))
            return true;
        if (watched == ui_->FoldersTree && FoldersTreeKeyDown(key))
            return true;
    }
    return TSectionParentForm::eventFilter(watched, event);
}

// True even when the command is missing or disabled: the key still counts as used, so Ctrl+C with
// CopyButton disabled does nothing instead of reaching the view's built-in copy.
bool TGalleryForm::RunEnabledCommand(const char *name)
{
    if (QAction *command = Action(name); command && command->isEnabled())
        command->trigger();
    return true;
}

bool TGalleryForm::CommandKey(QKeyEvent *event)
{
    // Only Ctrl and Shift are compared. The keypad flag drops out, so Delete on the numeric keypad
    // matches like the main key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            return RunEnabledCommand("CopyButton");
        case Qt::Key_E:
            return RunEnabledCommand("EmailItem");
        case Qt::Key_R:
            return RunEnabledCommand("ReadSelectedFilesItem");
        case Qt::Key_S:
            return RunEnabledCommand("SaveButton");
        case Qt::Key_V:
            return RunEnabledCommand("PasteButton");
        default:
            return false;
        }
    }
    if (modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Delete) {
        // The flag is set only while the triggered command runs; the rollback restores it once the
        // return value is computed, so a later plain Delete is unaffected.
        const QScopedValueRollback<bool> quiet(deleteWithoutQuestion_, true);
        return RunEnabledCommand("DeleteButton");
    }
    if (modifiers != Qt::NoModifier)
        return false;
    // The window itself sends the Insert key's add, with its own location.
    if (event->key() == Qt::Key_Insert) {
        const QScopedValueRollback<int> location(addButtonLocation_, 0);
        return RunEnabledCommand("AddButton");
    }
    if (event->key() == Qt::Key_Delete)
        return RunEnabledCommand("DeleteButton");
    return false;
}

bool TGalleryForm::FilesGridKeyDown(QKeyEvent *event)
{
    // While a name is being edited, Delete, Enter and the rest belong to the editor, so nothing is
    // taken here.
    if (FilesViewMode != 0 || ui_->FilesGrid->Editing())
        return false;
    // Enter on the picture opens the row; on the name it edits the name.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        const QModelIndex current = ui_->FilesGrid->currentIndex();
        if (current.column() == gcPicture) {
            OpenItem(current.row());
            return true;
        }
        if (current.column() == gcName && RenameItem) {
            ui_->FilesGrid->edit(current);
            return true;
        }
    }
    return CommandKey(event);
}

bool TGalleryForm::ThumbsListKeyDown(QKeyEvent *event)
{
    const QModelIndex focused = ui_->ThumbsList->currentIndex();
    if (FilesViewMode != 1 || !focused.isValid() || ui_->ThumbsList->Editing())
        return false;
    if (CommandKey(event))
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int count = FilesRows->RowCount();
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_A) {
        if (ui_->ThumbsList->selectionModel()->selectedIndexes().size() < count - 1)
            ui_->ThumbsList->selectAll();
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    const int row = focused.row();
    const auto [first, last] = ui_->ThumbsList->VisibleRows();
    // Both ends are counted: rows 10 to 21 in view make a page of 12. When first is negative, a
    // page is one row.
    const int page = first >= 0 ? last - first + 1 : 1;
    const auto focusOnly = [this](int target) {
        ui_->ThumbsList->selectionModel()->setCurrentIndex(FilesRows->index(target, gcName),
                                                           QItemSelectionModel::ClearAndSelect);
        ui_->ThumbsList->scrollTo(ui_->ThumbsList->currentIndex());
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenItem(row);
        return true;
    case Qt::Key_PageUp:
        // The list pages by itself except near the top: with a page of 12, row 5 jumps to row 0,
        // while row 12 is left to the list.
        return row < page ? focusOnly(0) : false;
    case Qt::Key_PageDown:
        // With 40 rows and a page of 12, rows 28 to 39 jump to row 39; row 27 still pages in the
        // list.
        return row >= count - page ? focusOnly(count - 1) : false;
    case Qt::Key_Home:
        // Swallowed when the focus is already on the first row; otherwise the list's own Home
        // runs.
        return row == 0;
    case Qt::Key_End:
        return row == count - 1;
    case Qt::Key_Left:
        // At row 0 the target stays 0, but focusOnly still runs and reduces a wider selection to
        // that item.
        return focusOnly(std::max(row - 1, 0));
    case Qt::Key_Right:
        return focusOnly(std::min(row + 1, count - 1));
    default:
        return false;
    }
}
