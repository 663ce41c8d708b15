// The gradient progress bar.

#include "shell/controls/ALProgressBar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool IsHorizontal(TProgressDirection direction)
{
    return direction == pdLeftToRight || direction == pdRightToLeft;
}

// Nearest integer, halves to the even one.
int RoundEven(double value)
{
    // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(value));
}

} // namespace

TALProgressBar::TALProgressBar(QWidget *parent) : QWidget(parent)
{
    // Tells Qt not to clear the background before painting. That holds only as long as paintEvent
    // covers the whole widget, which it does by copying a full-size image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // These colours are copied from the palette once, so a later palette change does not reach
    // them; the text colour is read afresh at each paint.
    backgroundColor_ = palette().color(QPalette::Button);
    borderColor1_ = palette().color(QPalette::Dark);
    borderColor2_ = palette().color(QPalette::Light);
    frameFontColor_ = FontColor();
    resize(200, 20);
}

TALProgressBar::~TALProgressBar() = default;

QSize TALProgressBar::sizeHint() const
{
    return QSize(200, 20);
}

QColor TALProgressBar::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

// The prepared image shows the completely filled bar, so a new position needs only a repaint and
// passes false. repaint() draws at once, which lets the bar move while the caller is busy in a
// loop and not returning to the event loop.
void TALProgressBar::Changed(bool barChanged)
{
    if (barChanged)
        barDirty_ = true;
    repaint();
}

void TALProgressBar::SetBackgroundColor(const QColor &value)
{
    backgroundColor_ = value;
    Changed();
}

void TALProgressBar::SetBarBitmap(const QImage &value)
{
    barBitmap_ = value;
    Changed();
}

void TALProgressBar::SetBarColor1(const QColor &value)
{
    barColor1_ = value;
    Changed();
}

void TALProgressBar::SetBarColor2(const QColor &value)
{
    barColor2_ = value;
    Changed();
}

void TALProgressBar::SetBarColor3(const QColor &value)
{
    barColor3_ = value;
    Changed();
}

void TALProgressBar::SetBarColorStyle(TBarColorStyle value)
{
    barColorStyle_ = value;
    Changed();
}

void TALProgressBar::SetBorderColor1(const QColor &value)
{
    borderColor1_ = value;
    Changed();
}

void TALProgressBar::SetBorderColor2(const QColor &value)
{
    borderColor2_ = value;
    Changed();
}

void TALProgressBar::SetDirection(TProgressDirection value)
{
    direction_ = value;
    Changed();
}

// The position is not pulled into the new range; FilledLength limits what is drawn. Set the range
// before the position, since SetPosition ignores values outside it.
void TALProgressBar::SetMax(int value)
{
    max_ = value;
    Changed();
}

void TALProgressBar::SetMin(int value)
{
    min_ = value;
    Changed();
}

void TALProgressBar::SetPercentage(bool value)
{
    percentage_ = value;
    Changed();
}

// A value out of range is dropped, not clamped: with a range of 0 to 100, setting 120 leaves the
// bar where it was. An unchanged value returns early and saves an immediate repaint.
void TALProgressBar::SetPosition(int value)
{
    if (value == position_ || value < min_ || value > max_)
        return;
    position_ = value;
    Changed(false);
}

void TALProgressBar::SetPosTextPrefix(const QString &value)
{
    posTextPrefix_ = value;
    Changed();
}

void TALProgressBar::SetPosTextSuffix(const QString &value)
{
    posTextSuffix_ = value;
    Changed();
}

void TALProgressBar::SetShowBorder(bool value)
{
    showBorder_ = value;
    Changed();
}

void TALProgressBar::SetShowPosText(bool value)
{
    showPosText_ = value;
    Changed();
}

void TALProgressBar::SetText(const QString &value)
{
    if (text_ == value)
        return;
    text_ = value;
    // Text is drawn over the bar, so the prepared image stays valid. update() only schedules the
    // paint, and several changes in a row can end in a single one.
    update();
}

void TALProgressBar::SetShowText(bool value)
{
    if (showText_ == value)
        return;
    showText_ = value;
    update();
}

void TALProgressBar::SetFrameFont(bool value)
{
    if (frameFont_ == value)
        return;
    frameFont_ = value;
    update();
}

void TALProgressBar::SetFrameFontColor(const QColor &value)
{
    if (frameFontColor_ == value)
        return;
    frameFontColor_ = value;
    update();
}

// A fixed text, when switched on and not empty, wins over the position; otherwise the position
// shows as a plain number or a percentage.
QString TALProgressBar::ShownText() const
{
    if (showText_ && !text_.isEmpty())
        return text_;
    if (!showPosText_)
        return {};
    if (!percentage_)
        return posTextPrefix_ + QString::number(position_) + posTextSuffix_;
    // The maximum is the divisor below, so without a positive one there is no percentage to show.
    if (max_ <= 0)
        return {};
    // The share is taken of the maximum, counted from zero. Position 1 of 8 is 12.5 and shows as
    // 12; position 3 of 8 is 37.5 and shows as 38.
    return posTextPrefix_ + QString::number(RoundEven(double(position_) / max_ * 100)) + posTextSuffix_;
}

// Pixels to fill along the direction of the bar. At width 200 with a border the extent is 198;
// position 25 in a range of 0 to 100 gives 49.5, rounded to 50.
int TALProgressBar::FilledLength() const
{
    int extent = IsHorizontal(direction_) ? width() : height();
    if (showBorder_)
        extent -= 2;
    // Equal limits must leave here, as their difference is the divisor below.
    if (extent <= 0 || position_ <= min_ || max_ == min_)
        return 0;
    const double share = double(position_ - min_) / std::abs(double(max_) - double(min_));
    // The clamp covers a position left beyond the maximum after the range was changed.
    return std::clamp(RoundEven(share * extent), 0, extent);
}

// The index counts from 1: i = 1 gives `a` and i = n gives `b`, with steps in whole numbers
// between them. From 0 to 100 with n = 5, i = 2 gives 0 + 1 * 100 / 4 = 25. An index outside 1 to
// n throws.
QColor TALProgressBar::ColorAtIndex(const QColor &a, const QColor &b, int i, int n)
{
    if (i < 1 || i > n)
        throw EColorIndexError(QStringLiteral("ColorIndex can't be less than 1 or greater than ") + QString::number(n));
    // A single step has no distance to divide; n - 1 would be zero below.
    if (n == 1)
        return a;
    auto channel = [i, n](int from, int to) { return from + (i - 1) * (to - from) / (n - 1); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

// Paints the bar at full length without regard to the position; DrawBar then covers the unfilled
// part. A usable bitmap takes precedence over the colours.
void TALProgressBar::PrepareBar()
{
    barDirty_ = false;
    const QSize size = this->size();
    preparedBar_ = QImage(size, QImage::Format_RGB32);
    if (!barBitmap_.isNull() && !barBitmap_.size().isEmpty()) {
        QPainter painter(&preparedBar_);
        // The extra column covers the remainder of the division: width 200 with a 64 pixel tile
        // gives 3 + 1 = 4 columns, and what sticks out is clipped.
        const int columns = size.width() / barBitmap_.width() + 1;
        const int rows = size.height() / barBitmap_.height() + 1;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                painter.drawImage(column * barBitmap_.width(), row * barBitmap_.height(), barBitmap_);
        return;
    }
    if (barColorStyle_ == cs1Color) {
        preparedBar_.fill(barColor1_);
        return;
    }
    const bool horizontal = IsHorizontal(direction_);
    // Lines are drawn from the left or top in every direction, so for the two reverse ones the
    // colours are swapped. That keeps the first colour at the end where filling begins.
    const bool forward = direction_ == pdLeftToRight || direction_ == pdTopToBottom;
    const bool three = barColorStyle_ == cs3Colors;
    const int full = horizontal ? size.width() : size.height();
    const int across = horizontal ? size.height() : size.width();
    // A bar of one or a few pixels has no room for the gradient: it shows the
    // colour it starts with.
    if (full < (three ? 4 : 2)) {
        preparedBar_.fill(barColor1_);
        return;
    }
    QColor start1, end1, start2, end2;
    if (three) {
        start1 = forward ? barColor1_ : barColor3_;
        end1 = barColor2_;
        start2 = barColor2_;
        end2 = forward ? barColor3_ : barColor1_;
    } else {
        start1 = forward ? barColor1_ : barColor2_;
        end1 = forward ? barColor2_ : barColor1_;
    }
    // With three colours an odd length gives its spare line to the second half: 201 splits into
    // 100 and 101. Both halves include the middle colour, so it fills the two lines where they
    // meet.
    const int n = three ? full / 2 : full;
    QPainter painter(&preparedBar_);
    auto line = [&](int offset, const QColor &color) {
        if (horizontal)
            painter.fillRect(offset, 0, 1, across, color);
        else
            painter.fillRect(0, offset, across, 1, color);
    };
    for (int i = 1; i <= n; ++i)
        line(i - 1, ColorAtIndex(start1, end1, i, n));
    if (three)
        for (int k = n + 1; k <= full; ++k)
            line(k - 1, ColorAtIndex(start2, end2, k - n, full - n));
}

// Draws the full bar and then paints the background over the unfilled rest, so progress uncovers a
// fixed gradient instead of stretching it.
void TALProgressBar::DrawBar(QImage &image)
{
    if (barDirty_ || preparedBar_.size() != image.size())
        PrepareBar();
    QPainter painter(&image);
    painter.drawImage(0, 0, preparedBar_);
    // Leaves out the border pixels; this must agree with the 2 that FilledLength subtracts. For
    // width 200, `inner` starts at 1 and is 198 wide, so 50 filled pixels from the left put the
    // rest at x = 51 with a width of 148.
    const QRect inner = showBorder_ ? image.rect().adjusted(1, 1, -1, -1) : image.rect();
    const int filled = FilledLength();
    QRect rest;
    switch (direction_) {
    case pdLeftToRight:
        rest = QRect(inner.left() + filled, inner.top(), inner.width() - filled, inner.height());
        break;
    case pdRightToLeft:
        rest = QRect(inner.left(), inner.top(), inner.width() - filled, inner.height());
        break;
    case pdTopToBottom:
        rest = QRect(inner.left(), inner.top() + filled, inner.width(), inner.height() - filled);
        break;
    case pdBottomToTop:
        rest = QRect(inner.left(), inner.top(), inner.width(), inner.height() - filled);
        break;
    }
    // A completely filled bar leaves a rest of zero length, which is not valid, and nothing is
    // covered.
    if (rest.isValid())
        painter.fillRect(rest, backgroundColor_);
}

void TALProgressBar::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    if (offscreen_.size() != size())
        offscreen_ = QImage(size(), QImage::Format_RGB32);
    // Must come before the painter below is opened, because DrawBar opens its own and an image
    // takes only one active painter at a time.
    DrawBar(offscreen_);
    {
        QPainter painter(&offscreen_);
        const int w = width();
        const int h = height();
        if (showBorder_) {
            painter.setPen(borderColor1_);
            painter.drawLine(0, 0, w - 1, 0);
            painter.drawLine(0, 0, 0, h - 1);
            painter.setPen(borderColor2_);
            // The bottom and right lines start at 1, so the corners at bottom left and top right
            // keep the first border colour.
            painter.drawLine(1, h - 1, w - 1, h - 1);
            painter.drawLine(w - 1, 1, w - 1, h - 1);
        }
        const QString text = ShownText();
        if (!text.isEmpty()) {
            painter.setFont(font());
            const QFontMetrics metrics(font(), &offscreen_);
            const int textWidth = metrics.horizontalAdvance(text);
            const int textHeight = metrics.height();
            const int x = w / 2 - textWidth / 2;
            const int y = h / 2 - textHeight / 2;
            constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
            if (showText_ && !text_.isEmpty() && frameFont_) {
                painter.setPen(frameFontColor_);
                // The frame is the same text drawn four times, shifted one pixel diagonally, with
                // the normal text on top afterwards. Only the fixed text gets it, not the
                // position.
                for (const QPoint offset : {QPoint(-1, -1), QPoint(1, 1), QPoint(1, -1), QPoint(-1, 1)})
                    painter.drawText(QRect(x + offset.x(), y + offset.y(), textWidth, textHeight), flags, text);
            }
            painter.setPen(FontColor());
            painter.drawText(QRect(x, y, textWidth, textHeight), flags, text);
        }
    }
    QPainter(this).drawImage(0, 0, offscreen_);
}

void TALProgressBar::resizeEvent(QResizeEvent *event)
{
    barDirty_ = true;
    QWidget::resizeEvent(event);
}

void TALProgressBar::changeEvent(QEvent *event)
{
    // Font and palette affect just the text drawn at paint time, so the prepared bar is not marked
    // dirty.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TALProgressBar::mousePressEvent(QMouseEvent *event)
{
    // Remembers whether the latest press was the left button; pressing another button before the
    // release cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    const QPoint at = event->position().toPoint();
    Q_EMIT OnMouseDown(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TALProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Q_EMIT OnMouseMove(this, ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TALProgressBar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A click needs a left press and a left release inside the bar, so dragging out before letting
    // go cancels it. The flag is cleared before the signals go out, so a receiver finds the press
    // already finished.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(at);
    pressed_ = false;
    // A receiver may close the window that holds the bar.
    const QPointer<TALProgressBar> self(this);
    Q_EMIT OnMouseUp(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
    if (click && self)
        Q_EMIT OnClick(this);
}

void TALProgressBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so `pressed_` stays false and the release
    // after it reports OnMouseUp but no second OnClick. Calling the base class would run
    // mousePressEvent and change that.
    if (event->button() == Qt::LeftButton)
        Q_EMIT OnDblClick(this);
}
