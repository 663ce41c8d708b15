/*
 * Runs a table export from the file dialog to the closing message box. AskForFileAndExport gets a
 * file name and hands it to ExportToFile, which has the derived window fill the shared table, runs
 * the writer for the chosen kind over it and reports the outcome. Progress flows back through
 * callbacks set in the constructor, which also keep the row count for the final box. Success and
 * failure meet in one clean-up: the table is closed, the busy state ended and the window told.
 */
#include "shell/WindowTableExport.h"

#include "platform/Exception.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Zandrel;

namespace {

// For the file kinds' names and filters, whose translation context is shared by the windows; the
// window's own texts go through Tr instead.
QString TableFileTr(const char *text)
{
    return QCoreApplication::translate("TTableFileMenu", text);
}

} // namespace

const QList<TTableExportMenuCommand> &TableFileMenu()
{
    using K = TTableFileKind;
    // Looked up by position with int(kind), so the rows must stand in the order of TTableFileKind.
    // The texts are only marked for translation here and translated at each use, which lets this
    // static list outlive a change of language.
    static const QList<TTableExportMenuCommand> commands = {
        {K::CSV, "ExportCSVItem", QT_TRANSLATE_NOOP("TTableFileMenu", "CSV file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "CSV file"), "csv",
         QT_TRANSLATE_NOOP("TTableFileMenu", "CSV files (*.csv)|*.csv|All files (*.*)|*.*"), "csv"},
        {K::Excel, "ExportExcelItem", QT_TRANSLATE_NOOP("TTableFileMenu", "Miscrosoft Excel"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "Microsoft Excel"), "xls",
         QT_TRANSLATE_NOOP("TTableFileMenu", "Microsoft Excel files (*.xls)|*.xls|All files (*.*)|*.*"), "xls"},
        {K::TextTab, "ExportTextTabItem", QT_TRANSLATE_NOOP("TTableFileMenu", "Text file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TTableFileMenu", "Text files (*.txt; *.tab)|*.txt;*.tab|All files (*.*)|*.*"), "txt"},
        {K::TextFixed, "ExportTextFixedItem", QT_TRANSLATE_NOOP("TTableFileMenu", "Text file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "Text file"), "txt",
         QT_TRANSLATE_NOOP("TTableFileMenu", "Text files (*.txt)|*.txt|All files (*.*)|*.*"), "txt"},
        {K::HTML, "ExportHTMLItem", QT_TRANSLATE_NOOP("TTableFileMenu", "HTML file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "HTML file"), "html",
         QT_TRANSLATE_NOOP("TTableFileMenu", "HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*"), "html"},
        {K::SYLK, "ExportSYLKItem", QT_TRANSLATE_NOOP("TTableFileMenu", "SYLK file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "SYLK file"), "slk",
         QT_TRANSLATE_NOOP("TTableFileMenu", "SYLK files (*.slk)|*.slk|All files (*.*)|*.*"), "slk|sylk"},
        {K::RTF, "ExportRTFItem", QT_TRANSLATE_NOOP("TTableFileMenu", "RTF file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "RTF file"), "rtf",
         QT_TRANSLATE_NOOP("TTableFileMenu", "RTF files (*.rtf)|*.rtf|All files (*.*)|*.*"), "rtf"},
        {K::DIF, "ExportDIFItem", QT_TRANSLATE_NOOP("TTableFileMenu", "DIF file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "DIF file"), "dif",
         QT_TRANSLATE_NOOP("TTableFileMenu", "DIF files (*.dif)|*.dif|All files (*.*)|*.*"), "dif"},
        {K::XML, "ExportXMLItem", QT_TRANSLATE_NOOP("TTableFileMenu", "XML file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "XML file"), "xml",
         QT_TRANSLATE_NOOP("TTableFileMenu", "XML files (*.xml)|*.xml|All files (*.*)|*.*"), "xml"},
        {K::DBF, "ExportDBFItem", QT_TRANSLATE_NOOP("TTableFileMenu", "DBF file"),
         QT_TRANSLATE_NOOP("TTableFileMenu", "DBF file"), "dbf",
         QT_TRANSLATE_NOOP("TTableFileMenu", "DBF files (*.dbf)|*.dbf|All files (*.*)|*.*"), "dbf"},
    };
    return commands;
}

// progress_ is bound to MemData, which comes from the base class and so already exists when the
// members are built.
TWindowTableExport::TWindowTableExport(IShellHost &shell, const TWindowTableExportTexts &texts)
    : shell_(shell), texts_(texts), progress_(shell, MemData, texts.Progress)
{
    ProcessMessages = [] { QCoreApplication::processEvents(); };
    progress_.RecordExported = [this](int recordNumber) { ExportedCount = recordNumber; };
    // Goes through the member at each call instead of copying it, so a ProcessMessages replaced
    // later takes effect; an empty one is skipped.
    progress_.ProcessMessages = [this] {
        if (ProcessMessages)
            ProcessMessages();
    };
    ExportSaveDialog.Kind = TFileDialogSetup::Save;
    ExportSaveDialog.OverwritePrompt = true;
}

QString TWindowTableExport::Tr(const char *text) const
{
    return QCoreApplication::translate(texts_.Progress.Context, text);
}

void TWindowTableExport::AskForFileAndExport(TTableFileKind kind, QWidget *dialogParent, const QString &proposedName)
{
    const TTableExportMenuCommand &command = TableFileMenu().at(int(kind));
    // The kind's name comes from the virtual DialogKindName, so a window can word the title
    // differently while the filter and extension stay those of the shared list.
    ExportSaveDialog.Title = Tr(texts_.ExportTo).arg(TableFileTr(DialogKindName(command)));
    ExportSaveDialog.FileName = proposedName;
    ExportSaveDialog.DefaultExt = QLatin1String(command.DefaultExt);
    ExportSaveDialog.Filter = TableFileTr(command.Filter);
    const QStringList names = ExecSaveDialog(dialogParent, ExportSaveDialog, shell_.Services().FileDialog);
    // No names means the dialog gave no file, and nothing is exported.
    if (!names.isEmpty())
        ExportToFile(kind, names.first());
}

void TWindowTableExport::ExportToFile(TTableFileKind kind, const QString &fileName)
{
    // Leaves before the busy state begins, so there is no box and Finished is not called either.
    if (!HasRows())
        return;
    const QString fileKind = TableFileTr(TableFileMenu().at(int(kind)).ProgressName);
    // Reset for each run, since the RecordExported callback only overwrites it: an export that
    // reports no record then shows 0, not the previous count.
    ExportedCount = 0;
    shell_.BeginBusy(true);
    try {
        // Inside the try, so a failure while copying the rows ends in the same box as a failed
        // write.
        FillTable(kind);
        TTableExportProgress::ShowOperation(Tr(texts_.Exporting).arg(fileKind));
        // Copied at each export, so a new interval set on this object applies from the next run.
        progress_.ProgressIntervalMs = ProgressIntervalMs;
        TVExport &exporter = PrepareWriter(kind);
        // Set only around the writer's run; both the normal path and the catch put it back to
        // null, so it never points to an exporter that is no longer running.
        CurrentExporter = &exporter;
        exporter.SetFileName(fileName);
        exporter.Execute();
        CurrentExporter = nullptr;
        progress_.WarnOfUnkeptTexts(exporter, fileKind);
        shell_.ShowMessageBox(QMessageBox::Information, Tr(texts_.Exported).arg(ExportedCount), int(QMessageBox::Ok));
    } catch (...) {
        // Everything thrown is caught here and not passed on, which is why the clean-up below the
        // try needs no copy in this block.
        CurrentExporter = nullptr;
        HideWaitForm();
        // FailureText reads the exception being handled, so it has to be called within the catch.
        shell_.ShowMessageBox(QMessageBox::Critical, FailureText(fileName), int(QMessageBox::Ok));
    }
    // Reached after success and failure alike. The table is closed and the busy state ended before
    // Finished, so the window updates its commands with the export over.
    MemData.Close();
    shell_.EndBusy();
    Finished();
}

QString TWindowTableExport::FailureText(const QString &fileName) const
{
    const QString reason = CurrentExceptionMessage();
    // The pieces are joined without a separator, so the Failed text must bring its own trailing
    // space. With CannotWrite set, the file a.csv and the reason "disk full" end the text as "
    // a.csv (disk full)".
    if (!texts_.CannotWrite)
        return Tr(texts_.Failed) + reason;
    return Tr(texts_.Failed) + Tr(texts_.CannotWrite) + QLatin1Char(' ') + fileName + QStringLiteral(" (") + reason
           + QLatin1Char(')');
}
