// The dBASE writer's own cases; the whole table of the mixed table is
// pinned by the golden files.

#include "exchange/tables/VDBFExport.h"

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/TestText.h"

#include <QLocale>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Zandrel;

namespace {

// Runs the exporter over `table` and hands back the raw file. The export date is pinned first
// because the header carries it; `setUp` comes later and can still change it or hook the events.
QByteArray DbfBytes(TMemoryData &table, const std::function<void(TVDBFExport &)> &setUp = nullptr)
{
    TVDBFExport exporter;
    exporter.SetExportDate(QDate(2006, 3, 1));
    if (setUp)
        setUp(exporter);
    return ExportKinds::Run(exporter, table);
}

// Neither reader checks the size, so `at` and the two or four bytes from there on must lie inside
// `bytes`.
int Le16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

int Le32(const QByteArray &bytes, int at)
{
    return int(qFromLittleEndian<quint32>(bytes.constData() + at));
}

} // namespace

TEST(DbfExport, LaysOutTheNameAgeTable)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}, {"Bob", 40}});
    const QByteArray bytes = DbfBytes(table);
    // The date sits in bytes 1 to 3, its year counted from 1900: 2006 - 1900 = 106 = 0x6A, then
    // month 3 and day 1.
    EXPECT_EQ(bytes.left(4), QByteArray("\x03\x6A\x03\x01"));
    EXPECT_EQ(Le32(bytes, 4), 2);
    // 32 bytes of header, 32 for each of the two fields and the closing 0x0D make 97. A record is
    // a leading blank, 20 for Name and 11 for Age, so 32.
    EXPECT_EQ(Le16(bytes, 8), 97);
    EXPECT_EQ(Le16(bytes, 10), 32);
    // The explicit 12 keeps the zero padding; without it the literal would end at its first zero.
    EXPECT_EQ(bytes.mid(32, 12), QByteArray("NAME\0\0\0\0\0\0\0C", 12));
    EXPECT_EQ(Le32(bytes, 32 + 12), 0);
    EXPECT_EQ(int(bytes[32 + 16]), 20);
    EXPECT_EQ(bytes.mid(64, 12), QByteArray("AGE\0\0\0\0\0\0\0\0N", 12));
    // Offsets leave out the record's leading blank: Name is at 0 and Age at 20, right behind
    // Name's width.
    EXPECT_EQ(Le32(bytes, 64 + 12), 20);
    EXPECT_EQ(int(bytes[64 + 16]), 11);
    EXPECT_EQ(bytes[96], '\x0D');
    EXPECT_EQ(bytes.size(), 97 + 2 * 32 + 1);
    EXPECT_EQ(bytes.mid(97, 32), QByteArray(" Ann                          30"));
    EXPECT_EQ(bytes.mid(129, 32), QByteArray(" Bob                          40"));
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST(DbfExport, WritesNamesLogicalsDatesAndNumbers)
{
    const QLocale before;
    // German writes a decimal comma, so the point in "3.5" below shows that the numbers ignore the
    // default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TMemoryData table;
    table.AddField(S("LastNameOfContact"), TFieldType::ftString, 5);
    table.AddField(S("Yes"), TFieldType::ftBoolean);
    table.AddField(S("Day"), TFieldType::ftDate);
    table.AddField(S("Size"), TFieldType::ftFloat);
    for (const bool yes : {true, false}) {
        table.Append();
        table.SetValue(0, S("abcdefgh"));
        table.SetValue(1, yes);
        table.SetValue(2, QDate(2006, 3, 1));
        table.SetValue(3, yes ? 3.5 : 1.0 / 3);
    }
    const QByteArray bytes = DbfBytes(table);
    QLocale::setDefault(before);
    // Names are upper-cased and cut to ten characters, which leaves the eleventh byte for the
    // closing zero.
    EXPECT_EQ(bytes.mid(32, 11), QByteArray("LASTNAMEOF\0", 11));
    const int start = 32 * 5 + 1;
    // Each record takes 1 + 5 + 1 + 8 + 15 = 30 bytes, so the second one begins at `start` + 30.
    // The text of eight characters is cut to its field's five.
    EXPECT_EQ(bytes.mid(start, 30), QByteArray(" abcdeT20060301            3.5"));
    // The shortest text is wider than the field: the field's decimals.
    EXPECT_EQ(bytes.mid(start + 30, 30), QByteArray(" abcdeF20060301         0.3333"));
}

TEST(DbfExport, KeepsEveryRecordsLengthAndLeavesBlobsOut)
{
    TMemoryData table;
    table.AddField(S("Big"), TFieldType::ftFloat);
    table.AddField(S("Small"), TFieldType::ftSmallint);
    table.AddField(S("Picture"), TFieldType::ftBlob);
    table.Append();
    table.SetValue(0, 1e300);
    table.SetValue(1, -5);
    table.SetValue(2, QByteArray("bytes"));
    const QByteArray bytes = DbfBytes(table, [](TVDBFExport &exporter) {
        exporter.SetExportedFields({S("Big"), S("Small"), S("Picture")});
    });
    // The blob gets no descriptor even when it is asked for by name: two fields are counted, not
    // three.
    EXPECT_EQ(Le16(bytes, 8), 32 * 3 + 1);
    EXPECT_EQ(Le16(bytes, 10), 1 + 15 + 6);
    // 1e300 does not fit into 15 characters and leaves its field blank, which keeps the record at
    // 22 bytes.
    EXPECT_EQ(bytes.mid(97), QByteArray("                    -5\x1A"));
}

TEST(DbfExport, LeavesAStoppedTableWithoutItsEndByte)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 30}, {"Bob", 40}});
    int stops = 0;
    const QByteArray bytes = DbfBytes(table, [&](TVDBFExport &exporter) {
        exporter.OnRecordExported = [](TVExport &sender, int) { sender.StopExport(); };
        exporter.OnStopExport = [&](TVExport &) { ++stops; };
    });
    // The stop comes from the first record's own event, so that record is already written. The
    // header counts the 1 record in the file, not the table's 2.
    EXPECT_EQ(bytes.size(), 97 + 32);
    EXPECT_EQ(Le32(bytes, 4), 1);
    EXPECT_EQ(stops, 1);
}

// A wide text column is as wide as the table's field, up to dBASE's 254.
TEST(DbfExport, GivesWideTextsTheirWholeWidth)
{
    TMemoryData table;
    table.AddField(S("Name"), TFieldType::ftWideString, 30);
    table.AddField(S("Text"), TFieldType::ftWideString, 8192);
    table.Append();
    table.SetValue(0, S("Anna Maria Konstantinopoulou"));
    table.SetValue(1, QString(300, u'x'));
    const QByteArray bytes = DbfBytes(table);
    // Read as unsigned, because 254 in a signed char would come out negative.
    EXPECT_EQ(int(quint8(bytes[32 + 16])), 30);
    EXPECT_EQ(int(quint8(bytes[64 + 16])), 254);
    EXPECT_EQ(bytes.mid(97, 31), QByteArray(" Anna Maria Konstantinopoulou  "));
    EXPECT_EQ(bytes.mid(128, 254), QByteArray(254, 'x'));
}
