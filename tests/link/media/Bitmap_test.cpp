/*
 * Checks the bitmap type along the path a contact picture takes: decoding from bytes, saving as
 * JPEG or BMP, fitting into a limited room and comparing with another picture. Generated images
 * are encoded by Qt or the GIF writer and handed to the functions under test, whose results are
 * decoded again for comparison. Exact pixels are compared only where the form is lossless;
 * elsewhere the tests look at size, leading bytes or similarity. Broken input is built by hand,
 * with headers that claim far more pixels than the data holds.
 */
#include "link/media/Bitmap.h"

#include "link/media/BitmapImage.h"
#include "link/media/GifWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Neighbouring pixels differ, so lossy coding shows and sizes are not trivial.
QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same pixels for the same size on each run, so failures repeat.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The unsigned product wraps modulo 2^32, which is well defined and part of how the
            // sequence is made.
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, qRgb((seed >> 16) & 0xFF, (seed >> 8) & 0xFF, seed & 0xFF));
        }
    return image;
}

// A failed write is reported here but does not stop the caller, which goes on with whatever bytes
// were written.
QByteArray Encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// A Windows BMP header (file and info header, 24 bits) claiming the size,
// followed by a few pixel bytes.
QByteArray BmpClaiming(qint32 width, qint32 height)
{
    // 14 bytes of file header and 40 of info header. Zeroing them first leaves fields not set
    // below, such as compression, at 0, which means uncompressed.
    QByteArray bytes(54, '\0');
    auto put32 = [&bytes](int at, quint32 value) { qToLittleEndian<quint32>(value, bytes.data() + at); };
    auto put16 = [&bytes](int at, quint16 value) { qToLittleEndian<quint16>(value, bytes.data() + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size field tells the truth, 54 + 64 = 118 bytes; only width and height may claim
    // too much.
    put32(2, 54 + 64);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<quint32>(width));
    put32(22, static_cast<quint32>(height));
    put16(26, 1);
    put16(28, 24);
    return bytes + QByteArray(64, '\x7F');
}

// A real JPEG whose frame header is changed to claim the size.
QByteArray JpegClaiming(quint16 width, quint16 height)
{
    QByteArray bytes = Encode(Noise(16, 16), "jpeg");
    // FF C0 opens the frame header of a baseline JPEG. The compressed data after it still
    // describes 16 x 16 pixels, so only the claimed size changes.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    // Marker, length (2), precision (1), then height and width.
    qToBigEndian<quint16>(height, bytes.data() + sof + 5);
    qToBigEndian<quint16>(width, bytes.data() + sof + 7);
    return bytes;
}

struct DecodableCase
{
    const char *name;
    QByteArray bytes;
    QSize size;
};

} // namespace

TEST(Bitmap, ContactPictureFormatsLoad)
{
    // Unequal sides make a swap of width and height show. With 273 pixels of noise, the picture
    // can also hold more colours than the 256 of a GIF frame, so only the size is compared for
    // each format.
    const QImage picture = Noise(21, 13);
    const DecodableCase cases[] = {
        {"JPEG", Encode(picture, "jpeg"), QSize(21, 13)},
        {"BMP", Encode(picture, "bmp"), QSize(21, 13)},
        {"GIF", EncodeGif(picture), QSize(21, 13)},
    };
    for (const DecodableCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        TBitmap bitmap;
        ASSERT_TRUE(LoadBitmapFromData(c.bytes, &bitmap));
        EXPECT_FALSE(bitmap.isNull());
        EXPECT_EQ(QSize(bitmap.width(), bitmap.height()), c.size);
    }
    // Lossless forms come back pixel for pixel.
    TBitmap bmp;
    ASSERT_TRUE(LoadBitmapFromData(Encode(picture, "bmp"), &bmp));
    EXPECT_EQ(BitmapToImage(bmp).convertToFormat(QImage::Format_RGB32), picture);
}

TEST(Bitmap, WhatDoesNotDecodeLeavesAnEmptyBitmap)
{
    // Each row fails at a different point: no data, no known signature, a format not accepted, a
    // header cut inside its 40-byte info part, or a size too large to decode. 16000 x 16000 at
    // three bytes a pixel would be 768 million bytes, while the data holds 64.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a picture at all, just some words")},
        // Readable by Qt, but not a form the phone keeps contact pictures in.
        {"PNG", Encode(Noise(4, 4), "png")},
        {"BMP header only", BmpClaiming(8, 8).left(30)},
        {"BMP claiming 60000x60000", BmpClaiming(60000, 60000)},
        // Within the BMP reader's own bounds, so only the allocation limit stops it.
        {"BMP claiming 16000x16000", BmpClaiming(16000, 16000)},
        {"JPEG claiming 60000x60000", JpegClaiming(60000, 60000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts out filled, so the checks below prove that a failed load clears it
        // rather than leaving the old picture.
        TBitmap bitmap = ImageToBitmap(Noise(3, 3));
        ASSERT_FALSE(bitmap.isNull());
        EXPECT_FALSE(LoadBitmapFromData(c.bytes, &bitmap));
        EXPECT_TRUE(bitmap.isNull());
        EXPECT_EQ(bitmap.width(), 0);
        EXPECT_EQ(bitmap.height(), 0);
    }
    // Valid JPEG bytes, so the missing target alone makes this fail.
    EXPECT_FALSE(LoadBitmapFromData(Encode(Noise(4, 4), "jpeg"), nullptr));
}

// Keeps the refusal test honest: if the patched headers did not carry the claimed size, those rows
// could fail to load for another reason. The reader takes the size from the header without
// decoding the pixels.
TEST(Bitmap, OversizedFixturesClaimTheirSize)
{
    for (const auto &[bytes, format, size] : {std::tuple{BmpClaiming(16000, 16000), "bmp", QSize(16000, 16000)},
                                              std::tuple{JpegClaiming(60000, 60000), "jpeg", QSize(60000, 60000)}}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(QImageReader(&buffer, format).size(), size) << format;
    }
}

TEST(Bitmap, JpegSaveKeepsTheSizeAndHonoursTheQuality)
{
    const TBitmap bitmap = ImageToBitmap(Noise(40, 30));
    const QByteArray fine = SaveBitmapToData(&bitmap, 95);
    const QByteArray coarse = SaveBitmapToData(&bitmap, 5);
    // FF D8 is the marker that starts a JPEG.
    ASSERT_TRUE(fine.startsWith("\xFF\xD8"));
    ASSERT_TRUE(coarse.startsWith("\xFF\xD8"));
    // Noise compresses badly, so the gap between quality 95 and 5 is wide enough to compare by
    // byte count.
    EXPECT_LT(coarse.size(), fine.size());

    TBitmap reloaded;
    ASSERT_TRUE(LoadBitmapFromData(fine, &reloaded));
    EXPECT_EQ(reloaded.width(), 40);
    EXPECT_EQ(reloaded.height(), 30);
}

TEST(Bitmap, QualityZeroIsAPlainBmp)
{
    const QImage picture = Noise(9, 7);
    const TBitmap bitmap = ImageToBitmap(picture);
    const QByteArray bytes = SaveBitmapToData(&bitmap, 0);
    ASSERT_TRUE(bytes.startsWith("BM"));
    // A negative quality is treated like 0 and gives the very same BMP bytes.
    EXPECT_EQ(SaveBitmapToData(&bitmap, -5), bytes);

    TBitmap reloaded;
    ASSERT_TRUE(LoadBitmapFromData(bytes, &reloaded));
    EXPECT_EQ(BitmapToImage(reloaded).convertToFormat(QImage::Format_RGB32), picture);
}

TEST(Bitmap, NothingToSaveGivesNoBytes)
{
    const TBitmap empty;
    // An empty bitmap gives no bytes on the JPEG path or the BMP path, and a null pointer is
    // accepted as nothing to save.
    EXPECT_TRUE(SaveBitmapToData(&empty, 80).isEmpty());
    EXPECT_TRUE(SaveBitmapToData(&empty, 0).isEmpty());
    EXPECT_TRUE(SaveBitmapToData(nullptr, 80).isEmpty());
}

TEST(Bitmap, CopiesAndMovesAreIndependentValues)
{
    TBitmap original = ImageToBitmap(Noise(5, 4));
    TBitmap copy = original;
    // Replacing the original must not reach the copy, which keeps its width of 5.
    original = ImageToBitmap(Noise(2, 2));
    EXPECT_EQ(copy.width(), 5);
    EXPECT_EQ(original.width(), 2);

    TBitmap moved = std::move(copy);
    EXPECT_EQ(moved.width(), 5);
    // A moved-from bitmap is an empty one, still fit to use.
    EXPECT_TRUE(copy.isNull()); // NOLINT(bugprone-use-after-move)
    copy = moved;
    EXPECT_EQ(copy.height(), 4);
    EXPECT_TRUE(BitmapToImage(TBitmap()).isNull());
}

namespace {

// One picture and the box it must fit, with the size expected afterwards.
struct FitCase
{
    const char *what;
    QSize picture;
    int width;
    int height;
    QSize fitted;  // empty: the bytes come back as they were
};

} // namespace

TEST(Bitmap, APictureFitsItsRoomWholeOrScaledDown)
{
    const qsizetype room = 20000;
    // The smaller ratio decides, keeping the shape: 600 x 300 in 80 x 96 scales by 80/600 to 80 x
    // 40, and 300 x 900 by 96/900 to 32 x 96. The 90 x 90 picture is within its box, but at three
    // bytes a pixel it takes at least 24300 bytes, so it is encoded anew at its own size.
    const QList<FitCase> cases = {
        {"small enough already", QSize(30, 30), 80, 96, QSize()},
        {"wide", QSize(600, 300), 80, 96, QSize(80, 40)},
        {"tall", QSize(300, 900), 80, 96, QSize(32, 96)},
        {"large bytes, small picture", QSize(90, 90), 200, 200, QSize(90, 90)},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Noise at full quality is far larger than its pixel count.
        const QByteArray bytes = Encode(Noise(c.picture.width(), c.picture.height()), "bmp");
        const QByteArray fitted = FitPictureData(bytes, c.width, c.height, room);
        ASSERT_FALSE(fitted.isEmpty());
        EXPECT_LE(fitted.size(), room);
        if (c.fitted.isEmpty()) {
            EXPECT_EQ(fitted, bytes);
            continue;
        }
        // Confirms that the input really was over the limit, so the smaller result is due to the
        // fitting.
        ASSERT_GT(bytes.size(), room);
        TBitmap decoded;
        ASSERT_TRUE(LoadBitmapFromData(fitted, &decoded));
        EXPECT_TRUE(fitted.startsWith("\xFF\xD8"));
        EXPECT_EQ(QSize(decoded.width(), decoded.height()), c.fitted);
    }
}

TEST(Bitmap, WhatNoQualityFitsOrDoesNotDecodeIsRefused)
{
    const QByteArray noise = Encode(Noise(400, 400), "bmp");
    // 5000 bytes exceed the room of 1000, so they cannot pass through unchanged and must be
    // decoded, which fails.
    EXPECT_TRUE(FitPictureData(QByteArray(5000, 'x'), 80, 96, 1000).isEmpty());
    // 160000 pixels of noise do not go into 200 bytes at any quality, and the box of 400 x 400
    // gives no reason to scale down.
    EXPECT_TRUE(FitPictureData(noise, 400, 400, 200).isEmpty());
    // A box without width is refused even though the room would be ample.
    EXPECT_TRUE(FitPictureData(noise, 0, 96, 20000).isEmpty());
}

namespace {

// A picture as a camera gives one: smooth, with a few edges.
QImage Portrait(int width, int height, bool inverted = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red rises from left to right and green from top to bottom, so the picture has a
            // direction.
            int r = 255 * x / width;
            int g = 255 * y / height;
            // Blue is 220 inside a centred disc and 40 outside. The radius is a third of the
            // width: for 96, 96 * 96 / 9 = 1024, which is 32 squared.
            int b = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < width * width / 9 ? 220 : 40;
            if (inverted)
                r = 255 - r, g = 255 - g, b = 255 - b;
            image.setPixel(x, y, qRgb(r, g, b));
        }
    return image;
}

// A failed load is reported and yields an empty bitmap, so the calling test carries on.
TBitmap Decoded(const QByteArray &bytes)
{
    TBitmap bitmap;
    EXPECT_TRUE(LoadBitmapFromData(bytes, &bitmap));
    return bitmap;
}

} // namespace

// A picture that went through the phone (saved again as JPEG, or scaled
// down) is still the same picture; another one is not.
TEST(Bitmap, SamePictureSurvivesSavingAndScalingButNotAnotherPicture)
{
    const TBitmap original = Decoded(Encode(Portrait(96, 72), "jpeg"));
    // Scaling 96 x 72 to 48 x 36 keeps the shape of 4 to 3, while 96 x 96 does not have it. The
    // inverted picture has the same size, so its pixels alone must tell it apart.
    const struct
    {
        const char *what;
        TBitmap other;
        bool same;
    } cases[] = {
        {"itself", original, true},
        {"saved again at full quality", Decoded(SaveBitmapToData(&original, 100)), true},
        {"saved again at a phone's quality", Decoded(SaveBitmapToData(&original, 75)), true},
        {"scaled to half", Decoded(Encode(Portrait(96, 72).scaled(48, 36, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation), "jpeg")), true},
        {"another picture of the size", Decoded(Encode(Portrait(96, 72, true), "jpeg")), false},
        {"another shape", Decoded(Encode(Portrait(96, 96), "jpeg")), false},
        {"no picture", TBitmap(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Asked in both orders, since the answer must not depend on which picture is the larger or
        // the empty one.
        EXPECT_EQ(SamePicture(original, c.other), c.same);
        EXPECT_EQ(SamePicture(c.other, original), c.same);
    }
}
