// The bevelled panel and the banded gradient rectangle, pixel by pixel.

#include "shell/controls/ANFlatPanel.h"
#include "shell/controls/ANGradientRect.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <set>

namespace {

const QColor Face(200, 200, 200);
const QColor Light(255, 255, 250);
const QColor Dark(90, 80, 70);

TANFlatPanel *Panel(QWidget *window, TBevelEdges edges, TPanelStyle style)
{
    auto *panel = new TANFlatPanel(window);
    panel->setGeometry(0, 0, 40, 30);
    panel->SetColor(Face);
    panel->SetColorTop(Light);
    panel->SetColorBottom(Dark);
    panel->SetBevelEdges(edges);
    panel->SetStyle(style);
    return panel;
}

QImage Gradient(int width, int height, TGradientDirect direct, int step, QColor from = QColor(0, 0, 255),
                QColor to = QColor(255, 255, 255))
{
    TANGradientRect rect;
    rect.resize(width, height);
    rect.SetDirect(direct);
    rect.SetColorStep(step);
    rect.SetColorFrom(from);
    rect.SetColorTo(to);
    return rect.grab().toImage();
}

// The colours of a column (or row) of a picture.
QList<QColor> Line(const QImage &image, bool down, int at = 0)
{
    QList<QColor> colors;
    const int n = down ? image.height() : image.width();
    for (int i = 0; i < n; ++i)
        colors << image.pixelColor(down ? at : i, down ? i : at);
    return colors;
}

} // namespace

TEST(TANFlatPanel, NewPanel)
{
    TANFlatPanel panel;
    EXPECT_EQ(panel.size(), QSize(185, 41));
    EXPECT_EQ(panel.BevelEdges(), beLeft | beTop | beRight | beBottom);
    EXPECT_EQ(panel.BorderWidth(), 1);
    EXPECT_EQ(panel.Style(), spNormal);
    EXPECT_EQ(panel.Color(), panel.palette().color(QPalette::Button));
}

TEST(TANFlatPanel, BevelsAndClientArea)
{
    const TBevelEdges all = beLeft | beTop | beRight | beBottom;
    const struct
    {
        const char *Name;
        TBevelEdges Edges;
        TPanelStyle Style;
        QRect Client;
        // Pixels: the left, top, right and bottom edges' middles, the
        // inner pixels of the left and top ones, and the four corners.
        QColor Left, Top, Right, Bottom, Left2, Top2, TopLeft, TopRight, BottomLeft, BottomRight;
    } cases[] = {
        {"no edges", {}, spNormal, {0, 0, 40, 30}, Face, Face, Face, Face, Face, Face, Face, Face, Face, Face},
        {"no edges, etched", {}, spFlat, {0, 0, 40, 30}, Face, Face, Face, Face, Face, Face, Face, Face, Face, Face},
        // The pen walk: up the left edge and along the top in the light
        // colour; down the right and back along the bottom in the dark,
        // each line without its end point.
        {"raised", all, spNormal, {1, 1, 38, 28}, Light, Light, Dark, Dark, Face, Face, Light, Dark, Light, Dark},
        {"raised, top and left", beLeft | beTop, spNormal, {1, 1, 39, 29}, Light, Light, Face, Face, Face, Face,
         Light, Face, Light, Face},
        {"raised, right and bottom", beRight | beBottom, spNormal, {0, 0, 39, 29}, Face, Face, Dark, Dark, Face,
         Face, Face, Dark, Face, Dark},
        // Etched: a dark line with a light one inside it, left and top.
        {"etched", all, spFlat, {2, 2, 37, 27}, Dark, Dark, Dark, Dark, Light, Light, Dark, Dark, Dark, Dark},
        {"etched, top only", beTop, spFlat, {0, 2, 40, 28}, Face, Dark, Face, Face, Face, Light, Dark, Face, Face,
         Face},
    };
    for (const auto &c : cases) {
        QWidget window;
        TANFlatPanel *panel = Panel(&window, c.Edges, c.Style);
        window.show();
        EXPECT_EQ(panel->ClientRect(), c.Client) << c.Name;
        const QImage shot = panel->grab().toImage();
        EXPECT_EQ(shot.pixelColor(0, 15), c.Left) << c.Name;
        EXPECT_EQ(shot.pixelColor(20, 0), c.Top) << c.Name;
        EXPECT_EQ(shot.pixelColor(39, 15), c.Right) << c.Name;
        EXPECT_EQ(shot.pixelColor(20, 29), c.Bottom) << c.Name;
        EXPECT_EQ(shot.pixelColor(1, 15), c.Left2) << c.Name;
        EXPECT_EQ(shot.pixelColor(20, 1), c.Top2) << c.Name;
        EXPECT_EQ(shot.pixelColor(0, 0), c.TopLeft) << c.Name;
        EXPECT_EQ(shot.pixelColor(39, 0), c.TopRight) << c.Name;
        EXPECT_EQ(shot.pixelColor(0, 29), c.BottomLeft) << c.Name;
        EXPECT_EQ(shot.pixelColor(39, 29), c.BottomRight) << c.Name;
        // Everything inside the client area is the panel's colour.
        for (int y = c.Client.top(); y <= c.Client.bottom(); ++y)
            for (int x = c.Client.left(); x <= c.Client.right(); ++x)
                ASSERT_EQ(shot.pixelColor(x, y), Face) << c.Name << " at " << x << "," << y;
    }
}

TEST(TANFlatPanel, ChildrenKeepInsideTheBevelAndBorder)
{
    QWidget window;
    TANFlatPanel *panel = Panel(&window, beLeft | beTop | beRight | beBottom, spFlat);
    panel->SetBorderWidth(3);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *child = new QWidget(panel);
    layout->addWidget(child);
    window.show();
    layout->activate();
    EXPECT_EQ(child->geometry(), QRect(2 + 3, 2 + 3, 40 - 3 - 6, 30 - 3 - 6));

    panel->SetBevelEdges({});
    layout->activate();
    EXPECT_EQ(child->geometry(), QRect(3, 3, 34, 24));
    panel->SetBorderWidth(0);
    layout->activate();
    EXPECT_EQ(child->geometry(), panel->rect());
}

TEST(TANGradientRect, NewRectangle)
{
    TANGradientRect rect;
    EXPECT_EQ(rect.size(), QSize(100, 50));
    EXPECT_EQ(rect.ColorFrom(), QColor(Qt::blue));
    EXPECT_EQ(rect.ColorTo(), QColor(Qt::white));
    EXPECT_EQ(rect.ColorStep(), 100);
    EXPECT_FALSE(rect.Border());
    EXPECT_EQ(rect.BorderColor(), QColor(Qt::blue));
    EXPECT_EQ(rect.BorderEdges(), beLeft | beTop | beRight | beBottom);
    EXPECT_EQ(rect.Direct(), gdLeftToRight);
}

TEST(TANGradientRect, OnePixelBandsFromStartToEnd)
{
    const QImage shot = Gradient(30, 50, gdTopToBottom, 100);
    const QList<QColor> column = Line(shot, true, 17);
    // Every row its own colour; each row the same across.
    std::set<QRgb> distinct;
    for (const QColor &color : column)
        distinct.insert(color.rgb());
    EXPECT_EQ(distinct.size(), 50u);
    EXPECT_EQ(Line(shot, false, 24), QList<QColor>(30, column[24]));
    // red = green = 255 * i / 49, rounded: 5.2 -> 5, 124.9 -> 125.
    EXPECT_EQ(column[0], QColor(0, 0, 255));
    EXPECT_EQ(column[1], QColor(5, 5, 255));
    EXPECT_EQ(column[24], QColor(125, 125, 255));
    EXPECT_EQ(column[25], QColor(130, 130, 255));
    EXPECT_EQ(column[49], QColor(255, 255, 255));
}

TEST(TANGradientRect, BandCountsAndEndStrip)
{
    const QColor from(0, 0, 255);
    const QColor to(255, 255, 255);
    const struct
    {
        const char *Name;
        TGradientDirect Direct;
        int Length, Step;
        // Run lengths of equal colour from the top (or left) edge, with the
        // first and last colour.
        QList<int> Runs;
        QColor First, Last;
    } cases[] = {
        // The low byte of 256 is 0: one plain fill of the start colour.
        {"step 256", gdTopToBottom, 50, 256, {50}, from, from},
        {"step 1", gdTopToBottom, 50, 1, {50}, from, from},
        {"step 257 is 1", gdLeftToRight, 50, 257, {50}, from, from},
        {"step 1 bottom to top", gdBottomToTop, 50, 1, {50}, from, from},
        // Two bands of no height: the whole pixel is the end strip.
        {"one pixel high", gdTopToBottom, 1, 100, {1}, to, to},
        {"one pixel high upwards", gdBottomToTop, 1, 100, {1}, from, from},
        {"one pixel wide", gdLeftToRight, 1, 100, {1}, to, to},
        // Ten bands of 10 and the 3 left over in the end colour, which the
        // last band already has.
        {"103 high", gdTopToBottom, 103, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 13}, from, to},
        {"103 wide right to left", gdRightToLeft, 103, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 13}, to, from},
        {"step 2", gdLeftToRight, 7, 2, {3, 4}, from, to},
        {"more steps than pixels", gdTopToBottom, 4, 200, {1, 1, 1, 1}, from, to},
    };
    for (const auto &c : cases) {
        const bool down = c.Direct == gdTopToBottom || c.Direct == gdBottomToTop;
        const QImage shot = down ? Gradient(20, c.Length, c.Direct, c.Step) : Gradient(c.Length, 20, c.Direct, c.Step);
        const QList<QColor> line = Line(shot, down, 7);
        QList<int> runs;
        for (int i = 0; i < line.size(); ++i) {
            if (i == 0 || line[i] != line[i - 1])
                runs << 0;
            ++runs.last();
        }
        EXPECT_EQ(runs, c.Runs) << c.Name;
        EXPECT_EQ(line.first(), c.First) << c.Name;
        EXPECT_EQ(line.last(), c.Last) << c.Name;
        // Across the bands every line is one colour.
        EXPECT_EQ(Line(shot, !down, c.Length - 1), QList<QColor>(20, line.last())) << c.Name;
    }
    // 103 high: band 1 is start + 255 / 9 rounded (28.3 -> 28).
    EXPECT_EQ(Gradient(5, 103, gdTopToBottom, 10).pixelColor(2, 15), QColor(28, 28, 255));
}

TEST(TANGradientRect, BandsRoundHalvesAwayFromZero)
{
    // Three bands: the middle one is half the difference, 126.5 either way.
    const struct
    {
        QColor From, To, Middle;
    } cases[] = {
        {QColor(0, 10, 0), QColor(253, 10, 0), QColor(127, 10, 0)},
        {QColor(253, 10, 0), QColor(0, 10, 0), QColor(126, 10, 0)},
        {QColor(0, 0, 0), QColor(0, 0, 1), QColor(0, 0, 1)},
        {QColor(0, 0, 1), QColor(0, 0, 0), QColor(0, 0, 0)},
    };
    for (const auto &c : cases) {
        const QImage shot = Gradient(3, 3, gdTopToBottom, 3, c.From, c.To);
        EXPECT_EQ(shot.pixelColor(1, 1), c.Middle) << c.From.name().toStdString() << " to "
                                                   << c.To.name().toStdString();
    }
}

TEST(TANGradientRect, BorderOnChosenEdges)
{
    const QColor border(250, 0, 0);
    const struct
    {
        TBevelEdges Edges;
        bool Left, Top, Right, Bottom;
    } cases[] = {
        {beLeft | beTop | beRight | beBottom, true, true, true, true},
        {beLeft, true, false, false, false},
        {beTop | beBottom, false, true, false, true},
        {beRight, false, false, true, false},
        {{}, false, false, false, false},
    };
    for (const auto &c : cases) {
        TANGradientRect rect;
        rect.resize(20, 10);
        rect.SetColorStep(0);
        rect.SetColorFrom(Qt::black);
        rect.SetBorder(true);
        rect.SetBorderColor(border);
        rect.SetBorderEdges(c.Edges);
        const QImage shot = rect.grab().toImage();
        EXPECT_EQ(shot.pixelColor(0, 5) == border, c.Left) << int(c.Edges);
        EXPECT_EQ(shot.pixelColor(10, 0) == border, c.Top) << int(c.Edges);
        EXPECT_EQ(shot.pixelColor(19, 5) == border, c.Right) << int(c.Edges);
        EXPECT_EQ(shot.pixelColor(10, 9) == border, c.Bottom) << int(c.Edges);
        EXPECT_EQ(shot.pixelColor(10, 5), QColor(Qt::black));
    }
}
