#include "link/media/Bitmap.h"

#include "link/media/BitmapImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstdlib>

struct TBitmap::Data
{
    QImage Image;
};

TBitmap::TBitmap() : d(std::make_unique<Data>()) {}
TBitmap::~TBitmap() = default;
TBitmap::TBitmap(const TBitmap &other) : d(std::make_unique<Data>(*other.d)) {}

TBitmap &TBitmap::operator=(const TBitmap &other)
{
    if (this != &other)
        d->Image = other.d->Image;
    return *this;
}

// A moved-from bitmap stays usable: it is empty, not without its data.
TBitmap::TBitmap(TBitmap &&other) noexcept : d(std::make_unique<Data>())
{
    d->Image.swap(other.d->Image);
}

TBitmap &TBitmap::operator=(TBitmap &&other) noexcept
{
    if (this != &other) {
        d->Image = QImage();
        d->Image.swap(other.d->Image);
    }
    return *this;
}

bool TBitmap::isNull() const { return d->Image.isNull(); }
int TBitmap::width() const { return d->Image.width(); }
int TBitmap::height() const { return d->Image.height(); }

QImage BitmapToImage(const TBitmap &bitmap)
{
    return bitmap.d->Image;
}

TBitmap ImageToBitmap(const QImage &image)
{
    TBitmap bitmap;
    bitmap.d->Image = image;
    return bitmap;
}

namespace {

// Megabytes one decoded contact picture may take: far beyond any phone
// camera's picture, far below what a forged header can claim. Set on every
// reader, so no environment setting lifts it.
constexpr int PictureAllocationLimitMB = 256;

// The formats a phone stores contact pictures in, in the order they are
// tried.
constexpr const char *ContactPictureFormats[] = {"jpeg", "bmp", "gif"};

QImage ReadAs(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    // Only the named format: a reader left to guess would try every plugin.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(PictureAllocationLimitMB);
    return reader.read();
}

} // namespace

bool LoadBitmapFromData(const QByteArray &bytes, TBitmap *bitmap)
{
    if (!bitmap)
        return false;
    *bitmap = TBitmap();
    if (bytes.isEmpty())
        return false;
    for (const char *format : ContactPictureFormats) {
        QImage image = ReadAs(bytes, format);
        if (!image.isNull()) {
            *bitmap = ImageToBitmap(image);
            return true;
        }
    }
    return false;
}

QByteArray SaveBitmapToData(const TBitmap *bitmap, int quality)
{
    if (!bitmap || bitmap->isNull())
        return QByteArray();
    quality = std::clamp(quality, 0, 100);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, quality == 0 ? "bmp" : "jpeg");
    if (quality > 0)
        writer.setQuality(quality);
    if (!writer.write(BitmapToImage(*bitmap)))
        return QByteArray();
    return bytes;
}

QByteArray FitPictureData(const QByteArray &bytes, int width, int height, qsizetype maxBytes)
{
    if (bytes.size() <= maxBytes)
        return bytes;
    TBitmap bitmap;
    if (width < 1 || height < 1 || !LoadBitmapFromData(bytes, &bitmap))
        return QByteArray();
    QImage image = BitmapToImage(bitmap);
    if (image.width() > width || image.height() > height)
        image = image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const TBitmap scaled = ImageToBitmap(image);
    // From the quality a phone's own camera uses down to one that still
    // shows a face.
    for (int quality = 90; quality >= 10; quality -= 10) {
        QByteArray jpeg = SaveBitmapToData(&scaled, quality);
        if (!jpeg.isEmpty() && jpeg.size() <= maxBytes)
            return jpeg;
    }
    return QByteArray();
}

bool SamePicture(const TBitmap &a, const TBitmap &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    QImage first = BitmapToImage(a).convertToFormat(QImage::Format_RGB32);
    QImage second = BitmapToImage(b).convertToFormat(QImage::Format_RGB32);
    const bool scaled = first.size() != second.size();
    if (scaled) {
        // The same shape, within a pixel of rounding at the smaller size.
        const qint64 cross = qint64(first.width()) * second.height() - qint64(second.width()) * first.height();
        if (std::abs(cross) > std::max(first.width(), second.width()) + std::max(first.height(), second.height()))
            return false;
        if (qint64(first.width()) * first.height() > qint64(second.width()) * second.height())
            first = first.scaled(second.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        else
            second = second.scaled(first.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The mean difference of a channel, out of 255: a JPEG saved again
    // moves it by one or two, a scaling by a few more, another picture by
    // tens.
    const int limit = scaled ? 12 : 6;
    qint64 sum = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                   + std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    const qint64 channels = qint64(first.width()) * first.height() * 3;
    return sum <= channels * limit;
}
