// The report module's structured files at phone size: the XML file of a
// 10,000-event call log and the CSV file of 5,000 contacts with ten fields
// each, from attached section cursors to the file's bytes in memory. The
// "loop_gap_ms" counter is the longest wait of the event loop while the rows
// are written with the module's serving of events (every 20 ms) and the
// file is encoded on a worker; target: under 50 ms.

#include "exchange/reports/FastExportSections.h"
#include "exchange/reports/StructuredExport.h"

#include "exchange/reports/ReportTestPhone.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

const int LogEvents = BenchSize(10000, 100);
const int ExportedContacts = BenchSize(5000, 50);

// As the report module serves its event loop during an export.
TStructuredServe EveryTwentyMilliseconds(QElapsedTimer &clock)
{
    clock.start();
    return [&clock] {
        if (clock.elapsed() >= 20) {
            QCoreApplication::processEvents();
            clock.restart();
        }
    };
}

void BM_StructuredXmlOfLog(benchmark::State &state)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Log &log = phone.Log();
    for (int i = 0; i < LogEvents; ++i) {
        auto event = std::make_unique<TLogEventRecord>();
        event->EventId = i;
        event->EventType = quint8(i % 10);
        event->DirectionText = QStringLiteral("Outgoing");
        event->Number = QStringLiteral("+49%1").arg(100000 + i);
        event->Party = QStringLiteral("Caller & %1").arg(i % 300);
        event->Time = 38500.0 + i / 100.0;
        event->Duration = i % 600;
        log.AddEvent(std::move(event));
    }
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    cursors.SetMobileAll(&phone);
    const QList<TStructuredReport> reports{{QStringLiteral("Log records"), 1, {1}}};
    TLoopGapMeter meter;
    QElapsedTimer clock;
    qint64 gap = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        meter.Start();
        benchmark::DoNotOptimize(WriteStructuredExport(TStructuredKind::Xml, reports, cursors, {}, buffer, nullptr,
                                                       {}, EveryTwentyMilliseconds(clock)));
        gap = std::max(gap, meter.Stop());
    }
    state.counters["loop_gap_ms"] = double(gap);
    cursors.SetMobileAll(nullptr);
    state.SetItemsProcessed(state.iterations() * LogEvents);
}
BENCHMARK(BM_StructuredXmlOfLog)->Unit(benchmark::kMillisecond);

void BM_StructuredCsvOfContacts(benchmark::State &state)
{
    TReportTestPhone phone(ReportTestS60Model);
    T7650Phonebook &phonebook = phone.Contacts();
    for (int i = 0; i < ExportedContacts; ++i) {
        const QByteArray first = "Given" + QByteArray::number(i);
        const QByteArray last = "Surname" + QByteArray::number(i % 977);
        AddReportContact(phonebook, i + 1,
                         {{FieldKind::FirstName, 0, first.constData(), "First name"},
                          {FieldKind::LastName, 0, last.constData(), "Last name"},
                          {FieldKind::Telephone, 0, "+4930123456", "Tel"},
                          {FieldKind::Telephone, 1, "+4930654321", "Tel home"},
                          {FieldKind::Mobile, 2, "+49170123456", "Mobile"},
                          {FieldKind::Email, 0, "someone@example.org", "E-mail"},
                          {FieldKind::Note, 0, "Met at the fair; call back", "Note"},
                          {FieldKind::JobTitle, 0, "Engineer", "Job title"},
                          {FieldKind::Company, 0, "Works & Sons", "Company"},
                          {FieldKind::WebAddress, 0, "www.example.org", "Web"}});
    }
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    cursors.SetMobileAll(&phone);
    const QList<TStructuredReport> reports{{QStringLiteral("Phonebook"), 3, {3}}};
    TLoopGapMeter meter;
    QElapsedTimer clock;
    qint64 gap = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        meter.Start();
        benchmark::DoNotOptimize(WriteStructuredExport(TStructuredKind::Csv, reports, cursors, {}, buffer, nullptr,
                                                       {}, EveryTwentyMilliseconds(clock)));
        gap = std::max(gap, meter.Stop());
    }
    state.counters["loop_gap_ms"] = double(gap);
    cursors.SetMobileAll(nullptr);
    state.SetItemsProcessed(state.iterations() * ExportedContacts);
}
BENCHMARK(BM_StructuredCsvOfContacts)->Unit(benchmark::kMillisecond);

} // namespace
