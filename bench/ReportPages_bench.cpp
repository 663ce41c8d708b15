// Reports laid out on pages at phone size: the call-log report of 10,000
// events, the contact report of 2,000 and of 10,000 contacts with their
// numbers, address and notes, and 100 prepared pages written as PDF into
// memory. Targets: under 2 s, 3 s (10,000 contacts: 5 s) and 2 s. The
// "loop_gap_ms" counter is the longest wait of the event loop while a report
// is prepared (at most 50 ms). The PDF benchmarks also time Qt's PDF engine
// drawing the same text runs, frames and grounds with a plain
// QPainter::drawText in the same run: "x_qt" is our time over Qt's
// (target 1.2 at most).

#include "shell/reports/PageRenderer.h"
#include "shell/reports/ReportModuleUnit.h"

#include "exchange/reports/FastExportSections.h"
#include "link/core/DateTimeValue.h"
#include "shell/FileDialogs.h"

#include "../tests/exchange/reports/ReportTestPhone.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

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

    // The phonebook window sorts its report by group, then full name.
    void Prepare(const char *name, const QList<int> &sortKeys = {})
    {
        T_FastReports reports;
        for (const T_FastReportReg &reg : std::as_const(Module.Reports)) {
            if (reg.Report.Report == QLatin1String(name))
                reports.append(reg.Report);
        }
        T_FastFillerInfo pdf;
        pdf.Kind = okPdfFile;
        Module.PrepareReports(pdf, reports, [this, sortKeys](const void *, ReportSectionId, TReportSource &source) {
            source.Phone = &Phone;
            source.SortKeys = sortKeys;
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

    // Contacts that differ as a phone book's do (names, numbers, street and
    // note of their own), so no text repeats from one contact to the next.
    void AddContacts(int count)
    {
        static const char *const firstNames[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva", "Frank", "Greta"};
        T7650Phonebook &phonebook = Phone.Contacts();
        for (int i = 1; i <= count; ++i) {
            const QByteArray first = firstNames[i % 7];
            const QByteArray last = "Petrova" + QByteArray::number(i);
            const QByteArray phone = "+4930" + QByteArray::number(1000000 + i);
            const QByteArray mobile = "+49170" + QByteArray::number(2000000 + i * 7);
            const QByteArray work = "+4940" + QByteArray::number(3000000 + i * 3);
            const QByteArray street = "Lindenstr. " + QByteArray::number(i % 180 + 1);
            const QByteArray note = "Prefers mornings, call before " + QByteArray::number(8 + i % 4) + " o'clock";
            AddReportContact(phonebook, i,
                             {{FieldKind::FirstName, 0, first.constData(), "First name"},
                              {FieldKind::LastName, 0, last.constData(), "Last name"},
                              {FieldKind::Telephone, 0, phone.constData(), "Telephone"},
                              {FieldKind::Mobile, 0, mobile.constData(), "Mobile"},
                              {FieldKind::Telephone, 1, work.constData(), "Telephone"},
                              {FieldKind::City, 1, "Berlin", "City"},
                              {FieldKind::Street, 1, street.constData(), "Street"},
                              {FieldKind::Note, 0, note.constData(), "Note"}});
        }
    }
};

void BM_CallLogReportPages(benchmark::State &state)
{
    TBenchReports bench;
    bench.AddEvents(BenchSize(10000, 100));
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
    bench.AddContacts(BenchSize(int(state.range(0)), 50));
    TLoopGapMeter meter;
    qint64 gap = 0;
    for (auto _ : state) {
        meter.Start();
        bench.Prepare("RepFrPB", {10, 11});
        gap = std::max(gap, meter.Stop());
    }
    state.counters["loop_gap_ms"] = double(gap);
    state.counters["pages"] = double(bench.Module.PreparedPages.Pages.size());
}
BENCHMARK(BM_ContactReportPages)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Qt's own PDF engine drawing what the pages hold, each text run with one
// QPainter::drawText into its rectangle: the floor a PDF of these pages
// is measured against.
void DrawPagesWithQtPdf(const TPreparedPages &pages, QIODevice &device)
{
    constexpr int dpi = 300;
    const qreal dotsPerMm = dpi / 25.4;
    QPdfWriter writer(&device);
    writer.setResolution(dpi);
    const auto layoutOf = [](const TPreparedPage &page) {
        return QPageLayout(QPageSize(page.Size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
    };
    writer.setPageLayout(layoutOf(pages.Pages.first()));
    QPainter painter(&writer);
    for (qsizetype index = 0; index < pages.Pages.size(); ++index) {
        const TPreparedPage &page = pages.Pages.at(index);
        if (index > 0) {
            writer.setPageLayout(layoutOf(page));
            writer.newPage();
        }
        for (const TPreparedItem &item : page.Items) {
            const QRectF rect(item.Rect.topLeft() * dotsPerMm, item.Rect.size() * dotsPerMm);
            switch (item.Kind) {
            case TPreparedItem::GroundBox:
                painter.fillRect(rect, item.Colour);
                break;
            case TPreparedItem::FrameBox:
                painter.setPen(QPen(item.Colour, 0.2 * dotsPerMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
                break;
            case TPreparedItem::TextRun:
                painter.setPen(item.Colour);
                painter.setFont(item.Font);
                painter.drawText(rect, int(item.Alignment) | (item.WordWrap ? Qt::TextWordWrap : 0), item.Text);
                break;
            }
        }
    }
}

// Our PDF of the pages, and Qt's drawing of them in the same iteration
// (not counted in the time).
void RunPdfBench(benchmark::State &state, const TPreparedPages &pages)
{
    // Both once before the clock runs: the first to draw a font would pay
    // for loading it.
    {
        QBuffer ours;
        ours.open(QIODevice::WriteOnly);
        WritePreparedPdf(pages, {}, ours, nullptr);
        QBuffer peer;
        peer.open(QIODevice::WriteOnly);
        DrawPagesWithQtPdf(pages, peer);
    }
    qint64 oursNs = 0;
    qint64 qtNs = 0;
    const auto drawWithQt = [&] {
        QElapsedTimer clock;
        clock.start();
        QBuffer peer;
        peer.open(QIODevice::WriteOnly);
        DrawPagesWithQtPdf(pages, peer);
        qtNs += clock.nsecsElapsed();
        state.counters["qt_bytes"] = double(peer.size());
    };
    // Qt's drawing goes before ours every other turn, so neither always
    // finds the other's leavings in the caches and the heap.
    bool qtFirst = false;
    for (auto _ : state) {
        if (qtFirst) {
            state.PauseTiming();
            drawWithQt();
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString error;
        if (!WritePreparedPdf(pages, {}, buffer, &error))
            state.SkipWithError("the PDF was not written");
        oursNs += clock.nsecsElapsed();
        state.counters["bytes"] = double(buffer.size());
        if (!qtFirst) {
            state.PauseTiming();
            drawWithQt();
            state.ResumeTiming();
        }
        qtFirst = !qtFirst;
    }
    state.counters["pages"] = double(pages.Pages.size());
    state.counters["qt_ms"] = double(qtNs) / 1e6 / double(state.iterations());
    state.counters["x_qt"] = qtNs > 0 ? double(oursNs) / double(qtNs) : 0.0;
}

void BM_HundredPagesToPdf(benchmark::State &state)
{
    TBenchReports bench;
    bench.AddEvents(BenchSize(4000, 100));
    bench.Prepare("RepFRCalsLog");
    TPreparedPages pages;
    pages.Pages = bench.Module.PreparedPages.Pages.mid(0, 100);
    RunPdfBench(state, pages);
}
BENCHMARK(BM_HundredPagesToPdf)->Unit(benchmark::kMillisecond);

void BM_HundredContactPagesToPdf(benchmark::State &state)
{
    TBenchReports bench;
    bench.AddContacts(BenchSize(300, 20));
    bench.Prepare("RepFrPB");
    TPreparedPages pages;
    pages.Pages = bench.Module.PreparedPages.Pages.mid(0, 100);
    RunPdfBench(state, pages);
}
BENCHMARK(BM_HundredContactPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
