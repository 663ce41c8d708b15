// The phonebook's table exports with the real main window showing the
// window for a phone of 10,000 generated contacts.
//
// - BM_FillExportTable: the export table made anew from every shown
//   contact; "ms" per fill, to hold under "target_ms" (200).
// - BM_ExportThroughWindow/0 (CSV) and /1 (Excel): the whole command
//   through the window, the file written to a temporary folder: "total_ms"
//   under "target_ms" (1,500) and "max_gap_ms", the longest the event loop
//   waited during it (a 10 ms timer measures), under 50.

#include "BenchContacts.h"
#include "BenchShell.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/commands/PhonebookTableExport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const int kExportContacts = BenchSize(10000, 100);
constexpr double kFillTargetMs = 200.0;
constexpr double kExportTargetMs = 1500.0;
// The constructor stores the phone under this number and the destructor finds the folder to remove
// by it, so both must go on using the same value.
const QString kExportIMEI = QStringLiteral("352099001761487");

// A constructor cannot return a failure, so each early return leaves ok_ false. Callers must test
// Ok() before Window(), which dereferences the global PhonebookForm unchecked.
class TExportRig
{
public:
    TExportRig()
    {
        RegisterContactsService();
        RegisterPhonebookWindow();
        TSymbianPhone *phone = BenchShell::AddStoredPhone(phones_, kExportIMEI);
        if (!phone)
            return;
        T7650Phonebook *book = PhoneContacts(*phone);
        // The fixed seed repeats the same random sequence in every run, which keeps the figures
        // comparable.
        QRandomGenerator random(kExportContacts);
        for (int i = 0; i < kExportContacts; ++i)
            book->AddEntry(MakeGridBenchContact(i, random, QByteArray()), true);
        phone->SetDataLoaded();

        window_ = std::make_unique<BenchShell::TBenchMainWindow>(phones_);
        if (!window_->ShowNode(phone->Nodes().PhonebookNode))
            return;
        // The grid takes its rows a slice per event-loop pass.
        QElapsedTimer clock;
        clock.start();
        // The wait ends when the grid is full, when the form is gone or after 60 seconds. A fill
        // cut short is caught by the row count below, which then leaves ok_ false.
        while (PhonebookForm && PhonebookForm->GridFilling() && clock.elapsed() < 60000)
            QCoreApplication::processEvents();
        ok_ = PhonebookForm && PhonebookForm->GridModel()->rowCount() == kExportContacts;
    }
    ~TExportRig()
    {
        // Members are destroyed only after this body, so without the reset the window would still
        // exist while the phone's folder is being removed.
        window_.reset();
        QDir(PhoneDataFolder::PathOf(kExportIMEI)).removeRecursively();
    }

    bool Ok() const { return ok_; }
    TPhonebookForm &Window() const { return *PhonebookForm; }

private:
    // Declared before window_, which is built on it, so that it is also destroyed after it.
    BenchShell::TStoredPhones phones_;
    std::unique_ptr<BenchShell::TBenchMainWindow> window_;
    bool ok_ = false;
};

void BM_FillExportTable(benchmark::State &state)
{
    // Built ahead of the loop, so generating the contacts and filling the grid stay out of the
    // measured time.
    TExportRig rig;
    if (!rig.Ok()) {
        state.SkipWithError("the window did not show the contacts");
        return;
    }
    TPhonebookTableExport &exports = rig.Window().Exports().TableExport();
    double totalMs = 0;
    int passes = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        exports.FillExportTable(true);
        totalMs += double(clock.nsecsElapsed()) / 1e6;
        ++passes;
    }
    // The mean over the passes, or 0 if none ran. The target is only reported beside it: a slower
    // run does not fail.
    state.counters["ms"] = passes ? totalMs / passes : 0;
    state.counters["target_ms"] = kFillTargetMs;
    state.counters["rows"] = exports.MemData.RecordCount();
}

void BM_ExportThroughWindow(benchmark::State &state)
{
    const bool excel = state.range(0) == 1;
    TExportRig rig;
    QTemporaryDir folder;
    if (!rig.Ok() || !folder.isValid()) {
        state.SkipWithError("the window did not show the contacts");
        return;
    }
    TPhonebookTableExport &exports = rig.Window().Exports().TableExport();
    TLoopGapMeter meter;
    double totalMs = 0;
    qint64 maxGap = 0;
    int passes = 0;
    for (auto _ : state) {
        // Every pass exports to the same path, so a later pass can meet the file of the one
        // before.
        const QString path = folder.filePath(excel ? QStringLiteral("book.xls") : QStringLiteral("book.csv"));
        // The meter starts before the clock and stops after the clock is read, which keeps its own
        // cost out of total_ms.
        meter.Start();
        QElapsedTimer clock;
        clock.start();
        exports.ExportToFile(excel ? TTableFileKind::Excel : TTableFileKind::CSV, path);
        totalMs += double(clock.nsecsElapsed()) / 1e6;
        // The worst gap of all passes, not a mean: gaps of 12, 31 and 18 ms report 31.
        maxGap = std::max(maxGap, meter.Stop());
        ++passes;
    }
    state.counters["total_ms"] = passes ? totalMs / passes : 0;
    state.counters["target_ms"] = kExportTargetMs;
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["rows"] = exports.ExportedCount;
}


// With a fixed iteration count the library does not call the function again to find one, which
// would build the costly rig each time.
BENCHMARK(BM_FillExportTable)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));
BENCHMARK(BM_ExportThroughWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(3, 1));

} // namespace
