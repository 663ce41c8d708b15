// Block download (1/79) and block upload (1/69) of a 1 MiB file through the
// simulated agent over a pseudo-terminal, in bytes per second: with the
// simulator pacing its output at 460800 baud (10 bits a byte, 46,080 bytes/s
// on the line), and unpaced, where the figure shows the cost of each block
// on our side. "line_use" is the share of the paced line's byte rate that
// the transfer reached.

#include "link/phone/n7650sys.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "phonesim/SimFiles.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr qint64 kFileSize = 1 << 20;
const QString kPhoneFile = QStringLiteral("C:\\Data\\transfer.bin");

QByteArray FileBytes()
{
    QByteArray bytes(kFileSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + (i >> 8)) & 0xFF);
    return bytes;
}

// The simulated phone with the file, the serial link on its terminal and the
// system service on the link. A generation 3 model transfers 1024-byte blocks.
struct TransferRig
{
    explicit TransferRig(int baud)
    {
        sim.WithPhone([](PhoneDescription &phone) {
            phone.Drive(QLatin1Char('C'))->freeSpace = 64ull << 20;
            StoreSimFile(phone, kPhoneFile, FileBytes(), QDateTime());
        });
        sim.SetBaudRate(baud);
        ok = sim.Start(0) && link.OpenDevice(sim.SlavePath(), false);
        sys.Attach(&link);
        sys.ModelNumber = 73;
        ok = ok && sys.BlockSize() == 1024;
    }
    ~TransferRig()
    {
        sys.Attach(nullptr);
        link.OnDisconnect = nullptr;
        link.Close();
        sim.Stop();
    }

    PhoneSim sim;
    TComReader link;
    T7650System sys;
    bool ok = false;
};

void Report(benchmark::State &state, int baud, qint64 elapsedMs)
{
    const double bytes = double(state.iterations()) * kFileSize;
    state.SetBytesProcessed(int64_t(bytes));
    if (baud > 0 && elapsedMs > 0)
        state.counters["line_use"] = bytes / (elapsedMs / 1000.0) / (baud / 10.0);
}

void BM_BlockDownload(benchmark::State &state)
{
    const int baud = int(state.range(0));
    TransferRig rig(baud);
    if (!rig.ok) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    const QByteArray expected = FileBytes();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        QByteArray result;
        if (!rig.sys.DownloadFileByBlocks(kPhoneFile, kFileSize, result, true, nullptr) || result != expected) {
            state.SkipWithError("download failed");
            return;
        }
    }
    Report(state, baud, clock.elapsed());
}

void BM_BlockUpload(benchmark::State &state)
{
    const int baud = int(state.range(0));
    TransferRig rig(baud);
    if (!rig.ok) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    const QByteArray bytes = FileBytes();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        if (rig.sys.UploadFile(QStringLiteral("C:\\Data\\upload.bin"), bytes, true, nullptr) != 0) {
            state.SkipWithError("upload failed");
            return;
        }
    }
    Report(state, baud, clock.elapsed());
}

// One paced megabyte takes about 23 s on the line.
BENCHMARK(BM_BlockDownload)->Arg(460800)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockDownload)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockUpload)->Arg(460800)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockUpload)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
