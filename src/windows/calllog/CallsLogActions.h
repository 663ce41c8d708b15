#pragma once
// The call-log window's tool bar, the grid's pop-up menu, the filter and
// add-to-phonebook drop-downs and the header's column menu, as one table:
// each command is named once with its caption, hint, key, tag, picture and
// handler, and menus and the bar place the commands by name. The window
// builds it with TActionTable (objectNames as in the table, so code and
// tests find them), which captions it again whenever the language changes.

#include "shell/ActionTable.h"

// The section windows' shared tool bar, by its objectName.
inline constexpr const char CallsLogToolBarName[] = "MainToolBar";

// The rules of the window's rows (their EnabledRule): the commands follow
// every change of the log, the selection and the link, "Existing contact"
// the phonebook as its menu opens, Export and Print what the report module
// put into their menus (and "Export selected" into its own).
enum TCallsLogRule : int {
    clrRead = 1,
    clrSendSms,
    clrMakeCall,
    clrAddToPhonebook,
    clrDeleteEvents,
    clrExistingContact,
    clrExports,
    clrExportsSelected,
    clrPrints,
};

const QList<TActionRow> &CallsLogActionRows();

// The texts' context, and keys that work where the window puts them (the
// grid's deletion key on the grid).
TActionTableStyle CallsLogActionStyle();
