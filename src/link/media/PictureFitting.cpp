/*
 * Fits pictures into boxes without distorting them noticeably. ProportionalSize does the
 * arithmetic in whole pixels; the other two use it to scale a picture or to centre a rectangle.
 */
#include "link/media/PictureFitting.h"

QSize ProportionalSize(const QSize &source, const QSize &box)
{
    const qint64 sourceWidth = source.width();
    const qint64 sourceHeight = qMax(0, source.height());
    const qint64 boxWidth = box.width();
    const qint64 boxHeight = box.height();
    if (sourceWidth <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return QSize(0, 0);
    // The first width at which the stepping height reaches the box's height.
    qint64 width = boxWidth;
    // Rounded up, so the height may overshoot and is capped below: 30 x 70 in a 50 x 50 box gives
    // width 1569 / 70 = 22, then height 1540 / 30 = 51, cut to 50.
    if (sourceHeight > 0)
        width = qMin(boxWidth, (boxHeight * sourceWidth + sourceHeight - 1) / sourceHeight);
    const qint64 height = qMin(boxHeight, sourceHeight * width / sourceWidth);
    return QSize(int(width), int(height));
}

void FitBitmapProportional(const QImage &source, QImage &target)
{
    if (source.isNull() || &source == &target || source.width() == 0)
        return;
    const QSize size = ProportionalSize(source.size(), target.size());
    // A very flat picture can round to height 0, as 1000 x 1 does in 100 x 100; the target then
    // becomes null.
    if (size.isEmpty()) {
        target = QImage();
        return;
    }
    // The target's size serves as the box and its format is kept, so both are read before it is
    // overwritten.
    const QImage::Format format = target.isNull() ? source.format() : target.format();
    target = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(format);
}

QRect GetProportionalRect(const QRect &rect, const QSize &graphic)
{
    if (graphic.width() <= 0 || graphic.height() <= 0)
        return rect;
    QSize size = graphic;
    // Only shrinks: a 40 x 20 graphic in a 100 x 100 rectangle at 0, 0 keeps its size and lands at
    // 30, 40.
    if (graphic.width() >= rect.width() || graphic.height() >= rect.height())
        size = ProportionalSize(graphic, rect.size());
    const int left = rect.left() + (rect.width() - size.width()) / 2;
    const int top = rect.top() + (rect.height() - size.height()) / 2;
    return QRect(QPoint(left, top), size);
}
