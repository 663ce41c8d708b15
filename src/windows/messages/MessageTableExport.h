#pragma once
// The messages window's table exports: the shown messages of the list
// copied into an eight-column table (type, sender, recipients, details,
// description, date and time, size, text) and written by one of the table
// writers as CSV, Excel, tab-separated or fixed-width text, HTML, SYLK, RTF,
// DIF, XML or dBASE, with progress and Stop in the shared progress window
// and the outcome in a box. A command group over IMessageExportContext.

#include "shell/FileDialogs.h"
#include "shell/TableExportProgress.h"
#include "shell/TableExportWriters.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class IMessageExportContext;

using TMessageExportKind = TTableFileKind;
using TMessageExportCommand = TTableExportMenuCommand;

// In the order of the export menu.
const QList<TMessageExportCommand> &MessageExportCommands();
// Whether `name` is the item of one of the export commands.
bool IsMessageExportItem(const QByteArray &name);

// The table's columns, in order.
enum TMessageExportField : int {
    mefType,
    mefFrom,
    mefTo,
    mefDetails,
    mefDescription,
    mefDateTime,
    mefSize,
    mefText,
};

class TMessageTableExport : public TTableExportWriters
{
public:
    // `baseUrl` is the product's web address the header lines name.
    TMessageTableExport(IMessageExportContext &context, const QString &baseUrl);
    TMessageTableExport(const TMessageTableExport &) = delete;
    TMessageTableExport &operator=(const TMessageTableExport &) = delete;

    // The menu item: asks for the file ("Export to ...", the folder's name
    // proposed), then ExportToFile. Nothing without the folder's entry or
    // for Cancel.
    void ExportItemClick(TMessageExportKind kind);
    // The writers: the shown messages into `fileName`; every outcome ends in
    // a box. Nothing at all while the list has no row.
    void ExportToFile(TMessageExportKind kind, const QString &fileName);
    // The table made anew from the shown rows; a paragraph break in a text
    // becomes `textDelimiter`.
    void FillExportData(const QString &textDelimiter);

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

    IMessageExportContext &context_;
    TTableExportProgress progress_;
};

// The text that replaces a paragraph break in an exported message: the
// messages options' delimiter, a blank while it is empty.
QString MessageExportTextDelimiter();
