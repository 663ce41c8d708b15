// The calendar's planner over 2,000 entries, a third repeating (daily,
// weekly, monthly): filling the planner for a day, a week and a month
// (target 100 ms each), painting a week into an image (16 ms), the month
// calendar with its day marks (10 ms), and the longest event-loop wait while
// views and scales switch (50 ms, a 10 ms timer measures).

#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include "link/core/DateTimeValue.h"
#include "options/OptionsModel.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "windows/calendar/CalendarClasses.h"
#include "windows/calendar/CalendarPlanner.h"
#include "windows/calendar/DayPlanner.h"
#include "windows/calendar/MonthCalendar.h"
#include "windows/calendar/PlannerOptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

// Measures the calendar planner with generated data and reports each figure beside its target. The
// generator builds a calendar whose entries depend only on their index and today's date, and a rig
// joins that calendar to a planner and a set of columns. The benchmarks drive the rig through its
// fill step, which times itself, then paint the result or switch views under a running event loop.
// The month calendar benchmark uses the generated calendar directly. All of them pass their own
// measured time to the library, so setup stays out of the results.
std::unique_ptr<TSymbianCalendar> PlannerBenchCalendar(int count)
{
    auto calendar = std::make_unique<TSymbianCalendar>(nullptr);
    calendar->ModelNumber = 73;
    calendar->UpdateModelFlags();
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        auto entry = calendar->CreateEntryByKind(i % 5 == 0 ? cekMemo : cekMeeting);
        // 7919 shares no factor with 730, so any 730 consecutive entries land on 730 different
        // days, from 365 days back to 364 ahead. Entry 1 gives 7919 % 730 = 619, which is 254 days
        // from today.
        const QDate day = today.addDays((i * 7919) % 730 - 365);
        entry->SetText(QStringLiteral("Entry %1").arg(i));
        // Starts run from 7:00 to 18:45 and the end is one hour later, so an entry never crosses
        // midnight.
        entry->SetStartDate(EncodeDateTime(day, QTime(7 + i % 12, (i % 4) * 15)));
        entry->SetEndDate(EncodeDateTime(day, QTime(8 + i % 12, (i % 4) * 15)));
        if (i % 3 == 0) {
            entry->IsRepeating = true;
            // Cycles through 1, 2 and 3 over the repeating entries: i = 0, 3, 6 give 1, 2, 3, and
            // i = 9 gives 1 again.
            entry->Recurrence = quint8(1 + (i / 3) % 3);
            auto rule = std::make_unique<TRecDay>(&entry->RecDays);
            rule->Day = day.dayOfWeek();
            rule->DayNum = day.day();
            entry->RecDays.AddDay(std::move(rule));
        }
        calendar->AddEntry(std::move(entry));
    }
    return calendar;
}

struct TPlannerRig
{
    TPlannerRig() : Calendar(PlannerBenchCalendar(2000))
    {
        Planner.resize(1000, 700);
        Planner.SetRanges(PlannerRangesOf(CalendarOptions, 30));
    }

    // Returns milliseconds. The clock covers choosing the columns, captions and days as well as
    // placing the entries. 0 is a day, 2 a week, and any other value a month.
    double Fill(int view)
    {
        const QDateTime now = QDateTime::currentDateTime();
        QElapsedTimer clock;
        clock.start();
        if (view == 0)
            Columns.SetDay(now);
        else if (view == 2)
            Columns.SetWeek(now);
        else
            Columns.SetMonth(now);
        // Read only after the columns are set for the view, so the planner's days match the
        // columns it is filled from.
        QList<QDate> days;
        for (int i = 0; i < Columns.Count(); ++i)
            days.append(Columns.Items(i)->Day());
        Planner.SetHeaderCaptions(Columns.HeaderCaptions());
        Planner.SetColumnDays(days, now.date());
        FillPlanner(Planner, Columns, Calendar.get(), TPlannerFillSettings{});
        return clock.nsecsElapsed() / 1e6;
    }

    // Declared first, so it is destroyed last and outlives the planner filled from it.
    std::unique_ptr<TSymbianCalendar> Calendar;
    TDayPlanner Planner;
    TPlannerColumns Columns;
};

void BM_PlannerRefresh(benchmark::State &state)
{
    TPlannerRig rig;
    double total = 0;
    for (auto _ : state) {
        const double ms = rig.Fill(int(state.range(0)));
        total += ms;
        // The library expects seconds here, while Fill returns milliseconds.
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms"] = total / double(state.iterations());
    state.counters["target_ms"] = 100;
    state.counters["items"] = rig.Planner.ItemCount();
}
BENCHMARK(BM_PlannerRefresh)->Arg(0)->Arg(2)->Arg(3)->Iterations(BenchSize(10, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlannerPaintWeek(benchmark::State &state)
{
    TPlannerRig rig;
    // Filled once outside the loop, so only painting is timed.
    rig.Fill(2);
    QImage image(rig.Planner.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        rig.Planner.viewport()->render(&image);
        const double ms = clock.nsecsElapsed() / 1e6;
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms"] = total / double(state.iterations());
    state.counters["target_ms"] = 16;
}
BENCHMARK(BM_PlannerPaintWeek)->Iterations(BenchSize(50, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MonthCalendarMarks(benchmark::State &state)
{
    auto calendar = PlannerBenchCalendar(2000);
    TMonthCalendar month;
    month.resize(260, 200);
    // The lambda refers to the local calendar, which is declared before the month widget and so
    // outlives it.
    month.MarkedDaysOf = [&](int y, int m) { return MarkedDaysOfMonth(calendar.get(), cefAllEntries, y, m); };
    QImage image(month.size(), QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        month.Remark();
        month.render(&image);
        const double ms = clock.nsecsElapsed() / 1e6;
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms"] = total / double(state.iterations());
    state.counters["target_ms"] = 10;
}
BENCHMARK(BM_MonthCalendarMarks)->Iterations(BenchSize(20, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlannerSwitchLoopGap(benchmark::State &state)
{
    TPlannerRig rig;
    // A hidden widget ignores repaint(), so without this the switches would be measured without
    // their painting.
    rig.Planner.show();
    qint64 worst = 0;
    for (auto _ : state) {
        TLoopGapMeter meter;
        meter.Start();
        int step = 0;
        QTimer switcher;
        switcher.setInterval(0);
        QObject::connect(&switcher, &QTimer::timeout, [&] {
            const int units[] = {5, 10, 15, 30, 60};
            rig.Planner.SetRanges(PlannerRangesOf(CalendarOptions, units[step % 5]));
            // Remainders 0, 1, 2, 3 become day, week, week, month. As 4 and 5 share no factor, the
            // 20 steps pair each remainder with each scale once; step 7 is a month at 15.
            rig.Fill(step % 4 == 1 ? 2 : step % 4);
            // Paints at once instead of queueing, so a switch and its painting count as one wait.
            rig.Planner.viewport()->repaint();
            if (++step == 20)
                switcher.stop();
        });
        switcher.start();
        while (switcher.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const qint64 gap = meter.Stop();
        worst = std::max(worst, gap);
        // The reported time is the longest wait of the run, not how long the 20 switches took.
        state.SetIterationTime(double(gap) / 1000.0);
    }
    state.counters["max_gap_ms"] = double(worst);
    state.counters["target_ms"] = 50;
}
BENCHMARK(BM_PlannerSwitchLoopGap)->Iterations(BenchSize(3, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
