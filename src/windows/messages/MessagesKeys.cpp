/*
 * Turns key presses in the window's grids into the form's delete, restore and open commands. The
 * object sits as an event filter on the grids; eventFilter finds out which grid was pressed and
 * passes key and modifiers to that grid's handler. A handler's true stops the event there, and
 * false lets the grid act on the key itself. The list and folder grid are watched from
 * construction, so the form must have made them by then, and the parts grid joins through
 * WatchPartsGrid.
 */
#include "windows/messages/MessagesKeys.h"

#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageFolderCommands.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartCommands.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/Messages.h"

#include <QAction>
#include <QKeyEvent>
#include <QTreeView>

TMessagesKeys::TMessagesKeys(TMessagesForm &form) : QObject(&form), form_(form)
{
    form_.MessageList()->installEventFilter(this);
    form_.FolderGrid()->installEventFilter(this);
}

void TMessagesKeys::WatchPartsGrid(QTreeView *grid)
{
    // Kept so that eventFilter can recognise the grid; a second call would replace it, and keys
    // from the earlier grid would no longer reach PartsGridKey.
    partsGrid_ = grid;
    grid->installEventFilter(this);
}

bool TMessagesKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // The cast is unchecked and relies on the event type test above.
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only the modifiers the table tells apart; a keypad Enter is Enter.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (watched == form_.MessageList())
        return MessageListKey(key->key(), modifiers);
    if (watched == form_.FolderGrid())
        return FolderGridKey(key->key(), modifiers);
    if (partsGrid_ && watched == partsGrid_)
        return PartsGridKey(key->key(), modifiers);
    return QObject::eventFilter(watched, event);
}

bool TMessagesKeys::MessageListKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Plain Delete passes true to DeleteButtonClick and Shift+Delete passes false. With Ctrl or
    // Alt held the key falls through to the grid.
    if (key == Qt::Key_Delete && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        // Shift+Delete comes from no button: it deletes for good wherever
        // the list stands.
        if (form_.Action("DeleteButton")->isEnabled())
            form_.DeleteCommands().DeleteButtonClick(modifiers == Qt::NoModifier);
        return true;
    }
    if (key == Qt::Key_U && modifiers == Qt::ControlModifier) {
        // Tests visibility and not the enabled state, unlike Delete: the command runs whenever its
        // button is shown.
        if (form_.Action("RestoreFromDeletedButton")->isVisible())
            form_.DeleteCommands().RestoreFromDeletedButtonClick();
        return true;
    }
    return false;
}

bool TMessagesKeys::FolderGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Delete) {
        if (form_.Action("DeleteFolderButton")->isEnabled())
            form_.FolderCommands().DeleteFolderButtonClick();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QModelIndex current = form_.FolderGrid()->currentIndex();
        // The current cell may lie in another column, so the index is moved to the name column of
        // the same row before it is handed on as a double click.
        if (current.isValid())
            form_.MsgFoldersGridColumnDblClick(current.siblingAtColumn(TMessageFolderModel::ColumnName));
        return true;
    }
    return false;
}

bool TMessagesKeys::PartsGridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Delete || modifiers != Qt::NoModifier)
        return false;
    // The key is consumed even when the parts cannot be deleted, so the grid never sees a plain
    // Delete.
    if (form_.View()->PartsDeletable())
        form_.PartCommands().btnDeleteContentItemClick(true);
    return true;
}
