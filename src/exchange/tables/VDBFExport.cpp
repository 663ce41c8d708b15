/*
 * Writes a dataset as a dBASE III table in one pass over its rows. TVDBFExport picks the fields
 * and hands their columns to TDBF, which must know them all before WriteHeader, since the header
 * holds the record length and the descriptors. Each row is then a flag byte and one fixed-width
 * value per column, made by FieldBytes. The list of written columns and TDBF's field list run in
 * step, so position n means the same column in both. Finish comes last, when the record count is
 * known.
 */
#include "exchange/tables/VDBFExport.h"


#include <QtEndian>

namespace Zandrel {

namespace {

constexpr int HeaderSize = 32;
constexpr int MaxTextLength = 254;
constexpr int TimeLength = 8; // "HH:MM:SS"

struct TColumnKind
{
    char type;
    int length;
    int decimals;
};

// Whole-number widths fit the longest value: "-32768" takes 6, "-2147483648" 11, "65535" 5. One
// character comes off a text's DataSize, so a string of size 21 and a wide string of size 42 both
// give C 20. A tiny size can give 0 or less, which WriteExport takes as no column.
TColumnKind ColumnKind(const IExportField &field)
{
    switch (field.DataType()) {
    case TFieldType::ftString:
        return {'C', field.DataSize() < 256 ? field.DataSize() - 1 : MaxTextLength, 0};
    case TFieldType::ftWideString: {
        // Two bytes a character in the table; one in the file's code page.
        const int characters = field.DataSize() / 2 - 1;
        return {'C', characters < MaxTextLength ? characters : MaxTextLength, 0};
    }
    case TFieldType::ftSmallint:
        return {'N', 6, 0};
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
        return {'N', 11, 0};
    case TFieldType::ftWord:
        return {'N', 5, 0};
    case TFieldType::ftBoolean:
        return {'L', 1, 0};
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return {'N', 15, 4};
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return {'D', 8, 0};
    default:
        return {'C', 10, 0};
    }
}

// The types to which ColumnKind gives decimals; only their numbers may be rounded to fit a column.
bool IsDecimalType(TFieldType type)
{
    return type == TFieldType::ftFloat || type == TFieldType::ftCurrency || type == TFieldType::ftBCD;
}

// Digits with an optional sign and decimal point: what a dBASE number holds.
bool IsPlainNumber(const QString &text)
{
    qsizetype at = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        // isDigit also accepts the digits of other scripts, which the range check keeps out.
        if (c.isDigit() && c.unicode() < 0x80)
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    // A lone "-" or "." gets this far without a digit and is refused.
    return digits;
}

QByteArray LittleEndian16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(quint16(value), bytes.data());
    return bytes;
}

QByteArray LittleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

// Offsets start at 0 behind the flag byte and run on without gaps: columns of 20, 11 and 8 bytes
// lie at 0, 20 and 31.
void TDBF::AddField(const QString &name, char type, int length, int decimals)
{
    const int offset = fields_.isEmpty() ? 0 : fields_.last().offset + fields_.last().length;
    // Cut after narrowing, so the limit counts bytes; ten at most leave a zero byte behind the
    // name in its descriptor.
    fields_.append({Narrow(name.toUpper()).left(10), type, offset, length, decimals});
}

int TDBF::RecordLength() const
{
    // The 1 is the flag byte: columns of 20, 11 and 8 bytes make a record of 40.
    return 1 + (fields_.isEmpty() ? 0 : fields_.last().offset + fields_.last().length);
}

void TDBF::WriteHeader(const QDate &date)
{
    QByteArray header(HeaderSize, '\0');
    header[0] = 3;
    header[1] = char((date.year() - 1900) & 0xFF);
    header[2] = char(date.month());
    header[3] = char(date.day());
    // The header's full length, where the records begin: three fields give 32 * 4 + 1 = 129, the
    // last 1 being the end byte. Bytes 4 to 7 stay zero until Finish fills in the count.
    header.replace(8, 2, LittleEndian16(HeaderSize * (int(fields_.size()) + 1) + 1));
    header.replace(10, 2, LittleEndian16(RecordLength()));
    WriteBytes(header);
    for (const TField &field : std::as_const(fields_)) {
        QByteArray descriptor(HeaderSize, '\0');
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = field.type;
        descriptor.replace(12, 4, LittleEndian32(quint32(field.offset)));
        descriptor[16] = char(field.length);
        descriptor[17] = char(field.decimals);
        WriteBytes(descriptor);
    }
    WriteBytes(QByteArray(1, '\x0D'));
}

void TDBF::BeginRecord()
{
    WriteBytes(QByteArray(1, ' '));
    ++records_;
}

void TDBF::Finish(bool complete)
{
    if (complete)
        WriteBytes(QByteArray(1, '\x1A'));
    // Done for a stopped export too, so the header counts the rows that were written.
    WriteAt(4, LittleEndian32(records_));
}

TVDBFExport::TVDBFExport() = default;
TVDBFExport::~TVDBFExport() = default;

// Whatever the value, the result has exactly the column's length; a shorter or longer one would
// shift every later field in the file.
QByteArray TVDBFExport::FieldBytes(const IExportField &field, const TDBF::TField &column, bool timeOfDay,
                                   TDBF &dbf) const
{
    const QByteArray blank(column.length, ' ');
    const QString text = field.IsNull() ? QString() : field.AsString();
    if (text.isEmpty())
        return blank;
    if (timeOfDay) {
        const QDateTime value = field.AsDateTime();
        return value.isValid() ? value.time().toString(QStringLiteral("HH:mm:ss")).toLatin1() : blank;
    }
    switch (column.type) {
    case 'C':
        return dbf.Narrow(text).left(column.length).leftJustified(column.length, ' ');
    case 'D': {
        const QDateTime value = field.AsDateTime();
        return value.isValid() ? value.date().toString(QStringLiteral("yyyyMMdd")).toLatin1() : blank;
    }
    case 'L': {
        const QString upper = text.toUpper();
        if (upper.contains(QLatin1String("TRUE")))
            return QByteArray("T");
        return upper.contains(QLatin1String("FALSE")) ? QByteArray("F") : blank;
    }
    default: {
        // A number cut to its field would be another number, and dBASE reads
        // no exponent: the shortest text first, then one with the field's
        // decimals, else blanks.
        QString number = text;
        // With 15 places and 4 decimals, "0.12345678901234567" becomes "0.1235" and "1.5E3"
        // becomes "1500.0000". A whole number is never rewritten, and "1E20" is still too wide
        // after it, so that field goes blank.
        if ((number.size() > column.length || !IsPlainNumber(number)) && IsDecimalType(field.DataType()))
            number = QString::number(field.AsFloat(), 'f', column.decimals);
        if (number.size() > column.length || !IsPlainNumber(number))
            return blank;
        return number.toLatin1().rightJustified(column.length, ' ');
    }
    }
}

bool TVDBFExport::WriteExport(QIODevice &device)
{
    IExportDataset &table = *Dataset();
    TDBF dbf(device);
    QList<TColumn> written;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const IExportField &field = table.Field(i);
        if (!IsFieldExported(field) || field.IsBlob())
            continue;
        const TColumnKind kind = ColumnKind(field);
        // A field without bytes has no place in a record.
        if (kind.length <= 0)
            continue;
        dbf.AddField(field.FieldName(), kind.type, kind.length, kind.decimals);
        // Each AddField needs its own entry here, or the row loop would pair values with the wrong
        // columns.
        written.append({i, false});
        if (field.DataType() == TFieldType::ftDateTime) {
            // Eight letters and "_T" just fill the ten bytes of a name: "CREATEDATE" gets
            // "CREATEDA_T" beside it.
            dbf.AddField(field.FieldName().left(8) + QStringLiteral("_T"), 'C', TimeLength, 0);
            written.append({i, true});
        }
    }
    dbf.WriteHeader(exportDate_.isValid() ? exportDate_ : QDate::currentDate());
    bool finished = true;
    while (!table.Eof()) {
        dbf.BeginRecord();
        for (qsizetype n = 0; n < written.size(); ++n) {
            const TColumn &column = written[n];
            dbf.WriteField(FieldBytes(table.Field(column.field), dbf.Fields().at(n), column.timeOfDay, dbf));
        }
        table.Next();
        DoRecordExported(table.RecNo());
        if (StopAfterRow()) {
            finished = false;
            break;
        }
    }
    dbf.Finish(finished);
    dbf.Flush();
    AddUnkeptTexts(dbf.NarrowedTexts());
    return finished;
}

} // namespace Zandrel
