// The banded gradient rectangle.

#include "shell/controls/ANGradientRect.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// a * b / c rounded half away from zero, through 64 bits; -1 when c is 0
// or the result does not fit. Halves round away from zero whatever the
// signs, so the bands keep the colours the splash screen was designed with.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    // The sign is set aside and the division done on magnitudes, so adding half the divisor rounds
    // both signs alike: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3.
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t divisor = c < 0 ? std::uint64_t(-std::int64_t(c)) : std::uint64_t(c);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    // The limit is the largest int for both signs, so the negation below cannot overflow; a result
    // of exactly INT_MIN also counts as not fitting.
    if (quotient > std::uint64_t(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -int(quotient) : int(quotient);
}

} // namespace

TANGradientRect::TANGradientRect(QWidget *parent) : QWidget(parent)
{
    resize(100, 50);
}

QSize TANGradientRect::sizeHint() const
{
    return QSize(100, 50);
}

void TANGradientRect::SetColorFrom(const QColor &value)
{
    colorFrom_ = value;
    update();
}

void TANGradientRect::SetColorTo(const QColor &value)
{
    colorTo_ = value;
    update();
}

void TANGradientRect::SetColorStep(int value)
{
    colorStep_ = value;
    update();
}

void TANGradientRect::SetBorder(bool value)
{
    border_ = value;
    update();
}

void TANGradientRect::SetBorderColor(const QColor &value)
{
    borderColor_ = value;
    update();
}

void TANGradientRect::SetBorderEdges(TBevelEdges value)
{
    if (borderEdges_ == value)
        return;
    borderEdges_ = value;
    update();
}

void TANGradientRect::SetDirect(TGradientDirect value)
{
    direct_ = value;
    update();
}

void TANGradientRect::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(this);
    // 356 acts as 100 here, while 256 and 257 become 0 and 1 and give the plain fill.
    const int steps = colorStep_ & 0xff;
    if (steps < 2) {
        painter.fillRect(rect(), colorFrom_);
    } else {
        const bool vertical = direct_ == gdTopToBottom || direct_ == gdBottomToTop;
        const bool reversed = direct_ == gdBottomToTop || direct_ == gdRightToLeft;
        // Swapping the end colours lets the loop below fill from the top or left in all four
        // directions.
        const QColor start = reversed ? colorTo_ : colorFrom_;
        const QColor end = reversed ? colorFrom_ : colorTo_;
        const int length = vertical ? h : w;
        // No more bands than pixels, but at least two, so that bands - 1 can be a divisor. A
        // length of 1 makes band 0: the loop is skipped and the remainder paints the one line.
        const int bands = std::max(2, std::min(steps, length));
        const int band = length / bands;
        auto fill = [&](int from, int size, const QColor &color) {
            painter.fillRect(vertical ? QRect(0, from, w, size) : QRect(from, 0, size, h), color);
        };
        if (band > 0) {
            for (int i = 0; i < bands; ++i) {
                // The first band is exactly the start colour and the last exactly the end colour.
                // From 0 to 255 over 100 bands, band 50 gets 50 * 255 / 99, rounded to 129.
                const auto channel = [&](int a, int b) { return (a + MulDiv(i, b - a, bands - 1)) & 0xff; };
                fill(i * band, band,
                     QColor(channel(start.red(), end.red()), channel(start.green(), end.green()),
                            channel(start.blue(), end.blue())));
            }
        }
        // Whole-pixel bands rarely fill the length: 250 pixels in 100 bands give bands of 2, and
        // the last 50 pixels take the end colour.
        const int rest = length % bands;
        if (rest > 0)
            fill(length - rest, rest, end);
    }
    // Drawn after the bands, because it lies on top of their outermost pixels.
    if (border_) {
        if (borderEdges_ & beLeft)
            painter.fillRect(QRect(0, 0, 1, h), borderColor_);
        if (borderEdges_ & beTop)
            painter.fillRect(QRect(0, 0, w, 1), borderColor_);
        if (borderEdges_ & beRight)
            painter.fillRect(QRect(w - 1, 0, 1, h), borderColor_);
        if (borderEdges_ & beBottom)
            painter.fillRect(QRect(0, h - 1, w, 1), borderColor_);
    }
}

void TANGradientRect::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler, which would ignore the event and pass it on to the parent, is not
    // called, so the press ends here.
    const QPoint at = event->position().toPoint();
    Q_EMIT OnMouseDown(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TANGradientRect::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Q_EMIT OnMouseMove(this, ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TANGradientRect::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // On a release, buttons() no longer includes the released button; the handler learns of it
    // from the button argument.
    Q_EMIT OnMouseUp(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}
