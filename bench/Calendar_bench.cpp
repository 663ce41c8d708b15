// A large phone calendar: saving and loading its cache files (LH5, empty
// key, as the phone keeps them), merging the same file into a full calendar
// (every entry a duplicate, so each one is looked up) and rebuilding the
// day index of the views over its 386 days, at 2,000 and 10,000 entries of
// mixed types, a third of them repeating. "per_entry" must stay flat from
// 2,000 to 10,000: the duplicate search goes through an index of keys.
// "max_gap_ms" and "median_gap_ms" of the save: the longest the event loop
// waited meanwhile, at most and in the middle save (the files are compressed
// and written on the cache-save worker).

#include "BenchSmoke.h"
#include "LoopGapMeter.h"
#include "services/calendar/model/SymbianAgnTypes.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kS60Third = 73;

std::unique_ptr<TSymbianCalendar> MakeCalendar()
{
    auto calendar = std::make_unique<TSymbianCalendar>(nullptr);
    calendar->ModelNumber = kS60Third;
    calendar->UpdateModelFlags();
    return calendar;
}

// `count` entries over two years from January 2024: appointments, to-dos,
// events, anniversaries in turn; every third one repeats weekly or daily.
std::unique_ptr<TSymbianCalendar> Filled(int count)
{
    auto calendar = MakeCalendar();
    const TDateTime first = EncodeDateTime(QDate(2024, 1, 1), QTime(0, 0));
    calendar->DisableControls();
    for (int i = 0; i < count; ++i) {
        const int type = 1 + i % 4;
        auto entry = calendar->CreateEntryByType(type);
        const TDateTime start = first + (i * 7) % 730 + (8 + i % 10) / 24.0;
        entry->SetText(QStringLiteral("Entry %1 Встреча").arg(i));
        entry->Location = QStringLiteral("Room %1").arg(i % 50);
        entry->SetID(i + 1);
        if (type == 2) {
            static_cast<T7650CalendarToDo *>(entry.get())->SetDueDate(start);
        } else {
            entry->SetStartDate(start);
            entry->SetEndDate(start + 1.0 / 24);
        }
        if (i % 3 == 0 && type != 2) {
            entry->IsRepeating = true;
            entry->Recurrence = quint8(i % 2 ? 1 : 2);
            auto day = entry->RecDays.NewDay();
            day->Day = 1 + i % 7;
            entry->RecDays.AddDay(std::move(day));
        }
        calendar->AddEntry(std::move(entry));
    }
    calendar->EnableControls();
    return calendar;
}

void PerEntry(benchmark::State &state, int count)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_entry"] =
        benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CalendarSaveToDisk(benchmark::State &state)
{
    const int count = int(state.range(0));
    auto calendar = Filled(count);
    QTemporaryDir folder;
    TLoopGapMeter gaps;
    std::vector<qint64> gapsMs;
    for (auto _ : state) {
        gaps.Start();
        if (!calendar->SaveToDisk(folder.path(), kAllEntryTypes))
            state.SkipWithError("save failed");
        gapsMs.push_back(gaps.Stop());
    }
    PerEntry(state, count);
    ReportGaps(state, gapsMs);
}

void BM_CalendarLoadFromDisk(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    Filled(count)->SaveToDisk(folder.path(), kAllEntryTypes);
    for (auto _ : state) {
        auto calendar = MakeCalendar();
        if (!calendar->LoadFromDisk(folder.path(), kAllEntryTypes, true) || calendar->GetCount() != count)
            state.SkipWithError("load failed");
    }
    PerEntry(state, count);
}

void BM_MergeIntoFullCalendar(benchmark::State &state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("export.dat"));
    auto calendar = Filled(count);
    calendar->SaveToFile(file, kAllEntryTypes);
    for (auto _ : state) {
        if (!calendar->MergeFromFile(file, kAllEntryTypes) || calendar->GetCount() != count)
            state.SkipWithError("merge failed");
    }
    PerEntry(state, count);
}

void BM_RebuildDayIndex(benchmark::State &state)
{
    const int count = int(state.range(0));
    auto calendar = Filled(count);
    TCalendarIndex &index = calendar->DateIndex;
    index.RangeStart = EncodeDateTime(QDate(2024, 6, 1), QTime(0, 0)) - 30;
    index.RangeEnd = index.RangeStart + 385;
    for (auto _ : state) {
        index.Rebuild();
        if (index.GetCount() != 386)
            state.SkipWithError("wrong range");
    }
    PerEntry(state, count);
}


BENCHMARK(BM_CalendarSaveToDisk)->Arg(2000)->Arg(10000)->Iterations(BenchSize(30, 1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarLoadFromDisk)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeIntoFullCalendar)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildDayIndex)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
