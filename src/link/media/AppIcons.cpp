/*
 * Converts icon pictures between their source forms and BMP bytes in memory, with QImage as the
 * middle step. Multi-bitmap frames go straight to the BMP writer, while PNG and BMP bytes first
 * pass through one size-limited reader. A failed step yields a null image or empty bytes, which
 * the next step passes on.
 */
#include "link/media/AppIcons.h"

#include "link/media/AppIconImage.h"
#include "link/media/MbmReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Far above any icon, far below what a forged header can claim.
constexpr int IconSideLimit = 4096;
// A 4096 by 4096 picture at 4 bytes a pixel takes 64 MB, so it still fits.
constexpr int IconAllocationLimitMB = 128;
// "BM", file size, two reserved words, pixel offset; then at least the
// smallest information header.
constexpr qint64 BmpFileHeaderBytes = 14;
constexpr qint64 BmpMinimumInfoBytes = 12;

QByteArray ImageToBmp(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

QImage ReadImage(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(IconAllocationLimitMB);
    // Asked before read() so that an oversized picture is refused before its pixels are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > IconSideLimit || size.height() > IconSideLimit)
        return QImage();
    return reader.read();
}

} // namespace

QList<QByteArray> MbmFramesToBmp(const QString &fileName)
{
    QList<QByteArray> frames;
    TMbmImage image;
    if (!image.LoadFromFile(fileName))
        return frames;
    // A null frame still adds an empty entry, which keeps list positions equal to frame positions.
    for (const TMbmFrame &frame : image.Frames)
        frames.append(ImageToBmp(frame.Image));
    return frames;
}

QByteArray PngToBmp(const QByteArray &png)
{
    return ImageToBmp(ReadImage(png, "png"));
}

qint64 BmpFileSize(const QByteArray &bytes)
{
    if (bytes.size() < BmpFileHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M')
        return 0;
    // Little-endian: 36 04 01 00 gives 54 + 1024 + 65536 = 66614. Without the quint8 casts, bytes
    // from 0x80 up could turn negative.
    const qint64 size = qint64(quint8(bytes[2])) | qint64(quint8(bytes[3])) << 8 | qint64(quint8(bytes[4])) << 16 |
                        qint64(quint8(bytes[5])) << 24;
    // The result is the header's claim and can exceed bytes.size().
    return size >= BmpFileHeaderBytes + BmpMinimumInfoBytes ? size : 0;
}

QImage BmpToImage(const QByteArray &bmp)
{
    return bmp.isEmpty() ? QImage() : ReadImage(bmp, "bmp");
}
