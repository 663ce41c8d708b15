/*
 * Enforces the folder name limit by filtering the events of one line edit: a printable key is
 * swallowed once the text is full, and a longer text is cut on focus out.
 */
#include "shell/FolderNameEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

TFolderNameLimit::TFolderNameLimit(QLineEdit *edit) : QObject(edit), edit_(edit)
{
    edit->installEventFilter(this);
}

bool TFolderNameLimit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString typed = key->text();
            // Only characters are counted: moving and deleting still work.
            const bool character = !typed.isEmpty() && typed.at(0).isPrint();
            if (character && edit_->text().size() >= FolderNameLimit)
                return true;
        } else if (event->type() == QEvent::FocusOut && edit_->text().size() > FolderNameLimit) {
            // Reached only with a text over the limit, so a name that fits keeps its cursor and
            // undo history.
            edit_->setText(edit_->text().left(FolderNameLimit));
        }
    }
    return QObject::eventFilter(watched, event);
}
