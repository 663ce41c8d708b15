// The multi-bitmap reader on files made by the fixture writer: the layouts,
// every compression and depth pixel by pixel, and damaged files.

#include "link/media/MbmReader.h"

#include "support/Golden.h"
#include "support/MbmWriter.h"
#include "support/OutsideFiles.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

// Reads the pixels row by row from the top and sets their alpha to 0xFF, so that the lists compare
// equal to qRgb values whatever alpha the image format carries.
QList<QRgb> Pixels(const QImage &image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.append(image.pixel(x, y) | 0xFF000000u);
    return pixels;
}

// The bytes come without a file name, so the layout is a matter for the caller: the flag has to be
// in IsAifLayout before LoadFromBytes runs.
TMbmImage LoadMbm(const QByteArray &bytes, bool aif = false)
{
    TMbmImage image;
    image.IsAifLayout = aif;
    image.LoadFromBytes(bytes);
    return image;
}

TMbmPicture Picture(quint32 width, quint32 height, quint32 bpp, quint32 compression, const QByteArray &data)
{
    return TMbmPicture{width, height, bpp, compression, data};
}

// A 2 x 2 picture of 16-bit words (rows padded to 32 bits: two words fit).
TMbmPicture Icon16()
{
    return Picture(2, 2, 16, 0, MbmRows({0xF800, 0x07E0, 0x001F, 0xFFFF}, 2, 2, 16));
}

TMbmPicture Mask1()
{
    return Picture(2, 2, 1, 0, MbmRows({1, 0, 0, 1}, 2, 2, 1));
}

// A picture of one colour, padding included. A row is rounded up to whole 32-bit words and then
// counted in pixels of three bytes: width 3 needs 72 bits, (72 + 31) / 32 = 3 words, 12 bytes, so
// 4 values a row; width 5 needs 4 words, 16 bytes, so 5 values and one byte over.
TMbmPicture Solid24(quint32 width, quint32 height, quint32 rgb)
{
    const int rowLength = int((width * 24 + 31) / 32 * 4 / 3);
    return Picture(width, height, 24, 0,
                   MbmRows(std::vector<quint32>(size_t(rowLength) * height, rgb), rowLength, int(height), 24));
}

} // namespace

TEST(MbmReader, AnInformationFileGivesTheIconAndItsMask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Game.AIF"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AifFileBytes(Icon16(), Mask1()));
    file.close();

    TMbmImage image;
    image.IsAifLayout = false;
    ASSERT_TRUE(image.LoadFromFile(path));
    EXPECT_TRUE(image.IsAifLayout);
    ASSERT_EQ(image.GetFrameCount(), 2);
    // The channels are shifted up and their low bits left at zero: five set bits give 31 * 8 = 248
    // and six give 63 * 4 = 252, so a 16-bit white is (248, 252, 248) and not pure white.
    EXPECT_EQ(Pixels(image.Picture()),
              (QList<QRgb>{Rgb(248, 0, 0), Rgb(0, 252, 0), Rgb(0, 0, 248), Rgb(248, 252, 248)}));
    EXPECT_EQ(Pixels(image.GetFrame(1)->Image),
              (QList<QRgb>{Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0, 0, 0)}));
    EXPECT_EQ(image.CurrentFrame, 1);
    EXPECT_EQ(image.GetFrame(2), nullptr);
    EXPECT_EQ(image.GetFrame(-1), nullptr);
}

TEST(MbmReader, AMultiBitmapFileGivesItsPicturesInTableOrder)
{
    const QByteArray bytes =
        MbmFileBytes({Solid24(1, 1, 0x010203), Solid24(3, 2, 0x102030), Solid24(5, 4, 0xA0B0C0)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictures.mbm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    TMbmImage image;
    ASSERT_TRUE(image.LoadFromFile(path));
    EXPECT_FALSE(image.IsAifLayout);
    ASSERT_EQ(image.GetFrameCount(), 3);
    const QList<QSize> sizes{{1, 1}, {3, 2}, {5, 4}};
    const QList<QRgb> colours{Rgb(1, 2, 3), Rgb(0x10, 0x20, 0x30), Rgb(0xA0, 0xB0, 0xC0)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(image.Frames[i].Image.size(), sizes[i]) << i;
        EXPECT_EQ(image.Frames[i].Image.pixel(sizes[i].width() - 1, sizes[i].height() - 1), colours[i]) << i;
    }
    EXPECT_EQ(image.Picture().size(), QSize(1, 1));
    EXPECT_FALSE(TMbmImage().LoadFromFile(dir.filePath(QStringLiteral("missing.mbm"))));
}

TEST(MbmReader, DataBeforeTheUidIsPassedOver)
{
    const QByteArray mbm = MbmFileBytes({Solid24(2, 2, 0x00FF00)});
    QBuffer buffer;
    // Any positions inside mbm were laid out before the twelve bytes went in front, so the reader
    // has to count them from the UID it finds and not from the start of the stream.
    buffer.setData(QByteArray("twelve bytes") + mbm);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    TMbmImage image;
    image.IsAifLayout = false;
    image.LoadFromStream(&buffer);
    ASSERT_EQ(image.GetFrameCount(), 1);
    EXPECT_EQ(image.Picture().pixel(1, 1), Rgb(0, 255, 0));

    EXPECT_EQ(LoadMbm(QByteArray("no picture in here at all")).GetFrameCount(), 0);
    EXPECT_TRUE(LoadMbm(QByteArray()).Picture().isNull());
}

TEST(MbmReader, TwentyFourBitRunsOfLiteralsAndRepeats)
{
    // 253: three pixels as they are; 2: one pixel standing for three.
    const QByteArray data = QByteArray::fromHex("FD 010203 040506 070809 02 0A0B0C");
    // The first byte of a pixel is blue, so 010203 reads as Rgb(3, 2, 1). Three literals and three
    // repeats make the six pixels of the row, 18 bytes; the two bytes that would pad the row to 20
    // are absent, and the picture is complete without them.
    const TMbmImage image = LoadMbm(MbmFileBytes({Picture(6, 1, 24, 4, data)}));
    ASSERT_EQ(image.GetFrameCount(), 1);
    EXPECT_EQ(Pixels(image.Picture()), (QList<QRgb>{Rgb(3, 2, 1), Rgb(6, 5, 4), Rgb(9, 8, 7), Rgb(12, 11, 10),
                                                    Rgb(12, 11, 10), Rgb(12, 11, 10)}));
}

TEST(MbmReader, PaddingColumnsAreCutOff)
{
    // Five 16-bit pixels a row take three words' room; the sixth is padding.
    const std::vector<quint32> values{0xF800, 0xF800, 0xF800, 0xF800, 0x001F, 0x07E0,
                                      0x001F, 0x001F, 0x001F, 0x001F, 0xF800, 0x07E0};
    // Green, 0x07E0, stands in the padding column alone, so a green pixel in the result means that
    // the padding was counted as picture.
    const TMbmImage image = LoadMbm(MbmFileBytes({Picture(5, 2, 16, 0, MbmRows(values, 6, 2, 16))}));
    ASSERT_EQ(image.GetFrameCount(), 1);
    const QImage &picture = image.Picture();
    ASSERT_EQ(picture.size(), QSize(5, 2));
    EXPECT_EQ(Pixels(picture), (QList<QRgb>{Rgb(248, 0, 0), Rgb(248, 0, 0), Rgb(248, 0, 0), Rgb(248, 0, 0),
                                            Rgb(0, 0, 248), Rgb(0, 0, 248), Rgb(0, 0, 248), Rgb(0, 0, 248),
                                            Rgb(0, 0, 248), Rgb(248, 0, 0)}));
}

TEST(MbmReader, EveryFrameTakesItsTopLeftColourAsTransparent)
{
    TMbmImage image = LoadMbm(AifFileBytes(Icon16(), Mask1()), true);
    ASSERT_EQ(image.GetFrameCount(), 2);
    EXPECT_EQ(image.Frames[0].TransparentColor, Rgb(248, 0, 0));
    EXPECT_EQ(image.Frames[1].TransparentColor, Rgb(0, 0, 0));
    image = LoadMbm(MbmFileBytes({Solid24(2, 1, 0x123456), Solid24(1, 1, 0xFEDCBA)}));
    ASSERT_EQ(image.GetFrameCount(), 2);
    EXPECT_EQ(image.Frames[0].TransparentColor, Rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(image.Frames[1].TransparentColor, Rgb(0xFE, 0xDC, 0xBA));
}

// Every compression and depth on a 3 x 2 picture; `rowLength` values per
// row, padding included.
struct DepthCase
{
    const char *name;
    quint32 bpp;
    quint32 compression;
    QByteArray data;
    QList<QRgb> expected;
    // The format the decoded image must have. It is RGB888 for the rows below, one-bit and palette
    // pictures included, except the 32-bit row, which names RGB32 itself.
    QImage::Format format = QImage::Format_RGB888;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// DepthCase; without it a failing row would be printed as raw bytes.
void PrintTo(const DepthCase &c, std::ostream *out)
{
    *out << c.name;
}

class MbmDepths : public ::testing::TestWithParam<DepthCase>
{
};

TEST_P(MbmDepths, DecodePixelExact)
{
    const DepthCase &c = GetParam();
    const TMbmImage image = LoadMbm(MbmFileBytes({Picture(3, 2, c.bpp, c.compression, c.data)}));
    ASSERT_EQ(image.GetFrameCount(), 1);
    EXPECT_EQ(image.Picture().size(), QSize(3, 2));
    EXPECT_EQ(image.Picture().format(), c.format);
    EXPECT_EQ(Pixels(image.Picture()), c.expected);
}

namespace {

QByteArray Units16(const std::vector<quint32> &words)
{
    QByteArray bytes;
    for (quint32 w : words)
        bytes.append(char(w & 0xFF)).append(char(w >> 8));
    return bytes;
}

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// Where the expected colours come from. Palette: 43 = 36 + 6 + 1 is one step of 51 down from 255
// in red, green and blue, so 204 each, while 215, the last of the cube, is black; the 99s are
// padding. Colour444: a digit counts 16 and the top four bits are ignored, so 0xF123 is (16, 32,
// 48). Colour565: 0x0841 holds 1, 2 and 1, which makes 8, 8 and 8. Runs12: the top four bits hold
// the count less one, so 0x2F00 is three pixels of 0xF00.
const DepthCase kDepths[] = {
    {"Mono", 1, 0, MbmRows({1, 0, 1, 0, 0, 1}, 3, 2, 1), {Black, White, Black, White, White, Black}},
    // The palette: 0 black, every other index inverted from the 6 x 6 x 6 cube.
    {"Palette", 8, 0, MbmRows({0, 1, 215, 99, 36, 6, 43, 99}, 4, 2, 8),
     {Black, qRgb(255, 255, 204), Black, qRgb(204, 255, 255), qRgb(255, 204, 255), qRgb(204, 204, 204)}},
    {"Colour444", 12, 0, MbmRows({0x0F00, 0x00F0, 0x000F, 0, 0xF123, 0x0FFF, 0x0A5C, 0}, 4, 2, 12),
     {qRgb(240, 0, 0), qRgb(0, 240, 0), qRgb(0, 0, 240), qRgb(16, 32, 48), qRgb(240, 240, 240), qRgb(160, 80, 192)}},
    {"Colour565", 16, 0, MbmRows({0xF800, 0x07E0, 0x001F, 0, 0xFFFF, 0x0841, 0, 0}, 4, 2, 16),
     {qRgb(248, 0, 0), qRgb(0, 252, 0), qRgb(0, 0, 248), qRgb(248, 252, 248), qRgb(8, 8, 8), Black}},
    {"Colour24", 24, 0, MbmRows({0x010203, 0x040506, 0x070809, 0, 0xFF0000, 0x00FF00, 0x0000FF, 0}, 4, 2, 24),
     {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}},
    {"Colour32", 32, 0, MbmRows({0x010203, 0x040506, 0x070809, 0xFF0000, 0x00FF00, 0x0000FF}, 3, 2, 32),
     {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
     QImage::Format_RGB32},
    {"ByteRuns", 8, 1, MbmRuns(QByteArray::fromHex("01 01 01 00  2B 2B 00 00"), 1),
     {qRgb(255, 255, 204), qRgb(255, 255, 204), qRgb(255, 255, 204), qRgb(204, 204, 204), qRgb(204, 204, 204), Black}},
    // Three pixels of 0xF00, one of 0 (the padding), then two of 0x0F0 and two of 0x00F.
    {"Runs12", 12, 2, Units16({0x2F00, 0x0000, 0x10F0, 0x100F}),
     {qRgb(240, 0, 0), qRgb(240, 0, 0), qRgb(240, 0, 0), qRgb(0, 240, 0), qRgb(0, 240, 0), qRgb(0, 0, 240)}},
    {"Runs565", 16, 3, MbmRuns(Units16({0xF800, 0xF800, 0x001F, 0, 0x07E0, 0x07E0, 0x07E0, 0}), 2),
     {qRgb(248, 0, 0), qRgb(248, 0, 0), qRgb(0, 0, 248), qRgb(0, 252, 0), qRgb(0, 252, 0), qRgb(0, 252, 0)}},
    {"Runs24", 24, 4, MbmRuns(QByteArray::fromHex("030201 030201 060504 000000 FF0000 FF0000 0000FF 000000"), 3),
     {qRgb(1, 2, 3), qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(255, 0, 0)}},
    {"Runs24Second", 24, 5, MbmRuns(QByteArray::fromHex("0A0B0C 0A0B0C 0A0B0C 000000 0A0B0C 010101 020202 000000"), 3),
     {qRgb(12, 11, 10), qRgb(12, 11, 10), qRgb(12, 11, 10), qRgb(12, 11, 10), qRgb(1, 1, 1), qRgb(2, 2, 2)}},
    // Not decoded: the picture stays blank at its size.
    {"TwoBits", 2, 0, QByteArray(8, '\x55'), QList<QRgb>(6, White)},
    {"FourBits", 4, 0, QByteArray(8, '\x55'), QList<QRgb>(6, White)},
    {"UnknownCompression", 24, 9, QByteArray(8, '\x55'), QList<QRgb>(6, White)},
};

} // namespace

// The row's name ends the test's name, as in All/MbmDepths.DecodePixelExact/Mono, so it has to be
// unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(All, MbmDepths, ::testing::ValuesIn(kDepths),
                         [](const ::testing::TestParamInfo<DepthCase> &info) { return std::string(info.param.name); });

TEST(MbmReader, RomPicturesAreBlankAtTheirHeaderSize)
{
    // The pictures are given without data, so the sizes can come only from their headers; the ten
    // pixels of the second are checked to be white.
    const TMbmImage image = LoadMbm(RomMbmFileBytes({Picture(4, 3, 12, 0, {}), Picture(2, 5, 16, 0, {})}));
    ASSERT_EQ(image.GetFrameCount(), 2);
    EXPECT_EQ(image.Frames[0].Image.size(), QSize(4, 3));
    EXPECT_EQ(image.Frames[1].Image.size(), QSize(2, 5));
    EXPECT_EQ(Pixels(image.Frames[1].Image), QList<QRgb>(10, White));
}

TEST(MbmReader, ForgedSizesGiveEmptyFramesWithoutDividingOrAllocating)
{
    struct Forged
    {
        const char *what;
        TMbmPicture picture;
        quint32 totalSize = 0; // 0: as written
        quint32 headerSize = 0;
    };
    // Sixteen bytes are what 2 x 2 pixels of 24 bits take, two rows of 6 bytes padded to 8, so the
    // cases of that size and depth have data enough and come out empty for the forged field alone.
    const QByteArray rows(16, 'x');
    const Forged cases[] = {
        {"no height", Picture(4, 0, 24, 0, rows)},
        {"no width", Picture(0, 4, 24, 4, rows)},
        {"over the side limit", Picture(5000, 1, 8, 1, QByteArray::fromHex("7F00"))},
        {"total below the header", Picture(2, 2, 24, 0, rows), 12},
        {"total beyond the file", Picture(2, 2, 24, 0, rows), 0x7FFFFFF0},
        {"no depth", Picture(2, 2, 0, 0, rows)},
        {"no depth, run-length", Picture(2, 2, 0, 1, rows)},
        {"a depth no bitmap has", Picture(2, 2, 7, 0, rows)},
        {"a depth from garbage", Picture(2, 2, 0xFFFFFFFF, 0, rows)},
        {"header shorter than read", Picture(2, 2, 24, 0, rows), 0, 1},
    };
    for (const Forged &c : cases) {
        // An intact blue pixel follows the forged picture. It must come out whole as frame 1, so a
        // bad picture may neither end the load nor lose its own place in the list.
        QByteArray bytes = MbmFileBytes({c.picture, Solid24(1, 1, 0x0000FF)});
        // The first picture starts at byte 20, with its total size there and its header size at
        // 24. Four bytes replace four, so the positions of the second picture and of the table
        // stay right.
        if (c.totalSize)
            bytes.replace(20, 4, QByteArray(reinterpret_cast<const char *>(&c.totalSize), 4));
        if (c.headerSize)
            bytes.replace(24, 4, QByteArray(reinterpret_cast<const char *>(&c.headerSize), 4));
        const TMbmImage image = LoadMbm(bytes);
        ASSERT_EQ(image.GetFrameCount(), 2) << c.what;
        EXPECT_TRUE(image.Frames[0].Image.isNull()) << c.what;
        EXPECT_EQ(image.Frames[1].Image.pixel(0, 0), Rgb(0, 0, 255)) << c.what;
    }
}

TEST(MbmReader, ATableOfGarbageIsBoundedByTheBytesAndTheBudget)
{
    // A table claiming 2^31 entries: only the entries the bytes hold are read.
    QByteArray bytes = MbmFileBytes({Solid24(1, 1, 0)});
    // The file ends in the table's count and one 4-byte position, so the count is 8 bytes from the
    // end. FFFFFF7F read low byte first is 0x7FFFFFFF.
    bytes.replace(bytes.size() - 8, 4, QByteArray::fromHex("FFFFFF7F"));
    EXPECT_LE(LoadMbm(bytes).GetFrameCount(), 2);

    // Forty entries all naming one run-length picture of the largest size
    // from two bytes of data: the frames together stay within the budget.
    TMbmPicture huge = Picture(4096, 4096, 8, 1, QByteArray::fromHex("7F00"));
    QByteArray many = MbmFileBytes({huge});
    // Taking off the count and the entry, then writing a new count and forty copies of the entry,
    // leaves the picture itself in place, so its position stays valid in the copies.
    const QByteArray entry = many.mid(many.size() - 4);
    many.chop(8);
    const quint32 count = 40;
    many.append(reinterpret_cast<const char *>(&count), 4);
    for (quint32 i = 0; i < count; ++i)
        many.append(entry);
    const TMbmImage image = LoadMbm(many);
    // The budget limits pixels and not entries: there is a frame for each of the forty, and the
    // sum below is what must stay within ImagePixelBudget. The check for more than zero keeps a
    // reader that gives only empty frames from passing.
    EXPECT_EQ(image.GetFrameCount(), 40);
    qint64 pixels = 0;
    for (const TMbmFrame &frame : image.Frames)
        pixels += qint64(frame.Image.width()) * frame.Image.height();
    EXPECT_LE(pixels, TMbmImage::ImagePixelBudget);
    EXPECT_GT(pixels, 0);
}

TEST(MbmReader, FilesCutAtEveryByteOrWithRandomHeadersLoadSafely)
{
    const QList<QByteArray> files{
        MbmFileBytes({Icon16(), Picture(6, 1, 24, 4, QByteArray::fromHex("FD010203040506070809020A0B0C")),
                      Picture(3, 2, 12, 2, Units16({0x2F00, 0x0000, 0x10F0, 0x100F}))}),
        AifFileBytes(Icon16(), Mask1()),
        RomMbmFileBytes({Picture(4, 3, 12, 0, {})}),
    };
    for (const QByteArray &whole : files) {
        // The cut runs from 0, empty input, to one byte short of the whole file, and each piece is
        // read in both layouts, so a file also meets the one it was not written for.
        for (qsizetype cut = 0; cut < whole.size(); ++cut) {
            for (bool aif : {false, true}) {
                const TMbmImage image = LoadMbm(whole.left(cut), aif);
                // The largest picture in these files has 4 * 3 = 12 pixels, so a frame of more
                // than 16 would have a size that stands in none of their headers.
                for (const TMbmFrame &frame : image.Frames)
                    EXPECT_LE(frame.Image.width() * frame.Image.height(), 16) << cut;
            }
        }
    }

    // The seed is fixed, so the same 2000 garbled files come up in each run and a failure can be
    // repeated.
    QRandomGenerator random(4711);
    const QByteArray base = MbmFileBytes({Solid24(3, 3, 0x808080), Icon16()});
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = base;
        // Garble the header fields of the first picture (from 20 to 60).
        for (int i = 0; i < 6; ++i) {
            // bounded(40) gives 0 to 39, so bytes 20 to 59 can change. One byte may be drawn more
            // than once, so up to six of them differ from the base.
            const int at = 20 + int(random.bounded(40));
            bytes[at] = char(random.bounded(256));
        }
        const TMbmImage image = LoadMbm(bytes);
        qint64 pixels = 0;
        for (const TMbmFrame &frame : image.Frames) {
            EXPECT_LE(frame.Image.width(), TMbmImage::FrameSizeLimit);
            EXPECT_LE(frame.Image.height(), TMbmImage::FrameSizeLimit);
            pixels += qint64(frame.Image.width()) * frame.Image.height();
        }
        EXPECT_LE(pixels, TMbmImage::ImagePixelBudget);
    }
}

// What the reader makes of tests/data/link/media/*.mbm and *.aif (made by
// hand to the layout, not by the fixture writer): every frame's size, its
// transparent colour and its pixels as RRGGBB, row by row.
class MbmGolden : public GoldenTest
{
};

TEST_P(MbmGolden, FramesAreAsReferenced)
{
    TMbmImage image;
    ASSERT_TRUE(image.LoadFromFile(GetParam().input));
    QByteArray text = "frames " + QByteArray::number(image.GetFrameCount()) + "\n";
    for (int i = 0; i < image.GetFrameCount(); ++i) {
        const TMbmFrame &frame = image.Frames[i];
        // The bits are the depth of the decoded QImage and not of the file, so a one-bit picture
        // is listed with 24. Colours are cut to 24 bits and filled to six digits, which makes
        // Rgb(8, 8, 8) read 080808.
        text += QStringLiteral("frame %1: %2 x %3, %4 bits, transparent %5\n")
                    .arg(i)
                    .arg(frame.Image.width())
                    .arg(frame.Image.height())
                    .arg(frame.Image.depth())
                    .arg(frame.TransparentColor & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .toLatin1();
        for (int y = 0; y < frame.Image.height(); ++y) {
            QStringList row;
            for (int x = 0; x < frame.Image.width(); ++x)
                row.append(QStringLiteral("%1").arg(frame.Image.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0')));
            text += row.join(QLatin1Char(' ')).toLatin1() + "\n";
        }
    }
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), text, GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(MbmGolden, "link/media", "*.mbm", "*.aif");

// A picture file from outside is opened without waiting on what is no file:
// the load comes back at once, empty (false is all it tells its caller).
TEST(MbmReader, WhatIsNoFileIsRefusedAtOnce)
{
    ExpectNoFileRefusedAtOnce(
        [](const QString &path) {
            // LoadFromFile gives no reason, so the lambda puts one into words for the helper; an
            // empty string means that the path was not refused. Frames left over after a false
            // also count as not refused.
            TMbmImage image;
            const bool refused = !image.LoadFromFile(path) && image.GetFrameCount() == 0;
            return refused ? QStringLiteral("not a regular file") : QString();
        },
        QStringLiteral("picture.mbm"));
}
