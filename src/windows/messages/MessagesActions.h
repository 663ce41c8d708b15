#pragma once
// The messages window's toolbar and menus as one table: each row names its
// action (the objectName code and tests find it by), the menu or bar it
// sits in, its caption, hint, picture, tag, key and the command it runs
// (a handler over the window's command groups). The window builds it
// with TActionTable; the rules of MessagesActionRules decide afterwards
// what is shown and enabled.

#include "shell/ActionTable.h"

// How the messages windows' tables are built: their texts' context, and
// keys that work through the grids' key tables.
TActionTableStyle MessagesActionStyle();

// The whole table: the pop-up menus, then the bar and the menus' rows in
// the order they show them.
const QList<TActionRow> &MessagesActionRows();
