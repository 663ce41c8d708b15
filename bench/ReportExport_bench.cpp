// The page outputs of a 100-page call-log report, written into memory:
// the sheet, RTF, the text file and HTML under 2 s each, the pictures under
// 4 s for the 100 pages.

#include "BenchSmoke.h"
#include "shell/reports/PreparedHtml.h"
#include "shell/reports/PreparedPictures.h"
#include "shell/reports/PreparedRtf.h"
#include "shell/reports/PreparedSheet.h"
#include "shell/reports/PreparedText.h"
#include "shell/reports/ReportModuleUnit.h"

#include "exchange/reports/FastExportSections.h"
#include "link/core/DateTimeValue.h"
#include "shell/FileDialogs.h"

#include "../tests/exchange/reports/ReportTestPhone.h"

#include <QBuffer>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <functional>

namespace ZANDREL_BENCH_FILE {

// Answers nothing: the benchmark only prepares.
struct TExportBenchHost : IReportModuleHost
{
    void BeginBusy() override {}
    void EndBusy() override {}
    void ShowWait(const QString &) override {}
    void HideWait() override {}
    QString AskFileName(TFileDialogSetup &) override { return {}; }
    // Cancel is the answer that lets nothing be overwritten, should the module ever ask.
    int AskOverwrite(const QString &, const QString &) override { return QMessageBox::Cancel; }
    void ShowError(const QString &) override {}
    bool OpenFile(const QString &) override { return true; }
    TStructuredDelimiters Delimiters() override { return {}; }
};

// The first 100 pages of a long call-log report, prepared once.
const TPreparedPages &HundredPages()
{
    // The static is filled by the first call, and later calls return the same pages.
    // RunExportBench calls this ahead of its loop, so the preparation is never part of a measured
    // time.
    static const TPreparedPages pages = [] {
        TFastExportersList cursors;
        RegisterFastExporters(cursors);
        // Declared before the module, which keeps its address: locals are destroyed in reverse
        // order, so the host outlives the module.
        TExportBenchHost host;
        TReportModule module(false);
        module.SetCursors(cursors);
        module.Host = &host;
        module.DataModuleCreate();
        TReportTestPhone phone(ReportTestS60Model);
        T7650Log &log = phone.Log();
        for (int i = 1; i <= BenchSize(4000, 100); ++i) {
            auto event = std::make_unique<TLogEventRecord>();
            event->EventId = i;
            event->EventType = 1;
            event->DirectionText = QStringLiteral("Outgoing");
            event->Number = QStringLiteral("+49%1").arg(100000 + i);
            event->Party = QStringLiteral("Caller %1").arg(i % 300);
            // Date values count in days, so each event comes 0.01 day (14.4 minutes) after the one
            // before, and 100 events fill a day.
            event->Time = EncodeDateTime(QDate(2024, 2, 1), QTime(9, 0)) + i / 100.0;
            event->Duration = i % 600;
            log.AddEvent(std::move(event));
        }
        T_FastReports reports;
        // as_const keeps the loop from detaching a shared Qt container. If no registered report
        // has the name, the list stays empty.
        for (const T_FastReportReg &reg : std::as_const(module.Reports)) {
            if (reg.Report.Report == QLatin1String("RepFRCalsLog"))
                reports.append(reg.Report);
        }
        T_FastFillerInfo output;
        output.Kind = okTextFile;
        // The callback gives each report source the phone filled above. It holds the phone by
        // reference, so it must not be called after this initialiser ends.
        module.PrepareReports(output, reports, [&phone](const void *, ReportSectionId, TReportSource &source) {
            source.Phone = &phone;
        });
        TPreparedPages hundred;
        // mid returns what there is when the report has fewer than 100 pages, so the result can be
        // shorter. The pages are copied out because the module is destroyed when the initialiser
        // returns.
        hundred.Pages = module.PreparedPages.Pages.mid(0, 100);
        return hundred;
    }();
    return pages;
}

// Runs one writer over the shared pages, once per iteration. The writer returns false on failure
// and leaves the device open for the size to be read afterwards.
void RunExportBench(benchmark::State &state,
                    const std::function<bool(const TPreparedPages &, QIODevice &, QString *)> &write)
{
    const TPreparedPages &pages = HundredPages();
    for (auto _ : state) {
        // A new buffer for every pass, so each write starts empty and the growth of the memory is
        // part of the measured time.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        if (!write(pages, buffer, &error))
            state.SkipWithError("the file was not written");
        // Assigned, not added up: after the run the counter holds the size of the last pass.
        state.counters["bytes"] = double(buffer.size());
    }
    // The real number of pages, which tells a short report from a full hundred.
    state.counters["pages"] = double(pages.Pages.size());
}

void BM_HundredPagesToSheet(benchmark::State &state)
{
    RunExportBench(state, [](const TPreparedPages &pages, QIODevice &device, QString *error) {
        return WritePreparedSheet(pages, device, error);
    });
}
BENCHMARK(BM_HundredPagesToSheet)->Unit(benchmark::kMillisecond);

void BM_HundredPagesToRtf(benchmark::State &state)
{
    RunExportBench(state, [](const TPreparedPages &pages, QIODevice &device, QString *error) {
        return WritePreparedRtf(pages, device, error);
    });
}
BENCHMARK(BM_HundredPagesToRtf)->Unit(benchmark::kMillisecond);

void BM_HundredPagesToText(benchmark::State &state)
{
    RunExportBench(state, [](const TPreparedPages &pages, QIODevice &device, QString *error) {
        return WritePreparedText(pages, device, error);
    });
}
BENCHMARK(BM_HundredPagesToText)->Unit(benchmark::kMillisecond);

void BM_HundredPagesToHtml(benchmark::State &state)
{
    RunExportBench(state, [](const TPreparedPages &pages, QIODevice &device, QString *error) {
        return WritePreparedHtml(pages, QStringLiteral("Log records"), device, error);
    });
}
BENCHMARK(BM_HundredPagesToHtml)->Unit(benchmark::kMillisecond);

void BM_HundredPagesToPictures(benchmark::State &state)
{
    RunExportBench(state, [](const TPreparedPages &pages, QIODevice &device, QString *error) {
        // All pictures go one after another into the same buffer, so "bytes" is their total. The
        // first failure ends the walk and makes RunExportBench report the error.
        for (const TPreparedPage &page : pages.Pages) {
            if (!WritePreparedPicture(page, device, error))
                return false;
        }
        return true;
    });
}
BENCHMARK(BM_HundredPagesToPictures)->Unit(benchmark::kMillisecond);

} // namespace
