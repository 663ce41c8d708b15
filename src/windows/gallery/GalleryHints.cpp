/*
 * Takes the picture's size from the file before decoding, fits it to the screen, then draws the
 * decoded picture on a white ground with a margin. Each step that fails ends in a null image.
 */
#include "windows/gallery/GalleryHints.h"

#include <QImageReader>
#include <QPainter>

namespace {

constexpr int HintMargin = 5;

} // namespace

QSize FitToHalfScreen(QSize picture, QSize screen)
{
    int width = picture.width();
    int height = picture.height();
    const int halfWidth = screen.width() / 2;
    const int halfHeight = screen.height() / 2;
    // The products are 64-bit so large sizes can't overflow. 4000x3000 on a 1920x1080 screen
    // becomes 960x720, then 720x540.
    if (width > halfWidth && width > 0) {
        height = int(qint64(height) * halfWidth / width);
        width = halfWidth;
    }
    if (height > halfHeight && height > 0) {
        width = int(qint64(width) * halfHeight / height);
        height = halfHeight;
    }
    return {width, height};
}

QImage PictureHintOf(const QString &localPath, QSize screen)
{
    QImageReader reader(localPath);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    const QSize fitted = FitToHalfScreen(size, screen);
    // Truncation can leave a side at 0: 10000x2 fitted to a width of 960 gives height 0, so no
    // hint.
    if (fitted.isEmpty())
        return {};
    // Decoded at the fitted size: a hint never holds a whole photo.
    if (fitted != size)
        reader.setScaledSize(fitted);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    QImage hint(fitted + QSize(2 * HintMargin, 2 * HintMargin), QImage::Format_RGB32);
    hint.fill(Qt::white);
    QPainter canvas(&hint);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRect(QPoint(HintMargin, HintMargin), fitted), picture);
    return hint;
}
