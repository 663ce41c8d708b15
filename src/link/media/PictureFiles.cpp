/*
 * Loads pictures through Qt, saves them in the format their file extension names, describes their
 * size and depth, and turns them grey. Saving picks one of three routes: Qt's image writer, the
 * bytes of EncodeGif, or the phone formats' own save functions. The first two pass a callback to
 * SaveFileAtomically, which supplies the device to write to.
 */
#include "link/media/PictureFiles.h"

#include "link/media/GifWriter.h"
#include "link/media/MonoBitmaps.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

// The format is passed explicitly because a device has no file name to judge by; this is also how
// RLE and DIB names come to hold BMP data.
bool WriteWithQt(const QImage &graphic, const QString &fileName, const char *format, int quality)
{
    const auto write = [&](QIODevice &device, QString *reason) {
        QImageWriter writer(&device, format);
        writer.setQuality(quality);
        if (writer.write(graphic))
            return true;
        if (reason)
            *reason = writer.errorString();
        return false;
    };
    return Zandrel::SaveFileAtomically(fileName, write) == Zandrel::SaveResult::Saved;
}

bool WriteBytes(const QByteArray &bytes, const QString &fileName)
{
    // An empty result from the encoder counts as a failure and is caught before the save starts,
    // so no empty file takes the place of an existing one.
    if (bytes.isEmpty())
        return false;
    const auto write = [&bytes](QIODevice &device, QString *reason) {
        return Zandrel::WriteAllTo(device, bytes, reason);
    };
    return Zandrel::SaveFileAtomically(fileName, write) == Zandrel::SaveResult::Saved;
}

} // namespace

bool LoadBitmapFromFile(QImage &bitmap, const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    // Read into a local picture first, so that a failed read leaves the caller's bitmap as it was.
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return false;
    bitmap = picture;
    return true;
}

bool SaveGraphicToFile(const QImage &graphic, const QString &fileName)
{
    if (graphic.isNull())
        return false;
    // Only the part after the last dot counts; a name without one gives an empty text, matches
    // nothing below and ends in false.
    const QString kind = QFileInfo(fileName).suffix().toUpper();
    // A quality of -1 leaves the choice to Qt's default.
    if (kind == QLatin1String("BMP") || kind == QLatin1String("RLE") || kind == QLatin1String("DIB"))
        return WriteWithQt(graphic, fileName, "bmp", -1);
    if (kind == QLatin1String("GIF"))
        return WriteBytes(EncodeGif(graphic), fileName);
    if (kind == QLatin1String("JPG") || kind == QLatin1String("JPEG") || kind == QLatin1String("JFIF")
        || kind == QLatin1String("JPE")) {
        return WriteWithQt(graphic, fileName, "jpeg", 90);
    }
    if (kind == QLatin1String("NOL"))
        return SaveBitmapAsNOL(graphic, fileName);
    if (kind == QLatin1String("NGG"))
        return SaveBitmapAsNGG(graphic, fileName);
    if (kind == QLatin1String("OTA"))
        return SaveBitmapAsOTA(graphic, fileName);
    if (kind == QLatin1String("NLM"))
        return SaveBitmapAsNLM(graphic, fileName, 1);
    if (kind == QLatin1String("NSL"))
        return SaveBitmapAsNSL(graphic, fileName);
    return false;
}

QString GetBitmapInfoText(const QImage &bitmap)
{
    if (bitmap.isNull())
        return QString();
    QString text = QStringLiteral("%1 x %2").arg(bitmap.width()).arg(bitmap.height());
    int bits = bitmap.depth();
    // Qt reports a depth of 16 for this format although its colours use 15 bits, so the text is
    // corrected by hand.
    if (bitmap.format() == QImage::Format_RGB555)
        bits = 15;
    // Other depths, such as 64, get the size alone: "84 x 48" instead of "84 x 48 x 1 bit".
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        text += QStringLiteral(" x %1 ").arg(bits) + QCoreApplication::translate("PictureFiles", "bit");
        break;
    default:
        break;
    }
    return text;
}

void ConvertToGrayscale(QImage &bitmap)
{
    if (bitmap.isNull())
        return;
    // This format has no alpha channel, so transparency is lost; its three bytes per pixel come in
    // the order red, green, blue, which the weights below rely on.
    QImage grey = bitmap.convertToFormat(QImage::Format_RGB888);
    if (grey.isNull())
        return;
    for (int y = 0; y < grey.height(); ++y) {
        // Fetched anew for each row, because rows may end in padding bytes that the running
        // pointer must not treat as pixels.
        uchar *pixel = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x, pixel += 3) {
            // In hundredths, so that halves round up exactly.
            const int value = (30 * pixel[0] + 59 * pixel[1] + 11 * pixel[2] + 50) / 100;
            // The weights add up to 100, so white stays 255 and nothing overflows the byte. Pure
            // red gives (7650 + 50) / 100 = 77.
            pixel[0] = pixel[1] = pixel[2] = uchar(value);
        }
    }
    bitmap = grey;
}
