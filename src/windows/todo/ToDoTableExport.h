#pragma once
// The to-do window's table exports: the listed to-dos copied into a
// four-column table (priority, done, text, deadline) and written by one of
// the table writers as CSV, Excel, tab-separated or fixed-width text, HTML,
// SYLK, RTF, DIF, XML or dBASE, with progress and Stop in the shared
// progress window and the outcome in a box. A command group over
// IToDoContext.

#include "shell/FileDialogs.h"
#include "shell/TableExportProgress.h"
#include "shell/TableExportWriters.h"

#include <QList>
#include <QString>

#include <functional>

class IToDoContext;

using TToDoExportKind = TTableFileKind;
using TToDoExportCommand = TTableExportMenuCommand;

const QList<TToDoExportCommand> &ToDoExportCommands();

class TToDoTableExport : public TTableExportWriters
{
public:
    // `baseUrl` is the product's web address the header lines name.
    TToDoTableExport(IToDoContext &context, const QString &baseUrl);
    TToDoTableExport(const TToDoTableExport &) = delete;
    TToDoTableExport &operator=(const TToDoTableExport &) = delete;

    // Asks for the file ("Export to ..."), then ExportToFile. Nothing for
    // Cancel.
    void ExportButtonClick(TToDoExportKind kind);
    // Writes every row in grid order; every outcome ends in a box. Nothing
    // without rows.
    void ExportToFile(TToDoExportKind kind, const QString &fileName);
    // The table made anew from the grid's rows.
    void FillExportTable();

    // Runs the events waiting while a row is written (where the user's
    // Stop arrives); tests stand in for the user here.
    std::function<void()> ProcessMessages;

    // The exporter of the running export; null between exports.
    Zandrel::TVExport *CurrentExporter = nullptr;
    // The last record the exporter reported.
    int ExportedCount = 0;
    TFileDialogSetup ExportSaveDialog;

private:
    void SetUpExporters(const QString &baseUrl);
    int Box(int icon, const QString &text, int buttons) const;

    IToDoContext &context_;
    TTableExportProgress progress_;
};

// The window's command: the listed to-dos exported as `kind`.
void ToDoExportButtonClick(IToDoContext &context, TToDoExportKind kind);
