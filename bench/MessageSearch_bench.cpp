// The find window's search over a large message store: 20,000 entries (short
// messages of 160 characters of mixed scripts in the Inbox and the user
// folders, other kinds with attachments), searched for a text that a few of
// them hold, with the event loop served as the window serves it. Reports the
// longest wait of the event loop during a search, and the sorting of a large
// result by each text column.

#include "BenchMessages.h"
#include "LoopGapMeter.h"

#include "services/messages/model/MessageSearch.h"
#include "windows/messages/FindResultModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

using BenchMessages::AddEntry;
using BenchMessages::MixedScriptText;

constexpr qint32 FirstSearchFolder = 0x10000;
constexpr qint32 FirstSearchMessage = 0x100000;
constexpr int SearchStoreSize = 20000;

T7650Messages &SearchStore()
{
    static std::unique_ptr<T7650Messages> store;
    if (store)
        return *store;
    store = std::make_unique<T7650Messages>();
    T7650Messages &messages = *store;
    QRandomGenerator random(7);
    BenchMessages::CreateFolders(messages, random, FirstSearchFolder, 100);
    qint32 id = FirstSearchMessage;
    const int mtms[] = {mmkSms, mmkSms, mmkSms, mmkMms, mmkPop3, mmkBio};
    while (messages.GetCount() < SearchStoreSize) {
        const qint32 folder = random.bounded(3) == 0 ? FirstSearchFolder + int(random.bounded(100)) : msgInboxId;
        TMessageData *message =
            AddEntry(messages, id++, folder, mekMessage, mtms[random.bounded(6)], MixedScriptText(random, 14));
        message->Message.From = QStringLiteral("+3584%1").arg(random.bounded(100000));
        message->Message.Body = MixedScriptText(random, 160);
        message->Message.Date = 39000 + random.bounded(2000) + random.bounded(86400) / 86400.0;
        if (random.bounded(200) == 0)
            message->Message.Body.insert(40, QStringLiteral("Meeting at NOON"));
        if (message->Message.GetMtmKind() == mmkMms)
            AddEntry(messages, id++, message->Message.Id, mekAttachment, mmkMms, QStringLiteral("part.jpg"));
    }
    return messages;
}

void BM_TextSearch(benchmark::State &state)
{
    const T7650Messages &messages = SearchStore();
    TMessageFindCriteria criteria;
    criteria.Text = QStringLiteral("meeting at noon");
    TFindList hits;
    TLoopGapMeter meter;
    qint64 worstGap = 0;
    for (auto _ : state) {
        meter.Start();
        SearchMessages(messages, criteria, hits, [](int) {
            QCoreApplication::processEvents();
            return true;
        });
        worstGap = std::max(worstGap, meter.Stop());
    }
    state.counters["entries"] = messages.GetCount();
    state.counters["hits"] = hits.Count();
    state.counters["max_loop_gap_ms"] = double(worstGap);
}
BENCHMARK(BM_TextSearch)->Unit(benchmark::kMillisecond);

// Every message a hit: the grid's fill and a sort by each text column.
void BM_SortHits(benchmark::State &state)
{
    const T7650Messages &messages = SearchStore();
    TFindList hits;
    SearchMessages(messages, TMessageFindCriteria(), hits, {});
    TFindResultModel results;
    results.Fill(&hits, &messages);
    const int column = int(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        results.sort(column, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    state.counters["rows"] = results.rowCount();
    results.Clear();
}
BENCHMARK(BM_SortHits)->DenseRange(TFindResultModel::ColumnFrom, TFindResultModel::ColumnFolder)
    ->Unit(benchmark::kMillisecond);

} // namespace
