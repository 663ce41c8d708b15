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

#include "LoopGapMeter.h"

#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "phonesim/SimFiles.h"
#include "services/files/FilesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/FakeShellHost.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryUnit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int MoveCount = 500;
const QString MoveBenchFrom = QStringLiteral("C:\\Nokia\\Images\\MoveFrom\\");
const QString MoveBenchTo = QStringLiteral("C:\\Nokia\\Images\\MoveTo\\");

struct TMoveBenchRig
{
    TMoveBenchRig()
    {
        sim.WithPhone([](PhoneDescription &phone) {
            phone.Drive(QLatin1Char('C'))->freeSpace = 64ull << 20;
            StoreSimFile(phone, MoveBenchTo + QStringLiteral("keep.png"), QByteArray("keep"),
                         QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
            for (int i = 0; i < MoveCount; ++i)
                StoreSimFile(phone, MoveBenchFrom + QStringLiteral("m%1.png").arg(i, 3, 10, QLatin1Char('0')),
                             QByteArray(64, char('a' + i % 26)), QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
        });
        auto *link = new TComReader;
        if (!sim.Start(0) || !link->OpenDevice(sim.SlavePath(), false)) {
            delete link;
            return;
        }
        const QString imei = sim.Phone().identity.imei;
        TPhoneBasicInfo info;
        info.IMEI = imei;
        info.Model = QStringLiteral("NHL-10");
        CreateFolderPath(PhoneDataFolder::PathOf(imei));
        info.SaveToFile(PhoneDataFolder::PathOf(imei) + QStringLiteral("/BasicInfo.dat"), 0, QString());
        phone = std::make_unique<TSymbianPhone>();
        phone->SetIMEI(imei);
        phone->LoadFromDisk(PhoneDataFolder::PathOf(imei), true);
        phone->AddService(std::make_unique<TFilesPhoneService>(*phone));
        phone->Attach(link);
        QDeadlineTimer deadline(10000);
        while (!phone->IsConnected() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        files = PhoneFiles(*phone);
        ok = phone->IsConnected() && files && files->ReadMediaTree(0x0E, true, true, {});
        if (!ok)
            return;
        phone->SetTree(&tree);
        phone->BuildPhoneTree();
        form = CreateSectionForm<TGalleryForm>(nullptr, host);
        form->resize(1000, 700);
        form->TreeViewMode = false;
        form->FilesViewMode = 0;
        form->SetSectionTarget(MakeSectionTarget(tree, phone.get(), FolderNode()));
        form->show();
        ok = form->FilesRows->RowCount() == MoveCount;
    }
    ~TMoveBenchRig()
    {
        delete form;
        const QString folder = phone ? PhoneDataFolder::PathOf(phone->GetIMEI()) : QString();
        phone.reset();
        sim.Stop();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
    }

    TTreeNode *FolderNode() const
    {
        TTreeNode *node = phone->Nodes().ImagesNode;
        for (const char *caption : {"Local Disk (C:)", "nokia", "Images", "MoveFrom"}) {
            TTreeNode *next = nullptr;
            for (int i = 0; node && i < node->ChildCount(); ++i)
                if (node->Child(i)->Data().Caption.compare(QLatin1String(caption), Qt::CaseInsensitive) == 0)
                    next = node->Child(i);
            node = next;
        }
        return node ? node : phone->Nodes().ImagesNode;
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

    PhoneSim sim;
    TFakeShellHost host;
    TNodeTree tree;
    std::unique_ptr<TSymbianPhone> phone;
    TFilesPhoneService *files = nullptr;
    TGalleryForm *form = nullptr;
    bool ok = false;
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
    if (!rig.ok) {
        state.SkipWithError("no gallery over the simulator");
        return;
    }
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
    if (!rig.ok) {
        state.SkipWithError("no gallery over the simulator");
        return;
    }
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    double windowMs = 0;
    for (auto _ : state) {
        QList<TFileTreeItem *> items;
        for (int row = 0; row < rig.form->FilesRows->RowCount(); ++row)
            items << rig.form->FilesRows->ItemAt(row);
        gaps.Start();
        QElapsedTimer clock;
        clock.start();
        rig.form->MoveFilesToFolder(items, rig.files->FindItem(MoveBenchTo));
        windowMs = double(clock.elapsed());
        maxGap = std::max(maxGap, gaps.Stop());
        if (rig.form->FilesRows->RowCount() != 0) {
            state.SkipWithError("not every file moved");
            return;
        }
    }
    state.counters["ms_per_file"] = windowMs / MoveCount;
    state.counters["window_ms_per_file"] = (windowMs - rig.serviceMs) / MoveCount;
    state.counters["max_gap_ms"] = double(maxGap);
}

// The baseline runs first: the window's figure subtracts it.
BENCHMARK(BM_ServiceMove)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveFilesToFolder)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
