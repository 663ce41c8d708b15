// Reducing a camera-sized picture for the viewer: the resampler's Mitchell
// and Lanczos3 filters beside Qt's own smooth scaling.

#include "BenchSmoke.h"
#include "shell/controls/Resample.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// A 4000 x 3000 picture with detail in every channel.
const QImage &Photo()
{
    static const QImage photo = [] {
        QImage image(BenchSize(4000, 640), BenchSize(3000, 480), QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y) {
            // Fetched anew for every row, because QImage pads rows to a multiple of four bytes and
            // the pixels need not be contiguous across rows.
            uchar *line = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                // The cast wraps modulo 256, giving repeating ramps: x = 40, y = 0 yields 280,
                // stored as 24.
                line[3 * x] = uchar(x * 7 + y);
                line[3 * x + 1] = uchar((x ^ y) & 0xff);
                line[3 * x + 2] = uchar(y * 3);
            }
        }
        return image;
    }();
    return photo;
}

// Both target sizes keep the 4:3 shape of the matching photo size, so the reduction does not
// distort.
const QSize Target = BenchSize(QSize(1024, 768), QSize(320, 240));

void ResampleFilter(benchmark::State &state, TANStretchFilter filter)
{
    const QImage &photo = Photo();
    const TStretchFilterEntry &entry = StretchFilter(filter);
    for (auto _ : state) {
        QImage out = Resample(photo, Target, entry.Filter, entry.Support);
        // constBits reads the pixels without the deep copy that bits could trigger on a shared
        // image.
        benchmark::DoNotOptimize(out.constBits());
    }
}

void ResampleMitchell(benchmark::State &state)
{
    ResampleFilter(state, sfMitchell);
}

void ResampleLanczos3(benchmark::State &state)
{
    ResampleFilter(state, sfLanczos3);
}

void QtSmoothScaled(benchmark::State &state)
{
    const QImage &photo = Photo();
    for (auto _ : state) {
        // Ignoring the aspect ratio makes the result exactly Target in size, the size also asked
        // of Resample.
        QImage out = photo.scaled(Target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}


BENCHMARK(ResampleMitchell)->Unit(benchmark::kMillisecond);
BENCHMARK(ResampleLanczos3)->Unit(benchmark::kMillisecond);
BENCHMARK(QtSmoothScaled)->Unit(benchmark::kMillisecond);

} // namespace
