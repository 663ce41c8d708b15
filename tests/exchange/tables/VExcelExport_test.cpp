// The sheet writer's records; the whole sheet of the mixed table is pinned
// by the golden files and read back by a spreadsheet reader.

#include "exchange/tables/VExcelExport.h"

#include "ExportKinds.h"
#include "ExportTables.h"
#include "support/TestText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QTranslator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace Zandrel;

namespace {

struct XlsTestRecord
{
    int number;
    QByteArray data;
};

// Splits a flat sheet into its records: two bytes of number, two of length, then the data, all
// little-endian. Each turn moves on by at least 4 bytes, so the loop ends even on empty records;
// fewer than 4 bytes left over are dropped, and a length running past the end gives shortened
// data.
QList<XlsTestRecord> XlsTestRecords(const QByteArray &bytes)
{
    QList<XlsTestRecord> records;
    for (qsizetype at = 0; at + 4 <= bytes.size();) {
        const int number = qFromLittleEndian<quint16>(bytes.constData() + at);
        const int length = qFromLittleEndian<quint16>(bytes.constData() + at + 2);
        records.append({number, bytes.mid(at + 4, length)});
        at += 4 + length;
    }
    return records;
}

// Keeps the order of the sheet, so an index into the result is the position among the records of
// that number.
QList<XlsTestRecord> XlsTestOf(const QList<XlsTestRecord> &records, int number)
{
    QList<XlsTestRecord> found;
    for (const XlsTestRecord &record : records) {
        if (record.number == number)
            found.append(record);
    }
    return found;
}

// Each call makes a fresh exporter, so no setting carries over from one run to the next.
QByteArray XlsTestRun(TMemoryData &table, const std::function<void(TVExcelExport &)> &setUp = nullptr)
{
    TVExcelExport exporter;
    if (setUp)
        setUp(exporter);
    return ExportKinds::Run(exporter, table);
}

// A cell record begins with its row and column, two bytes each, then three bytes of format; the
// value starts at byte 7, where the other readers pick it up.
int XlsTestRow(const XlsTestRecord &cell)
{
    return qFromLittleEndian<quint16>(cell.data.constData());
}

// Meant for the 0x03 records, whose data is 7 + 8 = 15 bytes; the size is not checked here.
double XlsTestNumber(const XlsTestRecord &cell)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(cell.data.constData() + 7));
}

// Takes a text with one length byte in front, read as unsigned so that lengths from 128 to 255
// stay positive. The text must hold at least that byte.
QString XlsTestText(const QByteArray &shortText)
{
    return QString::fromLatin1(shortText.mid(1, quint8(shortText.at(0))));
}

} // namespace

TEST(XlsExport, BeginsWithTheFixedRecordsFontsAndPageTexts)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}});
    const QByteArray bytes = XlsTestRun(table);
    // Two whole records: number 0x0809 with 6 bytes of data and number 0x0200 with 10, so 4 + 6 +
    // 4 + 10 = 24.
    EXPECT_EQ(bytes.left(24), QByteArray::fromHex("090806000000100000000002"
                                                  "0A000000040000000E000000"));
    // The code page right behind them, so the 8-bit labels are read as such.
    EXPECT_EQ(bytes.mid(24, 6), QByteArray::fromHex("42000200e404"));
    const QList<XlsTestRecord> records = XlsTestRecords(bytes);
    const QList<XlsTestRecord> fonts = XlsTestOf(records, 0x31);
    ASSERT_EQ(fonts.size(), 3);
    // The literal is split after the length byte because a hex escape runs on over every hex
    // digit, and the A of Arial is one.
    EXPECT_EQ(fonts[0].data, QByteArray::fromHex("c8000000") + "\x05" "Arial");
    EXPECT_EQ(fonts[2].data, QByteArray::fromHex("c8000100") + "\x05" "Arial");
    // By default there is no page header record (0x14), while the page footer (0x15) has a text of
    // its own.
    EXPECT_TRUE(XlsTestOf(records, 0x14).isEmpty());
    ASSERT_EQ(XlsTestOf(records, 0x15).size(), 1);
    EXPECT_EQ(XlsTestText(XlsTestOf(records, 0x15)[0].data), S("Page &P of &N"));
    EXPECT_EQ(records.back().number, 0x0A);
}

TEST(XlsExport, WritesSmallIntegersAsIntegersAndOthersAsNumbers)
{
    TMemoryData table;
    table.AddField(S("Count"), TFieldType::ftInteger);
    // Only 5 fits the integer record's two unsigned bytes: 70000 is above 65535 and -3 is below
    // zero, so both go out as doubles.
    for (int value : {5, 70000, -3}) {
        table.Append();
        table.SetValue(0, value);
    }
    table.First();
    const QList<XlsTestRecord> records = XlsTestRecords(XlsTestRun(table));
    const QList<XlsTestRecord> integers = XlsTestOf(records, 0x02);
    ASSERT_EQ(integers.size(), 1);
    // The record's number and length are put back in front to compare it whole. Its data is row 1,
    // as the captions take row 0, then column 0, three format bytes and the value 5.
    EXPECT_EQ(QByteArray::fromHex("02000900") + integers[0].data,
              QByteArray::fromHex("02000900010000004200000500"));
    const QList<XlsTestRecord> numbers = XlsTestOf(records, 0x03);
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_EQ(numbers[0].data.size(), 15);
    EXPECT_EQ(XlsTestNumber(numbers[0]), 70000.0);
    EXPECT_EQ(XlsTestNumber(numbers[1]), -3.0);
    // The length is given because the last two of the three format bytes are zero.
    for (const XlsTestRecord &number : numbers)
        EXPECT_EQ(number.data.mid(4, 3), QByteArray("\x40\0\0", 3));
}

TEST(XlsExport, ColoursTheCaptionsByTheirOwnFormat)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}});
    const QList<XlsTestRecord> records = XlsTestRecords(XlsTestRun(table, [](TVExcelExport &exporter) {
        exporter.ExcelOptions().SetRowHeaderFontColor(TExcelColor::eclRed);
    }));
    const QList<XlsTestRecord> formats = XlsTestOf(records, 0x1E);
    // Eight formats have the indexes 0 to 7, so the coloured one, written last, is format 7.
    ASSERT_EQ(formats.size(), 8);
    EXPECT_EQ(XlsTestText(formats.back().data), S("[Red]General"));
    // Font 2 in red; XF 8 = font 2 with format 7, which the captions take.
    EXPECT_EQ(XlsTestOf(records, 0x43).back().data, QByteArray("\x02\x00\x47\x00", 4));
    const QList<XlsTestRecord> labels = XlsTestOf(records, 0x04);
    // The low bits of a cell's fifth byte pick its XF: 0x40 + 8 here, against 0x41 for captions
    // without a colour of their own.
    EXPECT_EQ(labels[0].data.at(4), char(0x40 + 8));
    EXPECT_EQ(labels[1].data.at(4), char(0x40 + 8));
}

TEST(XlsExport, PutsHeaderLinesAboveTheCaptions)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}});
    const QList<XlsTestRecord> records = XlsTestRecords(XlsTestRun(table, [](TVExcelExport &exporter) {
        exporter.SetHeader({S("one"), S("two")});
        exporter.SetFooter({S("end")});
    }));
    const QList<XlsTestRecord> labels = XlsTestOf(records, 0x04);
    // Two header lines, two captions, the text cell "Ann" and the footer make six labels; the age
    // 5 is an integer record and not among them.
    ASSERT_EQ(labels.size(), 6);
    EXPECT_EQ(XlsTestRow(labels[0]), 0);
    EXPECT_EQ(XlsTestRow(labels[1]), 1);
    // The label's text, with its length byte, starts behind the 7 bytes of row, column and format.
    EXPECT_EQ(XlsTestText(labels[2].data.mid(7)), S("Name"));
    EXPECT_EQ(XlsTestRow(labels[2]), 2);
    EXPECT_EQ(labels[2].data.at(4), char(0x41));
    // Both cells of the record share row 3, although one is a label and the other an integer; the
    // footer follows in row 4.
    EXPECT_EQ(XlsTestRow(labels[4]), 3);
    EXPECT_EQ(XlsTestRow(XlsTestOf(records, 0x02)[0]), 3);
    EXPECT_EQ(XlsTestRow(labels[5]), 4);
}

// A label holds 255 characters; a longer cell makes the sheet an Excel 97
// workbook, whose shared strings keep it whole (read back whole by xlrd in
// the office readers' test). The page texts keep one length byte.
TEST(XlsExport, LabelsHold255CharactersAndLongerCellsTakeThe97Form)
{
    TMemoryData table;
    table.AddField(S("Long"), TFieldType::ftString, 400);
    table.Append();
    table.SetValue(0, QString(255, QLatin1Char('x')));
    table.First();
    const QList<XlsTestRecord> records = XlsTestRecords(XlsTestRun(table, [](TVExcelExport &exporter) {
        exporter.ExcelOptions().SetPageHeader(QString(300, QLatin1Char('h')));
    }));
    const QList<XlsTestRecord> labels = XlsTestOf(records, 0x04);
    // The caption comes first, the cell second. The cell's data is 7 bytes of position and format,
    // one length byte and 255 characters.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[1].data.size(), 255 + 8);
    EXPECT_EQ(quint8(labels[1].data.at(7)), 255);
    ASSERT_EQ(XlsTestOf(records, 0x14).size(), 1);
    // The page header of 300 characters is cut to the 255 that its length byte can count, and does
    // not by itself bring on the 97 form.
    EXPECT_EQ(XlsTestOf(records, 0x14)[0].data, char(255) + QByteArray(255, 'h'));

    table.First();
    table.SetValue(0, QString(300, QLatin1Char('x')));
    // These eight bytes open a compound file, so XlsTestRecords cannot split this result; only the
    // start is compared.
    EXPECT_TRUE(XlsTestRun(table).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
}

TEST(XlsExport, WidensColumnsByTextWidthOrCaption)
{
    TMemoryData table;
    table.AddField(S("Name"), TFieldType::ftString, 20);
    table.AddField(S("Date"), TFieldType::ftDate);
    table.AddField(S("Count"), TFieldType::ftInteger).SetDisplayLabel(S("Number of calls"));
    // Opened without a record, so the widths below come from the fields and captions alone.
    table.Open();
    const auto widths = [&table](const QStringList &columnsWidth) {
        QList<int> found;
        const QList<XlsTestRecord> records = XlsTestRecords(XlsTestRun(table, [&](TVExcelExport &exporter) {
            exporter.SetColumnsWidth(columnsWidth);
        }));
        for (const XlsTestRecord &record : XlsTestOf(records, 0x24))
            found.append(qFromLittleEndian<quint16>(record.data.constData() + 2));
        return found;
    };
    // Name takes its field's 20 characters, 20 * 256 = 5120. The third column takes its caption's
    // 15, as "Number of calls" is the wider text there.
    EXPECT_EQ(widths({}), (QList<int>{5120, 3072, 15 * 256}));
    // Case and blanks around the equals sign do not matter, a width that is no number leaves the
    // column as it was, and the later of two entries for Name wins. A given width may be narrower
    // than the caption: 4 against 15.
    EXPECT_EQ(widths({S("number of calls = 4"), S("Date=x"), S("Name=30"), S("Name=8")}),
              (QList<int>{8 * 256, 3072, 4 * 256}));
    // A column named by its field name rather than its caption.
    EXPECT_EQ(widths({S("count=9")}), (QList<int>{5120, 3072, 9 * 256}));
}

TEST(XlsExport, AStopEndsWithTheWidthsAndNoFooter)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}, {"Bob", 6}});
    bool stopped = false;
    const QList<XlsTestRecord> records = XlsTestRecords(XlsTestRun(table, [&](TVExcelExport &exporter) {
        exporter.SetFooter({S("end")});
        exporter.OnRecordExported = [](TVExport &sender, int) { sender.StopExport(); };
        exporter.OnStopExport = [&](TVExport &) { stopped = true; };
    }));
    EXPECT_TRUE(stopped);
    ASSERT_GE(records.size(), 3);
    EXPECT_EQ(records.back().number, 0x0A);
    // The caption lengths: "Name" and "Age".
    EXPECT_EQ(records[records.size() - 3].data, QByteArray::fromHex("00000004"));
    EXPECT_EQ(records[records.size() - 2].data, QByteArray::fromHex("01010003"));
    // The two captions and "Ann": neither the second record nor the footer was written.
    EXPECT_EQ(XlsTestOf(records, 0x04).size(), 3);
}

TEST(XlsExport, ReadsDatesBackWithTheFormatThatWroteThem)
{
    // A desktop whose short date puts the month first.
    const QLocale saved;
    // Read month first, "01.03.2006" would be the 3rd of January and "13.03.2006" no date at all.
    // The cell's number is made from its text, so that text must be read with the export's own
    // format.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TMemoryData table;
    table.AddField(S("Day"), TFieldType::ftDate);
    table.AddField(S("At"), TFieldType::ftTime);
    table.AddField(S("Stamp"), TFieldType::ftDateTime);
    for (const QString &day : {S("2006-03-01"), S("2006-03-02")}) {
        table.Append();
        table.SetValue(0, QDate::fromString(day, Qt::ISODate));
        table.SetValue(1, QTime(18, 0));
        table.SetValue(2, QDateTime(QDate(2006, 3, 13), QTime(6, 0)));
    }
    table.First();
    QList<XlsTestRecord> numbers;
    const auto setUp = [](TVExcelExport &exporter) {
        // A handler that rewrites a cell in the export's own format.
        exporter.OnGetExportText = [](TVExport &, const IExportField &field, QString &text) {
            // Matches only if the export writes the day first despite the locale; otherwise the
            // fourth number below would be 38778.
            if (field.FieldName() == QLatin1String("Day") && text == QLatin1String("02.03.2006"))
                text = S("13.03.2006");
        };
    };
    // A throw is caught here, so the locale is still put back on the next line.
    EXPECT_NO_THROW(numbers = XlsTestOf(XlsTestRecords(XlsTestRun(table, setUp)), 0x03));
    // Restored before the ASSERT, which leaves the test at once when it fails and would pass the
    // changed locale on to later tests.
    QLocale::setDefault(saved);
    ASSERT_EQ(numbers.size(), 6);
    // Days since 30 December 1899, with the time as a fraction: 18:00 is 18 / 24 = 0.75 and 6:00
    // adds 0.25. The numbers run row by row, so index 3 is the second record's Day, moved to the
    // 13th: 38777 + 12 = 38789.
    EXPECT_EQ(XlsTestNumber(numbers[0]), 38777.0);
    EXPECT_EQ(XlsTestNumber(numbers[1]), 0.75);
    EXPECT_EQ(XlsTestNumber(numbers[2]), 38789.25);
    EXPECT_EQ(XlsTestNumber(numbers[3]), 38789.0);
}

TEST(XlsExport, ACellTextThatIsNoNumberEndsTheExport)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}});
    TVExcelExport exporter;
    // The handler answers "five" for both columns. The text column could take it; the integer
    // column cannot turn it into a number.
    exporter.OnGetExportText = [](TVExport &, const IExportField &, QString &text) { text = S("five"); };
    EXPECT_THROW(ExportKinds::Run(exporter, table), TExportError);
}

// A language whose every text of `context` reads "<de>" and its source.
class XlsTestLanguage : public QTranslator
{
public:
    // Keeps the pointer without copying the text, so the context must outlive the translator; a
    // literal does.
    explicit XlsTestLanguage(const char *context) : context_(context) {}
    // The base class calls a translator without loaded messages empty, and installTranslator
    // returns false for an empty one.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string tells Qt that there is no translation here, so texts of other contexts
        // stay as they are.
        return qstrcmp(context, context_) == 0 ? S("<de>") + QString::fromUtf8(source) : QString();
    }

private:
    const char *context_;
};

// The error the user reads is in the program's language; the cell's text
// stands in it as typed.
TEST(XlsExport, AConversionErrorIsInTheLanguageInUse)
{
    XlsTestLanguage language("VExcelExport");
    ASSERT_TRUE(QCoreApplication::installTranslator(&language));
    // Takes the translator out again on every way out of the test, and before `language` itself is
    // destroyed, as the guard is declared after it.
    const auto removeLanguage = qScopeGuard([&language] { QCoreApplication::removeTranslator(&language); });
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}});
    TVExcelExport exporter;
    exporter.OnGetExportText = [](TVExport &, const IExportField &, QString &text) { text = S("five"); };
    try {
        ExportKinds::Run(exporter, table);
        // Without this the test would pass silently if nothing were thrown.
        ADD_FAILURE() << "the export took \"five\" for a number";
    } catch (const TExportError &error) {
        EXPECT_EQ(error.Message(), S("<de>'five' is not a valid integer value"));
    }
}

TEST(XlsExport, TakesTheCaptionColourFromTheCaptionFont)
{
    TExcelOptions options;
    EXPECT_EQ(options.RowHeaderFont().Style, TFontStyles(TFontStyle::fsBold));
    TExportFont font;
    font.Color = clGreen;
    options.SetRowHeaderFont(font);
    // The font and the sheet's colour follow each other: setting the font looks up the matching
    // sheet colour, and setting the colour below changes the font.
    EXPECT_EQ(options.RowHeaderFontColor(), TExcelColor::eclGreen);
    font.Color = clNavy;
    options.SetRowHeaderFont(font);
    // Navy finds no match among the sheet's colours and falls back to the default; the green set
    // before does not linger.
    EXPECT_EQ(options.RowHeaderFontColor(), TExcelColor::eclDefault);
    options.SetRowHeaderFontColor(TExcelColor::eclCyan);
    EXPECT_EQ(options.RowHeaderFont().Color, clAqua);
    EXPECT_EQ(ExcelColorName(TExcelColor::eclCyan), S("Cyan"));
}

TEST(XlsExport, ARowBeyondTheSheetsLastIsAnError)
{
    TMemoryData table;
    ExportTables::FillNameAge(table, {{"Ann", 5}});
    TVExcelExport exporter;
    // Header lines fill rows 0 to 65535; the captions would wrap to row 0.
    exporter.SetHeader(QStringList(65536, S("h")));
    EXPECT_THROW(ExportKinds::Run(exporter, table), TExportError);
    // The header now ends at row 65534, and without captions the single record takes row 65535,
    // the last that fits.
    exporter.SetHeader(QStringList(65535, S("h")));
    exporter.SetColHeaders(false);
    EXPECT_NO_THROW(ExportKinds::Run(exporter, table));
}
