#pragma once
// The table as a one-sheet workbook (.xls): fonts, page header and footer,
// number and cell formats, the header lines, a caption row, one typed row
// per record, the footer lines and the column widths; at most 255
// characters a cell.
//
// The sheet keeps the early binary record form, whose texts are
// Windows-1252 behind a code-page record (so that readers do not take the
// 8-bit labels for ASCII), while every text has a form there and its
// 16,384 rows hold the table. Otherwise it is an Excel 97 workbook (16-bit
// texts, 65,536 rows) inside a compound document, so no character is
// narrowed to "?"; a table longer than that is refused before anything is
// written.
//
// Dates and times are read back from their cell text with the format that
// wrote it, never with the desktop's locale, so an export never depends on
// the machine it runs on.

#include "exchange/tables/ExportFont.h"
#include "exchange/tables/ExportStream.h"
#include "exchange/tables/VBaseExport.h"
#include "exchange/tables/XlsRecords.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace Zandrel {

class TCompoundFileWriter;

enum class TExcelColor { eclDefault, eclBlack, eclRed, eclGreen, eclBlue, eclYellow, eclCyan, eclMagenta, eclWhite };

// The name a number format gives the colour ("Red"); empty for eclDefault.
QString ExcelColorName(TExcelColor color);

class TExcelOptions
{
public:
    TExcelOptions();

    QString PageHeader() const { return pageHeader_; }
    void SetPageHeader(const QString &text) { pageHeader_ = text; }
    QString PageFooter() const { return pageFooter_; }
    void SetPageFooter(const QString &text) { pageFooter_ = text; }
    TExportFont DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(const TExportFont &font) { defaultFont_ = font; }
    // Setting the font also takes its colour as the caption colour when it
    // is one of TExcelColor's, else eclDefault.
    TExportFont RowHeaderFont() const { return rowHeaderFont_; }
    void SetRowHeaderFont(const TExportFont &font);
    // Setting a colour other than eclDefault also colours the caption font.
    TExcelColor RowHeaderFontColor() const { return rowHeaderFontColor_; }
    void SetRowHeaderFontColor(TExcelColor color);

    // Copies the page texts and both fonts.
    void Assign(const TExcelOptions &other);

private:
    QString pageHeader_;
    QString pageFooter_;
    TExportFont defaultFont_;
    TExportFont rowHeaderFont_;
    TExcelColor rowHeaderFontColor_ = TExcelColor::eclDefault;
};

class TVExcelExport : public TVExport
{
public:
    TVExcelExport();
    ~TVExcelExport() override;

    TExcelOptions &ExcelOptions() { return excelOptions_; }
    void SetExcelOptions(const TExcelOptions &options) { excelOptions_.Assign(options); }
    // "field=width" lines, the field by its display name or its field
    // name, the width in characters; the last line naming a column wins.
    QStringList ColumnsWidth() const { return columnsWidth_; }
    void SetColumnsWidth(const QStringList &lines) { columnsWidth_ = lines; }

protected:
    bool WriteExport(QIODevice &device) override;
    // Ends the sheet after the stopped row: the widths by the captions and
    // the end record; no footer lines.
    void DoStopExport() override;

private:
    struct Layout;

    // The form that keeps every text and row of the export (the exported
    // fields are dataset indexes); raises TExportError when none does.
    TXlsForm ChooseForm(const QList<int> &exported);
    // A cell's text: `made` as the export's formats make it, the result
    // after the text event.
    QString CellText(const IExportField &field, QString &made);
    void Write(const QByteArray &records);
    void WriteLabel(int row, int column, int xf, const QString &text);
    void WriteCell(int row, int column, const IExportField &field);
    void WriteColumnWidths(bool byCaption);
    // Closes the container (97 form) and hands the bytes to the device.
    void FinishFile();

    TExcelOptions excelOptions_;
    QStringList columnsWidth_;
    std::unique_ptr<TVExportStream> out_;
    std::unique_ptr<TCompoundFileWriter> container_;
    std::unique_ptr<Layout> layout_;
    int sheetRows_ = 0;
    // The texts longer than a label holds, in the order first met, for the
    // 97 form's shared-string table.
    QStringList longTexts_;
};

} // namespace Zandrel
