#pragma once
// Where a top-level window opens and how big: a first start fills most of
// the screen it opens on, later starts keep the bounds the user left, as far
// as the screens of today still show them.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Share of the available area a window takes on its first start.
inline constexpr double FirstStartShare = 0.8;

// The room a first start wants at least: the width the section windows'
// lists need to show their columns whole, the height of the smallest screen
// the program is made for. A screen whose share is smaller gives a first
// start all the room it has.
inline constexpr QSize FirstStartRoom{1100, 768};

// The bounds of a first start: FirstStartShare of `available`, at least
// FirstStartRoom and `least`, never more than `available`, centred in it.
QRect FirstStartBounds(const QRect &available, const QSize &least);

// The stored `bounds` made to fit today's screens: on the screen whose
// available area shows most of them (the first area when none shows any),
// no larger than that area (nor smaller than `least` where it has room),
// and moved inside it.
QRect FitStoredBounds(const QRect &bounds, const QList<QRect> &availableAreas, const QSize &least);

// The frame the desktop puts around `window` (none before it is shown).
QMargins WindowFrameMargins(const QWidget *window);

// Puts `window`'s frame, title bar included, at `frame`: its client area
// is `frame` less the frame's margins.
void PlaceWindowFrame(QWidget *window, const QRect &frame);

// The available areas of the screens, the primary one first.
QList<QRect> AvailableScreenAreas();

// Centres the top-level `window` on its parent window, or on the screen
// when it has none; never off the screen's available area.
void CentreOnParent(QWidget *window);

// Moves the top-level `window`, frame included, inside the available area of
// the screen that shows most of it (a place stored on a larger screen, or a
// window that a translation made wider): as much of it as fits, its title
// bar first.
void KeepInsideScreen(QWidget *window);

// Moves the top-level `window` off `target` (a rectangle in screen
// coordinates, such as a row a search found): below it where the screen has
// room, else above it. A window already clear of it stays where it is.
void MoveClearOf(QWidget *window, const QRect &target);
