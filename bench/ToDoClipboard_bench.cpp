// The to-do list's clipboard text and its ".tdl" files at the sizes a busy
// list reaches: 1,000 to-dos copied and pasted into a list of 5,000 (every
// pasted one offered to the list, which looks for a duplicate first), and a
// list of 5,000 saved to a to-do file and merged back into itself (every
// record a duplicate). Targets: the copy and paste under 1 s together, the
// save and the merge under 500 ms each.

#include "services/calendar/model/SymbianAgnTypes.h"
#include "services/calendar/files/ToDoText.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kNokia6600 = 6600;

// `count` to-dos due over two years from January 2024, subjects from
// `first` on, every fifth done.
std::unique_ptr<TSymbianCalendar> ToDoList(int count, int first = 0)
{
    auto list = std::make_unique<TSymbianCalendar>(nullptr);
    list->ModelNumber = kNokia6600;
    list->UpdateModelFlags();
    const TDateTime start = EncodeDateTime(QDate(2024, 1, 1), QTime(0, 0));
    list->DisableControls();
    for (int i = first; i < first + count; ++i) {
        auto todo = std::make_unique<T7650CalendarToDo>(list.get());
        todo->SetID(i + 1);
        todo->SetText(QStringLiteral("Task %1, \"call\" Мария").arg(i));
        todo->SetPriority(1 + i % 3);
        todo->SetDueDate(start + i % 730);
        if (i % 5 == 0)
            todo->SetCrossedOut(true);
        list->AddEntry(std::move(todo));
    }
    list->EnableControls();
    return list;
}

QList<T7650CalendarToDo *> ToDosOf(const TSymbianCalendar &list)
{
    QList<T7650CalendarToDo *> entries;
    for (int k = 0; k < list.GetCount(); ++k)
        entries.append(static_cast<T7650CalendarToDo *>(list.GetEntry(k)));
    return entries;
}

void BM_CopyAndPaste(benchmark::State &state)
{
    const auto source = ToDoList(1000, 100000);
    const QList<T7650CalendarToDo *> copied = ToDosOf(*source);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = ToDoList(5000);
        state.ResumeTiming();
        const QString text = ToDoClipboardText(copied);
        int added = 0;
        for (auto &todo : ToDosFromClipboardText(*target, text))
            added += target->AddEntry(std::move(todo)) ? 1 : 0;
        benchmark::DoNotOptimize(added);
        if (added != 1000) {
            state.SkipWithError("not every pasted to-do was added");
            break;
        }
    }
}
BENCHMARK(BM_CopyAndPaste)->Unit(benchmark::kMillisecond);

void BM_SaveToDoFile(benchmark::State &state)
{
    const auto list = ToDoList(5000);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.tdl"));
    for (auto _ : state) {
        if (!list->SaveToFile(file, TCalendarSet{2}))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveToDoFile)->Unit(benchmark::kMillisecond);

void BM_MergeToDoFile(benchmark::State &state)
{
    const auto list = ToDoList(5000);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.tdl"));
    list->SaveToFile(file, TCalendarSet{2});
    for (auto _ : state) {
        if (!list->MergeFromFile(file, TCalendarSet{2}))
            state.SkipWithError("merge failed");
        if (list->GetCount() != 5000) {
            state.SkipWithError("a merged to-do was added twice");
            break;
        }
    }
}
BENCHMARK(BM_MergeToDoFile)->Unit(benchmark::kMillisecond);

} // namespace
