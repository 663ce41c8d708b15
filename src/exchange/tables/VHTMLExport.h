#pragma once
// The table as HTML pages: one table per page styled by a style sheet made
// from the options (colours from a stock template or the caller's own),
// inside the page or in a file beside it; the rows split into numbered
// pages of MaxRecords each, with an index page that links them.
//
// Every file follows the encoding rule of the text files (Windows-1252 while
// every character fits, else UTF-8 behind a mark) and says which in a
// charset line; every cell text is escaped. Each page, the style sheet and
// the index are written through an atomic save. The device form writes the
// whole table as one page.

#include "exchange/tables/ExportFont.h"
#include "exchange/tables/ExportStream.h"
#include "exchange/tables/Templates.h"
#include "exchange/tables/VBaseExport.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace Zandrel {

enum class TUsingCSS { usInternal, usExternal };
enum class THTMLAlign { haNone, haLeft, haRight, haCenter };
enum class THTMLDefaultOption { doFontName = 1, doFontSize = 2 };
Q_DECLARE_FLAGS(THTMLDefaultOptions, THTMLDefaultOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(THTMLDefaultOptions)

class TTableOptions
{
public:
    int Border = 1;
    int CellPadding = 4;
    int CellSpacing = 1;
    QStringList AdvancedAttributes; // kept for the forms; not written
    TColor HeadersRowBgColor = clWhite;
    TColor HeadersRowFontColor = clBlack;
    TColor TableBgColor = clWhite;
    TColor TableFontColor = clBlack;
    TColor OddRowBgColor = clWhite;
    // Any other colour than white draws a frame of it around the table.
    TColor BorderColor = clWhite;

    void Assign(const TTableOptions &other) { *this = other; }
};

class THTMLOptions
{
public:
    TColor BackgroundColor = clWhite;
    TColor LinkColor = clBlue;
    TColor VLinkColor = clPurple;
    TColor ALinkColor = clRed;
    QString BackgroundFileName;
    TExportFont TextFont;
    QStringList AdvancedAttributes; // kept for the forms; not written
    // A member leaves that property of the font to the browser.
    THTMLDefaultOptions DefaultOptions = THTMLDefaultOption::doFontSize;

    // Copies all but DefaultOptions.
    void Assign(const THTMLOptions &other);
};

class TVHTMLExport : public TVExport
{
public:
    using TCellParamsEvent = std::function<void(TVExport &sender, const IExportField &field, THTMLAlign &align,
                                                TExportFont &font, TColor &background)>;

    TVHTMLExport();
    ~TVHTMLExport() override;

    TUsingCSS UsingCSS() const { return usingCSS_; }
    void SetUsingCSS(TUsingCSS using_) { usingCSS_ = using_; }
    TTableOptions &TableOptions() { return tableOptions_; }
    void SetTableOptions(const TTableOptions &options) { tableOptions_.Assign(options); }
    THTMLOptions &HTMLOptions() { return htmlOptions_; }
    void SetHTMLOptions(const THTMLOptions &options) { htmlOptions_.Assign(options); }
    THTMLTemplate HTMLTemplate() const { return htmlTemplate_; }
    // A stock template copies its values into the options; htCustom
    // changes nothing.
    void SetHTMLTemplate(THTMLTemplate htmlTemplate);
    // Empty: FileName with the extension ".css", set by the first export
    // that needs it.
    QString CSSFileName() const { return cssFileName_; }
    void SetCSSFileName(const QString &fileName) { cssFileName_ = fileName; }
    // "field=alignment" lines, the field by its display name: L, Left,
    // alLeft, R, Right, alRight, C, Center, alCenter.
    QStringList ColumnsAllign() const { return columnsAllign_; }
    void SetColumnsAllign(const QStringList &lines) { columnsAllign_ = lines; }
    // Records a page; 0 writes one page (a negative count is taken as 0).
    int MaxRecords() const { return maxRecords_; }
    void SetMaxRecords(int records) { maxRecords_ = qMax(0, records); }
    bool GenerateIndex() const { return generateIndex_; }
    void SetGenerateIndex(bool generate) { generateIndex_ = generate; }
    bool BoolAsCheckBox() const { return boolAsCheckBox_; }
    void SetBoolAsCheckBox(bool checkBox) { boolAsCheckBox_ = checkBox; }

    TCellParamsEvent OnGetHTMLCellParams;

    // The file of page `page` (from 1) of a paged export: its number, two
    // digits at least, before FileName's extension.
    QString PageFileName(int page) const;

    // '"', "&", "<" and ">" as entities; a line break as "<br>".
    QString EncodeText(const QString &text) const override;

protected:
    bool WriteExport(QIODevice &device) override;
    bool WriteFiles() override;
    // Closes the page after the stopped row; no index follows.
    void DoStopExport() override;
    // Paged without an index, FileName is never written: the first page is
    // opened instead.
    QString ResultFileName() const override;

private:
    void Prepare();
    QStringList StyleLines() const;
    // The file of the external style sheet, and how a page beside FileName
    // links it.
    QString CSSPath() const;
    QString CSSLink() const;
    // The page head; the index page has no title.
    void WriteHead(bool withTitle);
    void WritePageStart();
    bool WritePageRows();
    void WritePageEnd();
    // The cell's line holding `text`, the cell's text as CellText makes it.
    QString CellLine(const IExportField &field, int fieldIndex, bool odd, const QString &text);
    QString CellText(const IExportField &field);
    void SaveFile(const QString &fileName, const std::function<void(QIODevice &)> &write);

    TUsingCSS usingCSS_ = TUsingCSS::usInternal;
    TTableOptions tableOptions_;
    THTMLOptions htmlOptions_;
    THTMLTemplate htmlTemplate_ = THTMLTemplate::htCustom;
    QString cssFileName_;
    QStringList columnsAllign_;
    int maxRecords_ = 0;
    bool generateIndex_ = false;
    bool boolAsCheckBox_ = false;

    // One export's state.
    std::unique_ptr<TVExportStream> out_;
    TTextEncoding encoding_ = TTextEncoding::Windows1252;
    QStringList styleLines_;
    QList<int> exported_;
    QList<THTMLAlign> aligns_;
    int rowsWritten_ = 0;
    bool paged_ = false;
};

} // namespace Zandrel
