// The thumbnail list's keys: paging that stops at the ends, stepping left
// and right with only the focused item selected, select all, and the
// command keys, each only while its command is enabled.

#include "windows/gallery/GalleryUnit.h"

#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryThumbs.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

bool TGalleryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ThumbsList && event->type() == QEvent::KeyPress
        && ThumbsListKeyDown(static_cast<QKeyEvent *>(event)))
        return true;
    return TSectionParentForm::eventFilter(watched, event);
}

bool TGalleryForm::ThumbsListKeyDown(QKeyEvent *event)
{
    const QModelIndex focused = ThumbsList->currentIndex();
    if (FilesViewMode != 1 || !focused.isValid() || ThumbsList->Editing())
        return false;
    const auto run = [this](const char *name) {
        if (QAction *command = Action(name); command && command->isEnabled())
            command->trigger();
        return true;
    };
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int count = FilesRows->RowCount();
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            return run("CopyButton");
        case Qt::Key_E:
            return run("EmailItem");
        case Qt::Key_R:
            return run("ReadSelectedFilesItem");
        case Qt::Key_S:
            return run("SaveButton");
        case Qt::Key_V:
            return run("PasteButton");
        case Qt::Key_A:
            if (ThumbsList->selectionModel()->selectedIndexes().size() < count - 1)
                ThumbsList->selectAll();
            return true;
        default:
            return false;
        }
    }
    if (modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Delete)
        return run("DeleteButton");
    if (modifiers != Qt::NoModifier)
        return false;
    const int row = focused.row();
    const auto [first, last] = ThumbsList->VisibleRows();
    const int page = first >= 0 ? last - first + 1 : 1;
    const auto focusOnly = [this](int target) {
        ThumbsList->selectionModel()->setCurrentIndex(FilesRows->index(target, gcName),
                                                      QItemSelectionModel::ClearAndSelect);
        ThumbsList->scrollTo(ThumbsList->currentIndex());
        return true;
    };
    switch (event->key()) {
    case Qt::Key_PageUp:
        return row < page ? focusOnly(0) : false;
    case Qt::Key_PageDown:
        return row >= count - page ? focusOnly(count - 1) : false;
    case Qt::Key_Home:
        return row == 0;
    case Qt::Key_End:
        return row == count - 1;
    case Qt::Key_Left:
        return focusOnly(std::max(row - 1, 0));
    case Qt::Key_Right:
        return focusOnly(std::min(row + 1, count - 1));
    case Qt::Key_Insert:
        return run("AddButton");
    case Qt::Key_Delete:
        return run("DeleteButton");
    default:
        return false;
    }
}
