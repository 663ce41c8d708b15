// The RTF writer's own cases; the whole document of the mixed table is
// pinned by the golden files and read back by an RTF reader.

#include "exchange/tables/VRTFExport.h"

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/FailDevice.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// The fixed text width is set before setUp runs, so a test's own settings come last and can
// replace it. The cell positions pinned below count 8 pixels to a character and rest on this
// width.
QByteArray RtfTestRun(TMemoryData &table, const std::function<void(TVRTFExport &)> &setUp = nullptr)
{
    TVRTFExport exporter;
    exporter.SetTextWidth(ExportKinds::FixedWidth);
    if (setUp)
        setUp(exporter);
    return ExportKinds::Run(exporter, table);
}

// The lines of the document holding a table row ("...\row").
QList<QByteArray> RtfTestRows(const QByteArray &document)
{
    QList<QByteArray> rows;
    for (const QByteArray &line : document.split('\n')) {
        // Splitting at the line feed leaves the carriage return in place, so the match includes it
        // and chopped(1) takes it off. The caption row ends the same way: it is element 0, and the
        // records start at element 1.
        if (line.endsWith("\\row\r"))
            rows.append(line.chopped(1));
    }
    return rows;
}

} // namespace

TEST(RtfExport, BeginsWithTheHeaderAndBothTables)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}});
    const QByteArray document = RtfTestRun(table);
    // RTF counts \fs in half points, so \fs20 is 10 point text. With no cell colours set, the
    // colour table holds black alone.
    EXPECT_TRUE(document.startsWith("{\\rtf1\\ansi\\deff0\\deftab720\r\n"
                                    "{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Arial;}}\r\n"
                                    "{\\colortbl\\red0\\green0\\blue0;}\r\n"
                                    "\\f0\\fs20\r\n"))
        << document.left(200).toStdString();
    EXPECT_TRUE(document.endsWith("\\pard\r\n\\par\r\n}"));
}

TEST(RtfExport, AlignsNumbersRightAndEscapesTexts)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"a\\b {c}", 5}});
    const QList<QByteArray> rows = RtfTestRows(RtfTestRun(table));
    ASSERT_EQ(rows.size(), 2);
    // The cell text is a\b {c}. RTF reads a bare backslash as the start of a control word and
    // braces as a group, so each of the three gets a backslash in front. The number's cell differs
    // by its \qr.
    EXPECT_EQ(rows[1], QByteArray("\\pard\\intbl\\li30\\ri30{a\\\\b \\{c\\}}\\cell"
                                  "\\pard\\intbl\\li30\\ri30\\qr{5}\\cell\\row"));
    // The caption over the number column carries no \qr, although the values below it are
    // right-aligned.
    EXPECT_EQ(rows[0], QByteArray("\\pard\\intbl\\li30\\ri30{\\b Name}\\cell"
                                  "\\pard\\intbl\\li30\\ri30{\\b Age}\\cell\\row"));
}

TEST(RtfExport, WritesCharactersBeyondAsciiAsEscapes)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Zoë Иван", 5}});
    const QList<QByteArray> rows = RtfTestRows(RtfTestRun(table));
    ASSERT_EQ(rows.size(), 2);
    // ë has a place in windows-1252 and becomes its byte, \'eb. The Cyrillic letters have none, so
    // each goes out as its decimal code point, И (U+0418) as 1048, followed by the "?" that a
    // reader without Unicode shows instead.
    EXPECT_TRUE(rows[1].startsWith("\\pard\\intbl\\li30\\ri30{Zo\\'eb \\u1048?\\u1074?\\u1072?\\u1085?}\\cell"))
        << rows[1].toStdString();
}

TEST(RtfExport, ACellColourJoinsTheColourTable)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}, {"Bob", 6}});
    const QByteArray document = RtfTestRun(table, [](TVRTFExport &exporter) {
        // The handler changes its reference parameters, and what it leaves in them is what the
        // cell is written with. It runs for both records, so red and Courier are each asked for
        // twice.
        exporter.OnGetRTFCellParams = [](TVExport &, const IExportField &field, TRTFAlign &, TExportFont &font,
                                         TColor &background) {
            if (field.FieldName() == QLatin1String("Name"))
                background = clRed;
            else
                font.Name = S("Courier");
        };
    });
    // Black keeps index 0 and red is added once as index 1, which the \cbpat1 below refers to.
    // Courier likewise gets a single entry, \f2.
    EXPECT_TRUE(document.contains("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"));
    EXPECT_TRUE(document.contains("{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Arial;}{\\f2\\fnil Courier;}}\r\n"));
    const QList<QByteArray> rows = RtfTestRows(document);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], QByteArray("\\pard\\intbl\\li30\\ri30\\cbpat1{Bob}\\cell"
                                  "\\pard\\intbl\\li30\\ri30\\qr{\\f2\\fs20 6}\\cell\\row"));
}

TEST(RtfExport, AnEmptyTableGivesTheDefinitionAndTheCaptions)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {});
    const QByteArray document = RtfTestRun(table, [](TVRTFExport &exporter) {
        // The key "age" finds the field Age, so case does not matter. Each \cellx is a right edge
        // measured from the left, so widths add up: Age ends at 686 + 16 × 20 + 10 = 1016.
        exporter.SetColumnsWidth({S("age=2")});
    });
    // "Name" 4 × 8 pixels: 36 + 32 × 20 + 10; "Age" 2 × "W".
    EXPECT_TRUE(document.contains("\\trowd\\trql\\trgaph0\\trleft36\r\n"
                                  "\\clbrdrl\\brdrth \\clbrdrr\\brdrth \\clbrdrt\\brdrth \\clbrdrb\\brdrth\r\n"
                                  "\\cellx686\r\n"
                                  "\\clbrdrl\\brdrth \\clbrdrr\\brdrth \\clbrdrt\\brdrth \\clbrdrb\\brdrth\r\n"
                                  "\\cellx1016\r\n\\f0\\fs20\r\n"));
    EXPECT_EQ(RtfTestRows(document).size(), 1);
}

TEST(RtfExport, AStopClosesTheDocumentAfterTheRow)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}, {"Bob", 6}});
    const QByteArray document = RtfTestRun(table, [](TVRTFExport &exporter) {
        exporter.SetFooter({S("end")});
        // Stopping from the first record's event lets that row stand and keeps Bob out: the
        // captions and Ann make two rows.
        exporter.OnRecordExported = [](TVExport &sender, int) { sender.StopExport(); };
    });
    EXPECT_EQ(RtfTestRows(document).size(), 2);
    // The footer and the closing brace still follow a stop; without the brace the document's outer
    // group would stay open.
    EXPECT_TRUE(document.endsWith("\\pard\r\n\\par\r\n\\par\r\nend\r\n}"));
}
