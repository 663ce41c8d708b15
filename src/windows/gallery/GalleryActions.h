#pragma once
// The gallery's tool buttons, its drop-downs and the file and folder menus,
// each named once: the table the window builds its tool bar and its pop-up
// menus from. Each command's row runs it on the window or on one of the
// window's command groups, and names the rule (TGalleryRule) that enables
// and shows it.

#include "shell/ActionTable.h"

#include <QByteArray>
#include <QHash>

// The tool bar in order, then the file list's menu, then the folder tree's.
const QList<TActionRow> &GalleryActionRows();

// How the table is built: its texts' context.
TActionTableStyle GalleryActionStyle();

// The named rows follow `enabled`; the others keep their state. For the
// rows that follow the moment rather than the window's snapshot: what the
// report module offers, whether the preview pane is shown.
void FollowEnabled(TActionTable &table, const QHash<QByteArray, bool> &enabled);
