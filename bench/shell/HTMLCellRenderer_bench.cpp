// The cell HTML's layout over long texts, on an image canvas of a known font.
//
// - BM_LayLongNote: a 30,000-word note from a file, hardly any tags, in a
//   cell 120 pixels wide, laid out with link checks; should stay under 1 s.
// - BM_MeasureMarkers: 50,000 unknown markers and nothing else, measured
//   only; should stay under 1 s.

#include "shell/controls/HTMLCellRenderer.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

struct TBenchCell
{
    QImage Device{400, 200, QImage::Format_ARGB32};
    THTMLCanvas Canvas;

    TBenchCell()
    {
        Device.fill(Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        Canvas.Font = font;
        Canvas.FontColor = QColor(10, 20, 30);
        Canvas.BrushColor = QColor(250, 240, 230);
        Canvas.Device = &Device;
    }

    THTMLDrawResult Lay(const QString &markup, const THTMLDrawSettings &settings, QRect rect)
    {
        THTMLDrawResult result;
        HTMLLayoutW(Canvas, markup, rect, settings, result);
        return result;
    }
};

void BM_LayLongNote(benchmark::State &state)
{
    TBenchCell cell;
    QString note;
    for (int i = 0; i < 30000; ++i)
        note += QStringLiteral("word%1 ").arg(i % 97);
    note += QStringLiteral("<B>end</B>");
    THTMLDrawSettings settings;
    settings.CheckLinks = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(cell.Lay(note, settings, QRect(0, 0, 120, 100)).YSize);
}
BENCHMARK(BM_LayLongNote)->Unit(benchmark::kMillisecond);

void BM_MeasureMarkers(benchmark::State &state)
{
    TBenchCell cell;
    const QString markers = QStringLiteral("<#x>").repeated(50000);
    THTMLDrawSettings settings;
    settings.MeasureOnly = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(cell.Lay(markers, settings, QRect(0, 0, 1 << 20, 100)).XSize);
}
BENCHMARK(BM_MeasureMarkers)->Unit(benchmark::kMillisecond);

} // namespace
