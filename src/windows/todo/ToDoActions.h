#pragma once
// The to-do window's tool bar, the grid's pop-up menu and the import and
// export drop-down menus, as one table: each command is named once with its
// caption, shortcut, tag, picture and handler; menus and the tool bar place
// the commands by name. The window builds it with TActionTable (objectNames
// as in the table, so code and tests find them). A command the window
// offers without running it (the hidden Lotus Notes and CSV items) has no
// handler: it is built disabled and stays so, while the window still keeps
// what its rule says.

#include "shell/ActionTable.h"

inline constexpr const char ToDoToolBarName[] = "ToDoToolBar";

// The table: commands (a tool bar command's caption is its button's hint),
// then menus and their places, then the tool bar.
const QList<TActionRow> &ToDoActionRows();

// How the table is built: its texts' context, the tree's pictures, and
// keys that work in the grid, whose key table carries most of them out.
TActionTableStyle ToDoActionStyle(std::function<QIcon(int)> images);
