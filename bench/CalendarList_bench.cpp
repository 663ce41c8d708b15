// The calendar window's entry list over 2,000 and 10,000 cached entries (a
// third repeating, subjects in Latin, Cyrillic and Chinese script), in the
// real main window: FillEventList with the labelled subject's row heights
// (targets 300 ms and 1 s), a sort by subject (100 ms), a repaint of the
// list's viewport (16 ms), and 2,000 entries added one by one to the shown
// calendar as a read adds them (each at its sorted place; the slowest
// single add is reported).

#include "link/core/DateTimeValue.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "services/calendar/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarEventsModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kListBenchIMEI = QStringLiteral("352099001761490");

class TListBenchPhones : public IPhoneList, public std::vector<std::unique_ptr<TSymbianPhone>>
{
public:
    int Count() const override { return int(size()); }
    IPhone *GetPhone(int index) const override { return index >= 0 && index < Count() ? at(size_t(index)).get() : nullptr; }
};

std::unique_ptr<T7650CalendarBasicEntry> MadeEntry(TSymbianCalendar &calendar, int i)
{
    static const char16_t *const subjects[] = {u"Meeting %1", u"Встреча %1", u"会议 %1"};
    const int kinds[] = {cekMeeting, cekMemo, cekAnniversary, cekTask};
    auto entry = calendar.CreateEntryByKind(kinds[i % 4]);
    const QDate day = QDate::currentDate().addYears(-1).addDays((i * 7919) % 730);
    entry->SetText(QString::fromUtf16(subjects[i % 3]).arg(i));
    entry->SetStartDate(EncodeDateTime(day, QTime(8 + i % 10, 0)));
    entry->SetEndDate(EncodeDateTime(day, QTime(9 + i % 10, 0)));
    entry->IsRepeating = i % 3 == 0;
    if (i % 7 == 0)
        entry->Location = QStringLiteral("Room %1").arg(i % 40);
    return entry;
}

// The main window over one stored S60 phone whose calendar holds `count`
// entries, showing the calendar window.
class TListRig
{
public:
    explicit TListRig(int count)
    {
        RegisterCalendarServices();
        RegisterCalendarWindow();
        TPhoneBasicInfo info;
        info.IMEI = kListBenchIMEI;
        info.Model = QStringLiteral("RM-159");
        const QString folder = PhoneDataFolder::PathOf(kListBenchIMEI);
        QDir(folder).removeRecursively();
        if (!CreateFolderPath(folder) || !info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()))
            return;
        auto made = std::make_unique<TSymbianPhone>();
        made->SetIMEI(kListBenchIMEI);
        made->LoadFromDisk(folder, true);
        phone_ = made.get();
        phones_.push_back(std::move(made));
        calendar_ = PhoneCalendar(*phone_);
        if (!calendar_)
            return;
        calendar_->DisableControls();
        for (int i = 0; i < count; ++i)
            calendar_->AddEntry(MadeEntry(*calendar_, i));
        calendar_->EnableControls();
        phone_->SetDataLoaded();

        services_.Phones = &phones_;
        services_.MessageBox = [](QWidget *, int, const QString &, int) { return int(QMessageBox::Ok); };
        form_ = std::make_unique<TMainForm>(services_);
        form_->resize(1280, 900);
        form_->show();
        QApplication::processEvents();
        if (!form_->PhoneTree->FocusNode(phone_->Nodes().CalendarNode))
            return;
        form_->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        ok_ = CalendarForm && CalendarForm->EventsModel()->rowCount() == calendar_->GetCount();
    }
    ~TListRig()
    {
        form_.reset();
        QDir(PhoneDataFolder::PathOf(kListBenchIMEI)).removeRecursively();
    }

    bool Ok() const { return ok_; }
    TCalendarForm &Window() const { return *CalendarForm; }
    TSymbianCalendar &Calendar() const { return *calendar_; }

private:
    TListBenchPhones phones_;
    TShellServices services_;
    std::unique_ptr<TMainForm> form_;
    TSymbianPhone *phone_ = nullptr;
    TSymbianCalendar *calendar_ = nullptr;
    bool ok_ = false;
};

void ListBench(benchmark::State &state, double targetMs, const std::function<void(TListRig &)> &prepare,
               const std::function<void(TListRig &)> &step)
{
    TListRig rig(int(state.range(0)));
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    if (prepare)
        prepare(rig);
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(rig);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        totalMs += took.count() * 1000.0;
    }
    state.counters["ms"] = totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["target_ms"] = targetMs;
}

void BM_CalendarFillEventList(benchmark::State &state)
{
    ListBench(
        state, state.range(0) > 2000 ? 1000.0 : 300.0,
        [](TListRig &rig) { rig.Window().Actions().Action("ActionShowAdvancedSubject")->trigger(); },
        [](TListRig &rig) {
            rig.Window().FillEventList();
            rig.Window().UpdateRowHeights();
            QApplication::processEvents();
        });
}
BENCHMARK(BM_CalendarFillEventList)->Arg(2000)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CalendarSortBySubject(benchmark::State &state)
{
    ListBench(state, 100.0, nullptr, [](TListRig &rig) { rig.Window().OnHeaderClick(eclSubject); });
}
BENCHMARK(BM_CalendarSortBySubject)->Arg(2000)->Arg(10000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CalendarRepaintList(benchmark::State &state)
{
    ListBench(
        state, 16.0, [](TListRig &rig) { rig.Window().Actions().Action("ActionShowAdvancedSubject")->trigger(); },
        [](TListRig &rig) { rig.Window().TreeEvents->viewport()->repaint(); });
}
BENCHMARK(BM_CalendarRepaintList)->Arg(2000)->Arg(10000)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// 2,000 entries added to the shown calendar, as a read adds them.
void BM_CalendarAddToShownList(benchmark::State &state)
{
    TListRig rig(int(state.range(0)));
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    double slowestMs = 0;
    double addingMs = 0;
    int next = 100000;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) {
            const auto one = std::chrono::steady_clock::now();
            rig.Calendar().AddEntry(MadeEntry(rig.Calendar(), next++));
            const std::chrono::duration<double, std::milli> added = std::chrono::steady_clock::now() - one;
            addingMs += added.count();
            // A read serves the event queue between its requests: the
            // window repaints as the rows come.
            QApplication::processEvents();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - one;
            slowestMs = std::max(slowestMs, took.count());
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    // The adds alone, without the repaints the queue runs between them.
    state.counters["adding_ms"] = addingMs;
    state.counters["slowest_add_ms"] = slowestMs;
    state.counters["rows"] = double(rig.Window().EventsModel()->rowCount());
}
BENCHMARK(BM_CalendarAddToShownList)->Arg(0)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
