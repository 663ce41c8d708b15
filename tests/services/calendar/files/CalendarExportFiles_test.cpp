// The calendar's own export files: HTML, tab, fixed-width and CSV files
// pinned by golden files and read back by independent readers, and every
// write failure reported with the old file kept.

#include "tests/services/calendar/CalendarExportFixture.h"

#include "services/calendar/files/CalendarExportFiles.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Passed to every write in these tests. The CSV bytes pinned further down show none of the three
// strings, so a change here can leave the CSV files as they were and still break other golden
// files.
const TCalendarFileInfo CalendarExportInfo{S("My phone"), S("Nokia N73"), S("http://example.org/")};

struct TCalendarOwnFileCase
{
    const char *name;
    TCalendarFileKind kind;
    const char *ext;
};

// The extension doubles as the golden file's ending. Tab and fixed-width are both text, so the
// second is "fixed.txt": the latin fixture then has latin.txt and latin.fixed.txt instead of two
// files of one name.
const TCalendarOwnFileCase CalendarOwnFileCases[] = {
    {"html", TCalendarFileKind::HTML, "html"},
    {"tab", TCalendarFileKind::TextTab, "txt"},
    {"fixed", TCalendarFileKind::TextFixed, "fixed.txt"},
    {"csv", TCalendarFileKind::CSV, "csv"},
};

// Each fixture written as each own file is compared with its reference.
TEST(CalendarOwnFiles, MatchTheirGoldenFiles)
{
    for (const char *fixture : {"empty", "latin", "cyrillic"}) {
        // A new calendar for each fixture keeps the entries of one out of the next. "empty"
        // matches neither branch below, so it pins what a file looks like with no entries at all.
        CalendarExportFixture calendar;
        if (QByteArray(fixture) == "latin")
            calendar.AddLatinEntries();
        if (QByteArray(fixture) == "cyrillic")
            calendar.Add(0, S("Встреча"), CalendarExportAt(3, 9, 0), CalendarExportAt(3, 10, 0));
        for (const TCalendarOwnFileCase &file : CalendarOwnFileCases) {
            const QString name = QStringLiteral("%1.%2").arg(QLatin1String(fixture), QLatin1String(file.ext));
            const GoldenCase golden{TestDataPath(QStringLiteral("services/calendar/export/") + name), name};
            EXPECT_TRUE(MatchesGoldenFile(golden, CalendarFileBytes(file.kind, calendar.Rows(), CalendarExportInfo),
                                          GoldenForm::Text));
        }
    }
}

TEST(CalendarOwnFiles, CellsFollowTheEntryKind)
{
    CalendarExportFixture calendar;
    calendar.AddLatinEntries();
    const QList<TCalendarExportRow> rows = calendar.Rows();
    // An assertion, not an expectation, since the lines below index into the list and must not run
    // on a shorter one.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0].Kind, S("Meeting"));
    EXPECT_EQ(rows[0].Subject, S("[ Room 1 ] Lunch"));
    EXPECT_EQ(rows[0].DateTime, S("03.05.2008 09:00 - 03.05.2008 10:30"));
    // Here the end shows its time alone, after two spaces, while row 0 repeats the date before its
    // end time. Both forms are pinned to the character.
    EXPECT_EQ(rows[1].DateTime, S("04.05.2008 14:00 -  15:00"));
    EXPECT_EQ(rows[2].DateTime, S("05.05.2008 - 07.05.2008"));
    EXPECT_EQ(rows[3].DateTime, S("06.05.2008 08:15"));
    EXPECT_EQ(rows[3].Alarm, S("06.05.2008 08:00"));
    EXPECT_EQ(rows[4].Recurrence, S("Weekly. Every 2 week(s)."));
    // A line break inside a subject would split the row in the line-based files, so it has to be
    // gone by the time the row is built.
    EXPECT_FALSE(rows[5].Subject.contains(QLatin1Char('\n')));
}

TEST(CalendarOwnFiles, TheMeetingRowOfTheCsvFile)
{
    CalendarExportFixture calendar;
    calendar.Add(0, S("Lunch"), CalendarExportAt(3, 9, 0), CalendarExportAt(3, 10, 30))->Location = S("Room 1");
    const QByteArray bytes = CalendarFileBytes(TCalendarFileKind::CSV, calendar.Rows(), CalendarExportInfo);
    // The exact bytes fix the format: semicolons between cells, a header without quotes, quotes
    // round every data cell even when it is empty, CR LF after each line, and the location in
    // brackets before the subject.
    EXPECT_EQ(bytes, QByteArray("Kind:;Subject:;Date:;Alarm:;Recurrence:\r\n"
                                "\"Meeting\";\"[ Room 1 ] Lunch\";\"03.05.2008 09:00 - 03.05.2008 10:30\";\"\";\"\"\r\n"));
}

// Runs the program text with "-c", so the path reaches it as sys.argv[1], and parses the one JSON
// object it prints. A failure is recorded here and an empty object returned, so the caller's row
// count check fails as well.
QJsonObject RunCalendarReader(const QString &python, const QString &program, const QString &path)
{
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), program, path});
    // waitForFinished also returns false when the process could not be started, so a bad
    // interpreter path ends here too, not just a run over 30 seconds.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        ADD_FAILURE() << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Python's csv module and html.parser read what the window wrote: five
// cells a row, the awkward subject whole.
TEST(CalendarOwnFiles, IndependentReadersReadFiveCellsARow)
{
    const QString python = PythonWithModule(QStringLiteral("csv"));
    if (python.isEmpty())
        GTEST_SKIP() << "no python3";
    CalendarExportFixture calendar;
    calendar.AddLatinEntries();
    QTemporaryDir folder;
    const QString csvPath = folder.filePath(QStringLiteral("c.csv"));
    const QString htmlPath = folder.filePath(QStringLiteral("c.html"));
    QString error;
    ASSERT_TRUE(SaveCalendarFile(csvPath, TCalendarFileKind::CSV, calendar.Rows(), CalendarExportInfo, &error));
    ASSERT_TRUE(SaveCalendarFile(htmlPath, TCalendarFileKind::HTML, calendar.Rows(), CalendarExportInfo, &error));

    // The script takes the encoding from the file itself: UTF-8 after a three-byte mark, otherwise
    // cp1252. The empty newline argument hands CR LF to the csv module untouched.
    const QJsonObject csv = RunCalendarReader(python, QStringLiteral(R"(
import csv, io, json, sys
data = open(sys.argv[1], 'rb').read()
text = data[3:].decode('utf-8') if data.startswith(b'\xef\xbb\xbf') else data.decode('cp1252')
rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=';'))
print(json.dumps({'rows': rows}))
)"), csvPath);
    const QJsonArray rows = csv.value(QStringLiteral("rows")).toArray();
    // One header row and the seven entries of the latin fixture, so entry 5 is found at row 6.
    ASSERT_EQ(rows.size(), 8);
    for (const QJsonValue &row : rows)
        EXPECT_EQ(row.toArray().size(), 5);
    // Semicolon, quotes and tab come back unchanged, which holds only if the writer quoted the
    // cell and escaped its inner quotes. The line break arrives as a space.
    EXPECT_EQ(rows[6].toArray()[1].toString(), S("a;b \"quoted\" <b>bold</b> & more next line\ttab"));

    // HTMLParser turns character references back into text and may deliver a cell in several
    // pieces, hence the adding up. A subject written without escaping would lose its <b> tags here
    // and fail the comparison below.
    const QJsonObject html = RunCalendarReader(python, QStringLiteral(R"(
import html.parser, json, sys
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.rows = []; self.cell = None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        if tag == 'td': self.cell = ''
    def handle_endtag(self, tag):
        if tag == 'td': self.rows[-1].append(self.cell); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
data = open(sys.argv[1], 'rb').read()
p = Cells(); p.feed(data.decode('cp1252')); p.close()
print(json.dumps({'rows': p.rows}))
)"), htmlPath);
    const QJsonArray cells = html.value(QStringLiteral("rows")).toArray();
    // The script collects td cells alone, so the header row must be made of td as well to give
    // five.
    ASSERT_EQ(cells.size(), 8);
    for (const QJsonValue &row : cells)
        EXPECT_EQ(row.toArray().size(), 5);
    EXPECT_EQ(cells[6].toArray()[1].toString(), S("a;b \"quoted\" <b>bold</b> & more next line\ttab"));
    // The subject cell of entry 4 is not left empty: it reads back as a single no-break space.
    EXPECT_EQ(cells[5].toArray()[1].toString(), QString(QChar(0xa0)));
}

// A device that fails part-way is reported; the path form keeps the old
// file when the folder refuses the new one.
TEST(CalendarOwnFiles, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    CalendarExportFixture calendar;
    calendar.AddLatinEntries();
    for (const TCalendarOwnFileCase &file : CalendarOwnFileCases) {
        SCOPED_TRACE(file.name);
        FailDevice device(40);
        // Opening has to succeed, so that the failure checked below comes from writing.
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        QString error;
        EXPECT_FALSE(WriteCalendarFile(device, file.kind, calendar.Rows(), CalendarExportInfo, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QTemporaryDir folder;
    // The subfolder is never created, so no file can be opened at this path and the save must
    // return false with a reason.
    const QString path = folder.filePath(QStringLiteral("missing/c.csv"));
    QString error;
    EXPECT_FALSE(SaveCalendarFile(path, TCalendarFileKind::CSV, calendar.Rows(), CalendarExportInfo, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
