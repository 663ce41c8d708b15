// Whether two entries tell the user the same: what an exchange may leave as
// it is, and every difference that must reach the entry.

#include "CalendarTestSupport.h"

#include "services/calendar/model/CalendarEntryContent.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CalendarTest;

namespace {

// A weekly meeting on Monday and Wednesday with an alarm, a place, notes, an
// end of repeat and a skipped day.
std::unique_ptr<T7650CalendarBasicEntry> ContentSample(TSymbianCalendar &calendar)
{
    auto entry = calendar.CreateEntryByKind(cekMeeting);
    entry->SetText(QStringLiteral("Gym"));
    entry->Location = QStringLiteral("Hall");
    entry->NotesText = QStringLiteral("Bring shoes");
    // 13 May 2030 is a Monday, so the start falls on one of the two weekdays of the rule.
    entry->SetStartDate(At(2030, 5, 13, 18));
    entry->SetEndDate(At(2030, 5, 13, 19));
    entry->SetHasAlarm(true);
    entry->SetAlarmDateTime(At(2030, 5, 13, 17, 30));
    entry->IsRepeating = true;
    // Recurrence 2 is the weekly rule; it takes its weekdays from the Day field of RecDays.
    entry->Recurrence = 2;
    entry->Interval = 1;
    for (const int weekday : {1, 3}) {
        // The list makes the day and takes it back by move, so nothing may be set on it after
        // AddDay.
        auto day = entry->RecDays.NewDay();
        day->Day = weekday;
        entry->RecDays.AddDay(std::move(day));
    }
    // Cleared so that the end date on the next line counts.
    entry->RepeatForever = false;
    entry->RepEndDate = At(2030, 9, 30);
    // Skipped days are whole day numbers without a time. 20 May is the Monday after the start, a
    // day the rule would otherwise fall on.
    entry->Exceptions.AddUnique(qint32(At(2030, 5, 20)));
    return entry;
}

} // namespace

TEST(CalendarEntryContent, TellsWhatAnEntrySaysFromHowItIsKept)
{
    using TChange = std::function<void(T7650CalendarBasicEntry &)>;
    const struct
    {
        const char *name;
        // Applied to one of two equal samples, so whatever the comparison finds comes from this
        // change alone.
        TChange change;
        bool same;
    } rows[] = {
        {"nothing", [](T7650CalendarBasicEntry &) {}, true},
        // How the phone and the exchanges keep an entry.
        {"phone identity and storage",
         [](T7650CalendarBasicEntry &e) {
             e.SetID(42);
             e.SetStrUid("uid");
             e.SetStorage(1);
             e.SetChanged(true);
             e.NotesUid = "AB12";
         },
         true},
        {"white space around the texts", [](T7650CalendarBasicEntry &e) { e.SetText(QStringLiteral(" Gym\t")); },
         true},
        {"the days in another order",
         [](T7650CalendarBasicEntry &e) {
             // The same weekdays go back in as 3, 1 instead of 1, 3, so the comparison must not go
             // by position in the list.
             e.RecDays.Clear();
             for (const int weekday : {3, 1}) {
                 auto day = e.RecDays.NewDay();
                 day->Day = weekday;
                 day->DayNum = 7; // a field the weekly rule does not read
                 e.RecDays.AddDay(std::move(day));
             }
         },
         true},
        // What the user sees.
        {"subject", [](T7650CalendarBasicEntry &e) { e.SetText(QStringLiteral("Swim")); }, false},
        {"place", [](T7650CalendarBasicEntry &e) { e.Location = QStringLiteral("Pool"); }, false},
        {"notes", [](T7650CalendarBasicEntry &e) { e.NotesText.clear(); }, false},
        {"start", [](T7650CalendarBasicEntry &e) { e.SetStartDate(At(2030, 5, 13, 18, 1)); }, false},
        {"end", [](T7650CalendarBasicEntry &e) { e.SetEndDate(At(2030, 5, 13, 20)); }, false},
        {"alarm time", [](T7650CalendarBasicEntry &e) { e.SetAlarmDateTime(At(2030, 5, 12, 20)); }, false},
        {"no alarm", [](T7650CalendarBasicEntry &e) { e.SetHasAlarm(false); }, false},
        {"kind", [](T7650CalendarBasicEntry &e) { e.SetEntryKind(cekMemo); }, false},
        {"no repeat", [](T7650CalendarBasicEntry &e) { e.IsRepeating = false; }, false},
        {"repeat type", [](T7650CalendarBasicEntry &e) { e.Recurrence = 1; }, false},
        {"interval", [](T7650CalendarBasicEntry &e) { e.Interval = 2; }, false},
        {"a day more", [](T7650CalendarBasicEntry &e) {
             // Friday joins Monday and Wednesday; the two shared days must not be enough for a
             // match.
             auto day = e.RecDays.NewDay();
             day->Day = 5;
             e.RecDays.AddDay(std::move(day));
         },
         false},
        {"end of repeat", [](T7650CalendarBasicEntry &e) { e.RepEndDate = At(2030, 10, 31); }, false},
        {"for ever", [](T7650CalendarBasicEntry &e) { e.RepeatForever = true; }, false},
        {"skipped days", [](T7650CalendarBasicEntry &e) { e.Exceptions.Clear(); }, false},
    };
    auto calendar = MakeCalendar(S60.Model);
    for (const auto &row : rows) {
        // Both samples are built anew for each row, so that no change carries over into the next.
        auto kept = ContentSample(*calendar);
        auto other = ContentSample(*calendar);
        row.change(*other);
        EXPECT_EQ(SameEntryContent(*kept, *other), row.same) << row.name;
        // Asked the other way round as well, since a check that looks only for the first entry's
        // days in the second would miss an extra one.
        EXPECT_EQ(SameEntryContent(*other, *kept), row.same) << row.name;
    }
}

// The N-th weekday of a monthly rule: 5, anything larger and an unset N are
// all the last one; the interval of a yearly rule is read by no rule.
TEST(CalendarEntryContent, ReadsTheRuleAsThePhoneDoes)
{
    auto calendar = MakeCalendar(UIQ3.Model);
    // Builds entries that differ only in the three arguments. In the calls below recurrence 4 is
    // the monthly rule by weekday and 6 the yearly one.
    const auto monthly = [&calendar](int week, int recurrence, int interval) {
        auto entry = calendar->CreateEntryByKind(cekAppointment);
        entry->SetText(QStringLiteral("Club"));
        // 22 February 2030 is both the fourth and the last Friday of its month, so the start suits
        // either reading of the rule.
        entry->SetStartDate(At(2030, 2, 22, 19));
        entry->SetEndDate(At(2030, 2, 22, 22));
        entry->IsRepeating = true;
        entry->Recurrence = quint8(recurrence);
        entry->Interval = interval;
        auto day = entry->RecDays.NewDay();
        day->Week = week;
        day->Day = 5;
        day->Month = 2;
        entry->RecDays.AddDay(std::move(day));
        return entry;
    };
    EXPECT_TRUE(SameEntryContent(*monthly(5, 4, 1), *monthly(-1, 4, 1)));
    EXPECT_TRUE(SameEntryContent(*monthly(5, 4, 1), *monthly(6, 4, 1)));
    // The two rules agree in February 2030 but part in March, where the fourth Friday is the 22nd
    // and the last the 29th. The rule decides, not the first date.
    EXPECT_FALSE(SameEntryContent(*monthly(5, 4, 1), *monthly(4, 4, 1)));
    // For the monthly rule the interval does count: every month is not every second month.
    EXPECT_FALSE(SameEntryContent(*monthly(4, 4, 1), *monthly(4, 4, 2)));
    EXPECT_TRUE(SameEntryContent(*monthly(4, 6, 1), *monthly(4, 6, 12)));
    // Every twelve months and once a year name the same days here, yet the entries differ, because
    // the recurrence types are compared as they stand.
    EXPECT_FALSE(SameEntryContent(*monthly(4, 6, 1), *monthly(4, 4, 12)));
}
