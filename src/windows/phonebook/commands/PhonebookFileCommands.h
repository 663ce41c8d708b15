#pragma once
// Loading and saving the contacts, the caller groups and vCards without
// the phone, a command group over the contacts window's contexts. The
// file's extension chooses the format; each command tells its outcome in a
// box, and a file not written is never told as saved.

#include <QModelIndex>
#include <QString>

#include <memory>

class IPhonebookContext;
struct TPhonebookFileDialogs;

// What the file commands need of the window beyond its IPhonebookContext.
class IPhonebookFileContext
{
public:
    virtual ~IPhonebookFileContext() = default;

    // The window is the program's contacts window (a caller-groups file
    // goes only through that one).
    virtual bool IsCurrentPhonebookWindow() const = 0;
    // The grid's current cell; invalid without one. (The window's one
    // definition serves the cell commands' context as well.)
    virtual QModelIndex FocusedCell() const = 0;
    // Every row made anew from the contacts, complete on return.
    virtual void RebuildRows() = 0;
    // The caller-group menus after a file brought groups along.
    virtual void RebuildGroupMenu() = 0;
    // The grid takes the keyboard focus where it is shown and enabled.
    virtual void FocusGridWhereShown() = 0;
    // The caption of the toolbar button or menu item of that name; empty
    // without one.
    virtual QString CommandCaption(const char *name) const = 0;
};

class TPhonebookFileCommands
{
public:
    TPhonebookFileCommands(IPhonebookContext &context, IPhonebookFileContext &files);
    ~TPhonebookFileCommands();

    void LoadButtonClick();
    // One contacts file into the local contacts under `keyText`; a file
    // locked with another key asks for its password until the key fits or
    // the user cancels.
    void LoadPhonebookFile(const QString &fileName, const QString &keyText);
    void LoadCallerGroupsItemClick();
    // The caller-groups item is for the phone's "Phonebook" node only.
    bool LoadsCallerGroups() const;
    void SaveButtonClick();
    void SaveCallerGroupsItemClick();
    void LoadVCardItemClick();
    // Several selected contacts go to a folder, one file each; one contact
    // to the file the user names.
    void SaveVCardItemClick();

private:
    IPhonebookContext &context_;
    IPhonebookFileContext &files_;
    // The file dialogs with their last names and folders, made at their
    // first use.
    std::unique_ptr<TPhonebookFileDialogs> dialogs_;
};
