// Saving messages as text: 5,000 short messages (160 characters of mixed
// scripts, so the file is UTF-8) built into one file's text, serving the
// event queue after each message as "Single file" does, and written whole
// to disk. Reports the longest event-loop gap of each run.

#include "BenchMessages.h"
#include "LoopGapMeter.h"

#include "services/messages/files/MessageSaveText.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

// Mixed scripts with a comma and a quote among the letters.
QString SaveBenchText(QRandomGenerator &random, int length)
{
    static const QString letters = BenchMessages::MixedScriptLetters() + QStringLiteral(",\"");
    return BenchMessages::MixedScriptText(random, length, letters);
}

struct TSaveStore
{
    T7650Messages Messages;
    QList<const TMessageData *> List;
};

TSaveStore &SaveStore()
{
    static std::unique_ptr<TSaveStore> store;
    if (store)
        return *store;
    store = std::make_unique<TSaveStore>();
    store->Messages.CreateStandardFolders();
    QRandomGenerator random(7);
    for (int i = 0; i < 5000; ++i) {
        auto entry = std::make_unique<TMessageData>();
        TBasicMessage &m = entry->Message;
        m.Id = 0x100000 + i;
        entry->ParentId = msgInboxId;
        m.SetEntryKind(mekMessage);
        m.SetMtmKind(mmkSms);
        m.Details = SaveBenchText(random, 14);
        m.From = QStringLiteral("+4470%1").arg(i, 7, 10, QLatin1Char('0'));
        m.ToList = {SaveBenchText(random, 12)};
        m.Body = SaveBenchText(random, 160);
        m.Date = 39000 + random.bounded(2000) + random.bounded(86400) / 86400.0;
        m.Size = 160;
        store->List.append(
            store->Messages.GetEntry(store->Messages.AddOrUpdateEntry(std::move(entry), false)));
    }
    return *store;
}

void BM_SaveFiveThousandMessagesToOneFile(benchmark::State &state)
{
    TSaveStore &store = SaveStore();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Inbox.txt"));
    TLoopGapMeter meter;
    qint64 worstGap = 0;
    for (auto _ : state) {
        meter.Start();
        const QString text = MessagesFileText(store.List, store.Messages, {}, {}, nullptr,
                                              [](int) { QCoreApplication::processEvents(); });
        const bool written = WriteTextFile(text, path);
        worstGap = std::max(worstGap, meter.Stop());
        if (!written)
            state.SkipWithError("the file was not written");
    }
    state.counters["max_loop_gap_ms"] = double(worstGap);
}
BENCHMARK(BM_SaveFiveThousandMessagesToOneFile)->Unit(benchmark::kMillisecond);

} // namespace
