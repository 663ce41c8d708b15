/*
 * Stores table rows as lists of QVariant and reads them through one shared position, current_. A
 * write goes from SetValue to the field's Converted and then into the cell; a read goes from a
 * field's As... method through Value to Cell, which picks the current row. An invalid QVariant
 * stands for null, and the end is reached when current_ equals the number of rows. Bulk loading
 * splits the write: ConvertedRow makes a row without changing the table, AppendRow stores it.
 */
#include "exchange/tables/MemoryData.h"

#include "link/core/Converters.h"

#include <QDate>
#include <QTime>

#include <limits>

namespace Zandrel {

namespace {

// The day a time of day stands on when it is read as a date-time.
const QDate TimeOnlyDay(1899, 12, 30);

bool IsTextType(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftWideString;
}

bool IsIntegerType(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
        return true;
    default:
        return false;
    }
}

// The values a field of an integer kind holds.
std::pair<qint64, qint64> IntegerRange(TFieldType type)
{
    switch (type) {
    case TFieldType::ftSmallint:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case TFieldType::ftWord:
        return {0, std::numeric_limits<quint16>::max()};
    case TFieldType::ftLargeint:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    default:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

QVariant ConvertedTo(const QVariant &value, QMetaType type)
{
    QVariant converted = value;
    // A failed convert leaves a variant of the target type that still counts as valid, so the
    // failure is turned into an invalid one, which callers read as a refusal.
    if (!converted.convert(type))
        return QVariant();
    return converted;
}

} // namespace

// The field holds a reference to its table and reads through it, so the table must outlive it. A
// negative size counts as 0.
TMemoryField::TMemoryField(const TMemoryData &table, int index, const QString &name, TFieldType type, int size)
    : table_(table), index_(index), name_(name), type_(type), size_(IsTextType(type) ? qMax(size, 0) : 0)
{
}

QString TMemoryField::ClassName() const
{
    switch (type_) {
    case TFieldType::ftString: return QStringLiteral("TStringField");
    case TFieldType::ftWideString: return QStringLiteral("TWideStringField");
    case TFieldType::ftSmallint: return QStringLiteral("TSmallintField");
    case TFieldType::ftInteger: return QStringLiteral("TIntegerField");
    case TFieldType::ftWord: return QStringLiteral("TWordField");
    case TFieldType::ftAutoInc: return QStringLiteral("TAutoIncField");
    case TFieldType::ftLargeint: return QStringLiteral("TLargeintField");
    case TFieldType::ftBoolean: return QStringLiteral("TBooleanField");
    case TFieldType::ftFloat: return QStringLiteral("TFloatField");
    case TFieldType::ftCurrency: return QStringLiteral("TCurrencyField");
    case TFieldType::ftDate: return QStringLiteral("TDateField");
    case TFieldType::ftTime: return QStringLiteral("TTimeField");
    case TFieldType::ftDateTime: return QStringLiteral("TDateTimeField");
    case TFieldType::ftMemo: return QStringLiteral("TMemoField");
    case TFieldType::ftBlob: return QStringLiteral("TBlobField");
    case TFieldType::ftGraphic: return QStringLiteral("TGraphicField");
    case TFieldType::ftVarBytes: return QStringLiteral("TVarBytesField");
    default: return QStringLiteral("TField");
    }
}

// Text kinds count one character beyond the declared size, two bytes each when wide: size 10 gives
// 11 for ftString and 22 for ftWideString. The text export takes this number as a string column's
// width, so a change here moves its columns.
int TMemoryField::DataSize() const
{
    switch (type_) {
    case TFieldType::ftString: return size_ + 1;
    case TFieldType::ftWideString: return (size_ + 1) * 2;
    case TFieldType::ftSmallint:
    case TFieldType::ftWord:
    case TFieldType::ftBoolean: return 2;
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc:
    case TFieldType::ftDate:
    case TFieldType::ftTime: return 4;
    default: return 8;
    }
}

// Whole numbers get room for their longest text: -32768 takes 6 characters and -2147483648 takes
// 11. Kinds without a case get a flat 10.
int TMemoryField::DisplayWidth() const
{
    switch (type_) {
    case TFieldType::ftString:
    case TFieldType::ftWideString: return size_;
    case TFieldType::ftSmallint: return 6;
    case TFieldType::ftWord: return 5;
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return 11;
    case TFieldType::ftLargeint: return 20;
    case TFieldType::ftBoolean: return 5;
    case TFieldType::ftDate: return 10;
    case TFieldType::ftTime: return 8;
    case TFieldType::ftDateTime: return 19;
    default: return 10;
    }
}

const QVariant &TMemoryField::Value() const
{
    return table_.Cell(index_);
}

QString TMemoryField::AsString() const
{
    const QVariant &value = Value();
    if (!value.isValid())
        return QString();
    switch (type_) {
    case TFieldType::ftBoolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        return FloatToDecimalText(value.toDouble());
    case TFieldType::ftDate:
        return value.toDate().toString(Qt::ISODate);
    case TFieldType::ftTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case TFieldType::ftDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftVarBytes:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

// Rounds floating kinds to the nearest whole number, 2.6 to 3. A null cell gives 0, so only IsNull
// tells it from a stored zero.
qint64 TMemoryField::AsInteger() const
{
    const QVariant &value = Value();
    if (type_ == TFieldType::ftFloat || type_ == TFieldType::ftCurrency)
        return qRound64(value.toDouble());
    return value.toLongLong();
}

double TMemoryField::AsFloat() const
{
    const QVariant &value = Value();
    if (IsTextType(type_) || type_ == TFieldType::ftMemo)
        return DecimalTextToFloat(value.toString());
    return value.toDouble();
}

QDateTime TMemoryField::AsDateTime() const
{
    const QVariant &value = Value();
    // A date or a time of the table is a wall-clock value of no zone: read
    // as one in UTC, it is neither moved by a daylight-saving gap nor looks
    // up the system's zone for every cell.
    switch (type_) {
    case TFieldType::ftDate:
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    case TFieldType::ftTime:
        return QDateTime(TimeOnlyDay, value.toTime(), Qt::UTC);
    case TFieldType::ftDateTime:
        // Returned as stored, with the time zone it came with.
        return value.toDateTime();
    default:
        return QDateTime::fromString(value.toString(), Qt::ISODate);
    }
}

bool TMemoryField::AsBoolean() const
{
    const QVariant &value = Value();
    // Text is true only when it spells True, in any case; 1 or yes read as false.
    if (IsTextType(type_) || type_ == TFieldType::ftMemo)
        return value.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

// Tries text first, then integers, then the rest by kind. It touches no cell; an invalid result
// makes SetValue keep the old value and ConvertedRow store null.
QVariant TMemoryField::Converted(const QVariant &value) const
{
    if (!value.isValid())
        return QVariant();
    // Too long a text is cut, not refused: size 5 keeps Zandr of Zandrel. Size 0 leaves an empty
    // text, which is not null.
    if (IsTextType(type_))
        return value.toString().left(size_);
    if (IsIntegerType(type_)) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        const auto [lowest, highest] = IntegerRange(type_);
        // toLongLong gives 0 on failure, which would pass the range, so ok is tested too. The
        // range is checked in 64 bits: 40000 for ftSmallint is refused, not wrapped.
        if (!ok || number < lowest || number > highest)
            return QVariant();
        return number;
    }
    switch (type_) {
    case TFieldType::ftBoolean:
        // QVariant takes nearly any non-empty text for true, even no, so only the two words
        // AsString writes are accepted.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return false;
            return QVariant();
        }
        return ConvertedTo(value, QMetaType::fromType<bool>());
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: {
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const double number = DecimalTextToFloat(value.toString(), &ok);
            return ok ? QVariant(number) : QVariant();
        }
        return ConvertedTo(value, QMetaType::fromType<double>());
    }
    case TFieldType::ftDate: {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case TFieldType::ftTime: {
        const QTime time = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case TFieldType::ftDateTime: {
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? QVariant(dateTime) : QVariant();
    }
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftVarBytes:
        return value.toByteArray();
    default:
        return value.toString();
    }
}

TMemoryField &TMemoryData::AddField(const QString &name, TFieldType type, int size)
{
    // Cells are found by the field's index without a check, so every existing row must gain a cell
    // for the new field.
    for (QList<QVariant> &row : rows_)
        row.append(QVariant());
    // FieldCount is read before the field is added and so is its index. Each field sits in its own
    // allocation, so references handed out earlier survive the growth of fields_.
    fields_.push_back(std::make_unique<TMemoryField>(*this, FieldCount(), name, type, size));
    return *fields_.back();
}

void TMemoryData::EmptyTable()
{
    rows_.clear();
    current_ = 0;
}

void TMemoryData::Append()
{
    rows_.emplace_back(FieldCount());
    current_ = RecordCount() - 1;
    active_ = true;
}

bool TMemoryData::SetValue(int field, const QVariant &value)
{
    if (Eof() || field < 0 || field >= FieldCount())
        return false;
    QVariant &cell = rows_[std::size_t(current_)][field];
    // Null is handled before Converted, whose invalid answer would otherwise look like a refusal.
    if (!value.isValid()) {
        cell = QVariant();
        return true;
    }
    const QVariant converted = fields_[std::size_t(field)]->Converted(value);
    if (!converted.isValid())
        return false;
    cell = converted;
    return true;
}

// Fits the list to the field count first: with three fields, two values get a null third, and a
// fourth value is dropped. A refused value becomes null, so unlike with SetValue nothing tells the
// caller.
QList<QVariant> TMemoryData::ConvertedRow(QList<QVariant> values) const
{
    // Converted where they are: a table of ten thousand rows is made
    // without a second list per row.
    values.resize(FieldCount());
    for (qsizetype field = 0; field < values.size(); ++field) {
        QVariant &cell = values[field];
        if (cell.isValid())
            cell = fields_[std::size_t(field)]->Converted(cell);
    }
    return values;
}

void TMemoryData::AppendRow(QList<QVariant> cells)
{
    // The cells are not converted again, so they must come from ConvertedRow for these same
    // fields; the resize only secures the row's length.
    cells.resize(FieldCount());
    rows_.push_back(std::move(cells));
    current_ = RecordCount() - 1;
    active_ = true;
}

bool TMemoryData::SetValue(const QString &fieldName, const QVariant &value)
{
    const IExportField *field = FindField(fieldName);
    return field && SetValue(static_cast<const TMemoryField *>(field)->Index(), value);
}

// Searches in the order the fields were added; of two fields with one name the first is found.
const IExportField *TMemoryData::FindField(const QString &name) const
{
    for (const auto &field : fields_) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

void TMemoryData::Next()
{
    if (!Eof())
        ++current_;
}

int TMemoryData::RecNo() const
{
    // Counts from 1 and stays on the last row's number at the end: with three rows, position 3
    // gives 3. An empty table gives 0.
    return qMin(current_ + 1, RecordCount());
}

const QVariant &TMemoryData::Cell(int field) const
{
    // Static because a reference to it is returned; past the end every field reads as null.
    static const QVariant Null;
    if (Eof())
        return Null;
    return rows_[std::size_t(current_)][field];
}

} // namespace Zandrel
