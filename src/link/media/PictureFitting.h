#pragma once
// Fitting a picture into a box keeping its proportions, the way the windows'
// picture previews always have: a picture is stretched up as well as down so
// that it fills the box one way. (The picture columns of the shell never
// enlarge and paint on white: shell/FittedPictures.)

#include <QImage>
#include <QRect>
#include <QSize>

// The largest size of `source`'s proportions that `box` holds, found the way
// the windows always have: the width grows one pixel at a time (height =
// source height * width / source width, rounded down) until it reaches the
// box's width or the height reaches the box's height; the height never ends
// beyond the box.
QSize ProportionalSize(const QSize &source, const QSize &box);

// `target` becomes `source` stretched to ProportionalSize(source, target's
// size). Nothing for a null or zero-width source, or the same picture twice.
void FitBitmapProportional(const QImage &source, QImage &target);

// Where to draw a picture of `graphic` size inside `rect`: its own size when
// it is smaller both ways, else ProportionalSize, centred either way; `rect`
// itself for an empty size.
QRect GetProportionalRect(const QRect &rect, const QSize &graphic);
inline QRect GetProportionalRect(const QRect &rect, const QImage &graphic)
{
    return GetProportionalRect(rect, graphic.size());
}
