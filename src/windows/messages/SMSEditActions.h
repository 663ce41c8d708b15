#pragma once
// The short-message editor's two toolbars and its text's pop-up menu as
// tables in the form of the messages window's: the editing bar with the
// text menu, and the bar of the view mode. Exactly one of the bars shows at
// a time.

#include "shell/ActionTable.h"

// The rules of the editor's rows (their EnabledRule and VisibleRule): the
// bars' follow every change of the link, the text and the mode, the text
// menu's its opening, the buttons shown the mode.
enum TSMSEditRule : int {
    serSave = 1,
    // Write and Send: a message goes to the phone.
    serSending,
    serDelete,
    // Cut and Copy: text is selected.
    serSelection,
    serPaste,
    serUndo,
    serRedo,
    serCutItem,
    serCopyItem,
    serPasteItem,
    serSelectAllItem,
    // Shown while a new message is written (Write, Send), or a stored one
    // edited (Save).
    serNewMessage,
    serStoredMessage,
};

const QList<TActionRow> &SMSEditActionRows();
const QList<TActionRow> &SMSViewActionRows();
