// The calendar window's side of the monthly report: the grid and its title,
// the entries of a day cell, the to-do question, and the data set's fields.

#include "CalendarWindowFixture.h"
#include "exchange/reports/FastExportFunctions.h"
#include "shell/reports/ReportModuleUnit.h"
#include "link/core/DateTimeValue.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarMonthlyReport.h"

#include <QHash>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Stands in for the calendar window and answers the report from plain fields, which a test may
// change between two calls. With the defaults the planner is shown, each entry is let in, and the
// to-do question is answered with No.
class TFakeReportWindow : public ICalendarReportContext
{
public:
    TSymbianCalendar *ReportCalendar() const override { return Calendar; }
    TSymbianCalendar *ReportToDoList() const override { return ToDoList ? ToDoList : Calendar; }
    bool EntryInReport(T7650CalendarBasicEntry &entry) const override
    {
        // An empty set means no restriction. Once it holds an entry, just its members are listed,
        // compared by address and not by content.
        return Listed.isEmpty() || Listed.contains(&entry);
    }
    bool PlannerShown() const override { return Planner; }
    QDate ReportCurrentDate() const override { return Current; }
    bool AskReport(const QString &text) override
    {
        Asked << text;
        return Yes;
    }

    TSymbianCalendar *Calendar = nullptr;
    // Null: the to-dos are the calendar's own.
    TSymbianCalendar *ToDoList = nullptr;
    QSet<const T7650CalendarBasicEntry *> Listed;
    bool Planner = true;
    QDate Current;
    bool Yes = false;
    QStringList Asked;
};

// Plays the report script's side: the variables the report sets and the number of rows it
// announces for each data set, both by name. A variable that was not set reads as an invalid
// value, which converts to false or 0.
class TFakeReportHost : public IReportScriptHost
{
public:
    void SetVariable(const QString &name, const QVariant &value) override { Variables[name] = value; }
    QVariant Variable(const QString &name) const override { return Variables.value(name); }
    void SetRecordCount(const QString &dataSet, int count) override { Ranges[dataSet] = count; }

    QHash<QString, QVariant> Variables;
    QHash<QString, int> Ranges;
};

class CalendarMonthlyReportTest : public ::testing::Test
{
protected:
    void SetUp() override { window.Calendar = &calendar; }

    // Makes an entry of half an hour, so 9 gives 9:00 to 9:30. The calendar takes over the entry,
    // and the returned pointer is for use while the calendar keeps it.
    T7650CalendarBasicEntry *Add(int kind, const QString &text, const QDate &day, int hour)
    {
        auto made = calendar.CreateEntryByKind(kind);
        made->SetText(text);
        made->SetStartDate(EncodeDateTime(day, QTime(hour, 0)));
        made->SetEndDate(EncodeDateTime(day, QTime(hour, 30)));
        return calendar.AddEntry(std::move(made));
    }

    // Reads the rows through the data set's field function, as the report does. They belong to the
    // cell of the latest ReportDayData call, so that call has to come first.
    QStringList CellTexts() const
    {
        QStringList texts;
        for (int i = 0; i < int(report.ReportDayEntries.size()); ++i)
            texts << report.DS_MonthlyDatesGetValue(S("EntryText"), i).toString();
        return texts;
    }

    // The order of the members matters: report is built from window and host, so both are declared
    // before it and outlive it.
    TSymbianCalendar calendar;
    TFakeReportWindow window;
    TFakeReportHost host;
    TCalendarMonthlyReport report{window, &host};
};

} // namespace

TEST_F(CalendarMonthlyReportTest, AWednesdayStartsTheGridTenDaysEarlierAndTheTitleNamesTheLastCell)
{
    // Wednesday 7 March 2029: the grid runs from Sunday 25 February to
    // Saturday 31 March.
    window.Current = QDate(2029, 3, 7);
    report.PrepareMonthlyReport();
    // Wednesday is weekday 3, and the grid goes back by the weekday and one more week: 3 + 7 = 10
    // days before 7 March is 25 February.
    EXPECT_EQ(report.ReportFirstDay, QDate(2029, 2, 25));
    EXPECT_EQ(report.ReportWeekday, 3);
    EXPECT_EQ(host.Variables.value(S("Title")).toString(),
              GetMonthName(2) + S(" 2029 - ") + GetMonthName(3) + S(" 2029"));
    EXPECT_EQ(window.Asked, QStringList{S("Do you want see To-Do entries in report?")});

    report.ReportDayData(34);
    EXPECT_EQ(host.Variables.value(S("MonthDay")).toInt(), 31);
    EXPECT_TRUE(host.Variables.value(S("IsCurMonth")).toBool());
    // Cells count from 0, so the five weeks end with cell 34. Cell 0 lies in February and is
    // therefore not in the current month.
    report.ReportDayData(0);
    EXPECT_EQ(host.Variables.value(S("CurMonth")).toInt(), 2);
    EXPECT_FALSE(host.Variables.value(S("IsCurMonth")).toBool());
}

TEST_F(CalendarMonthlyReportTest, TheListPageBasesTheReportOnToday)
{
    window.Planner = false;
    window.Current = QDate(2029, 3, 7);
    report.PrepareMonthlyReport();
    const QDate today = QDate::currentDate();
    // Qt counts Monday as 1 and Sunday as 7, so the grid starts 10 days back on a Wednesday and 14
    // days back on a Sunday. The date in 2029 must have no effect.
    EXPECT_EQ(report.ReportFirstDay, today.addDays(-today.dayOfWeek() - 7));
}

TEST_F(CalendarMonthlyReportTest, SevenEntriesAreMuchAndALimitKeepsTheFiveEarliest)
{
    window.Current = QDate(2029, 3, 7);
    report.PrepareMonthlyReport();
    // The hours are added out of order, so the sequence in the cell has to come from the report's
    // sorting. Sorting by text would fail too, since "at 10" would come before "at 8".
    for (int hour : {15, 9, 13, 8, 17, 10, 12})
        Add(cekAppointment, S("at %1").arg(hour), QDate(2029, 3, 7), hour);
    for (bool limit : {false, true}) {
        host.Variables[S("LimitInDay")] = limit;
        // Cell 10 is 7 March, ten days after 25 February. The limit is read anew for each day, so
        // it can change without preparing the report again.
        report.ReportDayData(10);
        // The flag depends on the seven entries the day has, and not on the five that remain under
        // the limit.
        EXPECT_TRUE(host.Variables.value(S("MuchEvents")).toBool());
        const QStringList all{S("at 8"), S("at 9"), S("at 10"), S("at 12"), S("at 13"), S("at 15"), S("at 17")};
        EXPECT_EQ(CellTexts(), limit ? all.mid(0, 5) : all);
        EXPECT_EQ(host.Ranges.value(S("DS_MonthlyDates")), limit ? 5 : 7);
    }
}

TEST_F(CalendarMonthlyReportTest, AnUndatedToDoOnlyInTheCurrentDayAndOnlyAfterYes)
{
    window.Current = QDate(2029, 3, 7);
    auto *undated = static_cast<T7650CalendarToDo *>(Add(cekTask, S("undated"), QDate(2029, 3, 1), 9));
    // The entry keeps its start date of 1 March, but without being dated it has to appear on the
    // current day, in cell 10, and not by that date.
    undated->SetIsDated(false);
    for (bool yes : {false, true}) {
        window.Yes = yes;
        // The question is asked in here, so the answer has to be set before the call and the
        // report prepared again for each answer.
        report.PrepareMonthlyReport();
        report.ReportDayData(10);
        EXPECT_EQ(CellTexts(), yes ? QStringList{S("undated")} : QStringList()) << yes;
        report.ReportDayData(11);
        EXPECT_TRUE(CellTexts().isEmpty());
    }
}

// A phone that keeps its to-dos in a list of their own: the report lists
// them from there, and to-dos the calendar may hold are not its to-dos.
TEST_F(CalendarMonthlyReportTest, ToDosComeFromWhereThePhoneKeepsThem)
{
    TSymbianCalendar toDoList;
    window.ToDoList = &toDoList;
    window.Current = QDate(2029, 3, 7);
    window.Yes = true;
    for (const QString &text : {S("due"), S("undated")}) {
        auto made = toDoList.CreateEntryByKind(cekTask);
        made->SetText(text);
        if (text == S("due"))
            static_cast<T7650CalendarToDo &>(*made).SetDueDate(EncodeDateTime(QDate(2029, 3, 7), QTime(0, 0)));
        toDoList.AddEntry(std::move(made));
    }
    // This to-do lies on the reported day, so it would be in the cell if the report also took
    // to-dos from the calendar.
    Add(cekTask, S("stray"), QDate(2029, 3, 7), 9);
    Add(cekMeeting, S("meeting"), QDate(2029, 3, 7), 9);
    report.PrepareMonthlyReport();
    report.ReportDayData(10);
    // Sorting leaves the order within the day out of this test, which is about where the entries
    // come from.
    QStringList listed = CellTexts();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{S("due"), S("meeting"), S("undated")}));
}

TEST_F(CalendarMonthlyReportTest, TheWindowsReportTestChoosesTheEntries)
{
    window.Current = QDate(2029, 3, 7);
    report.PrepareMonthlyReport();
    T7650CalendarBasicEntry *kept = Add(cekAppointment, S("kept"), QDate(2029, 3, 7), 9);
    Add(cekAppointment, S("left"), QDate(2029, 3, 7), 10);
    // The set is filled after the report was prepared, so the window must be asked about each
    // entry when the day is read.
    window.Listed = {kept};
    report.ReportDayData(10);
    EXPECT_EQ(CellTexts(), QStringList{S("kept")});
}

TEST_F(CalendarMonthlyReportTest, FieldsOfTheDataSet)
{
    window.Current = QDate(2029, 3, 7);
    report.PrepareMonthlyReport();
    // A Sony Ericsson P990i keeps appointments apart from meetings.
    calendar.ModelNumber = 990;
    // The flags are worked out from the model number, so this follows the assignment and comes
    // before the entry is created by kind.
    calendar.UpdateModelFlags();
    Add(cekAppointment, S("talk"), QDate(2029, 3, 7), 9);
    report.ReportDayData(10);
    EXPECT_EQ(report.DS_MonthlyDatesGetValue(S("EntryText"), 0).toString(), S("talk"));
    EXPECT_EQ(report.DS_MonthlyDatesGetValue(S("Kind"), 0).toInt(), cekAppointment);
    EXPECT_EQ(report.DS_MonthlyDatesGetValue(S("Time"), 0).toTime(), QTime(9, 0));
    EXPECT_EQ(report.DS_MonthlyDatesGetValue(S("EndTime"), 0).toTime(), QTime(9, 30));
    // A field name the data set does not know gives an empty string, and so does row 1 below,
    // which is past the only entry.
    EXPECT_EQ(report.DS_MonthlyDatesGetValue(S("Other"), 0).toString(), QString());
    EXPECT_EQ(report.DS_MonthlyDatesGetValue(S("EntryText"), 1).toString(), QString());
}

namespace {

class CalendarReportSideWindowTest : public CalendarWindowFixture
{
};

} // namespace

// The window of a Series 60 phone, whose to-dos live in the phone's to-do
// list: a Yes to the question lists the to-do due on the day and the
// undated one on the window's current day.
TEST_F(CalendarReportSideWindowTest, ASeries60PhonesToDosAreInTheReport)
{
    MakePhone("NHL-10");
    TCalendarPhoneService *toDos = PhoneToDo(*phones.phone_);
    ASSERT_NE(toDos, nullptr);
    for (const QString &text : {S("due today"), S("undated")}) {
        auto made = toDos->CreateEntryByKind(cekTask);
        made->SetText(text);
        if (text == S("due today"))
            static_cast<T7650CalendarToDo &>(*made).SetDueDate(EncodeDateTime(QDate::currentDate(), QTime(0, 0)));
        toDos->AddEntry(std::move(made));
    }
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // The answer is captured by value, because the handler stays in services after this pass
        // of the loop has ended.
        services.MessageBox = [yes](QWidget *, int, const QString &, int) {
            return yes ? int(QMessageBox::Yes) : int(QMessageBox::No);
        };
        Open();
        TFakeReportHost host;
        SetReportScriptHost(&host);
        // The guard is declared after host and so runs before host is destroyed, which keeps the
        // program from holding a pointer to a dead host.
        const auto unset = qScopeGuard([] { SetReportScriptHost(nullptr); });
        IReportCalendarSide *side = ReportCalendarSide();
        ASSERT_NE(side, nullptr);
        side->PrepareMonthlyReport();
        // The list page is shown: today's cell follows the week before.
        side->ReportDayData(QDate::currentDate().dayOfWeek() + 7);
        // Today has index weekday + 7 in a grid that starts weekday + 7 days earlier, so on a
        // Wednesday it is cell 10. Both entries are to-dos, so a No leaves the cell empty.
        EXPECT_EQ(host.Ranges.value(S("DS_MonthlyDates")), yes ? 2 : 0);
        // The window is closed after each answer, so the next pass opens a new one and asks the
        // question again.
        form.reset();
    }
}

TEST_F(CalendarReportSideWindowTest, TheWindowAnswersTheReportWhileItLives)
{
    MakePhone();
    Open();
    IReportCalendarSide *side = ReportCalendarSide();
    ASSERT_NE(side, nullptr);
    // The monthly report reads the window's days through its dataset.
    EXPECT_TRUE(ProgramReportModule().HasWindowDataset(S("DS_MonthlyDates")));
    // The list page is shown: the report asks about to-dos and is based on today.
    side->PrepareMonthlyReport();
    // Destroying the main window takes the calendar window with it. The pointer in side is stale
    // from here on, so the checks ask for the registration again instead of using it.
    form.reset();
    EXPECT_EQ(ReportCalendarSide(), nullptr);
    EXPECT_FALSE(ProgramReportModule().HasWindowDataset(S("DS_MonthlyDates")));
}
