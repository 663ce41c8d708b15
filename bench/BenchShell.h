#pragma once
// What the window benchmarks stand on: the real main window over stored
// phones showing one section, and the loop that times one step of a window
// at a time.

#include "BenchStoredPhones.h"

#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"

#include <QApplication>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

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

} // namespace BenchShell
