#pragma once
// The calendar window's commands, its pop-up and drop-down menus and its
// tool bar, as one table: each command is named once with its caption,
// shortcut, tag, picture and the form's handler; the menus and buttons
// place the commands by name. The window builds it with TActionTable
// (objectNames as in the table, so code and tests find them). A command the
// window offers without running it (the to-dos' read and write, which are
// the to-do window's) has no handler: it is built disabled and stays so.

#include "shell/ActionTable.h"

class QIcon;

inline constexpr const char CalendarToolBarName[] = "ToolsCalendar";

// One of the window's own pictures, drawn for it and kept in
// share/Pictures/Calendar; a null icon for a name it does not have.
QIcon CalendarPicture(const char *name);

// The table: commands, then menus and their places, then the tool bar.
const QList<TActionRow> &CalendarActionRows();

// How the table is built: its texts' context and keys that work anywhere
// in the window.
TActionTableStyle CalendarActionStyle();
