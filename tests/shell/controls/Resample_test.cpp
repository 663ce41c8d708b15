// The resampler: its filters, both passes, one-pixel sides, flat colours,
// clamping and a source with nothing to sample.

#include "shell/controls/Resample.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A one-row (or one-column) grey picture of the given levels.
QImage Strip(const std::vector<int> &levels, bool vertical = false)
{
    const int n = int(levels.size());
    QImage image(vertical ? 1 : n, vertical ? n : 1, QImage::Format_RGB888);
    for (int i = 0; i < n; ++i)
        image.setPixelColor(vertical ? 0 : i, vertical ? i : 0, QColor(levels[i], levels[i], levels[i]));
    return image;
}

std::vector<int> Levels(const QImage &image, bool vertical = false)
{
    std::vector<int> levels;
    const int n = vertical ? image.height() : image.width();
    for (int i = 0; i < n; ++i) {
        const QColor c = image.pixelColor(vertical ? 0 : i, vertical ? i : 0);
        EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << "pixel " << i;
        levels.push_back(c.red());
    }
    return levels;
}

const TStretchFilterEntry &Filter(TANStretchFilter filter)
{
    return StretchFilter(filter);
}

} // namespace

TEST(Resample, FilterTable)
{
    const struct
    {
        TANStretchFilter Filter;
        const char *Name;
        float Support;
        float AtZero;
    } cases[] = {
        {sfBox, "Box", 0.5f, 1.0f},
        {sfTriangle, "Triangle", 1.0f, 1.0f},
        {sfHermite, "Hermite", 1.0f, 1.0f},
        {sfBell, "Bell", 1.5f, 0.75f},
        {sfSpline, "B-Spline", 2.0f, 2.0f / 3.0f},
        {sfLanczos3, "Lanczos3", 3.0f, 1.0f},
        {sfMitchell, "Mitchell", 2.0f, 8.0f / 9.0f},
    };
    for (const auto &c : cases) {
        const TStretchFilterEntry &entry = Filter(c.Filter);
        EXPECT_EQ(StretchFilterName(c.Filter), QLatin1String(c.Name));
        EXPECT_EQ(entry.Support, c.Support) << c.Name;
        EXPECT_FLOAT_EQ(entry.Filter(0.0f), c.AtZero) << c.Name;
        // Nothing at or beyond the support, either side; even.
        EXPECT_EQ(entry.Filter(c.Support + 0.01f), 0.0f) << c.Name;
        EXPECT_EQ(entry.Filter(-c.Support - 0.01f), 0.0f) << c.Name;
        EXPECT_EQ(entry.Filter(3.5f), 0.0f) << c.Name;
        EXPECT_FLOAT_EQ(entry.Filter(0.3f), entry.Filter(-0.3f)) << c.Name;
        // All but Lanczos3 add up to one at any phase: a flat colour stays
        // flat when the picture grows.
        if (c.Filter != sfLanczos3) {
            for (const float phase : {0.0f, 0.25f, 0.5f, 0.7f}) {
                float sum = 0;
                for (int j = -4; j <= 4; ++j)
                    sum += entry.Filter(phase - float(j));
                EXPECT_NEAR(sum, 1.0f, 1e-5f) << c.Name << " at phase " << phase;
            }
        }
    }
    // The box's edges: the left one is out, the right one in.
    EXPECT_EQ(Filter(sfBox).Filter(-0.5f), 0.0f);
    EXPECT_EQ(Filter(sfBox).Filter(0.5f), 1.0f);
    // Lanczos3 at its own zero crossings and half-way.
    EXPECT_NEAR(Filter(sfLanczos3).Filter(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Filter(sfLanczos3).Filter(0.5f), 0.6079271f, 1e-5f);
    // Mitchell's negative lobe.
    EXPECT_NEAR(Filter(sfMitchell).Filter(1.5f), -0.0347222f, 1e-6f);
}

TEST(Resample, RowsAndColumnsOfKnownLevels)
{
    const struct
    {
        const char *Name;
        TANStretchFilter Filter;
        std::vector<int> Source;
        int Size;
        std::vector<int> Expected;
    } cases[] = {
        // Widened: scale (7 - 1) / (4 - 1) = 2, every other pixel half-way.
        {"triangle widened", sfTriangle, {0, 100, 200, 50}, 7, {0, 50, 100, 150, 200, 125, 50}},
        // One destination pixel: scale 1 / 4, centred on the first source
        // pixel, the taps beyond the left edge mirrored back in.
        {"triangle to one pixel", sfTriangle, {0, 100, 200, 50}, 1, {94}},
        {"box to one pixel", sfBox, {100, 60}, 1, {80}},
        // The same length: the box copies, the triangle keeps whole taps.
        {"box same size", sfBox, {7, 99, 250, 0, 31}, 5, {7, 99, 250, 0, 31}},
        {"triangle same size", sfTriangle, {7, 99, 250, 0, 31}, 5, {7, 99, 250, 0, 31}},
        // One source pixel: scale = destination / 1.
        {"one pixel widened", sfMitchell, {90}, 5, {90, 90, 90, 90, 90}},
        {"one pixel kept", sfTriangle, {90}, 1, {90}},
    };
    for (const auto &c : cases) {
        for (const bool vertical : {false, true}) {
            const QImage source = Strip(c.Source, vertical);
            const QSize size = vertical ? QSize(1, c.Size) : QSize(c.Size, 1);
            const TStretchFilterEntry &filter = Filter(c.Filter);
            const QImage out = Resample(source, size, filter.Filter, filter.Support);
            ASSERT_EQ(out.size(), size) << c.Name;
            EXPECT_EQ(out.format(), QImage::Format_RGB888);
            EXPECT_EQ(Levels(out, vertical), c.Expected) << c.Name << (vertical ? " (columns)" : " (rows)");
        }
    }
}

TEST(Resample, FlatColourStaysFlatWhenEnlarged)
{
    QImage source(5, 4, QImage::Format_ARGB32);
    source.fill(QColor(10, 200, 77));
    for (const TANStretchFilter f : {sfBox, sfTriangle, sfMitchell, sfHermite, sfSpline}) {
        for (const QSize size : {QSize(13, 9), QSize(5, 11), QSize(40, 4)}) {
            const QImage out = Resample(source, size, Filter(f).Filter, Filter(f).Support);
            ASSERT_EQ(out.size(), size);
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    ASSERT_EQ(out.pixelColor(x, y), QColor(10, 200, 77))
                        << StretchFilterName(f).toStdString() << " " << size.width() << "x" << size.height()
                        << " at " << x << "," << y;
        }
    }
}

TEST(Resample, OnePixelSidesGiveFinitePictures)
{
    // The scale of a one-pixel side is destination / source; (n - 1) would
    // divide by zero.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.setPixelColor(0, 0, QColor(30, 60, 240));
    QImage wide(9, 7, QImage::Format_RGB32);
    wide.fill(QColor(120, 120, 120));
    for (int f = sfBox; f <= sfMitchell; ++f) {
        const TStretchFilterEntry &filter = Filter(TANStretchFilter(f));
        const QImage up = Resample(dot, QSize(6, 3), filter.Filter, filter.Support);
        ASSERT_EQ(up.size(), QSize(6, 3));
        // A lone pixel has only itself to mirror: every tap reads it.
        const QColor corner = up.pixelColor(5, 2);
        EXPECT_NEAR(corner.blue(), 240, 30) << filter.Name;
        EXPECT_NEAR(corner.green(), 60, 8) << filter.Name;

        // Reduced to one pixel (and to one column and one row): the wide
        // taps reach far beyond the picture and are kept inside it.
        for (const QSize size : {QSize(1, 1), QSize(1, 7), QSize(9, 1)}) {
            const QImage down = Resample(wide, size, filter.Filter, filter.Support);
            ASSERT_EQ(down.size(), size) << filter.Name;
            EXPECT_NEAR(down.pixelColor(0, 0).red(), 120, 40) << filter.Name;
        }
    }
}

TEST(Resample, ChannelsAreClampedNotWrapped)
{
    // Lanczos3 and Mitchell ring past a hard edge: above 255 on the bright
    // side, below 0 on the dark side.
    const QImage edge = Strip({0, 0, 0, 255, 255, 255});
    for (const TANStretchFilter f : {sfLanczos3, sfMitchell}) {
        const std::vector<int> out = Levels(Resample(edge, QSize(16, 1), Filter(f).Filter, Filter(f).Support));
        for (int i = 0; i < 16; ++i) {
            if (i < 7) {
                EXPECT_LT(out[i], 128) << i;
            }
            if (i > 8) {
                EXPECT_GT(out[i], 127) << i;
            }
        }
        EXPECT_EQ(out.front(), 0);
        EXPECT_EQ(out.back(), 255);
    }
}

TEST(Resample, KeepsEachChannelApart)
{
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixelColor(0, 0, QColor(255, 0, 0));
    source.setPixelColor(1, 0, QColor(0, 255, 0));
    source.setPixelColor(0, 1, QColor(0, 0, 255));
    source.setPixelColor(1, 1, QColor(255, 255, 255));
    const QImage out = Resample(source, QSize(3, 3), Filter(sfTriangle).Filter, 1.0f);
    EXPECT_EQ(out.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(out.pixelColor(2, 0), QColor(0, 255, 0));
    EXPECT_EQ(out.pixelColor(0, 2), QColor(0, 0, 255));
    EXPECT_EQ(out.pixelColor(1, 0), QColor(128, 128, 0)); // 127.5 rounded to even
    EXPECT_EQ(out.pixelColor(1, 1), QColor(128, 128, 128)); // each pass rounds: 128 then 128
}

TEST(Resample, DestinationTakesItsOwnSizeIn24Bits)
{
    QImage destination(6, 2, QImage::Format_ARGB32);
    destination.fill(Qt::transparent);
    QImage source(3, 3, QImage::Format_Indexed8);
    source.setColorTable({qRgb(40, 50, 60)});
    source.fill(0);
    Resample(source, destination, Filter(sfBell).Filter, Filter(sfBell).Support);
    EXPECT_EQ(destination.size(), QSize(6, 2));
    EXPECT_EQ(destination.format(), QImage::Format_RGB888);
    EXPECT_FALSE(destination.isNull());

    // Nothing to resize into: nothing happens.
    QImage none;
    EXPECT_NO_THROW(Resample(source, none, Filter(sfBox).Filter, 0.5f));
}

TEST(Resample, EmptySourceIsAnError)
{
    QImage destination(4, 4, QImage::Format_RGB888);
    destination.fill(Qt::gray);
    try {
        Resample(QImage(), destination, Filter(sfMitchell).Filter, 2.0f);
        FAIL() << "no error";
    } catch (const EResampleError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Source bitmap too small"));
    }
    EXPECT_EQ(destination.pixelColor(1, 1), QColor(Qt::gray)); // untouched
}
