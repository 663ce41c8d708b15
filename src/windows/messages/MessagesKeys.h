#pragma once
// The keys of the messages window's three grids that run its commands:
// Delete and Shift+Delete (for good) and Ctrl+U (undelete) in the message
// list, Enter (open) and Delete in the folder grid, Delete in the parts
// list. A key runs its command only while the command is available, and is
// taken either way, so that the grid does not act on it as well.

#include <QObject>

class QTreeView;
class TMessagesForm;

class TMessagesKeys : public QObject
{
    Q_OBJECT
public:
    // Watches the form's grids; a child of the form.
    explicit TMessagesKeys(TMessagesForm &form);
    // Watches the message view's parts list too, once the view is made.
    void WatchPartsGrid(QTreeView *grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool MessageListKey(int key, Qt::KeyboardModifiers modifiers);
    bool FolderGridKey(int key, Qt::KeyboardModifiers modifiers);
    bool PartsGridKey(int key, Qt::KeyboardModifiers modifiers);

    TMessagesForm &form_;
    QTreeView *partsGrid_ = nullptr;
};
