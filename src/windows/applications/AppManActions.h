#pragma once
// The applications window's tool bar, its read, run and filter drop-downs
// and the list's pop-up menu, as one table: each command is named once with
// its caption, hint, picture and handler, and menus and the bar place the
// commands by name. The window builds it with TActionTable (objectNames as
// in the table, so code and tests find them), which captions it again
// whenever the language changes. The filter's storages and kinds and the
// column menu are named by the applications' own texts, which the window
// gives them each time they open.

#include "shell/ActionTable.h"

// The section windows' shared tool bar, by its objectName.
inline constexpr const char AppManToolBarName[] = "MainToolBar";

// The rules of the rows (their EnabledRule and VisibleRule): Export,
// "Export selected" and Print offer what the report module put into their
// menus; reading needs the phone, running an application the focused one
// on a phone that starts applications on request, installing a phone that
// takes packages; the reads of icons or titles alone are shown for phones
// that give them apart from a full read.
enum TAppManRule : int {
    amrExports = 1,
    amrExportsSelected,
    amrPrints,
    amrRead,
    amrRun,
    amrInstall,
    amrPartReads,
};

const QList<TActionRow> &AppManActionRows();

TActionTableStyle AppManActionStyle();
