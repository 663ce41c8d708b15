// The HTML writer's own cases: the page's parts, the style sheet, the pages
// and the index. The whole page of the mixed table is pinned by the golden
// files and every page is checked by an HTML parser.

#include "exchange/tables/VHTMLExport.h"
#include "platform/DesktopApplications.h"

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// Splits at CR LF only: a bare line feed would stay inside its line and fail the comparisons. A
// page that ends with a line break gives an empty last entry.
QStringList HtmlTestLines(const QByteArray &page)
{
    return QString::fromUtf8(page).split(S("\r\n"));
}

QByteArray HtmlTestRun(TMemoryData &table, const std::function<void(TVHTMLExport &)> &setUp = nullptr)
{
    TVHTMLExport exporter;
    if (setUp)
        setUp(exporter);
    return ExportKinds::Run(exporter, table);
}

// Stands in for the desktop: it offers one application for whatever it is asked and notes what
// would be opened instead of starting anything. Only the file name is kept, so the results do not
// depend on the temporary folder.
class HtmlTestDesktop : public IDesktopApplications
{
public:
    QList<TDesktopApplication> ApplicationsFor(const QString &) override { return {{S("viewer"), S("Viewer")}}; }
    bool Launch(const QString &, const QString &filePath, QString &) override
    {
        opened.append(QFileInfo(filePath).fileName());
        return true;
    }
    QStringList opened;
};

} // namespace

TEST(HtmlExport, WritesTheClassicPageByDefault)
{
    TMemoryData table;
    // The first two records are compared line by line: one needs escaping, the other has an empty
    // text. The third only makes the table longer.
    ExportTables::FillNameAge(table, {{"a<b", 5}, {"", 6}, {"c", 7}});
    const QStringList lines = HtmlTestLines(HtmlTestRun(table, [](TVHTMLExport &exporter) {
        exporter.SetTitle(S("Phonebook - Zandrel"));
    }));
    const QStringList expected = {
        S("<HTML>"),
        S("<HEAD>"),
        S("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
        S(" <Title>Phonebook - Zandrel</Title>"),
        S(" <Style type=\"text/css\">"),
        S("  BODY { background: #333399; color: #ffffff;"),
        S("         font-family: Arial;"),
        S("  }"),
    };
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    const qsizetype body = lines.indexOf(S("<BODY>"));
    // indexOf gives -1 for a missing line, and the lines around `body` are read next, so the test
    // must stop here in that case.
    ASSERT_GT(body, 0);
    EXPECT_EQ(lines.at(body - 1), S("</HEAD>"));
    // One `<br>`, the table tag, the four caption lines and the `<tr>` that opens the first record
    // make 7 lines, so the first record's cells start at `body` + 8.
    EXPECT_EQ(lines.mid(body + 1, 7), (QStringList{
                                          S("<br>"),
                                          S("<Table Border=\"1\" Cellpadding=\"4\" Cellspacing=\"1\">"),
                                          S("  <tr>"),
                                          S("    <td class=\"ThRows\">Name</td>"),
                                          S("    <td class=\"ThRows\">Age</td>"),
                                          S("  </tr>"),
                                          S("  <tr>"),
                                      }));
    // The row class alternates from record to record, starting with TrOdd. An empty text becomes
    // `&nbsp;`, and only the number cells carry an alignment by default.
    EXPECT_EQ(lines.mid(body + 8, 7), (QStringList{
                                          S("    <td class=\"TrOdd\">a&lt;b</td>"),
                                          S("    <td class=\"TrOdd\" align=Right>5</td>"),
                                          S("  </tr>"),
                                          S("  <tr>"),
                                          S("    <td class=\"TrRows\">&nbsp;</td>"),
                                          S("    <td class=\"TrRows\" align=Right>6</td>"),
                                          S("  </tr>"),
                                      }));
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{S("</Table>"), S("<br>"), S("</BODY>"), S("</HTML>"), QString()}));
}

TEST(HtmlExport, StyleSheetLinesFollowTheOptions)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a", 5}});
    const QStringList lines = HtmlTestLines(HtmlTestRun(table, [](TVHTMLExport &exporter) {
        exporter.SetHTMLTemplate(THTMLTemplate::htGray);
        // A property named here is left to the browser: the font family disappears from the sheet,
        // while the font size is still written.
        exporter.HTMLOptions().DefaultOptions = THTMLDefaultOption::doFontName;
        // A border colour changes the table tag: the plain Border attribute gives way to the TrBC
        // class, whose background shows the colour.
        exporter.TableOptions().BorderColor = clNavy;
        // Field names match in any case and with blanks around the equals sign, and an alignment
        // may be a full name or a single letter. The unknown word "sideways" is passed over and
        // leaves the earlier L for Name in force.
        exporter.SetColumnsAllign({S("age = alCenter"), S("Name=L"), S("Name=sideways")});
    }));
    EXPECT_TRUE(lines.contains(S("    <td class=\"TrOdd\" align=Center>5</td>")));
    EXPECT_TRUE(lines.contains(S("    <td class=\"TrOdd\" align=Left>a</td>")));
    EXPECT_TRUE(lines.contains(S("  .ThRows { background-color: #808080;  color: #ffffff;")));
    EXPECT_TRUE(lines.contains(S("            font-size: 10pt;")));
    EXPECT_TRUE(lines.contains(S("  .TrOdd  { background-color: #eeeeee;  color: #000000;")));
    EXPECT_TRUE(lines.contains(S("  .TrBC { background-color: #000080 }")));
    EXPECT_TRUE(lines.contains(S("<Table cellspacing=0 cellpadding=0 class=\"TrBC\">")));
    EXPECT_FALSE(lines.contains(S("         font-family: Arial;")));
}

TEST(HtmlExport, EscapesEveryCellAndMarksCellsByTheEvent)
{
    TMemoryData table;
    table.AddField(S("Flag"), TFieldType::ftBoolean);
    table.AddField(S("Name"), TFieldType::ftString, 10);
    table.Append();
    table.SetValue(0, true);
    table.SetValue(1, S("x\r\ny"));
    table.First();
    const QStringList lines = HtmlTestLines(HtmlTestRun(table, [](TVHTMLExport &exporter) {
        exporter.SetBoolAsCheckBox(true);
        // The text for true holds markup characters on purpose: a text taken from the formats must
        // be escaped like one from the table.
        exporter.Formats().SetBooleanTrue(S("<yes>"));
        // The handler changes the values it is given by reference, and the changes come out as a
        // style attribute on that one cell. Flag is left alone and gets none.
        exporter.OnGetHTMLCellParams = [](TVExport &, const IExportField &field, THTMLAlign &align,
                                          TExportFont &font, TColor &background) {
            if (field.FieldName() == QLatin1String("Name")) {
                align = THTMLAlign::haLeft;
                font.Style |= TFontStyle::fsBold;
                background = clRed;
            }
        };
    }));
    EXPECT_TRUE(lines.contains(S("    <td class=\"TrOdd\" align=Center>&lt;yes&gt;</td>")));
    // The line break turns into `<br>` after the escaping; the other way round, the tag itself
    // would be escaped.
    EXPECT_TRUE(lines.contains(
        S("    <td class=\"TrOdd\" align=Left style=\"background-color: #ff0000; font-weight: bold\">x<br>y</td>")));
}

TEST(HtmlExport, SplitsRowsIntoPagesWithAnIndex)
{
    // An odd count leaves the last page half full, an even one fills it, and an empty table still
    // has to give one page.
    for (int records : {5, 4, 0}) {
        SCOPED_TRACE(records);
        QTemporaryDir folder;
        TMemoryData table;
        // Called with no records for its two fields alone; the loop then appends as many as this
        // round needs.
        ExportTables::FillNameAge(table, {});
        for (int n = 0; n < records; ++n) {
            table.Append();
            table.SetValue(0, S("name"));
        }
        table.First();
        TVHTMLExport exporter;
        exporter.SetDataset(&table);
        exporter.SetFileName(folder.filePath(S("list.htm")));
        exporter.SetMaxRecords(2);
        exporter.SetGenerateIndex(true);
        exporter.SetUsingCSS(TUsingCSS::usExternal);
        EXPECT_TRUE(exporter.Execute());
        // Rounds up: 5 records give 6 / 2 = 3 pages and 4 give 5 / 2 = 2, while qMax lifts the 0
        // of an empty table to 1.
        const int pages = qMax(1, (records + 1) / 2);
        // With an index, the given file name goes to the index itself and the pages get two-digit
        // numbers: list01.htm, list02.htm and so on. The names stand in the order in which the
        // folder lists them.
        QStringList expected = {S("list.css"), S("list.htm")};
        for (int page = 1; page <= pages; ++page)
            expected.append(QStringLiteral("list%1.htm").arg(page, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
        EXPECT_EQ(exporter.CSSFileName(), folder.filePath(S("list.css")));
        for (int page = 1; page <= pages; ++page) {
            const QByteArray bytes = ReadFile(exporter.PageFileName(page));
            // Only the last page of an odd count holds a single row. For an empty table qMin(2, 0)
            // gives 0.
            const int rows = page < pages || records % 2 == 0 ? qMin(2, records) : 1;
            // Each row has two cells and both carry the row's class. The captions use ThRows and
            // are not counted.
            EXPECT_EQ(bytes.count("class=\"TrOdd\"") + bytes.count("class=\"TrRows\""), 2 * rows);
            EXPECT_EQ(bytes.count("</Table>"), 1);
            EXPECT_EQ(bytes.count("</HTML>"), 1);
            // Each page repeats the captions and links the style sheet by its bare name, so the
            // folder can be moved as a whole.
            EXPECT_TRUE(bytes.contains(" <link rel=\"stylesheet\" type=\"text/css\" href=\"list.css\">"));
            EXPECT_TRUE(bytes.contains("ThRows\">Name</td>"));
        }
        const QByteArray index = ReadFile(folder.filePath(S("list.htm")));
        EXPECT_TRUE(index.contains("<UL>\r\n<LI>\r\n<a href=\"list01.htm\">list01.htm</a>\r\n"));
        EXPECT_EQ(index.count("<LI>"), pages);
        EXPECT_TRUE(ReadFile(folder.filePath(S("list.css"))).startsWith("  BODY { background: #333399;"));
    }
}

TEST(HtmlExport, NamesItsBytesAndMarksUtf8)
{
    TMemoryData table;
    // Cyrillic letters have no place in windows-1252, which the classic page names. This text
    // alone switches the page to UTF-8, with its mark in front and the charset to match; no option
    // is set for it.
    ExportTables::FillNameAge(table, {{"Иван", 5}});
    const QByteArray page = HtmlTestRun(table);
    EXPECT_TRUE(page.startsWith("\xEF\xBB\xBF<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" "
                                "content=\"text/html; charset=UTF-8\">\r\n"));
    EXPECT_TRUE(page.contains("<td class=\"TrOdd\">\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD</td>"));
}

TEST(HtmlExport, AStopClosesThePageAndWritesNoIndex)
{
    QTemporaryDir folder;
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a", 1}, {"b", 2}, {"c", 3}});
    TVHTMLExport exporter;
    exporter.SetDataset(&table);
    exporter.SetFileName(folder.filePath(S("list.htm")));
    exporter.SetMaxRecords(2);
    exporter.SetGenerateIndex(true);
    // Stops after the first of three records, while the first page still has room for a second.
    exporter.OnRecordExported = [](TVExport &sender, int) { sender.StopExport(); };
    // A stop is no failure: Execute still returns true.
    EXPECT_TRUE(exporter.Execute());
    // The page keeps its number although the index that list.htm would have held is not written.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("list01.htm")});
    const QByteArray page = ReadFile(exporter.PageFileName(1));
    // The two cells of the one record that was written before the stop.
    EXPECT_EQ(page.count("class=\"TrOdd\""), 2);
    EXPECT_TRUE(page.endsWith("</Table>\r\n<br>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST(HtmlExport, EncodesEntitiesAndLineBreaks)
{
    const TVHTMLExport exporter;
    // The ampersand has to be replaced before the other characters, or the one in `&quot;` would
    // be escaped again.
    EXPECT_EQ(exporter.EncodeText(S("\"a\" & <b>")), S("&quot;a&quot; &amp; &lt;b&gt;"));
    // CR LF counts as one break, and three line feeds in a row come out as two.
    EXPECT_EQ(exporter.EncodeText(S("a\r\nb\nc\n\n\nd")), S("a<br>b<br>c<br><br>d"));
}

TEST(HtmlExport, ShowsTheIndexOrElseTheFirstPage)
{
    QTemporaryDir folder;
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a", 1}, {"b", 2}, {"c", 3}});
    // Declared before the exporter, which is given its address, so it is still there when the
    // exporter goes.
    HtmlTestDesktop desktop;
    TVHTMLExport exporter;
    exporter.SetDataset(&table);
    exporter.SetFileName(folder.filePath(S("list.htm")));
    exporter.SetShowFile(true);
    exporter.SetDesktopApplications(&desktop);
    // The settings add up over the three runs: first one page under the given name, then pages of
    // two records without an index, which shows page one, and last the same pages with the index,
    // which is shown instead.
    exporter.Execute();
    exporter.SetMaxRecords(2);
    exporter.Execute();
    exporter.SetGenerateIndex(true);
    exporter.Execute();
    EXPECT_EQ(desktop.opened, (QStringList{S("list.htm"), S("list01.htm"), S("list.htm")}));
}
