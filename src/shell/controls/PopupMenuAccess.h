#pragma once
// Pop-up menus within a screen reader's reach. Qt lists only the
// application's ordinary windows under its accessible root, so a context
// menu or a button's drop-down, a window of its own while it is open, had no
// place in the tree, although the root is the parent it names. The root
// installed here lists, after those windows, every open pop-up menu whose
// accessible parent it is; a menu bar's menus and submenus stay under the
// items that open them. An action that several menus share is read under
// the one that is open. UI thread only.

#include <QList>

class QMenu;

// Installs the root once; a root Qt made before is replaced. Every window
// that pops menus calls it on creation.
void MakePopupMenusAccessible();

// The open pop-up menus the root lists.
QList<QMenu *> RootPopupMenus();
