#include "shell/FittedPictures.h"

#include <QColor>

#include <gtest/gtest.h>

TEST(FittedPictures, FitSizeInBoundsShrinksByTheSideThatOverflowsMostAndNeverEnlarges)
{
    const struct
    {
        int Gw, Gh, Bw, Bh;
        QSize Fitted;
    } cases[] = {
        {100, 500, 130, 270, {54, 270}},  // too high: the height fills the box
        {300, 100, 130, 270, {130, 43}},  // too wide: the width fills the box
        {260, 540, 130, 270, {130, 270}}, // equal ratios take the height rule
        {131, 10, 130, 270, {130, 9}},    // one pixel too wide, the height cut down to whole pixels
        {50, 60, 130, 270, {50, 60}},     // fits: kept
        {130, 270, 130, 270, {130, 270}}, // exactly the box
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitSizeInBounds(c.Gw, c.Gh, c.Bw, c.Bh), c.Fitted) << c.Gw << "x" << c.Gh;
}

TEST(FittedPictures, CreateFittedBitmapCentresTheScaledPictureInABoxOfTheGivenSize)
{
    EXPECT_TRUE(CreateFittedBitmap(QImage(), 130, 270).isNull());
    EXPECT_TRUE(CreateFittedBitmap(QImage(0, 10, QImage::Format_RGB32), 130, 270).isNull());

    QImage tall(100, 500, QImage::Format_RGB32);
    tall.fill(Qt::red);
    const QImage fitted = CreateFittedBitmap(tall, 130, 270);
    ASSERT_EQ(fitted.size(), QSize(130, 270));
    // 54 x 270 from x = 38: red inside, the background either side.
    EXPECT_EQ(QColor(fitted.pixel(65, 135)), QColor(Qt::red));
    EXPECT_EQ(QColor(fitted.pixel(39, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(fitted.pixel(36, 135)), QColor(Qt::white));
    EXPECT_EQ(QColor(fitted.pixel(93, 135)), QColor(Qt::white));

    QImage small(20, 20, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QImage kept = CreateFittedBitmap(small, 130, 270);
    ASSERT_EQ(kept.size(), QSize(130, 270));
    // Not enlarged: 20 x 20 at (55, 125).
    EXPECT_EQ(QColor(kept.pixel(55, 125)), QColor(Qt::blue));
    EXPECT_EQ(QColor(kept.pixel(74, 144)), QColor(Qt::blue));
    EXPECT_EQ(QColor(kept.pixel(54, 135)), QColor(Qt::white));
    EXPECT_EQ(QColor(kept.pixel(65, 145)), QColor(Qt::white));
}
