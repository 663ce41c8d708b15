// The to-do window over 5,000 to-dos of the phone's to-do list.
//
// - BM_RefreshGrid: the rows listed anew, sorted by the header's column and
//   counted for the status bar; should stay under 200 ms.
// - BM_ToDoSortColumn/<column>: one sort by a header column (1 priority, 2 done,
//   3 subject, 5 due date); should stay under 50 ms each.
// - BM_ToDoUpdateActions: the commands' states from a snapshot of the window,
//   without recounting; should stay under 2 ms.
// - BM_UpdateActionsRecount: the same with the status bar's counts walked
//   anew; should stay under 20 ms.

#include "BenchSmoke.h"
#include "link/core/DateTimeValue.h"
#include "link/phone/n7650Phone.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/todo/TasksGrid.h"
#include "windows/todo/ToDoUnit.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

const int kBenchToDos = BenchSize(5000, 100);

struct TToDoBenchRig
{
    TToDoBenchRig()
    {
        RegisterCalendarServices();
        phone = std::make_unique<TSymbianPhone>();
        TSymbianCalendar *toDo = PhoneToDo(*phone);
        const QStringList words{QStringLiteral("Buy"), QStringLiteral("Call"), QStringLiteral("Купить"),
                                QStringLiteral("Écrire"), QStringLiteral("Fix"), QStringLiteral("Pay")};
        toDo->DisableControls();
        for (int i = 0; i < kBenchToDos; ++i) {
            auto entry = std::make_unique<T7650CalendarToDo>(toDo);
            entry->SetEntryType(2);
            entry->SetText(words.at(i % words.size()) + QStringLiteral(" item %1").arg((i * 7919) % kBenchToDos));
            entry->SetPriority(1 + i % 3);
            entry->SetStorage(quint8(i % 2));
            if (i % 4)
                entry->SetDueDate(EncodeDateTime(QDate(2024, 1, 1).addDays(i % 700), QTime(0, 0)));
            entry->SetCrossedOut(i % 5 == 0);
            toDo->AddEntry(std::move(entry));
        }
        toDo->EnableControls();
        form = new TToDoListForm(host, nullptr);
        form->resize(1000, 700);
        TSectionTarget target;
        target.Phone = phone.get();
        form->SetSectionTarget(target);
        form->UpdateForm();
    }
    ~TToDoBenchRig() { delete form; }

    TFakeShellHost host;
    std::unique_ptr<TSymbianPhone> phone;
    TToDoListForm *form = nullptr;
};

// Freed while the application still runs: the window's widgets must go
// before it does.
TToDoBenchRig &ToDoRig()
{
    static TToDoBenchRig *rig = nullptr;
    if (!rig) {
        rig = new TToDoBenchRig;
        qAddPostRoutine([] {
            delete rig;
            rig = nullptr;
        });
    }
    return *rig;
}

void BM_RefreshGrid(benchmark::State &state)
{
    TToDoListForm &form = *ToDoRig().form;
    for (auto _ : state)
        form.RefreshGrid();
    state.counters["rows"] = form.Rows()->RowCount();
}
BENCHMARK(BM_RefreshGrid)->Unit(benchmark::kMillisecond);

void BM_ToDoSortColumn(benchmark::State &state)
{
    TToDoListForm &form = *ToDoRig().form;
    const int column = int(state.range(0));
    bool descending = false;
    for (auto _ : state) {
        form.Rows()->Sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
    }
}
BENCHMARK(BM_ToDoSortColumn)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_ToDoUpdateActions(benchmark::State &state)
{
    TToDoListForm &form = *ToDoRig().form;
    // A focus change: the window notes the rows it saw, so no recount.
    FormControl<TTasksGrid>(form, "TasksGrid")->setCurrentIndex(form.Rows()->index(kBenchToDos / 2, 3));
    FormControl<TTasksGrid>(form, "TasksGrid")->selectAll();
    for (auto _ : state)
        form.UpdateActions();
}
BENCHMARK(BM_ToDoUpdateActions)->Unit(benchmark::kMicrosecond);

void BM_UpdateActionsRecount(benchmark::State &state)
{
    TToDoListForm &form = *ToDoRig().form;
    FormControl<TTasksGrid>(form, "TasksGrid")->selectAll();
    for (auto _ : state) {
        form.UpdateActions();
        form.UpdateStatus(true);
    }
}
BENCHMARK(BM_UpdateActionsRecount)->Unit(benchmark::kMicrosecond);

} // namespace
