// Application icons as BMP bytes: the frames of an information file, a
// Java archive's PNG icon, and the way back to a picture.

#include "link/media/AppIconImage.h"
#include "link/media/AppIcons.h"

#include "support/MbmWriter.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AppIcons, InformationFileFramesBecomeBmpsWithTheSamePixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.aif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A 16-bit colour picture followed by a 1-bit one. F800 is full red and 001F full blue in
    // 5-6-5 form; the five bits expand by shifting, so 31 becomes 31 * 8 = 248 and not 255.
    file.write(AifFileBytes(TMbmPicture{2, 1, 16, 0, MbmRows({0xF800, 0x001F}, 2, 1, 16)},
                            TMbmPicture{2, 1, 1, 0, MbmRows({1, 0}, 2, 1, 1)}));
    // Closing flushes the bytes to disk before the frames are read back by path.
    file.close();

    const QList<QByteArray> frames = MbmFramesToBmp(path);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(BmpFileSize(frames[0]), frames[0].size());
    const QImage icon = BmpToImage(frames[0]);
    ASSERT_EQ(icon.size(), QSize(2, 1));
    EXPECT_EQ(icon.pixel(0, 0), qRgb(248, 0, 0));
    EXPECT_EQ(icon.pixel(1, 0), qRgb(0, 0, 248));
    EXPECT_EQ(BmpToImage(frames[1]).pixel(0, 0), qRgb(0, 0, 0));

    // A file that does not exist gives an empty list.
    EXPECT_TRUE(MbmFramesToBmp(dir.filePath(QStringLiteral("none.aif"))).isEmpty());
}

TEST(AppIcons, PngIconsBecomeBmpsAndOtherBytesNothing)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(2, 1, qRgb(200, 100, 50));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "PNG"));

    const QByteArray bmp = PngToBmp(png);
    ASSERT_FALSE(bmp.isEmpty());
    // The size comes from the header, so bytes following the picture do not count.
    EXPECT_EQ(BmpFileSize(bmp + "trailing"), bmp.size());
    const QImage back = BmpToImage(bmp);
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(back.pixel(2, 1), qRgb(200, 100, 50));

    EXPECT_TRUE(PngToBmp(QByteArray("not a picture")).isEmpty());
    // Half a PNG has a valid signature and header, yet a partly decoded picture must not come
    // back.
    EXPECT_TRUE(PngToBmp(png.left(png.size() / 2)).isEmpty());
    EXPECT_TRUE(BmpToImage(QByteArray()).isNull());
    EXPECT_EQ(BmpFileSize(QByteArray("BM")), 0);
    // The size field, 0A 00 00 00, claims 10 bytes, less than the 14 of a BMP file header, so the
    // answer is 0.
    EXPECT_EQ(BmpFileSize(QByteArray::fromHex("424D0A000000000000000000000000")), 0);
}
