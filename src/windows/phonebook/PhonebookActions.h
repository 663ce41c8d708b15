#pragma once
// The contacts window's toolbar and every menu it pops up, as one table:
// each button, item and submenu is named once, with its caption, hint,
// picture, tag and the form's handler it runs. The form builds it with
// TActionTable (objectNames as in the table, so code and tests find them
// with findChild). A command without its handler is built disabled;
// a submenu is never disabled for that.

#include "shell/ActionTable.h"

#include <functional>

class TPhonebookForm;

// The default-for marks that "Set as default" and "Clear default number(s)
// for" are tagged with; "All above" clears every one.
namespace DefaultMark {
enum : int { All = 0, Call, SMS, MMS, Email, VideoCall, InternetCall, PTT };
}

inline constexpr const char PhonebookToolBarName[] = "PBToolBar";

// The table, parents before their entries. A row's picture is an index in
// the program's image list: the window's own (PhonebookImage), else the
// main window's tree images.
const QList<TActionRow> &PhonebookActionRows();

// How the table is built into `form`: its texts' context, the pictures,
// square buttons, and every command working on the whole grid.
TActionTableStyle PhonebookActionStyle(TPhonebookForm &form, std::function<QIcon(int)> images);

// The entry has a command to run (or is a menu); false for a name the table
// does not hold.
bool PhonebookCommandExists(const QByteArray &name);

// False for a button whose click only opens its drop-down menu while
// nothing in that menu is enabled; true for every other entry.
bool PhonebookOffersSomething(const TActionTable &actions, const QByteArray &name);
// The rule that turns such a button off, once its menu's items have their
// states; it says nothing of every other row.
TActionTable::TRowRule PhonebookEmptyMenuRule(const TActionTable &actions, const TActionRow &row);
