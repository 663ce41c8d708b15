#include "link/media/PictureFitting.h"

#include <gtest/gtest.h>

namespace {

QImage Stripes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x % 2) ? qRgb(200, 30, 40) : qRgb(10, 220, 90));
    return image;
}

} // namespace

TEST(PictureFitting, ProportionalRect)
{
    const QRect box(10, 20, 40, 40);
    const struct {
        QSize graphic;
        QRect expected;
    } cases[] = {
        {QSize(10, 10), QRect(25, 35, 10, 10)},  // smaller both ways: own size, centred
        {QSize(100, 50), QRect(10, 30, 40, 20)}, // wider: fits the width
        {QSize(50, 100), QRect(20, 20, 20, 40)}, // taller: fits the height
        {QSize(40, 10), QRect(10, 35, 40, 10)},  // as wide as the box
        {QSize(40, 40), QRect(10, 20, 40, 40)},  // the box's own size
        {QSize(0, 10), box},
        {QSize(10, 0), box},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetProportionalRect(box, c.graphic), c.expected)
            << c.graphic.width() << "x" << c.graphic.height();
    }
    // A steep picture never ends beyond the box: 10 x 100 in 50 x 45 would
    // step to 5 x 50.
    EXPECT_EQ(ProportionalSize(QSize(10, 100), QSize(50, 45)), QSize(5, 45));
    EXPECT_EQ(ProportionalSize(QSize(3, 2), QSize(100, 100)), QSize(100, 66));
    EXPECT_EQ(ProportionalSize(QSize(100, 0), QSize(40, 40)), QSize(40, 0));
    EXPECT_EQ(ProportionalSize(QSize(100, 50), QSize(0, 40)), QSize(0, 0));
}

TEST(PictureFitting, FitBitmapProportional)
{
    const QImage source = Stripes(100, 50);
    QImage target(40, 40, QImage::Format_RGB32);
    FitBitmapProportional(source, target);
    EXPECT_EQ(target.size(), QSize(40, 20));
    EXPECT_EQ(target.format(), QImage::Format_RGB32);

    QImage same = Stripes(8, 8);
    const QImage before = same;
    FitBitmapProportional(same, same);
    EXPECT_EQ(same, before);

    QImage untouched(30, 30, QImage::Format_RGB32);
    untouched.fill(Qt::white);
    const QImage kept = untouched;
    FitBitmapProportional(QImage(), untouched);
    EXPECT_EQ(untouched, kept);
}
