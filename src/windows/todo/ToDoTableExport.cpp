#include "windows/todo/ToDoTableExport.h"

#include "link/core/DateTimeValue.h"
#include "platform/Exception.h"
#include "services/calendar/CalendarEntryKinds.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/TableExportStyle.h"
#include "shell/controls/Wait2.h"
#include "windows/todo/ToDoContext.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Zandrel;

namespace {

QString ToDoExportTr(const char *text)
{
    return QCoreApplication::translate("TToDoListForm", text);
}

// Every writer but the sheet's: plain numbers; the sheet groups them.
void SetToDoFormats(TVFormats &formats, bool sheet)
{
    SetTableExportFormats(formats, QStringLiteral("dd.MM.yyyy"), sheet);
}

} // namespace

const QList<TToDoExportCommand> &ToDoExportCommands()
{
    using K = TToDoExportKind;
    static const QList<TToDoExportCommand> commands = {
        {K::CSV, "ExportCSVItem", QT_TRANSLATE_NOOP("TToDoListForm", "CSV file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "CSV file"), "csv",
         QT_TRANSLATE_NOOP("TToDoListForm", "CSV files (*.csv)|*.csv|All files (*.*)|*.*")},
        {K::Excel, "ExportExcelItem", QT_TRANSLATE_NOOP("TToDoListForm", "Miscrosoft Excel"),
         QT_TRANSLATE_NOOP("TToDoListForm", "Microsoft Excel"), "xls",
         QT_TRANSLATE_NOOP("TToDoListForm", "Microsoft Excel files (*.xls)|*.xls|All files (*.*)|*.*")},
        {K::TextTab, "ExportTextTabItem", QT_TRANSLATE_NOOP("TToDoListForm", "Text file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TToDoListForm", "Text files (*.txt; *.tab)|*.txt;*.tab|All files (*.*)|*.*")},
        {K::TextFixed, "ExportTextFixedItem", QT_TRANSLATE_NOOP("TToDoListForm", "Text file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TToDoListForm", "Text files (*.txt)|*.txt|All files (*.*)|*.*")},
        {K::HTML, "ExportHTMLItem", QT_TRANSLATE_NOOP("TToDoListForm", "HTML file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "HTML file"), "html",
         QT_TRANSLATE_NOOP("TToDoListForm", "HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*")},
        {K::SYLK, "ExportSYLKItem", QT_TRANSLATE_NOOP("TToDoListForm", "SYLK file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "SYLK file"), "slk",
         QT_TRANSLATE_NOOP("TToDoListForm", "SYLK files (*.slk)|*.slk|All files (*.*)|*.*")},
        {K::RTF, "ExportRTFItem", QT_TRANSLATE_NOOP("TToDoListForm", "RTF file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "RTF file"), "rtf",
         QT_TRANSLATE_NOOP("TToDoListForm", "RTF files (*.rtf)|*.rtf|All files (*.*)|*.*")},
        {K::DIF, "ExportDIFItem", QT_TRANSLATE_NOOP("TToDoListForm", "DIFF file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "DIFF file"), "dif",
         QT_TRANSLATE_NOOP("TToDoListForm", "DIFF files (*.dif)|*.dif|All files (*.*)|*.*")},
        {K::XML, "ExportXMLItem", QT_TRANSLATE_NOOP("TToDoListForm", "XML file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "XML file"), "xml",
         QT_TRANSLATE_NOOP("TToDoListForm", "XML files (*.xml)|*.xml|All files (*.*)|*.*")},
        {K::DBF, "ExportDBFItem", QT_TRANSLATE_NOOP("TToDoListForm", "DBF file"),
         QT_TRANSLATE_NOOP("TToDoListForm", "DBF file"), "dbf",
         QT_TRANSLATE_NOOP("TToDoListForm", "DBF files (*.dbf)|*.dbf|All files (*.*)|*.*")},
    };
    return commands;
}

TToDoTableExport::TToDoTableExport(IToDoContext &context, const QString &baseUrl)
    : context_(context),
      progress_(context.Shell(), MemData,
                {"TToDoListForm", QT_TRANSLATE_NOOP("TToDoListForm", "Exporting entry %1 of %2"),
                 QT_TRANSLATE_NOOP("TToDoListForm", "Export process was interrupted by user")})
{
    ProcessMessages = [] { QCoreApplication::processEvents(); };
    progress_.RecordExported = [this](int recordNumber) { ExportedCount = recordNumber; };
    progress_.ProcessMessages = [this] {
        if (ProcessMessages)
            ProcessMessages();
    };
    MemData.AddField(QStringLiteral("Priority"), TFieldType::ftSmallint);
    MemData.AddField(QStringLiteral("Done"), TFieldType::ftSmallint);
    MemData.AddField(QStringLiteral("Text"), TFieldType::ftWideString, 50);
    MemData.AddField(QStringLiteral("Deadline"), TFieldType::ftDateTime);
    SetUpExporters(baseUrl);
    ExportSaveDialog.Kind = TFileDialogSetup::Save;
    ExportSaveDialog.OverwritePrompt = true;
}

void TToDoTableExport::SetUpExporters(const QString &baseUrl)
{
    const QStringList header = {ToDoExportTr(QT_TRANSLATE_NOOP("TToDoListForm", "This file was created by Zandrel II")),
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

    ConnectWriters(progress_);
}

void TToDoTableExport::FillExportTable()
{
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
        MemData.SetValue(1, entry->GetCrossedOut() ? 1 : 0);
        MemData.SetValue(2, entry->GetText());
        if (entry->GetIsDated())
            MemData.SetValue(3, DecodeDateTime(entry->GetDueDate()));
    }
}

int TToDoTableExport::Box(int icon, const QString &text, int buttons) const
{
    return context_.Shell().ShowMessageBox(icon, text, buttons);
}

void TToDoTableExport::ExportButtonClick(TToDoExportKind kind)
{
    const TToDoExportCommand &command = ToDoExportCommands().at(int(kind));
    ExportSaveDialog.Title =
        ToDoExportTr(QT_TRANSLATE_NOOP("TToDoListForm", "Export to %1")).arg(ToDoExportTr(command.TitleName));
    ExportSaveDialog.FileName.clear();
    ExportSaveDialog.DefaultExt = QLatin1String(command.DefaultExt);
    ExportSaveDialog.Filter = ToDoExportTr(command.Filter);
    const QStringList names =
        ExecSaveDialog(context_.DialogParent(), ExportSaveDialog, context_.Shell().Services().FileDialog);
    if (!names.isEmpty())
        ExportToFile(kind, names.first());
}

void TToDoTableExport::ExportToFile(TToDoExportKind kind, const QString &fileName)
{
    if (context_.GridRows().RowCount() == 0)
        return;
    const TToDoExportCommand &command = ToDoExportCommands().at(int(kind));
    ExportedCount = 0;
    IShellHost &shell = context_.Shell();
    shell.BeginBusy(true);
    try {
        FillExportTable();
        const QString operation = ToDoExportTr(QT_TRANSLATE_NOOP("TToDoListForm", "Exporting contacts to %1 file..."))
                                      .arg(ToDoExportTr(command.ProgressName));
        TTableExportProgress::ShowOperation(operation);
        TVExport &exporter = PrepareWriter(kind);
        CurrentExporter = &exporter;
        exporter.SetFileName(fileName);
        exporter.Execute();
        CurrentExporter = nullptr;
        progress_.WarnOfUnkeptTexts(exporter, ToDoExportTr(command.ProgressName));
        Box(QMessageBox::Information,
            ToDoExportTr(QT_TRANSLATE_NOOP("TToDoListForm", "%1 entries were exported successfully")).arg(ExportedCount),
            int(QMessageBox::Ok));
    } catch (...) {
        CurrentExporter = nullptr;
        HideWaitForm();
        Box(QMessageBox::Critical,
            ToDoExportTr(QT_TRANSLATE_NOOP("TToDoListForm", "Error exporting entries: ")) + CurrentExceptionMessage(),
            int(QMessageBox::Ok));
    }
    MemData.Close();
    shell.EndBusy();
    context_.UpdateCommands();
}

void ToDoExportButtonClick(IToDoContext &context, TToDoExportKind kind)
{
    const TShellServices &services = context.Shell().Services();
    TToDoTableExport exports(context, services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl());
    exports.ExportButtonClick(kind);
    context.FocusGrid();
}
