/*
 * Checks the writers that turn a picture into black and white bitmap files, and the functions that
 * pack its pixels into bits by row or by column. Most tests loop over the Writers table, in which
 * a format has one function that writes to a device and one that writes to a path. Reference files
 * pin the device form byte for byte, and the path form is then held to the same bytes. The other
 * tests cover what happens when a picture is too large or a write is refused: the writer has to
 * return false, and a file already at the path has to stay whole.
 */
#include "link/media/MonoBitmaps.h"

#include "support/FailDevice.h"
#include "support/FileSizeLimit.h"
#include "support/Golden.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DeviceForm = bool (*)(const QImage &, QIODevice &);
using PathForm = bool (*)(const QImage &, const QString &);

// The member types pick the right overload of a function with two forms. SaveBitmapAsNLM takes a
// third argument, so captureless lambdas, which convert to plain function pointers, fix it at 1.
const struct Writer
{
    const char *name; // the extension, and the prefix of the golden inputs
    DeviceForm toDevice;
    PathForm toPath;
} Writers[] = {
    {"nol", SaveBitmapAsNOL, SaveBitmapAsNOL},
    {"ngg", SaveBitmapAsNGG, SaveBitmapAsNGG},
    {"ota", SaveBitmapAsOTA, SaveBitmapAsOTA},
    {"nlm", [](const QImage &b, QIODevice &d) { return SaveBitmapAsNLM(b, d, 1); },
     [](const QImage &b, const QString &f) { return SaveBitmapAsNLM(b, f, 1); }},
    {"nsl", SaveBitmapAsNSL, SaveBitmapAsNSL},
};

// A picture drawn as text, one string per row: "#" black, "." white.
QImage Drawn(std::initializer_list<const char *> rows)
{
    // The first row sets the width, so the list must not be empty and no row may be shorter than
    // the first.
    const int width = int(qstrlen(*rows.begin()));
    QImage image(width, int(rows.size()), QImage::Format_ARGB32);
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, row[x] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        ++y;
    }
    return image;
}

QImage BlackImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Gives back whatever reached the buffer, even when the writer returned false, so a test can see
// that a refused picture left no bytes.
QByteArray Written(const Writer &writer, const QImage &picture, bool *ok = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = writer.toDevice(picture, buffer);
    if (ok)
        *ok = written;
    return buffer.data();
}

} // namespace

// Each writer pinned byte for byte: tests/data/link/media/<writer>-<size>.pbm
// (black is a set pixel) written by the writer its name begins with.
class MonoBitmapGolden : public GoldenTest
{
};

TEST_P(MonoBitmapGolden, FileIsAsReferenced)
{
    QImage picture;
    ASSERT_TRUE(picture.load(GetParam().input));
    // The part before the first dash picks the writer: nol-72x14.pbm gives nol. A name that fits
    // no writer leaves the pointer null and fails the test below.
    const QString prefix = GetParam().fileName.section(QLatin1Char('-'), 0, 0);
    const Writer *writer = nullptr;
    for (const Writer &candidate : Writers) {
        if (prefix == QLatin1String(candidate.name))
            writer = &candidate;
    }
    ASSERT_NE(writer, nullptr) << "no writer for " << prefix.toStdString();
    bool ok = false;
    const QByteArray file = Written(*writer, picture, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), file, GoldenForm::Hex));
}

ZANDREL_GOLDEN_ROWS(MonoBitmapGolden, "link/media", "*.pbm");

TEST(MonoBitmaps, NolOfALogoHoldsOneCharacterPerPixelAndTheCredit)
{
    QImage logo;
    ASSERT_TRUE(logo.load(TestDataPath(QStringLiteral("link/media/nol-72x14.pbm"))));
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveBitmapAsNOL(logo, file));
    const QByteArray credit("This file was created by Zandrel II, (c) Kestar Software");
    // 20 bytes of header and 72 * 14 = 1008 characters come before the credit, with no line ends
    // between the rows.
    EXPECT_EQ(file.data().size(), 20 + 72 * 14 + credit.size());
    EXPECT_TRUE(file.data().endsWith(credit));
}

TEST(MonoBitmaps, PackersLayTheBitsOut)
{
    // Rows run on without padding, the first pixel in the highest bit: the 15 pixels are 10001011
    // 1011011, and a zero fills the last byte, so 8B B6. Columns take up to eight rows a byte with
    // the top row in the lowest bit: black, white, black is 1 + 4 = 05. In the two bands the ninth
    // and tenth rows give 03 for the first column and 02 for the second.
    const struct
    {
        const char *label;
        QImage picture;
        QByteArray rows;
        QByteArray columns;
    } cases[] = {
        // 15 pixels: the second and third rows start inside a byte.
        {"rows across bytes", Drawn({"#...#", ".###.", "##.##"}), QByteArray("\x8B\xB6", 2),
         QByteArray("\x05\x06\x02\x06\x05", 5)},
        {"one black pixel", Drawn({"#"}), QByteArray("\x80", 1), QByteArray("\x01", 1)},
        {"one white pixel", Drawn({"."}), QByteArray(1, '\0'), QByteArray(1, '\0')},
        // Two bands: the first band's columns, then the second's, whose two
        // rows take the low bits.
        {"two bands",
         Drawn({"##", "#.", "#.", "#.", "#.", "#.", "#.", "#.", "#.", "##"}),
         QByteArray("\xEA\xAA\xB0", 3), QByteArray("\xFF\x01\x03\x02", 4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PackBitmapRows(c.picture).toHex(' '), c.rows.toHex(' '));
        EXPECT_EQ(PackBitmapRowsNLM(c.picture).toHex(' '), c.rows.toHex(' '));
        EXPECT_EQ(PackBitmapColumns(c.picture).toHex(' '), c.columns.toHex(' '));
    }
}

TEST(MonoBitmaps, OnlyExactBlackIsSetWhateverTheAlphaOrFormat)
{
    // One row of eight pixels, so the packed byte shows each pixel's bit.
    const QRgb colours[] = {
        qRgb(0, 0, 0),           // black: set
        qRgb(0, 0, 1),           // almost black: clear
        qRgb(1, 0, 0),           // clear
        qRgba(0, 0, 0, 0),       // transparent black: set
        qRgba(255, 255, 255, 0), // transparent white: clear
        qRgba(0, 0, 0, 128),     // half-transparent black: set
        qRgb(128, 128, 128),     // grey: clear
        qRgb(255, 255, 255),     // white: clear
    };
    QImage picture(8, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 8; ++x)
        picture.setPixel(x, 0, colours[x]);
    // Pixels 0, 3 and 5 are set, which is 10010100 or 94. By columns each pixel has a byte of its
    // own.
    EXPECT_EQ(PackBitmapRows(picture).toHex(), QByteArray("94"));
    EXPECT_EQ(PackBitmapColumns(picture).toHex(' '), QByteArray("01 00 00 01 00 01 00 00"));
    QBuffer ngg;
    ngg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveBitmapAsNGG(picture, ngg));
    EXPECT_EQ(ngg.data().mid(16, 8), QByteArray("10010100"));

    // The same black and white pixels in the formats pictures arrive in.
    const QImage drawn = Drawn({"#.##..#.", "..#.#..#"});
    // The picture is pure black and white, so no conversion changes its colours: 10110010 and
    // 00101001 give b2 and 29 in each format.
    for (QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888,
                                  QImage::Format_RGB32, QImage::Format_RGB16}) {
        EXPECT_EQ(PackBitmapRows(drawn.convertToFormat(format)).toHex(), QByteArray("b229")) << format;
    }
}

TEST(MonoBitmaps, PicturesBeyond255PixelsAreRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QByteArray old("an older picture");
    for (const Writer &writer : Writers) {
        // One side too long, the other, both, and a null picture without any size. The checks
        // after it want an old file untouched and a new one not even created.
        for (const QImage &picture : {BlackImage(256, 1), BlackImage(1, 256), BlackImage(256, 256), QImage()}) {
            SCOPED_TRACE(testing::Message() << writer.name << " " << picture.width() << "x" << picture.height());
            bool ok = true;
            EXPECT_TRUE(Written(writer, picture, &ok).isEmpty());
            EXPECT_FALSE(ok);

            const QString kept = dir.filePath(QStringLiteral("kept.") + QLatin1String(writer.name));
            WriteFile(kept, old);
            EXPECT_FALSE(writer.toPath(picture, kept));
            EXPECT_EQ(ReadFile(kept), old);
            const QString fresh = dir.filePath(QStringLiteral("fresh.") + QLatin1String(writer.name));
            EXPECT_FALSE(writer.toPath(picture, fresh));
            EXPECT_FALSE(QFile::exists(fresh));
        }
        // The largest size each way still fits its size byte.
        bool ok = false;
        Written(writer, BlackImage(255, 255), &ok);
        EXPECT_TRUE(ok) << writer.name;
    }
}

TEST(MonoBitmaps, ARefusedWriteIsReported)
{
    const QImage logo = Drawn({"#.#.#.#.#.#.", ".#.#.#.#.#.#", "############", "#..........#"});
    for (const Writer &writer : Writers) {
        const qsizetype size = Written(writer, logo).size();
        // The device gives out at once, within the first bytes, or on the very last one, which
        // only a writer that heeds its final write reports. Failed() shows that the false came
        // from the device and not from an earlier refusal.
        for (qint64 limit : {qint64(0), qint64(3), qint64(size - 1)}) {
            FailDevice disk(limit);
            EXPECT_FALSE(writer.toDevice(logo, disk)) << writer.name << " full after " << limit;
            EXPECT_TRUE(disk.Failed()) << writer.name;
        }
    }
}

TEST(MonoBitmaps, ThePathFormWritesTheDeviceBytesOrKeepsTheOldFileWhole)
{
    QTemporaryDir dir;
    QImage logo;
    ASSERT_TRUE(logo.load(TestDataPath(QStringLiteral("link/media/nol-72x14.pbm"))));
    const QByteArray old("an older picture");
    for (const Writer &writer : Writers) {
        SCOPED_TRACE(writer.name);
        const QString path = dir.filePath(QStringLiteral("logo.") + QLatin1String(writer.name));
        WriteFile(path, old);
        {
            // Every format of this logo is larger than the cap.
            FileSizeLimit cap(64);
            // The old file was written before the cap was set, and the inner block lifts the cap
            // before the second write, which has to succeed.
            if (!cap.Active())
                GTEST_SKIP() << "the file size cannot be capped here";
            EXPECT_FALSE(writer.toPath(logo, path));
        }
        EXPECT_EQ(ReadFile(path), old);
        // Hidden files are listed too, so a temporary file left behind by the failed write would
        // show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

        ASSERT_TRUE(writer.toPath(logo, path));
        EXPECT_EQ(ReadFile(path), Written(writer, logo));
        // The next writer expects to find its own file alone in the folder.
        ASSERT_TRUE(QFile::remove(path));
    }
}
