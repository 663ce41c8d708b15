/*
 * Checks how calendar entries behave on five phone families, because the family decides an entry's
 * numbering, year limits, times, alarms and repeats. A test builds a calendar from a phone model,
 * hangs entries on it by plain pointer and reads back what the setters left. The calendar holds
 * the family flags, so it has to outlive the entries that consult it. Entries carry two
 * numberings, a stored type and a kind derived from it for the phone, and some reads change the
 * stored type, so the order of the checks matters. Most expected values sit in tables, and
 * SCOPED_TRACE names the row that fails.
 */
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace CalendarTest;

namespace {

// One row per phone family. Types start at 1, so type t is found at index t - 1, while kinds start
// at 0 and index their arrays directly. On S60, type 2 reads as kind 6 and kind 6 stores type 2,
// but not every pair is reversible: kind 5 stores type 3, which reads back as kind 1.
struct FamilyCase
{
    Family Phone;
    bool UIQ, Symbian9, S60Third, UIQ3, Series80Or90;
    // The two limits differ only on UIQ 3, where entries may go back to 1900 but to-dos only to
    // 1980.
    int MinYear, ToDoMinYear;
    // GetEntryKind of EntryType 1 to 5, and the EntryType it leaves.
    int KindOfType[5];
    int TypeAfterRead[5];
    // SetEntryKind of kind 0 to 7: the EntryType, then the kind read back.
    int TypeOfKind[8];
    int KindAfterSet[8];
    // The class CreateEntryByKind (4) and CreateEntryByType (5) give.
    TCalendarEntryClass ClassOfKind4, ClassOfType5;
};

// Braces follow the field order of FamilyCase, so a new field there shifts every row. The S60,
// S60Third and Series80 rows share their numbering and differ only in flags and years; the two UIQ
// rows each have their own.
const FamilyCase kFamilies[] = {
    {S60, false, false, false, false, false, 1980, 1980,
     {0, 6, 1, 2, 7}, {1, 2, 3, 4, 5},
     {1, 3, 4, 1, 1, 3, 2, 0}, {0, 1, 2, 0, 0, 1, 6, 7},
     TCalendarEntryClass::Appointment, TCalendarEntryClass::Appointment},
    {S60Third, false, true, true, false, false, 1900, 1900,
     {0, 6, 1, 2, 7}, {1, 2, 3, 4, 5},
     {1, 3, 4, 1, 1, 3, 2, 0}, {0, 1, 2, 0, 0, 1, 6, 7},
     TCalendarEntryClass::Appointment, TCalendarEntryClass::Appointment},
    {Series80, false, false, false, false, true, 1980, 1980,
     {0, 6, 1, 2, 7}, {1, 2, 3, 4, 5},
     {1, 3, 4, 1, 1, 3, 2, 0}, {0, 1, 2, 0, 0, 1, 6, 7},
     TCalendarEntryClass::Appointment, TCalendarEntryClass::Appointment},
    // UIQ 2 has no anniversaries: reading one's kind makes it an event.
    {UIQ2, true, false, false, false, false, 1980, 1980,
     {3, 6, 5, 5, 7}, {1, 2, 3, 3, 5},
     {1, 3, 4, 1, 1, 3, 2, 0}, {3, 5, 5, 3, 4, 5, 6, 7},
     TCalendarEntryClass::Appointment, TCalendarEntryClass::Appointment},
    {UIQ3, true, true, false, true, false, 1900, 1980,
     {3, 6, 5, 2, 4}, {1, 2, 3, 4, 5},
     {1, 3, 4, 1, 5, 3, 2, 0}, {3, 5, 2, 3, 4, 5, 6, 7},
     TCalendarEntryClass::Reminder, TCalendarEntryClass::Reminder},
};

// Walks both directions for each family: type to kind, then kind to type and back to kind. A
// change to one mapping usually needs the other changed with it, and this test shows where they no
// longer agree.
TEST(CalendarEntry, KindsFollowThePhoneFamilyBothWays)
{
    for (const auto &f : kFamilies) {
        SCOPED_TRACE(f.Phone.Name);
        auto calendar = MakeCalendar(f.Phone.Model);
        EXPECT_EQ(calendar->ModelIsUIQ, f.UIQ);
        EXPECT_EQ(calendar->ModelIsSymbian9, f.Symbian9);
        EXPECT_EQ(calendar->ModelIsS60Third, f.S60Third);
        EXPECT_EQ(calendar->ModelIsUIQ3, f.UIQ3);
        EXPECT_EQ(calendar->ModelIsSeries80Or90, f.Series80Or90);
        EXPECT_EQ(calendar->GetMinYear(), f.MinYear);
        EXPECT_EQ(calendar->GetToDoMinYear(), f.ToDoMinYear);

        for (int type = 1; type <= 5; ++type) {
            SCOPED_TRACE(testing::Message() << "EntryType " << type);
            // A new entry for each type keeps a rewrite made by one read from reaching the next
            // round.
            T7650CalendarBasicEntry entry(calendar.get());
            entry.SetEntryType(quint8(type));
            // The kind has to be read before the type. On UIQ 2 this call turns a stored type 4
            // into 3, and the next line checks for that 3; in the other order it would still see
            // 4.
            EXPECT_EQ(entry.GetEntryKind(), f.KindOfType[type - 1]);
            EXPECT_EQ(entry.GetEntryType(), f.TypeAfterRead[type - 1]);
        }
        for (int kind = 0; kind <= 7; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind);
            T7650CalendarBasicEntry entry(calendar.get());
            entry.SetEntryKind(kind);
            EXPECT_EQ(entry.GetEntryType(), f.TypeOfKind[kind]);
            // Kinds a family lacks fold into a neighbour: on S60, kinds 3 and 4 come back as 0,
            // and 5 as 1. On UIQ 2, kinds 3 and 4 both store type 1 yet read back as 3 and 4, so
            // the type alone does not determine the kind there.
            EXPECT_EQ(entry.GetEntryKind(), f.KindAfterSet[kind]);
        }

        auto byKind = calendar->CreateEntryByKind(4);
        EXPECT_EQ(byKind->EntryClass(), f.ClassOfKind4);
        // Kind 4 needs a mark of its own where it shares type 1 with appointments. UIQ 3 stores it
        // as type 5 in a Reminder instead, so the mark stays off.
        EXPECT_EQ(byKind->IsDayNote, !f.UIQ3);
        EXPECT_EQ(byKind->Calendar, calendar.get());
        // The returned entry is a temporary that lives to the end of this statement, long enough
        // for the class to be read.
        EXPECT_EQ(calendar->CreateEntryByType(5)->EntryClass(), f.ClassOfType5);
    }
}

// The two numbered factories translate a number into a class, and the static Create takes the
// class itself. The first two are checked on S60 only, as the family table covers how kind 4 and
// type 5 vary.
TEST(CalendarEntry, FactoriesPickTheClass)
{
    auto calendar = MakeCalendar(S60.Model);
    // Types 0 and 9 lie outside 1 to 5 and still give an entry, an Appointment, so a caller with
    // an unknown number does not get null.
    const std::pair<int, TCalendarEntryClass> byType[] = {
        {0, TCalendarEntryClass::Appointment}, {1, TCalendarEntryClass::Appointment},
        {2, TCalendarEntryClass::ToDo},        {3, TCalendarEntryClass::Event},
        {4, TCalendarEntryClass::Anniversary}, {9, TCalendarEntryClass::Appointment},
    };
    for (const auto &[type, entryClass] : byType) {
        SCOPED_TRACE(type);
        EXPECT_EQ(calendar->CreateEntryByType(type)->EntryClass(), entryClass);
    }
    // Kinds 3 and 5 give the same classes as 0 and 1, in line with how S60 folds these kinds.
    const std::pair<int, TCalendarEntryClass> byKind[] = {
        {0, TCalendarEntryClass::Appointment}, {1, TCalendarEntryClass::Event},
        {2, TCalendarEntryClass::Anniversary}, {3, TCalendarEntryClass::Appointment},
        {5, TCalendarEntryClass::Event},       {6, TCalendarEntryClass::ToDo},
    };
    for (const auto &[kind, entryClass] : byKind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(calendar->CreateEntryByKind(kind)->EntryClass(), entryClass);
    }
    // Create does not look for a class that suits the phone: a Reminder comes out even on this S60
    // calendar, where type 5 would give an Appointment.
    for (auto entryClass : {TCalendarEntryClass::Basic, TCalendarEntryClass::Appointment, TCalendarEntryClass::Event,
                            TCalendarEntryClass::Anniversary, TCalendarEntryClass::Reminder,
                            TCalendarEntryClass::ToDo})
        EXPECT_EQ(T7650CalendarBasicEntry::Create(entryClass, calendar.get())->EntryClass(), entryClass);
}

// With no model known, the calendar falls back to the older limit of 1980 rather than 1900.
TEST(CalendarEntry, ACalendarWithoutAModelHasNoFlags)
{
    TSymbianCalendar calendar(nullptr);
    EXPECT_FALSE(calendar.ModelIsUIQ || calendar.ModelIsSymbian9 || calendar.ModelIsS60Third ||
                 calendar.ModelIsUIQ3 || calendar.ModelIsSeries80Or90);
    EXPECT_EQ(calendar.GetMinYear(), 1980);
    // The flags follow a model that becomes known later.
    calendar.ModelNumber = UIQ3.Model;
    // The model number is assigned directly, so this call is what brings the flags, and with them
    // the minimum year, into line with it.
    calendar.UpdateModelFlags();
    EXPECT_TRUE(calendar.ModelIsUIQ3);
    EXPECT_EQ(calendar.GetMinYear(), 1900);

    T7650CalendarAppointment orphan(nullptr);
    // With no calendar there is no family to translate the type for, so even an appointment reads
    // as kind 7, the value type 0 gives elsewhere.
    EXPECT_EQ(orphan.GetEntryKind(), 7);
}

// Fixes the defaults of a new entry. Code that fills entries in relies on them, for instance on an
// interval of 1 and an empty list of recurrence days.
TEST(CalendarEntry, ANewAppointmentStartsChangedAndRepeatingForEver)
{
    auto calendar = MakeCalendar(S60.Model);
    // The repeat start is taken from the clock, so it can only be held between one reading before
    // the creation and one after it.
    const TDateTime before = NowValue();
    auto entry = calendar->CreateEntryByType(1);
    EXPECT_EQ(entry->GetEntryKind(), 0);
    EXPECT_EQ(entry->GetEntryType(), 1);
    EXPECT_TRUE(entry->GetChanged());
    EXPECT_TRUE(entry->RepeatForever);
    EXPECT_FALSE(entry->IsRepeating);
    // This last day goes together with RepeatForever: a repeat without an end still has an end
    // date, and it is 31 December 2100.
    EXPECT_EQ(entry->RepEndDate, At(2100, 12, 31));
    EXPECT_EQ(entry->BackgroundColor, 0xFFFFFF);
    EXPECT_EQ(entry->Recurrence, 1);
    EXPECT_EQ(entry->Interval, 1);
    EXPECT_GE(entry->RepStartDate, before);
    EXPECT_LE(entry->RepStartDate, NowValue());
    EXPECT_EQ(entry->RecDays.GetCount(), 0);
    EXPECT_FALSE(entry->HasExceptionDates());

    // A new anniversary repeats yearly; a base-class copy has no type and no change.
    auto anniversary = calendar->CreateEntryByType(4);
    EXPECT_TRUE(anniversary->IsRepeating);
    // 5 is the yearly rule, the same number the recurrence tests use for it.
    EXPECT_EQ(anniversary->Recurrence, 5);
    EXPECT_EQ(anniversary->GetRecurrenceType(), 5);
    EXPECT_TRUE(anniversary->GetRepeating());
    T7650CalendarBasicEntry copy(calendar.get());
    // The base class stays at type 0 and unchanged, whereas an entry from CreateEntryByType(1) has
    // type 1 and is already marked as changed.
    EXPECT_EQ(copy.GetEntryType(), 0);
    EXPECT_FALSE(copy.GetChanged());
}

// SetStartDate moves a year outside the phone's range to the nearest limit and keeps month and
// day. It also cuts the time to what the entry can hold.
TEST(CalendarEntry, StartDatesAreHeldToThePhonesYears)
{
    struct Case
    {
        Family Phone;
        TCalendarEntryClass Class;
        TDateTime Start, Expected;
    };
    // Seconds are dropped, not rounded: 9:30:59 becomes 9:30. The upper limit is 2100, which is no
    // leap year, so 29 February 2104 has to become 28 February 2100.
    const Case cases[] = {
        {S60Third, TCalendarEntryClass::Appointment, At(1850, 3, 12, 9, 30, 20), At(1900, 3, 12, 9, 30)},
        {S60, TCalendarEntryClass::Appointment, At(1850, 3, 12, 9, 30, 20), At(1980, 3, 12, 9, 30)},
        {UIQ3, TCalendarEntryClass::Reminder, At(2150, 3, 12, 9, 30, 20), At(2100, 3, 12, 9, 30)},
        {UIQ2, TCalendarEntryClass::Appointment, At(2024, 5, 10, 9, 30, 59), At(2024, 5, 10, 9, 30)},
        // An S60 event is untimed: its day only.
        {S60, TCalendarEntryClass::Event, At(1850, 2, 28, 9, 30), At(1980, 2, 28)},
        {UIQ3, TCalendarEntryClass::Event, At(2104, 2, 29, 9, 30), At(2100, 2, 28)},
        // To-dos on UIQ 3 begin in 1980 and are due at 23:59.
        {UIQ3, TCalendarEntryClass::ToDo, At(1950, 5, 5, 9, 30), At(1980, 5, 5, 23, 59)},
        {S60Third, TCalendarEntryClass::ToDo, At(1950, 5, 5, 9, 30), At(1950, 5, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Phone.Name << " " << int(c.Class) << " " << Show(c.Start));
        auto calendar = MakeCalendar(c.Phone.Model);
        auto entry = T7650CalendarBasicEntry::Create(c.Class, calendar.get());
        entry->SetStartDate(c.Start);
        EXPECT_EQ(Show(entry->GetStartDate()), Show(c.Expected));
        // To-dos are left out because GetMinYear is not their limit: on UIQ 3 it is 1900, yet a
        // to-do of 1950 moves to 1980. For the others, the repeat start is the raw start after
        // clamping, which for an untimed event need not equal its stored start.
        if (c.Class != TCalendarEntryClass::ToDo) {
            EXPECT_EQ(Show(entry->RepStartDate), Show(ClampCalendarDate(calendar->GetMinYear(), c.Start)));
        }
    }
}

// An end before the start is replaced by the start instead of being refused, so the entry never
// holds a negative length.
TEST(CalendarEntry, EndsNeverComeBeforeTheStart)
{
    auto calendar = MakeCalendar(S60.Model);
    for (auto entryClass : {TCalendarEntryClass::Appointment, TCalendarEntryClass::Event}) {
        SCOPED_TRACE(int(entryClass));
        auto entry = T7650CalendarBasicEntry::Create(entryClass, calendar.get());
        // The start comes first because SetEndDate measures the new end against it.
        entry->SetStartDate(At(2024, 5, 10, 10, 0));
        entry->SetEndDate(At(2024, 5, 9, 11, 0));
        EXPECT_EQ(Show(entry->GetEndDate()), Show(entry->GetStartDate()));
        entry->SetEndDate(At(2024, 5, 12, 11, 0, 30));
        // Only the day is compared, since an S60 event is untimed and an appointment is not.
        EXPECT_EQ(DatePart(entry->GetEndDate()), QDate(2024, 5, 12));
    }
    // A reminder ends on its start's day.
    auto uiq3 = MakeCalendar(UIQ3.Model);
    T7650CalendarReminder reminder(uiq3.get());
    reminder.SetStartDate(At(2024, 5, 10, 10, 0));
    // The end is the bare day at 00:00 although the start is at 10:00, so the two values must not
    // be subtracted to get a length.
    EXPECT_EQ(Show(reminder.GetEndDate()), Show(At(2024, 5, 10)));
    EXPECT_FALSE(reminder.GetRepeating());
}

// A phone that starts at 1980 cannot store a birth year of 1950. The setter therefore stores the
// clamped date and keeps the true year in BaseYear, and GetDisplayDate puts the two together
// again.
TEST(CalendarEntry, AnAnniversaryShowsTheYearItBegan)
{
    struct Case
    {
        Family Phone;
        TDateTime Start;
        TDateTime Stored, Display;
        int BaseYear;
    };
    // On S60, 12 March 1950 is stored as 1980 and shown as 1950; S60Third can store 1950 itself.
    // BaseYear is not clamped, so 1850 survives as well. The time of 14:00 is dropped in each
    // case.
    const Case cases[] = {
        {S60, At(1950, 3, 12, 14, 0), At(1980, 3, 12), At(1950, 3, 12), 1950},
        {S60Third, At(1950, 3, 12, 14, 0), At(1950, 3, 12), At(1950, 3, 12), 1950},
        {S60, At(1850, 3, 12), At(1980, 3, 12), At(1850, 3, 12), 1850},
        {S60, At(1996, 2, 29), At(1996, 2, 29), At(1996, 2, 29), 1996},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Phone.Name << " " << Show(c.Start));
        auto calendar = MakeCalendar(c.Phone.Model);
        T7650CalendarAnniversary anniversary(calendar.get());
        anniversary.SetStartDate(c.Start);
        EXPECT_EQ(Show(anniversary.GetStartDate()), Show(c.Stored));
        EXPECT_EQ(Show(anniversary.GetEndDate()), Show(c.Stored));
        EXPECT_EQ(anniversary.RepStartDate, DateOfValue(anniversary.StartDate));
        EXPECT_EQ(anniversary.BaseYear, c.BaseYear);
        EXPECT_TRUE(anniversary.HasBaseYear);
        EXPECT_EQ(Show(anniversary.GetDisplayDate()), Show(c.Display));
    }

    // Without a base year it shows its start; a base year that is none
    // (one never set) too.
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarAnniversary anniversary(calendar.get());
    anniversary.StartDate = At(2024, 2, 29);
    // StartDate and BaseYear are written directly to get a pair that SetStartDate would not leave.
    // HasBaseYear is not touched, so a new anniversary has it on. 2023 has no 29 February, and the
    // 28th is shown.
    anniversary.BaseYear = 2023;
    EXPECT_EQ(Show(anniversary.GetDisplayDate()), Show(At(2023, 2, 28)));
    anniversary.BaseYear = 0;
    EXPECT_EQ(Show(anniversary.GetDisplayDate()), Show(At(2024, 2, 29)));
    // The flag outranks the year: 1950 would be usable, but with the flag off the start is shown
    // unchanged.
    anniversary.HasBaseYear = false;
    anniversary.BaseYear = 1950;
    EXPECT_EQ(Show(anniversary.GetDisplayDate()), Show(At(2024, 2, 29)));
}

// The four reads form one sequence. The type is 4 until the first GetEntryKind, which stores 3,
// and the second kind read finds a stable value. The object remains a T7650CalendarAnniversary;
// only its type number changes.
TEST(CalendarEntry, OnUIQ2AnAnniversaryIsReadAsAnEvent)
{
    auto calendar = MakeCalendar(UIQ2.Model);
    T7650CalendarAnniversary anniversary(calendar.get());
    EXPECT_EQ(anniversary.GetEntryType(), 4);
    EXPECT_EQ(anniversary.GetEntryKind(), 5);
    EXPECT_EQ(anniversary.GetEntryType(), 3);
    EXPECT_EQ(anniversary.GetEntryKind(), 5);
}

// A to-do keeps no time the user gave: 14:30 becomes 23:59 on UIQ 3 and 00:00 on the other
// families.
TEST(CalendarEntry, AToDoIsDueAtThePhonesTimeOfDay)
{
    struct Case
    {
        Family Phone;
        TDateTime Due;
    };
    const Case cases[] = {
        {UIQ3, At(2024, 5, 5, 23, 59)},
        {S60, At(2024, 5, 5)},
        {UIQ2, At(2024, 5, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Phone.Name);
        auto calendar = MakeCalendar(c.Phone.Model);
        T7650CalendarToDo todo(calendar.get());
        todo.SetStartDate(At(2024, 5, 5, 14, 30));
        todo.SetDueDate(At(2024, 5, 5, 14, 30));
        // Nothing here calls SetIsDated; giving the to-do a date turns it on.
        EXPECT_TRUE(todo.GetIsDated());
        EXPECT_EQ(Show(todo.GetDueDate()), Show(c.Due));
        EXPECT_EQ(Show(todo.GetStartDate()), Show(c.Due));
        EXPECT_EQ(Show(todo.GetEndDate()), Show(c.Due));
        EXPECT_EQ(Show(todo.GetDisplayDate()), Show(c.Due));
        EXPECT_EQ(todo.GetEntryKind(), 6);
        // This holds on UIQ 3 too: its 23:59 is a fixed mark, not a time of day to be shown.
        EXPECT_FALSE(todo.IsTimed());
    }

    // On phones other than UIQ 3 the due date moves the start as well.
    auto s60 = MakeCalendar(S60.Model);
    T7650CalendarToDo todo(s60.get());
    todo.SetStartDate(At(2024, 4, 1));
    todo.SetDueDate(At(2024, 5, 5, 14, 30));
    EXPECT_EQ(Show(todo.GetStartDate()), Show(At(2024, 5, 5)));
    auto uiq3 = MakeCalendar(UIQ3.Model);
    T7650CalendarToDo uiqToDo(uiq3.get());
    uiqToDo.SetStartDate(At(2024, 4, 1));
    uiqToDo.SetDueDate(At(2024, 5, 5, 14, 30));
    // On UIQ 3 start and due date are separate, so the start stays on 1 April, whereas the S60
    // to-do above moved from 1 April to 5 May.
    EXPECT_EQ(Show(uiqToDo.GetStartDate()), Show(At(2024, 4, 1, 23, 59)));
    // The offset is a fraction of a day: 23:59 is minute 1439 of 1440. It comes from
    // floating-point arithmetic, hence the tolerance.
    EXPECT_NEAR(uiqToDo.GetDueTimeOffset(), 1439.0 / 1440.0, 1e-12);
    EXPECT_EQ(todo.GetDueTimeOffset(), 0.0);

    // Crossing out stamps the time, silences the alarm and shows that day.
    todo.HasAlarm = true;
    const TDateTime before = NowValue();
    todo.SetCrossedOut(true);
    EXPECT_FALSE(todo.HasAlarm);
    EXPECT_GE(todo.GetCrossedOutDate(), before);
    // Once crossed out, the to-do is shown on the day it was done instead of the day it was due.
    EXPECT_EQ(todo.GetDisplayDate(), todo.GetCrossedOutDate());
    // Undone first, so that the next call alone has to turn the state on: giving a date also
    // crosses the to-do out.
    todo.SetCrossedOut(false);
    todo.SetCrossedOutDate(At(2024, 5, 6));
    EXPECT_TRUE(todo.GetCrossedOut());
}

// IsRepeating and HasAlarm are raw fields, while GetRepeating and GetHasAlarm also weigh the
// class, the dates and the phone. Code that reads the fields directly can get another answer.
TEST(CalendarEntry, RepeatingTimingAndAlarmFlagsDependOnTheKind)
{
    struct Case
    {
        Family Phone;
        TCalendarEntryClass Class;
        bool Timed;
        bool KeepsAlarm;
    };
    const Case cases[] = {
        {S60, TCalendarEntryClass::Appointment, true, true},
        // An S60 event keeps no alarm but on Series 80 and 90 models.
        {S60, TCalendarEntryClass::Event, false, false},
        {S60Third, TCalendarEntryClass::Event, false, false},
        {Series80, TCalendarEntryClass::Event, false, true},
        {UIQ2, TCalendarEntryClass::Event, true, true},
        {UIQ3, TCalendarEntryClass::Event, true, true},
        {S60, TCalendarEntryClass::Anniversary, false, true},
        {UIQ3, TCalendarEntryClass::Reminder, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Phone.Name << " " << int(c.Class));
        auto calendar = MakeCalendar(c.Phone.Model);
        auto entry = T7650CalendarBasicEntry::Create(c.Class, calendar.get());
        EXPECT_EQ(entry->IsTimed(), c.Timed);
        // The setter refuses the alarm where the phone has none, so the field itself stays false
        // on an S60 event.
        entry->SetHasAlarm(true);
        EXPECT_EQ(entry->HasAlarm, c.KeepsAlarm);
        EXPECT_EQ(entry->GetHasAlarm(), c.KeepsAlarm);
        // A stored flag set behind the setter's back still reads the same way.
        entry->HasAlarm = true;
        EXPECT_EQ(entry->GetHasAlarm(), c.KeepsAlarm);
    }

    // Older phones repeat only what starts and ends on one day.
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarAppointment appointment(calendar.get());
    appointment.IsRepeating = true;
    appointment.SetStartDate(At(2024, 5, 1, 10, 0));
    appointment.SetEndDate(At(2024, 5, 1, 11, 0));
    EXPECT_TRUE(appointment.GetRepeating());
    appointment.SetEndDate(At(2024, 5, 3, 11, 0));
    // IsRepeating is still true here; the end on 3 May alone makes the getter say no.
    EXPECT_FALSE(appointment.GetRepeating());
    appointment.Recurrence = 3;
    // The rule number is reported even while GetRepeating says no, so it is not lost when the
    // dates change back.
    EXPECT_EQ(appointment.GetRecurrenceType(), 3);
    auto uiq3 = MakeCalendar(UIQ3.Model);
    // The answer is worked out on each call from the current calendar, so the same entry of 1 to 3
    // May repeats again once it belongs to a UIQ 3 calendar.
    appointment.Calendar = uiq3.get();
    EXPECT_TRUE(appointment.GetRepeating());
}

// CheckOutdated takes a number of days and the current time, stores its verdict in the entry and,
// when it is true, raises HasOutdated on the calendar.
TEST(CalendarEntry, OutdatedEntriesMarkTheirCalendar)
{
    auto calendar = MakeCalendar(S60.Model);
    // A fixed time keeps the results independent of the clock. 11 days back is 9 May, 10 days back
    // is 10 May.
    const TDateTime now = At(2024, 5, 20, 12, 0);
    T7650CalendarAppointment entry(calendar.get());
    entry.SetStartDate(At(2024, 5, 10, 9, 0));
    entry.SetEndDate(At(2024, 5, 10, 10, 0));
    EXPECT_FALSE(entry.CheckOutdated(11, now)); // ended after 9 May
    EXPECT_FALSE(calendar->HasOutdated);
    EXPECT_TRUE(entry.CheckOutdated(10, now)); // ended on 10 May
    EXPECT_TRUE(entry.GetOutdated());
    EXPECT_TRUE(calendar->HasOutdated);

    // A repeating entry lasts until the end of its repeat.
    entry.IsRepeating = true;
    // No repeat end has been set yet, so the default of 2100 applies and the end on 10 May no
    // longer counts.
    EXPECT_FALSE(entry.CheckOutdated(10, now));
    entry.RepEndDate = At(2024, 5, 15, 12, 0);
    // 3 days back from 20 May is 17 May, and the repeat ended on the 15th.
    EXPECT_TRUE(entry.CheckOutdated(3, now));
    // A deleted one never is.
    entry.Deleted = true;
    // 0 days is the strictest limit and would catch this entry if it were not deleted. The call
    // also takes back the verdict stored just before.
    EXPECT_FALSE(entry.CheckOutdated(0, now));
    EXPECT_FALSE(entry.GetOutdated());
}

// The comparison respects upper and lower case, answers false for null, and tells an event from an
// appointment with the same text.
TEST(CalendarEntry, SameEntryComparesTextTypeAndDueDay)
{
    auto calendar = MakeCalendar(S60.Model);
    T7650CalendarAppointment a(calendar.get());
    T7650CalendarAppointment b(calendar.get());
    a.SetText(QStringLiteral("Dentist"));
    b.SetText(QStringLiteral("Dentist"));
    EXPECT_TRUE(a.IsSameEntry(&b));
    b.SetText(QStringLiteral("dentist"));
    EXPECT_FALSE(a.IsSameEntry(&b));
    EXPECT_FALSE(a.IsSameEntry(nullptr));
    T7650CalendarEvent event(calendar.get());
    event.SetText(QStringLiteral("Dentist"));
    EXPECT_FALSE(a.IsSameEntry(&event));

    T7650CalendarToDo x(calendar.get());
    T7650CalendarToDo y(calendar.get());
    x.SetDueDate(At(2024, 5, 5));
    y.SetDueDate(At(2024, 5, 5, 18, 0));
    // Neither to-do has a text, so the due day decides. 18:00 on the same day makes no difference.
    EXPECT_TRUE(x.IsSameEntry(&y));
    y.SetDueDate(At(2024, 5, 6));
    EXPECT_FALSE(x.IsSameEntry(&y));
}

} // namespace
