#include "windows/todo/ToDoTableExport.h"

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/TableExportStyle.h"
#include "windows/todo/ToDoContext.h"

#include <QCoreApplication>

using namespace Zandrel;

namespace {

// Every writer but the sheet's: plain numbers; the sheet groups them.
void SetToDoFormats(TVFormats &formats, bool sheet)
{
    SetTableExportFormats(formats, QStringLiteral("dd.MM.yyyy"), sheet);
}

} // namespace

TToDoTableExport::TToDoTableExport(IToDoContext &context, const QString &baseUrl)
    : TWindowTableExport(context.Shell(),
                         {{"TToDoListForm", QT_TRANSLATE_NOOP("TToDoListForm", "Exporting entry %1 of %2"),
                           QT_TRANSLATE_NOOP("TToDoListForm", "Export process was interrupted by user")},
                          QT_TRANSLATE_NOOP("TToDoListForm", "Export to %1"),
                          QT_TRANSLATE_NOOP("TToDoListForm", "Exporting contacts to %1 file..."),
                          QT_TRANSLATE_NOOP("TToDoListForm", "%1 entries were exported successfully"),
                          QT_TRANSLATE_NOOP("TToDoListForm", "Error exporting entries: ")}),
      context_(context)
{
    // The order of the fields matters: FillExportTable sets the values by index, 0 for the
    // priority up to 3 for the deadline, so a field put in between needs new indexes there.
    MemData.AddField(QStringLiteral("Priority"), TFieldType::ftSmallint);
    MemData.AddField(QStringLiteral("Done"), TFieldType::ftSmallint);
    MemData.AddField(QStringLiteral("Text"), TFieldType::ftWideString, 50);
    MemData.AddField(QStringLiteral("Deadline"), TFieldType::ftDateTime);
    SetUpExporters(baseUrl);
}

void TToDoTableExport::SetUpExporters(const QString &baseUrl)
{
    const QStringList header = {Tr(QT_TRANSLATE_NOOP("TToDoListForm", "This file was created by Zandrel II")),
                                baseUrl};

    RTFExp.RTFOptions().SetDefaultFont(TableExportArial(10));
    RTFExp.RTFOptions().SetHeaderFont(TableExportArial(10, true));
    RTFExp.SetHeader(header);
    SetToDoFormats(RTFExp.Formats(), false);

    ExcelExp.ExcelOptions().SetPageFooter(QStringLiteral("Page &P of &N"));
    ExcelExp.ExcelOptions().SetDefaultFont(TableExportArial(10));
    ExcelExp.ExcelOptions().SetRowHeaderFont(TableExportArial(12, true));
    ExcelExp.ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclBlue);
    ExcelExp.SetHeader(header);
    // The sheet is the one writer that passes true here.
    SetToDoFormats(ExcelExp.Formats(), true);

    ASCIIExp.SetHeader(header);
    SetToDoFormats(ASCIIExp.Formats(), false);

    SetTableExportPage(HTMLExp, QStringLiteral("Tasks - Zandrel"), baseUrl);
    HTMLExp.HTMLOptions().DefaultOptions = THTMLDefaultOption::doFontSize;
    SetToDoFormats(HTMLExp.Formats(), false);

    // The exporter writes, and declares, Windows-1252 or UTF-8 as the
    // file's characters need.
    XMLExp.XMLOptions().SetVersion(QStringLiteral("1.0"));
    XMLExp.XMLOptions().SetEncoding(QStringLiteral("windows-1252"));
    SetToDoFormats(XMLExp.Formats(), false);

    SetToDoFormats(DBFExp.Formats(), false);

    ConnectWriters();
}

void TToDoTableExport::FillExportTable()
{
    // The table is emptied before it is filled, so a second fill replaces the rows and does not
    // add to them.
    MemData.Close();
    MemData.EmptyTable();
    MemData.Open();
    const TTasksGridModel &rows = context_.GridRows();
    for (int row = 0; row < rows.RowCount(); ++row) {
        T7650CalendarToDo *entry = rows.EntryAt(row);
        if (!entry)
            continue;
        MemData.Append();
        MemData.SetValue(0, entry->GetPriority());
        // The field is a small integer, so the flag is written as 1 or 0.
        MemData.SetValue(1, entry->GetCrossedOut() ? 1 : 0);
        MemData.SetValue(2, entry->GetText());
        // A to-do without a date leaves its deadline unset, so no made-up date gets into the file.
        if (entry->GetIsDated())
            MemData.SetValue(3, DecodeDateTime(entry->GetDueDate()));
    }
}

bool TToDoTableExport::HasRows() const
{
    return context_.GridRows().RowCount() > 0;
}

void TToDoTableExport::Finished()
{
    // Brings the states of the window's commands up to date once the export is over.
    context_.UpdateCommands();
}

void TToDoTableExport::ExportButtonClick(TToDoExportKind kind)
{
    AskForFileAndExport(kind, context_.DialogParent(), QString());
}

void ToDoExportButtonClick(IToDoContext &context, TToDoExportKind kind)
{
    const TShellServices &services = context.Shell().Services();
    // A host that supplies no BaseUrl function gets the default address; calling an empty
    // std::function would throw.
    TToDoTableExport exports(context, services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl());
    exports.ExportButtonClick(kind);
    // The focus goes back to the grid whether a file was written or the user cancelled, as the
    // call above returns nothing to tell them apart.
    context.FocusGrid();
}
