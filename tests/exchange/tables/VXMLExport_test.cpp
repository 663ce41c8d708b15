// The XML data packet's own cases; the whole packet of the mixed table is
// pinned by the golden files.

#include "exchange/tables/VXMLExport.h"

#include "ExportKinds.h"
#include "ExportTables.h"
#include "link/core/TraceLog.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// Returns the packet's lines without line ends or empty lines, so the indexes used in the tests
// count non-empty lines only. A byte order mark, if there is one, stays on the first line.
QList<QByteArray> PacketLines(TMemoryData &table, const std::function<void(TVXMLExport &)> &setUp = nullptr)
{
    TVXMLExport exporter;
    if (setUp)
        setUp(exporter);
    QList<QByteArray> lines = ExportKinds::Run(exporter, table).split('\n');
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    lines.removeAll(QByteArray());
    return lines;
}

// A test that sets no options expects this line too, so windows-1252 and standalone="yes" are the
// defaults.
const QByteArray Declaration1252 = R"(<?xml version="1.0" encoding="windows-1252" standalone="yes"?>)";

} // namespace

TEST(XmlExport, WritesTheNameAgePacket)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann & \"Bo\"", 30}});
    EXPECT_EQ(PacketLines(table),
              (QList<QByteArray>{
                  Declaration1252,
                  R"(<DATAPACKET Version="2.0">)",
                  "<METADATA>",
                  "<FIELDS>",
                  R"(<FIELD FieldName="Name" DisplayLabel="Name" FieldType="ftString" FieldClass="TStringField"/>)",
                  R"(<FIELD FieldName="Age" DisplayLabel="Age" FieldType="ftInteger" FieldClass="TIntegerField"/>)",
                  "</FIELDS>",
                  "</METADATA>",
                  "<ROWDATA>",
                  R"(<ROW Name="Ann &amp; &quot;Bo&quot;" Age="30"/>)",
                  "</ROWDATA>",
                  "</DATAPACKET>",
              }));
}

TEST(XmlExport, DeclaresTheBytesWrittenWhateverEncodingIsAskedFor)
{
    CallLogger.Clear();
    const struct
    {
        // A case gives the encoding asked for, the text to export, the declaration expected, and
        // whether the trace log must gain an entry. Case is ignored in the encoding's name. An
        // encoding that is not honoured is traced: ISO-8859-5 falls back to windows-1252, and
        // Cyrillic text forces UTF-8 even when windows-1252 was asked for.
        const char *asked;
        const char *name;
        QByteArray declaration;
        bool traced;
    } rows[] = {
        {"", "Ann", Declaration1252, false},
        {"WINDOWS-1252", "Ann", Declaration1252, false},
        {"ISO-8859-5", "Ann", Declaration1252, true},
        {"windows-1252", "Иван", R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.asked);
        // The log is shared between cases, so an entry left by one would make the next look
        // traced.
        CallLogger.Clear();
        TMemoryData table;
        ExportTables::FillNameAge(table, {{row.name, 1}});
        // The option is read from the expected line, so the two cannot disagree; the UTF-8 case is
        // the one that sets it to false.
        const bool standAlone = row.declaration.contains("yes");
        const QList<QByteArray> lines = PacketLines(table, [&](TVXMLExport &exporter) {
            exporter.XMLOptions().SetEncoding(QLatin1String(row.asked));
            exporter.XMLOptions().SetStandAlone(standAlone);
        });
        // A leading UTF-8 byte order mark is three bytes long and is cut off before comparing, so
        // the case passes with or without one.
        EXPECT_EQ(lines.first().startsWith("\xEF\xBB\xBF") ? lines.first().mid(3) : lines.first(), row.declaration);
        EXPECT_EQ(CallLogger.Count() > 0, row.traced);
    }
}

TEST(XmlExport, LeavesOutMetadataWithoutColumnHeadersAndWritesBareRows)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}});
    const QList<QByteArray> lines = PacketLines(table, [](TVXMLExport &exporter) {
        exporter.SetColHeaders(false);
        // No field is called "none", so no column is exported. The record still gives a row
        // element, written with a blank before the slash, unlike rows that have attributes.
        exporter.SetExportedFields({S("none")});
    });
    EXPECT_EQ(lines, (QList<QByteArray>{Declaration1252, R"(<DATAPACKET Version="2.0">)", "<ROWDATA>", "<ROW />",
                                        "</ROWDATA>", "</DATAPACKET>"}));
}

TEST(XmlExport, EscapesFieldDefinitionsAndKeepsLineBreaks)
{
    TMemoryData table;
    table.AddField(S("Note"), TFieldType::ftString, 40).SetDisplayLabel(S("<Notes> & \"more\""));
    table.Append();
    // The literal is split before "d" because d is a hex digit and would be taken into the \x1F
    // escape. Line breaks and tabs must come out as character references, since an XML parser
    // turns raw ones in an attribute into blanks. The characters 1 and 31 are not allowed in XML
    // 1.0 and are dropped.
    table.SetValue(0, S("a\r\nb\tc\x01\x1F" "d"));
    const QList<QByteArray> lines = PacketLines(table);
    // Element 4 is the first field definition, after the declaration, DATAPACKET, METADATA and
    // FIELDS. The row is element 8, after the two closing tags and ROWDATA.
    EXPECT_EQ(lines[4], R"(<FIELD FieldName="Note" DisplayLabel="&lt;Notes&gt; &amp; &quot;more&quot;" )"
                        R"(FieldType="ftString" FieldClass="TStringField"/>)");
    EXPECT_EQ(lines[8], R"(<ROW Note="a&#13;&#10;b&#9;cd"/>)");
}

TEST(XmlExport, ClosesAStoppedPacket)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}, {"Bob", 40}});
    QList<int> records;
    int stops = 0;
    const QList<QByteArray> lines = PacketLines(table, [&](TVXMLExport &exporter) {
        exporter.SetColHeaders(false);
        // The stop comes during the first of two records, so Bob must be missing while both open
        // elements are still closed.
        exporter.OnRecordExported = [&](TVExport &sender, int record) {
            records.append(record);
            sender.StopExport();
        };
        exporter.OnStopExport = [&](TVExport &) { ++stops; };
    });
    EXPECT_EQ(lines.mid(2), (QList<QByteArray>{"<ROWDATA>", R"(<ROW Name="Ann" Age="30"/>)", "</ROWDATA>",
                                               "</DATAPACKET>"}));
    // Counted after the move to the next row.
    EXPECT_EQ(records, QList<int>{2});
    // The stop event comes once for the whole export.
    EXPECT_EQ(stops, 1);
}
