#pragma once
// The phonebook's table exports: the contacts shown (or the selected ones)
// copied into the export table, written by one of the six table writers as
// Excel, CSV, tab-separated or fixed-width text, SYLK, DIF, HTML, RTF, XML
// or dBASE, with progress and Stop in the shared progress window and the
// outcome in a box. A command group over IPhonebookContext.

#include "shell/FileDialogs.h"
#include "shell/TableExportProgress.h"
#include "shell/TableExportWriters.h"
#include "windows/phonebook/PhonebookExportTable.h"

#include <QList>
#include <QString>

#include <functional>

class IPhonebookContext;
class TSymbianPhonebookEntry;

enum class TTableExportKind { Excel, CSV, TextTab, TextFixed, SYLK, DIF, HTML, RTF, XML, DBF };

// One export command: its menu item, the name its dialog and progress
// texts use, the dialog's default extension and filter, and whether the
// values are made one-line (the CSV and text files).
struct TTableExportCommand
{
    TTableExportKind Kind;
    const char *ItemName;
    const char *Name;
    const char *DefaultExt;
    const char *Filter;
    bool OneLineValues;
};

const QList<TTableExportCommand> &TableExportCommands();
const TTableExportCommand &TableExportCommand(TTableExportKind kind);

class TPhonebookTableExport : public TTableExportWriters
{
public:
    // `baseUrl` is the product's web address the header lines name.
    TPhonebookTableExport(IPhonebookContext &context, const QString &baseUrl);
    TPhonebookTableExport(const TPhonebookTableExport &) = delete;
    TPhonebookTableExport &operator=(const TPhonebookTableExport &) = delete;

    // The selected rows' contacts once two or more rows are selected,
    // else every shown row's; in grid order.
    QList<TSymbianPhonebookEntry *> ContactsToExport() const;
    // The export table made anew from ContactsToExport.
    void FillExportTable(bool oneLineValues);

    // Asks for the file ("Export to ..."), then ExportTable. Nothing for
    // Cancel.
    void ExportButtonClick(TTableExportKind kind);
    // Writes the file; every outcome ends in a box. Nothing without rows.
    void ExportTable(TTableExportKind kind, const QString &fileName);

    // The separator of the CSV files: the option's first character, ";"
    // when it is empty.
    static QChar CSVSeparator(const QString &option);

    // A contact's caller groups as one text.
    TPhonebookExportTable::TGroupNames GroupNames;
    // Runs the events waiting while a row is written (where the user's
    // Stop arrives); tests stand in for the user here.
    std::function<void()> ProcessMessages;
    // How often, at most, the progress is drawn and ProcessMessages runs;
    // 0: after every row.
    qint64 ProgressIntervalMs = 20;

    // The exporter of the running export; null between exports.
    Zandrel::TVExport *Exporter = nullptr;
    // The last record the exporter reported.
    int ExportCount = 0;
    TFileDialogSetup ExportSaveDialog;

private:
    void SetUpExporters(const QString &baseUrl);
    Zandrel::TVExport &PrepareExporter(TTableExportKind kind);
    int Box(int icon, const QString &text, int buttons) const;

    IPhonebookContext &context_;
    TTableExportProgress progress_;
};
