// The calendar window's file exports of 10,000 listed entries: the cells of
// every entry, each of the window's own files (HTML, tab, fixed-width, CSV)
// made whole in memory, and the memory table the Excel, RTF and XML files
// read. Each own file should stay under 300 ms, the table under 100 ms.

#include "BenchSmoke.h"
#include "link/core/DateTimeValue.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/files/CalendarExportFiles.h"
#include "windows/calendar/CalendarTableExport.h"

#include <QDate>
#include <QTime>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

const int kExportEntries = BenchSize(10000, 100);

// An S60 calendar of meetings, memos and anniversaries with locations, some
// with alarms and repeats, half of the subjects outside Windows-1252.
struct TExportBenchCalendar
{
    TExportBenchCalendar() : calendar(nullptr)
    {
        calendar.ModelNumber = 73;
        calendar.UpdateModelFlags();
        const TDateTime first = EncodeDateTime(QDate(2024, 1, 1), QTime(9, 0));
        calendar.DisableControls();
        for (int i = 0; i < kExportEntries; ++i) {
            std::unique_ptr<T7650CalendarBasicEntry> made = calendar.CreateEntryByKind(i % 3);
            made->SetText(i % 2 ? QStringLiteral("Meeting %1 with the team").arg(i)
                                : QStringLiteral("Встреча %1").arg(i));
            made->Location = QStringLiteral("Room %1").arg(i % 40);
            made->SetStartDate(first + (i * 3) % 700);
            made->SetEndDate(first + (i * 3) % 700 + 1.0 / 24);
            if (i % 4 == 0) {
                made->SetAlarmDateTime(first + (i * 3) % 700 - 1.0 / 48);
                made->HasAlarm = true;
            }
            if (i % 5 == 0) {
                made->IsRepeating = true;
                made->Recurrence = 2;
            }
            entries << calendar.AddEntry(std::move(made));
        }
        calendar.EnableControls();
    }

    TSymbianCalendar calendar;
    QList<T7650CalendarBasicEntry *> entries;
};

TExportBenchCalendar &BenchCalendar()
{
    static TExportBenchCalendar made;
    return made;
}

const QString BenchDateFormat = QStringLiteral("dd.MM.yyyy");

void BM_CalendarExportRows(benchmark::State &state)
{
    TExportBenchCalendar &made = BenchCalendar();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalendarExportRows(made.entries, BenchDateFormat));
    state.SetItemsProcessed(state.iterations() * kExportEntries);
}
BENCHMARK(BM_CalendarExportRows)->Unit(benchmark::kMillisecond);

// The whole own writer: the cells, then the file's bytes.
void BM_CalendarOwnFile(benchmark::State &state)
{
    TExportBenchCalendar &made = BenchCalendar();
    const TCalendarFileInfo info{QStringLiteral("Phone"), QStringLiteral("Nokia N73"),
                                 QStringLiteral("http://example.org/")};
    const auto kind = TCalendarFileKind(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CalendarFileBytes(kind, CalendarExportRows(made.entries, BenchDateFormat), info));
    state.SetLabel(std::array{"HTML", "tab", "fixed", "CSV"}[std::size_t(state.range(0))]);
}
BENCHMARK(BM_CalendarOwnFile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_FillCalendarExportTable(benchmark::State &state)
{
    const QList<TCalendarExportRow> rows = CalendarExportRows(BenchCalendar().entries, BenchDateFormat);
    Zandrel::TMemoryData table;
    DefineCalendarExportFields(table);
    for (auto _ : state)
        FillCalendarExportTable(table, rows);
    state.SetItemsProcessed(state.iterations() * kExportEntries);
}
BENCHMARK(BM_FillCalendarExportTable)->Unit(benchmark::kMillisecond);

} // namespace
