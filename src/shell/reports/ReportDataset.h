#pragma once
// The report module's user datasets: one per report section, over the
// section's cursor, which is what the report renderer reads rows and values
// through. A section without a cursor is an empty dataset.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TCustomFastExport;
class TFastExportersList;

// What a report band reads its rows through.
class IReportRows
{
public:
    virtual ~IReportRows();
    virtual void DS_First() = 0;
    virtual void DS_Next() = 0;
    virtual bool DS_CheckEOF() const = 0;
    virtual QVariant DS_GetValue(const QString &fieldName) const = 0;
};

class TReportDataset : public IReportRows
{
public:
    TReportDataset(int section, TFastExportersList &cursors) : section_(section), cursors_(&cursors) {}

    int Section() const { return section_; }
    // The cursor's field names, taken before every preparation.
    QStringList FieldNames;
    void FillFieldNames();

    void DS_First() override;
    void DS_Next() override;
    void DS_Prior();
    bool DS_CheckEOF() const override;
    // Empty when the section has no cursor or the field no value.
    QVariant DS_GetValue(const QString &fieldName) const override;

private:
    TCustomFastExport *Cursor() const;

    int section_;
    TFastExportersList *cursors_;
};

// A dataset a window supplies: a count of records set while the report is
// prepared, and the value of a field of the current record.
class TWindowReportDataset : public IReportRows
{
public:
    using TValue = std::function<QVariant(int record, const QString &fieldName)>;
    explicit TWindowReportDataset(TValue value) : value_(std::move(value)) {}

    int RecordCount = 1;

    void DS_First() override { record_ = 0; }
    void DS_Next() override { ++record_; }
    bool DS_CheckEOF() const override { return record_ >= RecordCount; }
    QVariant DS_GetValue(const QString &fieldName) const override
    {
        return value_ ? value_(record_, fieldName) : QVariant(QString());
    }

private:
    TValue value_;
    int record_ = 0;
};
