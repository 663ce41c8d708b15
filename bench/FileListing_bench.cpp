// The file tree and its listing at memory-card scale: tens of thousands of
// files, most of them in a few large folders.

#include "BenchSmoke.h"
#include "link/phone/FileManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// Times four operations on a file tree held in memory: building it, saving its listing, loading
// the listing back and finding one path. The stub manager answers each device call with a fixed
// value, so the work measured is that of the tree and the listing code in its base class. Fill
// gives each benchmark the same names, sizes and dates for the same counts. The save and load
// benchmarks use a temporary directory, and the load benchmark first writes the listing that it
// then reads.
class TBenchFileManager : public TAbstractFileManager
{
public:
    bool ScanDrives(bool) override { return false; }
    bool ReadFolder(TFileTreeItem *) override { return false; }
    bool ReadTree(TFileTreeItem *, int, bool, bool, const TReadTreeProgress &) override { return false; }
    TFileTreeItem *CreateFolder(TFileTreeItem *, const QString &, bool, int &) override { return nullptr; }
    int DeleteFolder(TFileTreeItem *, bool) override { return 255; }
    int RenameFolder(TFileTreeItem *, const QString &, bool) override { return 255; }
    int RenameFile(TFileTreeItem *, const QString &, bool) override { return 255; }
    int DeleteFile(TFileTreeItem *, bool) override { return 255; }
    bool DownloadFile(TFileTreeItem *, int &, bool, const TFilePartProgress &) override { return false; }
    TFileTreeItem *CopyFile(TFileTreeItem *, TFileTreeItem *, bool, const QString &, bool, int &) override
    {
        return nullptr;
    }
    TFileTreeItem *MoveFile(TFileTreeItem *, TFileTreeItem *, bool, const QString &, bool, int &) override
    {
        return nullptr;
    }
    TFileTreeItem *UploadFile(TFileTreeItem *, const QString &, bool, const TFilePartProgress &, int &,
                              const QString &) override
    {
        return nullptr;
    }
    int GetDriveKind(const QString &) override { return 0; }
    QString GetStandardFolder(int, int) override { return QString(); }
    void InitSpecialFolders(quint32) override {}
};

// `folders` folders under e:\DCIM\, `perFolder` files in each.
void Fill(TAbstractFileManager &fm, int folders, int perFolder)
{
    TFileTreeItem *dcim = fm.Root()->AddPath(QStringLiteral("e:\\DCIM\\"), 77);
    for (int f = 0; f < folders; ++f) {
        auto folder = std::make_unique<TMobileFile>();
        folder->Path = QStringLiteral("e:\\DCIM\\%1CANON\\").arg(100 + f);
        folder->IsFolder = true;
        // The tree takes ownership of the entry here, so the files below go in through the
        // returned node and not through `folder`, which is empty after the move.
        TFileTreeItem *node = dcim->InsertFile(std::move(folder), 77, false);
        for (int i = 0; i < perFolder; ++i) {
            auto file = std::make_unique<TMobileFile>();
            // Padding keeps names at equal length up to index 99999, which is the last one for the
            // largest folder registered here: i = 7 gives IMG_00007.JPG.
            file->Path = node->GetPath() + QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
            file->Size = 3'500'000 + i;
            // The date counts in days, so each file is one second later than the one before: i =
            // 3600 adds 1/24 of a day.
            file->Date = 39338.5 + i / 86400.0;
            node->InsertFile(std::move(file), 77, false);
        }
    }
}

// The benchmark's count of files.
int ListedFiles(const benchmark::State &state)
{
    // Both sizes divide by the three folders without a remainder (30000 / 3 = 10000, 300 / 3 =
    // 100), so the items reported equal the files inserted.
    return BenchSize(int(state.range(0)), 300);
}

void BM_ScanInsert(benchmark::State &state)
{
    for (auto _ : state) {
        // The manager lives for one pass, so its construction and the freeing of the whole tree
        // are part of the time.
        TBenchFileManager fm;
        Fill(fm, 3, ListedFiles(state) / 3);
        benchmark::DoNotOptimize(fm.Root());
    }
    state.SetItemsProcessed(state.iterations() * ListedFiles(state));
}
BENCHMARK(BM_ScanInsert)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_SaveListing(benchmark::State &state)
{
    QTemporaryDir dir;
    TBenchFileManager fm;
    fm.ListingBase = dir.path();
    // Filled once before the loop, so only the saving is timed.
    Fill(fm, 3, ListedFiles(state) / 3);
    for (auto _ : state)
        fm.SaveListing(dir.path() + QStringLiteral("/Files.dat"));
    state.SetItemsProcessed(state.iterations() * ListedFiles(state));
}
BENCHMARK(BM_SaveListing)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_LoadListing(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/Files.dat");
    {
        // This scope ends the manager that wrote the listing, so the timed passes get their tree
        // from the file alone.
        TBenchFileManager fm;
        fm.ListingBase = dir.path();
        Fill(fm, 3, ListedFiles(state) / 3);
        fm.SaveListing(file);
    }
    for (auto _ : state) {
        // A new manager each pass makes every load start from an empty tree.
        TBenchFileManager fm;
        fm.ListingBase = dir.path();
        fm.LoadListing(file, false);
        benchmark::DoNotOptimize(fm.Root());
    }
    state.SetItemsProcessed(state.iterations() * ListedFiles(state));
}
BENCHMARK(BM_LoadListing)->Arg(30000)->Unit(benchmark::kMillisecond);

// One file of a folder of range(0) files, beside a second folder as large:
// range(1) picks the first (0), middle (1) or last (2) file of the second
// folder. The path is given in another case than the tree holds it.
void BM_FindItem(benchmark::State &state)
{
    const int perFolder = int(state.range(0));
    TBenchFileManager fm;
    Fill(fm, 2, perFolder);
    // With 1000 files, positions 0, 1 and 2 give the indexes 0, 499 and 999.
    const int index = int(state.range(1)) * (perFolder - 1) / 2;
    const QString path = QStringLiteral("E:\\dcim\\101canon\\img_%1.jpg").arg(index, 5, 10, QLatin1Char('0'));
    // Checked once before timing, so that a failed search is reported as an error and its time is
    // not taken for that of a hit.
    if (!fm.FindItem(path))
        state.SkipWithError("file not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(fm.FindItem(path));
}
BENCHMARK(BM_FindItem)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->ArgNames({"files", "position"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
