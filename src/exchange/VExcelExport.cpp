/*
 * Writes a dataset as a spreadsheet sheet, a run of binary records that each hold a number, a
 * length and a payload. WriteExport puts out the fonts, formats and XFs first, then the rows, the
 * column widths and the end record. Cells and XFs refer to earlier records by position, so the
 * order of writing must agree with the indexes kept in Layout. WriteCell turns a field into text,
 * lets DoGetExportText change it and converts it back where the type needs a number. WriteExport
 * sets out_ and layout_, which the other writers rely on.
 */
#include "exchange/VExcelExport.h"

#include "platform/AnsiCodec.h"

#include <QtEndian>

#include <bit>

namespace Zandrel {

namespace {

enum : quint16 {
    XlsBof = 0x0809,
    XlsDimensions = 0x0200,
    XlsCodePage = 0x0042,
    XlsFont = 0x0031,
    XlsHeader = 0x0014,
    XlsFooter = 0x0015,
    XlsFormat = 0x001E,
    XlsXf = 0x0043,
    XlsInteger = 0x0002,
    XlsNumber = 0x0003,
    XlsLabel = 0x0004,
    XlsColWidth = 0x0024,
    XlsEof = 0x000A,
};

// The sheet's first two records as every reader of this format expects
// them: a worksheet BOF and fixed dimensions (readers take the cells beyond).
const char XlsStart[] = "\x09\x08\x06\x00\x00\x00\x10\x00\x00\x00"
                        "\x00\x02\x0A\x00\x00\x00\x04\x00\x00\x00\x0E\x00\x00\x00";

constexpr int XlsMaxText = 255;
// An XF or format number is added to this bit in one byte, so only numbers up to 63 leave it
// intact: XF 3 gives 0x43.
constexpr int XlsLocked = 0x40;

// The colours of TExcelColor as font colours (0x00BBGGRR).
struct XlsColorEntry
{
    TExcelColor color;
    TColor value;
    const char *name;
};
// eclDefault has no entry: ExcelColorName gives a null string for it, and SetRowHeaderFontColor
// leaves the font's colour alone.
constexpr XlsColorEntry XlsColors[] = {
    {TExcelColor::eclBlack, clBlack, "Black"},     {TExcelColor::eclRed, clRed, "Red"},
    {TExcelColor::eclGreen, clGreen, "Green"},     {TExcelColor::eclBlue, clBlue, "Blue"},
    {TExcelColor::eclYellow, clYellow, "Yellow"},  {TExcelColor::eclCyan, clAqua, "Cyan"},
    {TExcelColor::eclMagenta, clFuchsia, "Magenta"}, {TExcelColor::eclWhite, clWhite, "White"},
};

// Keeps the low 16 bits, low byte first on any host: 1252 (0x04E4) becomes E4 04. A value of 65536
// would become 0, so callers have to bound theirs.
void XlsPut16(QByteArray &data, int value)
{
    const quint16 little = qToLittleEndian(quint16(value));
    data.append(reinterpret_cast<const char *>(&little), 2);
}

// One length byte and up to 255 Windows-1252 characters.
QByteArray XlsShortText(const QString &text)
{
    QByteArray bytes = AnsiCodec::fromUnicode(text.left(XlsMaxText));
    // Cut again after the conversion, because the length byte counts bytes and not characters of
    // the QString.
    bytes.truncate(XlsMaxText);
    bytes.prepend(char(quint8(bytes.size())));
    return bytes;
}

constexpr int XlsMaxRow = 0xFFFF;

// Row, column and the three attribute bytes every cell record begins with.
// A row beyond 16 bits would wrap onto the first rows and write over them.
QByteArray XlsCellStart(int row, int column, int xf)
{
    // Row 65535 is the last that fits. Rows count from 0, so the message names 65536.
    if (row > XlsMaxRow)
        throw TExportError(QStringLiteral("A sheet holds at most %1 rows").arg(XlsMaxRow + 1));
    QByteArray data;
    XlsPut16(data, row);
    XlsPut16(data, column);
    data.append(char(XlsLocked + xf));
    data.append('\0');
    data.append('\0');
    return data;
}

bool XlsIsStringType(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftWideString || type == TFieldType::ftFixedChar;
}

// Spreadsheet day numbers count from 30 December 1899; the time of day is
// the fraction.
double XlsDayNumber(const QDate &date, const QTime &time)
{
    // Noon on 1 January 1900 gives 2.5. An invalid date counts as day 0, so a time alone stays a
    // pure fraction, and an invalid time adds nothing.
    static const QDate epoch(1899, 12, 30);
    const double days = date.isValid() ? double(epoch.daysTo(date)) : 0.0;
    return days + (time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

[[noreturn]] void XlsConversionError(const QString &text, const char *kind)
{
    throw TExportError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(kind)));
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

// The header font is derived from defaultFont_, which therefore has to be declared before
// rowHeaderFont_ in the class.
TExcelOptions::TExcelOptions()
    : pageFooter_(QStringLiteral("Page &P of &N")), rowHeaderFont_(BoldFontOf(defaultFont_))
{
}

void TExcelOptions::SetRowHeaderFont(const TExportFont &font)
{
    rowHeaderFont_ = font;
    // Stays eclDefault when the font's colour is not in XlsColors; WriteExport then writes no
    // coloured caption format.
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
    // Goes through the setter, so the colour name is derived from the copied font and not copied
    // itself.
    SetRowHeaderFont(other.rowHeaderFont_);
}

// The cell formats of one export: which XF each kind of cell takes.
struct TVExcelExport::Layout
{
    // A sheet column is a position in this list: with fields 0 and 2 exported, column 1 is dataset
    // field 2.
    QList<int> exported;   // dataset indexes of the exported fields
    QList<int> ownXf;      // per dataset field: its user format's XF, or -1
    // The first of six consecutive XFs; WriteCell reaches the others by adding 1 to 5, so their
    // order is fixed.
    int integerXf = 0;     // L + 2; float, date, time, date-time, currency follow
    int captionXf = 1;
};

TVExcelExport::TVExcelExport() = default;
TVExcelExport::~TVExcelExport() = default;

void TVExcelExport::WriteRecord(quint16 number, const QByteArray &data)
{
    QByteArray record;
    record.reserve(4 + data.size());
    XlsPut16(record, number);
    XlsPut16(record, int(data.size()));
    record.append(data);
    out_->WriteBytes(record);
}

void TVExcelExport::WriteLabel(int row, int column, int xf, const QString &text)
{
    WriteRecord(XlsLabel, XlsCellStart(row, column, xf) + XlsShortText(text));
}

bool TVExcelExport::WriteExport(QIODevice &device)
{
    IExportDataset &data = *Dataset();
    out_ = std::make_unique<TVExportStream>(device, TTextEncoding::Windows1252);
    layout_ = std::make_unique<Layout>();
    Layout &layout = *layout_;

    // The array contains zero bytes, so its length comes from sizeof, less the literal's
    // terminator.
    out_->WriteBytes(QByteArray(XlsStart, sizeof XlsStart - 1));
    QByteArray codePage;
    XlsPut16(codePage, 1252);
    WriteRecord(XlsCodePage, codePage);

    const auto font = [this](const TExportFont &font) {
        QByteArray record;
        // Heights are stored in twentieths: size 10 becomes 200.
        XlsPut16(record, font.Size * 20);
        XlsPut16(record, int(font.Style.toInt()));
        WriteRecord(XlsFont, record + XlsShortText(font.Name));
    };
    // The order gives the font numbers used by the XFs below: 1 is the default font, 2 the row
    // header font.
    font(TExportFont());
    font(excelOptions_.DefaultFont());
    font(excelOptions_.RowHeaderFont());
    if (!excelOptions_.PageHeader().isEmpty())
        WriteRecord(XlsHeader, XlsShortText(excelOptions_.PageHeader()));
    if (!excelOptions_.PageFooter().isEmpty())
        WriteRecord(XlsFooter, XlsShortText(excelOptions_.PageFooter()));

    // Number formats: "General", the user formats of fields named by their
    // field name, the six defaults, the caption colour.
    WriteRecord(XlsFormat, XlsShortText(QStringLiteral("General")));
    // The format number for each dataset field, -1 for none. If two lines name the same field, the
    // later one wins, yet both records are written and counted.
    QList<int> userFormat(data.FieldCount(), -1);
    int formats = 1;
    for (const QString &line : UserFormats()) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skipped lines write no record and must not advance the count, or every later format
        // number would be off by one.
        if (equals < 0)
            continue;
        const IExportField *field = data.FindField(line.left(equals).trimmed());
        if (!field)
            continue;
        WriteRecord(XlsFormat, XlsShortText(line.mid(equals + 1).trimmed()));
        for (int i = 0; i < data.FieldCount(); ++i) {
            if (&data.Field(i) == field)
                userFormat[i] = formats;
        }
        ++formats;
    }
    // With two user formats, numbered 1 and 2, the defaults take 3 to 8 and the caption colour 9.
    const int defaults = formats;
    const TVFormats &f = Formats();
    for (const QString &format : {f.IntegerFormat(), f.FloatFormat(), f.DateFormat(), f.TimeFormat(),
                                  f.DateTimeFormat(), f.CurrencyFormat()}) {
        WriteRecord(XlsFormat, XlsShortText(format));
    }
    const TExcelColor captionColor = excelOptions_.RowHeaderFontColor();
    if (captionColor != TExcelColor::eclDefault) {
        // eclRed, for example, gives "[Red]General".
        const QString colored = QLatin1Char('[') + ExcelColorName(captionColor) + QStringLiteral("]General");
        WriteRecord(XlsFormat, XlsShortText(colored));
    }

    const auto xf = [this](int fontIndex, int format) {
        QByteArray record;
        record.append(char(fontIndex));
        record.append('\0');
        record.append(char(format + XlsLocked));
        record.append('\0');
        WriteRecord(XlsXf, record);
    };
    // XF 0 is plain text in the default font, XF 1 the captions in the header font.
    xf(1, 0);
    xf(2, 0);
    layout.ownXf = QList<int>(data.FieldCount(), -1);
    int xfs = 2;
    for (int i = 0; i < data.FieldCount(); ++i) {
        // Fields left out get neither a column nor an XF, even if they have a user format.
        if (!IsFieldExported(data.Field(i)))
            continue;
        layout.exported.append(i);
        if (userFormat[i] >= 0) {
            xf(1, userFormat[i]);
            layout.ownXf[i] = xfs++;
        }
    }
    // Two exported fields with user formats take XFs 2 and 3, so integers get 4, currency 9 and
    // coloured captions 10.
    layout.integerXf = xfs;
    for (int n = 0; n < 6; ++n)
        xf(1, defaults + n);
    if (captionColor != TExcelColor::eclDefault) {
        xf(2, defaults + 6);
        layout.captionXf = xfs + 6;
    }

    // One counter runs through header, captions, records and footer: after two header lines the
    // captions are in row 2 and the first record in row 3.
    int row = 0;
    for (const QString &line : Header())
        WriteLabel(row++, 0, 0, line);
    if (ColHeaders()) {
        for (qsizetype c = 0; c < layout.exported.size(); ++c)
            WriteLabel(row, int(c), layout.captionXf, ColumnCaptions().at(layout.exported[c]));
        ++row;
    }
    // Starts at the dataset's current record; nothing here moves it to the first.
    while (!data.Eof()) {
        for (qsizetype c = 0; c < layout.exported.size(); ++c)
            WriteCell(row, int(c), data.Field(layout.exported[c]));
        ++row;
        // Reported before Next, while RecNo still belongs to the row just written.
        DoRecordExported(data.RecNo());
        data.Next();
        // This early return writes no footer, widths or end record; DoStopExport supplies the last
        // two.
        if (StopAfterRow()) {
            out_->Flush();
            out_.reset();
            return false;
        }
    }
    for (const QString &line : Footer())
        WriteLabel(row++, 0, 0, line);
    WriteColumnWidths(false);
    WriteRecord(XlsEof, QByteArray());
    out_->Flush();
    out_.reset();
    return true;
}

void TVExcelExport::WriteCell(int row, int column, const IExportField &field)
{
    const TFieldType type = field.DataType();
    const bool isDate = type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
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
    if (field.IsNull())
        made.clear();
    else if (type == TFieldType::ftBoolean)
        made = field.AsBoolean() ? Formats().BooleanTrue() : Formats().BooleanFalse();
    else if (isDate)
        made = field.AsDateTime().toString(dateFormat);
    else
        made = field.AsString().trimmed().left(XlsMaxText);
    // made keeps the text as it was before DoGetExportText, so that a changed date can be told
    // from an untouched one below.
    QString text = made;
    DoGetExportText(field, text);

    const int ownXf = layout_->ownXf.at(layout_->exported.at(column));
    // A field's own format takes precedence over the one for its type.
    const auto number = [&](double value, int xf) {
        QByteArray data = XlsCellStart(row, column, ownXf >= 0 ? ownXf : xf);
        // The double's bit pattern goes out unchanged, low byte first on any host.
        const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(value));
        data.append(reinterpret_cast<const char *>(&bits), 8);
        WriteRecord(XlsNumber, data);
    };
    const auto label = [&] { WriteLabel(row, column, ownXf >= 0 ? ownXf : 0, text); };

    // Null comes before the conversions, since its empty text would fail as a number.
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
            XlsConversionError(text, "integer value");
        // The integer record holds an unsigned 16-bit value. Others, such as -5 or 70000, are
        // written as doubles with XF 0 unless the field has its own.
        if (value >= 0 && value <= 65535) {
            QByteArray data = XlsCellStart(row, column, ownXf >= 0 ? ownXf : integerXf);
            XlsPut16(data, int(value));
            WriteRecord(XlsInteger, data);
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
            XlsConversionError(text, "floating point value");
        number(value, type == TFieldType::ftCurrency ? integerXf + 5 : integerXf + 1);
        return;
    }
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        QDate date;
        QTime time;
        // Untouched text takes the field's value directly, so parts the format does not show, such
        // as seconds, are not lost. Only changed text is parsed, and it must match dateFormat.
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
        if (text != made && !ok) {
            XlsConversionError(text, type == TFieldType::ftDate   ? "date"
                                     : type == TFieldType::ftTime ? "time"
                                                                  : "date and time");
        }
        // These follow the order of the default formats in WriteExport: with integerXf 4, a date
        // takes XF 6.
        const int offset = type == TFieldType::ftDate ? 2 : type == TFieldType::ftTime ? 3 : 4;
        number(XlsDayNumber(date, time), integerXf + offset);
        return;
    }
    default:
        label();
        return;
    }
}

// byCaption takes the caption's length alone. Otherwise string fields use their display width and
// others at least 12 characters. A width set for the field's DisplayName overrides both.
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
        for (const QString &value : NamedValues(columnsWidth_, {field.DisplayName()})) {
            bool ok = false;
            const int chars = value.toInt(&ok);
            // Entries that are not whole numbers are ignored; of several valid ones the last
            // counts.
            if (ok)
                width = chars;
        }
        // The record holds 1/256 of a character in 16 bits.
        width = qBound(0, width, 255);
        QByteArray record;
        // First and last column of the range the width applies to, here the same one.
        record.append(char(c));
        record.append(char(c));
        XlsPut16(record, width * 256);
        WriteRecord(XlsColWidth, record);
    }
}

// Closes the sheet of a stopped export. It writes through out_ and reads layout_, so it has to run
// before WriteExport resets the stream.
void TVExcelExport::DoStopExport()
{
    WriteColumnWidths(true);
    WriteRecord(XlsEof, QByteArray());
    TVExport::DoStopExport();
}

} // namespace Zandrel
