#pragma once
// Helpers for the program's tool buttons and status bars.

class QMenu;
class QStatusBar;
class QString;
class QToolBar;
class QToolButton;

// Pops the button's drop-down menu up at the button's lower left corner.
// Nothing for a button without a menu.
void PopupAtControl(QToolButton *button);

// Adds to `bar` a button named `name` that pops `menu` up when pressed, its
// caption also its tooltip and accessible name (the windows' Export and
// Print buttons).
QToolButton *AddMenuButton(QToolBar *bar, const char *name, const QString &caption, QMenu *menu);

// Sizes a status bar to its texts. Its panels are the QLabel widgets placed
// in it; a label showing rich text is an HTML panel, measured as HTML, any
// other is measured as one line of plain text. The bar becomes twice its
// font's pixel height plus 2 high; a panel with visible text becomes as wide
// as the text plus two "W"s. Panels without visible text keep their width.
void FitStatusBarPanels(QStatusBar *bar);
