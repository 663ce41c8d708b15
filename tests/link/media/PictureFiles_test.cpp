/*
 * Checks how pictures are loaded from files, saved to them and described, by writing real files
 * into temporary folders that vanish after each test. The small pictures are built pixel by pixel,
 * so a result can be compared with known colours, sizes and transparency. Saving is checked from
 * two sides: ordinary formats are loaded back and their content identified, while the phone
 * formats must match, byte for byte, what their own writers give for the same picture. Failed
 * loads must leave the target bitmap alone, and refused saves must leave no file behind.
 */
#include "link/media/PictureFiles.h"

#include "link/media/MbmWriter.h"
#include "link/media/MonoBitmaps.h"
#include "link/media/Thumbnails.h"
#include "support/LinkedTarget.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Neighbouring pixels always differ, since the parity of x + y picks the colour: (0, 0) is
// greenish and (1, 0) reddish. The format must hold direct colours, because on an indexed image
// setPixel takes a palette index instead of a colour.
QImage Checkers(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    // A QImage made from a size holds uninitialised pixels, so the loops have to set every one of
    // them.
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x + y) % 2) ? qRgb(200, 30, 40) : qRgb(10, 220, 90));
    return image;
}

QByteArray FormatOf(const QString &path)
{
    QImageReader reader(path);
    // With this set the reader ignores the extension, so a file whose bytes do not fit its name
    // shows up as what it really holds.
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

} // namespace

TEST(PictureFiles, LoadBitmapFromFileJudgesByContentAndKeepsTransparency)
{
    QTemporaryDir dir;
    QImage picture(4, 3, QImage::Format_ARGB32);
    // Everything but one pixel is fully transparent, so a load that drops the alpha channel turns
    // the background into opaque red and fails below.
    picture.fill(qRgba(255, 0, 0, 0));
    picture.setPixel(1, 1, qRgba(0, 0, 255, 255));
    // PNG bytes under a JPEG name: a loader that trusted the extension would hand them to the
    // wrong decoder.
    const QString png = dir.filePath(QStringLiteral("named-as-jpeg.jpg"));
    ASSERT_TRUE(picture.save(png, "PNG"));

    QImage bitmap;
    ASSERT_TRUE(LoadBitmapFromFile(bitmap, png));
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_TRUE(bitmap.hasAlphaChannel());
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
    EXPECT_EQ(bitmap.pixel(1, 1), qRgba(0, 0, 255, 255));
}

TEST(PictureFiles, LoadBitmapFromFileLeavesTheBitmapOnFailure)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    {
        // The inner scope closes the file, which flushes the text to disk before the loader opens
        // it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    const QString truncated = dir.filePath(QStringLiteral("cut.jpg"));
    {
        ASSERT_TRUE(Checkers(64, 64).save(truncated, "JPEG"));
        QFile file(truncated);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Twenty bytes keep the JPEG signature but none of the image data, so the file is
        // recognised as a JPEG and fails only while it is being decoded.
        file.resize(20);
    }
    const QImage original = Checkers(2, 2);
    // The four paths fail at different stages: no file, no known picture format, a picture cut
    // short, and a folder in place of a file.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.png")), text, truncated, dir.path()}) {
        // Each path starts from a fresh copy, so damage done by one failed load cannot carry over
        // into the next check.
        QImage bitmap = original;
        EXPECT_FALSE(LoadBitmapFromFile(bitmap, path)) << path.toStdString();
        EXPECT_EQ(bitmap, original) << path.toStdString();
    }
    QImage empty;
    EXPECT_FALSE(LoadBitmapFromFile(empty, text));
    EXPECT_TRUE(empty.isNull());
}

TEST(PictureFiles, SaveGraphicToFileChoosesTheFormatByExtension)
{
    QTemporaryDir dir;
    using PhoneWriter = bool (*)(const QImage &, QIODevice &);
    // A row that names neither a format nor a phone writer is one that must be refused. Mixed-case
    // extensions such as "b.RLE" and "p.Ota" show that case does not matter, and "m" and "n."
    // cover a missing and an empty extension.
    const struct {
        const char *name;
        const char *format; // empty: nothing written, unless a phone writer is named
        PhoneWriter phone = nullptr; // the phone format's writer, whose bytes the file holds
    } cases[] = {
        {"a.bmp", "bmp"},  {"b.RLE", "bmp"},  {"c.dib", "bmp"},   {"d.gif", "gif"},
        {"e.jpeg", "jpeg"}, {"f.JPG", "jpeg"}, {"g.jfif", "jpeg"}, {"h.jpe", "jpeg"},
        {"i.png", ""},     {"j.wmf", ""},     {"k.emf", ""},
        {"l.nol", "", SaveBitmapAsNOL},       {"o.NGG", "", SaveBitmapAsNGG},
        {"p.Ota", "", SaveBitmapAsOTA},       {"r.nsl", "", SaveBitmapAsNSL},
        {"q.nlm", "", [](const QImage &b, QIODevice &d) { return SaveBitmapAsNLM(b, d, 1); }},
        {"m", ""},         {"n.", ""},
    };
    QImage picture = Checkers(16, 9);
    picture.setPixel(3, 2, qRgb(0, 0, 0)); // a set pixel for the phone formats
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // For "k.emf" the format text is empty and no writer is named, so this is false: the save
        // has to return false and create nothing. For "l.nol" the writer alone makes it true.
        const bool expected = *c.format != 0 || c.phone;
        EXPECT_EQ(SaveGraphicToFile(picture, path), expected) << c.name;
        EXPECT_EQ(QFile::exists(path), expected) << c.name;
        if (c.phone) {
            // The phone writer is run directly into memory, and its bytes are the reference for
            // the file that SaveGraphicToFile chose to write by extension.
            QBuffer written;
            written.open(QIODevice::WriteOnly);
            ASSERT_TRUE(c.phone(picture, written)) << c.name;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
            EXPECT_EQ(file.readAll(), written.data()) << c.name;
        } else if (expected) {
            EXPECT_EQ(FormatOf(path), QByteArray(c.format)) << c.name;
            QImage back;
            EXPECT_TRUE(LoadBitmapFromFile(back, path)) << c.name;
            EXPECT_EQ(back.size(), QSize(16, 9)) << c.name;
        }
    }
    // The phone formats keep each side in one byte.
    EXPECT_FALSE(SaveGraphicToFile(Checkers(256, 9), dir.filePath(QStringLiteral("wide.nsl"))));
    // 256 is one more than the largest value of a byte, and the refusal must come without an empty
    // or partial file left under the name.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("wide.nsl"))));
    EXPECT_FALSE(SaveGraphicToFile(QImage(), dir.filePath(QStringLiteral("null.bmp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("null.bmp"))));
    EXPECT_FALSE(SaveGraphicToFile(picture, dir.filePath(QStringLiteral("no/such/folder.bmp"))));
}

TEST(PictureFiles, GifKeepsFewColoursExactlyAndTransparency)
{
    QTemporaryDir dir;
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    // This colour and the one below are a few steps away from black and white, so a fixed palette
    // or rounded channels would change them. With so few colours in the picture each one has to
    // come back exactly.
    picture.setPixel(4, 3, qRgb(1, 2, 3));
    picture.setPixel(2, 1, qRgb(250, 251, 252));
    const QString path = dir.filePath(QStringLiteral("logo.gif"));
    ASSERT_TRUE(SaveGraphicToFile(picture, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // GIF89a is the version of the format that can mark a palette entry as transparent.
    EXPECT_TRUE(file.read(6) == "GIF89a");
    const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), picture.size());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            // A transparent pixel has no visible colour, so only its alpha is compared.
            if (qAlpha(picture.pixel(x, y)) == 0) {
                EXPECT_EQ(qAlpha(back.pixel(x, y)), 0) << x << "," << y;
            } else {
                EXPECT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(PictureFiles, GifOfManyColoursIsReduced)
{
    QTemporaryDir dir;
    QImage picture(64, 64, QImage::Format_RGB32);
    // Red and green alone tell the 64 x 64 pixels apart, which makes 4096 different colours, while
    // a GIF palette holds at most 256. The writer therefore has to reduce them.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    const QString path = dir.filePath(QStringLiteral("photo.gif"));
    ASSERT_TRUE(SaveGraphicToFile(picture, path));
    const QImage back(path);
    ASSERT_EQ(back.size(), picture.size());
    EXPECT_FALSE(back.hasAlphaChannel() && qAlpha(back.pixel(10, 10)) != 255);
    // The pixel at (40, 20) is red 160, green 80 and blue 800 % 256 = 32.
    const QRgb a = picture.pixel(40, 20);
    const QRgb b = back.pixel(40, 20);
    // The three channel differences may add up to 96, about 32 for each channel, which leaves room
    // for the reduced palette but not for a wrong colour.
    EXPECT_LE(qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)), 96);
}

TEST(PictureFiles, BitmapInfoText)
{
    // RGB555 is reported as 15 bits although Qt stores it in 16, and the 64-bit format gets the
    // size alone.
    const struct {
        QImage::Format format;
        const char *text;
    } cases[] = {
        {QImage::Format_Mono, "10 x 20 x 1 bit"},     {QImage::Format_Indexed8, "10 x 20 x 8 bit"},
        {QImage::Format_RGB555, "10 x 20 x 15 bit"},  {QImage::Format_RGB16, "10 x 20 x 16 bit"},
        {QImage::Format_RGB888, "10 x 20 x 24 bit"},  {QImage::Format_ARGB32, "10 x 20 x 32 bit"},
        {QImage::Format_RGBA64, "10 x 20"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetBitmapInfoText(QImage(10, 20, c.format)), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(GetBitmapInfoText(QImage()), QString());
}

TEST(PictureFiles, ConvertToGrayscaleWeighsTheChannels)
{
    QImage picture(5, 1, QImage::Format_ARGB32);
    // The expected values match weights of 0.30, 0.59 and 0.11: (10, 20, 30) gives 3 + 11.8 + 3.3
    // = 18.1, so 18. The last colour is fully transparent; its alpha is dropped and its grey of 7
    // stays.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(10, 20, 30), qRgba(7, 7, 7, 0)};
    const int expected[] = {77, 150, 28, 18, 7}; // 76.5, 150.45, 28.05, 18.1 rounded
    for (int x = 0; x < 5; ++x)
        picture.setPixel(x, 0, colours[x]);
    ConvertToGrayscale(picture);
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(picture.pixel(x, 0), qRgb(expected[x], expected[x], expected[x])) << x;
    QImage none;
    ConvertToGrayscale(none);
    EXPECT_TRUE(none.isNull());
}

TEST(PictureFiles, EveryPictureWriterPutsItsFileInPlaceOfALink)
{
    const QImage picture = Checkers(16, 9);
    QTemporaryDir source;
    // The thumbnail writer reads its picture from a file, so one is kept in a folder of its own,
    // apart from the places written to.
    const QString shown = source.filePath(QStringLiteral("shown.png"));
    ASSERT_TRUE(picture.save(shown, "PNG"));
    const struct {
        const char *name;
        std::function<bool(const QString &)> write;
    } cases[] = {
        {"a.bmp", [&](const QString &path) { return SaveGraphicToFile(picture, path); }},
        {"a.gif", [&](const QString &path) { return SaveGraphicToFile(picture, path); }},
        {"a.jpg", [&](const QString &path) { return SaveGraphicToFile(picture, path); }},
        {"a.nol", [&](const QString &path) { return SaveGraphicToFile(picture, path); }},
        {"a.mbm", [&](const QString &path) { return WriteMbmColor16(path, {picture}); }},
        {"tn.jpg", [&](const QString &path) { return WriteThumbnail(shown, path, 8); }},
    };
    for (const auto &c : cases) {
        // The checks run inside a shared helper, so the trace is what tells which writer failed.
        SCOPED_TRACE(c.name);
        ExpectWriteInPlaceOfLink(c.write, QString::fromLatin1(c.name));
    }
}
