// The page outputs made from prepared pages: the grid of rows and columns,
// the text file and the JPEG pictures, over small pages built here.

#include "shell/reports/PageGrid.h"
#include "shell/reports/PageRenderer.h"
#include "shell/reports/PreparedHtml.h"
#include "shell/reports/PreparedPictures.h"
#include "shell/reports/PreparedRtf.h"
#include "shell/reports/PreparedSheet.h"
#include "shell/reports/PreparedText.h"

#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/LinkedTarget.h"
#include "support/FileSizeLimit.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QtEndian>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Places and sizes in millimetres, measured from the page's top left corner.
struct TExportTestItem
{
    qreal Left, Top, Width, Height;
    const char *Text;
};

// Builds an upright A4 page. The items keep the order they are given in, so a test can reach one
// by its index afterwards to set its font, colour or header mark.
TPreparedPage ExportTestPage(std::initializer_list<TExportTestItem> items)
{
    TPreparedPage page;
    page.Size = QSizeF(210, 297);
    for (const TExportTestItem &cell : items) {
        TPreparedItem item;
        item.Rect = QRectF(cell.Left, cell.Top, cell.Width, cell.Height);
        item.Text = S(cell.Text);
        page.Items.append(item);
    }
    return page;
}

TPreparedPages ExportTestPages(std::initializer_list<TPreparedPage> pages)
{
    TPreparedPages prepared;
    for (const TPreparedPage &page : pages)
        prepared.Pages.append(page);
    return prepared;
}

// The grid as "row: column=text|line, ..." lines, page by page.
QStringList GridLines(const TPageGrid &grid)
{
    QStringList lines;
    for (const TGridPage &page : grid.Pages) {
        for (const TGridRow &row : page.Rows) {
            QStringList cells;
            for (const TGridCell &cell : row.Cells)
                cells.append(QString::number(cell.Column) + QLatin1Char('=') + cell.Lines.join(QLatin1Char('|')));
            lines.append(cells.join(S(", ")));
        }
        // A mark after each page, so that the expected lists also show on which page a row stands;
        // an empty page gives the mark alone.
        lines.append(S("--"));
    }
    return lines;
}

struct TGridCase
{
    const char *Name;
    TPreparedPages Pages;
    QStringList Expected;
    // The columns of the whole document, not of a page, as the pages share one set of edges.
    int Columns;
};

void PrintTo(const TGridCase &c, std::ostream *out)
{
    *out << c.Name;
}

class PageGridMapping : public testing::TestWithParam<TGridCase>
{};

TEST_P(PageGridMapping, GroupsTextsIntoRowsAndColumns)
{
    const TGridCase &c = GetParam();
    // All pages are mapped in one call, which is how a column found on one page can number the
    // cells of another.
    const TPageGrid grid = MapPreparedGrid(c.Pages);
    EXPECT_EQ(GridLines(grid), c.Expected);
    EXPECT_EQ(grid.ColumnEdges.size(), c.Columns);
}

// The first case gives B before A, so the order must come from the positions. In the merging case
// the left edges 5 and 5.5, and 40 and 39.6, count as one each, as do the tops 20 and 20.4. On the
// second page of the shared columns B is still column 1, although nothing stands to its left
// there.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageGridMapping,
    testing::Values(
        TGridCase{"TwoCellsInARow",
                  ExportTestPages({ExportTestPage({{40, 10, 30, 5, "B"}, {5, 10, 30, 5, "A"}})}),
                  {S("0=A, 1=B"), S("--")},
                  2},
        TGridCase{"AWrappedCellKeepsItsLines",
                  ExportTestPages({ExportTestPage({{5, 10, 30, 10, "12:00\n1 min"}, {40, 10, 30, 5, "x"}})}),
                  {S("0=12:00|1 min, 1=x"), S("--")},
                  2},
        TGridCase{"EdgesHalfAMillimetreOffMerge",
                  ExportTestPages({ExportTestPage({{5, 10, 30, 5, "A"}, {40, 10, 30, 5, "B"},
                                                   {5.5, 20.4, 30, 5, "C"}, {39.6, 20, 30, 5, "D"}})}),
                  {S("0=A, 1=B"), S("0=C, 1=D"), S("--")},
                  2},
        TGridCase{"ColumnsAreSharedByThePages",
                  ExportTestPages({ExportTestPage({{5, 10, 30, 5, "A"}}), ExportTestPage({{40, 10, 30, 5, "B"}})}),
                  {S("0=A"), S("--"), S("1=B"), S("--")},
                  2},
        TGridCase{"BlankTextsMakeNoRow",
                  ExportTestPages({ExportTestPage({{5, 10, 30, 5, " "}, {5, 20, 30, 5, "A"}})}),
                  {S("0=A"), S("--")},
                  1}));

TEST(PageGridMapping, AWideItemReachesIntoTheColumnsItCovers)
{
    // The title runs from 5 to 205 across both columns, whose edges are 5 and 40.
    const TPreparedPages pages =
        ExportTestPages({ExportTestPage({{5, 0, 200, 10, "Title"}, {5, 10, 30, 5, "A"}, {40, 10, 30, 5, "B"}})});
    const TPageGrid grid = MapPreparedGrid(pages);
    ASSERT_EQ(grid.Pages.at(0).Rows.size(), 2);
    const TGridCell &title = grid.Pages.at(0).Rows.at(0).Cells.at(0);
    EXPECT_EQ(title.Column, 0);
    EXPECT_EQ(title.LastColumn, 1);
    EXPECT_DOUBLE_EQ(grid.ColumnWidth(0), 35);
    // The last column has no edge after it, so its width goes to the rightmost end of an item: 5 +
    // 200 = 205, less 40, gives 165.
    EXPECT_DOUBLE_EQ(grid.ColumnWidth(1), 165);
}

// ---- the text file ----

TEST(PreparedTextFile, ColumnsLineUpAndPagesEndInAFormFeed)
{
    const TPreparedPages pages = ExportTestPages(
        {ExportTestPage({{5, 0, 200, 10, "Calls"},
                         {5, 10, 30, 5, "No"},
                         {40, 10, 30, 5, "Number"},
                         {5, 20, 30, 5, "1"},
                         {40, 20, 30, 10, "+4930123\n(Bob)"},
                         {80, 20, 30, 5, "2 s"}}),
         ExportTestPage({{40, 10, 30, 5, "+4930456"}, {80, 10, 30, 5, "2 s"}})});
    // Column 0 is as wide as "No", two characters, and one space parts the columns. "Calls" covers
    // several columns, so it does not widen the first. The second line of a wrapped cell starts
    // under its first, and rows carry no blanks at their end. The form feed stands right before
    // the second page's first row, and none follows the last page.
    EXPECT_EQ(PreparedTextBytes(pages), QByteArray("Calls\r\n"
                                                   "No Number\r\n"
                                                   "1  +4930123 2 s\r\n"
                                                   "   (Bob)\r\n"
                                                   "\f   +4930456 2 s\r\n"));
}

TEST(PreparedTextFile, AnsiWhenEveryCharacterFitsElseUtf8WithAByteOrderMark)
{
    const QByteArray ansi = PreparedTextBytes(ExportTestPages({ExportTestPage({{5, 0, 30, 5, "Müller"}})}));
    // The ü is the single byte FC here, and no byte order mark is written, so the file is plain
    // ANSI text.
    EXPECT_EQ(ansi, QByteArray("M\xfcller\r\n"));
    const QByteArray wide = PreparedTextBytes(ExportTestPages({ExportTestPage({{5, 0, 30, 5, "Анна"}})}));
    // The Cyrillic letters have no place in the ANSI set used, so the whole text changes to UTF-8
    // and the three bytes of the mark tell a reader so.
    EXPECT_EQ(wide, QByteArray("\xef\xbb\xbf") + S("Анна\r\n").toUtf8());
}

TEST(PreparedTextFile, AFailedWriteIsAnErrorAndKeepsTheOldFile)
{
    const TPreparedPages pages = ExportTestPages({ExportTestPage({{5, 0, 30, 5, "A"}})});
    // The text to write, "A" and its line end, is longer than this limit, so the write has to fail
    // partway.
    FailDevice device(1);
    QString error;
    EXPECT_FALSE(WritePreparedText(pages, device, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir folder;
    const QString old = folder.filePath(S("calls.txt"));
    WriteFile(old, "old");
    // Pages without content are refused before the old file is touched; an empty report must not
    // replace an earlier one.
    EXPECT_FALSE(WritePreparedText(TPreparedPages(), old, &error));
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    {
        // The limit holds within these braces alone, so the checks after them read and list files
        // under normal conditions.
        const FileSizeLimit limit(1);
        EXPECT_FALSE(WritePreparedText(pages, old, &error));
    }
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    // The folder must hold the old file and nothing else: a failed write may not leave a
    // half-written file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("calls.txt")});
}

// ---- the pictures ----

// Whether anything darker than JPEG's noise on white is on the picture.
bool HasInk(const QImage &picture)
{
    // In this format a pixel is one byte, 0 for black to 255 for white, which lets the loop index
    // a line by x.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        // Fetched line by line, because an image's lines may be padded and need not follow each
        // other without a gap.
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] < 128)
                return true;
        }
    }
    return false;
}

TEST(PreparedPictureFiles, FurtherPagesTakeANumberBeforeTheExtension)
{
    // The first page keeps the name the user chose, and the count starts at 2. Only a dot in the
    // file's own name starts an extension, and only the last one: the folder "d.v" gives none, and
    // "a.b.jpg" becomes "a.b_2.jpg".
    EXPECT_EQ(PreparedPictureNames(S("/d/x.jpg"), 3), (QStringList{S("/d/x.jpg"), S("/d/x_2.jpg"), S("/d/x_3.jpg")}));
    EXPECT_EQ(PreparedPictureNames(S("/d.v/x"), 2), (QStringList{S("/d.v/x"), S("/d.v/x_2")}));
    EXPECT_EQ(PreparedPictureNames(S("/d/a.b.jpg"), 2), (QStringList{S("/d/a.b.jpg"), S("/d/a.b_2.jpg")}));
    EXPECT_TRUE(PreparedPictureNames(S("/d/x.jpg"), 0).isEmpty());
}

TEST(PreparedPictureFiles, TwoPagesGiveTwoPicturesOfThePageSize)
{
    QTemporaryDir folder;
    TPreparedPages pages = ExportTestPages({ExportTestPage({{5, 0, 30, 5, "A"}}), ExportTestPage({})});
    // The second page lies on its side, so that each picture must take its size from its own page
    // and not from the first.
    pages.Pages[1].Size = QSizeF(297, 210);
    QString error;
    ASSERT_TRUE(WritePreparedPictures(pages, folder.filePath(S("x.jpg")), &error)) << error.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{S("x.jpg"), S("x_2.jpg")}));
    const QImage first(folder.filePath(S("x.jpg")), "jpeg");
    const QImage second(folder.filePath(S("x_2.jpg")), "jpeg");
    // 210 mm at 96 dots an inch are 210 / 25.4 * 96 = 793.7, rounded to 794, and 297 mm give
    // 1122.5, rounded to 1123.
    EXPECT_EQ(first.size(), QSize(794, 1123));
    EXPECT_EQ(second.size(), QSize(1123, 794));
    EXPECT_TRUE(HasInk(first)) << "the text is drawn";
    // The empty page is the counter-check: it shows that HasInk does not take a blank white
    // picture for a drawn one.
    EXPECT_FALSE(HasInk(second));
}

TEST(PreparedPictureFiles, AFailureOnALaterPageChangesNoFile)
{
    QTemporaryDir folder;
    // A short first page and a full second one, so the cap lets only the
    // first through.
    TPreparedPage busy = ExportTestPage({});
    // Fifty lines of text, 5 mm apart, fill 250 of the page's 297 mm and make its picture far
    // larger than that of the empty first page.
    for (int row = 0; row < 50; ++row)
        busy.Items.append(ExportTestPage({{5, 5.0 * row, 200, 5, "+4930123 Анна Петрова 12:00 29 February 2024"}}).Items);
    const TPreparedPages pages = ExportTestPages({ExportTestPage({}), busy});
    QBuffer firstPicture;
    firstPicture.open(QIODevice::WriteOnly);
    // The first page is written to memory to learn its size, from which the limit is set; a fixed
    // number would depend on the JPEG library in use.
    ASSERT_TRUE(WritePreparedPicture(pages.Pages.at(0), firstPicture, nullptr));

    const QString old = folder.filePath(S("x.jpg"));
    WriteFile(old, "old");
    QString error;
    {
        // The limit counts for each file: the first picture fits with 512 bytes to spare, and the
        // second does not.
        const FileSizeLimit limit(firstPicture.size() + 512);
        EXPECT_FALSE(WritePreparedPictures(pages, old, &error));
    }
    // The message names the picture that failed, which is not the name the user typed.
    EXPECT_TRUE(error.contains(S("x_2.jpg"))) << error.toStdString();
    // The first picture was finished when the second failed, yet the old x.jpg is still there. So
    // the pictures may take their places only after all of them are written.
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("x.jpg")});
}

TEST(PreparedPictureFiles, APageThatCannotBeRenamedIntoPlaceLeavesNoNewPicture)
{
    QTemporaryDir folder;
    // A folder of the second page's name: its picture cannot take its place.
    ASSERT_TRUE(QDir(folder.path()).mkdir(S("x_2.jpg")));
    const TPreparedPages pages = ExportTestPages({ExportTestPage({}), ExportTestPage({})});
    QString error;
    EXPECT_FALSE(WritePreparedPictures(pages, folder.filePath(S("x.jpg")), &error));
    EXPECT_FALSE(error.isEmpty());
    // Both pictures could be written, and the failure comes while they are put in place. The first
    // must then be taken away again; the listing leaves out the folder, so nothing at all may
    // remain.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST(PreparedPictureFiles, ADeviceThatFailsIsAnError)
{
    const TPreparedPage page = ExportTestPage({{5, 0, 30, 5, "A"}});
    // 0 fails at the first byte, and 100 after part of the picture has gone through; both must be
    // reported, the second even though writing had begun well.
    for (const qint64 limit : {qint64(0), qint64(100)}) {
        FailDevice device(limit);
        QString error;
        EXPECT_FALSE(WritePreparedPicture(page, device, &error)) << limit;
        EXPECT_FALSE(error.isEmpty()) << limit;
    }
    QString error;
    EXPECT_FALSE(WritePreparedPictures(TPreparedPages(), S("/nonexistent/x.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// ---- the HTML file ----

// The table rows of an HTML file, one a line.
QStringList HtmlRows(const QByteArray &html)
{
    QStringList rows;
    // Relies on the writer putting each table row on a line of its own, ended by a carriage return
    // and line feed.
    for (const QString &line : QString::fromUtf8(html).split(S("\r\n"))) {
        if (line.startsWith(S("<tr>")))
            rows.append(line);
    }
    return rows;
}

TEST(PreparedHtmlFile, ATablePerPageWithEveryTextEscaped)
{
    TPreparedPages pages = ExportTestPages(
        {ExportTestPage({{5, 0, 200, 10, "Calls"},
                         {5, 10, 30, 5, "A&B{x}<i>"},
                         {40, 10, 30, 10, "+4930123\n(Анна)"},
                         {5, 20, 30, 5, "\"q\""}}),
         ExportTestPage({{40, 10, 30, 5, "2"}})});
    // The indexes follow the order of the list above: 0 is "Calls", 2 is the number with the name
    // below it.
    pages.Pages[0].Items[0].Font.setBold(true);
    pages.Pages[0].Items[0].Alignment = Qt::AlignHCenter;
    pages.Pages[0].Items[2].Colour = QColor(0, 128, 0);
    const QByteArray html = PreparedHtmlBytes(pages, S("Log & more"));
    // "Calls" covers both columns and becomes one cell with a colspan of 2. The characters &, < ,
    // > and the quote are escaped, while braces stay as they are. A line break turns into <br/>,
    // and a column without a text still gets an empty cell, so that the cells to its right keep
    // their place.
    EXPECT_EQ(HtmlRows(html),
              (QStringList{S("<tr><td colspan=\"2\" style=\"font-weight:bold;text-align:center\">Calls</td></tr>"),
                           S("<tr><td>A&amp;B{x}&lt;i&gt;</td><td style=\"color:#008000\">+4930123<br/>(Анна)</td></tr>"),
                           S("<tr><td>&quot;q&quot;</td><td></td></tr>"),
                           S("<tr><td></td><td>2</td></tr>")}));
    EXPECT_EQ(html.count("<table "), 2);
    EXPECT_TRUE(html.contains("<title>Log &amp; more</title>"));
    EXPECT_TRUE(html.contains("<meta charset=\"UTF-8\"/>"));
    // The widths are the grid's in pixels at 96 an inch: 35 mm give 132.3 and 165 mm give 623.6,
    // rounded to 132 and 624.
    EXPECT_TRUE(html.contains("<col style=\"width:132px\"/><col style=\"width:624px\"/>")) << html.toStdString();
}

TEST(PreparedHtmlFile, NothingToWriteOrAFailedWriteKeepsTheOldFile)
{
    const TPreparedPages pages = ExportTestPages({ExportTestPage({{5, 0, 30, 5, "A"}})});
    FailDevice device(10);
    QString error;
    EXPECT_FALSE(WritePreparedHtml(pages, {}, device, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir folder;
    const QString old = folder.filePath(S("calls.html"));
    WriteFile(old, "old");
    EXPECT_FALSE(WritePreparedHtml(TPreparedPages(), {}, old, &error));
    {
        // The limit is smaller than the page's fixed opening part, so the write fails however
        // short the texts are.
        const FileSizeLimit limit(10);
        EXPECT_FALSE(WritePreparedHtml(pages, {}, old, &error));
    }
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("calls.html")});
}

// ---- the sheet ----

// The cells of a sheet as "row,column=text" ("#" before a number), read
// from its label, integer and number records.
QStringList SheetCells(const QByteArray &sheet)
{
    QStringList cells;
    qsizetype at = 0;
    // A record is a 2-byte id, a 2-byte length and that many bytes of data, all little-endian. The
    // loop needs a whole 4-byte head to go on, so a cut-off tail ends it.
    while (at + 4 <= sheet.size()) {
        const quint16 id = qFromLittleEndian<quint16>(sheet.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(sheet.constData() + at + 2);
        const QByteArray data = sheet.mid(at + 4, size);
        // Moves on before the record is looked at, so that the continue below cannot make the loop
        // stand still.
        at += 4 + size;
        // Other records are passed over by their length. Below 8 bytes even the length byte of a
        // label, at offset 7, would lie outside the data.
        if ((id != 0x0004 && id != 0x0003 && id != 0x0002) || data.size() < 8)
            continue;
        // Row and column are the first two numbers of the data. Three bytes follow that are not
        // looked at, and the value starts at offset 7 in each of the three kinds.
        const QString place = QStringLiteral("%1,%2=").arg(qFromLittleEndian<quint16>(data.constData()))
                                  .arg(qFromLittleEndian<quint16>(data.constData() + 2));
        if (id == 0x0004) {
            const QByteArray text = data.mid(8, quint8(data.at(7)));
            if (!text.isEmpty())
                cells.append(place + QString::fromLatin1(text));
        } else if (id == 0x0002 && data.size() >= 9) {
            // An integer is an unsigned 16-bit number at offsets 7 and 8, hence the 9 bytes asked
            // for.
            cells.append(place + QLatin1Char('#') + QString::number(qFromLittleEndian<quint16>(data.constData() + 7)));
        } else if (data.size() >= 15) {
            // An 8-byte floating number from offset 7 ends at 15. A label or a full integer record
            // was dealt with above and does not get here.
            const double value = qFromLittleEndian<double>(data.constData() + 7);
            cells.append(place + QLatin1Char('#') + QString::number(value));
        }
    }
    return cells;
}

TEST(PreparedSheetFile, GridRowsBecomeSheetRowsAndWholeNumbersNumbers)
{
    TPreparedPage first = ExportTestPage({{5, 0, 30, 5, "No"}, {40, 0, 30, 5, "Number"},
                                          {5, 10, 30, 5, "1"}, {40, 10, 30, 10, "A&B{x}\n(Bob)"}});
    first.Items[0].PageHeader = first.Items[1].PageHeader = true;
    TPreparedPage second = ExportTestPage({{5, 0, 30, 5, "No"}, {40, 0, 30, 5, "Number"},
                                           {5, 10, 30, 5, "2"}, {40, 10, 30, 5, "+4930"}});
    // The second page repeats the header and marks it as such; the expected list below has it
    // once, so marked rows of later pages are dropped.
    second.Items[0].PageHeader = second.Items[1].PageHeader = true;
    QBuffer sheet;
    sheet.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(WritePreparedSheet(ExportTestPages({first, second}), sheet, &error)) << error.toStdString();
    // "No" over numbers is a label: the column holds texts too.
    EXPECT_EQ(SheetCells(sheet.data()),
              (QStringList{S("0,0=No"), S("0,1=Number"), S("1,0=1"), S("1,1=A&B{x}\n(Bob)"), S("2,0=2"),
                           S("2,1=+4930")}));

    const TPreparedPage numbers = ExportTestPage({{5, 0, 30, 5, "7"}, {40, 0, 30, 5, "x"}, {5, 10, 30, 5, "-12"}});
    QBuffer numeric;
    numeric.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WritePreparedSheet(ExportTestPages({numbers}), numeric, &error)) << error.toStdString();
    // Every text of the first column is a whole number here, so its cells become numbers, while
    // "x" stays a label. The -12 must come from a floating number record, as the integer record
    // holds no sign.
    EXPECT_EQ(SheetCells(numeric.data()), (QStringList{S("0,0=#7"), S("0,1=x"), S("1,0=#-12")}));
}

TEST(PreparedSheetFile, TextsOfEveryScriptSurviveAnIndependentReader)
{
    // Reading the sheet back with a separate library catches a mistake that the writer and
    // SheetCells might share. Where it is not installed the test is skipped, not failed.
    const QString python = PythonWithModule(S("xlrd"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    // Cyrillic, Greek, Japanese and ü together fit into no single 8-bit character set, so a writer
    // that picks one for the whole sheet would lose some of them.
    const TPreparedPage page = ExportTestPage({{5, 0, 60, 5, "Анна Петрова"}, {70, 0, 60, 5, "Ελένη"},
                                               {5, 10, 60, 5, "東京 – Zürich"}, {70, 10, 60, 5, "+4930123"}});
    QTemporaryDir folder;
    const QString path = folder.filePath(S("names.xls"));
    QString error;
    ASSERT_TRUE(WritePreparedSheet(ExportTestPages({page}), path, &error)) << error.toStdString();
    QProcess reader;
    reader.start(python, {TestDataPath(S("../exchange/tables/readers/read_office.py")), S("xls"), path});
    ASSERT_TRUE(reader.waitForFinished(30000));
    // The reader's own error output is shown when it fails, since an exit code alone would not
    // tell whether the sheet or the script was at fault.
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray rows =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(S("rows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toArray().at(0).toString(), S("Анна Петрова"));
    EXPECT_EQ(rows.at(0).toArray().at(1).toString(), S("Ελένη"));
    EXPECT_EQ(rows.at(1).toArray().at(0).toString(), S("東京 – Zürich"));
    EXPECT_EQ(rows.at(1).toArray().at(1).toString(), S("+4930123"));
}

TEST(PreparedSheetFile, NothingToWriteOrAFailedWriteKeepsTheOldFile)
{
    const TPreparedPages pages = ExportTestPages({ExportTestPage({{5, 0, 30, 5, "A"}})});
    FailDevice device(10);
    QString error;
    EXPECT_FALSE(WritePreparedSheet(pages, device, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir folder;
    const QString old = folder.filePath(S("calls.xls"));
    WriteFile(old, "old");
    EXPECT_FALSE(WritePreparedSheet(TPreparedPages(), old, &error));
    {
        // Lets just the start of the sheet through, so the failure comes after writing has begun,
        // when a direct write would already have spoilt the old file.
        const FileSizeLimit limit(10);
        EXPECT_FALSE(WritePreparedSheet(pages, old, &error));
    }
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("calls.xls")});
}

// ---- the RTF document ----

TEST(PreparedRtfFile, ATableRowPerGridRowWithStylesAndEscapedTexts)
{
    TPreparedPage page = ExportTestPage({{5, 0, 30, 5, "No"}, {40, 0, 60, 5, "Number"},
                                         {5, 10, 30, 5, "1"}, {40, 10, 60, 10, "A&B{x}\\\n(Анна Müller)"}});
    page.Items[0].PageHeader = page.Items[1].PageHeader = true;
    page.Items[0].Font.setBold(true);
    page.Items[3].Colour = QColor(0, 0, 255);
    // Copied after the header marks and styles are set, so the second page has a marked header too
    // and differs in one text.
    TPreparedPage second = page;
    second.Items[3].Text = S("2nd");
    QBuffer rtf;
    rtf.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(WritePreparedRtf(ExportTestPages({page, second}), rtf, &error)) << error.toStdString();
    const QByteArray bytes = rtf.data();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("{\\info{\\author Kestar software}")) << bytes.toStdString();
    // Column widths from the items, 35 mm and 60 mm, in the writer's steps
    // of 20 twips beside its 36-twip indent and 10-twip gaps.
    EXPECT_TRUE(bytes.contains("\\cellx2026")) << bytes.toStdString();
    // The sums: 35 mm are 1984 twips, in steps of 20 that is 1980, and 36 + 1980 + 10 = 2026. Then
    // 60 mm are 3402 twips, so 3400, and 2026 + 3400 + 10 = 5436. The edges add up from the left.
    EXPECT_TRUE(bytes.contains("\\cellx5436")) << bytes.toStdString();
    // Braces and the backslash are RTF's own signs and get a backslash in front. A Cyrillic letter
    // is written as its Unicode number with "?" for readers that do not know it, and ü as its ANSI
    // byte in hexadecimal.
    EXPECT_TRUE(bytes.contains("A&B\\{x\\}\\\\\\line (\\u1040?\\u1085?\\u1085?\\u1072? M\\'fcller)"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\\b No}")) << bytes.toStdString();
    // The header once: a sheet-like document has no pages to repeat it on.
    EXPECT_EQ(bytes.count("Number}\\cell"), 1);
    // One header row and one row from each of the two pages.
    EXPECT_EQ(bytes.count("\\row"), 3);
    EXPECT_FALSE(bytes.contains("\\page"));
    // Cast to unsigned first: where char is signed, a byte of 0x80 or more would be negative and
    // pass the comparison.
    for (const char c : bytes)
        ASSERT_LT(quint8(c), 0x80) << "RTF stays 7-bit";
}

TEST(PreparedRtfFile, NothingToWriteOrAFailedWriteKeepsTheOldFile)
{
    const TPreparedPages pages = ExportTestPages({ExportTestPage({{5, 0, 30, 5, "A"}})});
    FailDevice device(10);
    QString error;
    EXPECT_FALSE(WritePreparedRtf(pages, device, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir folder;
    const QString old = folder.filePath(S("calls.rtf"));
    WriteFile(old, "old");
    EXPECT_FALSE(WritePreparedRtf(TPreparedPages(), old, &error));
    {
        const FileSizeLimit limit(10);
        EXPECT_FALSE(WritePreparedRtf(pages, old, &error));
    }
    // Neither the refused empty report nor the cut-off write may have changed the old file or left
    // a second one.
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("calls.rtf")});
}

} // namespace

// Runs the six writers through one shared check, so they cannot come to differ in how they treat a
// path that is a link. A new page output belongs in this table.
TEST(PreparedPageFiles, EveryExportPutsItsFileInPlaceOfALink)
{
    const TPreparedPages pages = ExportTestPages({ExportTestPage({{5, 0, 30, 5, "A"}})});
    QString error;
    const struct {
        const char *name;
        // The writers take different arguments; wrapped like this, each needs a path alone and can
        // be handed to the same check.
        std::function<bool(const QString &)> write;
    } cases[] = {
        {"r.pdf", [&](const QString &path) { return WritePreparedPdf(pages, {}, path, &error); }},
        {"r.jpg", [&](const QString &path) { return WritePreparedPictures(pages, path, &error); }},
        {"r.txt", [&](const QString &path) { return WritePreparedText(pages, path, &error); }},
        {"r.htm", [&](const QString &path) { return WritePreparedHtml(pages, S("R"), path, &error); }},
        {"r.rtf", [&](const QString &path) { return WritePreparedRtf(pages, path, &error); }},
        {"r.xls", [&](const QString &path) { return WritePreparedSheet(pages, path, &error); }},
    };
    for (const auto &c : cases) {
        // Adds the file's name to a failure message, which would otherwise not say which of the
        // writers it was.
        SCOPED_TRACE(c.name);
        ExpectWriteInPlaceOfLink(c.write, QString::fromLatin1(c.name));
        // The writers share this one string, so a message left by one of them would also show up
        // in the turns that follow.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}
