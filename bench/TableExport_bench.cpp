// The table writers on a window-sized table: 10,000 rows of 20 text columns
// (names, numbers, addresses of 8 to 30 characters) and a date, written to
// a file through the atomic save, one benchmark per writer and kind. The
// fixed-width text includes its measuring pass, every text kind its first
// pass that decides the encoding. "Latin" tables stay Windows-1252; the
// "Cyrillic" one (a Cyrillic name in the last row) is written in UTF-8, so
// its first pass reads every row. The sheet, RTF and HTML writers run on
// the same 21 columns; the RTF document holds its body in memory and writes
// it once, the HTML page decides its encoding by a first pass too.
// "per_row" is the time per row.
//
// The peer: Python's csv writer putting the same rows (the same texts, the
// dates as the default date format writes them) into a Windows-1252 file,
// timed inside Python over the writing alone, the middle of three runs made
// when the program starts. "of_python" is each export's time against it
// (target: at most 1.5 for CSV, RTF, HTML and XML); "of_python_cpu" the
// same of processor time, which a busy machine disturbs less.
#include "BenchSmoke.h"

#include "exchange/tables/MemoryData.h"
#include "exchange/tables/VASCIIExport.h"
#include "exchange/tables/VDBFExport.h"
#include "exchange/tables/VExcelExport.h"
#include "exchange/tables/VHTMLExport.h"
#include "exchange/tables/VRTFExport.h"
#include "exchange/tables/VXMLExport.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using namespace Zandrel;

const int RowCount = BenchSize(10000, 100);
constexpr int TextColumns = 20;

// Made once per program: the windows fill their table before exporting.
const TMemoryData &Table(bool cyrillic)
{
    const auto make = [](bool withCyrillic) {
        auto table = std::make_unique<TMemoryData>();
        for (int c = 0; c < TextColumns; ++c)
            table->AddField(QStringLiteral("Text%1").arg(c), TFieldType::ftString, 40);
        table->AddField(QStringLiteral("Day"), TFieldType::ftDate);
        for (int r = 0; r < RowCount; ++r) {
            table->Append();
            for (int c = 0; c < TextColumns; ++c) {
                const QString text = QStringLiteral("Row %1, column %2; Müller & \"Co\"").arg(r).arg(c);
                table->SetValue(c, text.left(8 + (r * 7 + c * 3) % 23));
            }
            table->SetValue(TextColumns, QDate(2000, 1, 1).addDays(r));
        }
        if (withCyrillic)
            table->SetValue(0, QString::fromUtf8("Иван Петров"));
        table->First();
        return table;
    };
    static const std::unique_ptr<TMemoryData> latin = make(false);
    static const std::unique_ptr<TMemoryData> withCyrillic = make(true);
    return cyrillic ? *withCyrillic : *latin;
}

struct TPythonPeerTimes
{
    double Seconds = 0;    // 0 when Python could not be run
    double CpuSeconds = 0;
};

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The peer's writing time, each the middle of three runs; none in a run
// that only proves the writers work.
TPythonPeerTimes PythonCsvTimes()
{
    static const TPythonPeerTimes times = [] {
        if (IsBenchSmokeRun())
            return TPythonPeerTimes{};
        const QString script = QStringLiteral(R"(
import csv, datetime, os, sys, tempfile, time
rows = []
for r in range(%1):
    row = []
    for c in range(%2):
        text = 'Row %d, column %d; M\u00fcller & "Co"' % (r, c)
        row.append(text[:8 + (r * 7 + c * 3) % 23])
    row.append((datetime.date(2000, 1, 1) + datetime.timedelta(days=r)).strftime('%d.%m.%Y'))
    rows.append(row)
header = ['Text%d' % c for c in range(%2)] + ['Day']
with tempfile.TemporaryDirectory() as folder:
    start = time.perf_counter()
    cpu = time.process_time()
    with open(os.path.join(folder, 'table.csv'), 'w', newline='', encoding='cp1252') as f:
        writer = csv.writer(f, delimiter=';')
        writer.writerow(header)
        writer.writerows(rows)
    sys.stdout.write('%r %r' % (time.perf_counter() - start, time.process_time() - cpu))
)")
                                   .arg(RowCount)
                                   .arg(TextColumns);
        std::vector<double> runs;
        std::vector<double> cpuRuns;
        for (int run = 0; run < 3; ++run) {
            QProcess python;
            python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
            if (!python.waitForFinished(120000) || python.exitCode() != 0)
                return TPythonPeerTimes{};
            const QList<QByteArray> told = python.readAllStandardOutput().trimmed().split(' ');
            if (told.size() != 2)
                return TPythonPeerTimes{};
            runs.push_back(told[0].toDouble());
            cpuRuns.push_back(told[1].toDouble());
        }
        std::sort(runs.begin(), runs.end());
        std::sort(cpuRuns.begin(), cpuRuns.end());
        return TPythonPeerTimes{runs[1], cpuRuns[1]};
    }();
    return times;
}

void RunExport(benchmark::State &state, const std::function<std::unique_ptr<TVExport>()> &make, bool cyrillic)
{
    // The writers only read the table; the interface walks it.
    auto &table = const_cast<TMemoryData &>(Table(cyrillic));
    QTemporaryDir folder;
    std::unique_ptr<TVExport> exporter = make();
    exporter->SetDataset(&table);
    exporter->SetFileName(folder.filePath(QStringLiteral("table.out")));
    const TPythonPeerTimes python = PythonCsvTimes();
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        exporter->Execute();
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (python.Seconds > 0 && python.CpuSeconds > 0) {
        state.counters["of_python"] = seconds / double(state.iterations()) / python.Seconds;
        state.counters["of_python_cpu"] = cpuSeconds / double(state.iterations()) / python.CpuSeconds;
    }
    state.counters["per_row"] =
        benchmark::Counter(double(RowCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(QFileInfo(exporter->FileName()).size());
}

std::function<std::unique_ptr<TVExport>()> Ascii(TASCIIExportType type, int spacing = 1)
{
    return [type, spacing] {
        auto exporter = std::make_unique<TVASCIIExport>();
        exporter->SetExportType(type);
        exporter->TxtOptions().SetSpacing(spacing);
        return std::unique_ptr<TVExport>(std::move(exporter));
    };
}

void FixedText(benchmark::State &state) { RunExport(state, Ascii(TASCIIExportType::etTxt), false); }
void TabText(benchmark::State &state) { RunExport(state, Ascii(TASCIIExportType::etTxt, 0), false); }
void Csv(benchmark::State &state) { RunExport(state, Ascii(TASCIIExportType::etCSV), false); }
void CsvCyrillic(benchmark::State &state) { RunExport(state, Ascii(TASCIIExportType::etCSV), true); }
void Dif(benchmark::State &state) { RunExport(state, Ascii(TASCIIExportType::etDIF), false); }
void Sylk(benchmark::State &state) { RunExport(state, Ascii(TASCIIExportType::etSYLK), false); }
void Xml(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVXMLExport>()); }, false);
}
void XmlCyrillic(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVXMLExport>()); }, true);
}
void Dbf(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVDBFExport>()); }, false);
}

void Xls(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVExcelExport>()); }, false);
}
void Rtf(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVRTFExport>()); }, false);
}
void RtfCyrillic(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVRTFExport>()); }, true);
}
void Html(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVHTMLExport>()); }, false);
}
void HtmlCyrillic(benchmark::State &state)
{
    RunExport(state, [] { return std::unique_ptr<TVExport>(std::make_unique<TVHTMLExport>()); }, true);
}


BENCHMARK(FixedText)->Unit(benchmark::kMillisecond);
BENCHMARK(TabText)->Unit(benchmark::kMillisecond);
BENCHMARK(Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(CsvCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK(Dif)->Unit(benchmark::kMillisecond);
BENCHMARK(Sylk)->Unit(benchmark::kMillisecond);
BENCHMARK(Xml)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK(Dbf)->Unit(benchmark::kMillisecond);
BENCHMARK(Xls)->Unit(benchmark::kMillisecond);
BENCHMARK(Rtf)->Unit(benchmark::kMillisecond);
BENCHMARK(RtfCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK(Html)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlCyrillic)->Unit(benchmark::kMillisecond);

} // namespace
