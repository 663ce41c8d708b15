#pragma once
// The phonebook's exchange with the desktop's contacts: the contact store's
// folders (the default one, one the user picks, the items selected in the
// desktop's address book), the address book and its file, and the Notes
// address books. Each command tests what it needs of the desktop, runs
// the contacts service's exchange inside the shell's busy state with the
// progress window, and tells the outcome in a box. A command group over
// IPhonebookContext; a contacts service without a desktop exchange makes
// every command do nothing.

#include "shell/FileDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IPhonebookContext;
class T7650Phonebook;
class TSymbianPhonebookEntry;

// What the desktop offers this run: the contact store's version (0 without
// one) and whether the address book and Notes are there.
struct TDesktopExchangeAvailability
{
    int OutlookVersion = 0;
    bool AddressBook = false;
    bool LotusNotes = false;

    static TDesktopExchangeAvailability Probe();
};

class TPhonebookExchange
{
public:
    explicit TPhonebookExchange(IPhonebookContext &context);

    // ---- what the window lends the commands ----
    // The contacts to export, in grid order.
    std::function<QList<TSymbianPhonebookEntry *>()> ContactsToExport;
    // The grid made anew after an import.
    std::function<void()> RebuildGrid;
    // The window's progress callbacks (total, position, abort, count).
    std::function<void(int, int, bool &, int)> ImportProgress;
    std::function<void(int, int, bool &, int)> ExportProgress;
    std::function<void(int, int, bool &, int)> UpdateProgress;
    // The major version of the desktop's contact store, asked again by each
    // command (GetOutlookVersion unless a test answers).
    std::function<int()> OutlookVersion;

    // ---- the commands; `mode` is exDefaultFolder, exPickedFolder or
    // exSelection ----
    void ImportOutlook(quint8 mode);
    void ExportOutlook(quint8 mode);
    void ImportLotus();
    // From the current address book, or (`askFile`) from a file the user
    // names.
    void ImportWAB(bool askFile);
    void ExportWAB(bool askFile);

    TFileDialogSetup OpenWABFileDialog;
    TFileDialogSetup SaveWABFileDialog;

private:
    // The exchange runs between these: busy shell, disabled window, the
    // progress window with its heading.
    void Begin(const QString &text, int range);
    void End();
    int Box(int icon, const QString &text) const;
    T7650Phonebook *Book() const;
    bool HasRows() const;
    // `problems`: the files the import passed over, told after the count.
    void ShowImportResult(qint32 result, const char *application, const QStringList &problems = {});
    // The count of an export that went through, and what the user must know
    // of it (a contact written to a card of its own beside namesakes).
    void ShowExportResult(qint32 result, const QStringList &problems);
    QString ChooseFile(TFileDialogSetup &dialog) const;

    IPhonebookContext &context_;
};
