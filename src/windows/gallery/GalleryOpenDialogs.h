#pragma once
// The gallery's open dialogs for adding files from the computer: one per
// media kind, each allowing several existing files, run through the shell's
// dialog service so that tests answer them. The files chosen in the last run
// stay with the dialog; the writers take them from there.

#include "shell/FileDialogs.h"

#include <QStringList>

class QWidget;

struct TGalleryOpenDialog
{
    TFileDialogSetup Setup;
    // The files chosen in the last run; empty after a cancel.
    QStringList Files;

    // False on Cancel.
    bool Execute(QWidget *owner, const TFileDialogHook &hook);
};

// The dialog of file-model kind 1 (images), 2 (melodies) or 3 (videos).
TGalleryOpenDialog GalleryOpenDialog(int fileModelKind);
