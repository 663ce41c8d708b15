/*
 * Keeps the dates of appointments, events, anniversaries, reminders and to-dos, with separate
 * rules for what a start, an end and a time of day mean. Setters store clamped values, and getters
 * often clamp again or cut the time, so a field read directly can differ from its getter. Alarms
 * count from what AlarmAnchor returns, so the start or due date must be in place before the alarm.
 * Copying runs through AssignOwnFields: the base class goes first, then a dynamic_cast decides
 * whether the source has this class's fields.
 */
#include "services/calendar/model/CalendarEntryKinds.h"

#include "services/calendar/model/Calendar.h"

#include <cmath>

namespace {

// 23:59, the due time of a to-do on UIQ 3 phones.
constexpr TDateTime kUIQ3DueTime = 1439.0 / 1440.0;

// Untimed kinds keep a day, not a moment: event (1), anniversary (2) and
// the UIQ event (5).
bool IsUntimedEventKind(int kind)
{
    return kind == 1 || kind == 2 || kind == 5;
}

} // namespace

// ---- the dated kinds ----

T7650CalendarDatedEntry::T7650CalendarDatedEntry(TSymbianCalendar *calendar)
    : T7650CalendarBasicEntry(calendar), StartDate(RepStartDate)
{
}

TDateTime T7650CalendarDatedEntry::GetStartDate()
{
    // The field is public and AssignStart copies it as it stands, so clamping on reading is what
    // keeps the result in range.
    return Clamp(StartDate);
}

void T7650CalendarDatedEntry::SetAlarmDateTime(TDateTime value)
{
    StoreAlarmAgainstAnchor(value);
}

TDateTime T7650CalendarDatedEntry::AlarmAnchor()
{
    // The stored moment itself, time of day included; events replace this because their untimed
    // kinds count from the day.
    return StartDate;
}

void T7650CalendarDatedEntry::AssignStart(const T7650CalendarDatedEntry &source)
{
    StartDate = source.StartDate;
    DisplayTimeInt = source.DisplayTimeInt;
}

void T7650CalendarDatedEntry::PlaceDayNote()
{
    // StartDate must already hold the new start, since the minutes are taken from it: a day note
    // at 09:30 stores 570.
    IsDayNote = GetEntryKind() == 4;
    DisplayTimeInt = IsDayNote ? MinutesOfDay(StartDate) : 0;
}

T7650CalendarSpanEntry::T7650CalendarSpanEntry(TSymbianCalendar *calendar)
    : T7650CalendarDatedEntry(calendar), EndDate(RepStartDate)
{
}

void T7650CalendarSpanEntry::SetEndDate(TDateTime value)
{
    // The end is checked against the start held now, so set the start first. With a start of
    // 10:00, an end of 09:00 is stored as 10:00.
    EndDate = qMax(Clamp(value), StartDate);
}

TDateTime T7650CalendarSpanEntry::GetEndDate()
{
    return Clamp(EndDate);
}

void T7650CalendarSpanEntry::AssignSpan(const T7650CalendarSpanEntry &source)
{
    AssignStart(source);
    EndDate = source.EndDate;
}

// ---- appointment ----

T7650CalendarAppointment::T7650CalendarAppointment(TSymbianCalendar *calendar) : T7650CalendarSpanEntry(calendar)
{
    SetEntryType(1);
}

void T7650CalendarAppointment::SetStartDate(TDateTime value)
{
    T7650CalendarBasicEntry::SetStartDate(value);
    StartDate = Clamp(value);
    // Comes last because it reads the StartDate just stored.
    PlaceDayNote();
}

void T7650CalendarAppointment::AssignOwnFields(T7650CalendarBasicEntry *source)
{
    T7650CalendarBasicEntry::AssignOwnFields(source);
    // A reminder is no appointment, so the cast further down would give null and leave its dates
    // behind; it has to be caught first.
    if (auto *reminder = dynamic_cast<T7650CalendarReminder *>(source)) {
        TakeReminderDates(*reminder);
        return;
    }
    const auto *appointment = dynamic_cast<const T7650CalendarAppointment *>(source);
    if (!appointment)
        return;
    AssignSpan(*appointment);
    IsDayNote = appointment->IsDayNote;
    Location = appointment->Location;
}

void T7650CalendarAppointment::TakeReminderDates(T7650CalendarReminder &reminder)
{
    // A phone without reminders keeps one as an appointment at the
    // reminder's own moment: left at the appointment's "now", the copy
    // would also escape the duplicate test on every copy. UIQ 2 phones show
    // it as their day note.
    StartDate = Clamp(reminder.GetStartDate());
    // GetEndDate of a reminder returns its bare day, which would lose the time. For a 14:00
    // reminder with no kept end, PhoneEndDate gives 14:00.
    EndDate = qMax(Clamp(reminder.PhoneEndDate()), StartDate);
    // An entry may have no calendar; it then counts as no day note.
    IsDayNote = Calendar && Calendar->ModelIsUIQ;
    DisplayTimeInt = IsDayNote ? MinutesOfDay(StartDate) : 0;
}

// ---- event ----

T7650CalendarEvent::T7650CalendarEvent(TSymbianCalendar *calendar) : T7650CalendarSpanEntry(calendar)
{
    SetEntryType(3);
}

void T7650CalendarEvent::SetStartDate(TDateTime value)
{
    T7650CalendarBasicEntry::SetStartDate(value);
    StartDate = Clamp(value);
    DisplayTimeInt = MinutesOfDay(StartDate);
}

TDateTime T7650CalendarEvent::GetStartDate()
{
    const TDateTime start = Clamp(StartDate);
    // The time of day is dropped on reading, not in the field: a 14:30 start of kind 1 reads as
    // midnight but gives 14:30 again if the kind becomes a timed one.
    return IsUntimedEventKind(GetEntryKind()) ? DateOfValue(start) : start;
}

TDateTime T7650CalendarEvent::GetEndDate()
{
    const TDateTime end = Clamp(EndDate);
    return IsUntimedEventKind(GetEntryKind()) ? DateOfValue(end) : end;
}

TDateTime T7650CalendarEvent::AlarmAnchor()
{
    // Goes through the getter, so the alarm of an untimed event counts from midnight of its day,
    // that of a timed one from its start.
    return GetStartDate();
}

void T7650CalendarEvent::AssignOwnFields(T7650CalendarBasicEntry *source)
{
    T7650CalendarBasicEntry::AssignOwnFields(source);
    // Anniversaries derive from events and pass this cast too, so their start and end are copied
    // here before their own fields.
    const auto *event = dynamic_cast<const T7650CalendarEvent *>(source);
    if (!event)
        return;
    AssignSpan(*event);
}

// ---- anniversary ----

T7650CalendarAnniversary::T7650CalendarAnniversary(TSymbianCalendar *calendar) : T7650CalendarEvent(calendar)
{
    // The event constructor has already set type 3; this replaces it. The fields below make the
    // yearly rule without an end.
    SetEntryType(4);
    HasBaseYear = true;
    IsRepeating = true;
    RepeatForever = true;
    Recurrence = 5;
    Interval = 1;
}

void T7650CalendarAnniversary::SetStartDate(TDateTime value)
{
    T7650CalendarEvent::SetStartDate(value);
    // The year as given, before the phone's lowest year moved the start.
    if (IsDateValue(value)) {
        // Read from the value as given, not from StartDate: 12 May 1950 keeps 1950 here even where
        // the stored start is moved to a later year. A value that is no date leaves the base year
        // alone.
        BaseYear = DatePart(value).year();
        if (BaseYear < 1980)
            HasBaseYear = true;
    }
    RepStartDate = DateOfValue(StartDate);
    EndDate = StartDate;
}

TDateTime T7650CalendarAnniversary::GetEndDate()
{
    // Derived from the start, so an end stored through SetEndDate does not show here.
    return DateOfValue(Clamp(StartDate));
}

TDateTime T7650CalendarAnniversary::GetDisplayDate()
{
    const TDateTime start = GetStartDate();
    if (!HasBaseYear)
        return start;
    const QDate day = DatePart(start);
    // 29 February of a base year that has none shows as the 28th; a base
    // year that is no year (none was ever set) shows the start.
    const int length = DaysInMonthOfYear(BaseYear, day.month());
    if (length == 0)
        return start;
    // A start of 12 May 1980 with base year 1950 gives 12 May 1950.
    return DateToDays(QDate(BaseYear, day.month(), qMin(day.day(), length)));
}

TDateTime T7650CalendarAnniversary::ComparisonDate()
{
    // Where GetDisplayDate falls back to the start, a timed kind still carries its time of day,
    // which must not tell two entries apart.
    return DateOfValue(GetDisplayDate());
}

void T7650CalendarAnniversary::AssignOwnFields(T7650CalendarBasicEntry *source)
{
    T7650CalendarEvent::AssignOwnFields(source);
    const auto *anniversary = dynamic_cast<const T7650CalendarAnniversary *>(source);
    if (!anniversary)
        return;
    HasBaseYear = anniversary->HasBaseYear;
    BaseYear = anniversary->BaseYear;
    DisplayAs = anniversary->DisplayAs;
}

// ---- reminder ----

T7650CalendarReminder::T7650CalendarReminder(TSymbianCalendar *calendar) : T7650CalendarDatedEntry(calendar)
{
    SetEntryType(5);
}

void T7650CalendarReminder::SetStartDate(TDateTime value)
{
    // The test below needs the old StartDate, so the field is overwritten after it. Setting the
    // same start again keeps the phone's end; a new start drops it, so store the start before the
    // end.
    T7650CalendarBasicEntry::SetStartDate(value);
    // An end kept from the phone belongs to the start it came with.
    if (Clamp(value) != StartDate)
        EndDate = 0;
    StartDate = Clamp(value);
    PlaceDayNote();
}

TDateTime T7650CalendarReminder::GetEndDate()
{
    return DateOfValue(Clamp(StartDate));
}

void T7650CalendarReminder::SetEndDate(TDateTime value)
{
    T7650CalendarBasicEntry::SetEndDate(value);
    EndDate = Clamp(value);
}

TDateTime T7650CalendarReminder::PhoneEndDate()
{
    const TDateTime start = GetStartDate();
    // The 0 of a dropped or missing end lies before the start, so the start is returned.
    return EndDate >= start ? EndDate : start;
}

void T7650CalendarReminder::AssignOwnFields(T7650CalendarBasicEntry *source)
{
    T7650CalendarBasicEntry::AssignOwnFields(source);
    const auto *reminder = dynamic_cast<const T7650CalendarReminder *>(source);
    if (!reminder)
        return;
    AssignStart(*reminder);
    // Copied raw rather than through PhoneEndDate, so a missing end stays 0 in the copy.
    EndDate = reminder->EndDate;
}

// ---- to-do ----

T7650CalendarToDo::T7650CalendarToDo(TSymbianCalendar *calendar)
    : T7650CalendarBasicEntry(calendar), StartDate(RepStartDate), EndDate(RepStartDate)
{
    SetEntryType(2);
    SetText(QString());
    Location.clear();
}

TDateTime T7650CalendarToDo::GetDueTimeOffset() const
{
    return FlagUIQ3() ? kUIQ3DueTime : 0.0;
}

int T7650CalendarToDo::LowestYear() const
{
    return Calendar ? Calendar->GetToDoMinYear() : T7650CalendarBasicEntry::LowestYear();
}

TDateTime T7650CalendarToDo::DueDay(TDateTime value) const
{
    // 0 is an undated to-do's "no date": held to the phone's lowest year it
    // would become a date the phone shows.
    if (value == 0)
        return 0;
    // With the day within range, 45000.75 becomes 45000 on most phones and 45000.9993 on UIQ 3.
    return DateOfValue(Clamp(value)) + GetDueTimeOffset();
}

void T7650CalendarToDo::SetPriority(qint32 value)
{
    if (Priority == value)
        return;
    Priority = value;
    MarkChanged();
}

void T7650CalendarToDo::SetIsDated(bool value)
{
    if (IsDated == value)
        return;
    IsDated = value;
    MarkChanged();
}

TDateTime T7650CalendarToDo::GetDueDate() const
{
    // For a DueDate of 0 this gives 0.9993 on UIQ 3, so ask GetIsDated, not a zero test, whether
    // there is a day.
    return DateOfValue(DueDate) + GetDueTimeOffset();
}

void T7650CalendarToDo::SetDueDate(TDateTime value)
{
    // Compared as stored: the same day again is no change, whatever time of
    // day it came with.
    const TDateTime due = DueDay(value);
    if (due == DueDate)
        return;
    // DueDay has already shaped the value, so the fields are set directly.
    DueDate = due;
    if (!FlagUIQ3())
        StartDate = DueDate;
    EndDate = DueDate;
    IsDated = true;
    MarkChanged();
}

void T7650CalendarToDo::SetCrossedOut(bool value)
{
    if (IsCrossedOut == value)
        return;
    IsCrossedOut = value;
    // Overwrites an earlier date, so a known crossing-out date must be given through
    // SetCrossedOutDate afterwards.
    CrossedOutDate = NowValue();
    if (value)
        HasAlarm = false;
    MarkChanged();
}

void T7650CalendarToDo::SetCrossedOutDate(TDateTime value)
{
    if (CrossedOutDate == value)
        return;
    CrossedOutDate = value;
    IsCrossedOut = true;
    MarkChanged();
}

void T7650CalendarToDo::SetStartDate(TDateTime value)
{
    // Leaves the due day, the dated flag and the change mark as they are, unlike SetDueDate.
    StartDate = DueDay(value);
}

TDateTime T7650CalendarToDo::GetStartDate()
{
    return DateOfValue(StartDate) + GetDueTimeOffset();
}

void T7650CalendarToDo::SetEndDate(TDateTime value)
{
    EndDate = DueDay(value);
}

TDateTime T7650CalendarToDo::GetEndDate()
{
    return DateOfValue(EndDate) + GetDueTimeOffset();
}

TDateTime T7650CalendarToDo::GetDisplayDate()
{
    return IsCrossedOut ? CrossedOutDate : GetDueDate();
}

TDateTime T7650CalendarToDo::AlarmAnchor()
{
    return GetDueDate();
}

TDateTime T7650CalendarToDo::GetAlarmDateTime()
{
    if (FlagSymbian9())
        return T7650CalendarBasicEntry::GetAlarmDateTime();
    // A due day of 45000, 2 days before and a time of 0.375 give 44998.375, which is 09:00 two
    // days earlier.
    return DateOfValue(DueDate - AlarmDaysBefore) + TimeOfValue(AlarmTime);
}

void T7650CalendarToDo::SetAlarmDateTime(TDateTime value)
{
    if (FlagSymbian9()) {
        StoreAlarmAgainstAnchor(value);
        return;
    }
    const TDateTime alarm = TruncateToMinute(value);
    const TDateTime due = TruncateToMinute(DueDate);
    qint32 days = 0;
    TDateTime time = 0;
    if (DateOfValue(alarm) > DateOfValue(due)) {
        // An alarm after the due day rings half a day before it ends.
        time = IncDateTimeHours(TimeOfValue(due), -12);
    } else {
        days = DaysBetweenNonNegative(alarm, due);
        time = TimeOfValue(alarm);
    }
    // Rounded to a whole minute so that fraction errors do not pile up: 0.37500001 is 540.00001
    // minutes and is stored as 540 / 1440.
    SetAlarmFields(days, std::round(time * 1440.0) / 1440.0);
}

void T7650CalendarToDo::AssignOwnFields(T7650CalendarBasicEntry *source)
{
    T7650CalendarBasicEntry::AssignOwnFields(source);
    auto *todo = dynamic_cast<T7650CalendarToDo *>(source);
    if (!todo)
        return;
    Priority = todo->Priority;
    IsCrossedOut = todo->IsCrossedOut;
    CrossedOutDate = todo->CrossedOutDate;
    IsDated = todo->IsDated;
    // Carries the source phone's due time; the getter here cuts that and adds this phone's own.
    DueDate = todo->GetDueDate();
    StartDate = todo->StartDate;
    DisplayTimeInt = todo->DisplayTimeInt;
    Duration = todo->Duration;
}

bool T7650CalendarToDo::IsSameEntry(T7650CalendarBasicEntry *other)
{
    if (!T7650CalendarBasicEntry::IsSameEntry(other))
        return false;
    auto *todo = dynamic_cast<T7650CalendarToDo *>(other);
    // An entry that is no to-do has no due day to compare, so the base class's match stands.
    return !todo || GetDueDate() == todo->GetDueDate();
}
