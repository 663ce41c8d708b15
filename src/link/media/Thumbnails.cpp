/*
 * Scales a picture down into a JPEG. The size is asked of the reader before any pixels are
 * decoded, so a picture that needs no thumbnail is usually turned away cheaply.
 */
#include "link/media/Thumbnails.h"

#include "platform/AtomicFile.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

bool WriteThumbnail(const QString &picture, const QString &target, int size)
{
    QImageReader reader(picture);
    QSize pictureSize = reader.size();
    QImage image;
    // Some formats cannot tell their size without decoding. The picture read here is kept, and the
    // read further down is then skipped.
    if (!pictureSize.isValid()) {
        image = reader.read();
        pictureSize = image.size();
    }
    const int width = pictureSize.width();
    const int height = pictureSize.height();
    if (size >= width && size >= height)
        return false; // no picture, or small enough as it is
    if (image.isNull()) {
        image = reader.read();
        if (image.isNull())
            return false;
    }
    // With size 96, a 400 x 300 picture becomes 96 x 72, while 1000 x 3 would round to 96 x 0 and
    // is held at 96 x 1.
    int newWidth = size;
    int newHeight = size;
    // Round to nearest, halves to even; a side never shrinks to nothing.
    if (height < width)
        newHeight = std::max(1, int(std::nearbyint(double(height) * size / width)));
    else
        newWidth = std::max(1, int(std::nearbyint(double(width) * size / height)));

    // JPEG has no transparency: transparent parts show white.
    QImage thumbnail(newWidth, newHeight, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    {
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, newWidth, newHeight), image);
    }

    const auto write = [&thumbnail](QIODevice &device, QString *) { return thumbnail.save(&device, "JPEG", 100); };
    return Zandrel::SaveFileAtomically(target, write) == Zandrel::SaveResult::Saved;
}
