// The picture viewer: view sizes, rendering and its resampling, the scroll
// bars, drag scrolling, the selection frame and the paint notifications.

#include "shell/controls/ANImgViewer.h"

#include "shell/controls/ANScrollBar.h"

#include "support/widgets/MouseInput.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Each pixel tells where it is: red and green the low bytes of x and y,
// blue the high parts.
QImage Coded(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    return image;
}

// Undoes Coded: red 44 with blue 16 gives x = 44 + 256 = 300. It makes sense only for pixels
// copied unchanged from the picture; a blended pixel decodes to some unrelated point.
QPoint Decode(QRgb pixel)
{
    return QPoint(qRed(pixel) | ((qBlue(pixel) >> 4) << 8), qGreen(pixel) | ((qBlue(pixel) & 0xf) << 8));
}

// A viewer of a chosen size inside a window that is really shown, since isVisible() on a scroll
// bar is true only when its parents are visible too. It also logs every selection report, so a
// test can check both the number and the last one.
struct TViewerFixture
{
    QWidget Window;
    // A child of Window, which deletes it; tests must not.
    TANImgViewer *Viewer;
    QList<QRect> Selections;

    explicit TViewerFixture(QSize size = QSize(400, 400))
    {
        Window.resize(size + QSize(20, 20));
        Viewer = new TANImgViewer(&Window);
        Viewer->setGeometry(QRect(QPoint(10, 10), size));
        // No picture in these tests contains this colour: in a coded picture blue 3 needs a y of
        // at least 768, and the highest one has 400 rows. A pixel of this colour is therefore
        // background.
        Viewer->SetColor(QColor(1, 2, 3));
        // Connected before a test can change the mode, so the report that SetMode itself sends is
        // logged as well.
        QObject::connect(Viewer, &TANImgViewer::OnSelectionMove, [this](QObject *sender, QRect selection) {
            EXPECT_EQ(sender, Viewer);
            Selections << selection;
        });
        Window.show();
    }

    QImage Grab() const { return Viewer->grab().toImage(); }
    // The thickness depends on the style in use, so expected sizes are computed from it instead of
    // being written as numbers.
    int Extent() const { return Viewer->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Viewer->HorzScrollBar()); }
};

} // namespace

TEST(ComputeView, SizesOfEveryMode)
{
    const struct
    {
        const char *Name;
        // smOnlyUp fits the picture as soon as one side is smaller than the client, so the result
        // can shrink: 800 by 300 in 400 by 400 becomes 400 by 150.
        TStretchMode Mode;
        // View is the expected result. A landscape picture is fitted to the width first: 100 by 50
        // in 400 by 100 would become 400 by 200, which is too high, so the height decides and
        // gives 200 by 100. A portrait one starts with the height: 300 by 500 in 400 by 400 gives
        // 300 * 400 / 500 = 240 by 400.
        QSize Picture, Client, View;
    } cases[] = {
        {"none", smNone, {100, 50}, {400, 400}, {100, 50}},
        {"only up", smOnlyUp, {100, 50}, {400, 400}, {400, 200}},
        {"only down, smaller", smOnlyDown, {100, 50}, {400, 400}, {100, 50}},
        {"up and down", smUpAndDown, {100, 50}, {400, 400}, {400, 200}},
        {"fit width", smFitWidth, {100, 50}, {400, 400}, {400, 200}},
        {"fit height", smFitHeight, {100, 50}, {400, 400}, {800, 400}},
        {"as is", smAsIs, {100, 50}, {400, 400}, {400, 400}},
        {"only down, larger", smOnlyDown, {800, 400}, {400, 400}, {400, 200}},
        {"only down, one side larger", smOnlyDown, {300, 500}, {400, 400}, {240, 400}},
        {"only up, no side smaller", smOnlyUp, {800, 400}, {400, 400}, {800, 400}},
        {"only up, one side smaller", smOnlyUp, {800, 300}, {400, 400}, {400, 150}},
        {"only up, exact", smOnlyUp, {400, 400}, {400, 400}, {400, 400}},
        // Too high for the width: fitted again to the height.
        {"landscape refitted", smUpAndDown, {100, 50}, {400, 100}, {200, 100}},
        {"portrait", smUpAndDown, {50, 100}, {400, 300}, {150, 300}},
        {"portrait refitted", smUpAndDown, {50, 100}, {100, 400}, {100, 200}},
        // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4.
        {"half down to even", smUpAndDown, {4, 2}, {5, 10}, {5, 2}},
        {"half up to even", smUpAndDown, {4, 2}, {7, 10}, {7, 4}},
        {"fit width half", smFitWidth, {4, 2}, {5, 10}, {5, 2}},
        {"fit height half", smFitHeight, {2, 4}, {10, 7}, {4, 7}},
        // Degenerate sizes never give less than one pixel.
        {"thin line", smUpAndDown, {1000, 1}, {10, 10}, {10, 1}},
        {"no client", smUpAndDown, {100, 50}, {0, 0}, {1, 1}},
        {"no client width", smFitWidth, {100, 50}, {0, 300}, {1, 1}},
        {"no client, as is", smAsIs, {100, 50}, {0, 0}, {1, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComputeView(c.Mode, c.Picture, c.Client), c.View) << c.Name;
    // An empty picture gives an invalid size, while an empty client still gives 1 by 1. Callers
    // can thus tell "nothing to show" from "no room".
    EXPECT_FALSE(ComputeView(smUpAndDown, QSize(0, 50), QSize(400, 400)).isValid());
    EXPECT_FALSE(ComputeView(smNone, QSize(), QSize(400, 400)).isValid());
}

TEST(TANImgViewer, NewViewer)
{
    TANImgViewer viewer;
    EXPECT_EQ(viewer.size(), QSize(125, 125));
    EXPECT_EQ(viewer.Axis(), 1);
    EXPECT_TRUE(viewer.Center());
    EXPECT_TRUE(viewer.BufferedDraw());
    EXPECT_TRUE(viewer.EraseBkgnd());
    EXPECT_EQ(viewer.ScrollBars(), ssAuto);
    EXPECT_TRUE(viewer.SpaceScroll());
    EXPECT_EQ(viewer.StretchMode(), smNone);
    EXPECT_FALSE(viewer.SmoothStretch());
    EXPECT_EQ(viewer.SmoothStretchFilter(), sfMitchell);
    EXPECT_EQ(viewer.Mode(), vmView);
    // The frame does not depend on the viewer's size: at 128 it is larger than the new 125 pixel
    // viewer.
    EXPECT_EQ(viewer.SelectionFrame(), QRect(1, 1, 128, 128));
    EXPECT_EQ(viewer.Color(), viewer.palette().color(QPalette::Button));
    EXPECT_EQ(viewer.HorzScrollBar()->orientation(), Qt::Horizontal);
    EXPECT_EQ(viewer.VertScrollBar()->parentWidget(), &viewer);
}

TEST(TANImgViewer, SmallPictureIsCentredUnscaled)
{
    TViewerFixture f;
    f.Viewer->SetStretchMode(smOnlyDown);
    f.Viewer->SetPicture(Coded(100, 50));
    EXPECT_EQ(f.Viewer->ViewSize(), QSize(100, 50));
    const QImage shot = f.Grab();
    // The margins are (400 - 100) / 2 = 150 and (400 - 50) / 2 = 175, so the picture covers x 150
    // to 249 and y 175 to 224.
    EXPECT_EQ(Decode(shot.pixel(150, 175)), QPoint(0, 0));
    EXPECT_EQ(Decode(shot.pixel(249, 224)), QPoint(99, 49));
    // Each point lies one pixel beyond a different edge: left, top, right and bottom.
    for (const QPoint outside : {QPoint(149, 175), QPoint(150, 174), QPoint(250, 224), QPoint(249, 225)})
        EXPECT_EQ(shot.pixelColor(outside), QColor(1, 2, 3)) << outside.x() << "," << outside.y();

    // Without Center: at the top-left corner.
    f.Viewer->SetCenter(false);
    const QImage corner = f.Grab();
    EXPECT_EQ(Decode(corner.pixel(0, 0)), QPoint(0, 0));
    EXPECT_EQ(corner.pixelColor(100, 0), QColor(1, 2, 3));
}

TEST(TANImgViewer, StretchedPictureFillsTheWidth)
{
    TViewerFixture f;
    f.Viewer->SetStretchMode(smUpAndDown);
    f.Viewer->SetPicture(Coded(100, 50));
    // Scaled by 4, the view fills the width and is centred in the height, on rows 100 to 299.
    EXPECT_EQ(f.Viewer->ViewSize(), QSize(400, 200));
    const QImage shot = f.Grab();
    EXPECT_EQ(Decode(shot.pixel(0, 100)), QPoint(0, 0));
    EXPECT_EQ(Decode(shot.pixel(399, 299)), QPoint(99, 49));
    EXPECT_EQ(shot.pixelColor(200, 99), QColor(1, 2, 3));

    // A bigger viewer renders again at its new size.
    f.Viewer->resize(200, 400);
    EXPECT_EQ(f.Viewer->ViewSize(), QSize(200, 100));
    // No repaint happens between the resize and this line, so the bitmap must already be up to
    // date.
    EXPECT_EQ(f.Viewer->ViewBitmap().size(), QSize(200, 100));
}

TEST(TANImgViewer, SmoothStretchResamplesExceptWithoutStretching)
{
    TViewerFixture f;
    QImage picture = Coded(100, 50);
    // Switched on while the mode is still the default smNone, where it must have no effect.
    f.Viewer->SetSmoothStretch(true);
    f.Viewer->SetPicture(picture);
    // smNone never resamples, not even at scale 1 (Mitchell would blur).
    EXPECT_EQ(f.Viewer->ViewBitmap(), picture);

    const auto mitchell = StretchFilter(sfMitchell);
    f.Viewer->SetStretchMode(smUpAndDown);
    // The expected image comes from the same Resample function. This shows that the viewer passes
    // the right size, filter and support, not that the filter's values are right.
    EXPECT_EQ(f.Viewer->ViewBitmap(), Resample(picture, QSize(400, 200), mitchell.Filter, mitchell.Support));
    const auto box = StretchFilter(sfBox);
    // A new filter alone has to render the view again; neither the picture nor the mode changes
    // here.
    f.Viewer->SetSmoothStretchFilter(sfBox);
    EXPECT_EQ(f.Viewer->ViewBitmap(), Resample(picture, QSize(400, 200), box.Filter, box.Support));

    // Plain stretching: every pixel is some picture pixel.
    f.Viewer->SetSmoothStretch(false);
    const QImage plain = f.Viewer->ViewBitmap();
    ASSERT_EQ(plain.size(), QSize(400, 200));
    EXPECT_EQ(Decode(plain.pixel(399, 199)), QPoint(99, 49));
    // Each picture pixel covers a 4 by 4 block, so 7 / 4 and 5 / 4 both give 1.
    EXPECT_EQ(Decode(plain.pixel(7, 5)), QPoint(1, 1));
}

TEST(TANImgViewer, ScrollBarsWithoutAPictureWaitForOne)
{
    TViewerFixture f(QSize(200, 150));
    f.Viewer->SetScrollBars(ssBoth);
    EXPECT_EQ(f.Viewer->ScrollBars(), ssBoth);
    // isHidden() asks for the bar's own state, whatever its parents' state is.
    EXPECT_TRUE(f.Viewer->HorzScrollBar()->isHidden());
    EXPECT_TRUE(f.Viewer->VertScrollBar()->isHidden());

    f.Viewer->SetPicture(Coded(20, 20));
    EXPECT_TRUE(f.Viewer->HorzScrollBar()->isVisible());
    EXPECT_TRUE(f.Viewer->VertScrollBar()->isVisible());
    EXPECT_EQ(f.Viewer->ClientSize(), QSize(200 - f.Extent(), 150 - f.Extent()));
    // The small picture leaves nothing to scroll, yet ssBoth keeps the bars in place with an empty
    // range.
    EXPECT_EQ(f.Viewer->HorzScrollBar()->maximum(), 0);

    const struct
    {
        TANScrollBars Bars;
        bool Horz, Vert;
    } cases[] = {{ssNone, false, false}, {ssVert, false, true}, {ssHorz, true, false}, {ssBoth, true, true}};
    for (const auto &c : cases) {
        f.Viewer->SetScrollBars(c.Bars);
        EXPECT_EQ(f.Viewer->HorzScrollBar()->isVisible(), c.Horz) << c.Bars;
        EXPECT_EQ(f.Viewer->VertScrollBar()->isVisible(), c.Vert) << c.Bars;
        // The sides cross over: the vertical bar takes from the width, the horizontal one from the
        // height.
        EXPECT_EQ(f.Viewer->ClientSize(), QSize(200 - (c.Vert ? f.Extent() : 0), 150 - (c.Horz ? f.Extent() : 0)));
    }
}

TEST(TANImgViewer, AutomaticScrollBarsScrollTheView)
{
    TViewerFixture f(QSize(200, 150));
    // Without centring, the pixel at (0, 0) is the view's scroll position, although the picture is
    // lower than the viewer.
    f.Viewer->SetCenter(false);
    // The 120 rows still fit above the horizontal bar as long as it is at most 30 pixels thick. A
    // thicker one would make the vertical bar necessary too.
    f.Viewer->SetPicture(Coded(300, 120)); // wider than the viewer, not higher
    TANScrollBar *horz = f.Viewer->HorzScrollBar();
    TANScrollBar *vert = f.Viewer->VertScrollBar();
    EXPECT_TRUE(horz->isVisible());
    EXPECT_FALSE(vert->isVisible());
    EXPECT_EQ(horz->geometry(), QRect(0, 150 - f.Extent(), 200, f.Extent()));
    // 300 columns less the 200 visible ones. The vertical bar is hidden and takes nothing.
    EXPECT_EQ(horz->maximum(), 100);

    horz->setValue(60);
    EXPECT_EQ(f.Viewer->ScrollPos(), QPoint(60, 0));
    EXPECT_EQ(Decode(f.Grab().pixel(0, 0)), QPoint(60, 0));

    // Both: each bar leaves the corner to the other.
    f.Viewer->SetPicture(Coded(300, 400));
    // A new picture starts at its corner; the 60 scrolled before is not carried over, and the
    // bar's value follows.
    EXPECT_EQ(f.Viewer->ScrollPos(), QPoint(0, 0));
    EXPECT_EQ(horz->value(), 0);
    EXPECT_TRUE(vert->isVisible());
    EXPECT_EQ(horz->geometry(), QRect(0, 150 - f.Extent(), 200 - f.Extent(), f.Extent()));
    EXPECT_EQ(vert->geometry(), QRect(200 - f.Extent(), 0, f.Extent(), 150 - f.Extent()));
    // The vertical bar covers part of the width, so the range grows by its thickness.
    EXPECT_EQ(horz->maximum(), 300 - (200 - f.Extent()));
    EXPECT_EQ(vert->maximum(), 400 - (150 - f.Extent()));

    // An empty picture leaves nothing to scroll.
    f.Viewer->SetPicture(QImage());
    EXPECT_FALSE(horz->isVisible());
    EXPECT_FALSE(vert->isVisible());
    EXPECT_EQ(f.Grab().pixelColor(50, 50), QColor(1, 2, 3));
}

TEST(TANImgViewer, DraggingScrollsWithinTheView)
{
    TViewerFixture f(QSize(200, 150));
    // Hidden bars still keep their range and value, which the checks and the resets below use. The
    // whole 200 by 150 area is client, so the range is 100 by 250.
    f.Viewer->SetScrollBars(ssNone);
    f.Viewer->SetPicture(Coded(300, 400));
    const struct
    {
        const char *Name;
        QPoint To;
        // The scroll position is the press point less the current one, held within the range. From
        // (100, 100) to (40, 70) gives (60, 30); to (-500, -900) would give (600, 1000) and stops
        // at (100, 250); to (180, 140) would be negative and stops at 0.
        QPoint Scroll;
    } cases[] = {
        {"inside", {40, 70}, {60, 30}},
        {"past the far end", {-500, -900}, {100, 250}},
        {"past the start", {180, 140}, {0, 0}},
    };
    for (const auto &c : cases) {
        SendMouse(f.Viewer, QEvent::MouseButtonPress, QPoint(100, 100));
        SendMouse(f.Viewer, QEvent::MouseMove, c.To);
        EXPECT_EQ(f.Viewer->ScrollPos(), c.Scroll) << c.Name;
        EXPECT_EQ(f.Viewer->HorzScrollBar()->value(), c.Scroll.x()) << c.Name;
        EXPECT_EQ(Decode(f.Grab().pixel(0, 0)), c.Scroll) << c.Name;
        SendMouse(f.Viewer, QEvent::MouseButtonRelease, c.To);
        SendMouse(f.Viewer, QEvent::MouseMove, QPoint(0, 0)); // no longer dragging
        EXPECT_EQ(f.Viewer->ScrollPos(), c.Scroll) << c.Name;
        // The next case has to start from 0 again, because a drag continues from the current
        // scroll position.
        f.Viewer->HorzScrollBar()->setValue(0);
        f.Viewer->VertScrollBar()->setValue(0);
    }
    EXPECT_TRUE(f.Selections.isEmpty()); // only selection mode reports

    // A modifier, another button, or SpaceScroll off: no dragging.
    SendMouse(f.Viewer, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::ControlModifier);
    SendMouse(f.Viewer, QEvent::MouseMove, QPoint(50, 50), Qt::LeftButton, Qt::ControlModifier);
    SendMouse(f.Viewer, QEvent::MouseButtonRelease, QPoint(50, 50));
    SendMouse(f.Viewer, QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton);
    SendMouse(f.Viewer, QEvent::MouseMove, QPoint(50, 50), Qt::RightButton);
    SendMouse(f.Viewer, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton);
    f.Viewer->SetSpaceScroll(false);
    SendMouse(f.Viewer, QEvent::MouseButtonPress, QPoint(100, 100));
    SendMouse(f.Viewer, QEvent::MouseMove, QPoint(50, 50));
    SendMouse(f.Viewer, QEvent::MouseButtonRelease, QPoint(50, 50));
    // One check covers all three attempts: each would have moved the view by (50, 50), and none
    // scrolls back.
    EXPECT_EQ(f.Viewer->ScrollPos(), QPoint(0, 0));
}

TEST(TANImgViewer, SelectionFrameMovesAndReports)
{
    TViewerFixture f(QSize(200, 150));
    f.Viewer->SetScrollBars(ssNone);
    f.Viewer->SetPicture(Coded(300, 400));
    f.Viewer->SetMode(vmSelection);
    // Entering selection mode sends a report by itself, before any mouse event. ASSERT is needed
    // because last() must not be called on an empty list.
    ASSERT_EQ(f.Selections.size(), 1);
    EXPECT_EQ(f.Selections.last(), QRect(1, 1, 128, 128));

    // The frame: black under white dots, one pixel wide, no fill.
    const QImage shot = f.Grab();
    // Either colour counts, so the checks do not depend on where the dots fall.
    const auto isFrame = [](QColor c) { return c == QColor(Qt::black) || c == QColor(Qt::white); };
    EXPECT_TRUE(isFrame(shot.pixelColor(1, 50)));
    // A frame at 1 with a width of 128 ends at 128, so 129 is already outside.
    EXPECT_TRUE(isFrame(shot.pixelColor(128, 50)));
    EXPECT_TRUE(isFrame(shot.pixelColor(60, 128)));
    EXPECT_FALSE(isFrame(shot.pixelColor(129, 50)));
    EXPECT_EQ(Decode(shot.pixel(60, 60)), QPoint(60, 60));

    // Dragged by a point inside it: it follows, with no limit.
    SendMouse(f.Viewer, QEvent::MouseButtonPress, QPoint(10, 20));
    EXPECT_EQ(f.Viewer->cursor().shape(), Qt::SizeAllCursor);
    SendMouse(f.Viewer, QEvent::MouseMove, QPoint(30, 50));
    // The press was (9, 19) away from the frame's corner, and that distance is kept: (30, 50) less
    // (9, 19) is (21, 31).
    EXPECT_EQ(f.Viewer->SelectionFrame(), QRect(21, 31, 128, 128));
    SendMouse(f.Viewer, QEvent::MouseMove, QPoint(300, 10));
    EXPECT_EQ(f.Viewer->SelectionFrame(), QRect(291, -9, 128, 128));
    SendMouse(f.Viewer, QEvent::MouseButtonRelease, QPoint(300, 10));
    EXPECT_EQ(f.Viewer->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(f.Selections.last(), QRect(291, -9, 128, 128));
    // Dragging the frame leaves the view where it is.
    EXPECT_EQ(f.Viewer->ScrollPos(), QPoint(0, 0));

    // Outside the frame the view scrolls; the report is in view coordinates.
    SendMouse(f.Viewer, QEvent::MouseButtonPress, QPoint(100, 100));
    SendMouse(f.Viewer, QEvent::MouseMove, QPoint(90, 80));
    SendMouse(f.Viewer, QEvent::MouseButtonRelease, QPoint(90, 80));
    // The drag scrolled the view by (10, 20) while the frame stayed at (291, -9) in the viewer,
    // and the report adds the two: (301, 11).
    EXPECT_EQ(f.Selections.last(), QRect(301, 11, 128, 128));

    // Selection mode again: the frame returns to (1, 1).
    f.Viewer->SetMode(vmSelection);
    EXPECT_EQ(f.Viewer->SelectionFrame(), QRect(1, 1, 128, 128));
    // The scroll position survives the mode change, so the frame at (1, 1) is reported as (11,
    // 21).
    EXPECT_EQ(f.Selections.last(), QRect(11, 21, 128, 128));
    const int reports = f.Selections.size();
    f.Viewer->SetMode(vmView);
    SendMouse(f.Viewer, QEvent::MouseButtonPress, QPoint(10, 20));
    SendMouse(f.Viewer, QEvent::MouseButtonRelease, QPoint(10, 20));
    // Neither the return to view mode nor a click where the frame used to be adds a report.
    EXPECT_EQ(f.Selections.size(), reports);
    EXPECT_FALSE(isFrame(f.Grab().pixelColor(1, 50)));
}

TEST(TANImgViewer, PaintNotifications)
{
    TViewerFixture f(QSize(100, 100));
    int paints = 0;
    int paintHeres = 0;
    QObject::connect(f.Viewer, &TANCustomDrawControl::OnPaint, [&](QObject *sender) {
        EXPECT_EQ(sender, f.Viewer);
        ++paints;
    });
    // The owner paints over the control with the same painter.
    QObject::connect(f.Viewer, &TANCustomDrawControl::OnPaintHere, [&](QObject *, QPainter *canvas) {
        ++paintHeres;
        canvas->fillRect(QRect(0, 0, 5, 5), Qt::red);
    });
    const QImage shot = f.Grab();
    // Repaint requests wait for the event loop, which this test does not run, so Grab is what
    // paints and the counts are exact.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(paintHeres, 1);
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(6, 6), QColor(1, 2, 3));

    f.Viewer->SetBufferedDraw(false);
    f.Grab();
    // Without buffering OnPaint stays silent, while OnPaintHere still comes with each painting.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(paintHeres, 2);

    int enters = 0;
    int leaves = 0;
    QObject::connect(f.Viewer, &TANCustomDrawControl::OnMouseEnter, [&](QObject *) { ++enters; });
    QObject::connect(f.Viewer, &TANCustomDrawControl::OnMouseLeave, [&](QObject *) { ++leaves; });
    // The three points are the local, window and global positions. The event is sent by hand, so
    // the test does not depend on the real mouse pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(f.Viewer->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(f.Viewer, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.Viewer, &leave);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);

    int doubleClicks = 0;
    QObject::connect(f.Viewer, &TANImgViewer::OnDblClick, [&](QObject *) { ++doubleClicks; });
    SendMouse(f.Viewer, QEvent::MouseButtonDblClick, QPoint(5, 5));
    EXPECT_EQ(doubleClicks, 1);
}
