#pragma once
// The short-message editor's two toolbars and its text's pop-up menu as
// tables in the form of the messages window's: the editing bar with the
// text menu, and the bar of the view mode. Exactly one of the bars shows at
// a time.

#include "shell/ActionTable.h"

const QList<TActionRow> &SMSEditActionRows();
const QList<TActionRow> &SMSViewActionRows();
