/*
 * Passes a report section's row calls to that section's cursor, looked up again at each call
 * rather than kept, so that without a cursor moves do nothing and the end is reached at once.
 */
#include "shell/reports/ReportDataset.h"

#include "exchange/reports/FastExporter.h"

IReportRows::~IReportRows() = default;

TCustomFastExport *TReportDataset::Cursor() const
{
    return cursors_->FindBySection(section_);
}

void TReportDataset::FillFieldNames()
{
    FieldNames.clear();
    if (const TCustomFastExport *cursor = Cursor())
        cursor->GetFieldNames(FieldNames);
}

void TReportDataset::DS_First()
{
    if (TCustomFastExport *cursor = Cursor())
        cursor->First();
}

void TReportDataset::DS_Next()
{
    if (TCustomFastExport *cursor = Cursor())
        cursor->Next();
}

void TReportDataset::DS_Prior()
{
    if (TCustomFastExport *cursor = Cursor())
        cursor->Prev();
}

bool TReportDataset::DS_CheckEOF() const
{
    const TCustomFastExport *cursor = Cursor();
    return !cursor || cursor->IsEof();
}

QVariant TReportDataset::DS_GetValue(const QString &fieldName) const
{
    // Starts as empty text, not an invalid value, so a section without a cursor still yields a
    // string.
    QVariant value = QString();
    if (const TCustomFastExport *cursor = Cursor())
        cursor->GetValueByName(fieldName, value);
    return value;
}
