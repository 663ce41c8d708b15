// The calendar window's table exports: the Excel, RTF and XML files
// through the table exporters, and every write failure reported with the
// old file kept.

#include "tests/services/calendar/CalendarExportFixture.h"

#include "link/phone/n7650Phone.h"
#include "services/calendar/model/Calendar.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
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

namespace {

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
        // A subject of 120 letters, 20 over the limit. No test looks for a shorter run of "y", so
        // this entry alone shows where the cut falls.
        calendar.Add(0, QString(120, QLatin1Char('y')), CalendarExportAt(11, 9, 0), CalendarExportAt(11, 9, 30));
        // The source keeps plain pointers to the fixture's phone and calendar, which have to live
        // as long as the exports run.
        source.Phone = &phone;
        source.Calendar = &serviceCalendar;
        source.Entries = calendar.entries;
        // Made after the host has its address: the header lines take it.
        exports = std::make_unique<TCalendarTableExport>(host, nullptr);
        exports->DateFormat = CalendarExportTestDateFormat;
    }

    // Puts each file into the temporary folder, which is deleted together with the fixture.
    QString Path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    // Members are destroyed from the last to the first, so the exporter goes before the source,
    // the phone and the host it was made with.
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
    // An empty path means that no Python with the module was found; the test is then skipped, not
    // failed.
    const QString python = PythonWithModule(QStringLiteral("xlrd"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    ASSERT_TRUE(exports->ExportToFile(TCalendarExportKind::Excel, source, Path("c.xls")));
    QProcess reader;
    reader.start(python, {QStringLiteral(CALENDAR_READERS_DIR "/read_office.py"), QStringLiteral("xls"),
                          Path("c.xls")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Output that is not the expected JSON gives an empty array, and the missing subjects then
    // fail the test.
    const QJsonArray rows =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(QStringLiteral("rows")).toArray();
    QStringList subjects;
    // Shorter rows are passed over, as they are not entry rows; the subject is taken from the
    // second cell.
    for (const QJsonValue &row : rows)
        if (row.toArray().size() >= 5)
            subjects << row.toArray()[1].toString();
    // Whole strings are compared, so a subject of 99, 101 or 120 letters would not match.
    EXPECT_TRUE(subjects.contains(QString(100, QLatin1Char('y'))));
    EXPECT_TRUE(subjects.contains(S("[ Room 1 ] Lunch")));
    EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CalendarTableExports, TwoRtfExportsCarryTheSameHeaderLines)
{
    // The same exporter object writes both files. Header lines that piled up inside it from one
    // export to the next would make the second file differ from the first.
    ASSERT_TRUE(exports->ExportToFile(TCalendarExportKind::RTF, source, Path("a.rtf")));
    ASSERT_TRUE(exports->ExportToFile(TCalendarExportKind::RTF, source, Path("b.rtf")));
    const QByteArray first = ReadFile(Path("a.rtf"));
    EXPECT_EQ(first, ReadFile(Path("b.rtf")));
    // The comparison alone would pass if both files lacked the header or held it twice, so the
    // lines are counted as well.
    EXPECT_EQ(first.count("This file was created by Zandrel II for Symbian OS phones"), 1);
    EXPECT_EQ(first.count("example.org"), 1);
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), Path("a.rtf")});
    // The checks above need no tool and have already run when the rest is skipped.
    if (!unrtf.waitForStarted())
        GTEST_SKIP() << "unrtf is not installed";
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    const QByteArray page = unrtf.readAllStandardOutput();
    // A run of 100 is there and a run of 101 is not, so the longest is exactly 100: the 120
    // letters were cut, and not too short.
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
    // With this option xmllint prints no document; its exit code tells whether the file could be
    // parsed.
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
    // Makes "c.out" itself a folder, along with its parent, under the very name the exports are
    // told to write.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/c.out")));
    // Goes through the window's own command table, so a kind added there is tested without a
    // change here.
    for (const TCalendarExportCommand &command : CalendarExportCommands()) {
        SCOPED_TRACE(command.ActionName);
        // Emptied for each kind, so that the count of one below is this kind's own message.
        host.Boxes.clear();
        // A folder in the file's place: no save can replace it.
        EXPECT_FALSE(exports->ExportToFile(command.Kind, source, blocked + QStringLiteral("/c.out")));
        ASSERT_EQ(host.Boxes.size(), 1);
        EXPECT_TRUE(host.Boxes.first().startsWith(S("Cannot write to file"))) << host.Boxes.first().toStdString();
        // The folder stands for the old file: it has to be there still after the refused save.
        EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/c.out")).isDir());
    }
}

TEST_F(CalendarTableExports, NothingIsWrittenWithoutAPhoneOrAName)
{
    // A copy with only the phone taken away, so the calendar and the entries cannot be the reason
    // for the refusal.
    TCalendarExportSource noPhone = source;
    noPhone.Phone = nullptr;
    EXPECT_FALSE(exports->ExportToFile(TCalendarExportKind::CSV, noPhone, Path("c.csv")));
    EXPECT_FALSE(exports->ExportToFile(TCalendarExportKind::CSV, source, QString()));
    EXPECT_FALSE(QFileInfo::exists(Path("c.csv")));
    // Both refusals are silent, unlike a failed write, which shows a message.
    EXPECT_TRUE(host.Boxes.isEmpty());
}

// The command proposes "<alias> Calendar" with the kind's filter.
TEST_F(CalendarTableExports, TheDialogProposesTheAliasAndTheKindsFilter)
{
    TFileDialogSetup asked;
    // Keeps what the command proposed and answers with a different name, so the file found at the
    // end shows that the picked name was used.
    host.ShellServices.FileDialog = [&asked, this](QWidget *, const TFileDialogSetup &dialog) {
        asked = dialog;
        return QStringList{Path("picked.csv")};
    };
    exports->ExportExecute(TCalendarExportKind::CSV, source);
    // The phone was given an IMEI but no alias in this fixture, and the IMEI stands in the alias's
    // place.
    EXPECT_EQ(asked.FileName, S("352099001761485 Calendar"));
    EXPECT_EQ(asked.DefaultExt, S("csv"));
    EXPECT_EQ(asked.Filter, S("CSV files (*.csv)|*.csv|All files (*.*)|*.*"));
    EXPECT_TRUE(QFileInfo::exists(Path("picked.csv")));
}

} // namespace
