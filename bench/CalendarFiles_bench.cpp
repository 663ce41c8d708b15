// The calendar window's files and clipboard with 10,000 entries in the real
// main window: saving an ".scf" file (target 500 ms), loading it back into
// the window with the list refilled (1 s), and pasting 1,000 entries from
// the clipboard into an empty calendar (1 s).

#include "BenchCalendarWindow.h"
#include "BenchSmoke.h"

#include "support/widgets/FormControl.h"
#include "windows/calendar/CalendarTransfer.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

namespace ZANDREL_BENCH_FILE {

const QString kFilesBenchIMEI = QStringLiteral("352099001761491");

// Every dialog answered with the one file.
class TFilesBenchDialogs final : public ICalendarFileDialogs
{
public:
    explicit TFilesBenchDialogs(QString file) : File(std::move(file)) {}
    QString OpenFileName(const QString &, const QString &, int *filterIndex) override
    {
        if (filterIndex)
            *filterIndex = 1;
        return File;
    }
    QString SaveFileName(const QString &, const QString &) override { return File; }
    bool Confirm(const QString &) override { return false; }
    void ShowError(const QString &) override {}
    IPhone *SelectTargetPhone(const IPhoneList &, IPhone *, int) override { return nullptr; }
    bool AskBirthdayAlarm(TBirthdayAlarm *) override { return false; }

private:
    QString File;
};

// The calendar window with its file dialogs answering one file of a
// temporary folder.
class TFilesRig
{
public:
    explicit TFilesRig(int count)
    {
        const QString file = temp_.filePath(QStringLiteral("bench.scf"));
        CalendarDialogsFactory() = [file](IShellHost &, QWidget *) {
            return std::make_unique<TFilesBenchDialogs>(file);
        };
        rig_.emplace(kFilesBenchIMEI, count, false);
    }
    ~TFilesRig()
    {
        rig_.reset();
        CalendarDialogsFactory() = {};
    }

    bool Ok() const { return rig_->Ok(); }
    TCalendarForm &Window() const { return rig_->Window(); }
    TSymbianCalendar &Calendar() const { return rig_->Calendar(); }
    void Run(const char *action) const { Window().Actions().Action(action)->trigger(); }

private:
    QTemporaryDir temp_;
    std::optional<BenchCalendar::TCalendarWindowRig> rig_;
};

// Times `step` alone; `before` readies each iteration untimed.
void FilesBench(benchmark::State &state, double targetMs, const std::function<void(TFilesRig &)> &prepare,
                const std::function<void(TFilesRig &)> &before, const std::function<void(TFilesRig &)> &step)
{
    TFilesRig rig(BenchSize(int(state.range(0)), 100));
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    if (prepare)
        prepare(rig);
    BenchShell::TimeEachStep(state, targetMs, before ? std::function<void()>([&] { before(rig); }) : nullptr,
                             [&] { step(rig); });
}

void BM_CalendarSaveScf(benchmark::State &state)
{
    FilesBench(state, 500.0, nullptr, nullptr, [](TFilesRig &rig) { rig.Run("ActionSaveToFile"); });
}
BENCHMARK(BM_CalendarSaveScf)->Arg(10000)->Iterations(BenchSize(5, 1))
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CalendarLoadScfIntoWindow(benchmark::State &state)
{
    FilesBench(
        state, 1000.0, [](TFilesRig &rig) { rig.Run("ActionSaveToFile"); }, nullptr,
        [](TFilesRig &rig) {
            rig.Run("ActionLoadFromFile");
            QApplication::processEvents();
        });
}
BENCHMARK(BM_CalendarLoadScfIntoWindow)->Arg(10000)->Iterations(BenchSize(3, 1))
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 entries copied, then pasted into the emptied calendar.
void BM_CalendarPaste(benchmark::State &state)
{
    FilesBench(
        state, 1000.0,
        [](TFilesRig &rig) {
            FormControl<QTreeView>(rig.Window(), "TreeEvents")->selectAll();
            rig.Run("ActionCopyToClipboard");
        },
        [](TFilesRig &rig) {
            rig.Calendar().Clear();
            rig.Window().RefillList();
        },
        [](TFilesRig &rig) {
            rig.Run("ActionPasteFromClipboard");
            QApplication::processEvents();
        });
}
BENCHMARK(BM_CalendarPaste)->Arg(1000)->Iterations(BenchSize(3, 1))
    ->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
