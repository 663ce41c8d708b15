#pragma once
// What the window benchmarks stand on: the real main window over stored
// phones showing one section, and the loop that times one step of a window
// at a time.

#include "BenchStoredPhones.h"
#include "LoopGapMeter.h"

#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace BenchShell {

// Selects the node in the main window's phone tree and opens its section
// window at once rather than when the tree's timer fires; false when the tree
// has no such node.
inline bool ShowSection(TMainForm &form, TTreeNode *node)
{
    if (!node || !form.PhoneTree->FocusNode(node))
        return false;
    form.SectionSwitcher->ChangeNodeTimerTimer();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Serves the event loop until `done` holds or `ms` have passed; whether it
// holds. A big list fills in the passes after its window's first frame.
inline bool ServeUntil(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The real main window over the stored phones, at a desktop size, with every
// message box answered "OK" so that no benchmark waits on a dialog.
class TBenchMainWindow
{
public:
    explicit TBenchMainWindow(TStoredPhones &phones,
                              const std::function<void(TShellServices &)> &adjust = nullptr)
    {
        services_.Phones = &phones;
        services_.MessageBox = [](QWidget *, int, const QString &, int) { return int(QMessageBox::Ok); };
        if (adjust)
            adjust(services_);
        form_ = std::make_unique<TMainForm>(services_);
        form_->resize(1280, 900);
        form_->show();
        QApplication::processEvents();
    }

    bool ShowNode(TTreeNode *node) { return ShowSection(*form_, node); }

    TMainForm &Form() const { return *form_; }

private:
    TShellServices services_;
    std::unique_ptr<TMainForm> form_;
};

// Times `step` alone in every iteration (`before`, when given, readies each
// one untimed) and reports the mean as "ms" beside the benchmark's target.
inline void TimeEachStep(benchmark::State &state, double targetMs, const std::function<void()> &before,
                         const std::function<void()> &step)
{
    double totalMs = 0;
    for (auto _ : state) {
        if (before)
            before();
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        totalMs += took.count() * 1000.0;
    }
    state.counters["ms"] = totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["target_ms"] = targetMs;
}

// What a click on a node costs: the time until its window shows its data and
// the longest event-loop pass from the click until the window has settled
// (its slices, workers and timers done, `settled` says when).
struct TSectionOpenTimes
{
    double FilledMs = 0;
    qint64 MaxGapMs = 0;
};

// Shows `away` first (untimed), then clicks `node` as the tree does once its
// timer fires, and serves the event queue until `filled`, then until
// `settled`; nothing when either takes longer than `limitMs`.
inline std::optional<TSectionOpenTimes> TimeSectionOpen(TMainForm &form, TTreeNode *away, TTreeNode *node,
                                                        const std::function<bool()> &filled,
                                                        const std::function<bool()> &settled, int limitMs = 60000)
{
    if (!ShowSection(form, away))
        return std::nullopt;
    TLoopGapMeter meter;
    QElapsedTimer clock;
    meter.Start();
    clock.start();
    if (!form.PhoneTree->FocusNode(node))
        return std::nullopt;
    form.SectionSwitcher->ChangeNodeTimerTimer();
    TSectionOpenTimes times;
    const auto serveUntil = [&](const std::function<bool()> &done) {
        while (!done()) {
            if (clock.elapsed() > limitMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        return true;
    };
    if (!serveUntil(filled))
        return std::nullopt;
    times.FilledMs = double(clock.nsecsElapsed()) / 1e6;
    if (!serveUntil(settled))
        return std::nullopt;
    // What the window left queued (a repaint, a last slice) runs too.
    QCoreApplication::processEvents();
    times.MaxGapMs = meter.Stop();
    return times;
}

// Runs TimeSectionOpen once per iteration and reports the means as
// "filled_ms" (also the iteration's time) and the gaps as ReportGaps does.
inline void SectionOpenBench(benchmark::State &state, TMainForm &form, TTreeNode *away, TTreeNode *node,
                             const std::function<bool()> &filled, const std::function<bool()> &settled)
{
    double filledMs = 0;
    std::vector<qint64> gaps;
    for (auto _ : state) {
        const std::optional<TSectionOpenTimes> times = TimeSectionOpen(form, away, node, filled, settled);
        if (!times) {
            state.SkipWithError("the window did not show its data");
            return;
        }
        state.SetIterationTime(times->FilledMs / 1000.0);
        filledMs += times->FilledMs;
        gaps.push_back(times->MaxGapMs);
    }
    state.counters["filled_ms"] = filledMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    ReportGaps(state, gaps);
}

} // namespace BenchShell
