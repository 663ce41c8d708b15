#pragma once
// The report module's user datasets: one per report section, over the
// section's cursor, which is what the report renderer reads rows and values
// through. A section without a cursor is an empty dataset.

#include <QString>
#include <QStringList>
#include <QVariant>

class TCustomFastExport;
class TFastExportersList;

class TReportDataset
{
public:
    TReportDataset(int section, TFastExportersList &cursors) : section_(section), cursors_(&cursors) {}

    int Section() const { return section_; }
    // The cursor's field names, taken before every preparation.
    QStringList FieldNames;
    void FillFieldNames();

    void DS_First();
    void DS_Next();
    void DS_Prior();
    bool DS_CheckEOF() const;
    // Empty when the section has no cursor or the field no value.
    QVariant DS_GetValue(const QString &fieldName) const;

private:
    TCustomFastExport *Cursor() const;

    int section_;
    TFastExportersList *cursors_;
};
