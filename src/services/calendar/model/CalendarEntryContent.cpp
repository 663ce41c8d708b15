#include "services/calendar/model/CalendarEntryContent.h"

#include "services/calendar/model/CalendarEntryKinds.h"

#include <QList>
#include <QStringView>

#include <cmath>
#include <set>
#include <tuple>

namespace {

// White space at either end tells the user nothing, and the exchanges trim
// what they write.
bool SameContentText(const QString &a, const QString &b)
{
    return QStringView(a).trimmed() == QStringView(b).trimmed();
}

qint64 ContentMinute(TDateTime value)
{
    return std::isfinite(value) ? qint64(std::llround(value * 1440.0)) : 0;
}

// The N of an N-th weekday as the rule reads it: 1 to 4, or the last of the
// month for 5, anything larger and an unset N; 0 is no day at all.
int ContentWeek(int week)
{
    if (week == 0)
        return 0;
    return week >= 1 && week <= 4 ? week : 5;
}

// The fields of the recurrence days that the rule of `type` reads, as a set:
// the days' order tells nothing.
std::set<std::tuple<int, int, int, int>> ContentDays(const T7650CalendarBasicEntry &entry, int type)
{
    std::set<std::tuple<int, int, int, int>> days;
    for (int i = 0; i < entry.RecDays.GetCount(); ++i) {
        const TRecDay *day = entry.RecDays.GetDay(i);
        switch (type) {
        case 2:
            days.emplace(0, 0, day->Day, 0);
            break;
        case 3:
            days.emplace(0, 0, 0, day->DayNum);
            break;
        case 4:
            days.emplace(0, ContentWeek(day->Week), day->Day, 0);
            break;
        case 6:
            days.emplace(day->Month, ContentWeek(day->Week), day->Day, 0);
            break;
        default:
            break; // daily and yearly by date read no day
        }
    }
    return days;
}

std::set<qint32> ContentExceptions(const T7650CalendarBasicEntry &entry)
{
    const QList<qint32> &days = entry.Exceptions.Values();
    return {days.cbegin(), days.cend()};
}

bool SameContentRule(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b)
{
    if (a.IsRepeating != b.IsRepeating)
        return false;
    if (!a.IsRepeating)
        return true;
    const int type = a.GetRecurrenceType();
    if (type != b.GetRecurrenceType())
        return false;
    // Only the daily, weekly and monthly rules count an interval.
    if (type >= 1 && type <= 4 && a.Interval != b.Interval)
        return false;
    return ContentDays(a, type) == ContentDays(b, type) && a.RepeatForever == b.RepeatForever
           && DateOfValue(a.RepEndDate) == DateOfValue(b.RepEndDate) && ContentExceptions(a) == ContentExceptions(b);
}

// A to-do is its due day: the start a phone keeps beside it travels with no
// exchange.
bool SameContentToDo(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b)
{
    auto *x = dynamic_cast<T7650CalendarToDo *>(&a);
    auto *y = dynamic_cast<T7650CalendarToDo *>(&b);
    if (!x || !y)
        return !x && !y;
    if (x->GetIsDated() != y->GetIsDated()
        || (x->GetIsDated() && DateOfValue(x->GetDueDate()) != DateOfValue(y->GetDueDate())))
        return false;
    return x->GetPriority() == y->GetPriority() && x->GetCrossedOut() == y->GetCrossedOut();
}

bool SameContentTimes(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b)
{
    if (a.EntryClass() == TCalendarEntryClass::ToDo)
        return SameContentToDo(a, b);
    // An anniversary is the day it began: the year a phone keeps its start
    // in tells the user nothing.
    if (a.EntryClass() == TCalendarEntryClass::Anniversary)
        return DateOfValue(a.GetDisplayDate()) == DateOfValue(b.GetDisplayDate());
    return ContentMinute(a.GetStartDate()) == ContentMinute(b.GetStartDate())
           && ContentMinute(a.GetEndDate()) == ContentMinute(b.GetEndDate());
}

} // namespace

bool SameEntryContent(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b)
{
    if (a.GetEntryType() != b.GetEntryType() || a.GetEntryKind() != b.GetEntryKind())
        return false;
    if (!SameContentText(a.GetText(), b.GetText()) || !SameContentText(a.Location, b.Location)
        || !SameContentText(a.NotesText, b.NotesText))
        return false;
    if (a.EntryClass() != b.EntryClass() || !SameContentTimes(a, b))
        return false;
    const bool alarm = a.GetHasAlarm();
    if (alarm != b.GetHasAlarm()
        || (alarm && ContentMinute(a.GetAlarmDateTime()) != ContentMinute(b.GetAlarmDateTime())))
        return false;
    return SameContentRule(a, b);
}
