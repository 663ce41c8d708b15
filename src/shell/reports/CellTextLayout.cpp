#include "shell/reports/CellTextLayout.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Text is laid out at a fixed resolution, so the lines come out the same on
// every screen and printer.
constexpr int CellLayoutDpi = 300;
constexpr qreal CellMmPerInch = 25.4;
constexpr qreal CellDotsPerMm = CellLayoutDpi / CellMmPerInch;

QPaintDevice &CellLayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int perMetre = qRound(CellDotsPerMm * 1000);
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
        return image;
    }();
    return device;
}

// Lays the text out in `layout` line by line, each line below the last;
// the height in layout dots.
qreal LayOutCell(QTextLayout &layout, qreal widthMm, Qt::Alignment alignment, bool wrap)
{
    QTextOption option;
    // Between words; inside a word only when it does not fit on a line of
    // its own.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    const qreal lineWidth = qMax<qreal>(0, widthMm - 2 * CellPaddingX) * CellDotsPerMm;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

bool IsCellLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
           || c == QChar::LineSeparator;
}

// Letters drawn one glyph each: a font's ligature glyphs (the "ffi" of
// "office") would reach a PDF as their own code points, and a search or a
// copy of the text would not find the plain word. Scripts that need shaping
// are shaped all the same.
QFont PlainLettersFont(const QFont &font)
{
    if (font.styleStrategy() & QFont::PreferNoShaping)
        return font;
    QFont plain = font;
    plain.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return plain;
}

QString LaidOutText(const QString &text)
{
    // Most cells are one line: their text is laid out as it is.
    if (std::none_of(text.cbegin(), text.cend(), IsCellLineBreak))
        return text;
    QString shown = CellLineBreaks(text);
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

} // namespace

QString CellLineBreaks(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar &c : lines) {
        if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return lines;
}

QFont CellLayoutFont(const QFont &font)
{
    return QFont(PlainLettersFont(font), &CellLayoutDevice());
}

qreal CellTextHeight(const QString &text, const QFont &font, qreal width, bool wrap)
{
    QTextLayout layout(LaidOutText(text), PlainLettersFont(font), &CellLayoutDevice());
    return LayOutCell(layout, width, Qt::AlignLeft, wrap) / CellDotsPerMm + 2 * CellPaddingY;
}

void PaintCellText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                   Qt::Alignment alignment, bool wrap, qreal dotsPerMm)
{
    if (text.isEmpty() || dotsPerMm <= 0)
        return;
    QTextLayout layout(LaidOutText(text), PlainLettersFont(font), &CellLayoutDevice());
    // Drawn straight after: the glyphs the lines were measured with are
    // kept for drawing rather than shaped all over again.
    layout.setCacheEnabled(true);
    LayOutCell(layout, rect.width() / dotsPerMm, alignment, wrap);
    const QPointF origin = rect.topLeft() + QPointF(CellPaddingX, CellPaddingY) * dotsPerMm;
    // A device of the layout's own resolution (a PDF) takes the lines as
    // they are, with no change of the painter's state around each cell.
    if (qFuzzyCompare(dotsPerMm, CellDotsPerMm)) {
        layout.draw(&painter, origin);
        return;
    }
    painter.save();
    painter.translate(origin);
    painter.scale(dotsPerMm / CellDotsPerMm, dotsPerMm / CellDotsPerMm);
    layout.draw(&painter, QPointF(0, 0));
    painter.restore();
}
