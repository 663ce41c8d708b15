#pragma once
// The gallery's tool buttons, its drop-downs and the file and folder menus,
// each named once: the table the window builds its tool bar and its pop-up
// menus from. Each command's row runs it on the window or on one of the
// window's command groups, and names the rule (TGalleryRule) that enables
// and shows it.

#include "shell/ActionTable.h"

// The tool bar in order, then the file list's menu, then the folder tree's.
const QList<TActionRow> &GalleryActionRows();

// How the table is built: its texts' context.
TActionTableStyle GalleryActionStyle();
