// The messages window's list and folder pages over a large message store:
// 5,000 short messages (160 characters of mixed scripts) in the Inbox of a
// tree of 20,000 entries. Filling the list, sorting it by each column,
// applying the type filter, filling "Deleted Items", repainting the rows in
// view (a frame is 16 ms) and filling the folder page of 200 folders.

#include "BenchMessages.h"
#include "BenchSmoke.h"

#include "services/messages/MessagesPhoneService.h"
#include "support/shell/FakeShellHost.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/Messages.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

using BenchMessages::AddEntry;
using BenchMessages::MixedScriptText;

constexpr qint32 FirstUserFolder = 0x10000;
// User folder ids run up from 0x10000, so even 200 of them end far below the first message id and
// the two ranges cannot meet.
constexpr qint32 FirstMessage = 0x100000;
// The smaller figure is for a run that only proves the benchmark works. Store() picks random
// parents from this same count, so it must match the number of folders created.
const int UserFolders = BenchSize(200, 20);

// The store, made once for the run.
T7650Messages &Store()
{
    static std::unique_ptr<T7650Messages> store;
    // Later callers share this store, so whatever one benchmark changes in it stays for the next.
    if (store)
        return *store;
    store = std::make_unique<T7650Messages>();
    T7650Messages &messages = *store;
    // The fixed seed gives every run the same texts, dates and parents, which keeps timings
    // comparable.
    QRandomGenerator random(42);
    BenchMessages::CreateFolders(messages, random, FirstUserFolder, UserFolders);
    qint32 id = FirstMessage;
    for (int i = 0; i < BenchSize(5000, 100); ++i) {
        TMessageData *sms = AddEntry(messages, id++, msgInboxId, mekMessage, mmkSms, MixedScriptText(random, 14));
        sms->Message.Body = MixedScriptText(random, 160);
        sms->Message.Description = sms->Message.Body.left(30);
        // A day number plus a fraction of a day: 43200 seconds adds 0.5. Dividing by 86400.0
        // rather than an integer keeps the fraction.
        sms->Message.Date = 39000 + random.bounded(2000) + random.bounded(86400) / 86400.0;
        sms->Message.Size = 160;
        sms->Message.UnreadFlag = i % 7 == 0;
        // Marks 200 of the 5,000 Inbox messages, or 4 of 100 in the small run.
        if (i % 25 == 0)
            sms->FolderKind = mfkDeleted;
    }
    // The rest of the tree: messages of other kinds in the user folders,
    // some marked deleted, and attachments under them.
    const int mtms[] = {mmkMms, mmkPop3, mmkBio, mmkInfrared};
    // The limit counts folders and attachments too. A pass may add two entries, so the store can
    // end one above it.
    while (messages.GetCount() < BenchSize(20000, 400)) {
        const qint32 folder = FirstUserFolder + int(random.bounded(UserFolders));
        TMessageData *message =
            AddEntry(messages, id++, folder, mekMessage, mtms[random.bounded(4)], MixedScriptText(random, 10));
        message->Message.Size = int(random.bounded(20000));
        if (random.bounded(30) == 0)
            message->FolderKind = mfkDeleted;
        // The attachment takes the next id from the same counter, and its parent is the message
        // just added.
        if (random.bounded(2) == 0)
            AddEntry(messages, id++, message->Message.Id, mekAttachment, mmkMms, QStringLiteral("part.jpg"));
    }
    return messages;
}

struct TBenchWindow
{
    // Declared before the form, which is built on it and so must also be destroyed first.
    TFakeShellHost host;
    TMessagesForm form{host};

    // A negative filter selects the folder page and is stored as 0; other values select the list
    // page and are passed on unchanged.
    TBenchWindow(int filter, qint32 folder)
    {
        form.resize(883, 578);
        form.show();
        form.Messages = &Store();
        form.SetViewPage(filter < 0 ? 0 : 1);
        form.FolderFilter = filter < 0 ? 0 : filter;
        form.FolderId = folder;
        // Handles the events left by showing and resizing now, so that they don't fall into the
        // first timed pass.
        QApplication::processEvents();
    }
};

void BM_FillMessages(benchmark::State &state)
{
    TBenchWindow window(4, msgInboxId);
    for (auto _ : state)
        window.form.FillMessages(true);
    state.counters["rows"] = window.form.MessageRows()->rowCount();
}
BENCHMARK(BM_FillMessages)->Unit(benchmark::kMillisecond);

void BM_MessagesSortColumn(benchmark::State &state)
{
    TBenchWindow window(4, msgInboxId);
    window.form.FillMessages(true);
    const int column = int(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        window.form.MessageRows()->Sort(column, order);
        // Reversing the order makes each further pass rearrange the rows instead of sorting a list
        // already in order.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
// The range includes both ends, giving one run for each of columns 0 to 5.
BENCHMARK(BM_MessagesSortColumn)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State &state)
{
    TBenchWindow window(4, msgInboxId);
    window.form.FillMessages(true);
    QAction *sms = window.form.Action("ShowSMSItem");
    for (auto _ : state) {
        // Flipping the check each time gives every pass a changed filter to apply, so the result
        // averages both directions.
        sms->setChecked(!sms->isChecked());
        window.form.ApplyMessageFilter();
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

void BM_FillDeletedItems(benchmark::State &state)
{
    TBenchWindow window(1024, msgLocalServiceId);
    for (auto _ : state)
        window.form.FillMessages(true);
    state.counters["rows"] = window.form.MessageRows()->rowCount();
}
BENCHMARK(BM_FillDeletedItems)->Unit(benchmark::kMillisecond);

void BM_MessagesRepaintVisibleRows(benchmark::State &state)
{
    TBenchWindow window(4, msgInboxId);
    window.form.FillMessages(true);
    auto *grid = window.form.findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"));
    // repaint() paints before it returns, while update() would only queue a paint event and leave
    // the drawing outside the measurement.
    for (auto _ : state)
        grid->viewport()->repaint();
}
BENCHMARK(BM_MessagesRepaintVisibleRows)->Unit(benchmark::kMillisecond);

void BM_FillFolders(benchmark::State &state)
{
    // The -1 opens the folder page, whose fill is timed here.
    TBenchWindow window(-1, msgLocalServiceId);
    for (auto _ : state)
        window.form.FillFolders(true);
}
BENCHMARK(BM_FillFolders)->Unit(benchmark::kMillisecond);

} // namespace
