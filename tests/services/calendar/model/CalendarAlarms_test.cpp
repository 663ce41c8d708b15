/*
 * Sets alarms on entries of different phone families and checks both the stored numbers and the
 * moment read back from them. Symbian 9 phones keep the distance before the start in AlarmTime;
 * older ones keep a count of days in AlarmDaysBefore and the time of day in AlarmTime. A table
 * drives most of it, and the start or due date has to be set before the alarm, because both forms
 * are relative to it. An alarm that lies on a later day is replaced by a default, so the moment
 * read back can differ from the one that was set.
 */
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CalendarTest;

namespace {

// Lies outside any real count of days, so a table row can tell "the setter leaves the field alone"
// from "the setter stores 0".
constexpr int kUntouched = -1000;

// Alarm is what is handed to the setter and ReadBack what the getter must return. They differ
// where the phone drops seconds or cannot hold an alarm after the start.
struct AlarmCase
{
    const char *Name;
    Family Phone;
    TCalendarEntryClass Class;
    TDateTime Anchor; // start, or a to-do's due date
    TDateTime Alarm;
    int DaysBefore;   // stored AlarmDaysBefore; kUntouched: as it was (0)
    int AlarmMinutes; // stored AlarmTime in minutes
    TDateTime ReadBack;
};

// Built on first use: the date values need the date library set up.
const std::vector<AlarmCase> &AlarmCases()
{
    // Two rows worked through: from 10 May 10:00 back to 8 May 08:00 Symbian 9 stores 2 * 1440 +
    // 120 = 3000 minutes, while S60 stores 2 days and 480 minutes, the time 08:00. For a start at
    // 00:02 the older default of five minutes earlier wraps round midnight to 23:57, but the day
    // count stays 0, so the alarm reads back on the evening of the same day.
    static const std::vector<AlarmCase> cases = {
    {"Symbian 9, 15 minutes before", UIQ3, TCalendarEntryClass::Appointment, At(2024, 5, 10, 10, 0),
     At(2024, 5, 10, 9, 45), kUntouched, 15, At(2024, 5, 10, 9, 45)},
    {"Symbian 9, seconds dropped", S60Third, TCalendarEntryClass::Appointment, At(2024, 5, 10, 10, 0),
     At(2024, 5, 10, 9, 45, 40), kUntouched, 15, At(2024, 5, 10, 9, 45)},
    {"Symbian 9, next day: 5 minutes before", S60Third, TCalendarEntryClass::Appointment, At(2024, 5, 10, 10, 0),
     At(2024, 5, 11, 9, 0), kUntouched, 5, At(2024, 5, 10, 9, 55)},
    {"Symbian 9, two days before", UIQ3, TCalendarEntryClass::Reminder, At(2024, 5, 10, 10, 0),
     At(2024, 5, 8, 8, 0), kUntouched, 2 * 1440 + 120, At(2024, 5, 8, 8, 0)},
    {"Symbian 9, untimed event counts from its day", S60Third, TCalendarEntryClass::Event, At(2024, 5, 10, 10, 0),
     At(2024, 5, 9, 18, 0), kUntouched, 360, At(2024, 5, 9, 18, 0)},
    {"older, two days before at 08:00", S60, TCalendarEntryClass::Appointment, At(2024, 5, 10, 10, 0),
     At(2024, 5, 8, 8, 0), 2, 8 * 60, At(2024, 5, 8, 8, 0)},
    {"older, a day before at a later hour", Series80, TCalendarEntryClass::Appointment, At(2024, 5, 10, 10, 0),
     At(2024, 5, 9, 11, 0), 1, 11 * 60, At(2024, 5, 9, 11, 0)},
    {"older, same day", UIQ2, TCalendarEntryClass::Event, At(2024, 5, 10, 10, 0), At(2024, 5, 10, 9, 30), 0,
     9 * 60 + 30, At(2024, 5, 10, 9, 30)},
    {"older, next day: start less 5 minutes", S60, TCalendarEntryClass::Appointment, At(2024, 5, 10, 10, 0),
     At(2024, 5, 11, 8, 0), 0, 9 * 60 + 55, At(2024, 5, 10, 9, 55)},
    {"older, start at 00:02 wraps to 23:57", UIQ2, TCalendarEntryClass::Appointment, At(2024, 5, 10, 0, 2),
     At(2024, 5, 12, 8, 0), 0, 23 * 60 + 57, At(2024, 5, 10, 23, 57)},
    {"older to-do, two days before", S60, TCalendarEntryClass::ToDo, At(2024, 5, 10), At(2024, 5, 8, 7, 30), 2,
     7 * 60 + 30, At(2024, 5, 8, 7, 30)},
    {"older to-do, after the due day: 12 hours before its end", UIQ2, TCalendarEntryClass::ToDo, At(2024, 5, 10),
     At(2024, 5, 12, 9, 0), 0, 12 * 60, At(2024, 5, 10, 12, 0)},
    {"UIQ 3 to-do, due at 23:59", UIQ3, TCalendarEntryClass::ToDo, At(2024, 5, 10), At(2024, 5, 10, 23, 0),
     kUntouched, 59, At(2024, 5, 10, 23, 0)},
    {"Symbian 9 to-do, after the due day", S60Third, TCalendarEntryClass::ToDo, At(2024, 5, 10),
     At(2024, 5, 11, 9, 0), kUntouched, 5, At(2024, 5, 9, 23, 55)},
    };
    return cases;
}

TEST(CalendarAlarms, StoreThePhonesFormAndReadBack)
{
    for (const auto &c : AlarmCases()) {
        SCOPED_TRACE(c.Name);
        auto calendar = MakeCalendar(c.Phone.Model);
        auto entry = T7650CalendarBasicEntry::Create(c.Class, calendar.get());
        // A to-do is anchored at its due date, the other classes at their start. The anchor must
        // be set before the alarm.
        if (auto *todo = dynamic_cast<T7650CalendarToDo *>(entry.get()))
            todo->SetDueDate(c.Anchor);
        else
            entry->SetStartDate(c.Anchor);
        entry->SetEndDate(c.Anchor + 1.0 / 24);
        // Cleared so that the last check shows whether the alarm setter raised the flag by itself.
        entry->HasAlarm = false;

        entry->SetAlarmDateTime(c.Alarm);
        // On Symbian 9 the day count stays at its initial 0 even for an alarm two days ahead, as
        // AlarmTime alone holds the whole distance.
        EXPECT_EQ(entry->AlarmDaysBefore, c.DaysBefore == kUntouched ? 0 : c.DaysBefore);
        EXPECT_EQ(Minutes(entry->AlarmTime), c.AlarmMinutes);
        EXPECT_EQ(Show(entry->GetAlarmDateTime()), Show(c.ReadBack));
        // Only the older phones' to-do rule sets the flag itself.
        const bool setsFlag = c.Class == TCalendarEntryClass::ToDo && !calendar->ModelIsSymbian9;
        EXPECT_EQ(entry->HasAlarm, setsFlag);
    }
}

TEST(CalendarAlarms, ABaseEntryKeepsItsStoredAlarm)
{
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarBasicEntry copy(calendar.get());
    copy.SetStartDate(At(2024, 5, 10, 10, 0));
    copy.AlarmDaysBefore = 1;
    copy.AlarmTime = 8.0 / 24;
    // The base class ignores this call: both stored fields keep their values, and the getter
    // counts from them. 10 May less one day at 08:00 gives 9 May 08:00, not the 1 May passed here.
    copy.SetAlarmDateTime(At(2024, 5, 1, 7, 0));
    EXPECT_EQ(copy.AlarmDaysBefore, 1);
    EXPECT_EQ(Show(copy.GetAlarmDateTime()), Show(At(2024, 5, 9, 8, 0)));
}

TEST(CalendarAlarms, AToDoAlarmChangeIsReportedOnce)
{
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarToDo todo(calendar.get());
    todo.SetDueDate(At(2024, 5, 10));
    todo.SetChanged(false);
    todo.SetAlarmDateTime(At(2024, 5, 10, 8, 0));
    EXPECT_TRUE(todo.GetChanged());
    // The flag is cleared between the two calls, so that the second result depends on the second
    // call alone. The setter has to compare with what is stored, or setting an equal alarm would
    // mark the to-do for another sync.
    todo.SetChanged(false);
    todo.SetAlarmDateTime(At(2024, 5, 10, 8, 0));
    EXPECT_FALSE(todo.GetChanged()) << "the same alarm again is no change";
}

} // namespace
