#pragma once
// The windows' in-memory table behind IExportDataset: typed fields with
// labels and a visible flag, rows of values that may be null, and a current
// row. A window defines the fields, appends its rows and hands the table to
// an exporter, which only reads it.
//
// Values are kept in the field's own type: a text is cut to the field's
// size, a number out of the type's range or a text that is no date is
// refused, so what an exporter reads is always a value of the field's kind.

#include "exchange/tables/ExportDataset.h"

#include <QList>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <vector>

namespace Zandrel {

class TMemoryData;

class TMemoryField final : public IExportField
{
public:
    TMemoryField(const TMemoryData &table, int index, const QString &name, TFieldType type, int size);

    void SetDisplayLabel(const QString &label) { label_ = label; }
    void SetVisible(bool visible) { visible_ = visible; }
    int Index() const { return index_; }
    // The declared size: characters of a text field, 0 for the other kinds.
    int Size() const { return size_; }

    QString FieldName() const override { return name_; }
    QString DisplayLabel() const override { return label_; }
    QString DisplayName() const override { return label_.isEmpty() ? name_ : label_; }
    TFieldType DataType() const override { return type_; }
    QString ClassName() const override;
    int DataSize() const override;
    int DisplayWidth() const override;
    bool Visible() const override { return visible_; }
    bool IsBlob() const override { return IsBlobType(type_); }

    bool IsNull() const override { return !Value().isValid(); }
    QString AsString() const override;
    qint64 AsInteger() const override;
    double AsFloat() const override;
    double AsCurrency() const override { return AsFloat(); }
    QDateTime AsDateTime() const override;
    bool AsBoolean() const override;

    // `value` in the field's own type; invalid when it has none (the value
    // then is refused and the cell stays as it was).
    QVariant Converted(const QVariant &value) const;

private:
    const QVariant &Value() const;

    const TMemoryData &table_;
    int index_;
    QString name_;
    QString label_;
    TFieldType type_;
    int size_;
    bool visible_ = true;
};

class TMemoryData final : public IExportDataset
{
public:
    TMemoryData() = default;
    TMemoryData(const TMemoryData &) = delete;
    TMemoryData &operator=(const TMemoryData &) = delete;

    // A text field (ftString, ftWideString) holds up to `size` characters;
    // other kinds ignore it. A field added to rows is null in them. The
    // field lives as long as the table.
    TMemoryField &AddField(const QString &name, TFieldType type, int size = 0);
    TMemoryField &FieldAt(int index) { return *fields_.at(std::size_t(index)); }

    // Opens the table for reading; a table is active from its first row or
    // once opened.
    void Open() { active_ = true; }
    void Close() { active_ = false; }
    // Removes every row.
    void EmptyTable();

    // A new row of null values at the end, which becomes the current row.
    void Append();
    // Sets a value of the current row; false (the cell unchanged) when the
    // value does not convert to the field's kind or there is no current row.
    // An invalid QVariant makes the cell null.
    bool SetValue(int field, const QVariant &value);
    bool SetValue(const QString &fieldName, const QVariant &value);
    // A row of `values` (one per field, in the fields' order) as SetValue
    // keeps them: each converted to its field's kind, null where it does
    // not convert or is missing. Reads the fields only, so threads may make
    // rows side by side while the table is not changed.
    QList<QVariant> ConvertedRow(QList<QVariant> values) const;
    // A new row of `cells` as ConvertedRow made them at the end, which
    // becomes the current row.
    void AppendRow(QList<QVariant> cells);
    void Reserve(int rows) { rows_.reserve(std::size_t(std::max(rows, 0))); }
    int RecordCount() const { return int(rows_.size()); }

    int FieldCount() const override { return int(fields_.size()); }
    const IExportField &Field(int index) const override { return *fields_.at(std::size_t(index)); }
    const IExportField *FindField(const QString &name) const override;
    bool Active() const override { return active_; }
    void First() override { current_ = 0; }
    void Next() override;
    bool Eof() const override { return current_ >= RecordCount(); }
    int RecNo() const override;

private:
    friend class TMemoryField;
    const QVariant &Cell(int field) const;

    std::vector<std::unique_ptr<TMemoryField>> fields_;
    std::vector<QList<QVariant>> rows_;
    int current_ = 0;
    bool active_ = false;
};

} // namespace Zandrel
