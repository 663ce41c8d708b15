// The gallery window over a phone's file tree, on the tests' stand-in shell.
//
// - BM_FillFileList: the grid filled with 5,000 images of one folder and
//   sorted; should stay under 200 ms.
// - BM_GallerySortColumn/<column>: one sort of those rows by a grid column; should
//   stay under 100 ms each.
// - BM_FillFoldersTree: the folder tree over 2,000 folders holding 20,000
//   files; should stay under 300 ms.
// - BM_LoadGridPictures: pictures for 1,000 rows from 96-pixel thumbnails;
//   should stay under 1.5 s, with no event-loop pass over 50 ms
//   ("max_gap_ms", measured by a 10 ms timer).
// - BM_GalleryRepaintVisibleRows: one repaint of the grid's visible rows; should
//   stay under 16 ms.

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
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

const QString GalleryBenchIMEI = QStringLiteral("352099001761977");
const int ManyImages = BenchSize(5000, 100);
const int ThumbnailedImages = BenchSize(1000, 20);
const int TreeFolders = BenchSize(2000, 40);

struct TGalleryBenchRig
{
    TGalleryBenchRig()
    {
        phone = BenchShell::MakeStoredPhone(GalleryBenchIMEI, QStringLiteral("NHL-10"));
        phone->AddService(std::make_unique<TFilesPhoneService>(*phone));
        files = PhoneFiles(*phone);
        files->SpecialFolders().Clear();
        files->Root()->Clear();
        files->SpecialFolders().Add(QStringLiteral("c:\\Nokia\\Images\\"), sdfImages);

        QImage thumbnail(96, 72, QImage::Format_RGB32);
        thumbnail.fill(Qt::darkCyan);
        thumbnailFile = pictures.filePath(QStringLiteral("tmb.jpg"));
        thumbnail.save(thumbnailFile);
        for (int i = 0; i < ManyImages; ++i) {
            TMobileFile *file = Add(QStringLiteral("c:\\Nokia\\Images\\Many\\p%1.jpg").arg((i * 7919) % ManyImages),
                                    (i * 37) % 100000);
            if (i < ThumbnailedImages) {
                file->LocalPath = thumbnailFile;
                file->ThumbnailPath = thumbnailFile;
            }
        }
        // 2,000 folders of ten files each.
        for (int f = 0; f < TreeFolders; ++f)
            for (int i = 0; i < 10; ++i)
                Add(QStringLiteral("c:\\Nokia\\Images\\Tree\\F%1\\G%2\\q%3.jpg").arg(f / 40).arg(f).arg(i), 100);
        phone->SetTree(&tree);
        phone->BuildPhoneTree();

        form = CreateSectionForm<TGalleryForm>(nullptr, host);
        form->resize(1000, 700);
        form->SetSectionTarget(MakeSectionTarget(tree, phone.get(), phone->Nodes().ImagesNode));
        form->show();
        form->Views().SetPage(2);
        form->MediaKind = 0;
        form->SetCurrentFolder(files->FindItem(QStringLiteral("c:\\Nokia\\Images\\Many\\")));
        form->UpdateView();
    }
    ~TGalleryBenchRig()
    {
        delete form;
        phone.reset();
        QDir(PhoneDataFolder::PathOf(GalleryBenchIMEI)).removeRecursively();
    }

    TMobileFile *Add(const QString &path, qint64 size)
    {
        TFileTreeItem *parent = files->Root()->AddPath(ExtractParentFolder(path), 0);
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = path;
        entry->Size = size;
        entry->Date = 45000 + (size % 1000) / 10.0;
        return parent->InsertFile(std::move(entry), 0, true)->Entry();
    }

    QTemporaryDir pictures;
    QString thumbnailFile;
    TFakeShellHost host;
    TNodeTree tree;
    std::unique_ptr<TSymbianPhone> phone;
    TFilesPhoneService *files = nullptr;
    TGalleryForm *form = nullptr;
};

TGalleryBenchRig &GalleryRig()
{
    // Left to the end of the process: the window must not outlive the
    // application object that the main ends first.
    static auto *rig = new TGalleryBenchRig;
    return *rig;
}

void BM_FillFileList(benchmark::State &state)
{
    TGalleryForm &form = *GalleryRig().form;
    for (auto _ : state)
        form.FillFileList();
    state.counters["rows"] = form.FilesRows->rowCount();
}
BENCHMARK(BM_FillFileList)->Unit(benchmark::kMillisecond);

void BM_GallerySortColumn(benchmark::State &state)
{
    TGalleryForm &form = *GalleryRig().form;
    form.FillFileList();
    const int column = int(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        form.FilesRows->sort(column, order);
    }
}
BENCHMARK(BM_GallerySortColumn)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_FillFoldersTree(benchmark::State &state)
{
    TGalleryForm &form = *GalleryRig().form;
    for (auto _ : state)
        form.FillFoldersTree(1);
}
BENCHMARK(BM_FillFoldersTree)->Unit(benchmark::kMillisecond);

void BM_LoadGridPictures(benchmark::State &state)
{
    TGalleryForm &form = *GalleryRig().form;
    TGalleryFilesPane *grid = FormControl<TGalleryFilesPane>(form, "FilesPane");
    TLoopGapMeter meter;
    qint64 maxGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.FillFileList();
        form.FileList->SetOrder(3, form.FileList->SortDirection());
        form.FilesRows->sort(3, Qt::AscendingOrder);
        state.ResumeTiming();
        meter.Start();
        grid->LoadPictures();
        while (grid->LoadingPictures())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        maxGap = std::max(maxGap, meter.Stop());
    }
    state.counters["max_gap_ms"] = double(maxGap);
}
BENCHMARK(BM_LoadGridPictures)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(3, 1));

void BM_GalleryRepaintVisibleRows(benchmark::State &state)
{
    TGalleryForm &form = *GalleryRig().form;
    form.FillFileList();
    for (auto _ : state)
        FormControl<TGalleryFilesGrid>(form, "FilesGrid")->viewport()->repaint();
}
BENCHMARK(BM_GalleryRepaintVisibleRows)->Unit(benchmark::kMillisecond);

} // namespace
