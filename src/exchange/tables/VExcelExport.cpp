/*
 * Writes a dataset as a one-sheet .xls workbook in two passes. ChooseForm first runs through the
 * texts and rows to pick the record form and collect the long texts; WriteExport then writes
 * fonts, formats, cells and widths in a fixed order. Records refer to fonts and formats by their
 * place in that order, so a record added or moved shifts the numbers after it. Layout carries
 * these numbers to the cell writers. The stream and the container live from the start of
 * WriteExport to FinishFile, and nothing can be written outside that span.
 */
#include "exchange/tables/VExcelExport.h"

#include "exchange/tables/CompoundFile.h"
#include "link/core/TextEncoding.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace Zandrel {

namespace {

// The colours of TExcelColor as font colours (0x00BBGGRR).
struct XlsColorEntry
{
    TExcelColor color;
    TColor value;
    // Goes in brackets into the caption's number format, as in "[Red]General".
    const char *name;
};
// eclDefault has no entry, so looking it up finds no name and leaves a font's colour as it was.
constexpr XlsColorEntry XlsColors[] = {
    {TExcelColor::eclBlack, clBlack, "Black"},     {TExcelColor::eclRed, clRed, "Red"},
    {TExcelColor::eclGreen, clGreen, "Green"},     {TExcelColor::eclBlue, clBlue, "Blue"},
    {TExcelColor::eclYellow, clYellow, "Yellow"},  {TExcelColor::eclCyan, clAqua, "Cyan"},
    {TExcelColor::eclMagenta, clFuchsia, "Magenta"}, {TExcelColor::eclWhite, clWhite, "White"},
};

enum : quint16 { XlsHeader = 0x0014, XlsFooter = 0x0015 };

// Only the column widths ask this: such a column takes its field's display width.
bool XlsIsStringType(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftWideString || type == TFieldType::ftFixedChar;
}

// Spreadsheet day numbers count from 30 December 1899; the time of day is
// the fraction.
double XlsDayNumber(const QDate &date, const QTime &time)
{
    static const QDate epoch(1899, 12, 30);
    const double days = date.isValid() ? double(epoch.daysTo(date)) : 0.0;
    return days + (time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

// `message` is the source text of one of the conversion errors below, with
// the cell's text as its %1.
[[noreturn]] void XlsConversionError(const QString &text, const char *message)
{
    throw TExportError(QCoreApplication::translate("VExcelExport", message).arg(text));
}

} // namespace

QString ExcelColorName(TExcelColor color)
{
    for (const XlsColorEntry &entry : XlsColors) {
        if (entry.color == color)
            return QLatin1String(entry.name);
    }
    return QString();
}

// The caption font is made from defaultFont_, which must therefore stay declared before
// rowHeaderFont_ in the class.
TExcelOptions::TExcelOptions()
    : pageFooter_(QStringLiteral("Page &P of &N")), rowHeaderFont_(BoldFontOf(defaultFont_))
{
}

void TExcelOptions::SetRowHeaderFont(const TExportFont &font)
{
    rowHeaderFont_ = font;
    // Reset first, so that a font in a colour outside the table does not keep the previous caption
    // colour.
    rowHeaderFontColor_ = TExcelColor::eclDefault;
    for (const XlsColorEntry &entry : XlsColors) {
        if (entry.value == font.Color)
            rowHeaderFontColor_ = entry.color;
    }
}

void TExcelOptions::SetRowHeaderFontColor(TExcelColor color)
{
    rowHeaderFontColor_ = color;
    for (const XlsColorEntry &entry : XlsColors) {
        if (entry.color == color)
            rowHeaderFont_.Color = entry.value;
    }
}

void TExcelOptions::Assign(const TExcelOptions &other)
{
    pageHeader_ = other.pageHeader_;
    pageFooter_ = other.pageFooter_;
    defaultFont_ = other.defaultFont_;
    // Through the setter, so the caption colour is worked out from the copied font and not taken
    // from the other object's colour setting.
    SetRowHeaderFont(other.rowHeaderFont_);
}

// The cell formats of one export: which XF each kind of cell takes.
struct TVExcelExport::Layout
{
    explicit Layout(TXlsForm form) : records(form) {}

    TXlsRecords records;
    QList<int> exported;   // dataset indexes of the exported fields
    QList<int> ownXf;      // per dataset field: its user format's XF, or -1
    // Filled from longTexts_, so it stays empty in the early form.
    QHash<QString, int> shared; // a long text's place in the shared-string table
    int integerXf = 0;     // L + 2; float, date, time, date-time, currency follow
    // The plain caption format; WriteExport replaces it when the captions have a colour.
    int captionXf = 1;
};

TVExcelExport::TVExcelExport() = default;
TVExcelExport::~TVExcelExport() = default;

void TVExcelExport::Write(const QByteArray &records)
{
    out_->WriteBytes(records);
}

void TVExcelExport::WriteLabel(int row, int column, int xf, const QString &text)
{
    if (text.size() <= XlsMaxText) {
        Write(layout_->records.Label(row, column, xf, text));
        return;
    }
    // ChooseForm met every long text and took the 97 form for them.
    const auto shared = layout_->shared.constFind(text);
    // The table was written ahead of the cells from the texts of the first pass. CellText runs
    // again for each cell, and if the text event now returns a different long text, there is no
    // place to refer to.
    if (shared == layout_->shared.cend())
        throw TExportError(QCoreApplication::translate("VExcelExport", "A text changed while it was exported"));
    Write(layout_->records.SharedLabel(row, column, xf, *shared));
}

// Runs for each exported cell in both passes, so the text event fires twice per cell and should
// give the same answer each time. A null field starts from an empty text, but the event may still
// fill it.
QString TVExcelExport::CellText(const IExportField &field, QString &made)
{
    const TFieldType type = field.DataType();
    if (field.IsNull())
        made.clear();
    else if (type == TFieldType::ftBoolean)
        made = field.AsBoolean() ? Formats().BooleanTrue() : Formats().BooleanFalse();
    else if (type == TFieldType::ftDate)
        made = field.AsDateTime().toString(Formats().DateFormat());
    else if (type == TFieldType::ftTime)
        made = field.AsDateTime().toString(Formats().TimeFormat());
    else if (type == TFieldType::ftDateTime)
        made = field.AsDateTime().toString(Formats().DateTimeFormat());
    else
        made = field.AsString().trimmed();
    QString text = made;
    DoGetExportText(field, text);
    return text;
}

TXlsForm TVExcelExport::ChooseForm(const QList<int> &exported)
{
    // Every text the sheet holds decides whether the early form's 8-bit
    // labels keep it; the rows, whether its 16,384 rows do. A text longer
    // than a label holds needs the 97 form's shared strings.
    TTextEncodingChoice texts;
    // The exporter may run more than once; texts left from an earlier run would force the 97 form.
    longTexts_.clear();
    // Keeps each long text once, while the list keeps the order that gives it its number in the
    // shared table.
    QSet<QString> seen;
    const auto cell = [&](const QString &text) {
        texts.Add(text);
        if (text.size() > XlsMaxText && !seen.contains(text)) {
            seen.insert(text);
            longTexts_.append(text);
        }
    };
    for (const QString &text : Header() + Footer())
        cell(text);
    // These are not cells, so they count for the encoding but not for the label length.
    for (const QString &text : {excelOptions_.PageHeader(), excelOptions_.PageFooter(),
                                excelOptions_.DefaultFont().Name, excelOptions_.RowHeaderFont().Name})
        texts.Add(text);
    for (const QString &line : UserFormats())
        texts.Add(line);
    if (ColHeaders()) {
        for (int i : exported)
            cell(ColumnCaptions().at(i));
    }
    const IExportDataset &data = *Dataset();
    // WriteExport has no rewind of its own: its row loop starts where this visit leaves the
    // dataset.
    const int records = VisitRows([&] {
        for (int i : exported) {
            QString made;
            cell(CellText(data.Field(i), made));
        }
        return true;
    });
    // Two header lines, the captions, 16,380 records and one footer line make 16,384 rows, which
    // the early form still holds; one record more takes the 97 form. The sum is 64-bit, so it
    // cannot overflow before the limit is checked.
    const qint64 rows = qint64(Header().size()) + (ColHeaders() ? 1 : 0) + records + Footer().size();
    const TXlsForm form = texts.Encoding() == TTextEncoding::Windows1252 && rows <= XlsRowLimit(TXlsForm::Early)
                                  && longTexts_.isEmpty()
                              ? TXlsForm::Early
                              : TXlsForm::Excel97;
    if (rows > XlsRowLimit(TXlsForm::Excel97)) {
        throw TExportError(QCoreApplication::translate("VExcelExport",
                                                       "The sheet would need %1 rows; an Excel sheet holds at most %2")
                               .arg(rows)
                               .arg(XlsRowLimit(TXlsForm::Excel97)));
    }
    sheetRows_ = int(rows);
    return form;
}

bool TVExcelExport::WriteExport(QIODevice &device)
{
    IExportDataset &data = *Dataset();
    QList<int> exported;
    for (int i = 0; i < data.FieldCount(); ++i) {
        if (IsFieldExported(data.Field(i)))
            exported.append(i);
    }
    // Decided, and a sheet too long for either form refused, before the
    // first byte is written.
    const TXlsForm form = ChooseForm(exported);
    // An export that ended in an exception may have left a container behind. It was built on the
    // old stream, so it has to go before that stream is replaced.
    container_.reset();
    out_ = std::make_unique<TVExportStream>(device, TTextEncoding::Windows1252);
    layout_ = std::make_unique<Layout>(form);
    Layout &layout = *layout_;
    const TXlsRecords &records = layout.records;
    if (form == TXlsForm::Excel97)
        container_ = std::make_unique<TCompoundFileWriter>(*out_);

    Write(records.Start());
    // The Xf records below name fonts by this order: 0 is a plain TExportFont, 1 the cells' font,
    // 2 the captions' font.
    Write(records.Font(TExportFont()));
    Write(records.Font(excelOptions_.DefaultFont()));
    Write(records.Font(excelOptions_.RowHeaderFont()));
    // The early form keeps the page texts with the workbook's records, the
    // 97 form with the sheet's.
    const auto pageTexts = [&] {
        if (!excelOptions_.PageHeader().isEmpty())
            Write(records.PageText(XlsHeader, excelOptions_.PageHeader()));
        if (!excelOptions_.PageFooter().isEmpty())
            Write(records.PageText(XlsFooter, excelOptions_.PageFooter()));
    };
    if (form == TXlsForm::Early)
        pageTexts();

    // Number formats: "General" (the early form writes it, the 97 form has
    // it built in), the user formats of fields named by their field name,
    // the six defaults, the caption colour.
    if (form == TXlsForm::Early)
        Write(records.Format(0, QStringLiteral("General")));
    // Per dataset field, the number of its user format, or -1. If several lines name a field, the
    // last one wins.
    QList<int> userFormat(data.FieldCount(), -1);
    // Number 0 is "General" in both forms, so the formats written here count from 1.
    int formats = 1;
    for (const QString &line : UserFormats()) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const IExportField *field = data.FindField(line.left(equals).trimmed());
        if (!field)
            continue;
        Write(records.Format(formats, line.mid(equals + 1).trimmed()));
        // FindField gives a pointer, while the formats are kept by index, so the field is found
        // again by its address.
        for (int i = 0; i < data.FieldCount(); ++i) {
            if (&data.Field(i) == field)
                userFormat[i] = formats;
        }
        ++formats;
    }
    const int defaults = formats;
    const TVFormats &f = Formats();
    // WriteCell relies on this order: integer, float, date, time, date-time and currency are
    // integerXf + 0 to + 5. With one user format, that one is number 1, the defaults are 2 to 7
    // and the caption colour 8.
    for (const QString &format : {f.IntegerFormat(), f.FloatFormat(), f.DateFormat(), f.TimeFormat(),
                                  f.DateTimeFormat(), f.CurrencyFormat()}) {
        Write(records.Format(formats++, format));
    }
    const TExcelColor captionColor = excelOptions_.RowHeaderFontColor();
    if (captionColor != TExcelColor::eclDefault) {
        const QString colored = QLatin1Char('[') + ExcelColorName(captionColor) + QStringLiteral("]General");
        Write(records.Format(formats++, colored));
    }

    Write(records.StyleXf());
    // Cell formats are numbered from here: 0 is a plain cell, 1 a plain caption. Then come the
    // user formats of exported fields, the six defaults and the coloured caption. With one user
    // format it is 2, integerXf 3, currency 8 and the coloured caption 9.
    Write(records.Xf(1, 0));
    Write(records.Xf(2, 0));
    layout.exported = exported;
    layout.ownXf = QList<int>(data.FieldCount(), -1);
    int xfs = 2;
    for (int i : exported) {
        // Only exported fields get an XF; the user format of any other field is written but no
        // cell refers to it.
        if (userFormat[i] >= 0) {
            Write(records.Xf(1, userFormat[i]));
            layout.ownXf[i] = xfs++;
        }
    }
    layout.integerXf = xfs;
    for (int n = 0; n < 6; ++n)
        Write(records.Xf(1, defaults + n));
    if (captionColor != TExcelColor::eclDefault) {
        Write(records.Xf(2, defaults + 6));
        layout.captionXf = xfs + 6;
    }
    if (form == TXlsForm::Excel97) {
        const QByteArray sharedStrings = longTexts_.isEmpty() ? QByteArray() : TXlsRecords::SharedStrings(longTexts_);
        for (int i = 0; i < longTexts_.size(); ++i)
            layout.shared.insert(longTexts_.at(i), i);
        // Where the sheet's own records will begin: behind the sheet list and the shared strings,
        // which SheetStart writes first. Anything written between this sum and that call would
        // make the position wrong.
        const qint64 sheetAt = container_->StreamPosition() + TXlsRecords::SheetListSize() + sharedStrings.size();
        Write(records.SheetStart(quint32(sheetAt), sheetRows_, int(exported.size()), sharedStrings));
        pageTexts();
    }

    int row = 0;
    for (const QString &line : Header())
        WriteLabel(row++, 0, 0, line);
    if (ColHeaders()) {
        // Captions are indexed by dataset field, cells by their place among the exported fields,
        // so each column is translated through layout.exported.
        for (qsizetype c = 0; c < layout.exported.size(); ++c)
            WriteLabel(row, int(c), layout.captionXf, ColumnCaptions().at(layout.exported[c]));
        ++row;
    }
    while (!data.Eof()) {
        for (qsizetype c = 0; c < layout.exported.size(); ++c)
            WriteCell(row, int(c), data.Field(layout.exported[c]));
        ++row;
        // Before Next, so that RecNo is still that of the row just written.
        DoRecordExported(data.RecNo());
        data.Next();
        if (StopAfterRow()) {
            // The footer and the normal widths are left out here; the widths and end record of a
            // stopped sheet come from DoStopExport, which needs the stream still open.
            FinishFile();
            return false;
        }
    }
    for (const QString &line : Footer())
        WriteLabel(row++, 0, 0, line);
    WriteColumnWidths(false);
    Write(records.End());
    FinishFile();
    return true;
}

void TVExcelExport::FinishFile()
{
    if (container_)
        container_->Finish(QStringLiteral("Workbook"));
    // The container writes through out_, so it is finished and dropped while the stream is still
    // there.
    container_.reset();
    out_->Flush();
    out_.reset();
}

// Numbers and dates are taken from the cell's text after the text event, so a change made there
// reaches the sheet as a typed value. A changed text that no longer reads as the field's type ends
// the export with an error.
void TVExcelExport::WriteCell(int row, int column, const IExportField &field)
{
    const TFieldType type = field.DataType();
    // Dates and times take the export's own formats, and are read back with
    // the same format below: never with the desktop's.
    QString dateFormat;
    if (type == TFieldType::ftDate)
        dateFormat = Formats().DateFormat();
    else if (type == TFieldType::ftTime)
        dateFormat = Formats().TimeFormat();
    else if (type == TFieldType::ftDateTime)
        dateFormat = Formats().DateTimeFormat();

    QString made;
    const QString text = CellText(field, made);

    // The user format of the field, if it has one, goes before the default of its type.
    const int ownXf = layout_->ownXf.at(layout_->exported.at(column));
    const auto number = [&](double value, int xf) {
        Write(layout_->records.Number(row, column, ownXf >= 0 ? ownXf : xf, value));
    };
    const auto label = [&] { WriteLabel(row, column, ownXf >= 0 ? ownXf : 0, text); };

    // Kept ahead of the switch: the empty text of a null number or date would fail to convert. It
    // becomes a label instead, with whatever the text event put there.
    if (field.IsNull() || field.IsBlob()) {
        label();
        return;
    }
    const int integerXf = layout_->integerXf;
    bool ok = false;
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc: {
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            XlsConversionError(text, QT_TRANSLATE_NOOP("VExcelExport", "'%1' is not a valid integer value"));
        // An Integer record is used for 0 to 65535 only. 65535 is written as one, while 70000 and
        // -1 become floating-point cells in plain format 0 unless the field has its own.
        if (value >= 0 && value <= 65535) {
            Write(layout_->records.Integer(row, column, ownXf >= 0 ? ownXf : integerXf, int(value)));
        } else {
            number(double(value), 0);
        }
        return;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency: {
        const double value = text.trimmed().toDouble(&ok);
        if (!ok)
            XlsConversionError(text, QT_TRANSLATE_NOOP("VExcelExport", "'%1' is not a valid floating point value"));
        number(value, type == TFieldType::ftCurrency ? integerXf + 5 : integerXf + 1);
        return;
    }
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        QDate date;
        QTime time;
        // An unchanged text takes the field's value directly, because the format may show less
        // than the value holds: 10:15:42 shown as "10:15" keeps its 42 seconds in the cell. Only a
        // text the event changed is parsed.
        if (text == made) {
            const QDateTime value = field.AsDateTime();
            if (type != TFieldType::ftTime)
                date = value.date();
            if (type != TFieldType::ftDate)
                time = value.time();
        } else if (type == TFieldType::ftDate) {
            date = QDate::fromString(text, dateFormat);
            ok = date.isValid();
        } else if (type == TFieldType::ftTime) {
            time = QTime::fromString(text, dateFormat);
            ok = time.isValid();
        } else {
            const QDateTime value = QDateTime::fromString(text, dateFormat);
            date = value.date();
            time = value.time();
            ok = value.isValid();
        }
        // The unchanged case never sets ok, so the texts are compared again.
        if (text != made && !ok) {
            XlsConversionError(text, type == TFieldType::ftDate
                                         ? QT_TRANSLATE_NOOP("VExcelExport", "'%1' is not a valid date")
                                     : type == TFieldType::ftTime
                                         ? QT_TRANSLATE_NOOP("VExcelExport", "'%1' is not a valid time")
                                         : QT_TRANSLATE_NOOP("VExcelExport", "'%1' is not a valid date and time"));
        }
        // Matches the order of the default formats: with integerXf at 3, dates take 5, times 6 and
        // date-times 7.
        const int offset = type == TFieldType::ftDate ? 2 : type == TFieldType::ftTime ? 3 : 4;
        number(XlsDayNumber(date, time), integerXf + offset);
        return;
    }
    default:
        label();
        return;
    }
}

// For a finished sheet, text columns take their display width and others at least 12 characters: a
// caption of 5 gives 12, one of 20 gives 20. With byCaption the caption's length alone counts.
// Either way a ColumnsWidth line overrides the result.
void TVExcelExport::WriteColumnWidths(bool byCaption)
{
    const IExportDataset &data = *Dataset();
    for (qsizetype c = 0; c < layout_->exported.size(); ++c) {
        const int index = layout_->exported[c];
        const IExportField &field = data.Field(index);
        const int captionLength = int(ColumnCaptions().at(index).size());
        int width = 0;
        if (byCaption)
            width = captionLength;
        else if (XlsIsStringType(field.DataType()))
            width = field.DisplayWidth();
        else
            width = qMax(captionLength, 12);
        // The windows name their columns by field name, the reports by
        // caption: either finds the column.
        for (const QString &value : NamedValues(columnsWidth_, {field.DisplayName(), field.FieldName()})) {
            // A value that is not a whole number is passed over and the width found so far stays.
            bool ok = false;
            const int chars = value.toInt(&ok);
            if (ok)
                width = chars;
        }
        // The record holds 1/256 of a character in 16 bits.
        width = qBound(0, width, 255);
        // 255 * 256 is 65,280 and fits the 16 bits; 256 characters would come to 65,536 and not
        // fit.
        Write(layout_->records.ColumnWidth(int(c), width));
    }
}

// Writes through out_ and layout_, so it has to run before FinishFile lets the stream go.
void TVExcelExport::DoStopExport()
{
    WriteColumnWidths(true);
    Write(layout_->records.End());
    TVExport::DoStopExport();
}

} // namespace Zandrel
