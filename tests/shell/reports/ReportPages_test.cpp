// Reports laid out on pages: the cell expressions, the definitions, the
// prepared pages of the call log (pinned as a text dump) and the PDF file
// written from a window's menu entry.

#include "shell/reports/CellTextLayout.h"
#include "shell/reports/PageRenderer.h"
#include "shell/reports/PreparedPictures.h"
#include "shell/reports/ReportDefinition.h"
#include "shell/reports/ReportModuleUnit.h"
#include "shell/reports/ReportPreparer.h"

#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExportSections.h"
#include "exchange/reports/ReportTestPhone.h"
#include "link/core/DateTimeValue.h"
#include "shell/DesktopHandoff.h"
#include "shell/FileDialogs.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/PythonModule.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Answers the save dialog with one name and records what is shown.
struct TPagesTestHost : IReportModuleHost
{
    // The save dialog's next answer, as a path. A test sets it before it starts an export;
    // AskFileName empties it, so it serves one question.
    QString Name;
    QStringList Errors;
    QStringList Opened;
    // Nesting depth of BeginBusy and EndBusy. The export tests expect 0 at the end, which proves
    // that each path out of an export, a stopped one included, closes what it opened.
    int Busy = 0;
    // The wait window is stopped when asked this many times; -1 never.
    int StopAfter = -1;

    void BeginBusy() override { ++Busy; }
    void EndBusy() override { --Busy; }
    void ShowWait(const QString &) override {}
    void HideWait() override {}
    // The count falls by one at each question and the answer is yes when it was 0 before the fall.
    // With 10, ten questions are answered no and the eleventh yes; the count is then -1, so later
    // questions are answered no again. With 0 the very first question stops the work.
    bool WaitStopped() override { return StopAfter >= 0 && StopAfter-- == 0; }
    // The exchange hands the name out once and leaves an empty string, so an export that asked
    // twice would not get the same path again.
    QString AskFileName(TFileDialogSetup &) override { return std::exchange(Name, QString()); }
    // Consent is given without a question, so a test that finds an old file untouched knows that
    // the export kept it and not a refusal in this dialog.
    int AskOverwrite(const QString &, const QString &) override { return QMessageBox::Yes; }
    void ShowError(const QString &text) override { Errors.append(text); }
    // Nothing is launched. The path is kept so that tests can tell which file was opened, and that
    // it was opened once.
    bool OpenFile(const QString &path) override
    {
        Opened.append(path);
        return true;
    }
    TStructuredDelimiters Delimiters() override { return {}; }
};

// One row of a test's call log. The texts are plain UTF-8 literals, turned into QString when
// AddEvents builds the record; Duration is in seconds, so 3700 shows as 01:01:40.
struct TPagesTestEvent
{
    quint8 Type;
    const char *Direction;
    const char *Number;
    const char *Party;
    int Duration;
};

// The module over its own cursors and a phone whose log holds `events`.
struct TPagesTestModule
{
    // The order of these members matters: they are destroyed from the last to the first, so
    // Cursors and Host, which are handed to Module in the constructor, are still there while
    // Module is torn down.
    TFastExportersList Cursors;
    TPagesTestHost Host;
    TReportModule Module{false};
    TReportTestPhone Phone{ReportTestS60Model};

    TPagesTestModule()
    {
        // This changes the default locale of the whole process and is not put back. Expected texts
        // such as "2/29/24" and the English month names would otherwise depend on the machine the
        // tests run on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        RegisterFastExporters(Cursors);
        Module.SetCursors(Cursors);
        Module.Host = &Host;
        Module.DataModuleCreate();
        // Both hooks are set after DataModuleCreate, so they hold whatever it has set up. Every
        // section counts as supported whatever the phone's model, and no icon function is left to
        // call.
        Module.SectionSupported = [](int, IPhone *) { return true; };
        Module.FileTypeIcon = {};
    }

    // Appends to the log. The numbers go on from the records already there, so a second call adds
    // events with later IDs and times instead of repeating the first ones.
    void AddEvents(const QList<TPagesTestEvent> &events)
    {
        T7650Log &log = Phone.Log();
        qint32 id = log.GetCount();
        for (const TPagesTestEvent &e : events) {
            auto event = std::make_unique<TLogEventRecord>();
            event->EventId = ++id;
            event->EventType = e.Type;
            event->DirectionText = S(e.Direction);
            event->Number = S(e.Number);
            event->Party = S(e.Party);
            event->Duration = e.Duration;
            // Event n is stamped 09:05 plus n minutes, so the first one is at 09:06, the time the
            // expression cases expect. QTime wraps at midnight while the date stays fixed: from
            // the 895th event on the times start again at 00:00 of the same day, so longer logs
            // would not be in order of time.
            event->Time = EncodeDateTime(QDate(2024, 2, 29), QTime(9, 5).addSecs(60 * id));
            log.AddEvent(std::move(event));
        }
    }

    // The section and the first argument are ignored: whatever the report asks for, its source is
    // this one phone. The lambda holds `this`, so it must not be called after the test module is
    // gone.
    ReportCallback Callback()
    {
        return [this](const void *, ReportSectionId, TReportSource &source) { source.Phone = &Phone; };
    }

    // Finds an output by its exact title. The result refers into Module.Fillers and is good only
    // while that list is left unchanged.
    const T_FastFillerInfo &Output(const char *title)
    {
        for (const T_FastFillerInfoReg &output : std::as_const(Module.Fillers)) {
            if (output.Info.Title == S(title))
                return output.Info;
        }
        // A title that matches nothing ends the test here with an exception, as there is no output
        // to return a reference to.
        throw std::logic_error("no such output");
    }

    // Gives a list of one report, so that callers can join several with += into one run. An
    // unknown name gives an empty list and no exception, so a caller that takes first() depends on
    // the name being right.
    T_FastReports Report(const char *name) const
    {
        for (const T_FastReportReg &reg : Module.Reports) {
            if (reg.Report.Report == QLatin1String(name))
                return {reg.Report};
        }
        return {};
    }
};

// The rows are chosen for their differences: a Cyrillic party that needs UTF-8 in the written
// files, a call of over an hour with no party, and a missed call of no length. Each number starts
// with +4930, which the long log test uses to count rows.
const QList<TPagesTestEvent> ThreeCalls{
    {1, "Incoming", "+4930123", "Анна Петрова", 75},
    {1, "Outgoing", "+4930456", "", 3700},
    {1, "Missed call", "+4930789", "Bob", 0},
};

// ---- expressions ----

struct TExpressionCase
{
    // Becomes the last part of the test's name, so within the table it must be unique and made of
    // letters and digits.
    const char *Name;
    const char *Template;
    const char *Expected;
};

// GoogleTest finds this by the argument's namespace, so it has to stand beside the type. Without
// it a failing case would be printed as the raw bytes of the struct, which are mostly pointers.
void PrintTo(const TExpressionCase &c, std::ostream *out)
{
    *out << c.Name;
}

class ReportExpressions : public testing::TestWithParam<TExpressionCase>
{
};

TEST_P(ReportExpressions, EvaluateOverTheDatasetsFunctionsAndVariables)
{
    // The steps build on each other: the cursors get the phone, the log's cursor builds its list
    // from it, the dataset moves to its first record, and only then are the templates evaluated
    // against that record.
    TPagesTestModule test;
    test.AddEvents({{1, "Outgoing", "+4930456", "Bob", 61}});
    test.Cursors.SetMobileAll(&test.Phone);
    // The guard is declared after `test`, so it runs before the module is destroyed, also when the
    // ASSERT below returns early. Phone is the module's last member and goes first; the cursors
    // must have let go of it by then.
    const auto detach = qScopeGuard([&test] { test.Cursors.SetMobileAll(nullptr); });
    test.Cursors.FindBySection(1)->BuildList({});
    // Relies on the call log being the first of the module's datasets; the scope below gives it
    // the name that the templates use.
    TReportDataset &log = test.Module.Datasets.at(0);
    log.DS_First();
    TFunctions functions(&test.Cursors);
    TReportScope scope;
    scope.Datasets.insert(S("DS_LogRecords"), &log);
    scope.Functions = &functions;
    // The name itself ends in #, the sign that also starts a date format inside a template. The
    // Variable case checks that the two are kept apart: "[Line#]." must give "7.".
    scope.Variables.insert(S("Line#"), 7);

    TReportExpression expression;
    QString error;
    ASSERT_TRUE(expression.ParseTemplate(S(GetParam().Template), &error)) << error.toStdString();
    EXPECT_EQ(expression.Text(scope), S(GetParam().Expected));
}

// The one record has a duration of 61 seconds, so "> 100" is False while "> 60" picks 'long'. An
// unknown function is not a parse error: the template is accepted and the message becomes the
// cell's text. Fields are written both bare and in angle brackets, and both forms must give the
// record's value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportExpressions,
    testing::Values(TExpressionCase{"Literal", "No. 1", "No. 1"},
                    TExpressionCase{"Field", "[DS_LogRecords.\"Number\"]", "+4930456"},
                    TExpressionCase{"CallWithField", "[GetCL_Direction(<DS_LogRecords.\"Direction\">)]", "Outgoing"},
                    TExpressionCase{"CallWithNumber", "[GetCLColumnTitle(3)]", "Remote party"},
                    TExpressionCase{"UnknownFunction", "[NoSuchThing(1)]",
                                    "Function not defined in TFunctions.CallMethod"},
                    TExpressionCase{"TextAroundFields", "[DS_LogRecords.\"Number\"] ([DS_LogRecords.\"Party\"])",
                                    "+4930456 (Bob)"},
                    TExpressionCase{"Join", "['<' + DS_LogRecords.\"Party\" + '>']", "<Bob>"},
                    TExpressionCase{"CompareEqual", "[<DS_LogRecords.\"Direction\"> = 1]", "True"},
                    TExpressionCase{"CompareNotEqual", "[DS_LogRecords.\"Party\" <> '']", "True"},
                    TExpressionCase{"CompareGreater", "[DS_LogRecords.\"Duration\" > 100]", "False"},
                    TExpressionCase{"DateFormat", "[DS_LogRecords.\"Date/Time\" #HH:mm dd mmmm yyyy]",
                                    "09:06 29 February 2024"},
                    TExpressionCase{"DateFormatShortMonth", "[DS_LogRecords.\"Date/Time\" #dd mmm yyyy]",
                                    "29 Feb 2024"},
                    TExpressionCase{"Variable", "[Line#].", "7."},
                    TExpressionCase{"IifChoosesByTheCondition",
                                    "[IIF(<DS_LogRecords.\"Duration\"> > 60, 'long', 'short')]", "long"},
                    TExpressionCase{"BooleanArgument", "[getsizePostfix(2048, True)]", "2.01 Kbytes"},
                    TExpressionCase{"DateToStr", "[DateToStr(<DS_LogRecords.\"Date/Time\">)]", "2/29/24"}),
    [](const testing::TestParamInfo<TExpressionCase> &info) { return std::string(info.param.Name); });

TEST(ReportExpressions, ABrokenTemplateIsRefusedWithItsReason)
{
    // Four ways to be broken: a bracket left open, a call without its closing parenthesis, a field
    // name without quotes and a string left open. The expression and the error are new for each,
    // so a reason cannot be left over from the one before.
    for (const char *source : {"[DS_LogRecords.\"Number\"", "[GetCL_Type(1]", "[DS_LogRecords.Number]", "['open]"}) {
        TReportExpression expression;
        QString error;
        EXPECT_FALSE(expression.ParseTemplate(S(source), &error)) << source;
        EXPECT_FALSE(error.isEmpty()) << source;
    }
}

TEST(ReportExpressions, DelphiDatePatternsBecomeQtPatterns)
{
    // In Qt's patterns MM is the month and mm the minutes, so the four-letter month must become
    // upper case while the mm after the hours stays as it is. The second pattern has both in one
    // string, and the third has minutes written as nn.
    EXPECT_EQ(ReportDateFormat(S("HH:mm dd mmmm yyyy")), S("hh:mm dd MMMM yyyy"));
    EXPECT_EQ(ReportDateFormat(S("mmmm dd, yyyy hh:mm")), S("MMMM dd, yyyy hh:mm"));
    EXPECT_EQ(ReportDateFormat(S("hh:nn am/pm")), S("hh:mm AP"));
}

// ---- definitions ----

TEST(ReportDefinitions, EveryShippedDefinitionLoads)
{
    TPagesTestModule test;
    QStringList names;
    // The names are gathered first, so that the count and one known name are checked before the
    // loop; an empty list would otherwise pass without loading anything.
    for (const T_FastReportReg &reg : std::as_const(test.Module.Reports))
        names.append(reg.Report.Report);
    // Pins the number of shipped reports. Adding or removing one means changing this figure too.
    ASSERT_EQ(names.size(), 9);
    EXPECT_TRUE(names.contains(S("RepFrCalMonthly")));
    for (const QString &name : names) {
        TReportDefinition definition;
        QString error;
        EXPECT_TRUE(definition.Load(ReportDefinitionFile(name), &error)) << name.toStdString() << ": "
                                                                         << error.toStdString();
        EXPECT_FALSE(definition.Bands.isEmpty()) << name.toStdString();
    }
}

TEST(ReportDefinitions, ABrokenDefinitionIsToldAndTheOtherReportsStillPrepare)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(S("broken.xml"));
    // The XML is well formed, so the refusal has to come from what the definition lacks: its one
    // band names no dataset and holds no cells.
    WriteFile(broken, "<Report><Band Kind=\"MasterData\"/></Report>");
    TPagesTestModule test;
    test.AddEvents(ThreeCalls);
    T_FastReports reports = test.Report("RepFRCalsLog");
    // A copy of the good report that differs only in its file. It is put in front of the good one,
    // so the page found below proves that the run went on after the failure.
    T_FastReport bad = reports.first();
    bad.FileName = broken;
    reports.prepend(bad);

    test.Module.PrepareReports(test.Output("PDF file"), reports, test.Callback());

    EXPECT_EQ(test.Host.Errors, QStringList{S("There is error occured while report is compiling.\r"
                                              "Try restart programm and make report again.")});
    // One page in all: the broken report adds none, and page 0 already belongs to the good report
    // that followed it.
    ASSERT_EQ(test.Module.PreparedPages.Pages.size(), 1);
    EXPECT_TRUE(test.Module.PreparedPages.PageTexts(0).contains(S("+4930789 (Bob)")));
}

// ---- a cell's text ----

struct TCellLinesCase
{
    const char *Name;
    const char *Text;
    qreal Width; // mm
    // When false, Width must have no effect on the number of lines, which then comes from the
    // breaks in the text alone.
    bool Wrap;
    int Lines;
};

void PrintTo(const TCellLinesCase &c, std::ostream *out)
{
    *out << c.Name;
}

class CellTextLines : public testing::TestWithParam<TCellLinesCase>
{
};

TEST_P(CellTextLines, BreakBetweenWordsAndAtEveryLineBreak)
{
    const TCellLinesCase &c = GetParam();
    // Family and size are fixed because the widths in the table are chosen for them; with another
    // font the words would break elsewhere.
    QFont font(S("DejaVu Sans"));
    font.setPointSizeF(8);
    // The height of one line, measured with the same font on a text that cannot wrap.
    // CellTextHeight includes the padding above and below, so it is taken off here and in the next
    // line; left in, two lines would come out as less than twice one line and the ratio would not
    // be a whole number.
    const qreal line = CellTextHeight(S("x"), font, 100, true) - 2 * CellPaddingY;
    const qreal height = CellTextHeight(S(c.Text), font, c.Width, c.Wrap) - 2 * CellPaddingY;
    EXPECT_NEAR(height / line, c.Lines, 0.01) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellTextLines,
    testing::Values(TCellLinesCase{"WordsThatFit", "Every 2 week(s).", 60, true, 1},
                    // "week(s)." goes to the next line whole.
                    TCellLinesCase{"ALineFullBreaksBeforeAWord", "Weekly. Every 2 week(s).", 28, true, 2},
                    TCellLinesCase{"AWordWiderThanTheCellBreaksInside", "Supercalifragilistic", 20, true, 2},
                    TCellLinesCase{"ParagraphSeparators", "Agenda:\u20291. Budget\u20292. Travel", 60, true, 3},
                    TCellLinesCase{"CarriageReturns", "a\r\nb\rc\nd", 60, true, 4},
                    TCellLinesCase{"WithoutWrapOnlyTheTextsOwnBreaks", "Weekly. Every 2 week(s).\nx", 10, false, 2}),
    [](const testing::TestParamInfo<TCellLinesCase> &info) { return std::string(info.param.Name); });

TEST(CellTextLines, EveryFormOfLineBreakIsOne)
{
    // Five breaks in five forms go in and five \n come out. The pair \r\n must be replaced as one,
    // or an empty line would appear between a and b.
    EXPECT_EQ(CellLineBreaks(S("a\r\nb\rc\u2029d\u2028e\nf")), S("a\nb\nc\nd\ne\nf"));
}

// ---- prepared pages ----

TEST(ReportPages, TheCallLogOfThreeEvents)
{
    TPagesTestModule test;
    test.AddEvents(ThreeCalls);
    test.Module.PrepareReports(test.Output("PDF file"), test.Report("RepFRCalsLog"), test.Callback());
    // The reference holds the prepared pages as text, taken before a file format comes into play.
    // A change to the report's definition or to the layout shows up here first, and the reference
    // must then be renewed.
    const GoldenCase golden{TestDataPath(S("shell/reports/pages/calllog-three.txt")), S("calllog-three.txt")};
    EXPECT_TRUE(MatchesGoldenFile(golden, test.Module.PreparedPages.Dump().toUtf8(), GoldenForm::Text));
}

TEST(ReportPages, AnEmptyLogGivesNoPage)
{
    TPagesTestModule test;
    test.Module.PrepareReports(test.Output("PDF file"), test.Report("RepFRCalsLog"), test.Callback());
    // Not even a page with the title and the column headers. The exports of an empty log, tested
    // further down, report an error instead of writing a file.
    EXPECT_TRUE(test.Module.PreparedPages.IsEmpty());
}

TEST(ReportPages, ALongLogBreaksIntoPagesWithTheHeaderOnEach)
{
    TPagesTestModule test;
    QList<TPagesTestEvent> events;
    for (int i = 0; i < 200; ++i)
        events.append(ThreeCalls.at(i % 3));
    test.AddEvents(events);
    test.Module.PrepareReports(test.Output("PDF file"), test.Report("RepFRCalsLog"), test.Callback());
    const TPreparedPages &pages = test.Module.PreparedPages;
    // Makes sure that there are breaks to look at; on a single page the checks of the repeated
    // header would prove little.
    ASSERT_GT(pages.Pages.size(), 3);
    int rows = 0;
    for (qsizetype page = 0; page < pages.Pages.size(); ++page) {
        const QStringList texts = pages.PageTexts(int(page));
        // The column header is repeated once on each page, while the report's title stands on the
        // first page alone.
        EXPECT_EQ(texts.count(S("Event information")), 1) << "page " << page + 1;
        EXPECT_EQ(texts.contains(GetReportTitle(1)), page == 0);
        // An A4 page is 297 mm high with a margin of 5 mm, so no item may reach below 292 mm. The
        // 0.01 allows for rounding in the sums of heights.
        for (const TPreparedItem &item : pages.Pages.at(page).Items)
            EXPECT_LE(item.Rect.bottom(), 297 - 5 + 0.01) << "page " << page + 1;
        // filter() keeps the texts that contain the prefix, so "+4930789 (Bob)" counts as one.
        // Each event must give one such text over all pages: a row lost or printed twice at a page
        // break changes the sum.
        rows += int(texts.filter(S("+4930")).size());
    }
    EXPECT_EQ(rows, 200);
    // contains() compares whole texts here, so "200" has to be an item of its own and not a part
    // of another number.
    EXPECT_TRUE(pages.PageTexts(int(pages.Pages.size() - 1)).contains(S("200")));
}

TEST(ReportPages, NoHeadingEndsAPageWithoutItsFirstLine)
{
    // The first contact's note grows a line at a time, so that the page
    // breaks fall at every place of the contacts after it.
    for (int filler = 0; filler < 16; ++filler) {
        // A new module and phone for each length of the note, so that contacts do not pile up from
        // one pass to the next. The note has from 1 line (filler 0) to 16 lines (filler 15).
        TPagesTestModule test;
        T7650Phonebook &phonebook = test.Phone.Contacts();
        const QByteArray note = "Note" + QByteArray("\nline").repeated(filler);
        AddReportContact(phonebook, 0, {{FieldKind::FirstName, 0, "Filler"}, {FieldKind::Note, 0, note.constData()}});
        for (int i = 0; i < 14; ++i) {
            const QByteArray name = "Contact " + QByteArray::number(i);
            // The fields are spread over three locations, so one contact brings several headings
            // close together and a page break has many chances to fall right after one.
            AddReportContact(phonebook, 0,
                             {{FieldKind::FirstName, 0, name.constData()},
                              {FieldKind::Telephone, 0, "+4930111"},
                              {FieldKind::Mobile, 1, "+49170222"},
                              {FieldKind::City, 2, "Leeds"}});
        }
        test.Module.PrepareReports(test.Output("PDF file"), test.Report("RepFrPB"), test.Callback());
        const TPreparedPages &pages = test.Module.PreparedPages;
        ASSERT_GT(pages.Pages.size(), 1) << filler;
        // The last page is left out, as nothing follows it. With the ASSERT above there is at
        // least one page to check in each pass.
        for (qsizetype page = 0; page + 1 < pages.Pages.size(); ++page) {
            // The lowest text on a page that goes on is never a heading.
            const TPreparedItem *lowest = nullptr;
            for (const TPreparedItem &item : pages.Pages.at(page).Items) {
                // Only texts that can be seen count; frames and blank cells below a heading would
                // hide the fault looked for. The comparison is strict, so of several texts at the
                // same height the first in the page's order is kept.
                if (item.Kind == TPreparedItem::TextRun && !item.Text.trimmed().isEmpty()
                    && (!lowest || item.Rect.top() > lowest->Rect.top()))
                    lowest = &item;
            }
            ASSERT_NE(lowest, nullptr);
            EXPECT_FALSE(lowest->Style == S("Location") || lowest->Style == S("Part") || lowest->Style == S("Contact"))
                << "filler " << filler << ", page " << page + 1 << " ends with \"" << lowest->Text.toStdString()
                << "\"";
        }
    }
}

// ---- the PDF file ----

QString RunTool(const QString &tool, const QStringList &arguments)
{
    // Gives the tool's standard output, or an empty string when it does not start, takes longer
    // than ten seconds or ends with an error code. The callers take an empty text as a failure, so
    // this suits only tools that print something on success.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The phone of the small report read back from its PDF: contacts as "Add
// contact" makes them (all with ID 0, one of a company alone, with a note
// in paragraphs), a roaming call and a fortnightly meeting.
void FillReadBackPhone(TReportTestPhone &phone)
{
    T7650Phonebook &phonebook = phone.Contacts();
    AddReportContact(phonebook, 0,
                     {{FieldKind::FirstName, 0, "Anna", "First name"},
                      {FieldKind::LastName, 0, "Petrova", "Last name"},
                      {FieldKind::Telephone, 0, "+4930111", "Telephone"},
                      {FieldKind::City, 0, "Berlin", "City"}});
    AddReportContact(phonebook, 0,
                     {{FieldKind::FirstName, 0, "Bob", "First name"},
                      {FieldKind::LastName, 0, "Jones", "Last name"},
                      {FieldKind::Telephone, 2, "+4930222", "Tel. (business)"},
                      {FieldKind::City, 2, "Leeds", "City"}});
    // The number after the field's kind is its location: the test expects 0 under "General", 1
    // under "Home" and 2 under "Business". With no first or last name, the company has to serve as
    // the heading.
    AddReportContact(phonebook, 0,
                     {{FieldKind::Company, 0, "Kestrel Ltd", "Company"},
                      {FieldKind::Telephone, 1, "+4930333", "Tel. (home)"},
                      {FieldKind::Note, 0, "Agenda:\u20291. Budget\u20292. Travel", "Note"}});
    auto call = std::make_unique<TLogEventRecord>();
    // The type that the report must show as "Roaming call".
    call->EventType = 9;
    call->DirectionText = S("Outgoing");
    call->Number = S("+4930444");
    call->Duration = 75;
    call->Time = EncodeDateTime(QDate(2024, 2, 29), QTime(19, 45));
    phone.Log().AddEvent(std::move(call));
    TCalendarPhoneService &calendar = phone.Calendar();
    auto meeting = calendar.CreateEntryByType(1);
    meeting->SetText(S("Project meeting"));
    meeting->Location = S("Large conference room, Example House");
    meeting->SetStartDate(EncodeDateTime(QDate(2024, 3, 4), QTime(19, 45)));
    meeting->SetEndDate(EncodeDateTime(QDate(2024, 3, 4), QTime(20, 30)));
    // Together these four settings give the line about the repetition, whose words "week(s)" and
    // "forever)" the test looks for unbroken in the PDF.
    meeting->IsRepeating = true;
    meeting->Recurrence = 2;
    meeting->Interval = 2;
    meeting->RepeatForever = true;
    calendar.AddEntry(std::move(meeting));
}

// The part of `text` from `heading` to the next of `headings` after it.
QString ReadBackSection(const QString &text, const QString &heading, const QStringList &headings)
{
    // The search for the end starts behind the heading itself and takes the nearest of the others,
    // whatever their order in the list. Headings not found are passed over, and the last section
    // runs to the end of the text. A missing `heading` gives an empty string, which the caller
    // must check before it trusts that something is absent.
    const qsizetype start = text.indexOf(heading);
    if (start < 0)
        return {};
    qsizetype end = text.size();
    for (const QString &other : headings) {
        const qsizetype at = text.indexOf(other, start + heading.size());
        if (other != heading && at >= 0)
            end = std::min(end, at);
    }
    return text.mid(start, end - start);
}

TEST(ReportPdf, ASmallReportReadsBackWithWholeWordsAndEachRecordsOwnValues)
{
    const QString pdftotext = QStandardPaths::findExecutable(S("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    TPagesTestModule test;
    FillReadBackPhone(test.Phone);
    T_FastReports reports = test.Report("RepFrPB");
    // The log comes right after the phone book, so its title "LOG" ends the section of the last
    // contact. Without that, Kestrel's part would run on into the calls and the meeting.
    reports += test.Report("RepFRCalsLog");
    reports += test.Report("RepFrCalendar");
    test.Module.PrepareReports(test.Output("PDF file"), reports, test.Callback());
    QTemporaryDir folder;
    const QString path = folder.filePath(S("small.pdf"));
    QString error;
    ASSERT_TRUE(WritePreparedPdf(test.Module.PreparedPages, {}, path, &error)) << error.toStdString();
    // With -layout the tool keeps cells of one row on one line, with spaces between them, which
    // the patterns below rely on; "-" sends the text to standard output.
    const QString text = RunTool(pdftotext, {S("-layout"), path, S("-")});
    ASSERT_FALSE(text.isEmpty());
    // Called only when a check fails, since GoogleTest evaluates the streamed message on that path
    // alone.
    const auto dump = [&text] { return text.toStdString(); };

    // Each contact under its own heading (a company alone is headed by the
    // company), with its own values and locations only.
    const QStringList headings{S("Petrova Anna"), S("Jones Bob"), S("Kestrel Ltd"), S("LOG")};
    const QString anna = ReadBackSection(text, S("Petrova Anna"), headings);
    const QString bob = ReadBackSection(text, S("Jones Bob"), headings);
    const QString kestrel = ReadBackSection(text, S("Kestrel Ltd"), headings);
    ASSERT_FALSE(anna.isEmpty()) << dump();
    ASSERT_FALSE(bob.isEmpty()) << dump();
    ASSERT_FALSE(kestrel.isEmpty()) << dump();
    EXPECT_TRUE(anna.contains(S("+4930111")) && anna.contains(S("Berlin")) && anna.contains(S("General"))) << dump();
    // The contacts share ID 0, so values looked up by ID would turn up under the wrong name.
    // Checking what is absent is what catches this; the check before it would pass with
    // everybody's values mixed.
    EXPECT_FALSE(anna.contains(S("+4930222")) || anna.contains(S("+4930333")) || anna.contains(S("Business")))
        << dump();
    EXPECT_TRUE(bob.contains(S("+4930222")) && bob.contains(S("Leeds")) && bob.contains(S("Business"))) << dump();
    EXPECT_FALSE(bob.contains(S("+4930111")) || bob.contains(S("Berlin")) || bob.contains(S("General"))) << dump();
    // The heading must be alone on its line, with no remains of an empty first or last name such
    // as a comma beside the company.
    EXPECT_TRUE(text.contains(QRegularExpression(S("^ *Kestrel Ltd *$"), QRegularExpression::MultilineOption)))
        << dump();
    EXPECT_TRUE(kestrel.contains(S("+4930333")) && kestrel.contains(S("Home"))) << dump();
    EXPECT_FALSE(kestrel.contains(S("+4930111")) || kestrel.contains(S("Leeds"))) << dump();
    // The note's paragraphs are lines of their own.
    EXPECT_TRUE(kestrel.contains(QRegularExpression(S("Agenda:\\s*\\n.*1\\. Budget\\s*\\n.*2\\. Travel"))))
        << dump();

    // Words and numbers whole, cells apart.
    for (const char *word : {"week(s)", "forever)", "conference", "Example", "+4930444", "Roaming call", "Outgoing"})
        EXPECT_TRUE(text.contains(S(word))) << word << "\n" << dump();
    // The row's number and the type of the call are neighbouring cells; at least one space between
    // them shows that they did not run together as "1Roaming".
    EXPECT_TRUE(text.contains(QRegularExpression(S("\\b1 +Roaming call")))) << dump();
}

// Letter pairs that a font may draw as one ligature glyph still read back
// as their letters: a search in the PDF finds the words.
TEST(ReportPdf, WordsReadBackInPlainLettersWithoutLigatures)
{
    const QString pdftotext = QStandardPaths::findExecutable(S("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    TPagesTestModule test;
    TCalendarPhoneService &calendar = test.Phone.Calendar();
    auto kickoff = calendar.CreateEntryByType(1);
    // The words hold the pairs that fonts like to join: ff in Kickoff, staff and offsite, ffi in
    // office, fi in first and fl in floor.
    kickoff->SetText(S("Kickoff of the staff offsite"));
    kickoff->Location = S("Head office, first floor");
    kickoff->SetStartDate(EncodeDateTime(QDate(2024, 3, 4), QTime(9, 0)));
    kickoff->SetEndDate(EncodeDateTime(QDate(2024, 3, 4), QTime(10, 0)));
    calendar.AddEntry(std::move(kickoff));
    test.Module.PrepareReports(test.Output("PDF file"), test.Report("RepFrCalendar"), test.Callback());
    QTemporaryDir folder;
    const QString path = folder.filePath(S("office.pdf"));
    QString error;
    ASSERT_TRUE(WritePreparedPdf(test.Module.PreparedPages, {}, path, &error)) << error.toStdString();
    const QString text = RunTool(pdftotext, {path, S("-")});
    ASSERT_FALSE(text.isEmpty());
    for (const char *word : {"Kickoff", "staff", "offsite", "office", "first", "floor"})
        EXPECT_TRUE(text.contains(S(word))) << word << "\n" << text.toStdString();
    // No ligature code point (U+FB00 to U+FB06) stands in for letters.
    EXPECT_FALSE(text.contains(QRegularExpression(S("[\\x{FB00}-\\x{FB06}]")))) << text.toStdString();
}

TEST(ReportPdf, AFileThatCannotBeWrittenIsAnErrorAndKeepsTheOldOne)
{
    QTemporaryDir folder;
    TPagesTestModule test;
    test.AddEvents(ThreeCalls);
    test.Module.PrepareReports(test.Output("PDF file"), test.Report("RepFRCalsLog"), test.Callback());
    QString error;
    // The folder "missing" does not exist, so the file cannot be created and a reason has to be
    // given.
    EXPECT_FALSE(WritePreparedPdf(test.Module.PreparedPages, {}, folder.filePath(S("missing/calls.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());

    // Nothing prepared: the old file stays as it was.
    const QString old = folder.filePath(S("old.pdf"));
    WriteFile(old, "old");
    // An empty set of pages is refused before the target is touched. The folder's listing below
    // also shows that neither attempt left a temporary file behind.
    EXPECT_FALSE(WritePreparedPdf(TPreparedPages(), {}, old, &error));
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("old.pdf")});
}

TEST(ReportPdf, ADeviceThatFailsIsAnError)
{
    TPagesTestModule test;
    test.AddEvents(ThreeCalls);
    test.Module.PrepareReports(test.Output("PDF file"), test.Report("RepFRCalsLog"), test.Callback());
    // A small, a larger and no allowance at all, so that the device gives up at different points
    // of the writing. Each must end in an error with a reason; the string is new for each pass, so
    // an old reason cannot stand in.
    for (const qint64 limit : {qint64(0), qint64(100), qint64(5000)}) {
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        FailDevice device(limit, &target);
        device.open(QIODevice::WriteOnly);
        QString error;
        EXPECT_FALSE(WritePreparedPdf(test.Module.PreparedPages, {}, device, &error)) << limit;
        EXPECT_FALSE(error.isEmpty()) << limit;
    }
}

TEST(ReportPdf, StoppingThePreparationWritesNothing)
{
    QTemporaryDir folder;
    TPagesTestModule test;
    QList<TPagesTestEvent> events;
    for (int i = 0; i < 50; ++i)
        events.append(ThreeCalls.at(i % 3));
    test.AddEvents(events);
    // The name of an existing file is the dialog's answer and overwriting is agreed to, so only
    // the stop itself can keep the old content.
    const QString old = folder.filePath(S("calls.pdf"));
    WriteFile(old, "old");
    test.Host.Name = old;
    // Far fewer than the 50 rows, so the stop falls in the middle of the preparation. The pages
    // laid out by then must be dropped, which the check of PreparedPages covers.
    test.Host.StopAfter = 10;
    test.Module.ExportWithFilter(test.Output("PDF file"), test.Report("RepFRCalsLog"), test.Callback(), 0);
    EXPECT_TRUE(test.Module.PreparationStopped);
    EXPECT_TRUE(test.Module.PreparedPages.IsEmpty());
    EXPECT_EQ(ReadFile(old), QByteArray("old"));
    // A stop is the user's wish and not a failure: no message is shown and nothing is opened.
    EXPECT_TRUE(test.Host.Errors.isEmpty());
    EXPECT_TRUE(test.Host.Opened.isEmpty());
    EXPECT_EQ(test.Host.Busy, 0);
}

TEST(ReportPdf, AnEmptyReportWritesNoFileAndSaysSo)
{
    QTemporaryDir folder;
    TPagesTestModule test;
    test.Host.Name = folder.filePath(S("calls.pdf"));
    test.Module.ExportWithFilter(test.Output("PDF file"), test.Report("RepFRCalsLog"), test.Callback(), 0);
    EXPECT_EQ(test.Host.Errors.size(), 1);
    EXPECT_TRUE(test.Host.Opened.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath(S("calls.pdf"))));
}

// ---- the pictures and the text file, from the menu ----

// The window's menu entry whose caption starts with `title`, clicked.
void TriggerPageOutput(TPagesTestModule &test, const char *title)
{
    // The menu has to live until the entry has been triggered, as the entry is used through a
    // plain pointer. The loop does not stop at a match, so if two captions started alike the later
    // entry would be clicked.
    QMenu menu;
    test.Module.BuildExportMenu(&menu, {rsCallLog}, 3, ExportMenuModes, test.Callback());
    QAction *entry = nullptr;
    for (QAction *item : GetFastMenuItems(&menu)) {
        if (item->text().startsWith(S(title)))
            entry = item;
    }
    // An ASSERT in a helper leaves the helper only. The calling test goes on and fails again on
    // its own checks of the files.
    ASSERT_NE(entry, nullptr) << title;
    ASSERT_TRUE(entry->isEnabled()) << title;
    entry->trigger();
}

TEST(ReportPageOutputs, TheMenusImageEntryWritesAPictureAPageAndOpensTheFirst)
{
    QTemporaryDir folder;
    TPagesTestModule test;
    QList<TPagesTestEvent> events;
    for (int i = 0; i < 100; ++i)
        events.append(ThreeCalls.at(i % 3));
    test.AddEvents(events);
    test.Host.Name = folder.filePath(S("calls"));
    TriggerPageOutput(test, "Image file");

    EXPECT_TRUE(test.Host.Errors.isEmpty()) << test.Host.Errors.join(S("; ")).toStdString();
    // The dialog's answer has no extension; the export adds it. The first page takes this plain
    // name, and PreparedPictureNames gives the names for all the pages from it.
    const QString first = folder.filePath(S("calls.jpg"));
    EXPECT_EQ(test.Host.Opened, QStringList{first});
    EXPECT_EQ(test.Host.Busy, 0);
    const qsizetype pages = test.Module.PreparedPages.Pages.size();
    ASSERT_GT(pages, 1);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    // As many files as pages, so there is neither a page without a picture nor a file left over.
    EXPECT_EQ(written.size(), pages);
    for (const QString &name : PreparedPictureNames(first, pages)) {
        const QImage picture(name, "jpeg");
        // A4 at 96 dots an inch: 210 / 25.4 * 96 is 793.7 and 297 / 25.4 * 96 is 1122.5, rounded
        // to 794 and 1123. A file that cannot be read gives a null image of size 0 by 0 and fails
        // here too.
        EXPECT_EQ(picture.size(), QSize(794, 1123)) << name.toStdString();
    }
}

TEST(ReportPageOutputs, AnEmptyReportWritesNoPictureOrTextAndSaysSo)
{
    for (const char *title : {"Image file", "Text file"}) {
        QTemporaryDir folder;
        TPagesTestModule test;
        test.Host.Name = folder.filePath(S("calls"));
        test.Module.ExportWithFilter(test.Output(title), test.Report("RepFRCalsLog"), test.Callback(), 0);
        EXPECT_EQ(test.Host.Errors.size(), 1) << title;
        EXPECT_TRUE(test.Host.Opened.isEmpty()) << title;
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << title;
    }
}

// ---- one file a format, from the menu ----

// The independent readers of the written files. Each checks the three calls
// it finds there, or skips when its reader is not installed.
void ReadBackPdf(const QString &path)
{
    const QString pdftotext = QStandardPaths::findExecutable(S("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(S("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    const QString info = RunTool(pdfinfo, {path});
    // The spaces are those pdfinfo pads its labels with, so the text must match them exactly. The
    // page count, the page size, the title and the producer's name come from the file's own
    // properties, not from the text on the page.
    EXPECT_TRUE(info.contains(S("Pages:           1"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("Log records"))) << info.toStdString();
    EXPECT_TRUE(info.contains(S("Kestar software"))) << info.toStdString();
    const QString metadata = RunTool(pdfinfo, {S("-meta"), path});
    EXPECT_TRUE(metadata.contains(S("<dc:creator><rdf:Seq><rdf:li>Kestar software"))) << metadata.toStdString();
    const QString text = RunTool(pdftotext, {S("-layout"), path, S("-")});
    for (const char *expected : {"Outgoing", "Missed", "+4930123 (Анна Петрова)", "01:01:40", "February 2024"})
        EXPECT_TRUE(text.contains(S(expected))) << expected << "\n" << text.toStdString();
}

void ReadBackText(const QString &path)
{
    const QByteArray bytes = ReadFile(path);
    ASSERT_TRUE(bytes.startsWith("\xef\xbb\xbf")) << "a Cyrillic party needs UTF-8";
    // The byte order mark checked above is three bytes long and is not part of the text.
    const QString text = QString::fromUtf8(bytes.mid(3));
    for (const char *expected : {"Outgoing", "+4930123 (Анна Петрова)", "01:01:40"})
        EXPECT_TRUE(text.contains(S(expected))) << expected << "\n" << text.toStdString();
}

void ReadBackHtml(const QString &path)
{
    const QString xmllint = QStandardPaths::findExecutable(S("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    // Run directly and not through RunTool: with --noout xmllint prints nothing for a well-formed
    // file, which RunTool could not tell from a failure. The exit code decides, and standard error
    // holds the explanation.
    QProcess check;
    check.start(xmllint, {S("--noout"), path});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

void ReadBackExcel(const QString &path)
{
    const QString python = PythonWithModule(S("xlrd"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    const QString rows = RunTool(python, {TestDataPath(S("../exchange/tables/readers/read_office.py")), S("xls"), path});
    // The reader prints each row as a list of quoted cells, so the first text pins the order of
    // the columns in the second call's row. The doubled backslash is meant: a line break inside a
    // cell is printed as a backslash and an n.
    for (const char *expected : {"[\"2\", \"Voice call\", \"Outgoing\", \"+4930456\", \"Outgoing\"",
                                 "\"Event date / time\\nDuration\"", "\"+4930789 (Bob)\"",
                                 "\"+4930123 (Анна Петрова)\""})
        EXPECT_TRUE(rows.contains(S(expected))) << expected << "\n" << rows.toStdString();
}

void ReadBackRtf(const QString &path)
{
    const QString unrtf = QStandardPaths::findExecutable(S("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    const QString text = RunTool(unrtf, {S("--text"), path});
    // Only Latin texts are looked for here; the Cyrillic party is left to the reference file and
    // to the other readers.
    for (const char *expected : {"Outgoing", "+4930456", "01:01:40", "February 2024"})
        EXPECT_TRUE(text.contains(S(expected))) << expected << "\n" << text.toStdString();
}

// A format of the menu: its entry, the name the save dialog answers, the
// file written, its reference in tests/data (none where the file is not
// the same twice) and how it is read back.
struct TPageOutputCase
{
    const char *Name;
    const char *Title;
    // Given and written names differ on purpose: "calls" gets the format's extension, "calls.text"
    // has its own replaced by .txt, and "calls.html" stays as it is.
    const char *GivenName;
    const char *Written;
    const char *Golden;
    // Used only together with Golden; the PDF case has to fill it in but it has no effect there.
    GoldenForm Form;
    void (*ReadBack)(const QString &path);
};

void PrintTo(const TPageOutputCase &c, std::ostream *out)
{
    *out << c.Name;
}

class ReportPageOutputFormats : public testing::TestWithParam<TPageOutputCase>
{
};

// The call log's three calls written from the window's menu entry, opened
// once written, and read back by a reader of the format's own.
TEST_P(ReportPageOutputFormats, TheMenusEntryWritesTheCallLogAndOpensIt)
{
    const TPageOutputCase &c = GetParam();
    QTemporaryDir folder;
    TPagesTestModule test;
    test.AddEvents(ThreeCalls);
    test.Host.Name = folder.filePath(S(c.GivenName));
    TriggerPageOutput(test, c.Title);

    const QString path = folder.filePath(S(c.Written));
    EXPECT_TRUE(test.Host.Errors.isEmpty()) << test.Host.Errors.join(S("; ")).toStdString();
    EXPECT_EQ(test.Host.Opened, QStringList{path});
    EXPECT_EQ(test.Host.Busy, 0);
    if (c.Golden) {
        const GoldenCase golden{TestDataPath(S("shell/reports/export/") + S(c.Golden)), S(c.Golden)};
        EXPECT_TRUE(MatchesGoldenFile(golden, ReadFile(path), c.Form));
    }
    // Comes last because a missing reader marks the test as skipped: the checks before it have
    // then been made already, and a failure among them still counts as a failure.
    c.ReadBack(path);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReportPageOutputFormats,
    testing::Values(
        TPageOutputCase{"Pdf", "PDF file", "calls", "calls.pdf", nullptr, GoldenForm::Hex, ReadBackPdf},
        TPageOutputCase{"Text", "Text file", "calls.text", "calls.txt", "calllog-three.txt", GoldenForm::Text,
                        ReadBackText},
        TPageOutputCase{"Html", "HTML file", "calls.html", "calls.html", "calllog-three.html", GoldenForm::Text,
                        ReadBackHtml},
        TPageOutputCase{"Excel", "Microsoft Excel file", "calls", "calls.xls", "calllog-three.xls", GoldenForm::Hex,
                        ReadBackExcel},
        TPageOutputCase{"Rtf", "RTF file", "calls", "calls.rtf", "calllog-three.rtf", GoldenForm::Text,
                        ReadBackRtf}),
    [](const testing::TestParamInfo<TPageOutputCase> &info) { return std::string(info.param.Name); });

} // namespace
