// The options' colour picker.

#include "shell/controls/ColorButton.h"

#include <QAction>
#include <QColorDialog>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// Keeps one TColor and shows it as a swatch icon on a tool button with a drop-down. Picking a
// plain colour, the default or a dialog result ends in SetColor, which stores the value, redraws
// the swatch and then emits ColorChanged. A value is either plain RGB or a system colour looked up
// in the widget's palette, so a palette change redraws the swatch, while a language change
// rebuilds the menu.
struct TNamedColor
{
    TColor color;
    const char *name;
};

// The plain colours the drop-down offers, in the order of the desktop's
// sixteen-colour palette.
constexpr TNamedColor PlainColors[] = {
    {clBlack, QT_TRANSLATE_NOOP("TColorButton", "Black")},
    {clMaroon, QT_TRANSLATE_NOOP("TColorButton", "Maroon")},
    {clGreen, QT_TRANSLATE_NOOP("TColorButton", "Green")},
    {clOlive, QT_TRANSLATE_NOOP("TColorButton", "Olive")},
    {clNavy, QT_TRANSLATE_NOOP("TColorButton", "Navy")},
    {clPurple, QT_TRANSLATE_NOOP("TColorButton", "Purple")},
    {clTeal, QT_TRANSLATE_NOOP("TColorButton", "Teal")},
    {clGray, QT_TRANSLATE_NOOP("TColorButton", "Gray")},
    {clSilver, QT_TRANSLATE_NOOP("TColorButton", "Silver")},
    {clRed, QT_TRANSLATE_NOOP("TColorButton", "Red")},
    {clLime, QT_TRANSLATE_NOOP("TColorButton", "Lime")},
    {clYellow, QT_TRANSLATE_NOOP("TColorButton", "Yellow")},
    {clBlue, QT_TRANSLATE_NOOP("TColorButton", "Blue")},
    {clFuchsia, QT_TRANSLATE_NOOP("TColorButton", "Fuchsia")},
    {clAqua, QT_TRANSLATE_NOOP("TColorButton", "Aqua")},
    {clWhite, QT_TRANSLATE_NOOP("TColorButton", "White")},
};

QPixmap Swatch(const QColor &color, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(color);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so a 16 x 12
    // swatch draws a 15 x 11 rectangle to keep its right and bottom edges inside the pixmap.
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

QColor QColorOfTColor(TColor color, const QPalette &palette)
{
    // Without the system flag the lowest byte is red, then green, then blue: 0x0000FF gives (255,
    // 0, 0).
    if (!(color & clSystemColor))
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    switch (color) {
    case clInfoBk:
        return palette.color(QPalette::ToolTipBase);
    case clInfoText:
        return palette.color(QPalette::ToolTipText);
    case clWindow:
        return palette.color(QPalette::Base);
    case clWindowText:
        return palette.color(QPalette::Text);
    case clBtnShadow:
        return palette.color(QPalette::Mid);
    case clHighlight:
        return palette.color(QPalette::Highlight);
    case clGrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    // A system colour without a case of its own shows as the window background.
    default:
        return palette.color(QPalette::Window);
    }
}

TColor TColorOfQColor(const QColor &color)
{
    // Alpha is dropped. (255, 128, 0) becomes 255 + 32768, which is 0x0080FF.
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

TColorButton::TColorButton(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Must precede UpdateSwatch, which draws at iconSize().
    setIconSize(QSize(32, 14));
    ChooseColor = [](QWidget *owner, const QColor &initial) { return QColorDialog::getColor(initial, owner); };
    dropDown_ = new QMenu(this);
    dropDown_->setObjectName(QStringLiteral("ColorDropDown"));
    setMenu(dropDown_);
    BuildDropDown();
    UpdateSwatch();
}

void TColorButton::BuildDropDown()
{
    // Deletes the old items with their connections, so a rebuild adds no duplicates; the menu
    // itself stays attached to the button.
    dropDown_->clear();
    for (const TNamedColor &plain : PlainColors) {
        QAction *action = dropDown_->addAction(tr(plain.name));
        action->setIcon(Swatch(QColorOfTColor(plain.color, palette()), QSize(16, 12)));
        const TColor color = plain.color;
        connect(action, &QAction::triggered, this, [this, color] { SetColor(color); });
    }
    dropDown_->addSeparator();
    QAction *more = dropDown_->addAction(tr("More colors..."));
    more->setObjectName(QStringLiteral("MoreColorsItem"));
    connect(more, &QAction::triggered, this, &TColorButton::MoreColors);
    QAction *byDefault = dropDown_->addAction(tr("Default"));
    byDefault->setObjectName(QStringLiteral("DefaultColorItem"));
    // Reads defaultColor_ when the item is chosen, so a changed default needs no rebuild.
    connect(byDefault, &QAction::triggered, this, [this] { SetColor(defaultColor_); });
}

void TColorButton::SetColor(TColor color)
{
    // Setting the current value again emits nothing.
    if (color == color_)
        return;
    color_ = color;
    UpdateSwatch();
    Q_EMIT ColorChanged(color_);
}

void TColorButton::SetDropDownOnClick(bool on)
{
    setPopupMode(on ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
}

void TColorButton::MoreColors()
{
    // An empty ChooseColor or a cancelled dialog gives an invalid colour, which keeps the current
    // one. An accepted choice is stored as plain RGB, even when the dialog opened on a system
    // colour.
    const QColor chosen = ChooseColor ? ChooseColor(this, QColorOfTColor(color_, palette())) : QColor();
    if (chosen.isValid())
        SetColor(TColorOfQColor(chosen));
}

void TColorButton::UpdateSwatch()
{
    const QColor shown = QColorOfTColor(color_, palette());
    setIcon(Swatch(shown, iconSize()));
    // A screen reader hears the colour a sighted user sees.
    setAccessibleDescription(shown.name());
}

void TColorButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        BuildDropDown();
    else if (event->type() == QEvent::PaletteChange)
        UpdateSwatch();
    QToolButton::changeEvent(event);
}
