#pragma once
// The records of the two sheet forms the Excel writer makes: the early
// form (8-bit texts behind a code-page record, 16,384 rows) and the Excel 97
// form (16-bit texts, 65,536 rows; BIFF8, read inside a compound document).
// The writer's numbering is one for both: formats from 0 ("General") in
// the order written, cell formats (XFs) from 0; the 97 form moves both
// where that form wants them (its own formats from 164, one style XF
// before the cell XFs).

#include "exchange/tables/ExportFont.h"

#include <QByteArray>
#include <QString>

namespace Zandrel {

enum class TXlsForm { Early, Excel97 };

// The rows a sheet of `form` holds.
int XlsRowLimit(TXlsForm form);
// The most characters a label record's text holds in either form; the 97
// form keeps a longer text in its shared-string table.
constexpr int XlsMaxText = 255;

// A record: its number, its data's length and the data.
QByteArray XlsRecord(quint16 number, const QByteArray &data);

class TXlsRecords
{
public:
    explicit TXlsRecords(TXlsForm form) : form_(form) {}

    TXlsForm Form() const { return form_; }

    // The workbook's start: the early form's sheet BOF and dimensions with
    // its code page; the 97 form's workbook BOF with its (16-bit) code page.
    QByteArray Start() const;
    QByteArray Font(const TExportFont &font) const;
    // Format `index` of the writer's numbering (not 0: "General" is built in).
    QByteArray Format(int index, const QString &format) const;
    // The 97 form's style XF that every cell XF names as its parent; none
    // in the early form.
    QByteArray StyleXf() const;
    QByteArray Xf(int fontIndex, int format) const;
    // The 97 form's sheet list (the one sheet, whose BOF is at `sheetAt` of
    // the stream), the globals' end and the sheet's BOF and dimensions
    // (`rows` by `columns`); nothing in the early form.
    // `sharedStrings` (SharedStrings) goes with the globals.
    QByteArray SheetStart(quint32 sheetAt, int rows, int columns, const QByteArray &sharedStrings = {}) const;
    // The bytes SheetStart writes before the sheet's BOF.
    static int SheetListSize();
    // The page header (0x14) or footer (0x15).
    QByteArray PageText(quint16 number, const QString &text) const;
    // Raises TExportError for a row the form has no place for.
    QByteArray Label(int row, int column, int xf, const QString &text) const;
    // The 97 form's shared-string table of `texts`, in as many records as
    // its size needs (a text that passes one record's end goes on in the
    // next, as the form has it); and a cell showing the text at `index`.
    static QByteArray SharedStrings(const QStringList &texts);
    QByteArray SharedLabel(int row, int column, int xf, int index) const;
    QByteArray Number(int row, int column, int xf, double value) const;
    // 0 to 65535: the early form's INTEGER; the 97 form has none and takes
    // a NUMBER.
    QByteArray Integer(int row, int column, int xf, int value) const;
    // In characters.
    QByteArray ColumnWidth(int column, int width) const;
    QByteArray End() const;

private:
    QByteArray CellStart(int row, int column, int xf) const;
    int XfIndex(int xf) const { return form_ == TXlsForm::Excel97 ? xf + 1 : xf; }

    TXlsForm form_;
};

} // namespace Zandrel
