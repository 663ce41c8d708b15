#pragma once
// The profiles window's tool bar and its drop-down menus, as one table: each
// command is named once with its caption, hint, key, picture and handler,
// and the bar places the commands by name. The window builds it with
// TActionTable (objectNames as in the table, so code and tests find them),
// which captions it again whenever the language changes.

#include "shell/ActionTable.h"

// The section windows' shared tool bar, by its objectName.
inline constexpr const char ProfilesToolBarName[] = "MainToolBar";

// The rules of the rows (their EnabledRule): Export and Print offer what
// the report module put into their menus; reading and writing all need the
// phone's profiles and the phone, writing the changes also a change; the
// files need the phone's profiles; copying needs another phone to copy to.
enum TProfilesRule : int {
    prExports = 1,
    prPrints,
    prRead,
    prWriteChanged,
    prFiles,
    prCopyToPhone,
};

const QList<TActionRow> &ProfilesActionRows();

// The texts' context, and Load and Save keys that work on the window's own
// controls only.
TActionTableStyle ProfilesActionStyle();
