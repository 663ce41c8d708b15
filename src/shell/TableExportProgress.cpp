/*
 * Ties an exporter's events to the shared wait window. Connect installs handlers that set the
 * bar's range to the table's row count, redraw at intervals and pass a cancel on to the exporter;
 * the end and stop events both hide the window. The window may be missing at any step, so each use
 * tests WaitForm2 first, and the export runs on without it.
 */
#include "shell/TableExportProgress.h"

#include "exchange/tables/MemoryData.h"
#include "exchange/tables/VBaseExport.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Zandrel;

// Shell and table are held by reference, and of the texts only the pointers are copied: all of
// them must outlive this object.
TTableExportProgress::TTableExportProgress(IShellHost &shell, const TMemoryData &table,
                                           const TTableExportTexts &texts)
    : shell_(shell), table_(table), texts_(texts)
{
}

void TTableExportProgress::ShowOperation(const QString &operation)
{
    if (WaitForm2 || CreateWaitForm()) {
        // Kept apart from the shown text, because ShowRecord rebuilds heading and entry line from
        // it for each drawn record.
        WaitForm2->OperationText = operation;
        WaitForm2->SetFullText(operation);
    }
}

void TTableExportProgress::Connect(TVExport &exporter)
{
    // The handlers capture this object, so it must still exist whenever the exporter raises an
    // event.
    exporter.OnBeginExport = [this](TVExport &) {
        // An invalid clock makes the first record draw at once, however recently a former export
        // drew its last.
        progressClock_.invalidate();
        if (!WaitForm2 && !CreateWaitForm())
            return;
        WaitForm2->SetFullRange(0, table_.RecordCount());
        WaitForm2->SetFullPosition(0);
        ShowWaitFormEx(false, false);
    };
    exporter.OnRecordExported = [this](TVExport &sender, int recordNumber) {
        if (RecordExported)
            RecordExported(recordNumber);
        // Drawing the progress and serving the events after every row can
        // cost more than a long table's rows; a turn every few milliseconds
        // keeps the window as live.
        if (recordNumber == table_.RecordCount() || !progressClock_.isValid()
            || progressClock_.elapsed() >= ProgressIntervalMs) {
            // Restarted before the drawing, so the time spent on drawing and events counts towards
            // the next interval. With an interval of 50, a turn that took 60 ms lets the next
            // record draw straight away.
            progressClock_.start();
            ShowRecord(recordNumber);
        }
        // Tested after every record, drawn or not, and looked up anew since the events just served
        // may have freed the window.
        if (WaitForm2 && WaitForm2->Cancelled)
            sender.StopExport();
    };
    exporter.OnEndExport = [](TVExport &) { HideWaitForm(); };
    exporter.OnStopExport = [this](TVExport &) {
        HideWaitForm();
        shell_.ShowMessageBox(QMessageBox::Warning, Tr(texts_.Interrupted), int(QMessageBox::Yes | QMessageBox::No));
    };
}

void TTableExportProgress::WarnOfUnkeptTexts(const TVExport &exporter, const QString &fileKind)
{
    if (exporter.UnkeptTexts() == 0)
        return;
    const QString text = QCoreApplication::translate(
        "TTableExportProgress",
        "%1 value(s) could not be kept whole in the %2: it has no place for some of their characters, which "
        "were written as \"?\". CSV, text, RTF, HTML and XML files keep them.");
    shell_.ShowMessageBox(QMessageBox::Warning, text.arg(exporter.UnkeptTexts()).arg(fileKind), int(QMessageBox::Ok));
}

void TTableExportProgress::ShowRecord(int recordNumber)
{
    if (WaitForm2) {
        WaitForm2->SetFullText(WaitForm2->OperationText + QLatin1Char('\n')
                               + Tr(texts_.EntryOfCount).arg(recordNumber).arg(table_.RecordCount()));
        WaitForm2->SetFullPosition(recordNumber);
    }
    if (ProcessMessages)
        ProcessMessages();
}

QString TTableExportProgress::Tr(const char *text) const
{
    return QCoreApplication::translate(texts_.Context, text);
}
