#pragma once
// The messages window's toolbar and menus as one table: each row names its
// action (the objectName code and tests find it by), the menu or bar it
// sits in, its caption, hint, picture index, tag and key. TMessagesActions
// builds the table into a window; the rules of MessagesActionRules decide
// afterwards what is shown and enabled.

#include <QHash>
#include <QKeySequence>
#include <QList>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

struct TMessagesActionRow
{
    enum TKind { Item, Submenu, Separator };
    TKind Kind = Item;
    const char *Name = nullptr;
    // "MessagesToolbar" or a menu's name.
    const char *Parent = nullptr;
    const char *Caption = nullptr;
    const char *Hint = nullptr;
    int Image = -1;
    int Tag = 0;
    QKeySequence::StandardKey Key = QKeySequence::UnknownKey;
    const char *Shortcut = nullptr;
    bool Hidden = false;
    bool Checkable = false;
    // The menu's default item (drawn bold).
    bool Default = false;
};

// The whole table, in the order the bar and the menus show their rows.
const QList<TMessagesActionRow> &MessagesActionRows();

// The names of the pop-up menus the table fills.
const QList<const char *> &MessagesMenuNames();

class TMessagesActions
{
public:
    // Builds every row into `owner`: the menus as QMenus parented to it,
    // the bar's rows into `toolbar`.
    TMessagesActions(QWidget *owner, QToolBar *toolbar);
    // The same for another table: the rows whose parent is the toolbar's
    // objectName go on the toolbar, the others into `menuNames`' menus.
    TMessagesActions(QWidget *owner, QToolBar *toolbar, const QList<TMessagesActionRow> &rows,
                     const QList<const char *> &menuNames);

    QAction *Action(const char *name) const { return actions_.value(QByteArray(name)); }
    QMenu *Menu(const char *name) const { return menus_.value(QByteArray(name)); }
    const QHash<QByteArray, QAction *> &Actions() const { return actions_; }

private:
    QHash<QByteArray, QAction *> actions_;
    QHash<QByteArray, QMenu *> menus_;
};
