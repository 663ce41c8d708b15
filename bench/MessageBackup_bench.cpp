// The message backup file over one folder of 5,000 short messages.
//
// - BM_WriteBackup: the ".qsb" file written; should stay under 300 ms.
// - BM_ReadBackupMerged: the file read into a tree that holds the same
//   messages, each line updating its entry; should stay under 500 ms.
// - BM_PickRestoreMessages: the stored messages checked against a phone
//   tree of as many through the duplicate keys, as a restore picks them;
//   should stay under 200 ms.

#include "BenchMessages.h"

#include "services/messages/files/MessageBackup.h"
#include "windows/messages/MessageRestoreRules.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr int kBackupBodyLength = 160;

void FillBackupFolder(T7650Messages &messages, int count)
{
    BenchMessages::FillInbox(messages, count, kBackupBodyLength, QStringLiteral("Ann <+358000>"));
}

void PerMessage(benchmark::State &state)
{
    state.counters["us_per_message"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteBackup(benchmark::State &state)
{
    QTemporaryDir dir;
    T7650Messages messages;
    FillBackupFolder(messages, int(state.range(0)));
    const QString file = dir.filePath(QStringLiteral("Backup/messages.qsb"));
    for (auto _ : state) {
        if (!SaveMessagesBackup(messages, file)) {
            state.SkipWithError("the file could not be written");
            break;
        }
    }
    PerMessage(state);
}
BENCHMARK(BM_WriteBackup)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadBackupMerged(benchmark::State &state)
{
    T7650Messages source;
    FillBackupFolder(source, int(state.range(0)));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    SaveMessagesBackup(source, bytes);
    for (auto _ : state) {
        state.PauseTiming();
        T7650Messages target;
        FillBackupFolder(target, int(state.range(0)));
        QBuffer file;
        file.setData(bytes.data());
        file.open(QIODevice::ReadOnly);
        state.ResumeTiming();
        if (!LoadMessagesBackup(target, file, bmUpdate, QString())) {
            state.SkipWithError("the file could not be read");
            break;
        }
        benchmark::DoNotOptimize(target.GetCount());
    }
    PerMessage(state);
}
BENCHMARK(BM_ReadBackupMerged)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PickRestoreMessages(benchmark::State &state)
{
    // Half the stored messages are on the phone already.
    T7650Messages phone;
    FillBackupFolder(phone, int(state.range(0)));
    T7650Messages stored;
    FillBackupFolder(stored, int(state.range(0)));
    for (int i = 0; i < stored.GetCount(); i += 2)
        stored.GetEntry(i)->Message.Description += QStringLiteral(" (changed)");
    for (auto _ : state) {
        const TRestoreDuplicates phoneHolds(phone);
        int picked = 0;
        for (int i = 0; i < stored.GetCount(); ++i) {
            const TMessageData *entry = stored.GetEntry(i);
            if (entry->ParentId == msgInboxId && entry->Message.GetMtmKind() == mmkSms
                && !phoneHolds.Contains(*entry, msgInboxId))
                ++picked;
        }
        benchmark::DoNotOptimize(picked);
    }
    PerMessage(state);
}
BENCHMARK(BM_PickRestoreMessages)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
