/*
 * Exports the phonebook grid's contacts to a file in one of ten formats. A menu command's kind
 * leads to ExportButtonClick, which asks for the file name, and on to ExportTable, which fills the
 * in-memory table MemData, picks and sets up the exporter and runs it. The exporters are members
 * set up once in the constructor; only what differs between kinds is set before each run. Progress
 * comes back through the callbacks of progress_, which count the records and keep the event loop
 * served.
 */
#include "windows/phonebook/PhonebookTableExport.h"

#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "shell/ShellHost.h"
#include "shell/TableExportStyle.h"
#include "shell/controls/Wait2.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <algorithm>

using namespace Zandrel;

namespace {

// The context must be the one named in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the source text.
QString TableExportTr(const char *text)
{
    return QCoreApplication::translate("TPhonebookForm", text);
}

constexpr const char *CreatedBy = QT_TRANSLATE_NOOP("TPhonebookForm", "This file was created by Zandrel II");

// The width, in characters, of the columns the sheet, the RTF table and
// the fixed-width text keep narrow.
QStringList NarrowColumns()
{
    return {QStringLiteral("General = 15"), QStringLiteral("Mobile = 15"), QStringLiteral("Home = 15"),
            QStringLiteral("Office = 15"), QStringLiteral("Fax = 15"), QStringLiteral("Address = 15"),
            QStringLiteral("EMail = 15"), QStringLiteral("Note = 15")};
}

// The cells' formats; the sheet and the RTF table group their numbers.
void SetFormats(TVFormats &formats, bool groupedNumbers)
{
    SetTableExportFormats(formats, QStringLiteral("dd.MM.yyyy"), groupedNumbers);
}

} // namespace

const QList<TTableExportCommand> &TableExportCommands()
{
    using K = TTableExportKind;
    // The order must follow the values of TTableExportKind, since TableExportCommand uses the kind
    // as an index. The list is built once and holds untranslated texts; they are translated at
    // each use. The last member is true for CSV and the two text kinds and asks for values on one
    // line.
    static const QList<TTableExportCommand> commands = {
        {K::Excel, "ExportExcelItem", QT_TRANSLATE_NOOP("TPhonebookForm", "Microsoft Excel"), "xls",
         QT_TRANSLATE_NOOP("TPhonebookForm", "Microsoft Excel files (*.xls)|*.xls|All files (*.*)|*.*"), false},
        {K::CSV, "ExportCSVItem", QT_TRANSLATE_NOOP("TPhonebookForm", "CSV file"), "csv",
         QT_TRANSLATE_NOOP("TPhonebookForm", "CSV files (*.csv)|*.csv|All files (*.*)|*.*"), true},
        {K::TextTab, "ExportTextTabItem", QT_TRANSLATE_NOOP("TPhonebookForm", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TPhonebookForm", "Text files (*.txt; *.tab)|*.txt;*.tab|All files (*.*)|*.*"), true},
        {K::TextFixed, "ExportTextFixedItem", QT_TRANSLATE_NOOP("TPhonebookForm", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TPhonebookForm", "Text files (*.txt)|*.txt|All files (*.*)|*.*"), true},
        {K::SYLK, "ExportSYLKItem", QT_TRANSLATE_NOOP("TPhonebookForm", "SYLK file"), "slk",
         QT_TRANSLATE_NOOP("TPhonebookForm", "SYLK files (*.slk)|*.slk|All files (*.*)|*.*"), false},
        {K::DIF, "ExportDIFItem", QT_TRANSLATE_NOOP("TPhonebookForm", "DIFF file"), "dif",
         QT_TRANSLATE_NOOP("TPhonebookForm", "DIFF files (*.dif)|*.dif|All files (*.*)|*.*"), false},
        {K::HTML, "ExportHTMLItem", QT_TRANSLATE_NOOP("TPhonebookForm", "HTML file"), "html",
         QT_TRANSLATE_NOOP("TPhonebookForm", "HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*"), false},
        {K::RTF, "ExportRTFItem", QT_TRANSLATE_NOOP("TPhonebookForm", "RTF file"), "rtf",
         QT_TRANSLATE_NOOP("TPhonebookForm", "RTF files (*.rtf)|*.rtf|All files (*.*)|*.*"), false},
        {K::XML, "ExportXMLItem", QT_TRANSLATE_NOOP("TPhonebookForm", "XML file"), "xml",
         QT_TRANSLATE_NOOP("TPhonebookForm", "XML files (*.xml)|*.xml|All files (*.*)|*.*"), false},
        {K::DBF, "ExportDBFItem", QT_TRANSLATE_NOOP("TPhonebookForm", "DBF file"), "dbf",
         QT_TRANSLATE_NOOP("TPhonebookForm", "DBF files (*.dbf)|*.dbf|All files (*.*)|*.*"), false},
    };
    return commands;
}

const TTableExportCommand &TableExportCommand(TTableExportKind kind)
{
    // A kind added without an entry in the list would index past its end; at() does not make up
    // for that.
    return TableExportCommands().at(int(kind));
}

TPhonebookTableExport::TPhonebookTableExport(IPhonebookContext &context, const QString &baseUrl)
    : context_(context),
      progress_(context.Shell(), MemData,
                {"TPhonebookForm", QT_TRANSLATE_NOOP("TPhonebookForm", "Exporting entry %1 of %2"),
                 QT_TRANSLATE_NOOP("TPhonebookForm", "Export process was interrupted by user")})
{
    ProcessMessages = [] { QCoreApplication::processEvents(); };
    // Both callbacks of progress_ capture `this`, so the object must stay where it was built while
    // they can be called.
    progress_.RecordExported = [this](int recordNumber) { ExportCount = recordNumber; };
    // Looks the member up at each call, so a ProcessMessages replaced later is used at once and an
    // empty one turns the event handling off.
    progress_.ProcessMessages = [this] {
        if (ProcessMessages)
            ProcessMessages();
    };
    TPhonebookExportTable::DefineFields(MemData);
    SetUpExporters(baseUrl);
    ExportSaveDialog.Kind = TFileDialogSetup::Save;
    ExportSaveDialog.OverwritePrompt = true;
}

void TPhonebookTableExport::SetUpExporters(const QString &baseUrl)
{
    // Two heading lines for the sheet, the RTF table and the ASCII exporter. XML gets none, and
    // HTML takes the address through its page settings.
    const QStringList header = {TableExportTr(CreatedBy), baseUrl};

    // "&P" and "&N" are Excel's own footer codes for the page number and the number of pages.
    ExcelExp.ExcelOptions().SetPageFooter(QStringLiteral("Page &P of &N"));
    ExcelExp.ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclBlue);
    ExcelExp.SetColumnsWidth(NarrowColumns());
    ExcelExp.SetHeader(header);
    SetFormats(ExcelExp.Formats(), true);

    RTFExp.SetColumnsWidth(NarrowColumns());
    RTFExp.SetHeader(header);
    SetFormats(RTFExp.Formats(), true);

    // This exporter serves CSV, both text kinds, SYLK and DIF, so these settings are common to all
    // five.
    ASCIIExp.TxtOptions().SetColumnsWidth(NarrowColumns());
    ASCIIExp.SetHeader(header);
    SetFormats(ASCIIExp.Formats(), false);

    // The file declares the encoding it is written in; Windows-1252 is the
    // program's one 8-bit code page, asked for here as the ANSI one.
    XMLExp.XMLOptions().SetVersion(QStringLiteral("1.0"));
    XMLExp.XMLOptions().SetEncoding(QStringLiteral("windows-1252"));
    SetFormats(XMLExp.Formats(), false);

    SetTableExportPage(HTMLExp, QStringLiteral("Phonebook - Zandrel"), baseUrl);
    HTMLExp.HTMLOptions().DefaultOptions = THTMLDefaultOption::doFontSize;
    SetFormats(HTMLExp.Formats(), false);

    ConnectWriters(progress_);
}

QChar TPhonebookTableExport::CSVSeparator(const QString &option)
{
    // Only the first character of a longer option counts; an empty one gives the semicolon.
    return option.isEmpty() ? QLatin1Char(';') : option.at(0);
}

QList<TSymbianPhonebookEntry *> TPhonebookTableExport::ContactsToExport() const
{
    const TPhonebookGridModel &rows = context_.GridRows();
    QList<int> indexes = context_.SelectedRowIndexes();
    // A single selected row does not count as a choice: with 300 rows, one selected row exports
    // all 300, two export just those two.
    if (indexes.size() < 2) {
        indexes.clear();
        for (int row = 0; row < rows.rowCount(); ++row)
            indexes << row;
    }
    // The file follows the grid's order, not the order in which the rows were selected.
    std::sort(indexes.begin(), indexes.end());
    QList<TSymbianPhonebookEntry *> contacts;
    for (int index : indexes) {
        // Rows without a contact are left out, so the list can be shorter than the indexes.
        if (const TPhonebookRow *row = rows.RowAt(index); row && row->Entry)
            contacts << row->Entry;
    }
    return contacts;
}

void TPhonebookTableExport::FillExportTable(bool oneLineValues)
{
    const QList<TSymbianPhonebookEntry *> contacts = ContactsToExport();
    QElapsedTimer clock;
    clock.start();
    // A long table is made with the event loop served in between.
    const auto serve = [this, &clock] {
        // Called often but does its work only once per interval.
        if (clock.elapsed() < ProgressIntervalMs)
            return;
        if (ProcessMessages)
            ProcessMessages();
        // Restarted after the events are handled, so that the time they took does not count
        // towards the next interval.
        clock.start();
    };
    TPhonebookExportTable::Fill(MemData, {contacts.cbegin(), contacts.cend()}, TPhonebookExportDelimiters::Current(),
                                oneLineValues, GroupNames, serve);
}

TVExport &TPhonebookTableExport::PrepareExporter(TTableExportKind kind)
{
    switch (kind) {
    case TTableExportKind::Excel: return ExcelExp;
    case TTableExportKind::CSV:
        // ASCIIExp keeps the type of the export before, so every kind that uses it must set its
        // own.
        ASCIIExp.SetExportType(TASCIIExportType::etCSV);
        ASCIIExp.SetCSVComma(CSVSeparator(OptionsModel().Phonebook.CSVDelimiter));
        return ASCIIExp;
    case TTableExportKind::TextTab:
    case TTableExportKind::TextFixed:
        ASCIIExp.SetExportType(TASCIIExportType::etTxt);
        // Both text kinds have the same export type; the spacing is what tells them apart, 0 for
        // the tabbed text and 1 for the fixed-width one.
        ASCIIExp.TxtOptions().SetSpacing(kind == TTableExportKind::TextTab ? 0 : 1);
        return ASCIIExp;
    case TTableExportKind::SYLK: ASCIIExp.SetExportType(TASCIIExportType::etSYLK); return ASCIIExp;
    case TTableExportKind::DIF: ASCIIExp.SetExportType(TASCIIExportType::etDIF); return ASCIIExp;
    case TTableExportKind::HTML: return HTMLExp;
    case TTableExportKind::RTF: return RTFExp;
    case TTableExportKind::XML: return XMLExp;
    // Leaves the switch for the return behind it, which gives the function a result on every path.
    case TTableExportKind::DBF: break;
    }
    return DBFExp;
}

int TPhonebookTableExport::Box(int icon, const QString &text, int buttons) const
{
    return context_.Shell().ShowMessageBox(icon, text, buttons);
}

void TPhonebookTableExport::ExportButtonClick(TTableExportKind kind)
{
    const TTableExportCommand &command = TableExportCommand(kind);
    ExportSaveDialog.Title = TableExportTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Export to %1"))
                                 .arg(TableExportTr(command.Name));
    // Cleared because the dialog setup is kept between exports and would otherwise still hold an
    // earlier name.
    ExportSaveDialog.FileName.clear();
    ExportSaveDialog.DefaultExt = QLatin1String(command.DefaultExt);
    ExportSaveDialog.Filter = TableExportTr(command.Filter);
    const QStringList names =
        ExecSaveDialog(context_.DialogParent(), ExportSaveDialog, context_.Shell().Services().FileDialog);
    // An empty list means that no file was chosen, and nothing is exported. Only the first name is
    // used.
    if (!names.isEmpty())
        ExportTable(kind, names.first());
}

void TPhonebookTableExport::ExportTable(TTableExportKind kind, const QString &fileName)
{
    // Left before the busy state begins, as no EndBusy would follow; no message is shown.
    if (context_.GridRows().rowCount() == 0)
        return;
    const TTableExportCommand &command = TableExportCommand(kind);
    // The member outlives a run, so without the reset a run that reports no record would show the
    // last run's count.
    ExportCount = 0;
    IShellHost &shell = context_.Shell();
    shell.BeginBusy(true);
    // Every exception of the export ends in the handler below, so that EndBusy is reached after a
    // failure too.
    try {
        FillExportTable(command.OneLineValues);
        TTableExportProgress::ShowOperation(
            TableExportTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Exporting contacts to %1 file..."))
                .arg(TableExportTr(command.Name)));
        // Copied for each run, so a changed interval holds for filling the table and for writing
        // the file alike.
        progress_.ProgressIntervalMs = ProgressIntervalMs;
        TVExport &exporter = PrepareExporter(kind);
        // Set only while the file is being written, when served events can run other code; it is
        // cleared after success and in the handler.
        Exporter = &exporter;
        exporter.SetFileName(fileName);
        exporter.Execute();
        Exporter = nullptr;
        progress_.WarnOfUnkeptTexts(exporter, TableExportTr(command.Name));
        Box(QMessageBox::Information,
            TableExportTr(QT_TRANSLATE_NOOP("TPhonebookForm", "%1 entries were exported successfully"))
                .arg(ExportCount),
            int(QMessageBox::Ok));
    } catch (...) {
        Exporter = nullptr;
        // The failure may have come with the wait form still up, so it goes before the message box
        // appears.
        HideWaitForm();
        // Reads as the error text, the file name and the exception's message in brackets, such as
        // "Cannot write to file out.csv (reason)".
        Box(QMessageBox::Critical,
            TableExportTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Error exporting entries: "))
                + TableExportTr(QT_TRANSLATE_NOOP("TPhonebookForm", "Cannot write to file")) + QLatin1Char(' ')
                + fileName + QStringLiteral(" (") + CurrentExceptionMessage() + QLatin1Char(')'),
            int(QMessageBox::Ok));
    }
    shell.EndBusy();
    context_.UpdateCommands();
}
