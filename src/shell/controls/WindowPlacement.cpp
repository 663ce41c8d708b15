/*
 * Computes rectangles for top-level windows and moves the windows so that they lie in a screen's
 * available area. FirstStartBounds and FitStoredBounds are plain arithmetic on the areas they are
 * given, while the functions that take a window ask it and the screens for their present state and
 * then move it. Both kinds end in MovedInside, which only shifts a rectangle, so a size must be
 * limited beforehand where it has to fit. A null window is ignored throughout.
 */
#include "shell/controls/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// `size` no larger than `area`, and at least `least` where the area has room.
QSize BoundedToArea(const QSize &size, const QSize &least, const QRect &area)
{
    // The area is applied last, so it wins over `least` when the two conflict.
    return size.expandedTo(least).boundedTo(area.size());
}

// `bounds` moved (not resized) so that as much of it as fits lies in `area`,
// its top-left corner first: a title bar stays reachable.
QRect MovedInside(QRect bounds, const QRect &area)
{
    // Right and bottom are corrected before left and top. A 1200 wide rectangle in an area 1000
    // wide is first pushed left past the edge and then brought back to the left edge, so only its
    // right end sticks out.
    if (bounds.right() > area.right())
        bounds.moveRight(area.right());
    if (bounds.bottom() > area.bottom())
        bounds.moveBottom(area.bottom());
    if (bounds.left() < area.left())
        bounds.moveLeft(area.left());
    if (bounds.top() < area.top())
        bounds.moveTop(area.top());
    return bounds;
}

} // namespace

QRect FirstStartBounds(const QRect &available, const QSize &least)
{
    const QSize share(qRound(available.width() * FirstStartShare), qRound(available.height() * FirstStartShare));
    // An area of 1366 x 728 gives a share of 1093 x 582, which is raised to 1100 x 768 and then
    // cut to 1100 x 728.
    QRect bounds(QPoint(), BoundedToArea(share, least.expandedTo(FirstStartRoom), available));
    bounds.moveCenter(available.center());
    return MovedInside(bounds, available);
}

QRect FitStoredBounds(const QRect &bounds, const QList<QRect> &availableAreas, const QSize &least)
{
    if (availableAreas.isEmpty())
        return bounds;
    QRect area = availableAreas.first();
    qint64 shown = 0;
    for (const QRect &candidate : availableAreas) {
        const QRect common = candidate.intersected(bounds);
        const qint64 size = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly greater, so of two areas showing equally much the earlier one is kept, and the
        // first area stays when none shows any.
        if (size > shown) {
            shown = size;
            area = candidate;
        }
    }
    QRect fitted(bounds.topLeft(), BoundedToArea(bounds.size(), least, area));
    // The stored corner lies on no present screen, so it says nothing about where to open.
    if (shown == 0)
        fitted.moveCenter(area.center());
    return MovedInside(fitted, area);
}

QMargins WindowFrameMargins(const QWidget *window)
{
    if (!window)
        return {};
    const QRect client = window->geometry();
    const QRect frame = window->frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void PlaceWindowFrame(QWidget *window, const QRect &frame)
{
    if (!window)
        return;
    // Taken before the window is moved or resized, as they come from its present geometry.
    const QMargins margins = WindowFrameMargins(window);
    // move() places the frame, resize() sizes the client area.
    window->move(frame.topLeft());
    window->resize(frame.marginsRemoved(margins).size());
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

void KeepInsideScreen(QWidget *window)
{
    if (!window)
        return;
    // The frame's size is raised to at least the window's own, so the rectangle never comes out
    // smaller than the client area.
    const QRect frame(window->frameGeometry().topLeft(), window->frameGeometry().size().expandedTo(window->size()));
    const QList<QRect> areas = AvailableScreenAreas();
    if (areas.isEmpty())
        return;
    QRect area = areas.first();
    qint64 shown = 0;
    for (const QRect &candidate : areas) {
        const QRect common = candidate.intersected(frame);
        const qint64 size = qint64(common.width()) * common.height();
        if (size > shown) {
            shown = size;
            area = candidate;
        }
    }
    const QRect inside = MovedInside(frame, area);
    if (inside != frame)
        window->move(inside.topLeft());
}

void MoveClearOf(QWidget *window, const QRect &target)
{
    if (!window || target.isEmpty())
        return;
    QRect frame(window->frameGeometry().topLeft(), window->frameGeometry().size().expandedTo(window->size()));
    if (!frame.intersects(target))
        return;
    const QScreen *screen = window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Below the target when the whole window fits there, else above it.
    frame.moveTop(target.bottom() + 1);
    // QRect's bottom() is the last row inside: a target with top 100 and height 20 ends at 119, so
    // the window goes to 120 or, above, ends at 99.
    if (!area.isEmpty() && frame.bottom() > area.bottom())
        frame.moveBottom(target.top() - 1);
    // Staying on the screen comes before staying clear: with too little room on both sides the
    // window may still overlap the target.
    if (!area.isEmpty())
        frame = MovedInside(frame, area);
    window->move(frame.topLeft());
}

void CentreOnParent(QWidget *window)
{
    if (!window)
        return;
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    // The parent's screen is used, since the window itself may so far belong to another one.
    const QScreen *screen = parent ? parent->screen() : window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QRect bounds(QPoint(), window->frameGeometry().size().expandedTo(window->size()));
    bounds.moveCenter(parent ? parent->frameGeometry().center() : area.center());
    if (!area.isEmpty())
        bounds = MovedInside(bounds, area);
    window->move(bounds.topLeft());
}
