// The messages window reading from the simulated phone and showing what it
// read.
//
// - BM_ReadMessages: "Read selected messages" on 200 multimedia messages
//   (20 for a quick look) with two 20 KB parts each, the window shown.
//   "max_gap_ms" is the longest the event loop waited meanwhile (a 10 ms
//   timer measures); it should stay within 50 ms. The older phones' file
//   transfer waits 30 ms after each 1 KB block, so the read of 200 takes
//   minutes; the waits serve the event loop.
// - BM_ShowFocusedSms: focusing another short message of an Inbox of 5,000,
//   which shows it below the list; each should take well under a frame
//   (16 ms).

#include "BenchSmoke.h"
#include "BenchMessagesWindow.h"
#include "LoopGapMeter.h"

#include "support/shell/ShellFakes.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageReadCommands.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

using BenchMessages::AddEntry;

constexpr int kMostReadMessages = 200;
// The older phones' transfer waits after each 1 KB block: a run that only
// proves the benchmark works reads parts of two blocks.
const int kPartBytes = BenchSize(20 * 1024, 2 * 1024);
constexpr qint32 kFirstRead = 0x100000;
constexpr int kInboxSize = 5000;

QString PartFolder(qint32 id)
{
    return QStringLiteral("C:\\System\\Mail\\%1_F\\").arg(id, 8, 16, QLatin1Char('0'));
}

// 200 multimedia messages in the Inbox, each with two parts as files.
PhoneDescription ReadPhone()
{
    QJsonArray entries;
    for (int i = 0; i < kMostReadMessages; ++i) {
        const qint32 id = kFirstRead + 3 * i;
        entries.append(QJsonObject{{"id", id}, {"parent", msgInboxId}, {"kind", "message"}, {"mtm", "mms"},
                                   {"description", QStringLiteral("Message %1").arg(i)}, {"details", "+358401"}});
        for (int part = 1; part <= 2; ++part)
            entries.append(QJsonObject{{"id", id + part}, {"parent", id}, {"kind", "attachment"}, {"mtm", "mms"},
                                       {"details", QStringLiteral("part%1.jpg").arg(part)},
                                       {"folder", PartFolder(id)}, {"mimeType", "image/jpeg"},
                                       {"size", kPartBytes}});
    }
    PhoneDescription phone = PhoneDescription::FromJson(
        QJsonObject{{"identity", QJsonObject{{"imei", "356789012345681"}, {"model", "Nokia 6620"}}},
                    {"messages", QJsonObject{{"entries", entries}}}});
    for (int i = 0; i < kMostReadMessages; ++i) {
        const qint32 id = kFirstRead + 3 * i;
        for (int part = 1; part <= 2; ++part) {
            PhoneFile file;
            file.path = PartFolder(id) + QStringLiteral("part%1.jpg").arg(part);
            file.data = QByteArray(kPartBytes, char('a' + part));
            file.modified = QDateTime(QDate(2007, 6, 1), QTime(12, 0));
            phone.files.append(file);
        }
    }
    return phone;
}

void BM_ReadMessages(benchmark::State &state)
{
    // Each message's parts cross a paced line: a run that only proves the
    // benchmark works reads two.
    const int kReadMessages = BenchSize(int(state.range(0)), 2);
    BenchMessages::TSimLink<> simLink(ReadPhone());
    if (!simLink.Open()) {
        state.SkipWithError("no link to the simulator");
        return;
    }
    TEventLog log;
    TFakePhone phone(log, QStringLiteral("356789012345681"));
    phone.Connected = true;
    QTemporaryDir dir;
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    qint64 totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        T7650Messages messages;
        messages.ModelNumber = 6620;
        messages.DataDir = dir.path();
        messages.System = &simLink.sys;
        messages.SetTransport(&simLink.link);
        messages.CreateStandardFolders();
        QList<TMessageData *> list;
        for (int i = 0; i < kReadMessages; ++i)
            list.append(AddEntry(messages, kFirstRead + 3 * i, msgInboxId, mekMessage, mmkMms));
        auto window = std::make_unique<BenchMessages::TInboxWindow>(messages, phone);
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        gaps.Start();
        window->form.ReadCommands().ReadMessages(list);
        maxGap = std::max(maxGap, gaps.Stop());
        totalMs += clock.elapsed();

        state.PauseTiming();
        int fetched = 0;
        for (int i = 0; i < messages.GetCount(); ++i) {
            const TMessageData *entry = messages.GetEntry(i);
            fetched += entry->Message.GetEntryKind() == mekAttachment && !entry->Message.LocalFile.isEmpty();
        }
        if (fetched != 2 * kReadMessages) {
            state.SkipWithError("not every part was fetched");
            break;
        }
        window.reset();
        messages.SetTransport(nullptr);
        state.ResumeTiming();
    }
    simLink.Close();
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["ms_per_message"] = double(totalMs) / double(state.iterations()) / kReadMessages;
}
BENCHMARK(BM_ReadMessages)->Arg(20)->Arg(kMostReadMessages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ShowFocusedSms(benchmark::State &state)
{
    T7650Messages messages;
    messages.CreateStandardFolders();
    for (int i = 0; i < kInboxSize; ++i) {
        TMessageData *sms = AddEntry(messages, 0x200000 + i, msgInboxId, mekMessage, mmkSms);
        sms->Message.Details = QStringLiteral("+35840%1").arg(i);
        sms->Message.From = sms->Message.Details;
        sms->Message.Body = QString(160, QChar(u'ж'));
        sms->Message.Size = 160;
        sms->Message.Date = 39000 + i / 100.0;
    }
    TEventLog log;
    TFakePhone phone(log, QStringLiteral("356789012345682"));
    BenchMessages::TInboxWindow window(messages, phone);
    TMessageListView *list = window.form.MessageList();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 2;
        list->setCurrentIndex(window.form.MessageRows()->index(2500 + row, TMessageListModel::ColumnDescription));
    }
}
BENCHMARK(BM_ShowFocusedSms)->Unit(benchmark::kMillisecond);

} // namespace
