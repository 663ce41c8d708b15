/*
 * Checks how media bytes and file names are sorted into formats and kinds, and how pictures and
 * GIF movies are loaded from memory. Small helpers build the inputs, either as hand-written
 * signatures padded to a length or as real pictures encoded on the spot, and a counting device
 * shows how much of an input is read. Two pieces of state are shared by the whole process: the
 * table of extensions and the allocation limit of QImageReader. A test that changes one of them
 * has to put it back, or tests that run later would see the change.
 */
#include "link/media/MediaDetection.h"

#include "link/media/GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <gtest/gtest.h>

namespace {

// A read-only device that counts the bytes its reader takes; unbuffered, so
// every byte counted is one the reader asked for.
class ByteCountingDevice : public QIODevice
{
public:
    explicit ByteCountingDevice(QByteArray bytes) : bytes_(std::move(bytes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // QIODevice's own size() is 0 for a device that is not sequential, so without this override a
    // reader could not work out where the last three bytes are.
    qint64 size() const override { return bytes_.size(); }
    qint64 BytesRead() const { return bytesRead_; }

protected:
    // Unbuffered, pos() is the place of this very read, and QIODevice moves it on afterwards. The
    // end gives 0, not an error, and the early return also keeps a negative count from becoming a
    // huge size_t in memcpy.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, bytes_.size() - pos());
        if (count <= 0)
            return 0;
        memcpy(data, bytes_.constData() + pos(), size_t(count));
        bytesRead_ += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 bytesRead_ = 0;
};

// The length is given by hand because the texts hold zero bytes, at which a plain C string would
// end.
QByteArray Bytes(const char *text, qsizetype size)
{
    return QByteArray(text, size);
}

QByteArray PaddedTo(QByteArray bytes, qsizetype size)
{
    bytes.append(QByteArray(size - bytes.size(), 'x'));
    return bytes;
}

// The channels stay below 256 up to 7 columns (6 * 40 = 240) and 5 rows (4 * 60 = 240); larger
// pictures wrap round and repeat colours.
QImage MediaTestPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 60, 120));
    return image;
}

// EXPECT_TRUE and not ASSERT_TRUE, which cannot be used in a function that returns a value. An
// image format Qt has no plugin for is reported here by name.
QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// Two 1 x 1 frames on a 4 x 3 screen.
QByteArray TwoFrameGif()
{
    const QByteArray frame = Bytes("\x21\xF9\x04\x00\x0A\x00\x00\x00"         // 1/10 s
                                   "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00" // at 0,0, 1 x 1
                                   "\x02\x02\x44\x01\x00",
                                   23);
    // Six bytes of signature, seven of screen description and two colours of three bytes make the
    // 19. The screen is larger than the frames so that the two sizes can be told apart.
    return Bytes("GIF89a\x04\x00\x03\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00", 19) + frame + frame + "\x3B";
}

} // namespace

TEST(MediaDetection, DetectMediaFormatReadsTheHeadAndTheLastThreeBytes)
{
    const QByteArray riff = Bytes("RIFF\x24\x1F\x00\x00", 8);
    // The rows stand on the edges of the rules. The GIF test needs 13 bytes, while four are enough
    // for PNG. The JPEG end mark may be the last two bytes or have one more byte after it, which
    // is why three are read from the tail. In the input of 0, 7 and 11 the head and the tail are
    // the same three bytes.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        MediaFormatCode Expected;
    } rows[] = {
        {"GIF in 13 bytes", PaddedTo("GIF89a", 13), mfGIF},
        {"GIF87 in 13 bytes", PaddedTo("GIF87a", 13), mfGIF},
        {"GIF in 12 bytes: no header test", PaddedTo("GIF89a", 12), mfUnknown},
        {"bitmap", PaddedTo("BM", 20), mfBMP},
        {"JFIF at 7", PaddedTo("abcdefJFIF", 20), mfJPEG},
        {"MIDI", PaddedTo("MThd", 20), mfMIDI},
        {"TIFF", PaddedTo(Bytes("II*\0", 4), 20), mfTIFF},
        {"AMR", PaddedTo("#!AMR\n", 20), mfAMR},
        {"AVI", PaddedTo(riff + "AVI ", 20), mfAVI},
        {"WAVE", PaddedTo(riff + "WAVE", 20), mfWAVE},
        {"RIFF of another form", PaddedTo(riff + "ABCD", 20), mfUnknown},
        {"PNG by its first four bytes", Bytes("\x89PNG", 4), mfPNG},
        {"JPEG ending in FF D9", Bytes("\xFF\xD8\xFF\xE0", 4) + QByteArray(20, '\0') + Bytes("\xFF\xD9", 2), mfJPEG},
        {"JPEG with a byte after FF D9", Bytes("\xFF\xD8\xFF\xE0", 4) + QByteArray(20, '\0') + Bytes("\xFF\xD9\x00", 3),
         mfJPEG},
        {"JPEG start without its end", Bytes("\xFF\xD8\xFF\xE0", 4) + QByteArray(20, '\0'), mfUnknown},
        {"zero first byte, 7 and 11 last", Bytes("\0abcdefghijklmn\x07\x0B", 17), mfZeroLead0711Tail},
        {"zero, 7, 11 and nothing else", Bytes("\0\x07\x0B", 3), mfZeroLead0711Tail},
        {"three bytes", "abc", mfUnknown},
        {"empty", QByteArray(), mfUnknown},
    };
    for (const auto &row : rows) {
        ByteCountingDevice device(row.Bytes);
        EXPECT_EQ(DetectMediaFormat(device), row.Expected) << row.Name;
        EXPECT_EQ(DetectMediaFormat(row.Bytes), row.Expected) << row.Name;
    }
}

TEST(MediaDetection, DetectMediaFormatReadsAtMostFifteenBytesOfALargeFile)
{
    // The end mark stands more than a million bytes after the start, so the answer mfJPEG shows
    // that the device was moved to its tail. Fifteen bytes leave 12 for the head beside those
    // three.
    ByteCountingDevice device(Bytes("\xFF\xD8\xFF\xE0", 4) + QByteArray(1 << 20, '\x55') + Bytes("\xFF\xD9", 2));
    EXPECT_EQ(DetectMediaFormat(device), mfJPEG);
    EXPECT_LE(device.BytesRead(), 15);
}

TEST(MediaDetection, GetMediaKindLooksTheExtensionUpWithoutRegardToCase)
{
    // A dot counts only in the last part of the path, and both slashes part it: folder.jpg/file
    // has no extension.
    const struct
    {
        const char *Name;
        MediaKind Expected;
    } rows[] = {
        {"clip.3gp", mkVideo},      {"tone.MP4", mkSound},        {"README", mkOther},
        {"C:\\Images\\a.JpG", mkImage}, {"folder.jpg/file", mkOther}, {"E:\\x.gif\\tune", mkOther},
        {"notes.txt", mkOther},     {"", mkOther}, {"long.extensionbeyondsixteen", mkOther},
    };
    for (const auto &row : rows)
        EXPECT_EQ(GetMediaKind(QString::fromLatin1(row.Name)), row.Expected) << row.Name;
}

TEST(MediaDetection, RegisterMediaExtensionTakesBareExtensionsAndReplacesOnlyWhenAsked)
{
    EXPECT_FALSE(RegisterMediaExtension(QStringLiteral("a\\b"), mkSound, true));
    EXPECT_FALSE(RegisterMediaExtension(QStringLiteral("c:q"), mkSound, true));
    EXPECT_FALSE(RegisterMediaExtension(QString(), mkSound, true));
    // Keys in the table have a leading dot and capital letters, so xyz, .Xyz and film.xyz below
    // all meet at .XYZ.
    EXPECT_FALSE(MediaKindTable().Contains(QStringLiteral(".A\\B")));

    ASSERT_TRUE(RegisterMediaExtension(QStringLiteral("xyz"), mkVideo, false));
    EXPECT_TRUE(MediaKindTable().Extensions().contains(QStringLiteral(".XYZ")));
    EXPECT_EQ(GetMediaKind(QStringLiteral("film.xyz")), mkVideo);

    RegisterMediaExtension(QString::fromUtf8(".mél"), mkSound, false);
    EXPECT_EQ(GetMediaKind(QString::fromUtf8("chanson.MÉL")), mkSound);

    RegisterMediaExtensions({QStringLiteral("other.XYZ"), QStringLiteral(".qrs")}, mkSound, false);
    EXPECT_EQ(GetMediaKind(QStringLiteral("film.xyz")), mkVideo);
    EXPECT_EQ(GetMediaKind(QStringLiteral("tune.QRS")), mkSound);
    RegisterMediaExtension(QStringLiteral(".Xyz"), mkImage, true);
    EXPECT_EQ(GetMediaKind(QStringLiteral("film.xyz")), mkImage);

    // The program's own kinds come back whole.
    RegisterMediaExtension(QStringLiteral("jpg"), mkOther, true);
    // The table outlives this test, so jpg, just turned into mkOther, has to get its kind back
    // here.
    InitMediaExtensions();
    EXPECT_EQ(GetMediaKind(QStringLiteral("a.jpg")), mkImage);
}

TEST(MediaDetection, LoadImageFromStringLoadsTheKnownPictureFormats)
{
    const QImage picture = MediaTestPicture(5, 3);
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        bool Animated;
    } rows[] = {
        {"PNG", Encoded(picture, "PNG"), false},   {"JPEG", Encoded(picture, "JPEG"), false},
        {"BMP", Encoded(picture, "BMP"), false},   {"TIFF", Encoded(picture, "TIFF"), false},
        {"still GIF", EncodeGif(picture), false},
    };
    for (const auto &row : rows) {
        bool animated = true;
        int width = 0, height = 0;
        const QImage image = LoadImageFromString(row.Bytes, animated, width, height);
        ASSERT_FALSE(image.isNull()) << row.Name;
        EXPECT_EQ(image.size(), QSize(5, 3)) << row.Name;
        EXPECT_EQ(width, 5) << row.Name;
        EXPECT_EQ(height, 3) << row.Name;
        EXPECT_EQ(animated, row.Animated) << row.Name;
    }

    bool animated = false;
    int width = 0, height = 0;
    EXPECT_FALSE(LoadImageFromString(TwoFrameGif(), animated, width, height).isNull());
    EXPECT_TRUE(animated);
    EXPECT_EQ(QSize(width, height), QSize(4, 3));
}

TEST(MediaDetection, LoadImageFromStringGivesNothingForWhatIsNoPicture)
{
    const QByteArray wave = PaddedTo(Bytes("RIFF\x24\x1F\x00\x00WAVEfmt ", 16), 44);
    // It has the start and end marks of a JPEG but no picture between them, so the signature alone
    // must not be enough for an image.
    const QByteArray jpegHeaderOnly =
        Bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9", 22);
    for (const QByteArray &bytes : {wave, jpegHeaderOnly, QByteArray()}) {
        bool animated = true;
        // The sevens and the true above must be overwritten: a failed load still sets its three
        // results.
        int width = 7, height = 7;
        EXPECT_TRUE(LoadImageFromString(bytes, animated, width, height).isNull());
        EXPECT_FALSE(animated);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }
    bool animated = false;
    int width = 0, height = 0;
    EXPECT_TRUE(LoadImageFromStream(nullptr, animated, width, height).isNull());
}

TEST(MediaDetection, LoadImageFromStringStaysWithinTheReadersAllocationLimit)
{
    // 2 MB of pixels, compressed to almost nothing.
    QImage large(1024, 512, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    const QByteArray png = Encoded(large, "PNG");
    // The limit is in megabytes and holds for the whole process. The picture takes 1024 * 512 * 4
    // bytes, 2 MB, against a limit of 1. The results are kept in variables and checked only after
    // the old limit is back, and the last load shows that the same bytes are fine without the cap.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    bool animated = false;
    int width = 0, height = 0;
    const bool refused = LoadImageFromString(png, animated, width, height).isNull();
    const bool movieRefused = LoadGIFFromString(EncodeGif(large)) == nullptr;
    QImageReader::setAllocationLimit(limit);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(movieRefused);
    EXPECT_EQ(width, 0);
    EXPECT_FALSE(LoadImageFromString(png, animated, width, height).isNull());
}

TEST(MediaDetection, LoadGIFFromStringGivesAMovieOfAllFrames)
{
    const std::unique_ptr<QMovie> movie = LoadGIFFromString(TwoFrameGif());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->frameCount(), 2);
    EXPECT_TRUE(movie->jumpToFrame(1));

    EXPECT_EQ(LoadGIFFromString(Encoded(MediaTestPicture(5, 3), "PNG")), nullptr);
    EXPECT_EQ(LoadGIFFromString(QByteArray()), nullptr);
    // A GIF of a single frame still gives a movie, while the same picture as PNG gives none.
    QBuffer still;
    still.setData(EncodeGif(MediaTestPicture(5, 3)));
    still.open(QIODevice::ReadOnly);
    const std::unique_ptr<QMovie> stillMovie = LoadGIFFromStream(&still);
    ASSERT_NE(stillMovie, nullptr);
    EXPECT_EQ(stillMovie->frameCount(), 1);
}
