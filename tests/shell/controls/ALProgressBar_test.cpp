// The gradient progress bar: filled length by direction, ignored positions,
// the position text, the gradient colours and bars of a few pixels.

#include "shell/controls/ALProgressBar.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Paints bars into images and compares single pixels, next to plain checks of the getters. A test
// sets a bar up through its setters, picks a length that gives round numbers, and then looks at
// the pixels on both sides of an edge. Shot supplies the image; Plain strips a bar down to the two
// colours below, so that a pixel is either reached or not. No bar is shared between tests, so each
// test depends only on the defaults and on the setters it calls.
const QColor Back(1, 2, 3);
const QColor Bar(0, 200, 0);

QImage Shot(TALProgressBar &bar)
{
    // grab() paints the widget at once, even though it was never shown. RGB32 has no transparency,
    // so pixel() returns opaque values that compare equal to QColor::rgb(). The pixel positions in
    // the tests assume a device pixel ratio of 1.
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A one-colour bar on a known background, so that reached and not reached
// pixels tell apart.
void Plain(TALProgressBar &bar)
{
    bar.SetBackgroundColor(Back);
    bar.SetBarColorStyle(cs1Color);
    bar.SetBarColor1(Bar);
    // The text would be drawn over the very pixels that the tests read. The border stays on, so
    // the usable area is one pixel smaller on every side.
    bar.SetShowPosText(false);
}

} // namespace

TEST(TALProgressBar, Defaults)
{
    TALProgressBar bar;
    EXPECT_EQ(bar.size(), QSize(200, 20));
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.BarColorStyle(), cs3Colors);
    EXPECT_EQ(bar.BarColor1(), QColor(0, 128, 0));
    EXPECT_EQ(bar.BarColor2(), QColor(255, 255, 0));
    EXPECT_EQ(bar.BarColor3(), QColor(255, 0, 0));
    EXPECT_EQ(bar.Direction(), pdLeftToRight);
    EXPECT_TRUE(bar.ShowBorder() && bar.ShowPosText());
    EXPECT_FALSE(bar.ShowText() || bar.Percentage() || bar.FrameFont());
    // The default text is the bare position, because Percentage and ShowText are both off.
    EXPECT_EQ(bar.ShownText(), QStringLiteral("0"));
}

TEST(TALProgressBar, FillsFromTheStartEdge)
{
    const struct
    {
        TProgressDirection Direction;
        // Two neighbours on either side of the fill's edge. Inside the border the pixels run from
        // 1 to 200, so half of them is 1 to 100 from the left or top, and 101 to 200 from the
        // right or bottom.
        QPoint FirstReached, FirstNotReached; // inside the border
    } cases[] = {
        {pdLeftToRight, QPoint(100, 10), QPoint(101, 10)},
        {pdRightToLeft, QPoint(101, 10), QPoint(100, 10)},
        {pdTopToBottom, QPoint(10, 100), QPoint(10, 101)},
        {pdBottomToTop, QPoint(10, 101), QPoint(10, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Direction));
        TALProgressBar bar;
        Plain(bar);
        bar.SetDirection(c.Direction);
        // 202 less two border lines leaves 200 pixels, so each percent is exactly two pixels.
        bar.resize(c.Direction == pdLeftToRight || c.Direction == pdRightToLeft ? QSize(202, 20) : QSize(20, 202));
        bar.SetPosition(50);
        EXPECT_EQ(bar.FilledLength(), 100);
        const QImage shot = Shot(bar);
        EXPECT_EQ(shot.pixelColor(c.FirstReached), Bar);
        EXPECT_EQ(shot.pixelColor(c.FirstNotReached), Back);
        // The border lines: shadow top and left, highlight bottom and right.
        EXPECT_EQ(shot.pixel(0, 0), bar.BorderColor1().rgb());
        EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), bar.BorderColor2().rgb());
    }
}

TEST(TALProgressBar, IgnoresPositionsOutsideTheRange)
{
    TALProgressBar bar;
    Plain(bar);
    bar.resize(202, 20);
    bar.SetPosition(50);
    // A position outside the range is dropped, not clamped: the bar stays at 50 instead of going
    // to 100.
    bar.SetPosition(150);
    EXPECT_EQ(bar.Position(), 50);
    bar.SetPosition(-1);
    EXPECT_EQ(bar.Position(), 50);
    bar.SetPosition(100);
    EXPECT_EQ(bar.FilledLength(), 200);

    // Min = Max shows no progress at all.
    TALProgressBar same;
    Plain(same);
    same.SetMin(10);
    // Raising Min first and then lowering Max to meet it keeps Min from passing Max on the way.
    same.SetMax(10);
    same.SetPosition(10);
    EXPECT_EQ(same.FilledLength(), 0);
    const QImage shot = Shot(same);
    EXPECT_EQ(shot.pixelColor(1, 1), Back);
    // The default size is 200 by 20, so (1, 1) and (198, 18) are opposite corners just inside the
    // border.
    EXPECT_EQ(shot.pixelColor(198, 18), Back);

    // Without a border the bar uses every pixel.
    bar.SetShowBorder(false);
    bar.SetPosition(50);
    // Half of the full 202 pixels; with the border it was half of 200.
    EXPECT_EQ(bar.FilledLength(), 101);
    EXPECT_EQ(Shot(bar).pixelColor(0, 0), Bar);
}

TEST(TALProgressBar, PositionText)
{
    const struct
    {
        int Min, Max, Position;
        bool Percentage;
        const char *Prefix, *Suffix;
        const char *Text;
    } cases[] = {
        {0, 100, 42, false, "", "", "42"},
        {0, 200, 50, false, "Read ", " entries", "Read 50 entries"},
        {50, 200, 100, true, "", "%", "50%"}, // the share counts from 0, not from Min
        {0, 8, 1, true, "", "", "12"},        // 12.5 rounds to the even 12
        {0, 8, 3, true, "", "", "38"},        // 37.5 rounds to the even 38
        {-10, 0, -5, true, "x", "", ""},      // no percentage of a maximum of 0 or less
    };
    for (const auto &c : cases) {
        TALProgressBar bar;
        bar.SetMin(c.Min);
        bar.SetMax(c.Max);
        // The limits have to be set before the position: -5 would be ignored while the default
        // range of 0 to 100 still holds.
        bar.SetPosition(c.Position);
        bar.SetPercentage(c.Percentage);
        bar.SetPosTextPrefix(QLatin1String(c.Prefix));
        bar.SetPosTextSuffix(QLatin1String(c.Suffix));
        EXPECT_EQ(bar.ShownText(), QLatin1String(c.Text)) << c.Text;
    }

    TALProgressBar bar;
    bar.SetText(QStringLiteral("Copying"));
    EXPECT_EQ(bar.ShownText(), QStringLiteral("0")); // free text only with ShowText
    bar.SetShowText(true);
    EXPECT_EQ(bar.ShownText(), QStringLiteral("Copying"));
    // Clearing the free text brings the position back, although ShowText is still on.
    bar.SetText(QString());
    EXPECT_EQ(bar.ShownText(), QStringLiteral("0"));
    bar.SetShowPosText(false);
    EXPECT_TRUE(bar.ShownText().isEmpty());
}

TEST(TALProgressBar, GradientBeginsWithTheFirstColourAtTheStartEdge)
{
    const QColor c1(0, 0, 0), c2(100, 200, 50), c3(250, 0, 250);
    const struct
    {
        TProgressDirection Direction;
        TBarColorStyle Style;
        QPoint Start, Middle, End;
        QColor AtStart, AtMiddle, AtEnd;
    } cases[] = {
        {pdLeftToRight, cs3Colors, QPoint(0, 5), QPoint(99, 5), QPoint(199, 5), c1, c2, c3},
        {pdRightToLeft, cs3Colors, QPoint(199, 5), QPoint(100, 5), QPoint(0, 5), c1, c2, c3},
        {pdLeftToRight, cs2Colors, QPoint(0, 5), QPoint(0, 5), QPoint(199, 5), c1, c1, c2},
        {pdBottomToTop, cs2Colors, QPoint(5, 199), QPoint(5, 199), QPoint(5, 0), c1, c1, c2},
        {pdTopToBottom, cs3Colors, QPoint(5, 0), QPoint(5, 99), QPoint(5, 199), c1, c2, c3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Direction) * 10 + int(c.Style));
        TALProgressBar bar;
        // Without the border the first gradient line lies on pixel 0 and the last on pixel 199.
        bar.SetShowBorder(false);
        bar.SetShowPosText(false);
        bar.SetBarColor1(c1);
        bar.SetBarColor2(c2);
        bar.SetBarColor3(c3);
        bar.SetBarColorStyle(c.Style);
        bar.SetDirection(c.Direction);
        const bool horizontal = c.Direction == pdLeftToRight || c.Direction == pdRightToLeft;
        bar.resize(horizontal ? QSize(200, 10) : QSize(10, 200));
        // 100 is the default maximum, so the bar is full and the last colour reaches the far edge.
        bar.SetPosition(100);
        const QImage shot = Shot(bar);
        EXPECT_EQ(shot.pixelColor(c.Start), c.AtStart);
        EXPECT_EQ(shot.pixelColor(c.Middle), c.AtMiddle);
        EXPECT_EQ(shot.pixelColor(c.End), c.AtEnd);
    }
}

TEST(TALProgressBar, ColorAtIndex)
{
    const QColor a(10, 200, 0), b(110, 0, 255);
    EXPECT_EQ(TALProgressBar::ColorAtIndex(a, b, 1, 5), a);
    EXPECT_EQ(TALProgressBar::ColorAtIndex(a, b, 5, 5), b);
    // Index 2 of 5 is one quarter of the way: red 10 + 25, green 200 - 50, blue 63.75 cut to 63.
    // Green falls while the others rise, so both signs of the difference are covered.
    EXPECT_EQ(TALProgressBar::ColorAtIndex(a, b, 2, 5), QColor(35, 150, 63)); // truncated toward zero
    EXPECT_EQ(TALProgressBar::ColorAtIndex(a, b, 1, 1), a);                   // a single line: its start
    // The indexes count from 1, so 0 and 6 are the nearest ones outside a run of 5.
    for (const int i : {0, 6}) {
        try {
            TALProgressBar::ColorAtIndex(a, b, i, 5);
            // Reached only when nothing was thrown. An exception of another type leaves the test
            // and fails it as well.
            ADD_FAILURE() << i;
        } catch (const EColorIndexError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("ColorIndex can't be less than 1 or greater than 5"));
        }
    }
}

// A bar of one or a few pixels has no room for a gradient: it paints its
// start colour instead of dividing by zero.
TEST(TALProgressBar, TinyBarsPaintTheStartColour)
{
    for (const TProgressDirection direction : {pdLeftToRight, pdRightToLeft, pdBottomToTop, pdTopToBottom})
        for (const TBarColorStyle style : {cs2Colors, cs3Colors})
            for (const int size : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << direction << "/" << style << "/" << size);
                TALProgressBar bar;
                bar.SetShowBorder(false);
                bar.SetShowPosText(false);
                bar.SetBarColorStyle(style);
                bar.SetDirection(direction);
                const bool horizontal = direction == pdLeftToRight || direction == pdRightToLeft;
                bar.resize(horizontal ? QSize(size, 8) : QSize(8, size));
                bar.SetPosition(100);
                const QImage shot = Shot(bar);
                const bool backward = direction == pdRightToLeft || direction == pdBottomToTop;
                // The bottom right corner serves both backward directions: it lies in the last
                // column for right to left and in the last row for bottom to top.
                const QPoint startEdge = backward ? QPoint(shot.width() - 1, shot.height() - 1) : QPoint(0, 0);
                EXPECT_EQ(shot.pixelColor(startEdge), bar.BarColor1());
                // Too short for its gradient: all of it in the start colour.
                if (style == cs3Colors || size == 1) {
                    // Two colours on 2 or 3 pixels do have room for a change, so for those only
                    // the start edge is checked. ASSERT_EQ ends the whole test at the first wrong
                    // pixel.
                    for (int y = 0; y < shot.height(); ++y)
                        for (int x = 0; x < shot.width(); ++x)
                            ASSERT_EQ(shot.pixelColor(x, y), bar.BarColor1()) << x << "," << y;
                }
            }
    // With its border a 2-pixel bar is all border, and still paints.
    TALProgressBar bordered;
    bordered.resize(2, 2);
    bordered.SetPosition(40);
    EXPECT_FALSE(Shot(bordered).isNull());
}

TEST(TALProgressBar, TilesItsBitmap)
{
    TALProgressBar bar;
    bar.SetShowBorder(false);
    bar.SetShowPosText(false);
    bar.resize(30, 10);
    // One marked pixel in the tile's corner shows where each copy begins.
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(QColor(9, 9, 9));
    tile.setPixelColor(0, 0, QColor(200, 100, 0));
    bar.SetBarBitmap(tile);
    bar.SetPosition(100);
    const QImage shot = Shot(bar);
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(200, 100, 0));
    // 28 and 8 are multiples of 4, so a new copy begins here, and (29, 9) is its plain pixel (1,
    // 1). The 30 by 10 bar is no multiple of the tile, so the last copies are cut off.
    EXPECT_EQ(shot.pixelColor(28, 8), QColor(200, 100, 0));
    EXPECT_EQ(shot.pixelColor(29, 9), QColor(9, 9, 9));
}

TEST(TALProgressBar, ClickEvents)
{
    TALProgressBar bar;
    int clicks = 0;
    QObject *sender = nullptr;
    QObject::connect(&bar, &TALProgressBar::OnClick, [&](QObject *from) {
        ++clicks;
        sender = from;
    });
    const QPointF inside(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, inside, bar.mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The buttons argument holds the state after the event, hence NoButton on release and
    // LeftButton on press.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, bar.mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &press);
    // sendEvent delivers directly, so the counter is final when it returns.
    QCoreApplication::sendEvent(&bar, &release);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, &bar);
}
