#include "shell/controls/ExImage.h"

#include <QPainter>
#include <QPalette>

TExImage::TExImage(QWidget *parent)
    : QWidget(parent)
    , color_(palette().color(QPalette::Button))
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TExImage::SetPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TExImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void TExImage::SetCenter(bool center)
{
    center_ = center;
    update();
}

void TExImage::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TExImage::SetColor(const QColor &color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

QRect TExImage::PictureRect(QSize size) const
{
    const int pw = picture_.width();
    const int ph = picture_.height();
    if (picture_.isNull() || pw <= 0 || ph <= 0)
        return {};
    const int width = size.width();
    const int height = size.height();
    if (AspectRatio) {
        // The widest w whose proportional height still fits: the first w
        // that reaches the panel's width, or whose height reaches its height.
        int w = 1;
        qint64 h = qint64(ph) * w / pw;
        while (w < width && h < height) {
            ++w;
            h = qint64(ph) * w / pw;
        }
        // The step that reaches the panel's height can pass it by part of a
        // step; the picture is kept inside the panel.
        h = qMin<qint64>(h, height);
        return QRect((width - w) / 2, (height - int(h)) / 2, w, int(h));
    }
    if (stretch_)
        return QRect(0, 0, width, height);
    if (!center_)
        return QRect(0, 0, pw, ph);
    return QRect((width - pw) / 2, (height - ph) / 2, pw, ph);
}

void TExImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!transparent_)
        painter.fillRect(rect(), color_);
    const QRect target = PictureRect();
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, picture_);
}
