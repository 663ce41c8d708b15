#pragma once
// The text of a report cell, laid out one way for measuring and painting: at
// a fixed resolution, inside the cell's padding, broken between words (inside
// a word only when the word is wider than the cell), each line break kept.
// The preparer measures with it and every output paints with it, so a page
// shows the very lines its height was measured for, on the screen, the
// printer and in a PDF alike.

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The room between a cell's edges and its text, mm.
inline constexpr qreal CellPaddingX = 1.0;
inline constexpr qreal CellPaddingY = 0.4;

// `text` with every form of line break (CR LF, CR, the line and paragraph
// separators a phone's notes carry) as one "\n".
QString CellLineBreaks(const QString &text);

// `font` as the layout resolves it, drawing letters without ligatures, so
// that a PDF's text reads back as the letters it shows. A report's cells
// share the font of their style made so once: each text laid out with it
// finds the font's glyph tables ready, where a font of its own would look
// them up again.
QFont CellLayoutFont(const QFont &font);

// The height in mm the text takes in a cell `width` mm wide, its padding
// included; without `wrap` only its own line breaks start new lines.
qreal CellTextHeight(const QString &text, const QFont &font, qreal width, bool wrap);

// Paints the text into `rect` (device pixels) of a device with `dotsPerMm`,
// aligned as `alignment` says within the line.
void PaintCellText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                   Qt::Alignment alignment, bool wrap, qreal dotsPerMm);
