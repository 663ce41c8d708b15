// Deleting many messages in the messages window.
//
// - BM_MarkDeleted: "Delete" on 1,000 selected short messages of the Inbox
//   (of a tree of 5,000), which only marks them and moves them to "Deleted
//   items"; it should stay under 300 ms. "list_removals" counts the row
//   removals the list model announced: the rows leave in one.
// - BM_DeleteForGood: deleting 500 short messages for good on the simulated
//   phone, one request each, with the progress window. "max_gap_ms" is the
//   longest the event loop waited meanwhile (a 10 ms timer measures); it
//   should stay within 50 ms.

#include "BenchMessagesWindow.h"
#include "LoopGapMeter.h"

#include "options/OptionsModel.h"
#include "support/shell/ShellFakes.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

constexpr qint32 kFirstDeleted = 0x100000;
constexpr int kMarkedMessages = 1000;
constexpr int kTreeMessages = 5000;
constexpr int kDeletedForGood = 500;

TMessageData *AddDeleteBenchEntry(T7650Messages &messages, qint32 id, qint32 parent)
{
    TMessageData *added =
        BenchMessages::AddEntry(messages, id, parent, mekMessage, mmkSms, QStringLiteral("+35840%1").arg(id));
    added->Message.Body = QString(160, QChar(u'ж'));
    added->Message.Size = 160;
    added->Message.Date = 39000 + id % 1000 / 100.0;
    return added;
}

// The window over the Inbox of `messages` with every row selected.
struct TDeleteBenchWindow : BenchMessages::TInboxWindow
{
    TDeleteBenchWindow(T7650Messages &messages, IPhone &phone) : TInboxWindow(messages, phone)
    {
        form.ShowDeletedDialog = false;
        form.MessageList()->selectAll();
        QApplication::processEvents();
    }
};

void BM_MarkDeleted(benchmark::State &state)
{
    TEventLog log;
    TFakePhone phone(log, QStringLiteral("356789012345691"));
    int removals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        T7650Messages messages;
        messages.CreateStandardFolders();
        for (int i = 0; i < kTreeMessages; ++i)
            AddDeleteBenchEntry(messages, kFirstDeleted + i, i < kMarkedMessages ? msgInboxId : msgSentId);
        auto window = std::make_unique<TDeleteBenchWindow>(messages, phone);
        removals = 0;
        QObject::connect(window->form.MessageRows(), &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
        state.ResumeTiming();

        window->form.DeleteCommands().DeleteButtonClick(true);

        state.PauseTiming();
        if (window->form.MessageRows()->rowCount() != 0 || messages.CountDeletedItems() != kMarkedMessages) {
            state.SkipWithError("not every message went to Deleted items");
            break;
        }
        window.reset();
        state.ResumeTiming();
    }
    state.counters["list_removals"] = removals;
}
BENCHMARK(BM_MarkDeleted)->Unit(benchmark::kMillisecond);

// The Inbox of the simulated phone: the messages deleted for good.
PhoneDescription DeletePhone()
{
    QJsonArray entries;
    for (int i = 0; i < kDeletedForGood; ++i)
        entries.append(QJsonObject{{"id", kFirstDeleted + i}, {"parent", msgInboxId}, {"kind", "message"},
                                   {"mtm", "sms"}, {"body", "Deleted for good"}, {"details", "+358401"}});
    return PhoneDescription::FromJson(
        QJsonObject{{"identity", QJsonObject{{"imei", "356789012345692"}, {"model", "Nokia 6620"}}},
                    {"messages", QJsonObject{{"entries", entries}}}});
}

void BM_DeleteForGood(benchmark::State &state)
{
    BenchMessages::TSimLink<> simLink(DeletePhone());
    if (!simLink.Open()) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    TEventLog log;
    TFakePhone phone(log, QStringLiteral("356789012345692"));
    phone.Connected = true;
    const bool confirmBefore = OptionsModel().SMS.ConfirmMessageDeletion;
    OptionsModel().SMS.ConfirmMessageDeletion = false;
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        T7650Messages messages;
        messages.ModelNumber = 6620;
        messages.SetTransport(&simLink.link);
        messages.CreateStandardFolders();
        for (int i = 0; i < kDeletedForGood; ++i)
            AddDeleteBenchEntry(messages, kFirstDeleted + i, msgInboxId);
        auto window = std::make_unique<TDeleteBenchWindow>(messages, phone);
        state.ResumeTiming();

        gaps.Start();
        window->form.DeleteCommands().DeleteButtonClick(false);
        maxGap = std::max(maxGap, gaps.Stop());

        state.PauseTiming();
        if (window->form.MessageRows()->rowCount() != 0) {
            state.SkipWithError("not every message was deleted");
            break;
        }
        window.reset();
        messages.SetTransport(nullptr);
        state.ResumeTiming();
    }
    OptionsModel().SMS.ConfirmMessageDeletion = confirmBefore;
    simLink.Close();
    state.counters["max_gap_ms"] = double(maxGap);
}
BENCHMARK(BM_DeleteForGood)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
