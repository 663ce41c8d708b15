#pragma once
// Helpers for the program's tool buttons and status bars.

#include <QSize>

class QAction;
class QMenu;
class QStatusBar;
class QString;
class QToolBar;
class QToolButton;

// The size of every tool bar's pictures: the picture table's own, so that
// no window scales them and the windows' bars look alike.
inline constexpr QSize BarPictureSize{16, 16};

// Pops the button's drop-down menu up at the button's lower left corner.
// Nothing for a button without a menu, its own or its action's.
void PopupAtControl(QToolButton *button);

// Every entry of a tool bar is an action, never a widget of its own: a bar
// too narrow for its buttons lists the actions it has no room for in its
// overflow menu, and a widget placed on the bar is never listed there.
// An entry that carries a drop-down becomes that menu's menuAction(), so
// setting the menu's title re-captions the entry: leave a drop-down
// untitled.

// Adds to `bar` an entry named `name` that pops `menu` up when pressed (the
// windows' Export and Print buttons): an action holding the menu, so that
// the overflow lists it with its menu. Its caption is also its tooltip and
// its button's accessible name; the button carries the name as well.
// Enable and caption the returned action, not its button. The entry goes
// before `before`, an entry of the bar, or last without one.
QAction *AddMenuButton(QToolBar *bar, const char *name, const QString &caption, QMenu *menu,
                       QAction *before = nullptr);

// Puts `command` on `bar` as a button named `name`. With `dropDown`, the
// button runs the command and its arrow opens the menu
// (`QToolButton::MenuButtonPopup`): the bar then holds an entry of its own
// that carries the menu, follows the command's caption, picture, tip and
// state, and runs it; the command itself may stand in that menu too. A
// command that holds a menu of its own gets the same split button.
QToolButton *AddCommandButton(QToolBar *bar, const char *name, QAction *command, QMenu *dropDown = nullptr);

// Gives `command`, already on `bar`, the drop-down `dropDown` as
// AddCommandButton does. A command that does not stand in the menu takes
// the menu itself, so it must stand in no other menu either; one that does
// is replaced in its place on the bar by an entry that follows it, whose
// button keeps the old one's name and accessible name. Returns the button.
QToolButton *SetBarDropDown(QToolBar *bar, QAction *command, QMenu *dropDown);

// Keeps `bar`'s separators to where they part two groups that each show a
// command: of separators with no shown command between them only the last
// shows, and none at the bar's start or end; now and whenever an entry of
// the bar is shown, hidden, added or removed. For bars whose
// windows hide whole groups of commands by what is shown.
void CollapseBarSeparators(QToolBar *bar);

// The button `bar` shows for its entry `entry`; nullptr for a separator.
QToolButton *BarButton(const QToolBar *bar, QAction *entry);

// Gives the overflow button of `bar` (the arrow a bar too narrow for its
// entries shows) and the menu it opens the accessible name `name`; Qt makes
// that menu only when the bar first runs out of room, and it is named then.
void NameBarOverflow(QToolBar *bar, const QString &name);

// Gives an entry made by AddMenuButton a new caption: text, tooltip and its
// button's accessible name.
void SetMenuButtonCaption(QToolBar *bar, QAction *entry, const QString &caption);

// Sizes a status bar to its texts. Its panels are the QLabel widgets placed
// in it; a label showing rich text is an HTML panel, measured as HTML, any
// other is measured as one line of plain text. The bar becomes twice its
// font's pixel height plus 2 high; a panel with visible text becomes as wide
// as the text plus two "W"s. Panels without visible text keep their width.
void FitStatusBarPanels(QStatusBar *bar);
