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

#include "exchange/MemoryData.h"
#include "exchange/VASCIIExport.h"
#include "exchange/VDBFExport.h"
#include "exchange/VExcelExport.h"
#include "exchange/VHTMLExport.h"
#include "exchange/VRTFExport.h"
#include "exchange/VXMLExport.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using namespace Zandrel;

constexpr int RowCount = 10000;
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

void RunExport(benchmark::State &state, const std::function<std::unique_ptr<TVExport>()> &make, bool cyrillic)
{
    // The writers only read the table; the interface walks it.
    auto &table = const_cast<TMemoryData &>(Table(cyrillic));
    QTemporaryDir folder;
    std::unique_ptr<TVExport> exporter = make();
    exporter->SetDataset(&table);
    exporter->SetFileName(folder.filePath(QStringLiteral("table.out")));
    for (auto _ : state)
        exporter->Execute();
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

} // namespace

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
