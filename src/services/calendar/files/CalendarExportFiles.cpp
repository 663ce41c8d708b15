/*
 * Lays out finished export rows as an HTML page, tab-separated text, fixed-width text or CSV, and
 * writes the result to a device or a named file. SaveCalendarFile hands WriteCalendarFile to the
 * atomic save as its writer, and that gets the whole file in memory from CalendarFileBytes. There
 * the layout for the kind builds a list of lines without line ends, the encoding is chosen from
 * those lines, and only then are they joined and encoded. Each layout deals with the characters
 * that would break its own format.
 */
#include "services/calendar/files/CalendarExportFiles.h"

#include "link/core/TextEncoding.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

using namespace Zandrel;

namespace {

const QString CalendarFileEol = QStringLiteral("\r\n");

QString CalendarFileTr(const char *text)
{
    return QCoreApplication::translate("TCalendarForm", text);
}

QString ExportHtmlCell(const QString &width, const QString &value, bool blankAsSpace)
{
    // The blank entity is added unescaped, since escaping it would show its letters in the table.
    // Only an empty value with blankAsSpace set gets it; otherwise an empty value leaves an empty
    // cell.
    const QString text = value.isEmpty() && blankAsSpace ? QStringLiteral("&nbsp;") : value.toHtmlEscaped();
    // The width is filled in before the value is appended, so a "%1" inside a subject is left as
    // it is.
    return QStringLiteral("<td width=\"%1\">").arg(width) + text + QStringLiteral("</td>");
}

// The HTML file's lines; the charset line goes in after the generator line
// (index returned in `charsetAt`) once the encoding is known.
QStringList ExportHtmlLines(const QList<TCalendarExportRow> &rows, const TCalendarFileInfo &info, int *charsetAt)
{
    const QString title = (info.Alias + QStringLiteral(" [") + info.Model + QStringLiteral("]. ")
                           + CalendarFileTr(QT_TRANSLATE_NOOP("TCalendarForm", "Calendar")))
                              .toHtmlEscaped();
    // Escaping covers double quotes too, so the address cannot end the href attribute it is placed
    // in below.
    const QString url = info.BaseUrl.toHtmlEscaped();
    QStringList lines = {QStringLiteral("<html>"), QStringLiteral("<head>"),
                         QStringLiteral("<title>") + title + QStringLiteral("</title>"),
                         QStringLiteral("<meta name=\"GENERATOR\" content=\"Zandrel II for Symbian OS phones\">")};
    *charsetAt = int(lines.size());
    lines << QStringLiteral("</head>") << QStringLiteral("<body>")
          << QStringLiteral("<p align=\"left\">This file was created with <a href=\"") + url
                 + QStringLiteral("\" target=\"_blank\">Zandrel for Symbian</a><br>")
          << QStringLiteral("<a href=\"") + url + QStringLiteral("\" target=\"_blank\">") + url
                 + QStringLiteral("</a><br>")
          << QStringLiteral("<p align=\"center\"><strong>") + title + QStringLiteral("</strong></p>")
          << QStringLiteral("<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("<tr>");
    // One width per column, in the order of the headers and of the cells below; together they make
    // 100%.
    const QStringList widths = {QStringLiteral("10%"), QStringLiteral("30%"), QStringLiteral("20%"),
                                QStringLiteral("10%"), QStringLiteral("30%")};
    const QStringList headers = CalendarExportHeaders();
    for (int column = 0; column < 5; ++column)
        lines << QStringLiteral("<td width=\"%1\" align=\"center\"><strong>").arg(widths.at(column))
                     + headers.at(column).toHtmlEscaped() + QStringLiteral("</strong></td>");
    lines << QStringLiteral("</tr>");
    for (const TCalendarExportRow &row : rows) {
        lines << QStringLiteral("<tr>") << ExportHtmlCell(widths.at(0), row.Kind, false)
              << ExportHtmlCell(widths.at(1), row.Subject, true) << ExportHtmlCell(widths.at(2), row.DateTime, false)
              << ExportHtmlCell(widths.at(3), row.Alarm, true) << ExportHtmlCell(widths.at(4), row.Recurrence, true)
              << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QString ExportTabCell(const QString &value)
{
    // A tab inside a value would start a new column and shift the rest of the row, so it becomes a
    // blank.
    QString cell = value;
    return cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

QStringList ExportTabLines(const QList<TCalendarExportRow> &rows, const TCalendarFileInfo &info)
{
    QStringList lines = {CalendarFileTr(QT_TRANSLATE_NOOP("TCalendarForm", "This file was created by Zandrel for Symbian")),
                         info.BaseUrl, QString(), CalendarExportHeaders().join(QLatin1Char('\t')), QString()};
    for (const TCalendarExportRow &row : rows)
        lines << QStringList{ExportTabCell(row.Kind), ExportTabCell(row.Subject), ExportTabCell(row.DateTime), ExportTabCell(row.Alarm),
                             ExportTabCell(row.Recurrence)}
                     .join(QLatin1Char('\t'));
    return lines;
}

// The value cut to `precision` and padded with blanks to `width`.
QString ExportFixedCell(const QString &value, int width, int precision)
{
    // leftJustified only pads and does not cut, so left has to shorten the value first. With width
    // 18 and precision 15, an 11-character kind gets 7 blanks, and a 20-character one is cut to 15
    // and gets 3.
    return value.left(precision).leftJustified(width, QLatin1Char(' '));
}

QString ExportFixedLine(const QStringList &cells, int subjectWidth)
{
    // Each precision is 3 below its width, which keeps at least three blanks after every column,
    // even behind a cut value.
    return ExportFixedCell(cells.at(0), 18, 15) + ExportFixedCell(cells.at(1), subjectWidth + 3, subjectWidth)
           + ExportFixedCell(cells.at(2), 48, 45) + ExportFixedCell(cells.at(3), 24, 21) + ExportFixedCell(cells.at(4), 33, 30);
}

QStringList ExportFixedLines(const QList<TCalendarExportRow> &rows, const TCalendarFileInfo &info)
{
    // The subject column is sized before any line is made, because headers and rows must share one
    // width. Subject widths of 10 and 14 give a column of 14 plus 3 blanks. SubjectWidth is at
    // least the subject's length, so subjects are not cut here, while longer values in the other
    // columns are.
    int width = 0;
    for (const TCalendarExportRow &row : rows)
        width = std::max(width, row.SubjectWidth);
    QStringList lines = {
        CalendarFileTr(QT_TRANSLATE_NOOP("TCalendarForm", "This file was created by Zandrel II for Symbian OS phones")),
        info.BaseUrl, QString(), ExportFixedLine(CalendarExportHeaders(), width), QString()};
    for (const TCalendarExportRow &row : rows)
        lines << ExportFixedLine({row.Kind, row.Subject, row.DateTime, row.Alarm, row.Recurrence}, width);
    return lines;
}

// RFC 4180's quoting: an inner quote is doubled, so it cannot end the value.
QString ExportCsvCell(const QString &value)
{
    // The copy is needed because replace changes the string in place. The value 5" disk comes out
    // as "5"" disk".
    QString cell = value;
    return QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList ExportCsvLines(const QList<TCalendarExportRow> &rows)
{
    // The separator is a semicolon; values are quoted, so one inside a subject does not split the
    // row.
    QStringList lines = {CalendarExportHeaders().join(QLatin1Char(';'))};
    for (const TCalendarExportRow &row : rows)
        lines << QStringList{ExportCsvCell(row.Kind), ExportCsvCell(row.Subject), ExportCsvCell(row.DateTime), ExportCsvCell(row.Alarm),
                             ExportCsvCell(row.Recurrence)}
                     .join(QLatin1Char(';'));
    return lines;
}

} // namespace

QByteArray CalendarFileBytes(TCalendarFileKind kind, const QList<TCalendarExportRow> &rows,
                             const TCalendarFileInfo &info)
{
    QStringList lines;
    // Stays -1 for the kinds without a charset line; only the HTML layout sets it, to 4, the place
    // behind its generator line.
    int charsetAt = -1;
    switch (kind) {
    case TCalendarFileKind::HTML: lines = ExportHtmlLines(rows, info, &charsetAt); break;
    case TCalendarFileKind::TextTab: lines = ExportTabLines(rows, info); break;
    case TCalendarFileKind::TextFixed: lines = ExportFixedLines(rows, info); break;
    case TCalendarFileKind::CSV: lines = ExportCsvLines(rows); break;
    }
    // Every line is added before the encoding is asked for, so that one choice covers the whole
    // file. The charset line names that choice and can therefore only be inserted afterwards.
    TTextEncodingChoice choice;
    for (const QString &line : std::as_const(lines))
        choice.Add(line);
    const TTextEncoding encoding = choice.Encoding();
    if (charsetAt >= 0)
        lines.insert(charsetAt, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                                    .arg(EncodingName(encoding)));
    // The last line gets a line end as well. The same encoding has to go to both calls, so that
    // the file's start agrees with its text.
    return TextFileStart(encoding) + EncodedText(QString(lines.join(CalendarFileEol) + CalendarFileEol), encoding);
}

bool WriteCalendarFile(QIODevice &device, TCalendarFileKind kind, const QList<TCalendarExportRow> &rows,
                       const TCalendarFileInfo &info, QString *error)
{
    const QByteArray bytes = CalendarFileBytes(kind, rows, info);
    // A short write counts as a failure just like an error, so a partly written file is not
    // reported as done. The caller may pass a null error.
    if (device.write(bytes) != bytes.size()) {
        if (error)
            *error = device.errorString();
        return false;
    }
    return true;
}

bool SaveCalendarFile(const QString &fileName, TCalendarFileKind kind, const QList<TCalendarExportRow> &rows,
                      const TCalendarFileInfo &info, QString *error)
{
    // The lambda refers to this call's arguments and must not outlive it. The file's bytes are
    // built when the save calls it, not before.
    const auto write = [&](QIODevice &device, QString *reason) {
        return WriteCalendarFile(device, kind, rows, info, reason);
    };
    return SaveFileAtomically(fileName, write, error) == SaveResult::Saved;
}
