#pragma once
// The message view's content bar and its three pop-up menus (the text
// views', the parts list's and the picture view's) as one table, built like
// the window's own.

#include "shell/ActionTable.h"

// The rules of the view's rows (their EnabledRule and VisibleRule). Each
// belongs to one moment: the content bar's to every change of what is
// shown, the play buttons' also to a sound starting and stopping, a pop-up
// menu's to its opening.
enum TMessageViewRule : int {
    mvrReadContent = 1,
    mvrSaveContent,
    mvrRestoreContent,
    mvrPlay,
    mvrStopPlay,
    // The bar never shows its delete button: the parts list's Delete key
    // runs that command.
    mvrNever,
    mvrCopyText,
    mvrSelectAllText,
    mvrSaveText,
    mvrReadSelectedFiles,
    mvrReadAllFiles,
    mvrSaveAsFile,
};

const QList<TActionRow> &MessageViewActionRows();
