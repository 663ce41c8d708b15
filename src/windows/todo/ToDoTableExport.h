#pragma once
// The to-do window's table exports: the listed to-dos copied into a
// four-column table (priority, done, text, deadline) and written by one of
// the table writers as CSV, Excel, tab-separated or fixed-width text, HTML,
// SYLK, RTF, DIF, XML or dBASE, with progress and Stop in the shared
// progress window and the outcome in a box. A command group over
// IToDoContext.

#include "shell/WindowTableExport.h"

#include <QString>

class IToDoContext;

using TToDoExportKind = TTableFileKind;

class TToDoTableExport : public TWindowTableExport
{
public:
    // `baseUrl` is the product's web address the header lines name.
    TToDoTableExport(IToDoContext &context, const QString &baseUrl);

    // Asks for the file ("Export to ..."), then ExportToFile. Nothing for
    // Cancel.
    void ExportButtonClick(TToDoExportKind kind);
    // The table made anew from the grid's rows.
    void FillExportTable();

private:
    void SetUpExporters(const QString &baseUrl);
    bool HasRows() const override;
    void FillTable(TTableFileKind) override { FillExportTable(); }
    void Finished() override;

    IToDoContext &context_;
};

// The window's command: the listed to-dos exported as `kind`.
void ToDoExportButtonClick(IToDoContext &context, TToDoExportKind kind);
