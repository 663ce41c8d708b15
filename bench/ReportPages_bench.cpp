// Reports laid out on pages at phone size: the call-log report of 10,000
// events, the contact report of 2,000 contacts with their numbers, address
// and notes, and 100 prepared pages written as PDF into memory. Targets:
// under 2 s, 3 s and 2 s. The "loop_gap_ms" counter is the longest wait of
// the event loop while a report is prepared (the module serves it every
// 20 ms).

#include "shell/reports/PageRenderer.h"
#include "shell/reports/ReportModuleUnit.h"

#include "exchange/FastExportSections.h"
#include "link/core/DateTimeValue.h"
#include "shell/FileDialogs.h"

#include "../tests/exchange/ReportTestPhone.h"
#include "LoopGapMeter.h"

#include <QBuffer>
#include <QMessageBox>

#include <benchmark/benchmark.h>

namespace {

// Answers nothing: the benchmark only prepares.
struct TBenchReportHost : IReportModuleHost
{
    void BeginBusy() override {}
    void EndBusy() override {}
    void ShowWait(const QString &) override {}
    void HideWait() override {}
    QString AskFileName(TFileDialogSetup &) override { return {}; }
    int AskOverwrite(const QString &, const QString &) override { return QMessageBox::Cancel; }
    void ShowError(const QString &) override {}
    bool OpenFile(const QString &) override { return true; }
    TStructuredDelimiters Delimiters() override { return {}; }
};

struct TBenchReports
{
    TFastExportersList Cursors;
    TBenchReportHost Host;
    TReportModule Module{false};
    TReportTestPhone Phone{ReportTestS60Model};

    TBenchReports()
    {
        RegisterFastExporters(Cursors);
        Module.SetCursors(Cursors);
        Module.Host = &Host;
        Module.DataModuleCreate();
    }

    void Prepare(const char *name)
    {
        T_FastReports reports;
        for (const T_FastReportReg &reg : std::as_const(Module.Reports)) {
            if (reg.Report.Report == QLatin1String(name))
                reports.append(reg.Report);
        }
        T_FastFillerInfo pdf;
        pdf.Kind = okPdfFile;
        Module.PrepareReports(pdf, reports, [this](const void *, ReportSectionId, TReportSource &source) {
            source.Phone = &Phone;
        });
    }

    void AddEvents(int count)
    {
        T7650Log &log = Phone.Log();
        for (int i = 1; i <= count; ++i) {
            auto event = std::make_unique<TLogEventRecord>();
            event->EventId = i;
            event->EventType = 1;
            event->DirectionText = QStringLiteral("Outgoing");
            event->Number = QStringLiteral("+49%1").arg(100000 + i);
            event->Party = QStringLiteral("Caller %1").arg(i % 300);
            event->Time = EncodeDateTime(QDate(2024, 2, 1), QTime(9, 0)) + i / 100.0;
            event->Duration = i % 600;
            log.AddEvent(std::move(event));
        }
    }

    void AddContacts(int count)
    {
        T7650Phonebook &phonebook = Phone.Contacts();
        for (int i = 1; i <= count; ++i) {
            AddReportContact(phonebook, i,
                             {{FieldKind::FirstName, 0, "Anna", "First name"},
                              {FieldKind::LastName, 0, "Petrova", "Last name"},
                              {FieldKind::Telephone, 0, "+4930111", "Telephone"},
                              {FieldKind::Mobile, 0, "+49170222", "Mobile"},
                              {FieldKind::Telephone, 1, "+4930333", "Telephone"},
                              {FieldKind::City, 1, "Berlin", "City"},
                              {FieldKind::Street, 1, "Lindenstr. 5", "Street"},
                              {FieldKind::Note, 0, "Prefers mornings", "Note"}});
        }
    }
};

void BM_CallLogReportPages(benchmark::State &state)
{
    TBenchReports bench;
    bench.AddEvents(10000);
    TLoopGapMeter meter;
    qint64 gap = 0;
    for (auto _ : state) {
        meter.Start();
        bench.Prepare("RepFRCalsLog");
        gap = std::max(gap, meter.Stop());
    }
    state.counters["loop_gap_ms"] = double(gap);
    state.counters["pages"] = double(bench.Module.PreparedPages.Pages.size());
}
BENCHMARK(BM_CallLogReportPages)->Unit(benchmark::kMillisecond);

void BM_ContactReportPages(benchmark::State &state)
{
    TBenchReports bench;
    bench.AddContacts(2000);
    TLoopGapMeter meter;
    qint64 gap = 0;
    for (auto _ : state) {
        meter.Start();
        bench.Prepare("RepFrPB");
        gap = std::max(gap, meter.Stop());
    }
    state.counters["loop_gap_ms"] = double(gap);
    state.counters["pages"] = double(bench.Module.PreparedPages.Pages.size());
}
BENCHMARK(BM_ContactReportPages)->Unit(benchmark::kMillisecond);

void BM_HundredPagesToPdf(benchmark::State &state)
{
    TBenchReports bench;
    bench.AddEvents(4000);
    bench.Prepare("RepFRCalsLog");
    TPreparedPages pages;
    pages.Pages = bench.Module.PreparedPages.Pages.mid(0, 100);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        if (!WritePreparedPdf(pages, {}, buffer, &error))
            state.SkipWithError("the PDF was not written");
        state.counters["bytes"] = double(buffer.size());
    }
    state.counters["pages"] = double(pages.Pages.size());
}
BENCHMARK(BM_HundredPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
