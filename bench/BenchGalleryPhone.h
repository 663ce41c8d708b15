#pragma once
// The gallery benchmarks' phone: the simulated agent holding the
// benchmark's files, a stored phone of its IMEI with the file service,
// connected over the simulator's pseudo-terminal, and the gallery window
// over one of its folders on the tests' stand-in shell.

#include "BenchStoredPhones.h"
#include "LoopGapMeter.h"

#include "link/phone/NodeTree.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/files/FilesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/FakeShellHost.h"
#include "windows/gallery/GalleryUnit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace BenchGallery {

struct TGalleryBenchRig
{
    // `fill` puts the benchmark's files on the simulated phone, whose drive
    // C has 64 MB free. `ok` tells whether the phone connected.
    explicit TGalleryBenchRig(const std::function<void(PhoneDescription &)> &fill)
    {
        sim.WithPhone([&fill](PhoneDescription &phone) {
            phone.Drive(QLatin1Char('C'))->freeSpace = 64ull << 20;
            fill(phone);
        });
        auto *link = new TComReader;
        if (!sim.Start(0) || !link->OpenDevice(sim.SlavePath(), false)) {
            delete link;
            return;
        }
        // The phone as a first connection leaves it: its cache folder holds
        // the local copies.
        phone = BenchShell::MakeStoredPhone(sim.Phone().identity.imei, QStringLiteral("NHL-10"));
        if (!phone) {
            delete link;
            return;
        }
        phone->AddService(std::make_unique<TFilesPhoneService>(*phone));
        phone->Attach(link);
        QDeadlineTimer deadline(10000);
        while (!phone->IsConnected() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        files = PhoneFiles(*phone);
        ok = phone->IsConnected() && files;
    }
    ~TGalleryBenchRig()
    {
        delete form;
        const QString folder = phone ? PhoneDataFolder::PathOf(phone->GetIMEI()) : QString();
        phone.reset();
        sim.Stop();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }
    TGalleryBenchRig(const TGalleryBenchRig &) = delete;
    TGalleryBenchRig &operator=(const TGalleryBenchRig &) = delete;

    // The window, in its files view, over the phone tree's node of `folders`
    // (captions from the images node down), or over the images node when
    // there is no such node.
    void ShowNode(const QStringList &folders)
    {
        phone->SetTree(&tree);
        phone->BuildPhoneTree();
        TTreeNode *node = phone->Nodes().ImagesNode;
        for (const QString &caption : folders) {
            TTreeNode *next = nullptr;
            for (int i = 0; node && i < node->ChildCount(); ++i)
                if (node->Child(i)->Data().Caption.compare(caption, Qt::CaseInsensitive) == 0)
                    next = node->Child(i);
            node = next;
        }
        form = CreateSectionForm<TGalleryForm>(nullptr, host);
        form->resize(1000, 700);
        form->Views().SetTreeView(false);
        form->Views().SetFilesView(0);
        form->SetSectionTarget(MakeSectionTarget(tree, phone.get(), node ? node : phone->Nodes().ImagesNode));
        form->show();
    }

    PhoneSim sim;
    TFakeShellHost host;
    TNodeTree tree;
    std::unique_ptr<TSymbianPhone> phone;
    TFilesPhoneService *files = nullptr;
    TGalleryForm *form = nullptr;
    bool ok = false;
};

// False, the benchmark skipped, when the rig has no gallery over the
// simulator.
inline bool RigReady(benchmark::State &state, const TGalleryBenchRig &rig)
{
    if (!rig.ok)
        state.SkipWithError("no gallery over the simulator");
    return rig.ok;
}

// The window's operation on `fileCount` files, `run`, timed in every
// iteration (`before`, when given, readies each one first) with the
// longest event-loop pass meanwhile; `run` false skips the benchmark with
// `failure`. Reports "ms_per_file", "window_ms_per_file" (the time beyond
// `baselineMs`, the file service's own for the same files) and
// "max_gap_ms".
inline void TimeWindowOnFiles(benchmark::State &state, int fileCount, double baselineMs, const char *failure,
                              const std::function<void()> &before, const std::function<bool()> &run)
{
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    double windowMs = 0;
    for (auto _ : state) {
        if (before)
            before();
        gaps.Start();
        QElapsedTimer clock;
        clock.start();
        const bool done = run();
        windowMs = double(clock.elapsed());
        maxGap = std::max(maxGap, gaps.Stop());
        if (!done) {
            state.SkipWithError(failure);
            return;
        }
    }
    state.counters["ms_per_file"] = windowMs / fileCount;
    state.counters["window_ms_per_file"] = (windowMs - baselineMs) / fileCount;
    state.counters["max_gap_ms"] = double(maxGap);
}

} // namespace BenchGallery
