// The report module's own CSV, simple HTML and XML files. Each input of
// tests/data/exchange/structured names its phone (built in code below) and
// the report tags; its extension names the file kind. The written files are
// also read by independent readers: xmllint for XML, Python's csv module,
// HTML Tidy where it is installed.

#include "exchange/reports/StructuredExport.h"

#include "exchange/reports/FastExportSections.h"
#include "link/core/DateTimeValue.h"
#include "platform/AtomicFile.h"

#include "ReportTestPhone.h"
#include "support/FailDevice.h"
#include "support/LocalZone.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Phones are built in code from a short name, exported as CSV, simple HTML or XML, and the bytes
// are compared with a reference file and then handed to an outside parser. The input file supplies
// the phone, the model and the report tags as settings, while its extension picks the format.
// Further tests call the escaping functions, the date text and the writers directly, for forbidden
// characters, a skipped hour, failing targets and a busy event loop. In each test that exports,
// the cursors are attached to a filled phone before writing and detached from it at the end.
TDateTime StructuredAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Number, direction, duration and day are fixed, so events differ only by id, party and the minute
// after 9:00.
void AddStructuredEvent(T7650Log &log, qint32 id, const char *party, int minute)
{
    auto event = std::make_unique<TLogEventRecord>();
    event->EventId = id;
    event->EventType = 1;
    event->DirectionText = S("Outgoing");
    event->Number = S("+4912345");
    event->Party = S(party);
    event->Time = StructuredAt(2005, 6, 1, 9, minute);
    event->Duration = 65;
    log.AddEvent(std::move(event));
}

void AddStructuredToDo(TCalendarPhoneService &todos, const char *text, bool dated)
{
    auto entry = todos.CreateEntryByType(2);
    entry->SetText(S(text));
    // The cast relies on type 2 being created as a to-do.
    auto &todo = static_cast<T7650CalendarToDo &>(*entry);
    todo.SetPriority(1);
    // Without this the due date stays as the entry was created, which gives the reports a to-do
    // with no date to print.
    if (dated)
        todo.SetDueDate(StructuredAt(2006, 3, 1, 14));
    todos.AddEntry(std::move(entry));
}

// The phone of each case, by the case's "phone" setting.
void FillStructuredPhone(TReportTestPhone &phone, const QString &kind)
{
    // A name that matches no branch, such as "none", leaves the phone without any data service.
    if (kind == QLatin1String("calllog")) {
        AddStructuredEvent(phone.Log(), 1, "Anna", 30);
    } else if (kind == QLatin1String("ampersand")) {
        // The ampersand has to be escaped in XML and HTML but must stay as it is in CSV.
        AddStructuredEvent(phone.Log(), 1, "A&B", 30);
    } else if (kind == QLatin1String("shading")) {
        T7650Log &log = phone.Log();
        // The counter serves as both id and minute, giving three rows timed 9:01, 9:02 and 9:03.
        for (int i = 1; i <= 3; ++i)
            AddStructuredEvent(log, i, "Anna", i);
    } else if (kind == QLatin1String("messages")) {
        T7650Messages &messages = phone.Messages();
        // The folder goes in first, because the messages below name it as their parent.
        AddReportMessage(messages, msgInboxId, msgLocalServiceId, mekFolder, 0, "Inbox");
        TMessageData &angled = AddReportMessage(messages, 100, msgInboxId, mekMessage, 0, "Anna");
        // Angle brackets in the text would read as a tag if the markup formats left them alone.
        angled.Message.Description = S("<hello>");
        angled.Message.From = S("+4912345");
        angled.Message.Date = StructuredAt(2005, 6, 2, 8, 15);
        // This message and the next get no date, so the export also has to cope with an unset one.
        TMessageData &stateSix = AddReportMessage(messages, 101, msgInboxId, mekMessage, 6, "Bert");
        stateSix.Message.Description = S("Failed");
        stateSix.Message.From = S("+4967890");
        TMessageData &broken = AddReportMessage(messages, 102, msgInboxId, mekMessage, 0, "Carl");
        // One text with three hazards: a line break inside a cell, a control character that XML
        // forbids, and a semicolon, which is the CSV delimiter.
        broken.Message.Description = S("line one\r\nline two\x01; end");
        // Quotation marks must be doubled within a quoted CSV cell, and the bare line feed must
        // not start a new row.
        broken.Message.From = S("Carl \"C\"\n2");
    } else if (kind == QLatin1String("todo")) {
        TCalendarPhoneService &todos = phone.ToDo();
        // The undated to-do is added before the dated one, so the reference also fixes how the two
        // are ordered.
        AddStructuredToDo(todos, "Undated", false);
        AddStructuredToDo(todos, "Dated", true);
    } else if (kind == QLatin1String("contacts")) {
        T7650Phonebook &phonebook = phone.Contacts();
        // Two numbers of the same kind and location must both appear, and the picture field has an
        // empty value.
        AddReportContact(phonebook, 1,
                         {{FieldKind::FirstName, 0, "Anna", "First name"},
                          {FieldKind::Telephone, 1, "111", "Tel"},
                          {FieldKind::Telephone, 1, "222", "Tel"},
                          {FieldKind::Picture, 0, "", "Picture"}});
        // The Cyrillic name does not fit into code page 1252, so the CSV needs UTF-8 here; the
        // note contains the delimiter.
        AddReportContact(phonebook, 2,
                         {{FieldKind::FirstName, 0, "Борис", "First name"}, {FieldKind::Note, 0, "a;b", "Note"}});
    } else if (kind == QLatin1String("todoalarm")) {
        // A phone that rings to-do alarms.
        TCalendarPhoneService &todos = phone.ToDo();
        auto entry = todos.CreateEntryByType(2);
        entry->SetText(S("Ring me"));
        // The task is due at midnight on 1 March and its alarm rings at 18:30 the day before, so
        // neither date can pass for the other.
        static_cast<T7650CalendarToDo &>(*entry).SetDueDate(StructuredAt(2006, 3, 1));
        entry->SetAlarmDateTime(StructuredAt(2006, 2, 28, 18, 30));
        entry->SetHasAlarm(true);
        todos.AddEntry(std::move(entry));
    } else if (kind == QLatin1String("others")) {
        TFilesPhoneService &files = phone.Files();
        // AddPath supplies the folder item that the file is then inserted into; the file also
        // carries its own full path.
        TFileTreeItem *folder = files.Root()->AddPath(S("C:\\Data\\"), 0);
        auto file = std::make_unique<TMobileFile>();
        file->Path = S("C:\\Data\\notes.txt");
        file->Size = 1500;
        file->Date = StructuredAt(2005, 6, 3, 12, 5);
        folder->InsertFile(std::move(file), 0, true);
        TApplicationsPhoneService &apps = phone.Applications();
        TOneApplication *app = apps.Applications().Add();
        app->Title = S("Chess");
        app->Path = S("C:\\sys\\bin\\");
        TNokiaProfiles &profiles = phone.Profiles();
        auto profile = std::make_unique<TProfile>(1, 0);
        profile->Name = S("Meeting");
        profile->RingType = 4;
        profile->Vibro = true;
        profiles.Profiles.push_back(std::move(profile));
    } else if (kind == QLatin1String("union")) {
        // Two services hold data at once: a timed appointment in the calendar and an undated task
        // in the separate to-do list.
        TCalendarPhoneService &calendar = phone.Calendar();
        auto appointment = calendar.CreateEntryByType(1);
        appointment->SetText(S("Dentist"));
        appointment->Location = S("Town");
        appointment->SetStartDate(StructuredAt(2005, 6, 1, 9));
        appointment->SetEndDate(StructuredAt(2005, 6, 1, 10));
        calendar.AddEntry(std::move(appointment));
        AddStructuredToDo(phone.ToDo(), "Undated", false);
    }
}

// Indexed by report tag, so the order matters: 1 is "Log records" and 8 is "Profiles". The empty
// entry at 0 keeps the tags counting from one.
const char *const StructuredCaptions[] = {"", "Log records", "Application manager", "Phonebook", "Calendar",
                                          "To-Do list", "Gallery", "Messaging", "Profiles"};

QList<TStructuredReport> StructuredReports(const QString &tags)
{
    QList<TStructuredReport> reports;
    // "1, 7" gives two reports, "Log records" and "Messaging", in that order; blanks around a tag
    // are trimmed and empty parts dropped. An empty setting gives no reports.
    for (const QString &tag : tags.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The number indexes the captions without a range check, so the input files have to keep
        // to the tags 1 to 8. A word in place of a number converts to 0.
        const int number = tag.trimmed().toInt();
        reports.append({QString::fromLatin1(StructuredCaptions[number]), number, {number}});
    }
    return reports;
}

// The comparison is case-sensitive, and every extension other than .xml and .htm counts as CSV.
TStructuredKind StructuredKindOf(const QString &path)
{
    if (path.endsWith(QLatin1String(".xml")))
        return TStructuredKind::Xml;
    if (path.endsWith(QLatin1String(".htm")))
        return TStructuredKind::SimpleHtml;
    return TStructuredKind::Csv;
}

// Reads lines of the form key=value. Trimming covers the ends of the line, including a carriage
// return, but not blanks around the equals sign. A repeated key keeps its last value.
QHash<QString, QString> StructuredSettings(const QString &path)
{
    QHash<QString, QString> settings;
    for (const QByteArray &line : ReadTestFile(path).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        // Only the first equals sign splits, so a value may contain more of them. Requiring a
        // position above 0 drops lines without a sign and lines with an empty key.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (!text.startsWith(QLatin1Char('#')) && equals > 0)
            settings.insert(text.left(equals), text.mid(equals + 1));
    }
    return settings;
}

// Runs an independent reader over `bytes`; empty when it accepted them.
QString IndependentReaderComplaint(TStructuredKind kind, const QByteArray &bytes)
{
    QStringList command;
    if (kind == TStructuredKind::Xml) {
        // A missing tool counts as acceptance, so the tests still run where it is not installed.
        if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
            return {};
        command = {QStringLiteral("xmllint"), QStringLiteral("--noout"), QStringLiteral("-")};
    } else if (kind == TStructuredKind::Csv) {
        // Every row of a table has as many cells as its title row.
        command = {QStringLiteral("python3"), QStringLiteral("-c"),
                   QStringLiteral("import csv,sys,io\n"
                                  "raw=sys.stdin.buffer.read()\n"
                                  "text=raw[3:].decode('utf-8') if raw.startswith(b'\\xef\\xbb\\xbf') "
                                  "else raw.decode('cp1252')\n"
                                  "width=None\n"
                                  "for row in csv.reader(io.StringIO(text,newline=''),delimiter=';'):\n"
                                  "  if not row: width=None; continue\n"
                                  "  width=width or len(row)\n"
                                  "  assert len(row)==width,row\n")};
    } else {
        // HTML Tidy where it is installed: warnings (no title) are allowed,
        // errors are not.
        if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
            return {};
        QProcess tidy;
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q")});
        tidy.write(bytes);
        // The tool reads its input to the end, so without closing the channel it would wait until
        // the ten seconds are over.
        tidy.closeWriteChannel();
        tidy.waitForFinished(10000);
        // Tidy exits with 1 for warnings and 2 for errors.
        if (tidy.exitStatus() == QProcess::NormalExit && tidy.exitCode() < 2)
            return {};
        return QString::fromUtf8(tidy.readAllStandardError());
    }
    QProcess reader;
    // The list is passed by reference, so start() sees it after takeFirst() has removed the
    // program name, whichever argument is evaluated first.
    reader.start(command.takeFirst(), command);
    reader.write(bytes);
    reader.closeWriteChannel();
    reader.waitForFinished(10000);
    if (reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardError());
}

class StructuredGolden : public GoldenTest
{
protected:
    // The C locale keeps dates and numbers the same on every machine; otherwise the reference
    // files would match only under one regional setting.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_P(StructuredGolden, WritesTheReference)
{
    const QHash<QString, QString> settings = StructuredSettings(GetParam().input);
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    TReportTestPhone phone(settings.value(QStringLiteral("model")) == QLatin1String("uiq") ? ReportTestUiqModel
                                                                                           : ReportTestS60Model);
    const QString phoneKind = settings.value(QStringLiteral("phone"));
    FillStructuredPhone(phone, phoneKind);
    // With "none" the writer runs with no phone attached and must still succeed.
    cursors.SetMobileAll(phoneKind == QLatin1String("none") ? nullptr : &phone);
    const TStructuredKind kind = StructuredKindOf(GetParam().input);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    // A failed write ends the test here with the writer's reason, since comparing partial output
    // would only add noise.
    ASSERT_TRUE(WriteStructuredExport(kind, StructuredReports(settings.value(QStringLiteral("reports"))), cursors,
                                      TStructuredDelimiters(), buffer, &reason))
        << reason.toStdString();
    cursors.SetMobileAll(nullptr);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), buffer.data(), GoldenForm::Text));
    // The second check does not depend on the reference: output that matches a malformed reference
    // file is still reported.
    EXPECT_EQ(IndependentReaderComplaint(kind, buffer.data()), QString());
}

ZANDREL_GOLDEN_ROWS(StructuredGolden, "exchange/structured", "*.xml", "*.htm", "*.csv");

TEST(StructuredExport, EscapesMarkupAndDropsWhatXmlForbids)
{
    EXPECT_EQ(EscapeXML(S("A&B <c> \"d\" 'e'")), S("A&amp;B &lt;c&gt; &quot;d&quot; &apos;e&apos;"));
    // The literal is split because the hexadecimal escape would otherwise take in the b as another
    // digit. Of the characters below the space, XML 1.0 permits tab, carriage return and line
    // feed, so these three stay and the other two go.
    EXPECT_EQ(EscapeXML(S("a\x01\x1f" "b\tc\r\nd")), S("ab\tc\r\nd"));
    // In an attribute, a parser turns literal tabs and line breaks into spaces, so they survive
    // only as character references.
    EXPECT_EQ(EscapeXMLAttribute(S("a\tb\r\nc")), S("a&#9;b&#13;&#10;c"));
}

// An entry or message timed in the hour a change to summer time skips
// still has a date in the report: the moment its time reaches.
TEST(StructuredExport, ATimeInTheSkippedHourStillHasADate)
{
    const TLocalZone berlin("Europe/Berlin");
    // In Berlin the clocks go from 2:00 to 3:00 on this day, so 2:30 does not exist; counted on
    // from the change it is 3:30.
    const QString text = StructuredDateTimeText(DecodeDateTime(EncodeDateTime(QDate(2030, 3, 31), QTime(2, 30))));
    const QLocale locale;
    // The date is built with the same default locale the text uses, so the test holds under any
    // regional setting; the time part is fixed.
    EXPECT_EQ(text, locale.toString(QDate(2030, 3, 31), QLocale::ShortFormat) + QStringLiteral(" 03:30:00"));
}

TEST(StructuredExport, FailedWriteIsAnErrorAndKeepsTheOldFile)
{
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    TReportTestPhone phone(ReportTestS60Model);
    FillStructuredPhone(phone, QStringLiteral("shading"));
    cursors.SetMobileAll(&phone);
    const QList<TStructuredReport> reports = StructuredReports(QStringLiteral("1"));

    FailDevice device(40);
    QString reason;
    // The writer has to notice that the device refused data, return false and fill in a reason.
    EXPECT_FALSE(WriteStructuredExport(TStructuredKind::Xml, reports, cursors, {}, device, &reason));
    EXPECT_FALSE(reason.isEmpty());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.xml"));
    WriteFile(path, "old contents");
    // A folder where the file should be: the rename fails after every byte
    // was written to the temporary file.
    const QString blocked = folder.filePath(QStringLiteral("blocked.xml"));
    // The inner folder makes the blocking one non-empty, so it cannot be removed as an empty
    // folder to make room for the file.
    QDir().mkpath(blocked + QStringLiteral("/inner"));
    EXPECT_FALSE(SaveStructuredExport(TStructuredKind::Xml, reports, cursors, {}, blocked, &reason));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // The same call with a usable path must replace the old contents, which shows that the failure
    // above came from the target and not from the reports.
    EXPECT_TRUE(SaveStructuredExport(TStructuredKind::Xml, reports, cursors, {}, path, &reason));
    EXPECT_TRUE(ReadFile(path).startsWith("<?xml"));
    // The filter lists files and not folders, so blocked.xml does not appear, while a temporary
    // file left by the failed or the successful save would.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("old.xml")});
    cursors.SetMobileAll(nullptr);
}

// The file is encoded and saved on a worker: what the event loop has to do
// meanwhile (here a timer due at once) is done before the save returns.
TEST(StructuredExport, WritingAFileKeepsTheEventLoopTurning)
{
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    TReportTestPhone phone(ReportTestS60Model);
    FillStructuredPhone(phone, QStringLiteral("shading"));
    cursors.SetMobileAll(&phone);
    const QList<TStructuredReport> reports = StructuredReports(QStringLiteral("1"));
    QTemporaryDir folder;
    for (const TStructuredKind kind : {TStructuredKind::Csv, TStructuredKind::Xml}) {
        bool served = false;
        // A timer of zero milliseconds fires only when the event loop runs, so the flag shows
        // whether the call let it turn.
        QTimer::singleShot(0, [&served] { served = true; });
        EXPECT_TRUE(SaveStructuredExport(kind, reports, cursors, {}, folder.filePath(S("calls")), nullptr));
        EXPECT_TRUE(served) << int(kind);
        // Reset so that the write to a device has to prove the same on its own, with a new timer.
        served = false;
        QTimer::singleShot(0, [&served] { served = true; });
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteStructuredExport(kind, reports, cursors, {}, buffer, nullptr));
        EXPECT_TRUE(served) << int(kind);
        // The timers hold a reference to a variable of this loop pass. Any still pending, as after
        // a failed expectation, must fire before that variable goes out of scope.
        QCoreApplication::processEvents();
    }
    cursors.SetMobileAll(nullptr);
}
