// The two-pass resampler and its filters. All weights and sums are single
// precision. Each pass rounds to bytes, as the intermediate picture is a
// 24-bit picture too.

#include "shell/controls/Resample.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace {

float BoxFilter(float x)
{
    return x > -0.5f && x <= 0.5f ? 1.0f : 0.0f;
}

float TriangleFilter(float x)
{
    const float t = std::fabs(x);
    return t < 1.0f ? 1.0f - t : 0.0f;
}

float HermiteFilter(float x)
{
    const float t = std::fabs(x);
    return t < 1.0f ? (2.0f * t - 3.0f) * t * t + 1.0f : 0.0f;
}

float BellFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 0.5f)
        return 0.75f - t * t;
    if (t < 1.5f) {
        const float u = t - 1.5f;
        return 0.5f * u * u;
    }
    return 0.0f;
}

float SplineFilter(float x)
{
    const float t = std::fabs(x);
    if (t < 1.0f)
        return 0.5f * t * t * t - t * t + 2.0f / 3.0f;
    if (t < 2.0f) {
        const float u = 2.0f - t;
        return u * u * u / 6.0f;
    }
    return 0.0f;
}

float Sinc(float u)
{
    if (u == 0.0f)
        return 1.0f;
    const float a = u * std::numbers::pi_v<float>;
    return std::sin(a) / a;
}

float Lanczos3Filter(float x)
{
    const float t = std::fabs(x);
    return t < 3.0f ? Sinc(t) * Sinc(t / 3.0f) : 0.0f;
}

// B = C = 1/3.
float MitchellFilter(float x)
{
    const float t = std::fabs(x);
    const float t2 = t * t;
    if (t < 1.0f)
        return (7.0f * t * t2 - 12.0f * t2 + 16.0f / 3.0f) / 6.0f;
    if (t < 2.0f)
        return (-(7.0f / 3.0f) * t * t2 + 12.0f * t2 - 20.0f * t + 32.0f / 3.0f) / 6.0f;
    return 0.0f;
}

const TStretchFilterEntry Filters[] = {
    {"Box", BoxFilter, 0.5f},         {"Triangle", TriangleFilter, 1.0f},
    {"Hermite", HermiteFilter, 1.0f}, {"Bell", BellFilter, 1.5f},
    {"B-Spline", SplineFilter, 2.0f}, {"Lanczos3", Lanczos3Filter, 3.0f},
    {"Mitchell", MitchellFilter, 2.0f},
};

// The taps of every destination pixel along one axis, in one pool: the
// taps of pixel i are [Start[i], Start[i + 1]). Offset is the source index
// times the distance between neighbouring samples.
struct TTapList
{
    std::vector<int> Start;
    std::vector<int> Offset;
    std::vector<float> Weight;
};

// Samples outside the picture mirror it. A narrow source can put a sample
// further out than one reflection reaches; it takes the nearest edge.
int Mirror(int j, int length)
{
    if (j < 0)
        j = -j;
    else if (j >= length)
        j = 2 * length - j - 1;
    return std::clamp(j, 0, length - 1);
}

TTapList MakeTaps(int destination, int source, TFilterFunction filter, float support, int stride)
{
    // A one-pixel side has no span to divide: (n - 1) would give a zero
    // scale and endless or NaN bounds.
    const float scale = destination == 1 || source == 1 ? float(destination) / float(source)
                                                        : float(destination - 1) / float(source - 1);
    const bool enlarging = scale >= 1.0f;
    const float radius = enlarging ? support : support / scale;

    TTapList taps;
    taps.Start.reserve(destination + 1);
    const std::size_t estimate = std::size_t(destination) * std::size_t(2 * std::ceil(radius) + 1);
    taps.Offset.reserve(estimate);
    taps.Weight.reserve(estimate);
    for (int i = 0; i < destination; ++i) {
        taps.Start.push_back(int(taps.Offset.size()));
        const float center = float(i) / scale;
        const int left = int(std::floor(center - radius));
        const int right = int(std::ceil(center + radius));
        for (int j = left; j <= right; ++j) {
            const float distance = center - float(j);
            const float weight = enlarging ? filter(distance) : filter(distance * scale) * scale;
            if (weight == 0.0f)
                continue;
            taps.Offset.push_back(Mirror(j, source) * stride);
            taps.Weight.push_back(weight);
        }
    }
    taps.Start.push_back(int(taps.Offset.size()));
    return taps;
}

uchar ToByte(float value)
{
    // lrintf rounds to nearest, halves to even, under the default mode.
    const long rounded = std::lrintf(value);
    return uchar(std::clamp(rounded, 0L, 255L));
}

} // namespace

const TStretchFilterEntry &StretchFilter(TANStretchFilter filter)
{
    return Filters[std::clamp(int(filter), int(sfBox), int(sfMitchell))];
}

QString StretchFilterName(TANStretchFilter filter)
{
    return QString::fromLatin1(StretchFilter(filter).Name);
}

void Resample(const QImage &source, QImage &destination, TFilterFunction filter, float support)
{
    if (source.isNull() || source.width() < 1 || source.height() < 1)
        throw EResampleError(QCoreApplication::translate("Resample", "Source bitmap too small"));
    const QImage input = source.format() == QImage::Format_RGB888 ? source
                                                                  : source.convertToFormat(QImage::Format_RGB888);
    if (destination.format() != QImage::Format_RGB888)
        destination = QImage(destination.size(), QImage::Format_RGB888);
    const int sw = input.width();
    const int sh = input.height();
    const int dw = destination.width();
    const int dh = destination.height();
    if (dw < 1 || dh < 1)
        return;
    if (input.isNull() || destination.isNull())
        throw std::bad_alloc();

    // Rows: source rows widened or narrowed into the work picture (dw x sh).
    const std::size_t workStride = std::size_t(dw) * 3;
    std::vector<uchar> work(workStride * std::size_t(sh));
    {
        const TTapList taps = MakeTaps(dw, sw, filter, support, 3);
        std::vector<float> row(std::size_t(sw) * 3);
        for (int y = 0; y < sh; ++y) {
            const uchar *in = input.constScanLine(y);
            std::copy(in, in + row.size(), row.begin());
            uchar *out = work.data() + workStride * y;
            for (int i = 0; i < dw; ++i) {
                float r = 0, g = 0, b = 0;
                for (int t = taps.Start[i]; t < taps.Start[i + 1]; ++t) {
                    const float *p = row.data() + taps.Offset[t];
                    const float w = taps.Weight[t];
                    r += w * p[0];
                    g += w * p[1];
                    b += w * p[2];
                }
                out[3 * i] = ToByte(r);
                out[3 * i + 1] = ToByte(g);
                out[3 * i + 2] = ToByte(b);
            }
        }
    }

    // Columns: each destination pixel sums its column's taps in the same
    // order; going row by row keeps the reads contiguous.
    const TTapList taps = MakeTaps(dh, sh, filter, support, 1);
    std::vector<float> sum(workStride);
    for (int y = 0; y < dh; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int t = taps.Start[y]; t < taps.Start[y + 1]; ++t) {
            const uchar *in = work.data() + workStride * std::size_t(taps.Offset[t]);
            const float w = taps.Weight[t];
            for (std::size_t k = 0; k < workStride; ++k)
                sum[k] += w * float(in[k]);
        }
        uchar *out = destination.scanLine(y);
        for (std::size_t k = 0; k < workStride; ++k)
            out[k] = ToByte(sum[k]);
    }
}

QImage Resample(const QImage &source, QSize size, TFilterFunction filter, float support)
{
    QImage destination(size, QImage::Format_RGB888);
    Resample(source, destination, filter, support);
    return destination;
}
