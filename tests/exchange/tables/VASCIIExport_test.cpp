// The text, CSV, DIF and SYLK writer's own cases; the whole files of the
// mixed table are pinned by the golden files.

#include "exchange/tables/VASCIIExport.h"

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// The set-up runs after the type is set and before the export, so it can change any option of the
// exporter. The exporter lives only for this call, so a set-up must not keep a reference to it.
QByteArray AsciiExport(TMemoryData &table, TASCIIExportType type,
                       const std::function<void(TVASCIIExport &)> &setUp = nullptr)
{
    TVASCIIExport exporter;
    exporter.SetExportType(type);
    if (setUp)
        setUp(exporter);
    return ExportKinds::Run(exporter, table);
}

// Splitting at the line feed leaves the carriage return at the end of each line, where it is
// checked and then cut off. A text line that ends in a bare line feed therefore fails the test.
QList<QByteArray> CrlfLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines) {
        EXPECT_TRUE(line.endsWith('\r') || line.isEmpty()) << line.toStdString();
        line.chop(line.endsWith('\r') ? 1 : 0);
    }
    // The line end that closes the file leaves one empty piece after it, and just that piece goes.
    // "a\r\n\r\n" gives "a" and "", so a blank last line of the file still counts.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(AsciiExport, QuotesCsvTextsAndCellsThatHoldTheSeparator)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"say \"hi\"", 5}, {"plain", 1234}});
    // Text cells are quoted whatever they hold, with inner quotes doubled. Captions and numbers
    // are quoted when they contain the separator: "Age, years" and "1,234" are, Name and 5 are
    // not.
    const QByteArray bytes = AsciiExport(table, TASCIIExportType::etCSV, [](TVASCIIExport &exporter) {
        exporter.SetCSVComma(QLatin1Char(','));
        exporter.SetCaptions({S("Age=Age, years")});
    });
    EXPECT_EQ(bytes, QByteArray("Name,\"Age, years\"\r\n"
                                "\"say \"\"hi\"\"\",5\r\n"
                                "\"plain\",\"1,234\"\r\n"));
}

TEST(AsciiExport, WritesEmptyCsvLinesWithoutExportedFields)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a", 1}, {"b", 2}});
    // The list names a field that does not exist. A list that matches nothing exports nothing and
    // does not fall back on the visible fields, so the caption line and the two rows are left as
    // three bare line ends.
    const QByteArray bytes = AsciiExport(table, TASCIIExportType::etCSV,
                                         [](TVASCIIExport &exporter) { exporter.SetExportedFields({S("none")}); });
    EXPECT_EQ(bytes, QByteArray("\r\n\r\n\r\n"));
}

TEST(AsciiExport, AlignsFixedColumnsRightAndSeparatesTabbedCells)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"ab", 1}, {"abcd", 22}});
    // Gives back a set-up for the wanted spacing. The inner lambda takes the number by value
    // because it runs after the outer call has returned.
    const auto noCaptions = [](int spacing) {
        return [spacing](TVASCIIExport &exporter) {
            exporter.SetColHeaders(false);
            exporter.TxtOptions().SetSpacing(spacing);
        };
    };
    // The columns are as wide as their longest cells, 4 and 2, and one space goes before each
    // cell: "ab" is padded to "  ab" and comes out with three spaces ahead of it. A blank line
    // ends the table.
    EXPECT_EQ(AsciiExport(table, TASCIIExportType::etTxt, noCaptions(1)),
              QByteArray("   ab  1\r\n abcd 22\r\n\r\n"));
    // With no spacing the cells are not padded; a tab follows each cell, the last one included.
    EXPECT_EQ(AsciiExport(table, TASCIIExportType::etTxt, noCaptions(0)),
              QByteArray("ab\t1\t\r\nabcd\t22\t\r\n\r\n"));
    // Widths given by caption or field name act as minimum widths.
    EXPECT_EQ(AsciiExport(table, TASCIIExportType::etTxt,
                          [&](TVASCIIExport &exporter) {
                              // The first set-up is built and called at once on the same exporter,
                              // so its settings hold together with the ones below.
                              noCaptions(1)(exporter);
                              exporter.TxtOptions().SetAutoCalc(false);
                              // Name gets 6 places, so "ab" has four spaces of padding and one of
                              // spacing. "AGE=x" has no number and "Age" no equals sign; neither
                              // sets a width, and the Age column stays 2 wide, as its longest cell
                              // needs.
                              exporter.TxtOptions().SetColumnsWidth({S("name = 6"), S("AGE=x"), S("Age")});
                          }),
              QByteArray("     ab  1\r\n   abcd 22\r\n\r\n"));
}

TEST(AsciiExport, KeepsEachTextRowOnOneLine)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a\tb\r\nc", 1}});
    const auto spaced = [](int spacing) {
        return [spacing](TVASCIIExport &exporter) {
            exporter.SetColHeaders(false);
            exporter.TxtOptions().SetSpacing(spacing);
        };
    };
    // Here a tab separates the cells, so a tab inside a cell becomes a space. The carriage return
    // and line feed together become one space, not two.
    EXPECT_EQ(AsciiExport(table, TASCIIExportType::etTxt, spaced(0)), QByteArray("a b c\t1\t\r\n\r\n"));
    // In fixed columns the tab is no separator and stays in the text; the line break is still
    // replaced, as it would split the row.
    EXPECT_EQ(AsciiExport(table, TASCIIExportType::etTxt, spaced(1)), QByteArray(" a\tb c 1\r\n\r\n"));
}

TEST(AsciiExport, WritesTheTitleBeforeTheHeaderAndCaptions)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}});
    const QList<QByteArray> lines = CrlfLines(AsciiExport(table, TASCIIExportType::etTxt, [](TVASCIIExport &exporter) {
        exporter.SetTitle(S("Contacts"));
        exporter.SetHeader({S("first"), S("second")});
        exporter.SetFooter({S("the end")});
    }));
    // The title is followed by a rule of 80 hyphens and a blank line, and blank lines also set off
    // the captions and the rows. The captions count for the widths: "Name" makes its column 4
    // wide, so "Ann" gets one space of padding besides the spacing.
    EXPECT_EQ(lines, (QList<QByteArray>{"Contacts", QByteArray(80, '-'), "", "first", "second", " Name Age", "",
                                        "  Ann  30", "", "the end"}));
}

TEST(AsciiExport, CountsDifVectorsAndTuplesAndBeginsEveryRow)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a", 1}, {"b", 2}, {"c", 3}});
    const QList<QByteArray> lines = CrlfLines(AsciiExport(table, TASCIIExportType::etDIF));
    // Makes sure that the file is long enough for the subscripts and the slice below.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[lines.indexOf("VECTORS") + 1], "0,2");
    EXPECT_EQ(lines[lines.indexOf("TUPLES") + 1], "0,3");
    // A BOT opens the caption row and each of the three table rows, which makes four.
    EXPECT_EQ(lines.count("BOT"), 4);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QList<QByteArray>{"-1,0", "EOD"}));

    // The first field left out: rows still begin with their marker.
    const QList<QByteArray> ages = CrlfLines(AsciiExport(table, TASCIIExportType::etDIF, [](TVASCIIExport &exporter) {
        exporter.SetExportedFields({S("Age")});
        exporter.SetColHeaders(false);
    }));
    const qsizetype data = ages.indexOf("DATA");
    // Three lines of the DATA header, four lines for each of the three rows and the "-1,0" that
    // follows them make the 16 lines.
    EXPECT_EQ(ages.mid(data, 16), (QList<QByteArray>{"DATA", "0,0", "\"\"", "-1,0", "BOT", "0,1", "V", "-1,0", "BOT",
                                                     "0,2", "V", "-1,0", "BOT", "0,3", "V", "-1,0"}));
}

TEST(AsciiExport, WritesDifTextsQuotedAndOnlyPlainNumbersAsNumbers)
{
    TMemoryData table;
    table.AddField(S("Text"), TFieldType::ftString, 20);
    table.AddField(S("Count"), TFieldType::ftInteger);
    table.AddField(S("Day"), TFieldType::ftDate);
    table.AddField(S("Yes"), TFieldType::ftBoolean);
    table.Append();
    table.SetValue(0, S("say \"hi\"\r\nbye"));
    table.SetValue(1, 1234567);
    table.SetValue(2, QDate(2006, 3, 1));
    table.SetValue(3, true);
    // The second row is left without values, so its fields are null.
    table.Append();
    const QList<QByteArray> lines = CrlfLines(AsciiExport(table, TASCIIExportType::etDIF,
                                                          [](TVASCIIExport &exporter) { exporter.SetColHeaders(false); }));
    // A cell takes two lines, so the eight lines after the marker are the four cells of the row.
    // The count is written without the separators of its display format, since a reader has to
    // parse it as a number; date and Boolean go out as quoted texts.
    const qsizetype first = lines.indexOf("BOT") + 1;
    EXPECT_EQ(lines.mid(first, 8), (QList<QByteArray>{"1,0", "\"say \"\"hi\"\" bye\"", "0,1234567", "V", "1,0",
                                                      "\"01.03.2006\"", "1,0", "\"True\""}));
    // A null number is an empty text, not a zero.
    const qsizetype second = lines.lastIndexOf("BOT") + 1;
    // The first two lines of the row belong to the text cell, so the null number begins two lines
    // further on.
    EXPECT_EQ(lines.mid(second + 2, 2), (QList<QByteArray>{"1,0", "\"\""}));
}

TEST(AsciiExport, StartsSylkDataAtTheFirstRowWithoutCaptions)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a;b\nc", 1}});
    const QByteArray bytes = AsciiExport(table, TASCIIExportType::etSYLK,
                                         [](TVASCIIExport &exporter) { exporter.SetColHeaders(false); });
    // X is the column and Y the row; with captions the table's rows would begin at Y2. A semicolon
    // separates the parts of a record and is doubled inside a text, and the line break becomes a
    // space. The number is written as a quoted text.
    EXPECT_EQ(bytes, QByteArray("ID;PVASCIIEXPORT\r\nC;X1;Y1;K\"a;;b c\"\r\nC;X2;Y1;K\"1\"\r\nE\r\n"));
}

TEST(AsciiExport, EndsAStoppedFileAsEachKindDoes)
{
    const struct
    {
        TASCIIExportType type;
        QByteArray file;
    } rows[] = {
        {TASCIIExportType::etTxt, " Name Age\r\n\r\n  Ann  30\r\n\r\nfooter\r\n"},
        {TASCIIExportType::etCSV, "Name;Age\r\n\"Ann\";30\r\n"},
        {TASCIIExportType::etDIF, "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n"
                                  "0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"Name\"\r\n1,0\r\n\"Age\"\r\n-1,0\r\nBOT\r\n"
                                  "1,0\r\n\"Ann\"\r\n0,30\r\nV\r\n-1,0\r\nEOD\r\n"},
        {TASCIIExportType::etSYLK, "ID;PVASCIIEXPORT\r\nC;X1;Y1;K\"Name\"\r\nC;X2;Y1;K\"Age\"\r\n"
                                   "C;X1;Y2;K\"Ann\"\r\nC;X2;Y2;K\"30\"\r\nE\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.type));
        TMemoryData table;
        ExportTables::FillNameAge(table, {{"Ann", 30}, {"Bob", 40}});
        int stops = 0;
        const QByteArray bytes = AsciiExport(table, row.type, [&](TVASCIIExport &exporter) {
            exporter.SetFooter({S("footer")});
            // The stop is asked for after the first record, so "Ann" is in each expected file and
            // "Bob" is in none.
            exporter.OnRecordExported = [](TVExport &sender, int) { sender.StopExport(); };
            exporter.OnStopExport = [&](TVExport &) { ++stops; };
        });
        // Each kind must still be closed properly: the text with its footer, DIF with "-1,0" and
        // EOD, SYLK with E. The CSV file just ends after the row, without the footer.
        EXPECT_EQ(bytes, row.file);
        // The handler is called once for an export, whatever the kind.
        EXPECT_EQ(stops, 1);
    }
}

TEST(AsciiExport, StopsInThePassesBeforeTheTable)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}, {"Bob", 40}});
    const auto stopOnFetch = [](TVASCIIExport &exporter) {
        exporter.SetTitle(S("T"));
        exporter.SetFooter({S("footer")});
        // This event comes while the rows are gone through ahead of the table itself, so the stop
        // takes effect before any cell is written.
        exporter.OnRecordFetched = [](TVExport &sender, int) { sender.StopExport(); };
    };
    // The text's table has not begun: no footer.
    EXPECT_EQ(AsciiExport(table, TASCIIExportType::etTxt, stopOnFetch),
              QByteArray("T\r\n") + QByteArray(80, '-') + "\r\n\r\n");
    // DIF stops after the TUPLES line, before the number that would follow it, and still gets its
    // closing lines.
    EXPECT_TRUE(AsciiExport(table, TASCIIExportType::etDIF, stopOnFetch).endsWith("TUPLES\r\n-1,0\r\nEOD\r\n"));
}
