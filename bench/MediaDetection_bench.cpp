// The gallery's thumbnail list: telling and loading a thousand small JPEG
// thumbnails from memory (aim: under 500 ms), and the kind of a hundred
// thousand file names by extension (aim: under 50 ms).

#include "BenchSmoke.h"
#include "link/media/MediaDetection.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// 1,000 different 96 x 96 JPEG pictures, as the phone keeps its thumbnails.
const QList<QByteArray> &Thumbnails()
{
    // Built once, on the first call, and kept for the rest of the process; later calls return the
    // same list without encoding again.
    static const QList<QByteArray> thumbnails = [] {
        QList<QByteArray> list;
        for (int i = 0; i < BenchSize(1000, 50); ++i) {
            QImage image(96, 96, QImage::Format_RGB32);
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 96; ++x)
                    image.setPixel(x, y, qRgb((x * 3 + i) & 0xff, (y * 5 + i * 7) & 0xff, (x ^ y) & 0xff));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 80);
            list.append(bytes);
        }
        return list;
    }();
    return thumbnails;
}

void DetectAndLoadThousandThumbnails(benchmark::State &state)
{
    // Fetched before the loop so that drawing and encoding the pictures stay out of the measured
    // time.
    const QList<QByteArray> &thumbnails = Thumbnails();
    for (auto _ : state) {
        for (const QByteArray &bytes : thumbnails) {
            // A new buffer for each picture starts reading at byte 0. The data is set before
            // opening because QBuffer ignores setData while it is open.
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            bool animated = false;
            int width = 0, height = 0;
            const QImage image = LoadImageFromStream(&buffer, animated, width, height);
            // constBits reads the pixels without detaching the image, so no deep copy is added to
            // the time.
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * thumbnails.size());
}

void MediaKindOfHundredThousandNames(benchmark::State &state)
{
    static const char *const extensions[] = {".jpg", ".MP3", ".3gp", ".txt", ".Gif", ".amr", "", ".sis"};
    QStringList names;
    // The endings take turns and mix upper and lower case: i = 9 gives 9 % 8 = 1, so
    // "Picture9.MP3".
    for (int i = 0; i < BenchSize(100000, 1000); ++i)
        names.append(QStringLiteral("C:\\Data\\Images\\Picture%1").arg(i) + QLatin1String(extensions[i % 8]));
    for (auto _ : state) {
        int images = 0;
        for (const QString &name : names)
            images += GetMediaKind(name) == mkImage;
        // Using the sum keeps the compiler from dropping the calls whose results feed it.
        benchmark::DoNotOptimize(images);
    }
    // Passes times names, from which the library reports names per second.
    state.SetItemsProcessed(state.iterations() * names.size());
}


BENCHMARK(DetectAndLoadThousandThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(MediaKindOfHundredThousandNames)->Unit(benchmark::kMillisecond);

} // namespace
