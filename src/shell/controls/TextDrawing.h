#pragma once
// Texts drawn wrapped and centred in a rectangle (the empty-view texts of the
// section grids, the captions of the gallery's tiles), the tiles' frame, and
// the small rectangle helpers the tile painters share.

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QImage;
class QPainter;

// Draws `text` in the painter's font and pen, each line centred across
// `rect`, and returns the height of the block. The text is split at
// carriage returns and wrapped to the rectangle's width (WrapTextToWidth).
// The block's top is `offset` pixels below the rectangle's top when offset
// is positive; when it is negative, the block ends -offset - 1 pixels above
// the rectangle's bottom edge (so that stacked calls, each lowering the
// offset by the height returned before, build up from the bottom); 0
// centres it. A blank text or a rectangle without width draws nothing and
// returns 0. The background stays as it is.
int DrawTextInRect(QPainter &canvas, const QRect &rect, const QString &text, int offset);

// The lines DrawTextInRect draws, before each is shortened to fit: the
// text split at carriage returns, each line trimmed, and a line wider than
// `width` cut at its last blank or comma that fits (a word wider than the
// width is cut where it stops fitting). Blank lines are left out.
QStringList WrapTextToWidth(const QFontMetrics &metrics, const QString &text, int width);

// The first piece of `line` to put on a line of `width` pixels: up to and
// including its last blank or comma that fits, else as many characters as
// fit; never empty for a non-empty line.
QString FitChars(const QFontMetrics &metrics, const QString &line, int width);

// `caption` with characters dropped from its end until it is narrower than
// the rectangle; unchanged for an empty caption or a rectangle without width.
QString FitCaptionToWidth(const QRect &rect, const QString &caption, const QFontMetrics &metrics);

// The gallery tile's frame on `bitmap`: an outline in the button shadow
// colour one pixel inside `rect`, and, with `fill`, the inside two pixels
// further in filled with the button face colour. Returns the face colour;
// an invalid colour (and nothing drawn) for a null bitmap.
QColor DrawTileFrame(QImage *bitmap, const QRect &rect, bool fill);

// `rect` grown by dx and dy on each side (shrunk for negative values), moved
// so that its top-left corner is (0, 0) when asked.
QRect InflateRectBy(const QRect &rect, int dx, int dy, bool moveToOrigin);

inline int RectWidth(const QRect &rect)
{
    return rect.width();
}

inline int RectHeight(const QRect &rect)
{
    return rect.height();
}
