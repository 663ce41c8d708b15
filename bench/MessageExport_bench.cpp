// The messages window's table export over a large folder: 5,000 short
// messages of 160 characters in mixed scripts (so the file is UTF-8), their
// table filled, and the whole CSV export with its progress events, which
// serve the event loop after every row. "max_gap_ms" is the longest the
// event loop waited meanwhile.

#include "BenchMessages.h"
#include "LoopGapMeter.h"

#include "windows/messages/MessageExportFakeContext.h"
#include "windows/messages/MessageTableExport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// With the field separator, the quote and the paragraph break, which the
// CSV writer must escape or replace.
QString MixedExportText(QRandomGenerator &random, int length)
{
    static const QString letters = BenchMessages::MixedScriptLetters() + QStringLiteral(u";\"\u2029");
    return BenchMessages::MixedScriptText(random, length, letters);
}

// The folder, made once for the run.
TMessageExportFakeContext &LargeFolder()
{
    static TMessageExportFakeContext *context = [] {
        auto *made = new TMessageExportFakeContext;
        QRandomGenerator random(42);
        const QDateTime start(QDate(2008, 1, 1), QTime(8, 0));
        for (int i = 0; i < 5000; ++i) {
            TMessageData &message = made->Add(mmkSms, MixedExportText(random, 14), start.addSecs(i * 600),
                                              MixedExportText(random, 160));
            message.Message.From = QStringLiteral("+49170%1").arg(1000000 + i);
        }
        return made;
    }();
    return *context;
}

void BM_FillExportData(benchmark::State &state)
{
    TMessageExportFakeContext &folder = LargeFolder();
    TMessageTableExport exports(folder, QStringLiteral("http://example.org/"));
    for (auto _ : state)
        exports.FillExportData(QStringLiteral(" "));
    state.counters["rows"] = exports.MemData.RecordCount();
}
BENCHMARK(BM_FillExportData)->Unit(benchmark::kMillisecond);

// Fill and write, as the menu item runs them after its dialog.
void BM_CsvExport(benchmark::State &state)
{
    TMessageExportFakeContext &folder = LargeFolder();
    TMessageTableExport exports(folder, QStringLiteral("http://example.org/"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    TLoopGapMeter meter;
    qint64 gap = 0;
    for (auto _ : state) {
        meter.Start();
        exports.ExportToFile(TMessageExportKind::CSV, path);
        gap = std::max(gap, meter.Stop());
    }
    state.counters["rows"] = exports.ExportedCount;
    state.counters["max_gap_ms"] = double(gap);
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

} // namespace
