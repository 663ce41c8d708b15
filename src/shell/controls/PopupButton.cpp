// The split popup button, its state pictures and the self-sizing tool button.

#include "shell/controls/PopupButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

namespace {

// Gap in pixels between picture and caption. DrawContent applies it only when both are present.
// AutoWidth does not add it separately, so the gap comes out of its 8 spare pixels and, with a
// one-image glyph beside the caption, 2 remain on each side.
constexpr int GlyphSpacing = 4;

// Pixels of the transparent colour become clear.
QImage WithTransparency(const QImage &image, const QColor &transparent)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // A picture with its own alpha channel is returned converted but otherwise untouched, so its
    // colours are never matched against the key.
    if (image.hasAlphaChannel())
        return out;
    // Alpha is forced to opaque on both sides of the comparison, so only red, green and blue
    // decide a match. The match is exact: a shade one step off stays visible.
    const QRgb key = transparent.rgb() | 0xff000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
    }
    return out;
}

bool IsInk(QRgb pixel)
{
    // Clear and light pixels are the background of the embossed picture.
    return qAlpha(pixel) >= 128 && qGray(pixel) < 0xE0;
}

// The light comes from the top left: a raised frame has light top and left edges and dark bottom
// and right ones, a sunken frame the reverse. The bottom and right lines are drawn last and so own
// the corners they share with the first two.
void DrawFrame(QPainter &painter, const QRect &rect, bool raised, const QPalette &palette)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    painter.setPen(raised ? light : dark);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(raised ? dark : light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

// ------------------------------------------------------------------ glyphs

void TButtonGlyph::SetGlyph(const QImage &glyph)
{
    glyph_ = glyph;
    // The bitmap is already stored here, so an empty one clears the picture while the old image
    // count stays.
    if (glyph.isNull() || glyph.width() <= 0 || glyph.height() <= 0)
        return;
    // A 64x16 bitmap gives 4 images; 80x16 would give 5 and so counts as one wide image. A 16x32
    // one leaves a remainder of 16 and skips the block.
    if (glyph.width() % glyph.height() == 0) {
        const int count = glyph.width() / glyph.height();
        numGlyphs_ = count < 5 ? count : 1;
    }
}

QSize TButtonGlyph::ImageSize() const
{
    if (glyph_.isNull() || numGlyphs_ < 1)
        return {};
    // The division rounds down. With a count kept from an earlier bitmap, a 50 pixel wide one
    // split in 3 gives images of 16, and the last 2 columns are not used.
    return QSize(glyph_.width() / numGlyphs_, glyph_.height());
}

QColor TButtonGlyph::TransparentColor() const
{
    if (glyph_.isNull())
        return {};
    // Read from the whole bitmap rather than from a cut image, so every image in the strip shares
    // one transparent colour.
    return glyph_.pixelColor(0, glyph_.height() - 1);
}

// Copies one image out of the strip, so the caller may paint on the result without touching
// glyph_. The index must be below numGlyphs_; Image checks the count before asking for anything
// but image 0.
QImage TButtonGlyph::Cut(int index) const
{
    const QSize size = ImageSize();
    return WithTransparency(glyph_.copy(QRect(QPoint(index * size.width(), 0), size)), TransparentColor());
}

QImage TButtonGlyph::Image(TButtonState state, const QPalette &palette) const
{
    // Also catches a bitmap narrower than its image count, where the width per image rounds down
    // to 0.
    if (ImageSize().isEmpty())
        return {};
    switch (state) {
    case bsUp:
        return Cut(0);
    case bsDown:
        // The strip's order is up, disabled, down, exclusive, which differs from the order of
        // TButtonState; the enum value must not be used as the index.
        return Cut(numGlyphs_ >= 3 ? 2 : 0);
    case bsExclusive:
        return Cut(numGlyphs_ >= 4 ? 3 : 0);
    case bsDisabled:
        break;
    }
    if (numGlyphs_ >= 2) {
        QImage image = Cut(1);
        const QRgb shadow = palette.color(QPalette::Dark).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) && (line[x] & 0xffffffu) == 0x808080u)
                    line[x] = shadow;
        }
        return image;
    }
    // Embossed: the picture's ink in the highlight colour one pixel down and
    // right, then in the shadow colour.
    const QImage up = Cut(0);
    QImage image(up.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    // Ink in the last row or column has no room for its highlight, and the bounds test drops it.
    // Ink at (3, 3) puts light at (4, 4); if (4, 4) is ink as well, the dark pass below covers it.
    for (int y = 0; y < up.height(); ++y)
        for (int x = 0; x < up.width(); ++x)
            if (IsInk(up.pixel(x, y)) && x + 1 < up.width() && y + 1 < up.height())
                image.setPixel(x + 1, y + 1, light);
    for (int y = 0; y < up.height(); ++y)
        for (int x = 0; x < up.width(); ++x)
            if (IsInk(up.pixel(x, y)))
                image.setPixel(x, y, dark);
    return image;
}

// ------------------------------------------------------------ popup button

TPopupButton::TPopupButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    // Without tracking, Qt would deliver moves only while a button is held, and OnMouseMove would
    // stay silent during plain hovering.
    setMouseTracking(true);
    resize(35, 25);
}

TPopupButton::~TPopupButton() = default;

QSize TPopupButton::sizeHint() const
{
    return QSize(autoSize_ ? AutoWidth() : 35, 25);
}

void TPopupButton::SetCaption(const QString &value)
{
    caption_ = value;
    AdjustWidth();
    update();
}

void TPopupButton::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustWidth();
    update();
}

void TPopupButton::SetDropDownOnClick(bool value)
{
    dropDownOnClick_ = value;
    update();
}

void TPopupButton::SetGlyph(const QImage &value)
{
    glyph_.SetGlyph(value);
    AdjustWidth();
    update();
}

void TPopupButton::SetLayout(TButtonLayout value)
{
    layout_ = value;
    AdjustWidth();
    update();
}

void TPopupButton::SetTransparent(bool value)
{
    transparent_ = value;
    update();
}

// The button does not take ownership of the menu; the caller keeps it alive as long as it is
// wanted.
void TPopupButton::SetDropDownMenu(QMenu *menu)
{
    dropDownMenu_ = menu;
    update();
}

// For a caption 40 pixels wide with a 16x16 glyph at its left: 40 + 11 + 8 + 16 = 75.
int TPopupButton::AutoWidth() const
{
    int width = fontMetrics().horizontalAdvance(caption_) + ArrowWidth + 8;
    if (!glyph_.Glyph().isNull() && (layout_ == blGlyphLeft || layout_ == blGlyphRight))
        width += glyph_.Glyph().width();
    return width;
}

void TPopupButton::AdjustWidth()
{
    // resize() below leads to resizeEvent, which calls this method again; adjusting_ stops that
    // recursion.
    if (!autoSize_ || adjusting_)
        return;
    adjusting_ = true;
    // Tells a surrounding layout that sizeHint has changed; the resize below serves a button that
    // no layout manages.
    updateGeometry();
    const int width = AutoWidth();
    if (width != this->width())
        resize(width, height());
    adjusting_ = false;
}

QPoint TPopupButton::DropDownPoint() const
{
    return mapToGlobal(QPoint(-1, height() - 1));
}

void TPopupButton::DrawContent(QPainter &painter, bool down)
{
    // Clamped to 0 so that a button narrower than the arrow part does not get a main part of
    // negative width.
    const QRect main(0, 0, std::max(0, width() - ArrowWidth), height());
    // Disabled takes precedence over down. bsExclusive is not requested here, so a fourth image in
    // the strip is not drawn by this button.
    const QImage picture = glyph_.Image(!isEnabled() ? bsDisabled : down ? bsDown : bsUp, palette());
    const QSize glyphSize = picture.isNull() ? QSize() : picture.size();
    const QFontMetrics metrics = fontMetrics();
    const QSize textSize = caption_.isEmpty() ? QSize()
                                              : QSize(metrics.horizontalAdvance(caption_), metrics.height());
    const int spacing = glyphSize.isEmpty() || textSize.isEmpty() ? 0 : GlyphSpacing;

    // The block of picture and caption, centred in the main part.
    QPoint glyphAt, textAt;
    // Side by side: in a 64 pixel main part, a 16 pixel picture and a 40 pixel caption make 60, so
    // the block starts at 2. With the glyph left the caption starts at 22; with it right the
    // caption starts at 2 and the glyph at 46.
    if (layout_ == blGlyphLeft || layout_ == blGlyphRight) {
        const int total = glyphSize.width() + spacing + textSize.width();
        const int left = main.left() + (main.width() - total) / 2;
        const int glyphLeft = layout_ == blGlyphLeft ? left : left + textSize.width() + spacing;
        const int textLeft = layout_ == blGlyphLeft ? left + glyphSize.width() + spacing : left;
        glyphAt = QPoint(glyphLeft, (main.height() - glyphSize.height()) / 2);
        textAt = QPoint(textLeft, (main.height() - textSize.height()) / 2);
    } else {
        const int total = glyphSize.height() + spacing + textSize.height();
        const int top = (main.height() - total) / 2;
        const int glyphTop = layout_ == blGlyphTop ? top : top + textSize.height() + spacing;
        const int textTop = layout_ == blGlyphTop ? top + glyphSize.height() + spacing : top;
        glyphAt = QPoint(main.left() + (main.width() - glyphSize.width()) / 2, glyphTop);
        textAt = QPoint(main.left() + (main.width() - textSize.width()) / 2, textTop);
    }
    // Picture and caption move together by one pixel, so the content appears to sink with the
    // frame.
    if (down) {
        glyphAt += QPoint(1, 1);
        textAt += QPoint(1, 1);
    }
    if (!picture.isNull()) {
        if (!transparent_)
            painter.fillRect(QRect(glyphAt, glyphSize), palette().color(QPalette::Button));
        painter.drawImage(glyphAt, picture);
    }
    if (!caption_.isEmpty()) {
        painter.setFont(font());
        const QRect box(textAt, textSize);
        constexpr int flags = Qt::AlignCenter | Qt::TextSingleLine;
        if (isEnabled()) {
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(box, flags, caption_);
        } else {
            // Disabled text is embossed like the disabled picture: the light copy goes first, one
            // pixel down and right, and the dark text must follow to lie on top.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawText(box.translated(1, 1), flags, caption_);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawText(box, flags, caption_);
        }
    }
}

void TPopupButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QRect main(0, 0, std::max(0, width() - ArrowWidth), height());
    const QRect arrow(width() - ArrowWidth, 0, ArrowWidth, height());
    const bool enabled = isEnabled();
    auto frames = [&](bool mainRaised, bool arrowRaised) {
        // A disabled button stays flat, whatever the hover and press flags say.
        if (!enabled)
            return;
        DrawFrame(painter, main, mainRaised, palette());
        DrawFrame(painter, arrow, arrowRaised, palette());
    };
    // The sunken look needs the pointer over the button as well as the press, so dragging off
    // while holding raises it again and dragging back sinks it.
    if (hovered_ && pressed_ && pressedOnMain_) {
        DrawContent(painter, true);
        frames(false, true);
    } else if (hovered_ && pressed_) {
        DrawContent(painter, false);
        frames(true, false);
    } else if (hovered_ || pressed_) {
        DrawContent(painter, false);
        frames(true, true);
    } else {
        DrawContent(painter, false); // a flat button: no frame
    }

    // The arrow: a small triangle pointing down, centred on a text line.
    const int lineHeight = fontMetrics().height();
    // With height 25 and a text line of 15: 5 + 7 - 1 = 11, so the triangle runs from y 11 down to
    // its tip at 14.
    const int top = (height() - lineHeight) / 2 + lineHeight / 2 - 1;
    const int left = arrow.left() + (ArrowWidth - 5) / 2;
    painter.setPen(Qt::NoPen);
    // An enabled button names the Active group explicitly, so its arrow keeps its colour when the
    // window loses activation.
    painter.setBrush(palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                     enabled ? QPalette::WindowText : QPalette::Text));
    painter.drawPolygon(QPolygon({QPoint(left, top), QPoint(left + 5, top), QPoint(left + 2, top + 3)}));
}

void TPopupButton::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void TPopupButton::leaveEvent(QEvent *event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void TPopupButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // The half is decided at the press and kept until the release. At width 35, x from 0 to 23
        // is the main part and 24 to 34 the arrow, the same split paintEvent draws.
        pressedOnMain_ = at.x() < width() - ArrowWidth;
        update();
    }
    Q_EMIT OnMouseDown(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TPopupButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // While a button is held the widget has the mouse grab and gets no enter or leave events, so
    // hovered_ is kept up to date from the position instead.
    if (pressed_) {
        const bool over = rect().contains(at);
        if (over != hovered_) {
            hovered_ = over;
            update();
        }
    }
    Q_EMIT OnMouseMove(this, ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TPopupButton::PopupMenu()
{
    // popup() returns at once instead of waiting for a choice, so the caller goes on while the
    // menu is open.
    if (dropDownMenu_)
        dropDownMenu_->popup(DropDownPoint());
}

void TPopupButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A handler of OnMouseUp may delete the button; self turns null then, and no member may be
    // touched afterwards.
    const QPointer<TPopupButton> self(this);
    Q_EMIT OnMouseUp(this, event->button(), ShiftStateFromQt(event->modifiers(), event->buttons()), at.x(), at.y());
    if (!self || event->button() != Qt::LeftButton || !pressed_)
        return;
    // Cleared before the menu or the click signals, so their handlers already see the button as
    // released.
    pressed_ = false;
    update();
    // Letting go outside cancels the click. Inside, the half that was pressed counts, even if the
    // pointer has moved to the other half.
    if (!rect().contains(at))
        return;
    if (pressedOnMain_) {
        // This test must come before the drop-down test: without a listener the main part does not
        // even open the menu.
        if (!isSignalConnected(QMetaMethod::fromSignal(&TPopupButton::OnLeftClick)))
            return;
        // With the option set but no menu, the click falls through to OnLeftClick.
        if (dropDownOnClick_ && dropDownMenu_)
            PopupMenu();
        else
            Q_EMIT OnLeftClick(this);
        return;
    }
    PopupMenu();
    // Opening the menu runs its aboutToShow handlers, which may delete the button, hence the
    // second check. Without a menu PopupMenu does nothing and the signal is still sent.
    if (self)
        Q_EMIT OnRightClick(this);
}

void TPopupButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        AdjustWidth();
    // Disabling in the middle of a press drops the press, so a later release cannot complete a
    // click and no stale hover frame returns on enabling.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        hovered_ = false;
        pressed_ = false;
    }
    update();
    QWidget::changeEvent(event);
}

void TPopupButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Under AutoSize this puts back the computed width after a resize from outside; the height is
    // left as given.
    AdjustWidth();
}

// ------------------------------------------------------ self-sizing button

TSpeedButtonExt::TSpeedButtonExt(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
}

void TSpeedButtonExt::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustWidth();
}

void TSpeedButtonExt::SetMargin(int value)
{
    margin_ = value;
    AdjustWidth();
}

// With the initial margin of -1, a 40 pixel caption beside a 16 pixel icon gives 40 - 1 + 12 + 16
// = 67, and the icon alone 27.
int TSpeedButtonExt::AutoWidth() const
{
    const bool hasIcon = !icon().isNull();
    const Qt::ToolButtonStyle style = toolButtonStyle();
    // A button without an icon shows its text even in the icon-only style, so the text has to be
    // measured then too.
    const bool showsText = !hasIcon || style != Qt::ToolButtonIconOnly;
    int width = (showsText ? fontMetrics().horizontalAdvance(text()) : 0) + margin_ + 12;
    if (hasIcon && (style == Qt::ToolButtonIconOnly || style == Qt::ToolButtonTextBesideIcon))
        width += iconSize().width();
    return width;
}

QSize TSpeedButtonExt::sizeHint() const
{
    QSize hint = QToolButton::sizeHint();
    // Only the width is replaced; the height remains the one Qt works out for the style.
    if (autoSize_)
        hint.setWidth(AutoWidth());
    return hint;
}

void TSpeedButtonExt::AdjustWidth()
{
    // The class does not override resizeEvent, so a width set from outside lasts until the next
    // paint, font change or setter call comes through here.
    if (!autoSize_ || adjusting_)
        return;
    adjusting_ = true;
    updateGeometry();
    const int width = AutoWidth();
    if (width != this->width())
        resize(width, height());
    adjusting_ = false;
}

void TSpeedButtonExt::paintEvent(QPaintEvent *event)
{
    // Caption and icon changes reach the button only as repaints.
    AdjustWidth();
    QToolButton::paintEvent(event);
}

void TSpeedButtonExt::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        AdjustWidth();
    QToolButton::changeEvent(event);
}
