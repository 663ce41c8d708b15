#pragma once
// What the table exporters read of a window's table: its fields and their
// values at the current row, and a walk over the rows. The windows fill a
// table (TMemoryData) and hand it over; the exporters never change it.

#include <QDateTime>
#include <QString>

namespace Zandrel {

// The field kinds a table knows, in the order their numbers are stored and
// named in the XML data packet's field list.
enum class TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid,
};

// "ftString" for TFieldType::ftString; "ftUnknown" for a number out of range.
QString FieldTypeName(TFieldType type);
// Blob, memo, graphic and their kinds: exported only when asked for by name.
bool IsBlobType(TFieldType type);
// The integer, floating, currency and BCD kinds: the documents align them
// right.
bool IsNumericType(TFieldType type);

// One column of the table, read at the table's current row.
class IExportField
{
public:
    virtual ~IExportField() = default;

    virtual QString FieldName() const = 0;
    virtual QString DisplayLabel() const = 0;
    // The label when there is one, else the field name.
    virtual QString DisplayName() const = 0;
    virtual TFieldType DataType() const = 0;
    // The field object's class name ("TStringField").
    virtual QString ClassName() const = 0;
    // Bytes a value takes in the table (a text of size n: n + 1).
    virtual int DataSize() const = 0;
    // Characters the value is shown in.
    virtual int DisplayWidth() const = 0;
    virtual bool Visible() const = 0;
    virtual bool IsBlob() const = 0;

    virtual bool IsNull() const = 0;
    // The table's own text of the value: numbers with ".", dates as
    // "yyyy-MM-dd", times as "hh:mm:ss", Booleans as "True" and "False".
    virtual QString AsString() const = 0;
    virtual qint64 AsInteger() const = 0;
    virtual double AsFloat() const = 0;
    virtual double AsCurrency() const = 0;
    // Invalid when the value is no date or time.
    virtual QDateTime AsDateTime() const = 0;
    virtual bool AsBoolean() const = 0;
};

class IExportDataset
{
public:
    virtual ~IExportDataset() = default;

    virtual int FieldCount() const = 0;
    // 0 <= index < FieldCount().
    virtual const IExportField &Field(int index) const = 0;
    // The field of that name (case-insensitive); nullptr when there is none.
    virtual const IExportField *FindField(const QString &name) const = 0;

    virtual bool Active() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    // True past the last row (at once for an empty table).
    virtual bool Eof() const = 0;
    // The current row, counted from 1.
    virtual int RecNo() const = 0;
};

} // namespace Zandrel
