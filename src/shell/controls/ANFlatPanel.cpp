// The bevelled panel: its painting and the room its bevel takes.

#include "shell/controls/ANFlatPanel.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// A one-pixel line along one axis from `from` up to but not including
// `to`, as a pen draws it.
void Line(QPainter &painter, QPoint from, QPoint to, const QColor &color)
{
    QRect pixels;
    // The end pixel is left off whichever way the line runs: x from 0 to 184 fills 0..183, and
    // from 184 to 0 fills 184..1.
    if (from.y() == to.y() && from.x() != to.x()) {
        const int last = from.x() < to.x() ? to.x() - 1 : to.x() + 1;
        pixels = QRect(QPoint(std::min(from.x(), last), from.y()), QPoint(std::max(from.x(), last), from.y()));
    } else if (from.x() == to.x() && from.y() != to.y()) {
        const int last = from.y() < to.y() ? to.y() - 1 : to.y() + 1;
        pixels = QRect(QPoint(from.x(), std::min(from.y(), last)), QPoint(from.x(), std::max(from.y(), last)));
    } else {
        // A slanted line, or one with no length, draws nothing.
        return;
    }
    painter.fillRect(pixels, color);
}

} // namespace

TANFlatPanel::TANFlatPanel(QWidget *parent)
    : QWidget(parent)
    , color_(palette().color(QPalette::Button))
    , colorTop_(palette().color(QPalette::Light))
    , colorBottom_(palette().color(QPalette::Dark))
{
    // Qt no longer clears the background first, so paintEvent has to cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(185, 41);
    // Sets the first margins; SetBevelEdges and SetBorderWidth return early on an unchanged value
    // and would never set them for the defaults.
    Realign();
}

QSize TANFlatPanel::sizeHint() const
{
    return QSize(185, 41);
}

void TANFlatPanel::SetColor(const QColor &value)
{
    if (color_ == value)
        return;
    color_ = value;
    update();
}

void TANFlatPanel::SetColorTop(const QColor &value)
{
    if (colorTop_ == value)
        return;
    colorTop_ = value;
    update();
}

void TANFlatPanel::SetColorBottom(const QColor &value)
{
    if (colorBottom_ == value)
        return;
    colorBottom_ = value;
    update();
}

void TANFlatPanel::SetBevelEdges(TBevelEdges value)
{
    if (bevelEdges_ == value)
        return;
    bevelEdges_ = value;
    // Each edge's bevel is part of the contents margins, so the children shift when an edge is
    // switched on or off.
    Realign();
    update();
}

void TANFlatPanel::SetBorderWidth(int value)
{
    if (borderWidth_ == value)
        return;
    borderWidth_ = value;
    Realign();
    update();
}

void TANFlatPanel::SetStyle(TPanelStyle value)
{
    style_ = value;
    // The etched bevel is wider: the children move with it.
    Realign();
    update();
}

QRect TANFlatPanel::ClientRect() const
{
    const int far = 1;
    // The etched bevel has a dark and a light line at the left and top but only a dark one at the
    // right and bottom, so only the near sides take two pixels.
    const int near = style_ == spFlat ? 2 : 1;
    return rect().adjusted(bevelEdges_ & beLeft ? near : 0, bevelEdges_ & beTop ? near : 0,
                           bevelEdges_ & beRight ? -far : 0, bevelEdges_ & beBottom ? -far : 0);
}

void TANFlatPanel::Realign()
{
    const QRect client = ClientRect();
    const QRect whole = rect();
    // With all edges on and a border width of 1, spNormal gives margins of 2 all round; spFlat
    // gives 3 at the left and top and 2 at the right and bottom.
    setContentsMargins(client.left() - whole.left() + borderWidth_, client.top() - whole.top() + borderWidth_,
                       whole.right() - client.right() + borderWidth_,
                       whole.bottom() - client.bottom() + borderWidth_);
}

void TANFlatPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The margins are distances from the edges and do not depend on the panel's size, so no
    // Realign is needed here.
    update();
}

void TANFlatPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    const int left = 0;
    const int top = 0;
    const int right = width() - 1;
    const int bottom = height() - 1;
    if (style_ == spNormal) {
        // One pen walk round the panel: light up the left and along the
        // top, dark down the right and back along the bottom.
        if (bevelEdges_ & beLeft)
            Line(painter, {left, bottom}, {left, top}, colorTop_);
        // A corner belongs to the line that starts there, because each line stops short of its end
        // pixel: the top right corner is dark and the bottom left one light.
        if (bevelEdges_ & beTop)
            Line(painter, {left, top}, {right, top}, colorTop_);
        if (bevelEdges_ & beRight)
            Line(painter, {right, top}, {right, bottom}, colorBottom_);
        if (bevelEdges_ & beBottom)
            Line(painter, {right, bottom}, {left, bottom}, colorBottom_);
    } else {
        if (bevelEdges_ & beLeft) {
            Line(painter, {left, bottom}, {left, top}, colorBottom_);
            Line(painter, {left + 1, bottom}, {left + 1, top}, colorTop_);
        }
        if (bevelEdges_ & beTop) {
            Line(painter, {left, top}, {right, top}, colorBottom_);
            // Starts one pixel in when the left edge is on; otherwise it would paint over the dark
            // outer line at (0, 1).
            Line(painter, {bevelEdges_ & beLeft ? left + 1 : left, top + 1}, {right, top + 1}, colorTop_);
        }
        if (bevelEdges_ & beRight)
            Line(painter, {right, top}, {right, bottom}, colorBottom_);
        if (bevelEdges_ & beBottom)
            Line(painter, {right, bottom}, {left, bottom}, colorBottom_);
    }
    painter.fillRect(ClientRect(), color_);
}
