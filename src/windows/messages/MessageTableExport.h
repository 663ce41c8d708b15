#pragma once
// The messages window's table exports: the shown messages of the list
// copied into an eight-column table (type, sender, recipients, details,
// description, date and time, size, text) and written by one of the table
// writers as CSV, Excel, tab-separated or fixed-width text, HTML, SYLK, RTF,
// DIF, XML or dBASE, with progress and Stop in the shared progress window
// and the outcome in a box. A command group over IMessageExportContext.

#include "shell/WindowTableExport.h"

#include <QString>

class IMessageExportContext;

using TMessageExportKind = TTableFileKind;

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

class TMessageTableExport : public TWindowTableExport
{
public:
    // `baseUrl` is the product's web address the header lines name.
    TMessageTableExport(IMessageExportContext &context, const QString &baseUrl);

    // The menu item: asks for the file ("Export to ...", the folder's name
    // proposed), then ExportToFile. Nothing without the folder's entry or
    // for Cancel.
    void ExportItemClick(TMessageExportKind kind);
    // The table made anew from the shown rows; a paragraph break in a text
    // becomes `textDelimiter`.
    void FillExportData(const QString &textDelimiter);

private:
    void SetUpExporters(const QString &baseUrl);
    bool HasRows() const override;
    void FillTable(TTableFileKind kind) override;
    void Finished() override;

    IMessageExportContext &context_;
};

// The text that replaces a paragraph break in an exported message: the
// messages options' delimiter, a blank while it is empty.
QString MessageExportTextDelimiter();
