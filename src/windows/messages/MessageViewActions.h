#pragma once
// The message view's content bar and its three pop-up menus (the text
// views', the parts list's and the picture view's) as one table, built like
// the window's own.

#include "shell/ActionTable.h"

const QList<TActionRow> &MessageViewActionRows();
