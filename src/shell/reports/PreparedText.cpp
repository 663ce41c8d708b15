#include "shell/reports/PreparedText.h"

#include "link/core/TextEncoding.h"
#include "platform/AtomicFile.h"
#include "shell/reports/PageGrid.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString TrimmedRight(const QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

// The character width of each column: its longest line among the texts
// that stay within it (a wide title would otherwise widen its first column).
QList<qsizetype> ColumnCharacters(const TPageGrid &grid)
{
    QList<qsizetype> widths(grid.ColumnEdges.size(), 0);
    for (const TGridPage &page : grid.Pages) {
        for (const TGridRow &row : page.Rows) {
            for (const TGridCell &cell : row.Cells) {
                if (cell.LastColumn != cell.Column)
                    continue;
                for (const QString &line : cell.Lines)
                    widths[cell.Column] = std::max(widths[cell.Column], line.trimmed().size());
            }
        }
    }
    return widths;
}

// The lines of one grid row: a cell starts at its column's place, or one
// space after the text before it when that runs longer. The first column
// starts the line (the page margin is not written as spaces); a line whose
// first columns are empty keeps its indent, so a second line of a band
// stays under its column.
QStringList RowLines(const TGridRow &row, const QList<qsizetype> &starts)
{
    qsizetype height = 0;
    for (const TGridCell &cell : row.Cells)
        height = std::max(height, cell.Lines.size());
    QStringList lines;
    for (qsizetype index = 0; index < height; ++index) {
        QString line;
        for (const TGridCell &cell : row.Cells) {
            const QString text = cell.Lines.value(index).trimmed();
            if (text.isEmpty())
                continue;
            const qsizetype at = std::max(starts.at(cell.Column), line.isEmpty() ? 0 : line.size() + 1);
            line = line.leftJustified(at, QLatin1Char(' ')) + text;
        }
        line = TrimmedRight(line);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace

QByteArray PreparedTextBytes(const TPreparedPages &pages)
{
    const TPageGrid grid = MapPreparedGrid(pages);
    const QList<qsizetype> widths = ColumnCharacters(grid);
    QList<qsizetype> starts;
    qsizetype at = 0;
    for (const qsizetype width : widths) {
        starts.append(at);
        at += width + 1;
    }
    QString text;
    for (qsizetype index = 0; index < grid.Pages.size(); ++index) {
        if (index > 0)
            text += QLatin1Char('\f');
        for (const TGridRow &row : grid.Pages.at(index).Rows) {
            for (const QString &line : RowLines(row, starts))
                text += line + QLatin1String("\r\n");
        }
    }
    Zandrel::TTextEncodingChoice choice;
    choice.Add(text);
    return Zandrel::TextFileStart(choice.Encoding()) + Zandrel::EncodedText(text, choice.Encoding());
}

namespace {

bool RefuseEmptyReport(const TPreparedPages &pages, QString *error)
{
    if (!pages.IsEmpty())
        return false;
    if (error)
        *error = QCoreApplication::translate("ReportOutput", "the report has no pages");
    return true;
}

} // namespace

bool WritePreparedText(const TPreparedPages &pages, QIODevice &device, QString *error)
{
    if (RefuseEmptyReport(pages, error))
        return false;
    return Zandrel::WriteAllTo(device, PreparedTextBytes(pages), error);
}

bool WritePreparedText(const TPreparedPages &pages, const QString &fileName, QString *error)
{
    if (RefuseEmptyReport(pages, error))
        return false;
    const QByteArray bytes = PreparedTextBytes(pages);
    return Zandrel::SaveFileAtomically(
               fileName, [&bytes](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, bytes, reason); },
               error)
           == Zandrel::SaveResult::Saved;
}
