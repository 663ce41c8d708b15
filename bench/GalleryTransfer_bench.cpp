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

#include "BenchGalleryPhone.h"
#include "BenchSmoke.h"

#include "link/phone/FileTree.h"
#include "phonesim/SimFiles.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

const int ReadCount = BenchSize(200, 10);
const int WriteCount = BenchSize(100, 5);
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

struct TTransferBenchRig : BenchGallery::TGalleryBenchRig
{
    TTransferBenchRig()
        : TGalleryBenchRig([](PhoneDescription &phone) {
              for (int i = 0; i < ReadCount; ++i)
                  StoreSimFile(phone,
                               TransferBenchFolder + QStringLiteral("r%1.png").arg(i, 3, 10, QLatin1Char('0')),
                               PaddedPicture(i), QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
          })
    {
        for (int i = 0; i < WriteCount; ++i) {
            const QString name = local.filePath(QStringLiteral("w%1.png").arg(i, 3, 10, QLatin1Char('0')));
            QFile file(name);
            if (file.open(QIODevice::WriteOnly))
                file.write(PaddedPicture(i * 3));
            localFiles << name;
        }
        ok = ok && files->ReadMediaTree(0x0E, true, true, {});
        if (!ok)
            return;
        ShowNode({QStringLiteral("Local Disk (C:)"), QStringLiteral("nokia"), QStringLiteral("Images"),
                  QStringLiteral("Bench")});
        ok = form->FilesRows->RowCount() == ReadCount;
    }

    // Every row unread again: no picture, no local copy.
    void ForgetBodies()
    {
        for (int row = 0; row < form->FilesRows->RowCount(); ++row)
            form->FilesRows->Row(row)->Picture = QImage();
    }

    QTemporaryDir local;
    QStringList localFiles;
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
    if (!BenchGallery::RigReady(state, rig))
        return;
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
    if (!BenchGallery::RigReady(state, rig))
        return;
    QList<int> rows;
    for (int row = 0; row < ReadCount; ++row)
        rows << row;
    BenchGallery::TimeWindowOnFiles(
        state, ReadCount, rig.serviceReadMs, "",
        [&] {
            state.PauseTiming();
            rig.ForgetBodies();
            state.ResumeTiming();
        },
        [&] {
            rig.form->ReadCurrentFile(rows);
            return true;
        });
}

void BM_ServiceUpload(benchmark::State &state)
{
    TTransferBenchRig &rig = TransferRig();
    if (!BenchGallery::RigReady(state, rig))
        return;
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
    if (!BenchGallery::RigReady(state, rig))
        return;
    BenchGallery::TimeWindowOnFiles(state, WriteCount, rig.serviceWriteMs, "write failed", nullptr,
                                    [&] { return rig.form->WriteImages(3, &rig.localFiles) == WriteCount; });
}

// The baselines run first: the window's figures subtract them.
BENCHMARK(BM_ServiceDownload)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCurrentFile)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceUpload)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteImages)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
