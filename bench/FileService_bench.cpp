// The file service against the simulated agent over a pseudo-terminal,
// unpaced: reading a folder of many files, reading it again while most files
// keep their local copies, and reading a tree of 2,000 folders.
//
// - "us_per_entry": the whole read per entry seen.
// - "our_us_per_entry": the same without the time spent waiting in the
//   link's transactions, that is what the file manager itself costs; it
//   should stay flat (and below 50 us) from 1,000 to 10,000 files.
// - "kept": the local copies a rescan kept.

#include "BenchSmoke.h"
#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "phonesim/SimFiles.h"
#include "services/files/n7650files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

// Measures how long the file manager takes to read folders from a simulated phone, and how much of
// that is its own work and not the link's. Each benchmark builds a TFilesRig, which stores
// generated files in the simulator, opens the link and hands the phone to the manager. During a
// read the link adds up its transaction time in LinkNs, which each pass must set to zero first.
// Report then subtracts that sum from the whole. The file size is shared by the phone's files and
// the local copies, so the two agree.
constexpr qsizetype kFileSize = 16;

// The serial link, timing every transaction.
class TTimedReader : public TComReader
{
public:
    using TComReader::Transact;
    // The using line keeps any other overloads of the base visible, which this override would
    // otherwise hide.
    void Transact(quint16 group, quint16 command, const QByteArray &payload, qint32 timeoutMs,
                  QByteArray &reply) override
    {
        QElapsedTimer clock;
        clock.start();
        TComReader::Transact(group, command, payload, timeoutMs, reply);
        // Adds to the sum and never resets it. A transaction that ends in an exception does not
        // reach this line and is not counted.
        LinkNs += clock.nsecsElapsed();
    }

    qint64 LinkNs = 0;
};

// Supplies the manager with its phone through fixed answers and two members. System is a borrowed
// pointer, null until the rig sets it.
class TBenchPhone : public IFileManagerPhone
{
public:
    T7650System *FileSystem() override { return System; }
    qint32 FileModelNumber() const override { return 6600; }
    quint32 CardUniqueId() const override { return 0; }
    QChar CardDriveLetter() const override { return QChar(); }
    QString CacheFolder() const override { return Cache; }

    T7650System *System = nullptr;
    QString Cache;
};

struct TFilesRig
{
    explicit TFilesRig(const std::function<void(PhoneDescription &)> &fill)
    {
        sim.WithPhone(fill);
        // The terminal's path is asked for only after the simulator has started, and a failed
        // start skips the opening.
        ok = sim.Start(0) && link.OpenDevice(sim.SlavePath(), false);
        sys.Attach(&link);
        ok = ok && link.Active && cache.isValid();
        sys.ScanMemoryCard(QChar(), false);
        // Both members are filled before SetPhone, so the manager never sees the phone without its
        // system and cache folder.
        phone.System = &sys;
        phone.Cache = cache.path();
        files.SetPhone(&phone);
        // Comes last so that traffic from the setup is over before a benchmark starts its clock.
        ok = ok && sim.WaitForIdle(5000);
    }
    ~TFilesRig()
    {
        // The teardown runs from the user of the link down to the simulator: keep-alive first,
        // then the system lets go of the link, and the callback is cleared so that closing cannot
        // call it.
        sys.StopKeepAlive();
        sys.Attach(nullptr);
        link.OnDisconnect = nullptr;
        link.Close();
        sim.Stop();
    }

    // Members are destroyed in reverse order, so the manager goes before the phone, system and
    // link that it reaches through pointers. Keep this order when adding members.
    PhoneSim sim;
    TTimedReader link;
    T7650System sys;
    QTemporaryDir cache;
    TBenchPhone phone;
    TFileManager files;
    bool ok = false;
};

// Both times are sums over all passes, while `entries` is the count for one pass, hence the
// multiplication. For example, 2,000,000,000 ns in total with 1,950,000,000 ns on the link, over
// 1,000 entries and one pass, gives 2,000 us per entry, of which 50 us are ours.
void Report(benchmark::State &state, qint64 totalNs, qint64 linkNs, qint64 entries)
{
    const double perEntry = double(entries) * double(state.iterations());
    state.counters["us_per_entry"] = double(totalNs) / 1000.0 / perEntry;
    state.counters["our_us_per_entry"] = double(totalNs - linkNs) / 1000.0 / perEntry;
}

void BM_ScanFolder(benchmark::State &state)
{
    const int count = BenchSize(int(state.range(0)), 50);
    TFilesRig rig([count](PhoneDescription &p) { AddGeneratedFiles(p, QStringLiteral("C:\\Big\\"), count, kFileSize); });
    TFileTreeItem *folder = rig.files.Root()->AddPath(QStringLiteral("C:\\Big\\"), 0);
    if (!rig.ok || !folder) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    qint64 totalNs = 0, linkNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing, so that every pass reads the folder as if for the first
        // time.
        folder->Clear();
        rig.link.LinkNs = 0;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        // A read that succeeds but lists another number of files also counts as failed, since the
        // per-entry figures divide by `count`.
        if (!rig.files.ScanFolder(folder, false, true, 0, {}, true) || folder->GetChildCount() != count) {
            state.SkipWithError("the read failed");
            return;
        }
        totalNs += clock.nsecsElapsed();
        linkNs += rig.link.LinkNs;
    }
    Report(state, totalNs, linkNs, count);
}
BENCHMARK(BM_ScanFolder)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Rescan(benchmark::State &state)
{
    const int count = BenchSize(int(state.range(0)), 50);
    // Nine in ten files get a local copy: 900 of 1,000, or 45 of 50.
    const int keep = count * 9 / 10;
    TFilesRig rig([count](PhoneDescription &p) { AddGeneratedFiles(p, QStringLiteral("C:\\Big\\"), count, kFileSize); });
    TFileTreeItem *folder = rig.files.Root()->AddPath(QStringLiteral("C:\\Big\\"), 0);
    // This untimed read creates the entries that the local copies are attached to below.
    if (!rig.ok || !folder || !rig.files.ScanFolder(folder, false, true, 0, {}, true)) {
        state.SkipWithError("no first read");
        return;
    }
    const QString local = QDir(rig.cache.path()).filePath(QStringLiteral("Files"));
    QDir().mkpath(local);
    const QByteArray content(kFileSize, 'x');
    for (int i = 0; i < keep; ++i) {
        TMobileFile *entry = folder->GetChild(i)->Entry();
        entry->LocalPath = QDir(local).filePath(entry->GetName());
        QFile file(entry->LocalPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            state.SkipWithError("no local copies");
            return;
        }
    }
    qint64 totalNs = 0, linkNs = 0;
    int kept = 0;
    // The folder is not cleared here, unlike in BM_ScanFolder: the scan must meet the old entries
    // for their local paths to be kept.
    for (auto _ : state) {
        state.PauseTiming();
        rig.link.LinkNs = 0;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (!rig.files.ScanFolder(folder, false, true, 0, {}, true)) {
            state.SkipWithError("the read failed");
            return;
        }
        totalNs += clock.nsecsElapsed();
        linkNs += rig.link.LinkNs;
        // Counted after the clock is read, so the per-entry counters leave it out, though the
        // library's own time includes it. The figure reported is that of the last pass.
        kept = 0;
        for (int i = 0; i < folder->GetChildCount(); ++i)
            kept += !folder->GetChild(i)->Entry()->LocalPath.isEmpty();
    }
    Report(state, totalNs, linkNs, count);
    state.counters["kept"] = kept;
}
BENCHMARK(BM_Rescan)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// 40 folders of 50 subfolders, one file in each subfolder.
void BM_ReadTree(benchmark::State &state)
{
    const int folders = BenchSize(40, 4);
    const int subfolders = BenchSize(50, 5);
    TFilesRig rig([folders, subfolders](PhoneDescription &p) {
        for (int d = 0; d < folders; ++d) {
            for (int f = 0; f < subfolders; ++f) {
                // Two digits each: d = 3 and f = 12 give C:\Tree\D03\F12\.
                const QString folder = QStringLiteral("C:\\Tree\\D%1\\F%2\\").arg(d, 2, 10, QLatin1Char('0')).arg(f, 2, 10, QLatin1Char('0'));
                AddGeneratedFiles(p, folder, 1, kFileSize);
            }
        }
    });
    TFileTreeItem *tree = rig.files.Root()->AddPath(QStringLiteral("C:\\Tree\\"), 0);
    if (!rig.ok || !tree) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    qint64 totalNs = 0, linkNs = 0;
    int scanned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this a later pass would start with the folders already in the tree.
        tree->Clear();
        rig.link.LinkNs = 0;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (!rig.files.ReadTree(tree, 0, true, true, {})) {
            state.SkipWithError("the read failed");
            return;
        }
        totalNs += clock.nsecsElapsed();
        linkNs += rig.link.LinkNs;
        scanned = rig.files.FoldersScanned();
    }
    // The divisor is the manager's own count of entries, not a number fixed beforehand as in the
    // folder benchmarks.
    Report(state, totalNs, linkNs, rig.files.EntriesSeen());
    state.counters["folders"] = scanned;
}
BENCHMARK(BM_ReadTree)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
