#include "shell/controls/TextDrawing.h"

#include "link/core/StrF.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

// The line cut from its end until it fits the width.
QString ShortenToWidth(const QFontMetrics &metrics, QString line, int width)
{
    while (!line.isEmpty() && metrics.horizontalAdvance(line) > width)
        line.chop(1);
    return line;
}

} // namespace

// Wrapped lines never begin with a blank, so a position in what fits is
// one in the line.
QString FitChars(const QFontMetrics &metrics, const QString &line, int width)
{
    if (line.isEmpty())
        return line;
    QString rest = line;
    while (!rest.isEmpty() && (metrics.horizontalAdvance(rest) > width || rest.endsWith(QLatin1Char(' '))))
        rest.chop(1);
    const qsizetype fits = rest.size();
    // What fits ends a word when a blank follows it: it all goes on the line.
    if (fits > 0 && fits < line.size() && line.at(fits) == QLatin1Char(' '))
        return line.left(fits + 1);
    // The last blank or comma that fits ends the piece, itself included,
    // unless it stands first (a piece of nothing but a separator).
    for (qsizetype i = fits - 1; i > 0; --i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char(','))
            return line.left(i + 1);
    }
    // A word wider than the line is cut where it stops fitting, so that
    // no character is lost; at least one character, so that wrapping ends.
    return line.left(qMax<qsizetype>(fits, 1));
}

QStringList WrapTextToWidth(const QFontMetrics &metrics, const QString &text, int width)
{
    QStringList wrapped;
    if (width <= 0)
        return wrapped;
    for (const QString &rawLine : text.split(QLatin1Char('\r'))) {
        QString line = TrimControlsW(rawLine);
        while (!line.isEmpty() && metrics.horizontalAdvance(line) > width) {
            const QString piece = FitChars(metrics, line, width);
            const QString trimmed = TrimControlsW(piece);
            if (!trimmed.isEmpty())
                wrapped.append(trimmed);
            line = TrimControlsW(line.mid(piece.size()));
        }
        if (!line.isEmpty())
            wrapped.append(line);
    }
    return wrapped;
}

int DrawTextInRect(QPainter &canvas, const QRect &rect, const QString &text, int offset)
{
    if (TrimControlsW(text).isEmpty() || rect.width() <= 0)
        return 0;
    const QFontMetrics metrics = canvas.fontMetrics();
    const QStringList lines = WrapTextToWidth(metrics, text, rect.width());
    const int lineHeight = metrics.height();
    const int height = int(lines.size()) * lineHeight;
    // The rectangle's bottom edge, one below its last row.
    const int bottomEdge = rect.top() + rect.height();
    int top;
    if (offset > 0)
        top = rect.top() + offset;
    else if (offset < 0)
        top = bottomEdge + offset + 1 - height;
    else
        top = rect.top() + (rect.height() - height) / 2;

    canvas.save();
    canvas.setBackgroundMode(Qt::TransparentMode);
    int y = top;
    for (const QString &wrappedLine : lines) {
        const QString line = ShortenToWidth(metrics, wrappedLine, rect.width());
        const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(line)) / 2;
        canvas.drawText(QPoint(x, y + metrics.ascent()), line);
        y += lineHeight;
    }
    canvas.restore();
    return height;
}

QString FitCaptionToWidth(const QRect &rect, const QString &caption, const QFontMetrics &metrics)
{
    if (caption.isEmpty() || rect.width() <= 0)
        return caption;
    QString fitted = caption;
    while (!fitted.isEmpty() && metrics.horizontalAdvance(fitted) >= rect.width())
        fitted.chop(1);
    return fitted;
}

QColor DrawTileFrame(QImage *bitmap, const QRect &rect, bool fill)
{
    if (!bitmap || bitmap->isNull())
        return QColor();
    const QPalette palette = QApplication::palette();
    const QColor face = palette.color(QPalette::Button);
    QPainter painter(bitmap);
    painter.setPen(palette.color(QPalette::Dark));
    const QRect outline = rect.adjusted(1, 1, -1, -1);
    painter.drawLine(outline.bottomLeft(), outline.topLeft());
    painter.drawLine(outline.topLeft(), outline.topRight());
    painter.drawLine(outline.topRight(), outline.bottomRight());
    painter.drawLine(outline.bottomRight(), outline.bottomLeft());
    if (fill)
        painter.fillRect(outline.adjusted(2, 2, -2, -2), face);
    return face;
}

QRect InflateRectBy(const QRect &rect, int dx, int dy, bool moveToOrigin)
{
    QRect inflated = rect.adjusted(-dx, -dy, dx, dy);
    if (moveToOrigin)
        inflated.moveTopLeft(QPoint(0, 0));
    return inflated;
}
