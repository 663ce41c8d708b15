#pragma once
// The gallery's tool buttons, its drop-downs and the file and folder menus,
// each named once: the table the window builds its tool bar and its pop-up
// menus from. The window connects the commands by name; until then each is
// off.

#include "shell/ActionTable.h"

// The tool bar in order, then the file list's menu, then the folder tree's.
const QList<TActionRow> &GalleryActionRows();

// How the table is built: its texts' context.
TActionTableStyle GalleryActionStyle();
