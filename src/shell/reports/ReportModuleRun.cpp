// The report module's running side: the save dialog shared by the file
// outputs, the structured files, the preparation of reports from the section
// cursors, and opening what was written.

#include "shell/reports/ReportModuleUnit.h"

#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExporter.h"
#include "exchange/reports/StructuredExport.h"
#include "link/core/TraceLog.h"
#include "shell/FileDialogs.h"
#include "shell/reports/PagePrinting.h"
#include "shell/reports/PageRenderer.h"
#include "shell/reports/PreparedHtml.h"
#include "shell/reports/PreparedPictures.h"
#include "shell/reports/PreparedRtf.h"
#include "shell/reports/PreparedSheet.h"
#include "shell/reports/PreparedText.h"
#include "shell/reports/ReportDefinition.h"
#include "shell/reports/ReportPreparer.h"
#include "shell/reports/ReportPreviewForm.h"
#include "shell/reports/ServedThread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// How long a structured export keeps the event loop waiting at most, in ms.
constexpr qint64 ServeInterval = 20;

QString RunText(const char *source)
{
    return QCoreApplication::translate("TReportModule", source);
}

// Ends what was begun on every way out, an exception included.
class TScopeExit
{
public:
    explicit TScopeExit(std::function<void()> onExit) : onExit_(std::move(onExit)) {}
    ~TScopeExit()
    {
        if (onExit_)
            onExit_();
    }
    TScopeExit(const TScopeExit &) = delete;
    TScopeExit &operator=(const TScopeExit &) = delete;

private:
    std::function<void()> onExit_;
};

// The extension of an output's mask: ".pdf" for "*.pdf".
QString MaskExtension(const QString &mask)
{
    const qsizetype dot = mask.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : mask.mid(dot);
}

// `name` with its extension (from the last dot of the file name on)
// replaced by `extension`.
QString ChangeFileExt(const QString &name, const QString &extension)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? name.left(dot) : name;
    return stem + extension;
}

TStructuredKind StructuredKindOf(int outputKind)
{
    switch (outputKind) {
    case okSimpleHtmlFile:
        return TStructuredKind::SimpleHtml;
    case okXmlFile:
        return TStructuredKind::Xml;
    default:
        return TStructuredKind::Csv;
    }
}

// The window's filter as the cursors take it: the item alone decides.
TFastExportFilter CursorFilter(const std::function<bool(const void *item)> &filter)
{
    if (!filter)
        return {};
    return [filter](const void *, const void *item) { return filter(item); };
}

// The datasets' names in the definitions, by section 1 to 12.
const char *const DatasetNames[] = {"DS_LogRecords", "DS_AppMan",       "DS_PhoneBook", "DS_Calendar",
                                    "DS_Todo",       "Ds_Files",        "DS_Messages",  "DS_Profiles",
                                    "DS_PB_Notes",   "DS_PB_ModifEnum", "DS_PB_Nums",   "DS_PB_Addr"};

QString CompileErrorText()
{
    return RunText(QT_TRANSLATE_NOOP("TReportModule", "There is error occured while report is compiling.")) + u'\r'
           + RunText(QT_TRANSLATE_NOOP("TReportModule", "Try restart programm and make report again."));
}

// Writes the prepared pages as the output kind's file.
bool WritePreparedOutput(int kind, const TPreparedPages &pages, const T_FastReports &reports, const QString &fileName,
                         QString *failure)
{
    QStringList captions;
    for (const T_FastReport &report : reports)
        captions.append(report.Caption);
    const QString title = captions.join(QStringLiteral(", "));
    switch (kind) {
    case okImageFile:
        return WritePreparedPictures(pages, fileName, failure);
    case okTextFile:
        return WritePreparedText(pages, fileName, failure);
    case okHtmlFile:
        return WritePreparedHtml(pages, title, fileName, failure);
    case okExcelFile:
        return WritePreparedSheet(pages, fileName, failure);
    case okRtfFile:
        return WritePreparedRtf(pages, fileName, failure);
    default:
        return WritePreparedPdf(pages, TPdfDocumentInfo{title, title}, fileName, failure);
    }
}

} // namespace

void TReportModule::SetCursors(TFastExportersList &cursors)
{
    cursors_ = &cursors;
    functions_ = std::make_unique<TFunctions>(&cursors);
    Datasets.clear();
    for (int section = rsCallLog; section <= rsContactAddresses; ++section)
        Datasets.emplace_back(section, cursors);
}

IReportModuleHost *TReportModule::RunningHost()
{
    if (Host)
        return Host;
    if (!shellHost_) {
        IShellHost *shell = FindShellHost();
        if (!shell) {
            CallLogger.Log(QStringLiteral("TReportModule - no main window to run an output in"));
            return nullptr;
        }
        shellHost_ = std::make_unique<TShellReportHost>(*shell);
    }
    return shellHost_.get();
}

int TReportModule::OwnSectionOf(const T_FastReport &report) const
{
    for (const T_FastReportReg &reg : Reports) {
        if (reg.Report.Report == report.Report)
            return reg.OwnSection;
    }
    return report.Sections.value(0);
}

void TReportModule::FillDatasetFields()
{
    for (TReportDataset &dataset : Datasets)
        dataset.FillFieldNames();
}

void TReportModule::BuildReportLists(const T_FastReport &report, const ReportCallback &callback)
{
    for (const int section : report.Sections) {
        TCustomFastExport *cursor = cursors_->FindBySection(section);
        if (!cursor)
            continue;
        TReportSource source;
        if (callback)
            callback(&report, ReportSectionId(section), source);
        cursor->BuildList(source.SortKeys, CursorFilter(source.Filter));
    }
}

QString TReportModule::AskExportFileName(const T_FastFillerInfo &output)
{
    IReportModuleHost *host = RunningHost();
    if (!host)
        return {};
    const QString extension = MaskExtension(output.Mask);
    TFileDialogSetup dialog;
    dialog.Kind = TFileDialogSetup::Save;
    dialog.Filter = output.Title + QLatin1String(" (*") + extension + QLatin1String(")|*") + extension;
    dialog.DefaultExt = extension.mid(1);
    // No proposal at first; after a No the dialog shows the name it was
    // given, as a dialog shown again does.
    for (;;) {
        const QString typed = host->AskFileName(dialog);
        if (typed.isEmpty())
            return {};
        // The output's own extension is written whatever was typed: the
        // question is about that file.
        const QString name = ChangeFileExt(typed, extension);
        if (!QFileInfo::exists(name))
            return name;
        const QString question = RunText(QT_TRANSLATE_NOOP("TReportModule", "File exists: ")) + QLatin1String("\r\t")
                                 + name + QLatin1String("\r\r")
                                 + RunText(QT_TRANSLATE_NOOP("TReportModule", "Do you wish to overwrite it?"));
        switch (host->AskOverwrite(RunText(QT_TRANSLATE_NOOP("TReportModule", "Warning")), question)) {
        case QMessageBox::Yes:
            return name;
        case QMessageBox::No:
            continue;
        default:
            return {};
        }
    }
}

void TReportModule::WriteXMLExport(const T_FastFillerInfo &output, const T_FastReports &reports,
                                   const ReportCallback &callback, int)
{
    IReportModuleHost *host = RunningHost();
    if (!host)
        return;
    QString fileName;
    QString failure;
    {
        host->BeginBusy();
        const TScopeExit endBusy([host] { host->EndBusy(); });
        fileName = AskExportFileName(output);
        if (fileName.isEmpty())
            return;

        TReportSource source;
        if (callback)
            callback(nullptr, ReportSectionId(0), source);
        cursors_->SetMobileAll(source.Phone);
        const TScopeExit detach([this] { cursors_->SetMobileAll(nullptr); });
        FillDatasetFields();

        QList<TStructuredReport> structured;
        for (const T_FastReport &report : reports)
            structured.append({report.Caption, OwnSectionOf(report), report.Sections});
        // The window's filter and sort keys per section, asked with the
        // window's own report.
        const auto buildList = [&reports, &structured, &callback](const TStructuredReport &report, int section,
                                                                  TCustomFastExport &cursor) {
            const qsizetype index = &report - structured.constData();
            TReportSource sectionSource;
            if (callback && index >= 0 && index < reports.size())
                callback(&reports.at(index), ReportSectionId(section), sectionSource);
            cursor.BuildList(sectionSource.SortKeys, CursorFilter(sectionSource.Filter));
        };
        // The main window is busy, so only timers, painting and the like run.
        QElapsedTimer sinceServed;
        sinceServed.start();
        const auto serve = [&sinceServed] {
            if (sinceServed.elapsed() >= ServeInterval) {
                QCoreApplication::processEvents();
                sinceServed.restart();
            }
        };
        if (!SaveStructuredExport(StructuredKindOf(output.Kind), structured, *cursors_, host->Delimiters(), fileName,
                                  &failure, buildList, serve)) {
            failure = RunText(QT_TRANSLATE_NOOP("TReportModule", "The file \"%1\" could not be written: %2"))
                          .arg(fileName, failure);
        }
    }
    // After the busy phase, as every error of an output is told.
    if (!failure.isEmpty()) {
        CallLogger.Log(QStringLiteral("TReportModule.WriteXMLExport - ") + failure);
        host->ShowError(failure);
        return;
    }
    OpenExportedFile(fileName);
}

void TReportModule::PrepareReports(const T_FastFillerInfo &output, const T_FastReports &reports,
                                   const ReportCallback &callback)
{
    IReportModuleHost *host = RunningHost();
    if (!host)
        return;
    host->BeginBusy();
    const TScopeExit endBusy([host] {
        host->EndBusy();
        host->HideWait();
    });
    host->ShowWait(RunText(QT_TRANSLATE_NOOP("TReportModule", "Preapring report. Please wait...")));
    TReportSource source;
    if (callback)
        callback(nullptr, ReportSectionId(0), source);
    // Each cursor reads the phone's data whole: the event loop gets a turn
    // after each.
    const TScopeExit detach([this] { cursors_->SetMobileAll(nullptr); });
    cursors_->SetMobileAll(source.Phone, [] { QCoreApplication::processEvents(); });
    PreparedPages.Clear();
    PreparationStopped = false;
    FillDatasetFields();
    for (const T_FastReport &report : reports) {
        PrepareOneReport(output, report, callback);
        if (PreparationStopped) {
            PreparedPages.Clear();
            return;
        }
    }
}

void TReportModule::PrepareOneReport(const T_FastFillerInfo &, const T_FastReport &report,
                                     const ReportCallback &callback)
{
    TReportDefinition definition;
    QString failure;
    const QString file = report.FileName.isEmpty() ? ReportDefinitionFile(report.Report) : report.FileName;
    if (!definition.Load(file, &failure)) {
        // The other reports of the output go on.
        CallLogger.Log(QStringLiteral("TReportModule.PrepareOneReport - %1: %2").arg(file, failure));
        if (IReportModuleHost *host = RunningHost())
            host->ShowError(CompileErrorText());
        return;
    }
    BuildReportLists(report, callback);
    // Sorting a big section's list is one step; the rows come in slices.
    QCoreApplication::processEvents();
    // So are the details' link indexes, each read in a pass of its own
    // rather than all at the first row.
    cursors_->IndexLinksAll([] { QCoreApplication::processEvents(); });

    TReportPreparer preparer(PreparedPages);
    for (std::size_t index = 0; index < Datasets.size() && index < std::size(DatasetNames); ++index)
        preparer.Scope.Datasets.insert(QString::fromLatin1(DatasetNames[index]), &Datasets[index]);
    for (const auto &[name, rows] : windowDatasets_)
        preparer.Scope.Datasets.insert(name, rows.get());
    preparer.Scope.Functions = functions_.get();
    // The main window is busy, so only timers, painting, the wait window's
    // stop and the like run.
    QElapsedTimer sinceServed;
    sinceServed.start();
    IReportModuleHost *host = RunningHost();
    preparer.Serve = [&sinceServed, host] {
        if (sinceServed.elapsed() >= ServeInterval) {
            QCoreApplication::processEvents();
            sinceServed.restart();
        }
        return !(host && host->WaitStopped());
    };
    if (!preparer.Prepare(definition, report.Caption))
        PreparationStopped = true;
    if (RenderReport)
        RenderReport(report);
}

void TReportModule::RegisterWindowDataset(const QString &name, TWindowReportDataset::TValue value)
{
    windowDatasets_[name] = std::make_unique<TWindowReportDataset>(std::move(value));
}

void TReportModule::RemoveWindowDataset(const QString &name)
{
    windowDatasets_.erase(name);
}

void TReportModule::PrintReports(const T_FastFillerInfo &output, const T_FastReports &reports,
                                 const ReportCallback &callback, int)
{
    PrepareReports(output, reports, callback);
    if (PreparationStopped || PreparedPages.IsEmpty())
        return;
    if (PrintPages)
        PrintPages(PreparedPages);
    else
        AskAndPrintPreparedPages(PreparedPages, QApplication::activeWindow());
}

void TReportModule::PreviewReports(const T_FastFillerInfo &output, const T_FastReports &reports,
                                   const ReportCallback &callback, int)
{
    PrepareReports(output, reports, callback);
    if (PreparationStopped)
        return;
    if (ShowPreview) {
        ShowPreview(PreparedPages);
        return;
    }
    // A window of its own, closed by the user; it keeps a copy of the pages.
    auto *form = new TReportPreviewForm(PreparedPages);
    form->setWindowFlag(Qt::Window);
    form->PrintPages = [this](const TPreparedPages &pages) {
        if (PrintPages)
            PrintPages(pages);
        else
            AskAndPrintPreparedPages(pages, QApplication::activeWindow());
    };
    form->show();
}

void TReportModule::ExportWithFilter(const T_FastFillerInfo &output, const T_FastReports &reports,
                                     const ReportCallback &callback, int)
{
    IReportModuleHost *host = RunningHost();
    if (!host)
        return;
    const QString fileName = AskExportFileName(output);
    if (fileName.isEmpty())
        return;
    PrepareReports(output, reports, callback);
    if (PreparationStopped)
        return;

    QString failure;
    bool written = false;
    {
        host->BeginBusy();
        const TScopeExit endBusy([host] { host->EndBusy(); });
        // Thousands of pages take seconds to draw: the file is written on a
        // thread of its own, from the pages as they are now.
        const TPreparedPages pages = PreparedPages;
        RunServed([&] { written = WritePreparedOutput(output.Kind, pages, reports, fileName, &failure); });
    }
    if (!written) {
        failure = RunText(QT_TRANSLATE_NOOP("TReportModule", "The file \"%1\" could not be written: %2"))
                      .arg(fileName, failure);
        CallLogger.Log(QStringLiteral("TReportModule.ExportWithFilter - ") + failure);
        host->ShowError(failure);
        return;
    }
    OpenExportedFile(fileName);
}

void TReportModule::OpenExportedFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    IReportModuleHost *host = RunningHost();
    if (host && !host->OpenFile(fileName))
        CallLogger.Log(QStringLiteral("TReportModule.OpenExportedFile - not opened: ") + fileName);
}
