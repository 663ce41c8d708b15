// The keys of the grid and the folder tree, and the command keys the grid
// and the thumbnail list share, each only while its command is enabled.
// The list's own keys are its pane's (TGalleryThumbsPane).

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "windows/gallery/GalleryFilesGrid.h"
#include "windows/gallery/GalleryFilesModel.h"

#include <QAction>
#include <QKeyEvent>
#include <QScopedValueRollback>

bool TGalleryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ui_->FilesGrid && FilesGridKeyDown(key))
            return true;
        if (watched == ui_->FoldersTree && FoldersTreeKeyDown(key))
            return true;
    }
    return TSectionParentForm::eventFilter(watched, event);
}

bool TGalleryForm::RunEnabledCommand(const char *name)
{
    if (QAction *command = Action(name); command && command->isEnabled())
        command->trigger();
    return true;
}

bool TGalleryForm::CommandKey(QKeyEvent *event)
{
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
