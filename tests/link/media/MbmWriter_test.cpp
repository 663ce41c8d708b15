// The multi-bitmap writer checked against the landed reader, the fixture
// writer of the test support (which shares no code with it), the checked-in
// file tests/data/link/media/wallpaper.mbm and a failing device.

#include "link/media/MbmWriter.h"

#include "link/media/MbmReader.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/MbmWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Five columns, so that each row of 16-bit pixels is padded; colours whose
// low bits the 5-6-5 form drops.
QImage WriterFixturePicture()
{
    QImage picture(5, 3, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0x00, 0x00, 0xFF),
                            qRgb(0x12, 0x34, 0x56), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x00, 0x00, 0x00),
                            qRgb(0x87, 0x65, 0x43), qRgb(0x07, 0x03, 0x07), qRgb(0xF8, 0xFC, 0xF8)};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, colours[(y * picture.width() + x) % 9]);
    return picture;
}

QRgb Dropped565(QRgb pixel)
{
    return qRgb(qRed(pixel) & 0xF8, qGreen(pixel) & 0xFC, qBlue(pixel) & 0xF8);
}

quint16 Value565(QRgb pixel)
{
    return quint16(((qRed(pixel) >> 3) << 11) | ((qGreen(pixel) >> 2) << 5) | (qBlue(pixel) >> 3));
}

} // namespace

TEST(MbmWriter, TheReaderGetsTwoFramesOfThePictureIn565)
{
    const QImage picture = WriterFixturePicture();
    TMbmImage image;
    image.IsAifLayout = false;
    image.LoadFromBytes(MbmColor16Bytes({picture, picture}));

    ASSERT_EQ(image.GetFrameCount(), 2);
    for (const TMbmFrame &frame : image.Frames) {
        ASSERT_EQ(frame.Image.size(), picture.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                EXPECT_EQ(frame.Image.pixel(x, y) | 0xFF000000u, Dropped565(picture.pixel(x, y)))
                    << "pixel " << x << "," << y;
    }
}

TEST(MbmWriter, BytesAreThoseOfTheFixtureWriterButForTheUidChecksum)
{
    const QImage picture = WriterFixturePicture();
    std::vector<quint32> values;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            values.push_back(Value565(picture.pixel(x, y)));
    TMbmPicture expected;
    expected.Width = quint32(picture.width());
    expected.Height = quint32(picture.height());
    expected.BitsPerPixel = 16;
    expected.Data = MbmRows(values, picture.width(), picture.height(), 16);

    const QByteArray written = MbmColor16Bytes({picture, picture});
    const QByteArray fixture = MbmFileBytes({expected, expected});
    ASSERT_EQ(written.size(), fixture.size());
    EXPECT_EQ(written.left(12), fixture.left(12));
    // The fixture writer leaves the checksum unset; the phone checks it.
    EXPECT_EQ(written.mid(12, 4), QByteArray::fromHex("39643947"));
    EXPECT_EQ(written.mid(16), fixture.mid(16));
}

// The checked-in file is what the writer makes of the fixture picture; the
// reader's golden rows describe it pixel by pixel in wallpaper.mbm.ref.
TEST(MbmWriter, MatchesTheCheckedInWallpaperFile)
{
    const QString path = TestDataPath(QStringLiteral("link/media/wallpaper.mbm"));
    const QImage picture = WriterFixturePicture();
    if (qEnvironmentVariableIntValue("ZANDREL_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(WriteMbmColor16(path, {picture, picture}));
        return;
    }
    const QByteArray written = MbmColor16Bytes({picture, picture});
    EXPECT_EQ(HexLines(written), HexLines(ReadTestFile(path)));
}

TEST(MbmWriter, ARefusedByteIsAFailure)
{
    FailDevice device(30);
    EXPECT_FALSE(WriteMbmColor16(device, {WriterFixturePicture()}));
}

TEST(MbmWriter, AFileThatCannotBeMadeIsAFailureWithItsReason)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteMbmColor16(dir.filePath(QStringLiteral("missing/backgroundimage.mbm")),
                                 {WriterFixturePicture()}, &error));
    EXPECT_FALSE(error.isEmpty());
}
