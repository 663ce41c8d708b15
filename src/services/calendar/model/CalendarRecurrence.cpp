#include "services/calendar/model/CalendarRecurrence.h"

#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"

namespace {

// Searched for the next occurrence: some 27 years, more than any rule needs.
constexpr int kOccurrenceSearchDays = 10000;

// A hand-made record may carry an interval below 1; it counts as 1, so that
// no rule divides by zero or walks backwards.
qint64 EffectiveInterval(qint32 interval)
{
    return interval < 1 ? 1 : interval;
}

bool IsMultipleOf(qint64 value, qint64 step)
{
    return value % step == 0;
}

} // namespace

// ---- TRecDay ----

void TRecDay::Assign(const TRecDay &source)
{
    Month = source.Month;
    Week = source.Week;
    Day = source.Day;
    DayNum = source.DayNum;
    Year = source.Year;
}

void TRecDay::AssignDecodedDay(const DecodedRecurrenceDay &decoded)
{
    Day = decoded.WeekDay;
    DayNum = decoded.Day;
    Week = decoded.Week;
    Month = decoded.Month;
    Year = decoded.Year;
}

// ---- TRecDays ----

std::unique_ptr<TRecDay> TRecDays::NewDay()
{
    return std::make_unique<TRecDay>(this);
}

int TRecDays::AddDay(std::unique_ptr<TRecDay> day)
{
    if (!day)
        return -1;
    day->Days = this;
    Items.push_back(std::move(day));
    return int(Items.size()) - 1;
}

TRecDay *TRecDays::GetDay(int index) const
{
    if (index < 0 || index >= int(Items.size()))
        return nullptr;
    return Items[size_t(index)].get();
}

void TRecDays::Assign(const TRecDays &source)
{
    if (&source == this)
        return;
    Clear();
    for (const auto &day : source.Items) {
        auto copy = NewDay();
        copy->Assign(*day);
        AddDay(std::move(copy));
    }
}

// ---- the entry's repeat rule ----

bool T7650CalendarBasicEntry::OccursOn(bool checkStart, TDateTime date)
{
    if (!IsDateValue(date))
        return false;
    // An undated to-do has no day: its dates only tell when the object was
    // made (on UIQ 3 phones every time the list is loaded).
    if (EntryType == 2) {
        const auto *toDo = dynamic_cast<const T7650CalendarToDo *>(this);
        if (toDo && !toDo->GetIsDated())
            return false;
    }
    const TDateTime day = DateOfValue(date);
    const TDateTime start = DateOfValue(GetStartDate());
    const TDateTime end = DateOfValue(GetEndDate());
    bool result = false;

    if (checkStart && day <= start) {
        result = day == start;
    } else if (!IsRepeating) {
        // Only the S60 kinds span their days; UIQ shows an entry on its start.
        const int kind = GetEntryKind();
        result = (kind == 0 || kind == 1 || kind == 5) && day <= end;
    } else {
        if (day > RepEndDate)
            return false;
        const QDate t = DatePart(day);
        const QDate s = DatePart(start);
        const qint64 interval = EffectiveInterval(Interval);
        switch (Recurrence) {
        case 1:
            result = IsMultipleOf(qint64(day - start), interval);
            break;
        case 2: {
            // Weeks run Monday to Sunday.
            const qint64 weeks = qint64(day - t.dayOfWeek()) - qint64(start - s.dayOfWeek());
            if (!IsMultipleOf(weeks, 7 * interval))
                break;
            for (int i = 0; i < RecDays.GetCount() && !result; ++i)
                result = RecDays.GetDay(i)->Day == t.dayOfWeek();
            break;
        }
        case 3: {
            const qint64 months = 12 * qint64(t.year() - s.year()) + (t.month() - s.month());
            if (!IsMultipleOf(months, interval))
                break;
            // Every day of the rule counts, as the exchanges write them all.
            for (int i = 0; i < RecDays.GetCount() && !result; ++i) {
                int wanted = RecDays.GetDay(i)->DayNum;
                // A day beyond the month's end falls on its last day.
                if (t.daysInMonth() < wanted && t.day() == t.daysInMonth())
                    wanted = t.daysInMonth();
                result = t.day() == wanted;
            }
            break;
        }
        case 4: {
            // The months start + k * interval, k >= 0: a month before the
            // start's is none of them.
            const qint64 months = 12 * qint64(t.year() - s.year()) + (t.month() - s.month());
            if (months < 0 || !IsMultipleOf(months, interval))
                break;
            for (int i = 0; i < RecDays.GetCount() && !result; ++i) {
                const TRecDay *rec = RecDays.GetDay(i);
                const TDateTime nth = NthWeekdayOfMonth(rec->Day, rec->Week, day);
                result = nth != 0 && nth == day;
            }
            break;
        }
        case 5:
            result = t.year() > s.year() && t.month() == s.month() && t.day() == s.day();
            break;
        case 6:
            if (t.year() < s.year())
                break;
            for (int i = 0; i < RecDays.GetCount() && !result; ++i) {
                const TRecDay *rec = RecDays.GetDay(i);
                const TDateTime nth = NthWeekdayOfMonthInYear(rec->Day, rec->Week, rec->Month, day);
                result = nth != 0 && nth == day;
            }
            break;
        default:
            break;
        }
    }

    if (result && Exceptions.IndexOf(qint32(day)) >= 0)
        return false;
    return result;
}

TDateTime T7650CalendarBasicEntry::GetNextOccurrence()
{
    const TDateTime start = GetStartDate();
    for (int i = 0; i <= kOccurrenceSearchDays; ++i) {
        const TDateTime day = IncDays(start, i);
        if (OccursOn(false, day))
            return day;
    }
    return start;
}

void T7650CalendarBasicEntry::NormalizeRepeatEnd()
{
    if (!IsRepeating)
        return;
    const TDateTime repeatEnd = DateOfValue(RepEndDate);
    if (DateOfValue(GetStartDate()) >= repeatEnd || DateOfValue(RepStartDate) >= repeatEnd) {
        RepEndDate = kCalendarMaxDate;
        RepeatForever = true;
    }
}

bool T7650CalendarBasicEntry::HasExceptionDates() const
{
    return Exceptions.Count() > 0;
}

void T7650CalendarBasicEntry::KeepExceptionsOnOccurrences()
{
    const QList<qint32> days = Exceptions.Values();
    // Out of the list while the rule is asked, which skips the days in it.
    Exceptions.Clear();
    if (IsRepeating) {
        const TDateTime start = DateOfValue(GetStartDate());
        for (const qint32 day : days) {
            if (day >= start && OccursOn(false, day))
                Exceptions.AddUnique(day);
        }
    }
    HasExceptions = HasExceptionDates();
}
