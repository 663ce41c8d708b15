/*
 * Checks on which days an entry falls and what follows from that: its next occurrence, its repeat
 * end and the exceptions worth keeping. The tables describe entries as Rule values, MakeEntry
 * turns each into an appointment on a calendar of the wanted phone, and OccursOn or a related
 * method is then asked about single days. The last two tests leave the rules aside for undated
 * to-dos and the list that holds recurrence days.
 */
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CalendarTest;

namespace {

// -1 leaves a field unset. Which fields count depends on the rule: weekly uses Day, monthly by
// date DayNum, monthly by weekday Day and Week, and the yearly weekday rule adds Month. Day 1 is
// Monday and 7 is Sunday.
struct RuleDay
{
    int Day = -1, Week = -1, DayNum = -1, Month = -1;
};

// Recurrence selects the rule: 1 daily, 2 weekly, 3 monthly by date, 4 monthly by weekday, 5
// yearly, 6 yearly by weekday of a month. The defaults let a row stop after the last field it
// needs, but the order of the fields is fixed.
struct Rule
{
    Family Phone = S60;
    bool Repeating = true;
    int Recurrence = 1;
    int Interval = 1;
    TDateTime Start = 0;
    TDateTime End = 0; // 0: an hour after the start
    std::vector<RuleDay> Days{};
    std::vector<TDateTime> Exceptions{};
    TDateTime RepEnd = 0; // 0: none (31 December 2100)
};

// Builds the entry in the order the setters need, start before end. The entry keeps a plain
// pointer to the calendar, so the caller has to keep that alive.
std::unique_ptr<T7650CalendarBasicEntry> MakeEntry(const Rule &rule, TSymbianCalendar *calendar)
{
    auto entry = std::make_unique<T7650CalendarAppointment>(calendar);
    entry->SetStartDate(rule.Start);
    // Date values count days, so 1.0 / 24 is one hour.
    entry->SetEndDate(rule.End != 0 ? rule.End : rule.Start + 1.0 / 24);
    entry->IsRepeating = rule.Repeating;
    entry->Recurrence = quint8(rule.Recurrence);
    // Written without correction, so the rows with 0 and -3 really reach the code that works out
    // the days.
    entry->Interval = rule.Interval;
    for (const RuleDay &d : rule.Days) {
        auto day = entry->RecDays.NewDay();
        day->SetDay(d.Day);
        day->SetWeek(d.Week);
        day->SetDayNum(d.DayNum);
        day->SetMonth(d.Month);
        // The list takes over ownership here, so day must not be used afterwards.
        entry->RecDays.AddDay(std::move(day));
    }
    // Exceptions are whole day numbers; the cast cuts off any time of day.
    for (TDateTime day : rule.Exceptions)
        entry->Exceptions.Add(qint32(day));
    if (rule.RepEnd != 0)
        entry->RepEndDate = rule.RepEnd;
    return entry;
}

struct OccursCase
{
    const char *Name;
    Rule Entry;
    // Passed to OccursOn as its first argument. With it on, days before the start are refused, and
    // the start day counts even when the rule names no day, as 1 January 2024 does in the Week 0
    // row.
    bool CheckStart;
    std::vector<TDateTime> Yes, No;
};

// Built on first use: the date values need the date library set up.
const std::vector<OccursCase> &OccursCases()
{
    // 30 April is 60 days after 1 March and matches; 1 May is 61 days after and does not. Without
    // the start check the count also runs backwards: 28 February is 2 days before the start and
    // matches.
    const Rule kDaily2{S60, true, 1, 2, At(2024, 3, 1, 10, 0)};
    // Weeks are counted from the Monday of the start's week, not in steps of 14 days from the
    // start. The start is Wednesday 6 March, so the next Monday is the 18th, only 12 days later.
    // Monday the 4th lies in the right week but before the start.
    const Rule kWeekly{S60, true, 2, 2, At(2024, 3, 6, 9, 0), 0, {{1}, {3}}};
    // A day number beyond the end of the month falls on its last day: 31 gives 29 February and 30
    // April 2024. A real 30 May does not match, since May has a 31st.
    const Rule kMonthly31{S60, true, 3, 1, At(2024, 1, 31, 9, 0), 0, {{-1, -1, 31}}};
    // The yearly rule itself only accepts years after the start. The start day of 2020 counts
    // through the start check, which is why it moves to the No list when the check is off.
    const Rule kYearly{S60, true, 5, 1, At(2020, 6, 15, 9, 0)};
    // For weekday rules, Week 5 and Week -1 both mean the last one in the month, while 0 means
    // none. Intervals below 1 count as 1. Monthly by weekday refuses earlier months even without
    // the start check, unlike the daily rule: 5 February is refused for a start on 4 March.
    static const std::vector<OccursCase> cases = {
        {"daily, interval 2", kDaily2, true,
         {At(2024, 3, 1), At(2024, 3, 3, 18, 0), At(2024, 3, 5), At(2024, 4, 30)},
         {At(2024, 2, 29), At(2024, 3, 2), At(2024, 3, 4), At(2024, 5, 1)}},
        {"daily, interval 2, exception on the 3rd",
         {S60, true, 1, 2, At(2024, 3, 1, 10, 0), 0, {}, {At(2024, 3, 3)}}, true,
         {At(2024, 3, 1), At(2024, 3, 5)}, {At(2024, 3, 3)}},
        {"daily without the start check: days before it too", kDaily2, false,
         {At(2024, 2, 28), At(2024, 3, 3)}, {At(2024, 2, 29)}},
        {"weekly, every 2nd week on Monday and Wednesday", kWeekly, true,
         {At(2024, 3, 6), At(2024, 3, 18), At(2024, 3, 20), At(2024, 4, 1), At(2024, 4, 3)},
         {At(2024, 3, 4), At(2024, 3, 11), At(2024, 3, 13), At(2024, 3, 19), At(2024, 3, 25), At(2024, 3, 27)}},
        {"monthly on day 31: short months on their last day", kMonthly31, true,
         {At(2024, 1, 31), At(2024, 2, 29), At(2024, 3, 31), At(2024, 4, 30), At(2025, 2, 28)},
         {At(2024, 2, 28), At(2024, 4, 29), At(2024, 5, 30), At(2024, 5, 1)}},
        {"monthly on day 15 every 3rd month", {S60, true, 3, 3, At(2024, 1, 15, 9, 0), 0, {{-1, -1, 15}}}, true,
         {At(2024, 4, 15), At(2025, 1, 15)}, {At(2024, 2, 15), At(2024, 3, 15), At(2024, 4, 16)}},
        {"monthly on days 1 and 31: both, the 31st on a short month's last day",
         {S60, true, 3, 1, At(2024, 1, 1, 9, 0), 0, {{-1, -1, 1}, {-1, -1, 31}}}, true,
         {At(2024, 1, 1), At(2024, 1, 31), At(2024, 2, 1), At(2024, 2, 29), At(2024, 4, 30), At(2024, 5, 1)},
         {At(2024, 1, 30), At(2024, 2, 28), At(2024, 4, 29), At(2024, 5, 30)}},
        {"monthly on days 15 and 1 every 2nd month", {S60, true, 3, 2, At(2024, 1, 15, 9, 0), 0,
                                                      {{-1, -1, 15}, {-1, -1, 1}}}, true,
         {At(2024, 3, 1), At(2024, 3, 15), At(2024, 5, 1)}, {At(2024, 2, 1), At(2024, 2, 15), At(2024, 3, 2)}},
        {"monthly by day without recurrence days", {S60, true, 3, 1, At(2024, 1, 15, 9, 0)}, true,
         {At(2024, 1, 15)}, {At(2024, 2, 15)}},
        {"last Monday, Week 5", {S60, true, 4, 1, At(2024, 1, 1, 9, 0), 0, {{1, 5}}}, true,
         {At(2024, 1, 29), At(2024, 2, 26), At(2024, 4, 29), At(2024, 9, 30)},
         {At(2024, 1, 22), At(2024, 2, 19), At(2024, 3, 4)}},
        {"last Monday, Week -1", {S60, true, 4, 1, At(2024, 1, 1, 9, 0), 0, {{1, -1}}}, true,
         {At(2024, 1, 29), At(2024, 2, 26)}, {At(2024, 2, 5)}},
        {"second Tuesday every 2nd month", {S60, true, 4, 2, At(2024, 1, 9, 9, 0), 0, {{2, 2}}}, true,
         {At(2024, 3, 12), At(2024, 5, 14)}, {At(2024, 2, 13), At(2024, 3, 5)}},
        {"by weekday, Week 0 names no day", {S60, true, 4, 1, At(2024, 1, 1, 9, 0), 0, {{1, 0}}}, true,
         {At(2024, 1, 1)}, {At(2024, 1, 29), At(2024, 2, 5), At(2024, 2, 26)}},
        {"yearly, start check", kYearly, true,
         {At(2020, 6, 15), At(2021, 6, 15), At(2099, 6, 15)}, {At(2019, 6, 15), At(2021, 6, 16), At(2021, 7, 15)}},
        {"yearly, no start check: the start day needs it", kYearly, false,
         {At(2021, 6, 15)}, {At(2020, 6, 15), At(2019, 6, 15)}},
        {"yearly from 29 February: leap years only", {S60, true, 5, 1, At(2020, 2, 29, 9, 0)}, true,
         {At(2024, 2, 29)}, {At(2021, 2, 28), At(2021, 3, 1)}},
        {"yearly on the 4th Thursday of November",
         {S60, true, 6, 1, At(2020, 1, 1, 9, 0), 0, {{4, 4, -1, 11}}}, true,
         {At(2020, 11, 26), At(2024, 11, 28)}, {At(2024, 11, 21), At(2019, 11, 28)}},
        {"repeat ending 10 May at noon counts that day",
         {S60, true, 1, 1, At(2024, 5, 1, 9, 0), 0, {}, {}, At(2024, 5, 10, 12, 0)}, true,
         {At(2024, 5, 10)}, {At(2024, 5, 11), At(2024, 6, 1)}},
        {"an unknown rule occurs only on its start", {S60, true, 9, 1, At(2024, 5, 1, 9, 0)}, true,
         {At(2024, 5, 1)}, {At(2024, 5, 2)}},
        {"S60 appointment over three days",
         {S60, false, 1, 1, At(2024, 5, 1, 9, 0), At(2024, 5, 3, 17, 0)}, true,
         {At(2024, 5, 1), At(2024, 5, 2), At(2024, 5, 3)}, {At(2024, 4, 30), At(2024, 5, 4)}},
        {"UIQ appointment over three days: its start only",
         {UIQ2, false, 1, 1, At(2024, 5, 1, 9, 0), At(2024, 5, 3, 17, 0)}, true,
         {At(2024, 5, 1)}, {At(2024, 5, 2), At(2024, 5, 3)}},
        {"interval 0 counts as 1, daily", {S60, true, 1, 0, At(2024, 3, 1, 9, 0)}, true,
         {At(2024, 3, 2), At(2024, 3, 3)}, {At(2024, 2, 29)}},
        {"interval -3 counts as 1, weekly", {S60, true, 2, -3, At(2024, 3, 4, 9, 0), 0, {{1}}}, true,
         {At(2024, 3, 11), At(2024, 3, 18)}, {At(2024, 3, 12)}},
        {"interval 0, monthly by day", {S60, true, 3, 0, At(2024, 3, 4, 9, 0), 0, {{-1, -1, 4}}}, true,
         {At(2024, 4, 4), At(2024, 5, 4)}, {At(2024, 4, 5)}},
        {"interval -3, monthly by weekday", {S60, true, 4, -3, At(2024, 3, 4, 9, 0), 0, {{1, 1}}}, false,
         {At(2024, 4, 1), At(2024, 5, 6)}, {At(2024, 2, 5), At(2024, 4, 8)}},
    };
    return cases;
}

TEST(CalendarRecurrence, OccursOnTheDaysOfItsRule)
{
    for (const auto &c : OccursCases()) {
        SCOPED_TRACE(c.Name);
        // The phone matters even without a repeat: an S60 appointment from 1 to 3 May occurs on
        // all three days, the same one on UIQ 2 only on the first.
        auto calendar = MakeCalendar(c.Entry.Phone.Model);
        auto entry = MakeEntry(c.Entry, calendar.get());
        // The time of day plays no part: 3 March at 18:00 matches an entry that starts at 10:00.
        for (TDateTime day : c.Yes)
            EXPECT_TRUE(entry->OccursOn(c.CheckStart, day)) << Show(day);
        for (TDateTime day : c.No)
            EXPECT_FALSE(entry->OccursOn(c.CheckStart, day)) << Show(day);
    }
}

// The search begins with the start day itself and keeps the start's time of day. If the rule names
// no day at all, it has to give up and return the start, not run on.
TEST(CalendarRecurrence, FindsTheNextOccurrence)
{
    struct Case
    {
        const char *Name;
        Rule Entry;
        TDateTime Expected;
    };
    // A Friday rule starting on Tuesday 5 March skips the start and gives the 8th; the 31st
    // counted from 1 April gives the 30th. The last three rows guard the end of the search: no
    // recurrence days, an unset weekday with interval 0, and a negative interval.
    const Case cases[] = {
        {"weekly on Friday from a Tuesday", {S60, true, 2, 1, At(2024, 3, 5, 10, 30), 0, {{5}}},
         At(2024, 3, 8, 10, 30)},
        {"monthly on the 31st from 1 April", {S60, true, 3, 1, At(2024, 4, 1, 8, 0), 0, {{-1, -1, 31}}},
         At(2024, 4, 30, 8, 0)},
        {"daily starts on its start", {S60, true, 1, 1, At(2024, 3, 5, 10, 30)}, At(2024, 3, 5, 10, 30)},
        {"a rule that never occurs gives the start", {S60, true, 2, 1, At(2024, 3, 5, 10, 30)},
         At(2024, 3, 5, 10, 30)},
        {"a weekday of -1 gives the start too", {S60, true, 4, 0, At(2024, 3, 5, 10, 30), 0, {{-1, -1}}},
         At(2024, 3, 5, 10, 30)},
        {"interval -3 ends", {S60, true, 2, -3, At(2024, 3, 5, 10, 30), 0, {{7}}}, At(2024, 3, 10, 10, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto calendar = MakeCalendar(c.Entry.Phone.Model);
        auto entry = MakeEntry(c.Entry, calendar.get());
        EXPECT_EQ(Show(entry->GetNextOccurrence()), Show(c.Expected));
    }
}

// A repeat that ends on or before its start day is turned into one without an end. Days are
// compared, not times: 18:00 on 10 May is later than the 9:00 start but still the same day, so the
// end becomes 31 December 2100. An end on the 11th stays.
TEST(CalendarRecurrence, NormalizesARepeatThatEndsAtItsStart)
{
    auto calendar = MakeCalendar(S60.Model);
    const TDateTime start = At(2024, 5, 10, 9, 0);
    struct Case
    {
        const char *Name;
        bool Repeating;
        TDateTime RepEnd;
        TDateTime Expected;
        bool Forever;
    };
    const Case cases[] = {
        {"ends on its start day", true, At(2024, 5, 10, 18, 0), At(2100, 12, 31), true},
        {"ends before its start", true, At(2024, 5, 1), At(2100, 12, 31), true},
        {"ends later", true, At(2024, 5, 11), At(2024, 5, 11), false},
        {"not repeating", false, At(2024, 5, 10, 18, 0), At(2024, 5, 10, 18, 0), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto entry = MakeEntry({S60, c.Repeating, 1, 1, start}, calendar.get());
        entry->RepEndDate = c.RepEnd;
        // A new entry has this on, so it is switched off first; true afterwards can only come from
        // the method.
        entry->RepeatForever = false;
        entry->NormalizeRepeatEnd();
        EXPECT_EQ(Show(entry->RepEndDate), Show(c.Expected));
        EXPECT_EQ(entry->RepeatForever, c.Forever);
    }
}

// Drops exceptions that no longer hide anything, for example after the rule was edited. OccursOn
// answers false on an exception day, so the method cannot simply ask it while the list is in
// place, or it would drop them all.
TEST(CalendarRecurrence, KeepsTheExceptionsOnWhichTheRuleStillFalls)
{
    struct Case
    {
        const char *Name;
        Rule Entry;
        std::vector<TDateTime> Kept;
    };
    // With interval 2 from 1 March, the 3rd is kept and the 4th goes because the rule misses it.
    // 28 February fits the step of 2 but lies before the start. Without a repeat all go, even 2
    // May inside an appointment of three days.
    const Case cases[] = {
        {"daily, interval 2: the days between and before the start go",
         {S60, true, 1, 2, At(2024, 3, 1, 10, 0), 0, {}, {At(2024, 2, 28), At(2024, 3, 3), At(2024, 3, 4)}},
         {At(2024, 3, 3)}},
        {"monthly on the 15th", {S60, true, 3, 1, At(2024, 1, 15, 9, 0), 0, {{-1, -1, 15}},
                                 {At(2024, 3, 16), At(2024, 2, 15), At(2024, 5, 15)}},
         {At(2024, 2, 15), At(2024, 5, 15)}},
        {"after the repeat's end", {S60, true, 1, 1, At(2024, 5, 1, 9, 0), 0, {}, {At(2024, 5, 3), At(2024, 5, 12)},
                                    At(2024, 5, 10)},
         {At(2024, 5, 3)}},
        {"the start day itself", {S60, true, 2, 1, At(2024, 3, 4, 9, 0), 0, {{1}}, {At(2024, 3, 4)}},
         {At(2024, 3, 4)}},
        {"no longer repeating", {S60, false, 1, 1, At(2024, 5, 1, 9, 0), At(2024, 5, 3, 9, 0), {}, {At(2024, 5, 2)}},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto calendar = MakeCalendar(c.Entry.Phone.Model);
        auto entry = MakeEntry(c.Entry, calendar.get());
        // MakeEntry fills the list but not this flag. It is set here so the test can see it
        // cleared when no exception is left.
        entry->HasExceptions = true;
        entry->KeepExceptionsOnOccurrences();
        QList<qint32> kept;
        for (TDateTime day : c.Kept)
            kept.append(qint32(day));
        EXPECT_EQ(entry->Exceptions.Values(), kept);
        EXPECT_EQ(entry->HasExceptions, !kept.isEmpty());
    }
}

TEST(CalendarRecurrence, AnUndatedToDoFallsOnNoDay)
{
    // Today's real date is needed because CountEntries takes no date and counts for the current
    // day.
    const TDateTime today = DateOfValue(NowValue());
    for (const Family &family : {S60, UIQ3}) {
        auto calendar = MakeCalendar(family.Model);
        // As made here, and as loaded from the cache, which keeps no start.
        auto made = std::make_unique<T7650CalendarToDo>(calendar.get());
        made->SetText(QStringLiteral("Undated"));
        auto loaded = std::make_unique<T7650CalendarToDo>(calendar.get());
        // A saved and reloaded to-do may differ from a new one in what its start holds, so both
        // have to be recognised as undated.
        loaded->LoadFromString(made->SaveToString());
        auto due = std::make_unique<T7650CalendarToDo>(calendar.get());
        due->SetText(QStringLiteral("Due today"));
        due->SetDueDate(today);
        // The pointers are only borrowed. The to-dos are moved into the calendar after the loop,
        // once the table is no longer needed.
        const struct
        {
            const char *name;
            T7650CalendarToDo *toDo;
            bool today;
        } cases[] = {{"made", made.get(), false}, {"loaded", loaded.get(), false}, {"due today", due.get(), true}};
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(family.Name) + ", " + c.name);
            EXPECT_EQ(c.toDo->OccursOn(true, today), c.today);
            // Even with the start check off, a to-do does not spread to the next day, and this
            // includes the one due today.
            EXPECT_EQ(c.toDo->OccursOn(false, today + 1), false);
        }
        calendar->AddEntry(std::move(made));
        calendar->AddEntry(std::move(due));
        // Two tasks are in the calendar, but only the dated one counts for today.
        EXPECT_EQ(calendar->CountEntries(false, {cekTask}).Today, 1) << family.Name;
    }
}

// Each recurrence day points back to the list that holds it. The list owns its days, so that
// pointer has to follow whenever a day is added or copied.
TEST(CalendarRecurrence, RecurrenceDaysBelongToTheirList)
{
    TRecDays days;
    // AddDay returns the index of the new day, so -1 says that nothing was added.
    EXPECT_EQ(days.AddDay(nullptr), -1);
    auto day = days.NewDay();
    EXPECT_EQ(day->Days, &days);
    day->SetMonth(11);
    // NewDay only ties the day to the list; it is not counted until AddDay, which is why it gets
    // index 0 here.
    EXPECT_EQ(days.AddDay(std::move(day)), 0);
    EXPECT_EQ(days.AddDay(std::make_unique<TRecDay>()), 1);
    // This day was made on its own, without a list; adding it sets the pointer.
    EXPECT_EQ(days.GetDay(1)->Days, &days);
    EXPECT_EQ(days.GetDay(2), nullptr);
    EXPECT_EQ(days.GetDay(-1), nullptr);

    TRecDays copy;
    copy.Assign(days);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetDay(0)->Month, 11);
    // Assign makes new days instead of sharing them, and they point to the copy, not to the
    // source.
    EXPECT_EQ(copy.GetDay(0)->Days, &copy);
    // Assigning a list to itself must not empty it before it is read.
    copy.Assign(copy);
    EXPECT_EQ(copy.GetCount(), 2);
    days.Clear();
    EXPECT_EQ(days.GetCount(), 0);
    // Clearing the source leaves the copy whole, which shared days would not allow.
    EXPECT_EQ(copy.GetCount(), 2);
}

} // namespace
