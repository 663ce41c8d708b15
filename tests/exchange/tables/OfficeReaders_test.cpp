// The sheet, RTF and HTML files read back by readers that are not ours:
// xlrd for the sheet, unrtf for the RTF document, xmllint's HTML parser for
// every page and the index.

#include "ExportKinds.h"
#include "ExportReaders.h"
#include "ExportTables.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// An empty object comes back when the script fails and also when its output is no JSON object.
// Either way the test fails here, with what the reader wrote to standard error. The check is an
// EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
QJsonObject OfficeRead(const QString &python, const QString &kind, const QString &path)
{
    QString error;
    const QJsonObject result = ExportReaders::ReadDocument(python, kind, path, error);
    EXPECT_FALSE(result.isEmpty()) << error.toStdString();
    return result;
}

// One header line and one footer line go into each file, and the expected contents in the tests
// begin and end with them. The ASSERT leaves this function but not the test that called it.
void OfficeWrite(TVExport &exporter, TMemoryData &table, const QString &path)
{
    exporter.SetDataset(&table);
    exporter.SetFileName(path);
    exporter.SetHeader({S("Contacts")});
    exporter.SetFooter({S("End of list")});
    ASSERT_TRUE(exporter.Execute());
}

} // namespace

TEST(OfficeReadBack, TheSheetGivesTheTablesCells)
{
    const QString python = PythonWithModule(S("xlrd"));
    // A missing reader skips the test instead of failing it, so the suite still runs on machines
    // without the module.
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    QTemporaryDir folder;
    TMemoryData table;
    ExportTables::FillMixed(table);
    const QString path = folder.filePath(S("table.xls"));
    OfficeWrite(*ExportKinds::Make(S("xls")), table, path);
    // The sheet is six columns wide, and the header and footer fill the first cell of their rows.
    // Numbers and dates are stored as such and not as formatted text: 1234 comes back as "1234.0"
    // where the text formats write "1,234". The hidden "Secret" and the memo "Remarks" are left
    // out.
    const QList<QStringList> expected = {
        {S("Contacts"), S(""), S(""), S(""), S(""), S("")},
        ExportTables::MixedCaptions(),
        {S("Smith, \"Ann\""), S("a;b & <c>"), S("1234.0"), S("1.5"), S("date:2006-03-01"), S("True")},
        // Cyrillic has no place in the early sheet's 8-bit labels: the sheet
        // is an Excel 97 workbook instead.
        {S("Иван Петров"), S("line one\nline two"), S(""), S("-2.25"), S(""), S("False")},
        {S("Zoë Müller"), S("5 < 6"), S("7.0"), S(""), S("date:1999-12-31"), S("")},
        {S("End of list"), S(""), S(""), S(""), S(""), S("")},
    };
    EXPECT_EQ(ExportReaders::Rows(OfficeRead(python, S("xls"), path)), expected);
}

TEST(OfficeReadBack, TheRtfDocumentGivesEveryCell)
{
    const QString python = PythonWithModule(S("html"));
    // Python's html module belongs to its standard library, so the second condition, the unrtf
    // program, is the one likely to be missing.
    if (python.isEmpty() || QStandardPaths::findExecutable(S("unrtf")).isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir folder;
    TMemoryData table;
    ExportTables::FillMixed(table);
    const QString path = folder.filePath(S("table.rtf"));
    OfficeWrite(*ExportKinds::Make(S("rtf")), table, path);
    // The document is compared as one run of text, so the expected cells are gathered in reading
    // order and joined by single spaces at the end.
    QStringList words = {S("Contacts")};
    for (const QStringList &row : QList<QStringList>{ExportTables::MixedCaptions()} + ExportTables::MixedCells()) {
        for (const QString &cell : row) {
            // An empty cell adds no word; if it were appended, the joined text would have two
            // spaces in a row where the nulls stand.
            if (!cell.isEmpty())
                words.append(QString(cell).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        }
    }
    words.append(S("End of list"));
    EXPECT_EQ(OfficeRead(python, S("rtf"), path).value(S("text")).toString(), words.join(QLatin1Char(' ')));
}

TEST(OfficeReadBack, AnHtmlParserAcceptsEveryPageAndTheIndex)
{
    const QString xmllint = QStandardPaths::findExecutable(S("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    QTemporaryDir folder;
    // The first pass writes one plain page, the second a paged list with an index. Table and
    // exporter are made anew in each pass, so no fields or settings carry over.
    for (bool paged : {false, true}) {
        TMemoryData table;
        // The flag doubles as latinOnly: the single page holds the Cyrillic name, the paged list
        // the Latin one.
        ExportTables::FillMixed(table, paged);
        TVHTMLExport exporter;
        exporter.SetTitle(S("Phonebook - Zandrel"));
        exporter.TableOptions().BorderColor = clNavy;
        if (paged) {
            // Three rows at two to a page make two pages, list01.htm and list02.htm; list.htm
            // itself becomes the index.
            exporter.SetMaxRecords(2);
            exporter.SetGenerateIndex(true);
            exporter.SetUsingCSS(TUsingCSS::usExternal);
        }
        OfficeWrite(exporter, table, folder.filePath(paged ? S("list.htm") : S("page.htm")));
    }
    // Sorting by name makes the order fixed for the comparison below, and the filter keeps files
    // of other kinds away from the HTML parser.
    const QStringList pages = QDir(folder.path()).entryList({S("*.htm")}, QDir::Files, QDir::Name);
    EXPECT_EQ(pages, (QStringList{S("list.htm"), S("list01.htm"), S("list02.htm"), S("page.htm")}));
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        QProcess lint;
        // With --noout the parser does not print the document.
        lint.start(xmllint, {S("--html"), S("--noout"), folder.filePath(page)});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0);
        // The parser's complaints go to standard error, so a message fails the page even when the
        // exit code is zero.
        EXPECT_EQ(lint.readAllStandardError(), QByteArray());
    }
}

// The early sheet holds 16,384 rows, which is where readers stop; a longer
// table is an Excel 97 workbook of up to 65,536 rows, and a table longer
// still is refused before a byte is written.
TEST(OfficeReadBack, ALongTableTakesTheFormThatHoldsItsRows)
{
    const QString python = PythonWithModule(S("xlrd"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    QTemporaryDir folder;
    TMemoryData table;
    table.AddField(S("Name"), TFieldType::ftString, 20);
    table.Open();
    // 20,000 rows lie between the two limits: too many for the early sheet's 16,384, well within
    // the workbook's 65,536.
    for (int n = 0; n < 20000; ++n) {
        table.Append();
        table.SetValue(0, QStringLiteral("Row %1").arg(n));
    }
    table.First();
    const QString path = folder.filePath(S("long.xls"));
    TVExcelExport exporter;
    exporter.SetDataset(&table);
    exporter.SetFileName(path);
    ASSERT_TRUE(exporter.Execute());
    const QList<QStringList> rows = ExportReaders::Rows(OfficeRead(python, S("xls"), path));
    // The 20,000 rows and the caption row. This is an ASSERT because first and last below need a
    // list that is not empty.
    ASSERT_EQ(rows.size(), 20001);
    EXPECT_EQ(rows.first(), QStringList{S("Name")});
    EXPECT_EQ(rows.last(), QStringList{S("Row 19999")});

    // The header fills the sheet to one row too many: 45,536 header lines, 1 caption row and
    // 20,000 table rows make 65,537.
    exporter.SetHeader(QStringList(65536 - 20000, S("h")));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    table.First();
    EXPECT_THROW(exporter.Execute(buffer), TExportError);
    // The refusal must come before the first write, since a device given by the caller cannot be
    // rolled back like a file that is not yet in place.
    EXPECT_TRUE(bytes.isEmpty());
}

// A cell longer than a label holds is kept whole in the shared strings,
// also when it passes the end of a record and goes on in the next.
TEST(OfficeReadBack, LongCellsComeBackWhole)
{
    const QString python = PythonWithModule(S("xlrd"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    // The three texts differ in length and in character width. This one has 30 * 17 + 4 = 514
    // characters, more than the 255 of an early label.
    const QString latin = QString(S("Met at the fair. ")).repeated(30) + S("End.");
    // 300 * 20 + 6 = 6006 characters that need two bytes each, about 12,000 bytes, so the text
    // cannot fit in one Excel 97 record of at most 8224 bytes.
    const QString wide = QString(S("Встреча на ярмарке. ")).repeated(300) + S("Конец.");
    // 2500 * 4 + 3 = 10,003 characters, all within Latin-1. Even at one byte each they pass the
    // end of a record.
    const QString narrow = QString(S("Zoë ")).repeated(2500) + S("end");
    QTemporaryDir folder;
    TMemoryData table;
    table.AddField(S("Name"), TFieldType::ftWideString, 20);
    table.AddField(S("Note"), TFieldType::ftWideString, 32767);
    table.Open();
    // The last row repeats the first row's note, so a text that occurs twice must come back in
    // both places, also with the long ones between them.
    for (const auto &[name, note] : {std::pair{S("Ann"), latin}, std::pair{S("Bob"), wide},
                                     std::pair{S("Cy"), narrow}, std::pair{S("Di"), latin}}) {
        table.Append();
        table.SetValue(0, name);
        table.SetValue(1, note);
    }
    table.First();
    const QString path = folder.filePath(S("long.xls"));
    TVExcelExport exporter;
    exporter.SetDataset(&table);
    exporter.SetFileName(path);
    ASSERT_TRUE(exporter.Execute());
    const QList<QStringList> expected = {{S("Name"), S("Note")},
                                         {S("Ann"), latin},
                                         {S("Bob"), wide},
                                         {S("Cy"), narrow},
                                         {S("Di"), latin}};
    EXPECT_EQ(ExportReaders::Rows(OfficeRead(python, S("xls"), path)), expected);
}
