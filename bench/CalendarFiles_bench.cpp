// The calendar window's files and clipboard with 10,000 entries in the real
// main window: saving an ".scf" file (target 500 ms), loading it back into
// the window with the list refilled (1 s), and pasting 1,000 entries from
// the clipboard into an empty calendar (1 s).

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
#include "windows/calendar/CalendarTransfer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kFilesBenchIMEI = QStringLiteral("352099001761491");

class TFilesBenchPhones : public IPhoneList, public std::vector<std::unique_ptr<TSymbianPhone>>
{
public:
    int Count() const override { return int(size()); }
    IPhone *GetPhone(int index) const override { return index >= 0 && index < Count() ? at(size_t(index)).get() : nullptr; }
};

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

std::unique_ptr<T7650CalendarBasicEntry> FilesBenchEntry(TSymbianCalendar &calendar, int i)
{
    static const char16_t *const subjects[] = {u"Meeting %1", u"Встреча %1", u"会议 %1"};
    const int kinds[] = {cekMeeting, cekMemo, cekAnniversary, cekTask};
    auto entry = calendar.CreateEntryByKind(kinds[i % 4]);
    const QDate day = QDate::currentDate().addYears(-1).addDays((i * 7919) % 730);
    entry->SetText(QString::fromUtf16(subjects[i % 3]).arg(i));
    entry->SetStartDate(EncodeDateTime(day, QTime(8 + i % 10, 0)));
    entry->SetEndDate(EncodeDateTime(day, QTime(9 + i % 10, 0)));
    if (i % 7 == 0)
        entry->Location = QStringLiteral("Room %1").arg(i % 40);
    return entry;
}

class TFilesRig
{
public:
    explicit TFilesRig(int count)
    {
        file_ = temp_.filePath(QStringLiteral("bench.scf"));
        const QString file = file_;
        CalendarDialogsFactory() = [file](IShellHost &, QWidget *) {
            return std::make_unique<TFilesBenchDialogs>(file);
        };
        RegisterCalendarServices();
        RegisterCalendarWindow();
        TPhoneBasicInfo info;
        info.IMEI = kFilesBenchIMEI;
        info.Model = QStringLiteral("RM-159");
        const QString folder = PhoneDataFolder::PathOf(kFilesBenchIMEI);
        QDir(folder).removeRecursively();
        if (!CreateFolderPath(folder) || !info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()))
            return;
        auto made = std::make_unique<TSymbianPhone>();
        made->SetIMEI(kFilesBenchIMEI);
        made->LoadFromDisk(folder, true);
        phone_ = made.get();
        phones_.push_back(std::move(made));
        calendar_ = PhoneCalendar(*phone_);
        if (!calendar_)
            return;
        calendar_->DisableControls();
        for (int i = 0; i < count; ++i)
            calendar_->AddEntry(FilesBenchEntry(*calendar_, i));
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
    ~TFilesRig()
    {
        form_.reset();
        CalendarDialogsFactory() = {};
        QDir(PhoneDataFolder::PathOf(kFilesBenchIMEI)).removeRecursively();
    }

    bool Ok() const { return ok_; }
    TCalendarForm &Window() const { return *CalendarForm; }
    TSymbianCalendar &Calendar() const { return *calendar_; }
    void Run(const char *action) const { Window().Actions().Action(action)->trigger(); }

private:
    QTemporaryDir temp_;
    QString file_;
    TFilesBenchPhones phones_;
    TShellServices services_;
    std::unique_ptr<TMainForm> form_;
    TSymbianPhone *phone_ = nullptr;
    TSymbianCalendar *calendar_ = nullptr;
    bool ok_ = false;
};

// Times `step` alone; `before` readies each iteration untimed.
void FilesBench(benchmark::State &state, double targetMs, const std::function<void(TFilesRig &)> &prepare,
                const std::function<void(TFilesRig &)> &before, const std::function<void(TFilesRig &)> &step)
{
    TFilesRig rig(int(state.range(0)));
    if (!rig.Ok()) {
        state.SkipWithError("the calendar window did not list the generated calendar");
        return;
    }
    if (prepare)
        prepare(rig);
    double totalMs = 0;
    for (auto _ : state) {
        if (before)
            before(rig);
        const auto start = std::chrono::steady_clock::now();
        step(rig);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        totalMs += took.count() * 1000.0;
    }
    state.counters["ms"] = totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["target_ms"] = targetMs;
}

void BM_CalendarSaveScf(benchmark::State &state)
{
    FilesBench(state, 500.0, nullptr, nullptr, [](TFilesRig &rig) { rig.Run("ActionSaveToFile"); });
}
BENCHMARK(BM_CalendarSaveScf)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CalendarLoadScfIntoWindow(benchmark::State &state)
{
    FilesBench(
        state, 1000.0, [](TFilesRig &rig) { rig.Run("ActionSaveToFile"); }, nullptr,
        [](TFilesRig &rig) {
            rig.Run("ActionLoadFromFile");
            QApplication::processEvents();
        });
}
BENCHMARK(BM_CalendarLoadScfIntoWindow)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 entries copied, then pasted into the emptied calendar.
void BM_CalendarPaste(benchmark::State &state)
{
    FilesBench(
        state, 1000.0,
        [](TFilesRig &rig) {
            rig.Window().TreeEvents->selectAll();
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
BENCHMARK(BM_CalendarPaste)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
