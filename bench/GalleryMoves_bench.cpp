// Moving gallery files between phone folders against the simulated agent,
// unpaced, on the tests' stand-in shell: 500 small files shown in the grid
// of one folder, moved into another.
//
// - BM_ServiceMove: the file service's own MoveFile over the same files
//   (there and back), the baseline.
// - BM_MoveFilesToFolder: the window's move of every row, as the phone
//   tree's drop runs it; "window_ms_per_file" is its time per file beyond
//   the baseline's, which should stay under 2 ms; "max_gap_ms" is the
//   longest event-loop pass (a 10 ms timer measures), which should stay
//   under 50 ms.

#include "BenchGalleryPhone.h"
#include "BenchSmoke.h"

#include "link/phone/FileTree.h"
#include "phonesim/SimFiles.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

const int MoveCount = BenchSize(500, 20);
const QString MoveBenchFrom = QStringLiteral("C:\\Nokia\\Images\\MoveFrom\\");
const QString MoveBenchTo = QStringLiteral("C:\\Nokia\\Images\\MoveTo\\");

struct TMoveBenchRig : BenchGallery::TGalleryBenchRig
{
    TMoveBenchRig()
        : TGalleryBenchRig([](PhoneDescription &phone) {
              StoreSimFile(phone, MoveBenchTo + QStringLiteral("keep.png"), QByteArray("keep"),
                           QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
              for (int i = 0; i < MoveCount; ++i)
                  StoreSimFile(phone, MoveBenchFrom + QStringLiteral("m%1.png").arg(i, 3, 10, QLatin1Char('0')),
                               QByteArray(64, char('a' + i % 26)), QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
          })
    {
        ok = ok && files->ReadMediaTree(0x0E, true, true, {});
        if (!ok)
            return;
        ShowNode({QStringLiteral("Local Disk (C:)"), QStringLiteral("nokia"), QStringLiteral("Images"),
                  QStringLiteral("MoveFrom")});
        ok = form->FilesRows->RowCount() == MoveCount;
    }

    // Moves every file of `from` into `to` through the service alone.
    bool ServiceMoveAll(const QString &from, const QString &to)
    {
        TFileTreeItem *source = files->FindItem(from);
        TFileTreeItem *target = files->FindItem(to);
        if (!source || !target)
            return false;
        QStringList paths;
        for (int i = 0; i < source->GetChildCount(); ++i)
            if (source->GetChild(i)->GetKind() == tikFile)
                paths << source->GetChild(i)->GetPath();
        for (const QString &path : std::as_const(paths)) {
            int status = 0;
            if (!files->MoveFile(files->FindItem(path), files->FindItem(to), false, {}, false, status))
                return false;
        }
        return true;
    }

    double serviceMs = 0;
};

TMoveBenchRig &MoveRig()
{
    // Left to the end of the process: the window must not outlive the
    // application object that the main ends first.
    static auto *rig = new TMoveBenchRig;
    return *rig;
}

void BM_ServiceMove(benchmark::State &state)
{
    TMoveBenchRig &rig = MoveRig();
    if (!BenchGallery::RigReady(state, rig))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!rig.ServiceMoveAll(MoveBenchFrom, MoveBenchTo)) {
            state.SkipWithError("move failed");
            return;
        }
        rig.serviceMs = double(clock.elapsed());
        state.PauseTiming();
        const bool back = rig.ServiceMoveAll(MoveBenchTo, MoveBenchFrom);
        // keep.png went along; it belongs in the target folder.
        int status = 0;
        rig.files->MoveFile(rig.files->FindItem(MoveBenchFrom + QStringLiteral("keep.png")),
                            rig.files->FindItem(MoveBenchTo), false, {}, false, status);
        state.ResumeTiming();
        if (!back) {
            state.SkipWithError("move back failed");
            return;
        }
    }
    state.counters["ms_per_file"] = rig.serviceMs / MoveCount;
}

void BM_MoveFilesToFolder(benchmark::State &state)
{
    TMoveBenchRig &rig = MoveRig();
    if (!BenchGallery::RigReady(state, rig))
        return;
    QList<TFileTreeItem *> items;
    BenchGallery::TimeWindowOnFiles(
        state, MoveCount, rig.serviceMs, "not every file moved",
        [&] {
            items.clear();
            for (int row = 0; row < rig.form->FilesRows->RowCount(); ++row)
                items << rig.form->FilesRows->ItemAt(row);
        },
        [&] {
            rig.form->MoveFilesToFolder(items, rig.files->FindItem(MoveBenchTo));
            return rig.form->FilesRows->RowCount() == 0;
        });
}

// The baseline runs first: the window's figure subtracts it.
BENCHMARK(BM_ServiceMove)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveFilesToFolder)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
