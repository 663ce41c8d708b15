/*
 * Scales a picture down to fit a box and paints it centred on white. CreateFittedBitmap rejects
 * empty sizes first, because FitSizeInBounds divides by the box's sides.
 */
#include "shell/FittedPictures.h"

#include <QPainter>

QSize FitSizeInBounds(int gw, int gh, int bw, int bh)
{
    if (gw <= bw && gh <= bh)
        return {gw, gh};
    // For 400 x 300 in 100 x 50 the ratios are 6 in height and 4 in width, so height fills the
    // box: 66 x 50.
    if (double(gh) / bh >= double(gw) / bw)
        return {int(double(bh) * gw / gh), bh};
    return {bw, int(double(bw) * gh / gw)};
}

QImage CreateFittedBitmap(const QImage &graphic, int width, int height)
{
    if (graphic.isNull() || qint64(graphic.width()) * graphic.height() == 0 || width <= 0 || height <= 0)
        return {};
    const QSize fitted = FitSizeInBounds(graphic.width(), graphic.height(), width, height);
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int left = (width - fitted.width()) / 2;
    const int top = (height - fitted.height()) / 2;
    painter.drawImage(QRect(left, top, fitted.width(), fitted.height()), graphic);
    return bitmap;
}
