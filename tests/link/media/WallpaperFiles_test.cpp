// A picture made the phone's wallpaper or operator logo: the bitmap of the
// phone's size and its multi-bitmap file.

#include "link/media/MbmReader.h"
#include "link/media/WallpaperFiles.h"
#include "platform/ProgramDir.h"
#include "support/TestText.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A picture that fits the box keeps its size, while one that is too large in either direction is
// stretched to the whole box without regard to its proportions: 177 x 10 is one pixel too wide and
// becomes 176 x 131.
TEST(WallpaperFiles, FitsThePhonesSizeOrIsStretchedOntoIt)
{
    const struct
    {
        QSize picture, box, expected;
    } cases[] = {
        {{640, 480}, WallpaperSize, {176, 131}},
        {{100, 80}, WallpaperSize, {100, 80}},
        {{176, 131}, WallpaperSize, {176, 131}},
        {{177, 10}, WallpaperSize, {176, 131}},
        {{200, 50}, OperatorLogoSize, {97, 25}},
        {{97, 25}, OperatorLogoSize, {97, 25}},
    };
    for (const auto &c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        EXPECT_EQ(PrepareWallpaperBitmap(picture, c.box).size(), c.expected) << c.picture.width();
    }
}

TEST(WallpaperFiles, TheDataFileHoldsTheBitmapTwiceIn565)
{
    QTemporaryDir dir;
    // 100 x 80 fits the wallpaper box, so no scaling happens and the pixels can be compared one to
    // one.
    QImage picture(100, 80, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    const QString source = dir.filePath(S("p.png"));
    ASSERT_TRUE(picture.save(source));

    const QString made = MakeWallpaperData(source, WallpaperSize, S("backgroundimage.mbm"));

    EXPECT_EQ(made, Zandrel::ProgramPath(S("Data/backgroundimage.mbm")));
    TMbmImage image;
    ASSERT_TRUE(image.LoadFromFile(made));
    ASSERT_EQ(image.GetFrameCount(), 2);
    for (const TMbmFrame &frame : image.Frames) {
        ASSERT_EQ(frame.Image.size(), picture.size());
        for (const QPoint p : {QPoint(0, 0), QPoint(99, 79), QPoint(37, 51)}) {
            // Five bits of red and blue and six of green survive. At (37, 51) the source is (74,
            // 153, 88), and the masks leave (72, 152, 88).
            const QRgb want = picture.pixel(p);
            EXPECT_EQ(frame.Image.pixel(p) | 0xFF000000u,
                      qRgb(qRed(want) & 0xF8, qGreen(want) & 0xFC, qBlue(want) & 0xF8));
        }
    }
    // A source that cannot be loaded is answered with an empty path.
    EXPECT_TRUE(MakeWallpaperData(dir.filePath(S("missing.png")), WallpaperSize, S("x.mbm")).isEmpty());
}
