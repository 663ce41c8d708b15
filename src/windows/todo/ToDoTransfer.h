#pragma once
// TToDoTransferCommands: the to-do window's commands that take the list
// somewhere else or bring it in — reading from and writing to the phone,
// the clipboard's to-do text, ".tdl" files, and copying or moving to-dos to
// another known phone. Every failure is shown with the command's own words;
// the busy bracket and the cursor come back on every path.

#include "shell/FileDialogs.h"

class IPhone;
class IToDoContext;
class TToDoListCommands;

class TToDoTransferCommands
{
public:
    // `context` and `list` must outlive the commands.
    TToDoTransferCommands(IToDoContext &context, TToDoListCommands &list);

    void Read();
    void Write();
    void Copy();
    void Paste();
    void Load();
    void Save();
    // The selected to-dos that are not deleted, as new entries of the other
    // phone's to-do list; the number offered, refused duplicates included.
    int CopyEntriesToPhone(IPhone *target);
    void CopyTo(IPhone *target);
    // Copies, then deletes the selected rows without asking.
    void MoveTo(IPhone *target);

private:
    // The file the user picks in the open or save dialog; empty for Cancel
    // or a dialog that failed (said to the user).
    QString AskFileName(bool save);
    void ShowError(const QString &text);
    void ShowInformation(const QString &text);
    bool CheckConnected();

    IToDoContext &context_;
    TToDoListCommands &list_;
    TFileDialogSetup OpenDialog;
    TFileDialogSetup SaveDialog;
};
