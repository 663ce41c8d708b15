// Deleting and restoring many entries through the calendar window's
// commands, in the real main window with the list shown and the question
// answered "Yes": "Delete all events" over 2,000 entries (marked deleted),
// the same in the "Deleted items" view (2,000 phone entries taken out for
// good), "Delete" with every other row of 4,000 selected (2,000 marked, the
// selection as broken up as it gets), and "Restore" of 2,000 entries in the
// "Deleted items" view. "max_gap_ms" is the longest event-loop pass from the
// command's start until the window has settled (target 50 ms), "command_ms"
// the command itself.

#include "BenchCalendarWindow.h"
#include "BenchSmoke.h"

#include "shell/MainIntf.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

using BenchCalendar::TCalendarWindowRig;

const QString kDeleteBenchIMEI = QStringLiteral("352099001761491");
// The entries a command leaves deleted, restored or listed.
const int kEntries = BenchSize(2000, 50);

enum TDeleteCase : int {
    dcDeleteAll = 0,
    dcDeleteAllDeleted = 1,
    dcDeleteEveryOther = 2,
    dcRestoreAll = 3,
};

void AnswerYes(TShellServices &services)
{
    services.MessageBox = [](QWidget *, int, const QString &, int) { return int(QMessageBox::Yes); };
}

// Every entry gets a phone ID, so that taking one out leaves its copy for
// the phone as a read entry's would.
void GivePhoneIds(TSymbianCalendar &calendar)
{
    calendar.DisableControls();
    for (int i = 0; i < calendar.GetCount(); ++i)
        calendar.GetEntry(i)->SetID(i + 1);
    calendar.EnableControls();
}

void MarkAllDeleted(TSymbianCalendar &calendar)
{
    calendar.DisableControls();
    calendar.DeleteAll();
    calendar.EnableControls();
}

void SelectEveryOtherRow(QTreeView &list)
{
    QItemSelection rows;
    for (int row = 0; row < list.model()->rowCount(); row += 2)
        rows.select(list.model()->index(row, 0), list.model()->index(row, 0));
    list.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void BM_CalendarDeleteInWindow(benchmark::State &state)
{
    const auto which = TDeleteCase(state.range(0));
    const int entries = which == dcDeleteEveryOther ? 2 * kEntries : kEntries;
    TCalendarWindowRig rig(kDeleteBenchIMEI, entries, true, AnswerYes);
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    TSymbianCalendar &calendar = rig.Calendar();
    TCalendarForm &window = rig.Window();
    auto *list = FormControl<QTreeView>(window, "TreeEvents");
    GivePhoneIds(calendar);
    const char *command = "ActionDeleteAllEvents";
    if (which == dcDeleteAllDeleted || which == dcRestoreAll) {
        MarkAllDeleted(calendar);
        window.SetEntryFilter(cefDeletedEntries);
    }
    if (which == dcDeleteEveryOther) {
        command = "ActionDeleteEvents";
        SelectEveryOtherRow(*list);
    } else if (which == dcRestoreAll) {
        command = "ActionRestoreEvents";
        list->selectAll();
    }
    list->setFocus();
    QApplication::processEvents();
    QAction *action = window.Actions().Action(command);
    if (!action || window.EventsModel()->rowCount() != entries) {
        state.SkipWithError("the window is not ready for the command");
        return;
    }

    qint64 gapMs = 0;
    double commandMs = 0;
    for (auto _ : state) {
        TLoopGapMeter meter;
        bool done = false;
        QElapsedTimer clock;
        // Run from the event loop, as a click runs it.
        QTimer::singleShot(0, [&] {
            clock.start();
            action->trigger();
            commandMs = double(clock.nsecsElapsed()) / 1e6;
            done = true;
        });
        meter.Start();
        QElapsedTimer total;
        total.start();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // What the command left queued (repaints, the planner's and the
        // states' timers) runs too.
        while (total.elapsed() < qint64(commandMs) + 600)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        gapMs = meter.Stop();
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
    }

    // The command did what it says.
    int deleted = 0;
    for (int i = 0; i < calendar.GetCount(); ++i)
        deleted += calendar.GetEntry(i)->Deleted ? 1 : 0;
    const int rows = window.EventsModel()->rowCount();
    bool right = false;
    switch (which) {
    case dcDeleteAll:
        right = deleted == kEntries && rows == 0;
        break;
    case dcDeleteAllDeleted:
        right = calendar.GetCount() == 0 && calendar.GetDeletedCount() == kEntries && rows == 0;
        break;
    case dcDeleteEveryOther:
        right = deleted == kEntries && rows == kEntries;
        break;
    case dcRestoreAll:
        right = deleted == 0 && calendar.GetCount() == kEntries && rows == 0;
        break;
    }
    if (!right) {
        state.SkipWithError("the command did not leave the calendar and the list as it should");
        return;
    }
    state.counters["max_gap_ms"] = double(gapMs);
    state.counters["command_ms"] = commandMs;
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_CalendarDeleteInWindow)
    ->ArgName("case")
    ->Arg(dcDeleteAll)
    ->Arg(dcDeleteAllDeleted)
    ->Arg(dcDeleteEveryOther)
    ->Arg(dcRestoreAll)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
