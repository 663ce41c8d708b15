/*
 * Writes a dataset as fixed-width or tabbed text, CSV, DIF or SYLK. WriteExport picks the writer
 * for exportType_; the writer creates out_, walks the rows with NextRow and writes its format's
 * ending, or returns false on a stop and leaves the ending to DoStopExport. Text and CSV settle
 * the encoding before the first byte, so CSV and measured text keep the texts of a first pass and
 * write them in a second. DIF walks twice to count its rows. Both passes must meet the same rows
 * in the same order.
 */
#include "exchange/tables/VASCIIExport.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace Zandrel {

namespace {

const QLatin1String CRLF("\r\n");

// The fields whose cells are always quoted in CSV, get a width from DataSize in text and are not
// taken for numbers in DIF. Memo fields are not among them.
bool IsStringField(const IExportField &field)
{
    const TFieldType type = field.DataType();
    return type == TFieldType::ftString || type == TFieldType::ftWideString || type == TFieldType::ftFixedChar;
}

// A value ends at its line's end in the line-based formats: every line
// break within it becomes one blank.
QString OneLine(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString line = text;
    // The pair goes first, or it would leave two blanks instead of one.
    line.replace(CRLF, QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// Doubles each quote inside, so that a reader can tell it from the closing one: a"b becomes
// "a""b".
QString Quoted(const QString &text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('"');
    if (text.contains(QLatin1Char('"'))) {
        QString doubled = text;
        quoted += doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    } else {
        quoted += text;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// RFC 4180: a cell that holds the separator, a quote or a line break is
// quoted, else a reader splits it.
QString QuotedWhenNeeded(const QString &text, QChar comma)
{
    if (text.contains(comma) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        return Quoted(text);
    }
    return text;
}

// A DIF number: the cell without its group separators, when that reads as
// a plain number; else the cell is written as a text.
bool DIFNumber(const QString &text, QString &number)
{
    // The caller's number is overwritten even when the answer is false. 1,234.50 becomes 1234.50;
    // 1e5 parses but is refused for its exponent, and an empty text does not parse.
    number = text;
    number.remove(QLatin1Char(','));
    bool ok = false;
    QLocale::c().toDouble(number, &ok);
    return ok && !number.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

} // namespace

TVASCIIExport::TVASCIIExport() = default;
TVASCIIExport::~TVASCIIExport() = default;

QString TVASCIIExport::EncodeText(const QString &text) const
{
    return exportType_ == TASCIIExportType::etCSV ? Quoted(text) : text;
}

QString TVASCIIExport::CellText(const IExportField &field, bool encode)
{
    QString text = GetFieldText(field);
    if (encode && IsStringField(field))
        text = EncodeText(text);
    // This step comes after the encoding, so it is handed a CSV text with its quotes already on.
    DoGetExportText(field, text);
    return text;
}

// These are positions among all the dataset's fields, not among the exported ones; ColumnCaptions
// and the column widths are indexed by them too.
QList<int> TVASCIIExport::ExportedFieldIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < Dataset()->FieldCount(); ++i) {
        if (IsFieldExported(Dataset()->Field(i)))
            indexes.append(i);
    }
    return indexes;
}

bool TVASCIIExport::NextRow()
{
    // RecNo is read before Next moves on, so the number told is that of the row just written.
    DoRecordExported(Dataset()->RecNo());
    Dataset()->Next();
    return !StopAfterRow();
}

bool TVASCIIExport::WriteExport(QIODevice &device)
{
    // The stream lives for this export only, also when the device fails;
    // what it had to narrow is told whichever way the export ends.
    const auto release = qScopeGuard([this] {
        // The texts are collected before the stream is dropped; out_ is still null when a writer
        // is left by an exception before creating it.
        if (out_)
            AddUnkeptTexts(out_->NarrowedTexts());
        out_.reset();
    });
    tablePhase_ = false;
    bool finished = false;
    switch (exportType_) {
    case TASCIIExportType::etTxt:
        finished = WriteText(device);
        break;
    case TASCIIExportType::etCSV:
        finished = WriteCSV(device);
        break;
    case TASCIIExportType::etDIF:
        finished = WriteDIF(device);
        break;
    case TASCIIExportType::etSYLK:
        finished = WriteSYLK(device);
        break;
    }
    // Each writer has created out_ by the time it returns, stopped or not, and a new one must do
    // so as well.
    out_->Flush();
    return finished;
}

// Writes the ending a stopped writer leaves out, then lets the base class do its part. It needs
// out_, so WriteText answers a stop during measuring only once the stream is there.
void TVASCIIExport::DoStopExport()
{
    switch (exportType_) {
    case TASCIIExportType::etTxt:
        if (tablePhase_) {
            out_->WriteLn();
            for (const QString &line : Footer())
                out_->WriteLn(line);
        }
        break;
    case TASCIIExportType::etDIF:
        out_->WriteLn(QStringLiteral("-1,0"));
        out_->WriteLn(QStringLiteral("EOD"));
        break;
    case TASCIIExportType::etSYLK:
        out_->WriteLn(QStringLiteral("E"));
        break;
    case TASCIIExportType::etCSV:
        break;
    }
    TVExport::DoStopExport();
}

// ---- Fixed-width and tab-separated text ----

void TVASCIIExport::WriteTextPreamble()
{
    if (!Title().isEmpty()) {
        out_->WriteLn(Title());
        out_->WriteLn(QString(80, QLatin1Char('-')));
        out_->WriteLn();
    }
    for (const QString &line : Header())
        out_->WriteLn(line);
}

void TVASCIIExport::WriteTextCell(const QString &text, int width)
{
    const int spacing = txtOptions_.Spacing();
    // Spacing 0 selects tabs and ignores the width; a tab also follows the last cell.
    if (spacing == 0) {
        // A TAB in a cell would start another column.
        QString cell = text;
        cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
        out_->Write(cell);
        out_->Write(QStringLiteral("\t"));
    } else {
        // Pads on the left and never cuts: abc with width 5 and spacing 2 gets four blanks, while
        // a longer text pushes the columns after it.
        out_->Write(text.rightJustified(width + spacing, QLatin1Char(' ')));
    }
}

bool TVASCIIExport::WriteText(QIODevice &device)
{
    const QList<int> exported = ExportedFieldIndexes();
    // A width of 0 means not known yet and calls for the measuring pass. With AutoCalc all columns
    // start that way.
    QList<int> widths(Dataset()->FieldCount(), 0);
    if (!txtOptions_.AutoCalc()) {
        for (int i = 0; i < Dataset()->FieldCount(); ++i) {
            const IExportField &field = Dataset()->Field(i);
            if (IsStringField(field))
                widths[i] = field.DataSize();
        }
        for (int i : exported) {
            const QStringList names = {ColumnCaptions().at(i), Dataset()->Field(i).FieldName()};
            // A width found for the caption or the field name replaces the one above; text that is
            // no number is passed over, and of several numbers the last one stays.
            for (const QString &value : NamedValues(txtOptions_.ColumnsWidth(), names)) {
                bool ok = false;
                const int width = value.toInt(&ok);
                if (ok)
                    widths[i] = width;
            }
        }
    }

    // The measuring pass reads every cell, and so decides the encoding too.
    QStringList fixedTexts = {Title(), Header().join(CRLF), Footer().join(CRLF)};
    for (int i : exported)
        fixedTexts.append(ColumnCaptions().at(i));
    const auto cell = [this](const IExportField &field) { return OneLine(CellText(field, false)); };
    // One unknown width is enough to measure all columns; widths already set then act as minimums,
    // since the pass only raises them.
    const bool measure = std::any_of(exported.begin(), exported.end(), [&](int i) { return widths[i] == 0; });
    TTextEncoding chosen = TTextEncoding::Windows1252;
    bool stopped = false;
    // The measured texts, row after row in one text, are the ones written;
    // measuredEnds holds where each ends.
    QString measured;
    std::vector<qsizetype> measuredEnds;
    if (measure) {
        TTextEncodingChoice encoding;
        for (const QString &text : std::as_const(fixedTexts))
            encoding.Add(text);
        // The pass starts at the row the dataset stands on and the writing starts at the first, so
        // the dataset must stand on its first row here.
        while (!Dataset()->Eof()) {
            for (int i : exported) {
                const QString text = cell(Dataset()->Field(i));
                encoding.Add(text);
                widths[i] = qMax(widths[i], int(text.size()));
                measured += text;
                measuredEnds.push_back(measured.size());
            }
            if (OnRecordFetched)
                OnRecordFetched(*this, Dataset()->RecNo());
            Dataset()->Next();
            // The stop's ending needs the file, which is not begun yet.
            if (TakeStopRequest()) {
                stopped = true;
                break;
            }
        }
        chosen = encoding.Encoding();
    } else {
        chosen = ChooseTextEncoding(fixedTexts, cell);
    }
    out_ = std::make_unique<TVExportStream>(device, chosen);
    out_->WriteStart();
    WriteTextPreamble();
    if (stopped) {
        // tablePhase_ is still false, so the file gets the title and header but no footer.
        DoStopExport();
        return false;
    }

    tablePhase_ = true;
    Dataset()->First();
    if (ColHeaders()) {
        for (int i : exported) {
            const QString caption = OneLine(ColumnCaptions().at(i));
            // A caption wider than its column widens it before any row is written, so the cells
            // below line up.
            widths[i] = qMax(widths[i], int(caption.size()));
            WriteTextCell(caption, widths[i]);
        }
        out_->WriteLn();
        out_->WriteLn();
    }
    QString text;
    QStringView kept;
    std::size_t next = 0;
    while (!Dataset()->Eof()) {
        for (qsizetype n = 0; n < exported.size(); ++n) {
            const int i = exported[n];
            // Ends of 3, 3 and 8 give a text of three characters, an empty one and one of five.
            // Taking them from here spares a second call of CellText. FirstPassText is asked only
            // when nothing was measured, and the cell is read anew when it has no text.
            if (next < measuredEnds.size()) {
                const qsizetype start = next == 0 ? 0 : measuredEnds[next - 1];
                text = QStringView(measured).sliced(start, measuredEnds[next] - start).toString();
                ++next;
            } else if (FirstPassText(int(n), kept))
                text = kept.toString();
            else
                text = cell(Dataset()->Field(i));
            WriteTextCell(text, widths[i]);
        }
        out_->WriteLn();
        if (!NextRow())
            return false;
    }
    out_->WriteLn();
    for (const QString &line : Footer())
        out_->WriteLn(line);
    return true;
}

// ---- CSV ----

bool TVASCIIExport::WriteCSV(QIODevice &device)
{
    const QList<int> exported = ExportedFieldIndexes();
    QStringList captions;
    for (int i : exported)
        captions.append(QuotedWhenNeeded(ColumnCaptions().at(i), csvComma_));
    Dataset()->First();
    // Each row's line is made once: the first pass makes them all, one
    // after the other in one text, and so decides the encoding; the second
    // writes them.
    TTextEncodingChoice encoding;
    for (const QString &caption : std::as_const(captions))
        encoding.Add(caption);
    QString body;
    std::vector<qsizetype> lineEnds;
    VisitRows([&] {
        const qsizetype start = body.size();
        for (qsizetype n = 0; n < exported.size(); ++n) {
            if (n > 0)
                body += csvComma_;
            const IExportField &field = Dataset()->Field(exported[n]);
            // Other kinds stay bare unless their text needs quotes: with a comma as separator
            // 1,234.50 is quoted, with a semicolon it is not.
            if (!IsStringField(field)) {
                body += QuotedWhenNeeded(CellText(field, false), csvComma_);
            } else if (OnGetExportText) {
                // DoGetExportText works on the whole quoted cell, so the shortcut below is taken
                // only when no handler is set; its quoting has to match that of Quoted.
                body += CellText(field, true);
            } else {
                // EncodeText's quoting, straight into the line.
                const QString text = GetFieldText(field);
                body += QLatin1Char('"');
                if (text.contains(QLatin1Char('"')))
                    body += QString(text).replace(QLatin1Char('"'), QLatin1String("\"\""));
                else
                    body += text;
                body += QLatin1Char('"');
            }
        }
        encoding.Add(QStringView(body).sliced(start));
        lineEnds.push_back(body.size());
        return true;
    });
    out_ = std::make_unique<TVExportStream>(device, encoding.Encoding());
    out_->WriteStart();
    if (ColHeaders())
        out_->WriteLn(captions.join(csvComma_));
    qsizetype start = 0;
    for (std::size_t row = 0; !Dataset()->Eof(); ++row) {
        // The checked at throws if the second pass meets more rows than the first, instead of
        // reading past the list.
        out_->WriteLn(QStringView(body).sliced(start, lineEnds.at(row) - start));
        start = lineEnds.at(row);
        if (!NextRow())
            return false;
    }
    return true;
}

// ---- DIF ----

bool TVASCIIExport::WriteDIF(QIODevice &device)
{
    const QList<int> exported = ExportedFieldIndexes();
    out_ = std::make_unique<TVExportStream>(device, TTextEncoding::Windows1252);
    const auto line = [this](const QString &text) { out_->WriteLn(text); };
    const auto text = [&line](const QString &value) {
        line(QStringLiteral("1,0"));
        line(Quoted(OneLine(value)));
    };
    line(QStringLiteral("TABLE"));
    line(QStringLiteral("0,1"));
    line(Quoted(OneLine(Title())));
    line(QStringLiteral("VECTORS"));
    line(QStringLiteral("0,%1").arg(exported.size()));
    line(QStringLiteral("\"\""));
    line(QStringLiteral("TUPLES"));
    // The TUPLES number stands ahead of the data, so the rows are counted in a pass of their own.
    int count = 0;
    while (!Dataset()->Eof()) {
        ++count;
        if (OnRecordFetched)
            OnRecordFetched(*this, Dataset()->RecNo());
        Dataset()->Next();
        if (StopAfterRow())
            return false;
    }
    line(QStringLiteral("0,%1").arg(count));
    line(QStringLiteral("\"\""));
    // Every header item is three lines, DATA's too; without its string line
    // a reader takes the first row's marker for it.
    line(QStringLiteral("DATA"));
    line(QStringLiteral("0,0"));
    line(QStringLiteral("\"\""));

    tablePhase_ = true;
    if (ColHeaders()) {
        line(QStringLiteral("-1,0"));
        line(QStringLiteral("BOT"));
        for (int i : exported)
            text(ColumnCaptions().at(i));
    }
    Dataset()->First();
    QString number;
    while (!Dataset()->Eof()) {
        line(QStringLiteral("-1,0"));
        line(QStringLiteral("BOT"));
        for (int i : exported) {
            const IExportField &field = Dataset()->Field(i);
            const QString value = CellText(field, false);
            // Dates, times, Booleans and empty cells are no DIF numbers.
            if (!IsStringField(field) && DIFNumber(value, number)) {
                // A number carries its value after 0, with V on the next line: 1,234.5 is written
                // as 0,1234.5 and V. A string field holding 007 stays a text and keeps its zeros.
                line(QStringLiteral("0,") + number);
                line(QStringLiteral("V"));
            } else {
                text(value);
            }
        }
        if (!NextRow())
            return false;
    }
    line(QStringLiteral("-1,0"));
    line(QStringLiteral("EOD"));
    return true;
}

// ---- SYLK ----

bool TVASCIIExport::WriteSYLK(QIODevice &device)
{
    const QList<int> exported = ExportedFieldIndexes();
    out_ = std::make_unique<TVExportStream>(device, TTextEncoding::Windows1252);
    // A ";" ends a record's field unless doubled.
    const auto value = [](const QString &text) {
        // Line breaks go first, since a record is one line; a;b is then written as "a;;b".
        QString escaped = OneLine(text);
        escaped.replace(QLatin1Char(';'), QLatin1String(";;"));
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    };
    out_->WriteLn(QStringLiteral("ID;PVASCIIEXPORT"));
    // Rows and columns count from 1. Captions take row 1 and move the data to row 2; without them
    // the data starts at 1.
    int row = 1;
    if (ColHeaders()) {
        for (qsizetype n = 0; n < exported.size(); ++n)
            out_->WriteLn(QStringLiteral("C;X%1;Y1;K").arg(n + 1) + value(ColumnCaptions().at(exported[n])));
        row = 2;
    }
    Dataset()->First();
    while (!Dataset()->Eof()) {
        for (qsizetype n = 0; n < exported.size(); ++n) {
            const QString text = CellText(Dataset()->Field(exported[n]), false);
            // The value is appended after the arg calls, so a %1 in a cell is left alone. X is the
            // place among the exported fields: under captions, the third cell of the first data
            // row starts with C;X3;Y2;K. Numbers are quoted like texts.
            out_->WriteLn(QStringLiteral("C;X%1;Y%2;K").arg(n + 1).arg(row) + value(text));
        }
        ++row;
        if (!NextRow())
            return false;
    }
    // A stopped export gets the same closing record from DoStopExport.
    out_->WriteLn(QStringLiteral("E"));
    return true;
}

} // namespace Zandrel
