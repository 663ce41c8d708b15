// The calendar window's command states and status texts, which run on every
// focus change: UpdateActions (target under 5 ms) and UpdateStatus (under
// 20 ms) in the main window over a phone of 10,000 cached entries, with one
// list row selected and with 5,000 (every other row). The counts walk the
// calendar once, never once per row. The list's rows stand in a plain model
// of as many rows until the list has its own.

#include "BenchShell.h"
#include "BenchSmoke.h"

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "support/widgets/FormControl.h"
#include "windows/calendar/Calendar.h"

#include <QApplication>
#include <QDir>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace ZANDREL_BENCH_FILE {

const int kCalendarEntries = BenchSize(10000, 100);
constexpr double kUpdateActionsTargetMs = 5.0;
constexpr double kUpdateStatusTargetMs = 20.0;
constexpr int kCalendarPasses = 200;
// All but the deleted ones are listed.
const int kListedAtLeast = kCalendarEntries * 9 / 10;
const QString kCalendarBenchIMEI = QStringLiteral("352099001761489");

// The main window over one stored S60 phone whose calendar holds 10,000
// entries of every Nokia kind over two years, one in five on the computer
// only and one in fifty deleted, showing the calendar window.
class TCalendarRig
{
public:
    TCalendarRig()
    {
        RegisterCalendarServices();
        RegisterCalendarWindow();
        phone_ = BenchShell::AddStoredPhone(phones_, kCalendarBenchIMEI);
        if (!phone_)
            return;
        TSymbianCalendar *calendar = PhoneCalendar(*phone_);
        if (!calendar)
            return;
        calendar->DisableControls();
        const int kinds[] = {cekMeeting, cekMemo, cekAnniversary, cekTask};
        const QDate first = QDate::currentDate().addYears(-1);
        for (int i = 0; i < kCalendarEntries; ++i) {
            auto entry = calendar->CreateEntryByKind(kinds[i % 4]);
            const QDate day = first.addDays(i % 730);
            entry->SetText(QStringLiteral("Entry %1").arg(i));
            entry->SetStartDate(EncodeDateTime(day, QTime(8 + i % 10, 0)));
            entry->SetEndDate(EncodeDateTime(day, QTime(9 + i % 10, 0)));
            entry->SetStorage(i % 5 == 0 ? 1 : 0);
            T7650CalendarBasicEntry *added = calendar->AddEntry(std::move(entry));
            if (added && i % 50 == 0)
                added->Deleted = true;
        }
        calendar->EnableControls();
        phone_->SetDataLoaded();

        window_ = std::make_unique<BenchShell::TBenchMainWindow>(phones_);
        if (!window_->ShowNode(phone_->Nodes().CalendarNode) || !CalendarForm)
            return;
        if (!BenchShell::ServeUntil(
                [] { return !CalendarForm || int(CalendarForm->ListedEntries().size()) > kListedAtLeast; })
            || !CalendarForm)
            return;
        rows_.setRowCount(int(CalendarForm->ListedEntries().size()));
        rows_.setColumnCount(1);
        FormControl<QTreeView>(*CalendarForm, "TreeEvents")->setModel(&rows_);
        ok_ = rows_.rowCount() > kListedAtLeast;
    }
    ~TCalendarRig()
    {
        if (CalendarForm)
            FormControl<QTreeView>(*CalendarForm, "TreeEvents")->setModel(nullptr);
        window_.reset();
        QDir(PhoneDataFolder::PathOf(kCalendarBenchIMEI)).removeRecursively();
    }

    bool Ok() const { return ok_; }
    TCalendarForm &Window() const { return *CalendarForm; }

    // One row, or `count` rows scattered over the list: every other row,
    // then the rows between them from the top until there are enough.
    void Select(int count)
    {
        QItemSelection wanted;
        int taken = 0;
        for (int start : {0, 1}) {
            for (int row = start; taken < count && row < rows_.rowCount(); row += 2, ++taken)
                wanted.append(QItemSelectionRange(rows_.index(row, 0)));
        }
        QItemSelectionModel *selection = FormControl<QTreeView>(*CalendarForm, "TreeEvents")->selectionModel();
        selection->select(wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->setCurrentIndex(rows_.index(0, 0), QItemSelectionModel::NoUpdate);
    }

private:
    BenchShell::TStoredPhones phones_;
    std::unique_ptr<BenchShell::TBenchMainWindow> window_;
    QStandardItemModel rows_;
    TSymbianPhone *phone_ = nullptr;
    bool ok_ = false;
};

void CalendarRecomputeBench(benchmark::State &state, double targetMs, const std::function<void(TCalendarForm &)> &step)
{
    TCalendarRig rig;
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not show the generated calendar");
        return;
    }
    rig.Select(int(state.range(0)));
    BenchShell::TimeEachStep(state, targetMs, nullptr, [&] { step(rig.Window()); });
    state.counters["selected"] = double(rig.Window().Snapshot().ListSelected);
}

void BM_CalendarUpdateActions(benchmark::State &state)
{
    CalendarRecomputeBench(state, kUpdateActionsTargetMs, [](TCalendarForm &window) { window.UpdateActions(); });
}
BENCHMARK(BM_CalendarUpdateActions)
    ->ArgName("selected")
    ->Arg(1)
    ->Arg(5000)
    ->Iterations(BenchSize(kCalendarPasses, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CalendarUpdateStatus(benchmark::State &state)
{
    CalendarRecomputeBench(state, kUpdateStatusTargetMs, [](TCalendarForm &window) { window.UpdateStatus(); });
}
BENCHMARK(BM_CalendarUpdateStatus)
    ->ArgName("selected")
    ->Arg(1)
    ->Arg(5000)
    ->Iterations(BenchSize(kCalendarPasses, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
