#pragma once
// Windows that are plain widgets (a message editor, a find window, the help)
// read as windows. Qt gives a plain widget the accessible role of a client
// area, which a screen reader announces as a "filler" and does not offer
// among the program's windows. UI thread only.

#include <QAccessible>

class QWidget;

// Gives the top-level `window` the accessible `role` (QAccessible::Window
// or QAccessible::Dialog). Called in the window's constructor, before
// anything asks for its accessible interface.
void SetAccessibleWindowRole(QWidget *window, QAccessible::Role role);
