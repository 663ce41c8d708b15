#pragma once
// The file and folder dialogs of the windows. A window keeps each of its
// dialogs as a TFileDialogSetup (title, default extension, filter in the
// "Text|*.a;*.b|Text|*.c" form, file name, folder, options) and runs it
// here; the chosen name and folder stay in the description for the next
// run. Tests answer the dialogs through TShellServices::FileDialog, so no
// real dialog is shown there.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct TFileDialogSetup
{
    enum TKind { Open, Save, Folder };
    TKind Kind = Open;
    QString Title;
    // Without the dot; given to a typed name that has no extension.
    QString DefaultExt;
    // Pairs of a shown text and its patterns: "Text|*.a;*.b|Text|*.c".
    QString Filter;
    // The last name chosen (the first one of several), or a suggestion.
    QString FileName;
    // Where the dialog opens; the folder of the last choice afterwards.
    QString InitialDir;
    // The path and the file must exist (open dialogs).
    bool MustExist = false;
    // Asks before an existing file is replaced (save dialogs).
    bool OverwritePrompt = false;
    // Several files may be chosen (open dialogs).
    bool MultiSelect = false;
    // The filter pair shown first, counted from 1.
    int FilterIndex = 1;
};

// What answers a dialog in place of the real one: the names chosen, none
// for Cancel.
using TFileDialogHook = std::function<QStringList(QWidget *owner, const TFileDialogSetup &dialog)>;

// The filter as QFileDialog's name filters, one per pair: the pair's text
// as shown, then its patterns in parentheses separated by blanks ("*.*" is
// every file, "*" here). Shown with QFileDialog::HideNameFilterDetails, the
// text reads exactly as given.
QStringList QtNameFilters(const QString &filter);

// `name` with ".<defaultExt>" added when its file name has no extension.
QString WithDefaultExt(const QString &name, const QString &defaultExt);

// The dialog, through `hook` when it is set; the names chosen (empty on
// Cancel), each with the default extension where it had none (an open
// dialog leaves a name that exists as it is). On a choice the description
// keeps the first name and its folder.
QStringList ExecOpenDialog(QWidget *owner, TFileDialogSetup &dialog, const TFileDialogHook &hook = {});
QStringList ExecSaveDialog(QWidget *owner, TFileDialogSetup &dialog, const TFileDialogHook &hook = {});

// The folder picker: the folder chosen, empty on Cancel.
QString SelectDirectory(QWidget *owner, const QString &caption, const QString &startFolder,
                        const TFileDialogHook &hook = {});

