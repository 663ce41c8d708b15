// The gallery window's reads and writes against the simulated agent,
// unpaced, on the tests' stand-in shell: 200 images of 20 KB read into the
// phone's cache, 100 images of 20 KB written into a phone folder.
//
// - BM_ServiceDownload / BM_ServiceUpload: the file service's own
//   DownloadFile and UploadFile over the same files, the baseline.
// - BM_ReadCurrentFile / BM_WriteImages: the window's operations;
//   "window_ms_per_file" is their time per file beyond the baseline's, which
//   should stay under 5 ms; "max_gap_ms" is the longest event-loop pass
//   (a 10 ms timer measures), which should stay under 50 ms.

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

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int ReadCount = 200;
constexpr int WriteCount = 100;
constexpr int BodySize = 20 * 1024;
const QString TransferBenchFolder = QStringLiteral("C:\\Nokia\\Images\\Bench\\");

// A PNG padded to 20 KB (the bytes after its end are ignored by readers).
QByteArray PaddedPicture(int shade)
{
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(QColor(shade % 256, 80, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    bytes.resize(BodySize, '\0');
    return bytes;
}

struct TTransferBenchRig
{
    TTransferBenchRig()
    {
        sim.WithPhone([](PhoneDescription &phone) {
            phone.Drive(QLatin1Char('C'))->freeSpace = 64ull << 20;
            for (int i = 0; i < ReadCount; ++i)
                StoreSimFile(phone, TransferBenchFolder + QStringLiteral("r%1.png").arg(i, 3, 10, QLatin1Char('0')),
                             PaddedPicture(i), QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
        });
        for (int i = 0; i < WriteCount; ++i) {
            const QString name = local.filePath(QStringLiteral("w%1.png").arg(i, 3, 10, QLatin1Char('0')));
            QFile file(name);
            if (file.open(QIODevice::WriteOnly))
                file.write(PaddedPicture(i * 3));
            localFiles << name;
        }
        auto *link = new TComReader;
        if (!sim.Start(0) || !link->OpenDevice(sim.SlavePath(), false)) {
            delete link;
            return;
        }
        // The phone as a first connection leaves it: its cache folder holds
        // the local copies.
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
        ok = form->FilesRows->RowCount() == ReadCount;
    }
    ~TTransferBenchRig()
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
        for (const char *caption : {"Local Disk (C:)", "nokia", "Images", "Bench"}) {
            TTreeNode *next = nullptr;
            for (int i = 0; node && i < node->ChildCount(); ++i)
                if (node->Child(i)->Data().Caption.compare(QLatin1String(caption), Qt::CaseInsensitive) == 0)
                    next = node->Child(i);
            node = next;
        }
        return node ? node : phone->Nodes().ImagesNode;
    }

    // Every row unread again: no picture, no local copy.
    void ForgetBodies()
    {
        for (int row = 0; row < form->FilesRows->RowCount(); ++row)
            form->FilesRows->Row(row)->Picture = QImage();
    }

    PhoneSim sim;
    QTemporaryDir local;
    QStringList localFiles;
    TFakeShellHost host;
    TNodeTree tree;
    std::unique_ptr<TSymbianPhone> phone;
    TFilesPhoneService *files = nullptr;
    TGalleryForm *form = nullptr;
    bool ok = false;
    double serviceReadMs = 0;
    double serviceWriteMs = 0;
};

TTransferBenchRig &TransferRig()
{
    // Left to the end of the process: the window must not outlive the
    // application object that the main ends first.
    static auto *rig = new TTransferBenchRig;
    return *rig;
}

void BM_ServiceDownload(benchmark::State &state)
{
    TTransferBenchRig &rig = TransferRig();
    if (!rig.ok) {
        state.SkipWithError("no gallery over the simulator");
        return;
    }
    QElapsedTimer clock;
    qint64 files = 0;
    for (auto _ : state) {
        clock.start();
        for (int row = 0; row < rig.form->FilesRows->RowCount(); ++row) {
            int status = 0;
            if (!rig.files->DownloadFile(rig.form->FilesRows->ItemAt(row), status, false, {})) {
                state.SkipWithError("download failed");
                return;
            }
            ++files;
        }
        rig.serviceReadMs = double(clock.elapsed());
    }
    state.counters["ms_per_file"] = rig.serviceReadMs / ReadCount;
}

void BM_ReadCurrentFile(benchmark::State &state)
{
    TTransferBenchRig &rig = TransferRig();
    if (!rig.ok) {
        state.SkipWithError("no gallery over the simulator");
        return;
    }
    QList<int> rows;
    for (int row = 0; row < ReadCount; ++row)
        rows << row;
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    double windowMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.ForgetBodies();
        state.ResumeTiming();
        gaps.Start();
        QElapsedTimer clock;
        clock.start();
        rig.form->ReadCurrentFile(rows);
        windowMs = double(clock.elapsed());
        maxGap = std::max(maxGap, gaps.Stop());
    }
    state.counters["ms_per_file"] = windowMs / ReadCount;
    state.counters["window_ms_per_file"] = (windowMs - rig.serviceReadMs) / ReadCount;
    state.counters["max_gap_ms"] = double(maxGap);
}

void BM_ServiceUpload(benchmark::State &state)
{
    TTransferBenchRig &rig = TransferRig();
    if (!rig.ok) {
        state.SkipWithError("no gallery over the simulator");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (const QString &local : rig.localFiles) {
            int status = 0;
            TFileTreeItem *folder = rig.files->FindItem(TransferBenchFolder);
            if (!rig.files->UploadFile(folder, QStringLiteral("s_") + QFileInfo(local).fileName(), false, {},
                                       status, local)) {
                state.SkipWithError("upload failed");
                return;
            }
        }
        rig.serviceWriteMs = double(clock.elapsed());
    }
    state.counters["ms_per_file"] = rig.serviceWriteMs / WriteCount;
}

void BM_WriteImages(benchmark::State &state)
{
    TTransferBenchRig &rig = TransferRig();
    if (!rig.ok) {
        state.SkipWithError("no gallery over the simulator");
        return;
    }
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    double windowMs = 0;
    for (auto _ : state) {
        gaps.Start();
        QElapsedTimer clock;
        clock.start();
        const int written = rig.form->WriteImages(3, &rig.localFiles);
        windowMs = double(clock.elapsed());
        maxGap = std::max(maxGap, gaps.Stop());
        if (written != WriteCount) {
            state.SkipWithError("write failed");
            return;
        }
    }
    state.counters["ms_per_file"] = windowMs / WriteCount;
    state.counters["window_ms_per_file"] = (windowMs - rig.serviceWriteMs) / WriteCount;
    state.counters["max_gap_ms"] = double(maxGap);
}

// The baselines run first: the window's figures subtract them.
BENCHMARK(BM_ServiceDownload)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCurrentFile)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceUpload)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteImages)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
