#pragma once
// The plain-text table files: fixed-width or tab-separated text, CSV, DIF
// and SYLK, one kind per export. Lines end with CR LF. Text and CSV follow
// the encoding rule of the text files (Windows-1252 while every character
// fits, else UTF-8 behind a mark); DIF and SYLK fix an 8-bit layout and stay
// Windows-1252.
//
// What other programs need to read the files back is kept: a CSV cell that
// holds the separator, a quote or a line break is quoted; DIF and SYLK end a
// value at its line's end, so a line break in a value is written as a blank
// (also in the text kinds, where it would break the row); DIF doubles the
// quotes in a text, writes only plain numbers as numbers and ends its DATA
// header item with the string line every header item has; SYLK doubles a
// ";" in a text.

#include "exchange/tables/ExportStream.h"
#include "exchange/tables/VBaseExport.h"

#include <QChar>
#include <QList>
#include <QStringList>

#include <memory>

namespace Zandrel {

enum class TASCIIExportType { etTxt, etCSV, etDIF, etSYLK };

// The fixed-width text's columns: "caption=width" minimum widths (used when
// AutoCalc is off), and the blanks between columns; Spacing 0 writes a TAB
// after every cell instead.
class TTxtOptions
{
public:
    QStringList ColumnsWidth() const { return columnsWidth_; }
    void SetColumnsWidth(const QStringList &lines) { columnsWidth_ = lines; }
    bool AutoCalc() const { return autoCalc_; }
    void SetAutoCalc(bool autoCalc) { autoCalc_ = autoCalc; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing) { spacing_ = spacing; }
    void Assign(const TTxtOptions &other) { *this = other; }

private:
    QStringList columnsWidth_;
    bool autoCalc_ = true;
    int spacing_ = 1;
};

class TVASCIIExport : public TVExport
{
public:
    TVASCIIExport();
    ~TVASCIIExport() override;

    TASCIIExportType ExportType() const { return exportType_; }
    void SetExportType(TASCIIExportType type) { exportType_ = type; }
    QChar CSVComma() const { return csvComma_; }
    void SetCSVComma(QChar comma) { csvComma_ = comma; }
    TTxtOptions &TxtOptions() { return txtOptions_; }

    // Fired per row by the passes that read the table before writing it
    // (the text's column widths, DIF's row count).
    TRecordEvent OnRecordFetched;

    // CSV: the text quoted, its quotes doubled. The other kinds: unchanged.
    QString EncodeText(const QString &text) const override;

protected:
    bool WriteExport(QIODevice &device) override;
    void DoStopExport() override;

private:
    bool WriteText(QIODevice &device);
    bool WriteCSV(QIODevice &device);
    bool WriteDIF(QIODevice &device);
    bool WriteSYLK(QIODevice &device);

    // The cell's text: the formats, then (CSV strings) EncodeText, then the
    // text event.
    QString CellText(const IExportField &field, bool encode);
    QList<int> ExportedFieldIndexes() const;
    // After a row: the record event, the next row, the stop test; false
    // when the export stops.
    bool NextRow();
    void WriteTextPreamble();
    void WriteTextCell(const QString &text, int width);

    TASCIIExportType exportType_ = TASCIIExportType::etTxt;
    QChar csvComma_ = QLatin1Char(';');
    TTxtOptions txtOptions_;
    std::unique_ptr<TVExportStream> out_;
    bool tablePhase_ = false;
};

} // namespace Zandrel
