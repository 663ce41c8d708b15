// The calendar window's entry list over 2,000 and 10,000 cached entries (a
// third repeating, subjects in Latin, Cyrillic and Chinese script), in the
// real main window: FillEventList with the labelled subject's row heights
// (targets 300 ms and 1 s), a sort by subject (100 ms), a repaint of the
// list's viewport (16 ms), and 2,000 entries added one by one to the shown
// calendar as a read adds them (each at its sorted place; the slowest
// single pass is reported, 50 ms), with the list or the month planner
// shown, then "switch_ms": the switch to the other page (50 ms).
// BM_CalendarPlannerMonthFill: the month planner filled again with its page
// shown, as a switch to a stale planner fills it (50 ms). BM_CalendarOpen: a click on the "Calendar" node
// from the "Phonebook" node, 2,000 entries on a phone of 10,000 contacts
// (one in twenty with a photo), photos shown or not: "filled_ms" until the
// list holds every entry and "max_gap_ms", the longest event-loop pass until
// the window has settled (50 ms).

#include "BenchCalendarWindow.h"
#include "BenchSmoke.h"
#include "BenchContacts.h"
#include "PairedRatio.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QStackedWidget>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using BenchCalendar::TCalendarWindowRig;

const QString kListBenchIMEI = QStringLiteral("352099001761490");

void ListBench(benchmark::State &state, double targetMs, const std::function<void(TCalendarWindowRig &)> &prepare,
               const std::function<void(TCalendarWindowRig &)> &step)
{
    TCalendarWindowRig rig(kListBenchIMEI, BenchSize(int(state.range(0)), 100), true);
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    if (prepare)
        prepare(rig);
    BenchShell::TimeEachStep(state, targetMs, nullptr, [&] { step(rig); });
}

void BM_CalendarFillEventList(benchmark::State &state)
{
    ListBench(
        state, state.range(0) > 2000 ? 1000.0 : 300.0,
        [](TCalendarWindowRig &rig) { rig.Window().Actions().Action("ActionShowAdvancedSubject")->trigger(); },
        [](TCalendarWindowRig &rig) {
            rig.Window().FillEventList();
            rig.Window().UpdateRowHeights();
            QApplication::processEvents();
        });
}
BENCHMARK(BM_CalendarFillEventList)->Arg(2000)->Arg(10000)->Iterations(BenchSize(5, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CalendarSortBySubject(benchmark::State &state)
{
    ListBench(state, 100.0, nullptr, [](TCalendarWindowRig &rig) { rig.Window().OnHeaderClick(eclSubject); });
}
BENCHMARK(BM_CalendarSortBySubject)->Arg(2000)->Arg(10000)->Iterations(BenchSize(10, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CalendarRepaintList(benchmark::State &state)
{
    ListBench(
        state, 16.0,
        [](TCalendarWindowRig &rig) { rig.Window().Actions().Action("ActionShowAdvancedSubject")->trigger(); },
        [](TCalendarWindowRig &rig) { FormControl<QTreeView>(rig.Window(), "TreeEvents")->viewport()->repaint(); });
}
BENCHMARK(BM_CalendarRepaintList)->Arg(2000)->Arg(10000)->Iterations(BenchSize(50, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

// The month planner filled again with its page shown, what a switch to a
// stale planner does (50 ms).
void BM_CalendarPlannerMonthFill(benchmark::State &state)
{
    ListBench(
        state, 50.0,
        [](TCalendarWindowRig &rig) {
            FormControl<QStackedWidget>(rig.Window(), "PagesShowMode")->setCurrentIndex(1);
            rig.Window().ViewExecute(4);
            QApplication::processEvents();
        },
        [](TCalendarWindowRig &rig) {
            rig.Window().RefreshPlanner();
            QApplication::processEvents();
        });
}
BENCHMARK(BM_CalendarPlannerMonthFill)->Arg(2000)->Arg(4000)->Iterations(BenchSize(10, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

// 2,000 entries added to the shown calendar, as a read adds them. With the
// planner shown ("planner:1") the adds come in blocks of kBlockAdds, in turn
// with the planner's page and with the list's (the planner then idle and
// caught up untimed at the next switch to it), so that "planner_ratio", the
// median over the pairs of blocks of the time with the planner over the time
// without, compares the two in the same minutes on the same calendar (1.1
// at the most). The other counters are of the planner's blocks alone.
void BM_CalendarAddToShownList(benchmark::State &state)
{
    const int adds = BenchSize(2000, 20);
    const int kBlockAdds = BenchSize(50, 10);
    TCalendarWindowRig rig(kListBenchIMEI, int(state.range(0)), true);
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    const bool planner = state.range(1) != 0;
    auto *pages = FormControl<QStackedWidget>(rig.Window(), "PagesShowMode");
    // The month: the planner's largest fill, whichever page shows.
    pages->setCurrentIndex(1);
    rig.Window().ViewExecute(4);
    pages->setCurrentIndex(planner ? 1 : 0);
    QApplication::processEvents();
    double slowestMs = 0;
    std::vector<double> passesMs;
    std::vector<double> withPlannerMs;
    std::vector<double> withoutPlannerMs;
    double addingMs = 0;
    int next = 100000;
    // Adds `count` entries; the time of the whole block (adds and the
    // passes between them), the single passes noted when `noted`.
    const auto addBlock = [&](int count, bool noted) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) {
            const auto one = std::chrono::steady_clock::now();
            rig.Calendar().AddEntry(BenchCalendar::MakeEntry(rig.Calendar(), next++, true));
            const std::chrono::duration<double, std::milli> added = std::chrono::steady_clock::now() - one;
            // A read serves the event queue between its requests: the
            // window repaints as the rows come.
            QApplication::processEvents();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - one;
            if (noted) {
                addingMs += added.count();
                slowestMs = std::max(slowestMs, took.count());
                passesMs.push_back(took.count());
            }
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return took.count();
    };
    const auto showPage = [&](int page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
    };
    for (auto _ : state) {
        double timedMs = 0;
        if (!planner) {
            timedMs = addBlock(adds, true);
        } else {
            // Which page goes first turns with each pair: the calendar grows
            // under both alike.
            for (int pair = 0; pair < adds / kBlockAdds; ++pair) {
                double with = 0;
                double without = 0;
                for (int half = 0; half < 2; ++half) {
                    const bool onPlanner = (half == 0) == (pair % 2 == 0);
                    showPage(onPlanner ? 1 : 0);
                    (onPlanner ? with : without) = addBlock(kBlockAdds, onPlanner);
                }
                withPlannerMs.push_back(with);
                withoutPlannerMs.push_back(without);
                timedMs += with;
            }
            showPage(1);
        }
        state.SetIterationTime(timedMs / 1000.0);
    }
    // The page switch after the read: the hidden page catches up.
    const auto switching = std::chrono::steady_clock::now();
    rig.Window().LabelSwitchToClick();
    QApplication::processEvents();
    const std::chrono::duration<double, std::milli> switched = std::chrono::steady_clock::now() - switching;
    // The adds alone, without the repaints the queue runs between them.
    state.counters["adding_ms"] = addingMs;
    state.counters["slowest_add_ms"] = slowestMs;
    // On a busy machine one late wake-up decides the slowest pass alone.
    std::sort(passesMs.begin(), passesMs.end());
    if (!passesMs.empty())
        state.counters["p99_add_ms"] = passesMs[passesMs.size() * 99 / 100];
    if (planner)
        state.counters["planner_ratio"] = BenchPairs::MedianRatio(withPlannerMs, withoutPlannerMs);
    state.counters["switch_ms"] = switched.count();
    state.counters["target_ms"] = 50;
    state.counters["rows"] = double(rig.Window().EventsModel()->rowCount());
}
BENCHMARK(BM_CalendarAddToShownList)
    ->ArgNames({"entries", "planner"})
    ->Args({0, 0})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CalendarOpen(benchmark::State &state)
{
    const int entries = BenchSize(2000, 100);
    const int contacts = BenchSize(10000, 100);
    RegisterContactsService();
    TCalendarWindowRig rig(kListBenchIMEI, entries, true);
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    QImage image(48, 64, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const TBitmap bitmap = ImageToBitmap(image);
    const QByteArray picture = SaveBitmapToData(&bitmap, 90);
    T7650Phonebook *book = PhoneContacts(rig.Phone());
    QRandomGenerator random(contacts);
    for (int i = 0; i < contacts; ++i)
        book->AddEntry(BenchContacts::MakeGridBenchContact(i, random, picture), true);
    const bool photos = state.range(0) != 0;
    if (rig.Window().ShowPhotos() != photos)
        rig.Window().ShowPhotosExecute();
    const auto filled = [entries] { return CalendarForm && CalendarForm->EventsModel()->rowCount() == entries; };
    BenchShell::SectionOpenBench(state, rig.Form(), rig.Phone().Nodes().PhonebookNode,
                                 rig.Phone().Nodes().CalendarNode, filled, filled);
    if (CalendarForm && CalendarForm->ShowPhotos())
        CalendarForm->ShowPhotosExecute();
}
BENCHMARK(BM_CalendarOpen)->ArgName("photos")->Arg(0)->Arg(1)->Iterations(BenchSize(3, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
