// The keys of the folder tree, and the command keys the grid and the
// thumbnail list share, each only while its command is enabled. The grid's
// and the list's own keys are their panes' (TGalleryFilesPane,
// TGalleryThumbsPane).

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include <QAction>
#include <QKeyEvent>
#include <QScopedValueRollback>

bool TGalleryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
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
