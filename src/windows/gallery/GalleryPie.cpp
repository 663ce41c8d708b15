#include "windows/gallery/GalleryPie.h"

#include <QPainter>

#include <algorithm>

TGalleryPie::TGalleryPie(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(48, 48);
    SetPercent(0);
}

void TGalleryPie::SetPercent(int percent)
{
    percent_ = std::clamp(percent, 0, 100);
    setAccessibleDescription(tr("%1% used").arg(percent_));
    update();
}

void TGalleryPie::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height()) - 2;
    const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(box);
    if (percent_ == 0)
        return;
    painter.setBrush(palette().color(QPalette::Highlight));
    // Qt's angles are sixteenths of a degree, counter-clockwise from three
    // o'clock; the used share starts at twelve and runs clockwise.
    painter.drawPie(box, 90 * 16, -percent_ * 360 * 16 / 100);
}
