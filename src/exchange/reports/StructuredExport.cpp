// The section writers and the three file layouts of the structured export.

#include "exchange/reports/StructuredExport.h"

#include "exchange/reports/FastExporter.h"
#include "link/core/TextEncoding.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopFileReads.h"

#include <QLocale>

namespace {

// Turns report sections into one CSV, HTML or XML text and delivers it to a device or a file. The
// two entry points at the end first build the whole text, which writes the opening lines for the
// chosen kind, then one section per report, then the closing lines. For each report the cursor
// lists are built first, and the section writer then walks one cursor and asks a row writer for
// cells or elements. Values are escaped or quoted here, not in the row writers, except for
// attribute lines, which arrive already escaped. Reading the cursors stays on the caller's thread;
// encoding and the atomic save go to a worker.
const QString Crlf = QStringLiteral("\r\n");

// Lines end with CR LF whatever the platform, since the text is later encoded as it stands and no
// text-mode device is relied on to convert it.
void Line(QString &out, const QString &text)
{
    out += text;
    out += Crlf;
}

// Characters XML 1.0 has no place for; a message may carry them.
bool IsXmlForbidden(QChar c)
{
    // The test sees single UTF-16 units. Surrogates pass, so a character beyond U+FFFF keeps both
    // of its halves. 0x0B, for example, is refused while 0x09 is kept.
    const char16_t u = c.unicode();
    return (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF;
}

// Works in one pass over the input, so the "&" of an entity just written is never escaped again:
// "a<b" becomes "a&lt;b". The flag only changes how TAB, LF and CR are written.
QString EscapeText(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&apos;"); break;
        case '\t': out += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        case '\n': out += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case '\r': out += attribute ? QLatin1String("&#13;") : QLatin1String("\r"); break;
        default:
            if (!IsXmlForbidden(c))
                out += c;
            break;
        }
    }
    return out;
}

// An attribute line as it goes into a start tag: a line with "=" as it is,
// a bare name with the value 0.
QString RenderedAttributes(const QStringList &attributes)
{
    // Each attribute brings its own leading blank, so the result can follow the element name
    // directly, and an empty list adds nothing. A line with "=" is not escaped here; it has to
    // come from AttributeLine or be well formed already. The bare name "From" becomes ' From="0"'.
    QString out;
    for (const QString &attribute : attributes) {
        out += QLatin1Char(' ');
        if (attribute.contains(QLatin1Char('=')))
            out += attribute;
        else
            out += EscapeXML(attribute) + QLatin1String("=\"0\"");
    }
    return out;
}

// RFC 4180: a cell holding the delimiter, a quote or a line break is quoted
// with its quotes doubled, so that it cannot shift the cells after it.
QString CsvCell(const QString &text, const QString &delimiter)
{
    // An empty delimiter is tested first because QString::contains() finds the empty string in
    // every text, which would quote every cell.
    const bool quote = (!delimiter.isEmpty() && text.contains(delimiter)) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    QString doubled = text;
    // The inner quotes are doubled before the outer ones are added; the other way round the
    // enclosing quotes would be doubled too. The text say "hi" becomes "say ""hi""".
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString CsvLine(const TStructuredCells &cells, const QString &delimiter)
{
    // Delimiters stand between cells only, so n cells give n - 1 of them and an empty cell still
    // holds its place. Only Text is used; the Lines of a contact cell are for the HTML table.
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += delimiter;
        line += CsvCell(cells.at(i).Text, delimiter);
    }
    return line;
}

} // namespace

// The element is appended even when its text and all its attributes are empty. Attributes are
// trimmed only for the blank test and are stored as they were given.
void AddFieldEntry(TStructuredFields &fields, const QString &text, const QStringList &attributes)
{
    TStructuredField field;
    field.Text = text;
    for (const QString &attribute : attributes) {
        if (!attribute.trimmed().isEmpty())
            field.Attributes.append(attribute);
    }
    fields.append(field);
}

// The name is written as it is, so it must be a valid XML name; only the value is escaped.
QString AttributeLine(const QString &name, const QString &value)
{
    return name + QLatin1String("=\"") + EscapeXMLAttribute(value) + QLatin1Char('"');
}

QString EscapeXML(const QString &text)
{
    return EscapeText(text, false);
}

QString EscapeXMLAttribute(const QString &text)
{
    return EscapeText(text, true);
}

QString StructuredDateTimeText(const QDateTime &when)
{
    // An invalid date gives an empty text, so a missing date shows up as an empty cell or
    // attribute and not as an error.
    if (!when.isValid())
        return QString();
    // A default-constructed QLocale follows the application's default locale, so the date part of
    // the same export can look different on another machine. The time part has a fixed 24-hour
    // pattern.
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    // Midnight stands for "no time known" here, so an event at exactly 00:00:00 is written as a
    // bare date.
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(when.time(), QStringLiteral("HH:mm:ss"));
    return text;
}

void WriteXMLSection(QString &out, TCustomFastExport *cursor, TStructuredRowWriter row,
                     const TStructuredRowContext &context)
{
    if (!cursor || !row)
        return;
    TStructuredCells values;
    TStructuredFields fields;
    // The call without an item fills the code tables. The column titles it also puts into the
    // cells are not used in XML.
    row(context, nullptr, values, &fields);
    // Sections whose row writer has no code tables, such as files and messages, get no Fields
    // block at all.
    if (!fields.isEmpty()) {
        Line(out, QStringLiteral("<Fields>"));
        // In this call the field's text is the element name, for example "Direction", so it goes
        // out unescaped; in the record loop below the text is content and is escaped.
        for (const TStructuredField &field : std::as_const(fields))
            Line(out, QLatin1String("  <") + field.Text + RenderedAttributes(field.Attributes) + QLatin1String("/>"));
        Line(out, QStringLiteral("</Fields>"));
    }
    Line(out, QStringLiteral("<Records>"));
    // The walk relies on the cursor's own position, so nothing called inside the loop may move it
    // or rebuild its list.
    for (cursor->First(); !cursor->IsEof(); cursor->Next()) {
        // The same two lists are passed for every row; the row writers clear them first, which
        // keeps one record's elements out of the next.
        row(context, cursor->Items().at(cursor->CurrentIndex()), values, &fields);
        Line(out, QStringLiteral("  <Record>"));
        for (const TStructuredField &field : std::as_const(fields)) {
            QString element = QLatin1String("    <Field") + RenderedAttributes(field.Attributes);
            // An element without text is closed in its start tag, so its data sits in the
            // attributes alone.
            if (field.Text.isEmpty())
                element += QLatin1String("/>");
            else
                element += QLatin1Char('>') + EscapeXML(field.Text) + QLatin1String("</Field>");
            Line(out, element);
        }
        Line(out, QStringLiteral("  </Record>"));
        // Runs after the record is complete. The callback may let the event loop turn, so the
        // cursor and its items must stay valid and unchanged across it.
        if (context.Serve)
            context.Serve();
    }
    Line(out, QStringLiteral("</Records>"));
}

void WriteHTMLSection(QString &out, TCustomFastExport *cursor, TStructuredRowWriter row,
                      const TStructuredRowContext &context)
{
    if (!cursor || !row)
        return;
    TStructuredCells values;
    Line(out, QStringLiteral("<table border=\"1\" width=\"100%\">"));
    Line(out, QStringLiteral("<tr>"));
    // No field list is passed for HTML, so the row writers skip the code tables and the XML
    // elements.
    row(context, nullptr, values, nullptr);
    for (const TStructuredCell &title : std::as_const(values))
        Line(out, QLatin1String("<th>") + EscapeXML(title.Text) + QLatin1String("</th>"));
    Line(out, QStringLiteral("</tr>"));
    int count = 0;
    for (cursor->First(); !cursor->IsEof(); cursor->Next()) {
        ++count;
        // The count starts at 1, so rows 1, 3, 5 and so on are shaded and the even rows are plain.
        Line(out, count % 2 == 1 ? QStringLiteral("<tr bgColor=\"#EEEEEE\">") : QStringLiteral("<tr>"));
        row(context, cursor->Items().at(cursor->CurrentIndex()), values, nullptr);
        for (const TStructuredCell &cell : std::as_const(values)) {
            QString text;
            // A plain cell always ends in a break, so the table cell has content even when the
            // text is empty.
            if (!cell.HasLines) {
                text = EscapeXML(cell.Text) + QLatin1String("<br/>");
            } else if (cell.Lines.isEmpty()) {
                text = QStringLiteral("<br/>");
            } else {
                // Each line is escaped by itself before joining; escaping the joined text would
                // turn the separating rules into visible text.
                QStringList lines;
                for (const QString &line : cell.Lines)
                    lines.append(EscapeXML(line));
                text = lines.join(QLatin1String("<hr/>"));
            }
            Line(out, QLatin1String("<td valign=\"top\">") + text + QLatin1String("</td>"));
        }
        Line(out, QStringLiteral("</tr>"));
        if (context.Serve)
            context.Serve();
    }
    Line(out, QStringLiteral("</table>"));
    Line(out, QStringLiteral("<br/>"));
    Line(out, QStringLiteral("<br/>"));
}

void WriteCSVSection(QString &out, TCustomFastExport *cursor, TStructuredRowWriter row,
                     const TStructuredRowContext &context)
{
    if (!cursor || !row)
        return;
    // One character, as the option allows.
    const QString delimiter = context.Delimiters.Csv.left(1);
    TStructuredCells values;
    // The titles go through the same quoting as the rows, since a translated title may hold the
    // delimiter too.
    row(context, nullptr, values, nullptr);
    Line(out, CsvLine(values, delimiter));
    for (cursor->First(); !cursor->IsEof(); cursor->Next()) {
        row(context, cursor->Items().at(cursor->CurrentIndex()), values, nullptr);
        Line(out, CsvLine(values, delimiter));
        if (context.Serve)
            context.Serve();
    }
    // Two empty lines set this table apart from the next report's table in the same file.
    Line(out, QString());
    Line(out, QString());
}

void WriteReportSections(QString &out, const TStructuredReport &report, TStructuredSectionWriter writer,
                         TFastExportersList &cursors, const TStructuredDelimiters &delimiters,
                         const TStructuredListBuilder &buildList, const TStructuredServe &serve)
{
    // Every list is built before any row is written. A section without a cursor is passed over,
    // and the others still get their lists.
    for (const int section : report.Sections) {
        TCustomFastExport *cursor = cursors.FindBySection(section);
        if (!cursor)
            continue;
        if (buildList)
            buildList(report, section, *cursor);
        else
            cursor->BuildList({});
    }
    // An unknown tag yields no row writer and the report then adds no table or records, though its
    // lists have been built by now.
    const TStructuredRowWriter row = StructuredRowWriter(report.Tag);
    if (!row)
        return;
    // Only the cursor of the report's own tag is walked; other entries in Sections just have their
    // lists built. The result may be null, which the section writers check for.
    TCustomFastExport *cursor = cursors.FindBySection(report.Tag);
    TStructuredRowContext context;
    context.Cursor = cursor;
    context.Delimiters = delimiters;
    context.Serve = serve;
    writer(out, cursor, row, context);
}

QString StructuredExportText(TStructuredKind kind, const QList<TStructuredReport> &reports,
                             TFastExportersList &cursors, const TStructuredDelimiters &delimiters,
                             const TStructuredListBuilder &buildList, const TStructuredServe &serve)
{
    // The opening, the sections and the closing are chosen by three switches over the same kind,
    // so a new kind needs a case in each of them.
    QString out;
    switch (kind) {
    case TStructuredKind::Xml:
        Line(out, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
        Line(out, QStringLiteral("<Sections ver=\"2.2\">"));
        break;
    case TStructuredKind::SimpleHtml:
        Line(out, QStringLiteral("<html>"));
        Line(out, QStringLiteral("<head>"));
        Line(out, QStringLiteral("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"));
        Line(out, QStringLiteral("</head>"));
        Line(out, QStringLiteral("<Body>"));
        break;
    case TStructuredKind::Csv:
        break;
    }
    for (const TStructuredReport &report : reports) {
        switch (kind) {
        case TStructuredKind::Csv:
            WriteReportSections(out, report, WriteCSVSection, cursors, delimiters, buildList, serve);
            break;
        case TStructuredKind::SimpleHtml:
            Line(out, QLatin1String("<H3>") + EscapeXML(report.Caption) + QLatin1String("</H3>"));
            WriteReportSections(out, report, WriteHTMLSection, cursors, delimiters, buildList, serve);
            break;
        case TStructuredKind::Xml:
            // The section element is written around the call, so a report without a cursor or row
            // writer still appears as an empty section. A report "Contacts" with tag 3 starts as
            // <Section Title="Contacts" ID="3">.
            Line(out, QLatin1String("<Section ") + AttributeLine(QStringLiteral("Title"), report.Caption)
                          + QLatin1Char(' ') + AttributeLine(QStringLiteral("ID"), QString::number(report.Tag))
                          + QLatin1Char('>'));
            WriteReportSections(out, report, WriteXMLSection, cursors, delimiters, buildList, serve);
            Line(out, QStringLiteral("</Section>"));
            break;
        }
    }
    switch (kind) {
    case TStructuredKind::Xml:
        Line(out, QStringLiteral("</Sections>"));
        break;
    case TStructuredKind::SimpleHtml:
        Line(out, QStringLiteral("</Body>"));
        Line(out, QStringLiteral("</html>"));
        break;
    case TStructuredKind::Csv:
        break;
    }
    return out;
}

QByteArray StructuredExportBytes(TStructuredKind kind, const QString &text)
{
    // The XML and HTML files declare UTF-8 and hold any character; the CSV
    // file declares nothing, so it keeps the 8-bit form other programs
    // expect whenever that loses nothing.
    if (kind != TStructuredKind::Csv)
        return text.toUtf8();
    // The choice is made over the complete text, so a single character that does not fit changes
    // the encoding of the whole file. Start and body must use the same choice.
    Zandrel::TTextEncodingChoice choice;
    choice.Add(text);
    return Zandrel::TextFileStart(choice.Encoding()) + Zandrel::EncodedText(text, choice.Encoding());
}

namespace {

// The bytes of the file, made on a worker while the caller's event loop
// keeps turning: a large export takes longer to encode than the loop may
// wait.
QByteArray EncodeStructuredExport(TStructuredKind kind, const QString &text)
{
    QByteArray bytes;
    // The lambda fills a local by reference and that local is returned right after, so this
    // depends on the call coming back only once the work is done.
    Zandrel::RunOffTheEventThread([&] { bytes = StructuredExportBytes(kind, text); });
    return bytes;
}

} // namespace

bool WriteStructuredExport(TStructuredKind kind, const QList<TStructuredReport> &reports,
                           TFastExportersList &cursors, const TStructuredDelimiters &delimiters, QIODevice &device,
                           QString *reason, const TStructuredListBuilder &buildList, const TStructuredServe &serve)
{
    // The cursors are read here, on the caller's thread, and only the finished text is shared with
    // the worker.
    const QString text = StructuredExportText(kind, reports, cursors, delimiters, buildList, serve);
    // The device is the caller's: it is written on the caller's thread.
    return Zandrel::WriteAllTo(device, EncodeStructuredExport(kind, text), reason);
}

bool SaveStructuredExport(TStructuredKind kind, const QList<TStructuredReport> &reports,
                          TFastExportersList &cursors, const TStructuredDelimiters &delimiters,
                          const QString &fileName, QString *reason, const TStructuredListBuilder &buildList,
                          const TStructuredServe &serve)
{
    // The text is made before the file is opened: a fault while reading the
    // phone's data leaves no temporary file behind. The phone's data is read
    // on the caller's thread; the encoding and the save, flushed to the disk,
    // on a worker.
    const QString text = StructuredExportText(kind, reports, cursors, delimiters, buildList, serve);
    // Starts as a failure, so the function reports false unless the save itself says otherwise.
    Zandrel::SaveResult result = Zandrel::SaveResult::NotWritten;
    // The worker writes into this local, and the caller's optional pointer is touched only after
    // the worker is done.
    QString why;
    Zandrel::RunOffTheEventThread([&] {
        const QByteArray bytes = StructuredExportBytes(kind, text);
        result = Zandrel::SaveFileAtomically(
            fileName, [&bytes](QIODevice &device, QString *error) { return Zandrel::WriteAllTo(device, bytes, error); },
            &why);
    });
    // The reason is replaced on success too, so an old message in the caller's string does not
    // survive the call.
    if (reason)
        *reason = why;
    return result == Zandrel::SaveResult::Saved;
}
