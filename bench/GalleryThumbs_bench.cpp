// The gallery's thumbnail list over 1,000 images, on the tests' stand-in
// shell.
//
// - BM_FillThumbnails: the list filled with tiles and empty pictures;
//   should stay under 300 ms.
// - BM_ShowLargeFolder: a new window opened on a folder of 2,000 files
//   never read, of which the list takes the first 1,501; should stay
//   under 1 s.
// - BM_LoaderTick: one picture from a 96-pixel thumbnail, as the loader's
//   timer takes it; should stay under 5 ms ("max_tick_ms" the slowest).
// - BM_FirstScreenful: from the fill until every visible item shows its
//   picture, with the loader on its timer; should stay under 500 ms, with
//   no event-loop pass over 50 ms ("max_gap_ms").
// - BM_ScaledPhotos: 1,000 3-megapixel JPEG copies without thumbnails,
//   loaded scaled to their tiles; "peak_mb" is the process's peak resident
//   memory while it ran, which should stay under 200 MB.

#include "BenchSmoke.h"
#include "BenchStoredPhones.h"
#include "LoopGapMeter.h"

#include "link/phone/DirList.h"
#include "link/phone/NodeTree.h"
#include "link/store/PhoneDataFolder.h"
#include "services/files/FilesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

const QString ThumbsBenchIMEI = QStringLiteral("352099001761978");
const QString ThumbsFolder = QStringLiteral("c:\\Nokia\\Images\\Thumbs\\");
const QString PhotosFolder = QStringLiteral("c:\\Nokia\\Images\\Photos\\");
const QString LargeFolder = QStringLiteral("c:\\Nokia\\Images\\Many\\");
constexpr int LargeFolderFiles = 2000;
// Each photo is decoded whole for its tile: a thousand take seconds.
const int ScaledPhotos = BenchSize(1000, 10);

struct TThumbsBenchRig
{
    TThumbsBenchRig()
    {
        phone = BenchShell::MakeStoredPhone(ThumbsBenchIMEI, QStringLiteral("NHL-10"));
        phone->AddService(std::make_unique<TFilesPhoneService>(*phone));
        files = PhoneFiles(*phone);
        files->SpecialFolders().Clear();
        files->Root()->Clear();
        files->SpecialFolders().Add(QStringLiteral("c:\\Nokia\\Images\\"), sdfImages);

        QImage thumbnail(96, 72, QImage::Format_RGB32);
        thumbnail.fill(Qt::darkCyan);
        const QString thumbnailFile = pictures.filePath(QStringLiteral("tmb.jpg"));
        thumbnail.save(thumbnailFile);
        QImage photo(BenchSize(2048, 320), BenchSize(1536, 240), QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        const QString photoFile = pictures.filePath(QStringLiteral("photo.jpg"));
        photo.save(photoFile, "JPG", 85);
        for (int i = 0; i < BenchSize(1000, 50); ++i) {
            TMobileFile *file = Add(ThumbsFolder + QStringLiteral("t%1.jpg").arg(i, 4, 10, QLatin1Char('0')), 30000);
            file->LocalPath = thumbnailFile;
            file->ThumbnailPath = thumbnailFile;
        }
        for (int i = 0; i < ScaledPhotos; ++i)
            Add(PhotosFolder + QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0')), 900000)->LocalPath =
                photoFile;
        for (int i = 0; i < LargeFolderFiles; ++i)
            Add(LargeFolder + QStringLiteral("m%1.jpg").arg(i, 4, 10, QLatin1Char('0')), 3000);
        phone->SetTree(&tree);
        phone->BuildPhoneTree();

        form = CreateSectionForm<TGalleryForm>(nullptr, host);
        form->resize(1000, 700);
        form->Views().SetTreeView(false);
        form->Views().SetFilesView(1);
        form->SetSectionTarget(MakeSectionTarget(tree, phone.get(), phone->Nodes().ImagesNode));
        form->show();
    }
    ~TThumbsBenchRig()
    {
        delete form;
        phone.reset();
        QDir(PhoneDataFolder::PathOf(ThumbsBenchIMEI)).removeRecursively();
    }

    TMobileFile *Add(const QString &path, qint64 size)
    {
        TFileTreeItem *parent = files->Root()->AddPath(ExtractParentFolder(path), 0);
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = path;
        entry->Size = size;
        entry->Date = 45000;
        return parent->InsertFile(std::move(entry), 0, true)->Entry();
    }

    // Fills the list with `folder` and stops the loader.
    void Fill(const QString &folder)
    {
        form->FillThumbnails(files->FindItem(folder));
        FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->Loader()->stop();
    }

    QTemporaryDir pictures;
    TFakeShellHost host;
    TNodeTree tree;
    std::unique_ptr<TSymbianPhone> phone;
    TFilesPhoneService *files = nullptr;
    TGalleryForm *form = nullptr;
};

TThumbsBenchRig &ThumbsRig()
{
    // Left to the end of the process: the window must not outlive the
    // application object that the main ends first.
    static auto *rig = new TThumbsBenchRig;
    return *rig;
}

// Peak resident memory in megabytes since the last ResetPeakMemory.
double PeakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_ScaledPhotos(benchmark::State &state)
{
    TThumbsBenchRig &rig = ThumbsRig();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Fill(PhotosFolder);
        ResetPeakMemory();
        state.ResumeTiming();
        while (FormControl<TGalleryThumbsPane>(*rig.form, "ThumbsPane")->LoadNextPicture() > 0) {
        }
        peak = std::max(peak, PeakMemoryMb());
    }
    state.counters["peak_mb"] = peak;
}
// First, while the process holds least.
BENCHMARK(BM_ScaledPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FillThumbnails(benchmark::State &state)
{
    TThumbsBenchRig &rig = ThumbsRig();
    for (auto _ : state)
        rig.Fill(ThumbsFolder);
    state.counters["items"] = rig.form->FilesRows->RowCount();
}
BENCHMARK(BM_FillThumbnails)->Unit(benchmark::kMillisecond);

void BM_ShowLargeFolder(benchmark::State &state)
{
    TThumbsBenchRig &rig = ThumbsRig();
    int items = 0;
    for (auto _ : state) {
        std::unique_ptr<TGalleryForm> window(CreateSectionForm<TGalleryForm>(nullptr, rig.host));
        window->resize(900, 600);
        window->Views().SetTreeView(false);
        window->Views().SetFilesView(1);
        window->SetSectionTarget(MakeSectionTarget(rig.tree, rig.phone.get(), rig.phone->Nodes().ImagesNode));
        window->show();
        window->SetCurrentFolder(rig.files->FindItem(LargeFolder));
        window->UpdateView();
        items = window->FilesRows->RowCount();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    if (items != TGalleryThumbsPane::MaxItems)
        state.SkipWithError("the list did not stop at its limit");
    state.counters["items"] = items;
}
BENCHMARK(BM_ShowLargeFolder)->Unit(benchmark::kMillisecond);

void BM_LoaderTick(benchmark::State &state)
{
    TThumbsBenchRig &rig = ThumbsRig();
    rig.Fill(ThumbsFolder);
    qint64 slowest = 0;
    QElapsedTimer tick;
    for (auto _ : state) {
        tick.start();
        const int left = FormControl<TGalleryThumbsPane>(*rig.form, "ThumbsPane")->LoadNextPicture();
        slowest = std::max(slowest, tick.elapsed());
        if (left == 0) {
            state.PauseTiming();
            rig.Fill(ThumbsFolder);
            state.ResumeTiming();
        }
    }
    state.counters["max_tick_ms"] = double(slowest);
}
BENCHMARK(BM_LoaderTick)->Unit(benchmark::kMicrosecond);

void BM_FirstScreenful(benchmark::State &state)
{
    TThumbsBenchRig &rig = ThumbsRig();
    TLoopGapMeter meter;
    qint64 maxGap = 0;
    for (auto _ : state) {
        meter.Start();
        rig.form->FillThumbnails(rig.files->FindItem(ThumbsFolder));
        const auto [first, last] = FormControl<TGalleryThumbsList>(*rig.form, "ThumbsList")->VisibleRows();
        const auto visibleLoaded = [&] {
            for (int row = std::max(first, 0); row <= last; ++row)
                if (rig.form->FilesRows->Row(row)->PicturePending)
                    return false;
            return true;
        };
        while (!visibleLoaded())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        maxGap = std::max(maxGap, meter.Stop());
        state.PauseTiming();
        FormControl<TGalleryThumbsPane>(*rig.form, "ThumbsPane")->Loader()->stop();
        state.ResumeTiming();
    }
    state.counters["max_gap_ms"] = double(maxGap);
}
BENCHMARK(BM_FirstScreenful)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(3, 1));

} // namespace
