// The gallery window's commands against the simulated agent, unpaced, on
// the tests' stand-in shell.
//
// - BM_ServiceDelete / BM_DeleteSelected: 500 files deleted by the file
//   service's own DeleteFile, the baseline, then 500 others by the window's
//   delete of several rows; "window_ms_per_file" is the window's time per
//   file beyond the baseline's, which should stay under 2 ms; "max_gap_ms"
//   is the longest event-loop pass (a 10 ms timer measures), which should
//   stay under 50 ms.
// - BM_ServiceListings / BM_ReadAllGalleryListing: a phone of 2,000 folders
//   and 10,000 files listed by the file service's three ReadTree calls, the
//   baseline, then by "Read All Gallery" up to the end of its listings (the
//   bodies are left unread); "ratio" is the window's time over the
//   baseline's, which should stay under 1.1, and "max_gap_ms", the longest
//   event-loop pass up to the end of the command (the summary and the phone
//   tree's gallery branches made again included), should stay under 50 ms.

#include "BenchGalleryPhone.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include "link/phone/FileTree.h"
#include "phonesim/SimFiles.h"
#include "shell/controls/Wait2.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QElapsedTimer>
#include <QStackedWidget>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

const int DeleteCount = BenchSize(500, 20);
const int ListingFolders = BenchSize(2000, 20);
constexpr int FilesPerFolder = 5;
const QString CommandsBenchFolder = QStringLiteral("C:\\Nokia\\Images\\");

// The gallery over the simulator, and the baseline's figure that the
// window's compares with.
struct TCommandsBenchRig : BenchGallery::TGalleryBenchRig
{
    using TGalleryBenchRig::TGalleryBenchRig;

    double baselineMs = 0;
};

QString DeleteBenchFile(const char *folder, int i)
{
    return CommandsBenchFolder + QLatin1String(folder) + QStringLiteral("\\d%1.png").arg(i, 3, 10, QLatin1Char('0'));
}

TCommandsBenchRig &DeleteRig()
{
    // Left to the end of the process: the window must not outlive the
    // application object that the main ends first.
    static auto *rig = [] {
        auto *made = new TCommandsBenchRig([](PhoneDescription &phone) {
            for (const char *folder : {"Base", "Window"})
                for (int i = 0; i < DeleteCount; ++i)
                    StoreSimFile(phone, DeleteBenchFile(folder, i), QByteArray(64, 'x'),
                                 QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
        });
        if (made->ok && made->files->ReadMediaTree(0x0E, true, true, {})) {
            made->ShowNode({QStringLiteral("Local Disk (C:)"), QStringLiteral("nokia"), QStringLiteral("Images"),
                            QStringLiteral("Window")});
            made->ok = made->form->FilesRows->RowCount() == DeleteCount;
        } else {
            made->ok = false;
        }
        return made;
    }();
    return *rig;
}

void BM_ServiceDelete(benchmark::State &state)
{
    TCommandsBenchRig &rig = DeleteRig();
    if (!BenchGallery::RigReady(state, rig))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < DeleteCount; ++i) {
            TFileTreeItem *item = rig.files->FindItem(DeleteBenchFile("Base", i));
            if (!item || rig.files->DeleteFile(item, true) > 1) {
                state.SkipWithError("delete failed");
                return;
            }
        }
        rig.baselineMs = double(clock.elapsed());
    }
    state.counters["ms_per_file"] = rig.baselineMs / DeleteCount;
}

void BM_DeleteSelected(benchmark::State &state)
{
    TCommandsBenchRig &rig = DeleteRig();
    if (!BenchGallery::RigReady(state, rig))
        return;
    QStringList paths;
    for (int row = 0; row < rig.form->FilesRows->RowCount(); ++row)
        paths << rig.form->FilesRows->Row(row)->Path;
    BenchGallery::TimeWindowOnFiles(state, DeleteCount, rig.baselineMs, "not every file went", nullptr, [&] {
        rig.form->DeleteFileRows(paths);
        return rig.form->FilesRows->RowCount() == 0;
    });
}

TCommandsBenchRig &ListingRig()
{
    static auto *rig = [] {
        auto *made = new TCommandsBenchRig([](PhoneDescription &phone) {
            // A phone of its own beside the delete rig's.
            phone.identity.imei = QStringLiteral("352099001761977");
            for (int folder = 0; folder < ListingFolders; ++folder)
                for (int i = 0; i < FilesPerFolder; ++i)
                    StoreSimFile(phone,
                                 CommandsBenchFolder + QStringLiteral("F%1\\f%2.png").arg(folder, 4, 10,
                                                                                           QLatin1Char('0'))
                                                                                     .arg(i),
                                 QByteArray(32, 'y'), QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
        });
        if (made->ok && made->files->ScanDrives(true)) {
            made->ShowNode({});
        } else {
            made->ok = false;
        }
        return made;
    }();
    return *rig;
}

void BM_ServiceListings(benchmark::State &state)
{
    TCommandsBenchRig &rig = ListingRig();
    if (!BenchGallery::RigReady(state, rig))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int kind = 1; kind <= 3; ++kind)
            if (!rig.files->ReadTree(rig.files->Root(), kind, true, true, {})) {
                state.SkipWithError("listing failed");
                return;
            }
        rig.baselineMs = double(clock.elapsed());
    }
    state.counters["files"] = double(rig.files->CountFiles(rig.files->Root(), 1, 0));
}

void BM_ReadAllGalleryListing(benchmark::State &state)
{
    TCommandsBenchRig &rig = ListingRig();
    if (!BenchGallery::RigReady(state, rig))
        return;
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    double listingMs = 0;
    for (auto _ : state) {
        CreateWaitForm();
        QElapsedTimer clock;
        // The listings end where the progress window turns to its first
        // page for the bodies: the time is taken there and the bodies are
        // cancelled.
        const QMetaObject::Connection turned =
            QObject::connect(FormControl<QStackedWidget>(*WaitForm2, "NBPages"), &QStackedWidget::currentChanged,
                             [&](int page) {
                                 if (page == 0 && clock.isValid() && listingMs == 0) {
                                     listingMs = double(clock.elapsed());
                                     WaitForm2->SetCancelled(true);
                                 }
                             });
        gaps.Start();
        clock.start();
        rig.form->lbReadGalleryClick();
        maxGap = std::max(maxGap, gaps.Stop());
        QObject::disconnect(turned);
    }
    state.counters["listing_ms"] = listingMs;
    state.counters["ratio"] = rig.baselineMs > 0 ? listingMs / rig.baselineMs : 0;
    state.counters["max_gap_ms"] = double(maxGap);
}

// The baselines run first: the window's figures compare with them.
BENCHMARK(BM_ServiceDelete)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelected)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceListings)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllGalleryListing)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
