/*
 * Writes the page grid as an HTML document with one table for each page that has rows.
 * PreparedHtmlBytes maps the pages to a grid, builds a column group shared by the tables, and has
 * RowHtml and CellHtml write the rows and cells. The two WritePreparedHtml overloads send the
 * bytes to a device or, through the first overload, to a file saved atomically.
 */
#include "shell/reports/PreparedHtml.h"

#include "platform/AtomicFile.h"
#include "shell/reports/PageGrid.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr qreal HtmlPixelsPerMm = 96 / 25.4;

// Rounds to whole pixels but gives at least 1, so a very narrow column keeps a width: 10 mm
// becomes 38, and 0.1 mm becomes 1 instead of 0.
QString HtmlPixels(qreal mm)
{
    return QString::number(qMax(1, qRound(mm * HtmlPixelsPerMm)));
}

// Lists only what differs from a plain cell; black, left-aligned, normal-weight text gives an
// empty string and CellHtml then writes no style attribute.
QString CellStyle(const TPreparedItem &item)
{
    QStringList style;
    if (item.Font.bold())
        style.append(QStringLiteral("font-weight:bold"));
    if (item.Colour.isValid() && item.Colour != QColor(Qt::black))
        style.append(QStringLiteral("color:") + item.Colour.name());
    if (item.Alignment & Qt::AlignRight)
        style.append(QStringLiteral("text-align:right"));
    else if (item.Alignment & Qt::AlignHCenter)
        style.append(QStringLiteral("text-align:center"));
    return style.join(QLatin1Char(';'));
}

// Each line is escaped before the join, so the <br/> tags between lines stay markup. `cell.Item`
// is dereferenced and must not be null.
QString CellHtml(const TGridCell &cell, int span)
{
    QStringList lines;
    for (const QString &line : cell.Lines)
        lines.append(line.toHtmlEscaped());
    QString html = QStringLiteral("<td");
    if (span > 1)
        html += QStringLiteral(" colspan=\"%1\"").arg(span);
    const QString style = CellStyle(*cell.Item);
    if (!style.isEmpty())
        html += QStringLiteral(" style=\"") + style + QLatin1Char('"');
    return html + QLatin1Char('>') + lines.join(QStringLiteral("<br/>")) + QStringLiteral("</td>");
}

// One table row: empty cells fill the columns between texts; a text spans
// the columns it covers up to the next text's.
QString RowHtml(const TGridRow &row, int columns)
{
    QString html = QStringLiteral("<tr>");
    // `next` is the first column not yet written; the row's cells must come ordered by column for
    // it to work.
    int next = 0;
    for (qsizetype index = 0; index < row.Cells.size(); ++index) {
        const TGridCell &cell = row.Cells.at(index);
        if (cell.Column < next) {
            // Two texts start in one column: the later one joins the cell
            // before it, as a table cell holds one text.
            continue;
        }
        for (; next < cell.Column; ++next)
            html += QStringLiteral("<td></td>");
        int last = cell.LastColumn;
        // A text stops short of the next one's column. With a cell over columns 1 to 5 and the
        // next at 3, `last` is min(5, max(1, 2)) = 2, a colspan of 2. The max keeps the cell's own
        // column when the next text starts in the same one.
        if (index + 1 < row.Cells.size())
            last = std::min(last, std::max(cell.Column, row.Cells.at(index + 1).Column - 1));
        TGridCell joined = cell;
        // Takes in the lines of the following cells with the same start column, which the outer
        // loop then skips. The joined cell keeps the first text's style.
        for (qsizetype other = index + 1; other < row.Cells.size() && row.Cells.at(other).Column == cell.Column; ++other)
            joined.Lines += row.Cells.at(other).Lines;
        html += CellHtml(joined, last - cell.Column + 1);
        next = last + 1;
    }
    // Pads the row to the full column count: with 6 columns and the last text ending in column 3,
    // two empty cells follow.
    for (; next < columns; ++next)
        html += QStringLiteral("<td></td>");
    return html + QStringLiteral("</tr>\r\n");
}

} // namespace

QByteArray PreparedHtmlBytes(const TPreparedPages &pages, const QString &title)
{
    const TPageGrid grid = MapPreparedGrid(pages);
    const int columns = int(grid.ColumnEdges.size());
    QString colgroup = QStringLiteral("<colgroup>");
    // The same widths go into each table, so columns line up from one page's table to the next.
    for (int column = 0; column < columns; ++column)
        colgroup += QStringLiteral("<col style=\"width:%1px\"/>").arg(HtmlPixels(grid.ColumnWidth(column)));
    colgroup += QStringLiteral("</colgroup>\r\n");
    // value(0) yields 0 for a grid without columns, where at(0) would fail.
    const QString tableWidth = HtmlPixels(grid.Right - grid.ColumnEdges.value(0));

    QString html = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"UTF-8\"/>\r\n<title>")
                   + title.toHtmlEscaped()
                   + QStringLiteral("</title>\r\n<style>\r\n"
                                    "table { table-layout:fixed; border-collapse:collapse; margin:0 0 1em 0 }\r\n"
                                    "td { vertical-align:top; padding:0 2px; overflow:hidden }\r\n"
                                    "</style>\r\n</head>\r\n<body>\r\n");
    for (const TGridPage &page : grid.Pages) {
        if (page.Rows.isEmpty())
            continue;
        html += QStringLiteral("<table style=\"width:%1px\">\r\n").arg(tableWidth) + colgroup;
        for (const TGridRow &row : page.Rows)
            html += RowHtml(row, columns);
        html += QStringLiteral("</table>\r\n");
    }
    html += QStringLiteral("</body>\r\n</html>\r\n");
    return html.toUtf8();
}

bool WritePreparedHtml(const TPreparedPages &pages, const QString &title, QIODevice &device, QString *error)
{
    // Only a report without pages is refused; pages without rows still give a valid document with
    // an empty body.
    if (pages.IsEmpty()) {
        if (error)
            *error = QCoreApplication::translate("ReportOutput", "the report has no pages");
        return false;
    }
    return Zandrel::WriteAllTo(device, PreparedHtmlBytes(pages, title), error);
}

bool WritePreparedHtml(const TPreparedPages &pages, const QString &title, const QString &fileName, QString *error)
{
    return Zandrel::SaveFileAtomically(
               fileName,
               [&pages, &title](QIODevice &device, QString *reason) {
                   return WritePreparedHtml(pages, title, device, reason);
               },
               error)
           == Zandrel::SaveResult::Saved;
}
