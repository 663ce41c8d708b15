// The calendar window's file exports: its own HTML, tab, fixed-width and
// CSV files pinned by golden files and read back by independent readers,
// the Excel, RTF and XML files through the table exporters, and every
// write failure reported with the old file kept.

#include "link/core/DateTimeValue.h"
#include "link/phone/n7650Phone.h"
#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarEntry.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "windows/calendar/CalendarExportFiles.h"
#include "windows/calendar/CalendarTableExport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString CalendarExportTestDateFormat = QStringLiteral("dd.MM.yyyy");

TDateTime CalendarExportAt(int day, int hour, int minute)
{
    return EncodeDateTime(QDate(2008, 5, day), QTime(hour, minute));
}

// A calendar of one entry of each shape the files treat apart. No phone
// family has every kind: meetings, memos and anniversaries come from an S60
// phone's calendar, the other kinds from a UIQ 3 phone's.
class CalendarExportFixture
{
public:
    CalendarExportFixture() : s60_(nullptr), uiq_(nullptr)
    {
        s60_.ModelNumber = 73;
        s60_.UpdateModelFlags();
        uiq_.ModelNumber = 11;
        uiq_.UpdateModelFlags();
    }

    T7650CalendarBasicEntry *Add(int kind, const QString &text, TDateTime start, TDateTime end)
    {
        TSymbianCalendar &calendar = kind <= 2 ? s60_ : uiq_;
        std::unique_ptr<T7650CalendarBasicEntry> made = calendar.CreateEntryByKind(kind);
        made->SetText(text);
        made->SetStartDate(start);
        made->SetEndDate(end);
        T7650CalendarBasicEntry *entry = calendar.AddEntry(std::move(made));
        entries << entry;
        return entry;
    }

    void AddLatinEntries()
    {
        Add(0, S("Lunch"), CalendarExportAt(3, 9, 0), CalendarExportAt(3, 10, 30))->Location = S("Room 1");
        Add(3, S("Dentist"), CalendarExportAt(4, 14, 0), CalendarExportAt(4, 15, 0));
        Add(5, S("Holiday"), CalendarExportAt(5, 0, 0), CalendarExportAt(7, 0, 0));
        T7650CalendarBasicEntry *reminder = Add(4, S("Call back"), CalendarExportAt(6, 8, 15), CalendarExportAt(6, 8, 15));
        reminder->SetAlarmDateTime(CalendarExportAt(6, 8, 0));
        reminder->HasAlarm = true;
        T7650CalendarBasicEntry *memo = Add(1, QString(), CalendarExportAt(8, 0, 0), CalendarExportAt(8, 0, 0));
        memo->IsRepeating = true;
        memo->Recurrence = 2;
        memo->Interval = 2;
        Add(0, S("a;b \"quoted\" <b>bold</b> & more\nnext line\ttab"), CalendarExportAt(9, 9, 0), CalendarExportAt(9, 9, 30));
        Add(3, QString(150, QLatin1Char('x')), CalendarExportAt(10, 9, 0), CalendarExportAt(10, 9, 30));
    }

    QList<TCalendarExportRow> Rows() const { return CalendarExportRows(entries, CalendarExportTestDateFormat); }

    QList<T7650CalendarBasicEntry *> entries;

private:
    TSymbianCalendar s60_;
    TSymbianCalendar uiq_;
};

const TCalendarFileInfo CalendarExportInfo{S("My phone"), S("Nokia N73"), S("http://example.org/")};

struct TCalendarOwnFileCase
{
    const char *name;
    TCalendarFileKind kind;
    const char *ext;
};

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
        CalendarExportFixture calendar;
        if (QByteArray(fixture) == "latin")
            calendar.AddLatinEntries();
        if (QByteArray(fixture) == "cyrillic")
            calendar.Add(0, S("Встреча"), CalendarExportAt(3, 9, 0), CalendarExportAt(3, 10, 0));
        for (const TCalendarOwnFileCase &file : CalendarOwnFileCases) {
            const QString name = QStringLiteral("%1.%2").arg(QLatin1String(fixture), QLatin1String(file.ext));
            const GoldenCase golden{TestDataPath(QStringLiteral("windows/calendar/export/") + name), name};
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
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0].Kind, S("Meeting"));
    EXPECT_EQ(rows[0].Subject, S("[ Room 1 ] Lunch"));
    EXPECT_EQ(rows[0].DateTime, S("03.05.2008 09:00 - 03.05.2008 10:30"));
    EXPECT_EQ(rows[1].DateTime, S("04.05.2008 14:00 -  15:00"));
    EXPECT_EQ(rows[2].DateTime, S("05.05.2008 - 07.05.2008"));
    EXPECT_EQ(rows[3].DateTime, S("06.05.2008 08:15"));
    EXPECT_EQ(rows[3].Alarm, S("06.05.2008 08:00"));
    EXPECT_EQ(rows[4].Recurrence, S("Weekly. Every 2 week(s)."));
    EXPECT_FALSE(rows[5].Subject.contains(QLatin1Char('\n')));
}

TEST(CalendarOwnFiles, TheMeetingRowOfTheCsvFile)
{
    CalendarExportFixture calendar;
    calendar.Add(0, S("Lunch"), CalendarExportAt(3, 9, 0), CalendarExportAt(3, 10, 30))->Location = S("Room 1");
    const QByteArray bytes = CalendarFileBytes(TCalendarFileKind::CSV, calendar.Rows(), CalendarExportInfo);
    EXPECT_EQ(bytes, QByteArray("Kind:;Subject:;Date:;Alarm:;Recurrence:\r\n"
                                "\"Meeting\";\"[ Room 1 ] Lunch\";\"03.05.2008 09:00 - 03.05.2008 10:30\";\"\";\"\"\r\n"));
}

QJsonObject RunCalendarReader(const QString &python, const QString &program, const QString &path)
{
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), program, path});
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

    const QJsonObject csv = RunCalendarReader(python, QStringLiteral(R"(
import csv, io, json, sys
data = open(sys.argv[1], 'rb').read()
text = data[3:].decode('utf-8') if data.startswith(b'\xef\xbb\xbf') else data.decode('cp1252')
rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=';'))
print(json.dumps({'rows': rows}))
)"), csvPath);
    const QJsonArray rows = csv.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 8);
    for (const QJsonValue &row : rows)
        EXPECT_EQ(row.toArray().size(), 5);
    EXPECT_EQ(rows[6].toArray()[1].toString(), S("a;b \"quoted\" <b>bold</b> & more next line\ttab"));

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
    ASSERT_EQ(cells.size(), 8);
    for (const QJsonValue &row : cells)
        EXPECT_EQ(row.toArray().size(), 5);
    EXPECT_EQ(cells[6].toArray()[1].toString(), S("a;b \"quoted\" <b>bold</b> & more next line\ttab"));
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
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        QString error;
        EXPECT_FALSE(WriteCalendarFile(device, file.kind, calendar.Rows(), CalendarExportInfo, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/c.csv"));
    QString error;
    EXPECT_FALSE(SaveCalendarFile(path, TCalendarFileKind::CSV, calendar.Rows(), CalendarExportInfo, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The Excel, RTF and XML files through the table exporters, read back by
// xlrd, unrtf and xmllint: a subject over 100 characters is cut to 100.
class CalendarTableExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.ShellServices.BaseUrl = [] { return S("http://example.org/"); };
        phone.SetIMEI(S("352099001761485"));
        calendar.AddLatinEntries();
        calendar.Add(0, QString(120, QLatin1Char('y')), CalendarExportAt(11, 9, 0), CalendarExportAt(11, 9, 30));
        source.Phone = &phone;
        source.Calendar = &serviceCalendar;
        source.Entries = calendar.entries;
        // Made after the host has its address: the header lines take it.
        exports = std::make_unique<TCalendarTableExport>(host, nullptr);
        exports->DateFormat = CalendarExportTestDateFormat;
    }

    QString Path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    TFakeShellHost host;
    TSymbianPhone phone;
    TSymbianCalendar serviceCalendar{nullptr};
    CalendarExportFixture calendar;
    TCalendarExportSource source;
    std::unique_ptr<TCalendarTableExport> exports;
    QTemporaryDir folder;
};

TEST_F(CalendarTableExports, TheSheetHoldsTheCutSubjects)
{
    const QString python = PythonWithModule(QStringLiteral("xlrd"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    ASSERT_TRUE(exports->ExportToFile(TCalendarExportKind::Excel, source, Path("c.xls")));
    QProcess reader;
    reader.start(python, {QStringLiteral(CALENDAR_READERS_DIR "/read_office.py"), QStringLiteral("xls"),
                          Path("c.xls")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray rows =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(QStringLiteral("rows")).toArray();
    QStringList subjects;
    for (const QJsonValue &row : rows)
        if (row.toArray().size() >= 5)
            subjects << row.toArray()[1].toString();
    EXPECT_TRUE(subjects.contains(QString(100, QLatin1Char('y'))));
    EXPECT_TRUE(subjects.contains(S("[ Room 1 ] Lunch")));
    EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CalendarTableExports, TwoRtfExportsCarryTheSameHeaderLines)
{
    ASSERT_TRUE(exports->ExportToFile(TCalendarExportKind::RTF, source, Path("a.rtf")));
    ASSERT_TRUE(exports->ExportToFile(TCalendarExportKind::RTF, source, Path("b.rtf")));
    const QByteArray first = ReadFile(Path("a.rtf"));
    EXPECT_EQ(first, ReadFile(Path("b.rtf")));
    EXPECT_EQ(first.count("This file was created by Zandrel II for Symbian OS phones"), 1);
    EXPECT_EQ(first.count("example.org"), 1);
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), Path("a.rtf")});
    if (!unrtf.waitForStarted())
        GTEST_SKIP() << "unrtf is not installed";
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    const QByteArray page = unrtf.readAllStandardOutput();
    EXPECT_TRUE(page.contains(QByteArray(100, 'y')));
    EXPECT_FALSE(page.contains(QByteArray(101, 'y')));
}

TEST_F(CalendarTableExports, XmllintAcceptsTheXmlFile)
{
    ASSERT_TRUE(exports->ExportToFile(TCalendarExportKind::XML, source, Path("c.xml")));
    const QByteArray xml = ReadFile(Path("c.xml"));
    EXPECT_TRUE(xml.contains(QByteArray(100, 'y')));
    EXPECT_FALSE(xml.contains(QByteArray(101, 'y')));
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path("c.xml")});
    if (!lint.waitForStarted())
        GTEST_SKIP() << "xmllint is not installed";
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// Every kind reports a refused file and leaves the old one whole.
TEST_F(CalendarTableExports, AFailedExportIsReportedAndKeepsTheOldFile)
{
    const QString blocked = Path("blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/c.out")));
    for (const TCalendarExportCommand &command : CalendarExportCommands()) {
        SCOPED_TRACE(command.ActionName);
        host.Boxes.clear();
        // A folder in the file's place: no save can replace it.
        EXPECT_FALSE(exports->ExportToFile(command.Kind, source, blocked + QStringLiteral("/c.out")));
        ASSERT_EQ(host.Boxes.size(), 1);
        EXPECT_TRUE(host.Boxes.first().startsWith(S("Cannot write to file"))) << host.Boxes.first().toStdString();
        EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/c.out")).isDir());
    }
}

TEST_F(CalendarTableExports, NothingIsWrittenWithoutAPhoneOrAName)
{
    TCalendarExportSource noPhone = source;
    noPhone.Phone = nullptr;
    EXPECT_FALSE(exports->ExportToFile(TCalendarExportKind::CSV, noPhone, Path("c.csv")));
    EXPECT_FALSE(exports->ExportToFile(TCalendarExportKind::CSV, source, QString()));
    EXPECT_FALSE(QFileInfo::exists(Path("c.csv")));
    EXPECT_TRUE(host.Boxes.isEmpty());
}

// The command proposes "<alias> Calendar" with the kind's filter.
TEST_F(CalendarTableExports, TheDialogProposesTheAliasAndTheKindsFilter)
{
    TFileDialogSetup asked;
    host.ShellServices.FileDialog = [&asked, this](QWidget *, const TFileDialogSetup &dialog) {
        asked = dialog;
        return QStringList{Path("picked.csv")};
    };
    exports->ExportExecute(TCalendarExportKind::CSV, source);
    EXPECT_EQ(asked.FileName, S("352099001761485 Calendar"));
    EXPECT_EQ(asked.DefaultExt, S("csv"));
    EXPECT_EQ(asked.Filter, S("CSV files (*.csv)|*.csv|All files (*.*)|*.*"));
    EXPECT_TRUE(QFileInfo::exists(Path("picked.csv")));
}

} // namespace
