/*
 * Paints the one-bit pictures of smart messages as black on white images; the decoders read the
 * stored payload into a bitmap and pass its size and bits to BitsToBitmap.
 */
#include "windows/messages/SmartMessagePictures.h"

QImage BitsToBitmap(int width, int height, const QByteArray &bits)
{
    // The payloads give their sizes in one byte each.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const qint64 available = qint64(bits.size()) * 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow each other without padding to whole bytes: at width 10, pixel (0, 1) is
            // k = 10, so byte 1 with mask 0x80 >> 2 = 0x20.
            const qint64 k = qint64(y) * width + x;
            if (k >= available)
                return picture;
            if (quint8(bits.at(qsizetype(k / 8))) & (0x80 >> (k % 8)))
                picture.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return picture;
}

QImage SmartBitmapImage(const TSmartBitmap &bitmap)
{
    return BitsToBitmap(bitmap.Width, bitmap.Height, bitmap.Bits);
}

QImage DecodeOtaBitmap(const QByteArray &stored)
{
    return SmartBitmapImage(ReadOtaBitmap(stored));
}

QImage DecodePictureMessage(const QByteArray &stored, QString &text)
{
    return SmartBitmapImage(ReadPictureMessage(stored, text));
}
