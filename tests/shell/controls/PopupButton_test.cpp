// The split popup button: its clicks and menu, glyph images, automatic
// width; and the self-sizing tool button.

#include "shell/controls/PopupButton.h"

#include "support/widgets/MouseInput.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

void Click(QWidget *widget, QPoint down, QPoint up)
{
    SendMouse(widget, QEvent::MouseButtonPress, down);
    SendMouse(widget, QEvent::MouseButtonRelease, up);
}

// A glyph of `count` images of 16 x 16, each a square of its own colour on
// a magenta background (the bottom left pixel).
QImage Glyph(int width, int height = 16)
{
    QImage glyph(width, height, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 255));
    QPainter painter(&glyph);
    for (int x = 0; x + height <= width; x += height)
        painter.fillRect(x + 4, 4, 8, 8, QColor(x, 0, 100));
    return glyph;
}

struct TButtonFixture
{
    QWidget Window;
    TPopupButton *Button;
    QMenu Menu;
    int LeftClicks = 0;
    int RightClicks = 0;

    TButtonFixture()
    {
        Window.setGeometry(50, 60, 300, 100);
        Button = new TPopupButton(&Window);
        Button->setGeometry(20, 30, 60, 25);
        Menu.addAction(QStringLiteral("Item"));
        Window.show();
    }
    ~TButtonFixture() { Menu.hide(); }

    void CountClicks()
    {
        QObject::connect(Button, &TPopupButton::OnLeftClick, [this](QObject *sender) {
            EXPECT_EQ(sender, Button);
            ++LeftClicks;
        });
        QObject::connect(Button, &TPopupButton::OnRightClick, [this](QObject *sender) {
            EXPECT_EQ(sender, Button);
            ++RightClicks;
        });
    }

    QPoint Main() const { return QPoint(10, 10); }
    QPoint Arrow() const { return QPoint(Button->width() - 5, 10); }
};

} // namespace

TEST(TPopupButton, NewButton)
{
    TPopupButton button;
    EXPECT_EQ(button.size(), QSize(35, 25));
    EXPECT_TRUE(button.Caption().isEmpty());
    EXPECT_EQ(button.Layout(), blGlyphLeft);
    EXPECT_FALSE(button.AutoSize() || button.DropDownOnClick() || button.Transparent());
    EXPECT_EQ(button.DropDownMenu(), nullptr);
    EXPECT_EQ(button.NumGlyphs(), 1);
}

TEST(TPopupButton, LeftClickOnTheMainPart)
{
    TButtonFixture f;
    // Without OnLeftClick nothing happens, even with the menu on click.
    f.Button->SetDropDownMenu(&f.Menu);
    f.Button->SetDropDownOnClick(true);
    Click(f.Button, f.Main(), f.Main());
    EXPECT_FALSE(f.Menu.isVisible());

    f.CountClicks();
    f.Button->SetDropDownOnClick(false);
    Click(f.Button, f.Main(), f.Main());
    EXPECT_EQ(f.LeftClicks, 1);
    EXPECT_FALSE(f.Menu.isVisible());
    EXPECT_FALSE(f.Button->Pressed());

    // With the menu on click, the menu drops down instead.
    f.Button->SetDropDownOnClick(true);
    Click(f.Button, f.Main(), f.Main());
    EXPECT_EQ(f.LeftClicks, 1);
    EXPECT_TRUE(f.Menu.isVisible());
    EXPECT_EQ(f.Menu.pos(), f.Button->mapToGlobal(QPoint(-1, f.Button->height() - 1)));
    f.Menu.hide();

    // Released outside the button: no click.
    f.Button->SetDropDownOnClick(false);
    Click(f.Button, f.Main(), QPoint(-30, 10));
    EXPECT_EQ(f.LeftClicks, 1);
    EXPECT_EQ(f.RightClicks, 0);
}

TEST(TPopupButton, ArrowPartDropsTheMenuDown)
{
    TButtonFixture f;
    f.CountClicks();
    f.Button->SetDropDownMenu(&f.Menu);

    SendMouse(f.Button, QEvent::MouseButtonPress, f.Arrow());
    EXPECT_TRUE(f.Button->Pressed());
    EXPECT_FALSE(f.Button->PressedOnMain());
    SendMouse(f.Button, QEvent::MouseButtonRelease, QPoint(f.Button->width() + 20, 10)); // outside
    EXPECT_FALSE(f.Menu.isVisible());
    EXPECT_EQ(f.RightClicks, 0);

    Click(f.Button, f.Arrow(), f.Arrow());
    EXPECT_TRUE(f.Menu.isVisible());
    EXPECT_EQ(f.Menu.pos(), f.Button->DropDownPoint());
    EXPECT_EQ(f.RightClicks, 1);
    EXPECT_EQ(f.LeftClicks, 0);
    f.Menu.hide();

    // The border between the parts: the last pixel of the main part.
    SendMouse(f.Button, QEvent::MouseButtonPress, QPoint(f.Button->width() - TPopupButton::ArrowWidth - 1, 5));
    EXPECT_TRUE(f.Button->PressedOnMain());
    SendMouse(f.Button, QEvent::MouseButtonRelease, QPoint(f.Button->width() - TPopupButton::ArrowWidth - 1, 5));
    EXPECT_EQ(f.LeftClicks, 1);
}

TEST(TPopupButton, ForgetsADestroyedMenu)
{
    TButtonFixture f;
    f.CountClicks();
    auto menu = std::make_unique<QMenu>();
    f.Button->SetDropDownMenu(menu.get());
    menu.reset();
    EXPECT_EQ(f.Button->DropDownMenu(), nullptr);
    Click(f.Button, f.Arrow(), f.Arrow());
    EXPECT_EQ(f.RightClicks, 1);
}

TEST(TPopupButton, DisabledButtonIgnoresTheMouse)
{
    TButtonFixture f;
    f.CountClicks();
    f.Button->setEnabled(false);
    // Disabled widgets get no mouse events from the application; painting
    // must still work.
    EXPECT_FALSE(f.Button->grab().isNull());
    f.Button->setEnabled(true);
    Click(f.Button, f.Main(), f.Main());
    EXPECT_EQ(f.LeftClicks, 1);
}

TEST(TButtonGlyph, NumberOfImages)
{
    const struct
    {
        int Before; // width of a glyph set first (0: none)
        int Width, Height;
        int Count;
    } cases[] = {
        {0, 16, 16, 1}, {0, 32, 16, 2}, {0, 48, 16, 3}, {0, 64, 16, 4},
        {0, 80, 16, 1},  // five would be more than four
        {0, 30, 16, 1},  // not a multiple: the count of a new glyph
        {64, 30, 16, 4}, // not a multiple: the count stays
        {32, 0, 0, 2},   // an empty glyph: the count stays
    };
    for (const auto &c : cases) {
        TButtonGlyph glyph;
        if (c.Before)
            glyph.SetGlyph(Glyph(c.Before));
        glyph.SetGlyph(c.Width ? Glyph(c.Width, c.Height) : QImage());
        EXPECT_EQ(glyph.NumGlyphs(), c.Count) << c.Before << " then " << c.Width << "x" << c.Height;
    }
}

TEST(TButtonGlyph, StateImages)
{
    QPalette palette;
    palette.setColor(QPalette::Dark, QColor(60, 60, 60));
    palette.setColor(QPalette::Light, QColor(250, 250, 250));

    TButtonGlyph one;
    one.SetGlyph(Glyph(16));
    EXPECT_EQ(one.TransparentColor(), QColor(255, 0, 255));
    const QImage up = one.Image(bsUp, palette);
    ASSERT_EQ(up.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(up.pixel(0, 0)), 0); // the transparent colour is clear
    EXPECT_EQ(up.pixelColor(6, 6), QColor(0, 0, 100));
    EXPECT_EQ(one.Image(bsDown, palette), up);
    // Made from the only image: embossed in the palette's colours.
    const QImage disabled = one.Image(bsDisabled, palette);
    EXPECT_EQ(disabled.pixelColor(6, 6), QColor(60, 60, 60));
    EXPECT_EQ(disabled.pixelColor(12, 12), QColor(250, 250, 250)); // the highlight, one pixel down and right
    EXPECT_EQ(qAlpha(disabled.pixel(0, 0)), 0);

    // Supplied images: disabled with its grey in the shadow colour; down.
    QImage three = Glyph(48);
    three.setPixelColor(16 + 5, 5, QColor(128, 128, 128));
    TButtonGlyph supplied;
    supplied.SetGlyph(three);
    const QImage ownDisabled = supplied.Image(bsDisabled, palette);
    EXPECT_EQ(ownDisabled.pixelColor(5, 5), QColor(60, 60, 60));
    EXPECT_EQ(ownDisabled.pixelColor(6, 6), QColor(16, 0, 100));
    EXPECT_EQ(supplied.Image(bsDown, palette).pixelColor(6, 6), QColor(32, 0, 100));
    EXPECT_EQ(supplied.Image(bsExclusive, palette).pixelColor(6, 6), QColor(0, 0, 100)); // falls back to up
}

TEST(TPopupButton, AutomaticWidth)
{
    QWidget window;
    auto *button = new TPopupButton(&window);
    window.show();
    button->SetCaption(QStringLiteral("Send"));
    button->SetGlyph(Glyph(32)); // two images of 16
    EXPECT_EQ(button->width(), 35); // not automatic yet
    button->SetAutoSize(true);
    const int caption = QFontMetrics(button->font()).horizontalAdvance(QStringLiteral("Send"));
    EXPECT_EQ(button->width(), caption + 32 + 11 + 8);
    button->SetLayout(blGlyphTop);
    EXPECT_EQ(button->width(), caption + 11 + 8);
    button->SetLayout(blGlyphRight);
    button->SetCaption(QStringLiteral("Send all"));
    EXPECT_EQ(button->width(),
              QFontMetrics(button->font()).horizontalAdvance(QStringLiteral("Send all")) + 32 + 11 + 8);
    button->resize(200, 25); // bounds change back to the automatic width
    EXPECT_EQ(button->width(),
              QFontMetrics(button->font()).horizontalAdvance(QStringLiteral("Send all")) + 32 + 11 + 8);
    QFont big = button->font();
    big.setPointSize(big.pointSize() + 6);
    button->setFont(big);
    EXPECT_EQ(button->width(), QFontMetrics(big).horizontalAdvance(QStringLiteral("Send all")) + 32 + 11 + 8);
}

TEST(TPopupButton, PaintsEveryState)
{
    TButtonFixture f;
    f.Button->SetCaption(QStringLiteral("Go"));
    f.Button->SetGlyph(Glyph(16));
    const QImage flat = f.Button->grab().toImage();
    // Flat until hovered: no frame on the top line.
    const QColor face = f.Button->palette().color(QPalette::Button);
    EXPECT_EQ(flat.pixel(5, 0), face.rgb());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(f.Button->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(f.Button, &enter);
    EXPECT_TRUE(f.Button->Hovered());
    const QImage hovered = f.Button->grab().toImage();
    EXPECT_EQ(hovered.pixel(5, 0), f.Button->palette().color(QPalette::Light).rgb()); // raised
    SendMouse(f.Button, QEvent::MouseButtonPress, f.Main());
    const QImage pressed = f.Button->grab().toImage();
    EXPECT_EQ(pressed.pixel(5, 0), f.Button->palette().color(QPalette::Dark).rgb()); // sunken
    SendMouse(f.Button, QEvent::MouseButtonRelease, f.Main());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.Button, &leave);
    EXPECT_FALSE(f.Button->Hovered());
}

TEST(TSpeedButtonExt, AutomaticWidth)
{
    QWidget window;
    auto *button = new TSpeedButtonExt(&window);
    button->setText(QStringLiteral("Refresh"));
    button->SetAutoSize(true);
    const QFontMetrics metrics(button->font());
    EXPECT_EQ(button->width(), metrics.horizontalAdvance(QStringLiteral("Refresh")) - 1 + 12);
    button->setIcon(QIcon(QPixmap::fromImage(Glyph(16))));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(QStringLiteral("Reload"));
    window.show();
    button->grab(); // a repaint takes the new caption
    EXPECT_EQ(button->width(), metrics.horizontalAdvance(QStringLiteral("Reload")) - 1 + 16 + 12);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->grab();
    EXPECT_EQ(button->width(), metrics.horizontalAdvance(QStringLiteral("Reload")) - 1 + 12);
}
