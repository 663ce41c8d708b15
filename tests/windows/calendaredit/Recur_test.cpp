// The recurrence dialog over its plain values: what it shows for the
// values it is given and what Save gives back.

#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarRecurrence.h"
#include "windows/calendaredit/Recur.h"

#include "AccessibleNames.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

TDateTime RecurDay(int year, int month, int day, int hour = 0, int minute = 0)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The dialog's controls by their names.
struct TRecurControls
{
    // Keeps a reference to the form, so it may not outlive the dialog it was made for.
    explicit TRecurControls(QWidget &form) : Form(form) {}
    // T defaults to QWidget for pages and controls of which a test needs just the identity or the
    // enabled state.
    template <typename T = QWidget>
    T *Get(const char *name) const
    {
        T *control = Form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QRadioButton *Radio(const char *name) const { return Get<QRadioButton>(name); }
    QComboBox *List(const char *name) const { return Get<QComboBox>(name); }
    QSpinBox *Spin(const char *name) const { return Get<QSpinBox>(name); }
    QWidget &Form;
};

// A field left at -1 is one the rule doesn't use, so a case names just the fields that matter:
// {.Day = 3} is Wednesday with nothing else set.
struct TRecurRule
{
    int Day = -1, DayNum = -1, Week = -1, Month = -1, Year = -1;
    bool operator==(const TRecurRule &) const = default;
};

// Keeps the order of the list, so comparing the results also checks the order of the rules.
std::vector<TRecurRule> RulesOf(const TRecDays &days)
{
    std::vector<TRecurRule> rules;
    for (int i = 0; i < days.GetCount(); ++i) {
        const TRecDay *d = days.GetDay(i);
        rules.push_back({d->Day, d->DayNum, d->Week, d->Month, d->Year});
    }
    return rules;
}

void AddRecurRuleForTest(TRecDays &days, TRecurRule rule)
{
    auto day = days.NewDay();
    day->Day = rule.Day;
    day->DayNum = rule.DayNum;
    day->Week = rule.Week;
    day->Month = rule.Month;
    day->Year = rule.Year;
    // The list takes ownership of the rule, so its fields have to be filled in before this call.
    days.AddDay(std::move(day));
}

// The values and rules loaded into the dialog, an optional change by the user, and then what
// reading the controls must give.
struct TRecurCase
{
    // Becomes part of the gtest name, so it must be unique among the cases and hold only letters
    // and digits.
    const char *Name;
    TRecurrenceValues Given;
    std::vector<TRecurRule> GivenRules;
    // What the user changes before Save; empty: nothing.
    std::function<void(const TRecurControls &)> Change;
    int Type;
    int Interval;
    bool Forever;
    std::vector<TRecurRule> Rules;
};

void PrintTo(const TRecurCase &c, std::ostream *os)
{
    *os << c.Name;
}

class RecurValuesTest : public ::testing::TestWithParam<TRecurCase>
{
};

} // namespace

// Loading limits and completes the values even when the user touches nothing. A daily interval of
// 400 reads back as 365, a weekly one of 120 as 99 and a yearly one of 7 as 1. Weekly rules for
// days 1 and 5 with a Wednesday start come back as 1, 3 and 5.
TEST_P(RecurValuesTest, SaveGivesBackWhatTheControlsShow)
{
    const TRecurCase &c = GetParam();
    TRecurForm form;
    // Lives until the end of the test, so the pointer handed to LoadValues stays valid while the
    // controls are read.
    TRecDays given;
    for (const TRecurRule &rule : c.GivenRules)
        AddRecurRuleForTest(given, rule);
    form.LoadValues(c.Given, &given);
    if (c.Change)
        c.Change(TRecurControls(form));

    TRecurrenceValues read;
    TRecDays rules;
    AddRecurRuleForTest(rules, {.Day = 3}); // stale: must go
    // ReadValues must replace the list it is given, not add to it; a daily case therefore expects
    // no rule at all.
    form.ReadValues(read, rules);
    EXPECT_EQ(read.Type, c.Type);
    EXPECT_EQ(read.Interval, c.Interval);
    EXPECT_EQ(read.Forever, c.Forever);
    // The end loses its time of day even when the rule runs forever: noon on 31 December 2100
    // reads back as midnight of that day.
    EXPECT_EQ(read.End, std::floor(c.Given.End));
    // The week of an nth-weekday rule counts sevens from the first of the month: 30 April gives 29
    // / 7 + 1 = 5, and 25 February gives 24 / 7 + 1 = 4, even though it is also the last Tuesday.
    EXPECT_TRUE(RulesOf(rules) == c.Rules) << "rules differ";
}

// Wednesday 6 March 2024; Tuesday 30 April 2024 is that month's fifth
// Tuesday, Tuesday 25 February 2025 the fourth and last.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecurValuesTest,
    ::testing::Values(
        TRecurCase{"WeeklyStartDayJoinsTheRules",
                   {.Type = 2, .Interval = 1, .Start = RecurDay(2024, 3, 6, 9), .Forever = false,
                    .End = RecurDay(2024, 6, 1)},
                   {{.Day = 1}, {.Day = 5}}, {}, 2, 1, false,
                   {{.Day = 1}, {.Day = 3}, {.Day = 5}}},
        TRecurCase{"EndOn31December2100IsForever",
                   {.Type = 1, .Interval = 2, .Start = RecurDay(2024, 3, 6), .Forever = false,
                    .End = RecurDay(2100, 12, 31, 12)},
                   {}, {}, 1, 2, true, {}},
        TRecurCase{"DailyIntervalStopsAt365",
                   {.Type = 1, .Interval = 400, .Start = RecurDay(2024, 3, 6), .End = kCalendarMaxDate},
                   {}, {}, 1, 365, true, {}},
        TRecurCase{"WeeklyIntervalStopsAt99",
                   {.Type = 2, .Interval = 120, .Start = RecurDay(2024, 3, 6), .End = kCalendarMaxDate},
                   {}, {}, 2, 99, true, {{.Day = 3}}},
        TRecurCase{"YearlyAlwaysEveryYear",
                   {.Type = 5, .Interval = 7, .Start = RecurDay(2024, 7, 14), .End = kCalendarMaxDate},
                   {}, {}, 5, 1, true, {{.DayNum = 14, .Month = 7}}},
        TRecurCase{"YearlyNthCarriesTheStartYear",
                   {.Type = 6, .Interval = 1, .Start = RecurDay(2024, 3, 6), .End = kCalendarMaxDate},
                   {}, {}, 6, 1, true, {{.Day = 3, .Week = 1, .Month = 3, .Year = 2024}}},
        TRecurCase{"LastSundayOfTheMonth",
                   {.Type = 3, .Interval = 2, .Start = RecurDay(2024, 3, 6), .End = kCalendarMaxDate},
                   {},
                   [](const TRecurControls &c) {
                       // Choosing the nth weekday turns the given type 3 into type 4.
                       c.Radio("rbRecurMonthNth")->setChecked(true);
                       // Both lists count from zero and the rules from one: index 4 becomes week
                       // 5, which stands for the last, and index 6 becomes day 7, Sunday.
                       c.List("cbDayNo")->setCurrentIndex(4);
                       c.List("cbDayName")->setCurrentIndex(6);
                   },
                   4, 2, true, {{.Day = 7, .Week = 5}}},
        TRecurCase{"FifthTuesdayIsTheLast",
                   {.Type = 4, .Interval = 1, .Start = RecurDay(2024, 4, 30), .End = kCalendarMaxDate},
                   {}, {}, 4, 1, true, {{.Day = 2, .Week = 5}}},
        TRecurCase{"FourthAndLastTuesdayIsTheFourth",
                   {.Type = 4, .Interval = 1, .Start = RecurDay(2025, 2, 25), .End = kCalendarMaxDate},
                   {}, {}, 4, 1, true, {{.Day = 2, .Week = 4}}},
        TRecurCase{"MonthlyDayFromTheRule",
                   {.Type = 3, .Interval = 3, .Start = RecurDay(2024, 3, 6), .End = kCalendarMaxDate},
                   {{.DayNum = 20}}, {}, 3, 3, true, {{.DayNum = 20}}},
        TRecurCase{"SwitchedToDailyUntilADate",
                   {.Type = 2, .Interval = 4, .Start = RecurDay(2024, 3, 6), .Forever = true,
                    .End = RecurDay(2024, 5, 1)},
                   {},
                   [](const TRecurControls &c) {
                       // The interval of 4 given for weeks carries over to days, and the weekday
                       // rule disappears with the weekly pattern.
                       c.Radio("rbDaily")->click();
                       // The given values say forever, yet their end of 1 May is kept and takes
                       // effect once this button is on.
                       c.Radio("rbRepeatUntil")->setChecked(true);
                   },
                   1, 4, false, {}}),
    [](const ::testing::TestParamInfo<TRecurCase> &info) { return std::string(info.param.Name); });

TEST(RecurFormTest, PagesAndEndDateFollowTheButtons)
{
    TRecurForm form;
    const TRecurControls c(form);
    // A null rule list is accepted; the dialog then has just the start date to fill its pages
    // from.
    form.LoadValues({.Type = 4, .Start = RecurDay(2024, 3, 6), .End = kCalendarMaxDate}, nullptr);
    auto *pages = c.Get<QStackedWidget>("Pages");
    EXPECT_EQ(pages->currentWidget(), c.Get("PageMonthly"));
    EXPECT_TRUE(c.Radio("rbRecurMonthNth")->isChecked());
    EXPECT_FALSE(c.Get("EditEndDate")->isEnabled());
    // click() is used because it also emits clicked, as a real press does, whereas setChecked()
    // emits only toggled.
    c.Radio("rbYearly")->click();
    EXPECT_EQ(pages->currentWidget(), c.Get("PageYearly"));
    c.Radio("rbRepeatUntil")->click();
    EXPECT_TRUE(c.Get("EditEndDate")->isEnabled());
}

TEST(RecurFormTest, CancelLeavesEveryValue)
{
    TRecurrenceValues values{.Type = 2, .Interval = 3, .Start = RecurDay(2024, 3, 6), .Forever = false,
                             .End = RecurDay(2024, 9, 1)};
    TRecDays days;
    AddRecurRuleForTest(days, {.Day = 1});
    // The answer changes the controls before it rejects, so the test would notice if they were
    // written back regardless.
    SetRecurFormRunner([](TRecurForm &form) {
        const TRecurControls c(form);
        c.Radio("rbDaily")->click();
        c.Radio("rbRepeatForever")->setChecked(true);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ShowRecurrence(values, days));
    // These tests have no fixture to clean up after them, so each one takes its runner out itself.
    SetRecurFormRunner({});
    EXPECT_EQ(values.Type, 2);
    EXPECT_EQ(values.Interval, 3);
    EXPECT_FALSE(values.Forever);
    EXPECT_EQ(values.End, RecurDay(2024, 9, 1));
    // The start is a Wednesday, which the weekly page ticks on loading, yet the caller's list must
    // still hold Monday alone.
    EXPECT_TRUE(RulesOf(days) == std::vector<TRecurRule>{{.Day = 1}});
}

TEST(RecurFormTest, SaveWritesTheValuesBack)
{
    TRecurrenceValues values{.Type = 1, .Interval = 1, .Start = RecurDay(2024, 3, 6), .End = kCalendarMaxDate};
    TRecDays days;
    SetRecurFormRunner([](TRecurForm &form) {
        const TRecurControls c(form);
        // Wednesday, the start's day, is already ticked on the weekly page; ticking Friday below
        // therefore gives two rules, days 3 and 5.
        c.Radio("rbWeekly")->click();
        // Set after the switch to weekly, on that page's own interval box.
        c.Spin("edWeeklyInterval")->setValue(2);
        c.Get<QCheckBox>("cbFriday")->setChecked(true);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ShowRecurrence(values, days));
    SetRecurFormRunner({});
    EXPECT_EQ(values.Type, 2);
    EXPECT_EQ(values.Interval, 2);
    EXPECT_TRUE(RulesOf(days) == (std::vector<TRecurRule>{{.Day = 3}, {.Day = 5}}));
}

TEST(RecurFormTest, EveryReachableControlHasAName)
{
    TRecurForm form;
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print what
    // was found.
    EXPECT_EQ(UnnamedControls(form), QStringList());
}
