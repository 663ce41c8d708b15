// The messages window's table exports on a stand-in window: the eight
// columns and their values, the ten files pinned by golden files and read
// back by independent readers, the progress window, the Stop between
// records, and what the window tells the report module.

#include "MessageExportFakeContext.h"

#include "shell/controls/Wait2.h"
#include "shell/reports/ReportModuleUnit.h"
#include "support/Golden.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "windows/messages/MessageTableExport.h"
#include "windows/messages/MessagesReportSide.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QDateTime MessageExportAt(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2008, 5, day), QTime(hour, minute, second));
}

// The three messages every file is made of: a received short message with
// a paragraph break, a sent one to two numbers whose text holds the CSV
// separator and quotes, and a multimedia message without text.
void AddThreeMessages(TMessageExportFakeContext &context)
{
    TMessageData &received =
        context.Add(mmkSms, S("Café Anna"), MessageExportAt(3, 9, 15), S("Hello there\u2029see you at 5"));
    received.Message.From = S("+4917012345");
    TMessageData &sent =
        context.Add(mmkSms, S("Bob"), MessageExportAt(4, 18, 30, 5), S("Meeting moved; \"Room 4\" at 10"));
    sent.Message.ToList = {S("+4917055555"), S("+4917066666")};
    sent.Message.SendingState = 5;
    TMessageData &picture = context.Add(mmkMms, S("Carol"), MessageExportAt(5, 7, 0));
    picture.Message.From = S("carol@example.org");
    picture.Message.Description = S("Photo");
    picture.Message.Size = 30500;
}

class MessageTableExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddThreeMessages(context);
        exports = std::make_unique<TMessageTableExport>(context, S("http://example.org/"));
        // The hook that runs during an export does nothing here; the Stop test puts its own in its
        // place.
        exports->ProcessMessages = [] {};
        // The table's header carries the day it was written.
        exports->DBFExp.SetExportDate(QDate(2008, 5, 8));
    }

    QString Path(const QString &name) const { return folder.filePath(name); }

    QJsonObject Read(const QString &python, const QStringList &arguments) const
    {
        QProcess reader;
        reader.start(python, arguments);
        // A reader that takes over 30 seconds or ends with an error marks the test as failed
        // without ending it. The caller then gets an empty object, which holds no rows.
        if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
            ADD_FAILURE() << reader.readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

    static QList<QStringList> Cells(const QJsonArray &rows)
    {
        QList<QStringList> cells;
        for (const QJsonValue &row : rows) {
            QStringList line;
            // Numbers become text with six significant digits, so 30500 stays "30500" but 1234567
            // would read "1.23457e+06". A null cell becomes "0".
            for (const QJsonValue &cell : row.toArray())
                line << (cell.isString() ? cell.toString() : QString::number(cell.toDouble()));
            cells << line;
        }
        return cells;
    }

    // Declared before the exporter, which was built on it: members are destroyed in reverse order,
    // so the exporter goes first and never outlives its window.
    TMessageExportFakeContext context;
    std::unique_ptr<TMessageTableExport> exports;
    QTemporaryDir folder;
};

TEST_F(MessageTableExports, TheTableHoldsEightColumnsInOrder)
{
    // Fills the table in memory without writing a file. The argument is the text that takes the
    // place of a paragraph break.
    exports->FillExportData(S(" "));
    Zandrel::TMemoryData &table = exports->MemData;
    QStringList names;
    for (int field = 0; field < table.FieldCount(); ++field)
        names << table.Field(field).FieldName();
    EXPECT_EQ(names, (QStringList{S("Type"), S("From"), S("To"), S("Details"), S("Description"), S("DateTime"),
                                  S("Size"), S("Text")}));
    ASSERT_EQ(table.RecordCount(), 3);
    // Puts the table on its first record, since the Field calls below read from the current one.
    table.First();
    EXPECT_EQ(table.Field(mefDateTime).AsDateTime(), MessageExportAt(3, 9, 15));
    // The first message's text has 24 UTF-16 units, 11 and 12 letters and blanks with the
    // paragraph separator between them, and two bytes for each make 48.
    EXPECT_EQ(table.Field(mefSize).AsInteger(), 48);
}

// FillExportData's cells, case by case.
TEST_F(MessageTableExports, TheCellsFollowTheMessage)
{
    struct Case
    {
        const char *name;
        int mtmKind;
        QStringList to;
        QString body;
        QString delimiter;
        // The one column the case looks at; the other seven are not compared.
        int field;
        QString expected;
    };
    // Two paragraph separators with the delimiter "|" give two bars, "a|b|c". Two recipients are
    // joined by a semicolon and a blank, and a message without a transport gets an empty type, not
    // some default word.
    const Case cases[] = {
        {"short message", mmkSms, {}, {}, S(" "), mefType, S("Short message")},
        {"multimedia", mmkMms, {}, {}, S(" "), mefType, S("Multimedia message")},
        {"e-mail", mmkImap4, {}, {}, S(" "), mefType, S("Email")},
        {"smart message", mmkBio, {}, {}, S(" "), mefType, S("Bio message")},
        {"beamed", mmkBluetooth, {}, {}, S(" "), mefType, S("File")},
        {"no transport", mmkNone, {}, {}, S(" "), mefType, QString()},
        {"two recipients", mmkSms, {S("+111"), S("+222")}, {}, S(" "), mefTo, S("+111; +222")},
        {"no recipient", mmkSms, {}, {}, S(" "), mefTo, QString()},
        {"paragraphs", mmkSms, {}, S("a\u2029b\u2029c"), S("|"), mefText, S("a|b|c")},
        {"options' blank", mmkSms, {}, S("a\u2029b"), MessageExportTextDelimiter(), mefText, S("a b")},
        {"Cyrillic and Greek", mmkSms, {}, S("Привет\u2029γεια"), S(" "), mefText, S("Привет γεια")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A window of its own for each case keeps the table at one record, so the first record is
        // the one under test.
        TMessageExportFakeContext one;
        // Add hands back the stored message, so the recipients set on it here reach the exporter.
        one.Add(c.mtmKind, S("x"), MessageExportAt(3, 9, 0), c.body).Message.ToList = c.to;
        TMessageTableExport table(one, S("http://example.org/"));
        table.FillExportData(c.delimiter);
        ASSERT_EQ(table.MemData.RecordCount(), 1);
        table.MemData.First();
        EXPECT_EQ(table.MemData.Field(c.field).AsString(), c.expected);
    }
}

struct TMessageGoldenFile
{
    TMessageExportKind kind;
    const char *name;
    // The sheet and the DBF table are binary and are compared as hex; the other eight files are
    // compared as text.
    GoldenForm form;
};

const TMessageGoldenFile MessageGoldenFiles[] = {
    {TMessageExportKind::CSV, "three.csv", GoldenForm::Text},
    {TMessageExportKind::Excel, "three.xls", GoldenForm::Hex},
    {TMessageExportKind::TextTab, "three-tab.txt", GoldenForm::Text},
    {TMessageExportKind::TextFixed, "three-fixed.txt", GoldenForm::Text},
    {TMessageExportKind::HTML, "three.html", GoldenForm::Text},
    {TMessageExportKind::SYLK, "three.slk", GoldenForm::Text},
    {TMessageExportKind::RTF, "three.rtf", GoldenForm::Text},
    {TMessageExportKind::DIF, "three.dif", GoldenForm::Text},
    {TMessageExportKind::XML, "three.xml", GoldenForm::Text},
    {TMessageExportKind::DBF, "three.dbf", GoldenForm::Hex},
};

TEST_F(MessageTableExports, EveryFormatMatchesItsGoldenFile)
{
    // One exporter writes the ten files in turn, so state left over from one format would show in
    // the files after it.
    for (const TMessageGoldenFile &file : MessageGoldenFiles) {
        SCOPED_TRACE(file.name);
        // Emptied for each format, because the check below expects exactly one box.
        context.Host.Boxes.clear();
        const QString name = QLatin1String(file.name);
        exports->ExportToFile(file.kind, Path(name));
        EXPECT_EQ(context.Host.Boxes, QStringList{S("3 entries were exported successfully")});
        const GoldenCase golden{TestDataPath(QStringLiteral("windows/messages/export/") + name), name};
        EXPECT_TRUE(MatchesGoldenFile(golden, ReadFile(Path(name)), file.form));
    }
    EXPECT_EQ(context.Host.Busy, 0);
}

TEST_F(MessageTableExports, PythonReadsTheCsvDbfAndSheetFiles)
{
    const QString python = PythonWithModule(S("dbfread"));
    // A single interpreter runs both readers, so the two modules must be found in the same Python.
    if (python.isEmpty() || PythonWithModule(S("xlrd")) != python)
        GTEST_SKIP() << "python3-dbfread and python3-xlrd are not installed";
    const QString readers = QStringLiteral(MESSAGES_READERS_DIR);
    exports->ExportToFile(TMessageExportKind::CSV, Path(S("m.csv")));
    exports->ExportToFile(TMessageExportKind::DBF, Path(S("m.dbf")));
    exports->ExportToFile(TMessageExportKind::Excel, Path(S("m.xls")));

    const QList<QStringList> csv =
        Cells(Read(python, {readers + S("/read_table.py"), S("csv"), Path(S("m.csv"))})[S("rows")].toArray());
    // Rows are taken from the end, so heading rows in front do not shift them: the last is Carol,
    // the second from the end is Bob and the third from the end is Café Anna.
    ASSERT_GE(csv.size(), 3);
    const QStringList sent = csv.at(csv.size() - 2);
    // This message's text holds the file's own separator. Written without quoting it would split
    // the row into more than eight cells.
    ASSERT_EQ(sent.size(), 8) << sent.join(u'|').toStdString();
    EXPECT_EQ(sent.at(mefTo), S("+4917055555; +4917066666"));
    EXPECT_EQ(sent.at(mefDateTime), S("04.05.2008 18:30:05"));
    EXPECT_EQ(sent.at(mefText), S("Meeting moved; \"Room 4\" at 10"));
    // The test hands ExportToFile no delimiter, and the paragraph break still comes out as a
    // single blank.
    EXPECT_EQ(csv.at(csv.size() - 3).at(mefText), S("Hello there see you at 5"));

    const QJsonObject dbf = Read(python, {readers + S("/read_table.py"), S("dbf"), Path(S("m.dbf"))});
    EXPECT_EQ(dbf[S("count")].toInt(), 3);
    const QJsonArray first = dbf[S("rows")].toArray().at(0).toArray();
    // The accented letter must come through the DBF file's encoding unchanged.
    EXPECT_EQ(first.at(mefDetails).toString(), S("Café Anna"));
    EXPECT_EQ(first.at(mefFrom).toString(), S("+4917012345"));

    const QList<QStringList> sheet =
        Cells(Read(python, {readers + S("/read_office.py"), S("xls"), Path(S("m.xls"))})[S("rows")].toArray());
    ASSERT_GE(sheet.size(), 3);
    EXPECT_EQ(sheet.last().at(mefFrom), S("carol@example.org"));
    EXPECT_EQ(sheet.last().at(mefSize).toDouble(), 30500);
}

// The XML and HTML files pass xmllint; unrtf reads the RTF file's cells.
TEST_F(MessageTableExports, XmllintAndUnrtfReadTheMarkupFiles)
{
    exports->ExportToFile(TMessageExportKind::XML, Path(S("m.xml")));
    exports->ExportToFile(TMessageExportKind::HTML, Path(S("m.html")));
    exports->ExportToFile(TMessageExportKind::RTF, Path(S("m.rtf")));
    for (const QStringList &arguments : {QStringList{S("--noout"), Path(S("m.xml"))},
                                         QStringList{S("--html"), S("--noout"), Path(S("m.html"))}}) {
        QProcess lint;
        lint.start(S("xmllint"), arguments);
        // A missing program fails to start, and that skips the test. One that starts and then
        // hangs fails it after 30 seconds.
        if (!lint.waitForStarted())
            GTEST_SKIP() << "xmllint is not installed";
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
        // Warnings count as failures too, even with exit code 0. They can still be read here,
        // because the text streamed into the check above is evaluated only when that check fails.
        EXPECT_TRUE(lint.readAllStandardError().isEmpty()) << arguments.join(u' ').toStdString();
    }
    QProcess unrtf;
    unrtf.start(S("unrtf"), {S("--html"), Path(S("m.rtf"))});
    if (!unrtf.waitForStarted())
        GTEST_SKIP() << "unrtf is not installed";
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    const QByteArray page = unrtf.readAllStandardOutput();
    EXPECT_TRUE(page.contains("carol@example.org"));
    EXPECT_TRUE(page.contains("+4917055555; +4917066666"));
}

// A message in another script makes the text files UTF-8 and keeps it.
TEST_F(MessageTableExports, NonLatinTextIsKeptInTheTextFiles)
{
    context.Add(mmkSms, S("Ольга"), MessageExportAt(6, 12, 0), S("Привет"));
    exports->ExportToFile(TMessageExportKind::CSV, Path(S("u.csv")));
    exports->ExportToFile(TMessageExportKind::XML, Path(S("u.xml")));
    const QByteArray csv = ReadFile(Path(S("u.csv")));
    // The file has to open with the three bytes of the UTF-8 byte order mark.
    EXPECT_TRUE(csv.startsWith("\xef\xbb\xbf"));
    EXPECT_TRUE(csv.contains(S("Привет").toUtf8()));
    const QByteArray xml = ReadFile(Path(S("u.xml")));
    // Encoding names in XML are not case-sensitive, so either spelling will do.
    EXPECT_TRUE(xml.contains("encoding=\"UTF-8\"") || xml.contains("encoding=\"utf-8\"")) << xml.left(80).toStdString();
    EXPECT_TRUE(xml.contains(S("Ольга").toUtf8()));
}

TEST_F(MessageTableExports, AStopAtTheSecondRecordKeepsTwoRows)
{
    context.Add(mmkSms, S("Dora"), MessageExportAt(6, 8, 0), S("fourth"));
    context.Add(mmkSms, S("Emil"), MessageExportAt(7, 8, 0), S("fifth"));
    // The progress window is a global that outlives a test, so it is made only when there is none
    // yet.
    ASSERT_TRUE(WaitForm2 || CreateWaitForm());
    // Once the count reaches 2 the hook sets Cancelled, and the export ends before the third of
    // the five messages. The two rows already written stay in the file.
    exports->ProcessMessages = [this] {
        if (exports->ExportedCount == 2)
            WaitForm2->Cancelled = true;
    };
    exports->ExportToFile(TMessageExportKind::CSV, Path(S("stopped.csv")));
    // Reset at once, so that later exports in the same process do not find the window cancelled.
    WaitForm2->Cancelled = false;
    // The interruption is told first, and the usual closing box follows with the number of rows
    // really written.
    EXPECT_EQ(context.Host.Boxes, (QStringList{S("Export process was interrupted by user"),
                                               S("2 entries were exported successfully")}));
    const QByteArray file = ReadFile(Path(S("stopped.csv")));
    EXPECT_TRUE(file.contains("Hello there"));
    EXPECT_TRUE(file.contains("Meeting moved"));
    EXPECT_FALSE(file.contains("Carol"));
    EXPECT_FALSE(file.contains("fourth"));
}

// Watches the progress window's showing and hiding, with its range.
class TMessageExportWaitWatch : public QObject
{
public:
    QStringList Seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The range is read at the moment of showing, so a maximum set only afterwards would not
        // be recorded.
        if (event->type() == QEvent::Show)
            Seen << QStringLiteral("show 0..%1").arg(WaitForm2->GetFullMax());
        if (event->type() == QEvent::Hide)
            Seen << QStringLiteral("hide");
        // False lets the event go on to the window; true would swallow it.
        return false;
    }
};

TEST_F(MessageTableExports, ZeroShownRecordsShowTheProgressEmptyAndHideIt)
{
    // Only the shown messages are cleared and the listed ones stay. That sets this case apart from
    // the empty list, which writes no file and shows no box.
    context.Shown.clear();
    // ProgramIsActive is a global hook, so the old one is kept here and put back after the export.
    const auto active = ProgramIsActive;
    ProgramIsActive = [] { return true; };
    ASSERT_TRUE(WaitForm2 || CreateWaitForm());
    // Hidden before the watcher is attached, so that the first event recorded is the export's own
    // showing.
    HideWaitForm();
    TMessageExportWaitWatch watch;
    WaitForm2->installEventFilter(&watch);
    exports->ExportToFile(TMessageExportKind::CSV, Path(S("none.csv")));
    WaitForm2->removeEventFilter(&watch);
    ProgramIsActive = active;
    EXPECT_EQ(watch.Seen, (QStringList{S("show 0..0"), S("hide")}));
    EXPECT_FALSE(WaitForm2->isVisible());
    EXPECT_EQ(context.Host.Boxes, QStringList{S("0 entries were exported successfully")});
}

TEST_F(MessageTableExports, AnEmptyListWritesNothingAndTellsNothing)
{
    context.Listed.clear();
    context.Shown.clear();
    exports->ExportToFile(TMessageExportKind::CSV, Path(S("empty.csv")));
    EXPECT_FALSE(QFileInfo::exists(Path(S("empty.csv"))));
    EXPECT_TRUE(context.Host.Boxes.isEmpty());
    EXPECT_EQ(context.Host.Busy, 0);
}

TEST_F(MessageTableExports, AFileThatCannotBeMadeIsReportedAndTheOldOneStays)
{
    const QString blocked = Path(S("blocked.rtf"));
    // A folder under the target name makes it impossible to create the file, whatever rights the
    // test runs with.
    ASSERT_TRUE(QDir().mkpath(blocked));
    exports->ExportToFile(TMessageExportKind::RTF, blocked);
    ASSERT_EQ(context.Host.Boxes.size(), 1);
    EXPECT_TRUE(context.Host.Boxes.first().startsWith(S("Error exporting entries: ")));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(context.Host.Busy, 0);
    // The window's commands are updated once even though the export failed.
    EXPECT_EQ(context.CommandUpdates, 1);
}

// ---- the report side --------------------------------------------------------------------

T_FastReport MessageExportReportNamed(const char *name)
{
    T_FastReport report;
    report.Report = QLatin1String(name);
    report.Sections = {rsMessages};
    return report;
}

TEST_F(MessageTableExports, ReportDataCallbackGivesTheMessagesReportTheFolderDateOrderAndTheShownMessages)
{
    // Print and Export from the list with its focused row selected: every
    // listed message, not that one alone.
    context.Page = 1;
    context.Selected = {context.Listed.at(1)};
    TMessagesReportSide side(context);
    const T_FastReport messages = MessageExportReportNamed("RepFrMessages");
    TReportSource source;
    side.ReportDataCallback(&messages, rsMessages, source);
    // The order of the keys counts: going by the test's name, the folder comes first and the date
    // second.
    EXPECT_EQ(source.SortKeys, (QList<int>{5, 3}));
    ASSERT_TRUE(source.Filter);
    EXPECT_TRUE(source.Filter(context.Listed.at(0)));
    EXPECT_TRUE(source.Filter(context.Listed.at(1)));
    // From the folder page, with no row of the list selected: every message.
    context.Page = 0;
    context.Selected = {};
    TReportSource fromFolders;
    side.ReportDataCallback(&messages, rsMessages, fromFolders);
    ASSERT_TRUE(fromFolders.Filter);
    EXPECT_TRUE(fromFolders.Filter(context.Listed.at(2)));
    // "Export selected" keeps to the selection.
    context.Page = 1;
    context.Selected = {context.Listed.at(1)};
    TReportSource selected;
    // The same selection gives another result by this path: the single selected row limits the
    // report to itself, while ReportDataCallback above let the other messages through.
    side.PrepareMessagesReport(&messages, rsMessages, selected);
    ASSERT_TRUE(selected.Filter);
    EXPECT_FALSE(selected.Filter(context.Listed.at(0)));
    EXPECT_TRUE(selected.Filter(context.Listed.at(1)));

    // Any other report: one key by the list's sort column, every message.
    const std::pair<int, int> keys[] = {{2, 2}, {4, 3}, {5, 4}, {3, 3}, {6, 3}, {0, 3}};
    const T_FastReport other = MessageExportReportNamed("RepFRMsgByCont");
    // Columns 2 and 5 give keys 2 and 4; the other columns tried, 0, 3, 4 and 6, give key 3.
    for (const auto &[column, key] : keys) {
        SCOPED_TRACE(column);
        context.SortColumn = column;
        TReportSource any;
        side.ReportDataCallback(&other, rsMessages, any);
        EXPECT_EQ(any.SortKeys, QList<int>{key});
        EXPECT_FALSE(any.Filter);
    }
    // Asked without a report: the phone alone.
    TReportSource phoneOnly;
    side.ReportDataCallback(nullptr, ReportSectionId(0), phoneOnly);
    EXPECT_TRUE(phoneOnly.SortKeys.isEmpty());
    EXPECT_FALSE(phoneOnly.Filter);
}

TEST_F(MessageTableExports, PrepareMessagesReportOrdersOtherReportsByDate)
{
    // Through ReportDataCallback this column would give key 2. PrepareMessagesReport must pay no
    // heed to it and give key 3.
    context.SortColumn = 2;
    TMessagesReportSide side(context);
    const T_FastReport other = MessageExportReportNamed("RepFRMsgByCont");
    TReportSource source;
    side.PrepareMessagesReport(&other, rsMessages, source);
    EXPECT_EQ(source.SortKeys, QList<int>{3});
    EXPECT_FALSE(source.Filter);
}

// ShownMessagesFilter by page and selection, for each of the three messages.
TEST_F(MessageTableExports, ShownMessagesFilterFollowsPageAndSelection)
{
    const TMessageData *a = context.Listed.at(0);
    const TMessageData *b = context.Listed.at(1);
    const TMessageData *c = context.Listed.at(2);
    // Belongs to neither the listed nor the shown messages, so it tells a filter that checks the
    // rows from one that passes everything.
    TMessageData elsewhere;
    struct Case
    {
        const char *name;
        int page;
        QList<const TMessageData *> selected;
        QList<bool> passes; // a, b, c, a message of no row
    };
    // One selected row does not narrow the list, while two do. The folder page passes even the
    // message that has no row.
    const Case cases[] = {
        {"folder page", 0, {}, {true, true, true, true}},
        {"nothing selected", 1, {}, {true, true, true, false}},
        {"one selected", 1, {b}, {true, true, true, false}},
        {"two selected", 1, {a, c}, {true, false, true, false}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        context.Page = test.page;
        context.Selected = test.selected;
        // The report side is a temporary that is gone after this statement, so the filter has to
        // work without it; the context it was made from lives on in the fixture.
        const auto filter = TMessagesReportSide(context).ShownMessagesFilter();
        EXPECT_EQ((QList<bool>{filter(a), filter(b), filter(c), filter(&elsewhere)}), test.passes);
    }
}

} // namespace
