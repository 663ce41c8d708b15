// Item members to iCalendar properties and back; README.md has the table.

#include "platform/calendar/DesktopCalendarMapping.h"

#include "platform/DesktopFileReads.h"

#include <QCoreApplication>

namespace Zandrel {

namespace {

// Weekdays 1 Monday ... 7 Sunday and the pattern's day bits.
int DayBit(int weekday)
{
    static const int bits[] = {2, 4, 8, 16, 32, 64, 1};
    return weekday >= 1 && weekday <= 7 ? bits[weekday - 1] : 0;
}

int MaskOf(const QList<TICalRule::Day> &days)
{
    int mask = 0;
    for (const TICalRule::Day &day : days)
        mask |= DayBit(day.Weekday);
    return mask;
}

QList<TICalRule::Day> DaysOf(int mask, int ordinal)
{
    QList<TICalRule::Day> days;
    for (int weekday = 1; weekday <= 7; ++weekday)
        if (mask & DayBit(weekday))
            days.append({weekday, ordinal});
    return days;
}

// All days of a rule carry one ordinal (1-5 or -1), or none does.
bool SameOrdinal(const QList<TICalRule::Day> &days, int *ordinal)
{
    *ordinal = days.isEmpty() ? 0 : days.first().Ordinal;
    for (const TICalRule::Day &day : days)
        if (day.Ordinal != *ordinal)
            return false;
    return true;
}

QDateTime Midnight(const QDateTime &value)
{
    return QDateTime(value.date(), QTime(0, 0));
}

void NeedValid(const QDateTime &value, const char *member)
{
    if (!value.isValid())
        throw EDesktopCalendarValue(
            QCoreApplication::translate("TCalendarEvents", "The value of %1 is not a date").arg(QLatin1String(member)));
}

// One day takes its ordinal; several are "the N-th of these days".
void SetNth(TICalRule &rule, int mask, int ordinal)
{
    const int n = ordinal < 1 && ordinal != -1 ? 1 : ordinal;
    rule.ByDay = DaysOf(mask, 0);
    if (rule.ByDay.size() == 1)
        rule.ByDay.first().Ordinal = n;
    else
        rule.BySetPos = {n};
}

// The pattern with the rule's days as its own zone counts them; `start`'s
// date is the start's day there.
TDesktopRecurrencePattern PatternInOwnZone(const TICalRule &rule, const QDateTime &start)
{
    TDesktopRecurrencePattern pattern;
    pattern.Interval = rule.Interval < 1 ? 1 : rule.Interval;
    // A COUNT ends the pattern on the day of its last time.
    const QDateTime until = rule.Until.isValid() ? rule.Until : rule.LastOccurrence;
    pattern.NoEndDate = !until.isValid();
    if (until.isValid())
        pattern.PatternEndDate = Midnight(until);
    pattern.RecurrenceType = dtRecursOther;
    if (rule.HasOtherParts || (rule.Count > 0 && !until.isValid()))
        return pattern;
    int ordinal = 0;
    if (!SameOrdinal(rule.ByDay, &ordinal) || (ordinal != 0 && (ordinal < -1 || ordinal > 5)))
        return pattern;
    // "The N-th of these days" (BYDAY=MO,TU,WE,TH,FR;BYSETPOS=2) is the
    // desktop's N-th weekday, working day or weekend day of a month or year.
    if (!rule.BySetPos.isEmpty()) {
        const bool monthOrYear = rule.Frequency == QLatin1String("MONTHLY") || rule.Frequency == QLatin1String("YEARLY");
        const int position = rule.BySetPos.first();
        if (!monthOrYear || rule.BySetPos.size() != 1 || ordinal != 0 || rule.ByDay.isEmpty()
            || !rule.ByMonthDay.isEmpty() || !(position == -1 || (position >= 1 && position <= 4)))
            return pattern;
        ordinal = position;
    }
    const int instance = ordinal == -1 ? 5 : ordinal;
    const QDate day = start.date();
    if (rule.Frequency == QLatin1String("DAILY")) {
        if (rule.ByDay.isEmpty() && rule.ByMonthDay.isEmpty() && rule.ByMonth.isEmpty())
            pattern.RecurrenceType = dtRecursDaily;
    } else if (rule.Frequency == QLatin1String("WEEKLY")) {
        if (ordinal == 0 && rule.ByMonthDay.isEmpty() && rule.ByMonth.isEmpty()) {
            pattern.RecurrenceType = dtRecursWeekly;
            pattern.DayOfWeekMask = rule.ByDay.isEmpty() ? DayBit(day.dayOfWeek()) : MaskOf(rule.ByDay);
        }
    } else if (rule.Frequency == QLatin1String("MONTHLY")) {
        if (!rule.ByMonth.isEmpty())
            return pattern;
        if (rule.ByDay.isEmpty()) {
            QList<int> days = rule.ByMonthDay.isEmpty() ? QList<int>{day.day()} : rule.ByMonthDay;
            for (int &dayOfMonth : days) {
                // The last day of the month is day 31 of a monthly pattern.
                if (dayOfMonth == -1)
                    dayOfMonth = 31;
                if (dayOfMonth < 1 || dayOfMonth > 31)
                    return pattern;
            }
            pattern.RecurrenceType = dtRecursMonthly;
            pattern.DayOfMonth = days.first();
            if (days.size() > 1)
                pattern.DaysOfMonth = days;
        } else if (!rule.ByDay.isEmpty() && ordinal != 0 && rule.ByMonthDay.isEmpty()) {
            pattern.RecurrenceType = dtRecursMonthNth;
            pattern.Instance = instance;
            pattern.DayOfWeekMask = MaskOf(rule.ByDay);
        }
    } else if (rule.Frequency == QLatin1String("YEARLY")) {
        if (rule.ByMonth.size() > 1)
            return pattern;
        const int month = rule.ByMonth.isEmpty() ? day.month() : rule.ByMonth.first();
        if (rule.ByDay.isEmpty() && rule.ByMonthDay.size() <= 1) {
            const int dayOfMonth = rule.ByMonthDay.isEmpty() ? day.day() : rule.ByMonthDay.first();
            if (dayOfMonth >= 1 && dayOfMonth <= 31) {
                pattern.RecurrenceType = dtRecursYearly;
                pattern.DayOfMonth = dayOfMonth;
                pattern.MonthOfYear = month;
            }
        } else if (!rule.ByDay.isEmpty() && ordinal != 0 && rule.ByMonthDay.isEmpty() && !rule.ByMonth.isEmpty()) {
            // Without a month the N-th weekday counts through the whole
            // year, not through the start's month.
            pattern.RecurrenceType = dtRecursYearNth;
            pattern.Instance = instance;
            pattern.DayOfWeekMask = MaskOf(rule.ByDay);
            pattern.MonthOfYear = month;
        }
    }
    return pattern;
}

// The day of the month `day` of the item's zone falls on here, a day on or
// back; 0 where that is not one day of every month (the 29th to the 31st
// move in and out of the shorter months).
int ShiftedDayOfMonth(int day, bool lastDay, int dayShift)
{
    if (dayShift == 1 && lastDay)
        return 1;
    if (dayShift == -1 && day == 1)
        return 31; // the last day of every month
    const int shifted = day + dayShift;
    return day >= 1 && day <= 28 && shifted >= 1 && shifted <= 28 ? shifted : 0;
}

// The pattern with its weekdays and days moved by `dayShift`; dtRecursOther
// where the days do not move as a whole.
TDesktopRecurrencePattern Shifted(TDesktopRecurrencePattern pattern, const TICalRule &rule, int dayShift)
{
    const auto other = [&pattern] {
        pattern.RecurrenceType = dtRecursOther;
        return pattern;
    };
    switch (pattern.RecurrenceType) {
    case dtRecursDaily:
        return pattern;
    case dtRecursWeekly: {
        int mask = 0;
        for (int weekday = 1; weekday <= 7; ++weekday)
            if (pattern.DayOfWeekMask & DayBit(weekday))
                mask |= DayBit((((weekday - 1 + dayShift) % 7) + 7) % 7 + 1);
        pattern.DayOfWeekMask = mask;
        return pattern;
    }
    case dtRecursMonthly: {
        QList<int> days = pattern.DaysOfMonth.isEmpty() ? QList<int>{pattern.DayOfMonth} : pattern.DaysOfMonth;
        for (int &day : days) {
            const bool lastDay = day == 31 && !rule.ByMonthDay.contains(31);
            day = ShiftedDayOfMonth(day, lastDay, dayShift);
            if (day == 0)
                return other();
        }
        pattern.DayOfMonth = days.first();
        if (days.size() > 1)
            pattern.DaysOfMonth = days;
        return pattern;
    }
    case dtRecursYearly: {
        // The same day here in a common year and in a leap year.
        const QDate common = QDate(2001, pattern.MonthOfYear, pattern.DayOfMonth).addDays(dayShift);
        const QDate leap = QDate(2004, pattern.MonthOfYear, pattern.DayOfMonth).addDays(dayShift);
        if (!common.isValid() || !leap.isValid() || common.month() != leap.month() || common.day() != leap.day())
            return other();
        pattern.MonthOfYear = common.month();
        pattern.DayOfMonth = common.day();
        return pattern;
    }
    default:
        // The N-th weekday a day on is no N-th weekday of its own.
        return other();
    }
}

} // namespace

TDesktopRecurrencePattern PatternFromRule(const TICalRule &rule, const QDateTime &start, int dayShift)
{
    if (dayShift == 0)
        return PatternInOwnZone(rule, start);
    const QDateTime ownDay(start.date().addDays(-dayShift), start.time());
    const TDesktopRecurrencePattern pattern = PatternInOwnZone(rule, ownDay);
    if (pattern.RecurrenceType == dtRecursOther)
        return pattern;
    return Shifted(pattern, rule, dayShift);
}

std::optional<TICalRule> RuleFromPattern(const TDesktopRecurrencePattern &pattern)
{
    TICalRule rule;
    rule.Interval = pattern.Interval < 1 ? 1 : pattern.Interval;
    if (!pattern.NoEndDate)
        rule.Until = pattern.PatternEndDate;
    const int ordinal = pattern.Instance >= 5 ? -1 : pattern.Instance;
    switch (pattern.RecurrenceType) {
    case dtRecursDaily:
        rule.Frequency = QStringLiteral("DAILY");
        break;
    case dtRecursWeekly:
        rule.Frequency = QStringLiteral("WEEKLY");
        rule.ByDay = DaysOf(pattern.DayOfWeekMask, 0);
        break;
    case dtRecursMonthly:
        rule.Frequency = QStringLiteral("MONTHLY");
        for (const int day : pattern.DaysOfMonth.isEmpty() ? QList<int>{pattern.DayOfMonth} : pattern.DaysOfMonth) {
            // Day 31 of a monthly pattern is the last day of every month:
            // as the 31st, the calendars that read the rule skip the shorter
            // months.
            const int byDay = day == 31 ? -1 : day;
            if (day >= 1 && day <= 31 && !rule.ByMonthDay.contains(byDay))
                rule.ByMonthDay.append(byDay);
        }
        break;
    case dtRecursMonthNth:
        rule.Frequency = QStringLiteral("MONTHLY");
        SetNth(rule, pattern.DayOfWeekMask, ordinal);
        break;
    case dtRecursYearly:
        rule.Frequency = QStringLiteral("YEARLY");
        rule.Interval = 1;
        if (pattern.MonthOfYear >= 1 && pattern.MonthOfYear <= 12)
            rule.ByMonth = {pattern.MonthOfYear};
        if (pattern.DayOfMonth >= 1 && pattern.DayOfMonth <= 31)
            rule.ByMonthDay = {pattern.DayOfMonth};
        break;
    case dtRecursYearNth:
        rule.Frequency = QStringLiteral("YEARLY");
        rule.Interval = 1;
        if (pattern.MonthOfYear >= 1 && pattern.MonthOfYear <= 12)
            rule.ByMonth = {pattern.MonthOfYear};
        SetNth(rule, pattern.DayOfWeekMask, ordinal);
        break;
    default:
        return std::nullopt;
    }
    return rule;
}

TMappedCalendarItem::TMappedCalendarItem(std::unique_ptr<TICalendar> calendar)
    : Calendar(std::move(calendar))
{
}

QString TMappedCalendarItem::Uid() const
{
    return QString::fromUtf8(Calendar->Uid());
}

void TMappedCalendarItem::AddChangedOccurrence(std::unique_ptr<TMappedCalendarItem> occurrence)
{
    if (occurrence)
        Occurrences.push_back(std::move(occurrence));
}

QList<TDesktopOccurrence> TMappedCalendarItem::ChangedOccurrences() const
{
    QList<TDesktopOccurrence> changed;
    for (const auto &occurrence : Occurrences) {
        TDesktopOccurrence one;
        one.Day = occurrence->Calendar->Date("RECURRENCE-ID").date();
        if (!one.Day.isValid())
            continue;
        one.Cancelled =
            occurrence->Calendar->Text("STATUS").compare(QLatin1String("CANCELLED"), Qt::CaseInsensitive) == 0;
        one.Item = one.Cancelled ? nullptr : occurrence.get();
        changed.append(one);
    }
    return changed;
}

QList<QDate> TMappedCalendarItem::ChangedDays() const
{
    QList<QDate> days;
    for (const TDesktopOccurrence &occurrence : ChangedOccurrences())
        days.append(occurrence.Day);
    return days;
}

QString TMappedCalendarItem::MessageClass() const
{
    if (Calendar->IsJournal())
        return QStringLiteral("IPM.Activity");
    return Calendar->IsTask() ? QStringLiteral("IPM.Task") : QStringLiteral("IPM.Appointment");
}

// A file may hold more text than a calendar request carries; the rest would
// only travel to the phone to be cut there.
QString TMappedCalendarItem::Subject() const
{
    return BoundedDesktopValue(Calendar->Text("SUMMARY"), DesktopCalendarTextLimit);
}

void TMappedCalendarItem::SetSubject(const QString &value)
{
    Calendar->SetText("SUMMARY", value);
}

bool TMappedCalendarItem::ReminderSet() const
{
    TICalendar::TAlarm alarm;
    return Calendar->Alarm(alarm);
}

void TMappedCalendarItem::SetReminderSet(bool value)
{
    if (!value) {
        Calendar->RemoveAlarms();
        return;
    }
    if (ReminderSet())
        return;
    TICalendar::TAlarm alarm;
    if (Calendar->IsTask()) {
        // A task's reminder is a moment; until one is set it is the due day.
        const QDateTime due = DueDate();
        alarm.Relative = false;
        alarm.At = due.isValid() ? due : QDateTime::currentDateTime();
    } else {
        alarm.MinutesBefore = 15;
    }
    Calendar->SetAlarm(alarm);
}

QString TMappedCalendarItem::Body() const
{
    return BoundedDesktopValue(Calendar->Text("DESCRIPTION"), DesktopCalendarTextLimit);
}

void TMappedCalendarItem::SetBody(const QString &value)
{
    Calendar->SetText("DESCRIPTION", value);
}

QString TMappedCalendarItem::Location() const
{
    return BoundedDesktopValue(Calendar->Text("LOCATION"), DesktopCalendarTextLimit);
}

void TMappedCalendarItem::SetLocation(const QString &value)
{
    Calendar->SetText("LOCATION", value);
}

QDateTime TMappedCalendarItem::Start() const
{
    return Calendar->Date("DTSTART");
}

void TMappedCalendarItem::SetStart(const QDateTime &value)
{
    NeedValid(value, "Start");
    // A time of day other than midnight makes an all-day item a timed one,
    // as the desktop does; the end keeps its moment.
    if (AllDayEvent() && value.time() != QTime(0, 0))
        SetAllDayEvent(false);
    const QDateTime end = End();
    const bool allDay = AllDayEvent();
    Calendar->SetDate("DTSTART", allDay ? Midnight(value) : value, allDay);
    // A new item gets its end with its start, as the desktop does.
    if (!end.isValid())
        Calendar->SetDate("DTEND", allDay ? Midnight(value).addDays(1) : value, allDay);
}

QDateTime TMappedCalendarItem::End() const
{
    bool isDate = false;
    const QDateTime end = Calendar->Date("DTEND", &isDate);
    if (end.isValid())
        return end;
    const QDateTime start = Calendar->Date("DTSTART", &isDate);
    if (!start.isValid())
        return {};
    // Without DTEND the item lasts its DURATION, else its start's day or
    // moment.
    if (const std::optional<int> seconds = Calendar->DurationSeconds())
        return start.addSecs(*seconds);
    return isDate ? start.addDays(1) : start;
}

void TMappedCalendarItem::SetEnd(const QDateTime &value)
{
    NeedValid(value, "End");
    if (AllDayEvent() && value.time() != QTime(0, 0))
        SetAllDayEvent(false);
    const bool allDay = AllDayEvent();
    Calendar->RemoveDuration();
    if (!allDay) {
        Calendar->SetDate("DTEND", value, false);
        return;
    }
    // A DATE end lies after the start: an end on the first day is its end.
    const QDate first = Start().date();
    const QDate end = value.date() > first ? value.date() : first.addDays(1);
    Calendar->SetDate("DTEND", QDateTime(end, QTime(0, 0)), true);
}

bool TMappedCalendarItem::AllDayEvent() const
{
    bool isDate = false;
    Calendar->Date("DTSTART", &isDate);
    return isDate;
}

void TMappedCalendarItem::SetAllDayEvent(bool value)
{
    const QDateTime start = Start();
    if (!start.isValid() || value == AllDayEvent())
        return;
    const QDateTime end = End();
    if (value) {
        // DATE ends are exclusive: an end at midnight after the first day
        // already is one; any other end's day still belongs to the event.
        QDate last = end.isValid() ? end.date() : start.date();
        if (!(end.isValid() && end.time() == QTime(0, 0) && end.date() > start.date()))
            last = last.addDays(1);
        if (last <= start.date())
            last = start.date().addDays(1);
        Calendar->SetDate("DTSTART", Midnight(start), true);
        Calendar->SetDate("DTEND", QDateTime(last, QTime(0, 0)), true);
    } else {
        Calendar->SetDate("DTSTART", start, false);
        Calendar->SetDate("DTEND", end.isValid() ? end : start, false);
    }
}

int TMappedCalendarItem::ReminderMinutesBeforeStart() const
{
    TICalendar::TAlarm alarm;
    return Calendar->Alarm(alarm) ? alarm.MinutesBefore : 0;
}

void TMappedCalendarItem::SetReminderMinutesBeforeStart(int minutes)
{
    // Only a reminder that is set has a time to move.
    if (!ReminderSet())
        return;
    TICalendar::TAlarm alarm;
    alarm.MinutesBefore = minutes;
    Calendar->SetAlarm(alarm);
}

QString TMappedCalendarItem::Categories() const
{
    return Calendar->TextList("CATEGORIES").join(QStringLiteral(", "));
}

void TMappedCalendarItem::SetCategories(const QString &value)
{
    Calendar->SetTextList("CATEGORIES", value.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

QString TMappedCalendarItem::UnmappedReason() const
{
    QStringList reasons;
    for (const QString &zone : Calendar->UnknownZones())
        reasons << QCoreApplication::translate("TCalendarEvents", "its time zone \"%1\" is unknown").arg(zone);
    if (const std::optional<TICalRule> rule = Calendar->Rule()) {
        if (PatternFromRule(*rule, Start(), RuleDayShift()).RecurrenceType == dtRecursOther)
            reasons << QCoreApplication::translate("TCalendarEvents",
                                                   "its repeat rule \"%1\" has no form a repeat here can take")
                           .arg(Calendar->Text("RRULE"));
    }
    if (!Calendar->Text("RDATE").isEmpty())
        reasons << QCoreApplication::translate("TCalendarEvents", "it repeats on single dates (RDATE) as well");
    return reasons.join(QStringLiteral("; "));
}

int TMappedCalendarItem::RuleDayShift() const
{
    const QDateTime start = Start();
    const QDateTime written = Calendar->DateAsWritten("DTSTART");
    if (!start.isValid() || !written.isValid())
        return 0;
    return int(written.date().daysTo(start.date()));
}

bool TMappedCalendarItem::IsRecurring() const
{
    return Calendar->Rule().has_value();
}

TDesktopRecurrencePattern TMappedCalendarItem::GetRecurrencePattern()
{
    if (const std::optional<TICalRule> rule = Calendar->Rule())
        return PatternFromRule(*rule, Start(), RuleDayShift());
    TDesktopRecurrencePattern pattern;
    SetRecurrencePattern(pattern);
    return pattern;
}

void TMappedCalendarItem::SetRecurrencePattern(const TDesktopRecurrencePattern &pattern)
{
    // The pattern's days are local; the rule's are the item's zone's, as
    // GetRecurrencePattern reads them.
    TDesktopRecurrencePattern own = pattern;
    if (const int shift = RuleDayShift(); shift != 0 && pattern.RecurrenceType != dtRecursOther) {
        own = Shifted(pattern, TICalRule(), -shift);
        if (own.RecurrenceType == dtRecursOther)
            throw EDesktopCalendarValue(QCoreApplication::translate(
                "TCalendarEvents", "The repeat cannot be said in the days of the item's own time zone"));
    }
    // A rule of another form is left as the desktop wrote it.
    if (const std::optional<TICalRule> rule = RuleFromPattern(own))
        Calendar->SetRule(&*rule);
}

void TMappedCalendarItem::ClearRecurrencePattern()
{
    Calendar->SetRule(nullptr);
}

// A changed occurrence is no day of the rule's any more; it stays its own
// occurrence in the file, never an EXDATE, which would cancel it.
QList<QDate> TMappedCalendarItem::ExceptionDates() const
{
    QList<QDate> days = Calendar->ExceptionDays();
    for (const QDate &day : ChangedDays())
        if (!days.contains(day))
            days.append(day);
    return days;
}

void TMappedCalendarItem::SetExceptionDates(const QList<QDate> &days)
{
    const QList<QDate> changed = ChangedDays();
    QList<QDate> excluded;
    for (const QDate &day : days)
        if (!changed.contains(day))
            excluded.append(day);
    Calendar->SetExceptionDays(excluded, AllDayEvent(), Start().time());
}

bool TMappedCalendarItem::Complete() const
{
    return Calendar->Text("STATUS").compare(QLatin1String("COMPLETED"), Qt::CaseInsensitive) == 0;
}

void TMappedCalendarItem::SetComplete(bool value)
{
    if (value == Complete())
        return;
    if (value) {
        Calendar->SetText("STATUS", QStringLiteral("COMPLETED"));
        Calendar->SetInteger("PERCENT-COMPLETE", 100);
    } else {
        Calendar->SetText("STATUS", QStringLiteral("NEEDS-ACTION"));
        Calendar->SetText("COMPLETED", QString());
        Calendar->SetInteger("PERCENT-COMPLETE", std::nullopt);
    }
}

int TMappedCalendarItem::Importance() const
{
    // PRIORITY 1-4 high, 5 (or none, 0) normal, 6-9 low.
    const int priority = Calendar->Integer("PRIORITY", 0);
    if (priority >= 1 && priority <= 4)
        return 2;
    if (priority >= 6 && priority <= 9)
        return 0;
    return 1;
}

void TMappedCalendarItem::SetImportance(int value)
{
    if (value < 0 || value > 2)
        throw EDesktopCalendarValue(
            QCoreApplication::translate("TCalendarEvents", "The importance %1 is none of low, normal and high")
                .arg(value));
    Calendar->SetInteger("PRIORITY", value >= 2 ? 1 : value <= 0 ? 9 : 5);
}

QDateTime TMappedCalendarItem::DueDate() const
{
    return Calendar->Date("DUE");
}

// A task's dates are days, as the desktop's task list keeps them; a due
// time the user gave the item stays its time of day.
void TMappedCalendarItem::SetDueDate(const QDateTime &value)
{
    bool isDate = true;
    const QDateTime due = Calendar->Date("DUE", &isDate);
    if (value.isValid() && due.isValid() && !isDate) {
        Calendar->SetDate("DUE", QDateTime(value.date(), due.time()), false);
        return;
    }
    Calendar->SetDate("DUE", value.isValid() ? Midnight(value) : QDateTime(), true);
}

QDateTime TMappedCalendarItem::StartDate() const
{
    return Calendar->Date("DTSTART");
}

void TMappedCalendarItem::SetStartDate(const QDateTime &value)
{
    Calendar->SetDate("DTSTART", value.isValid() ? Midnight(value) : QDateTime(), true);
}

QDateTime TMappedCalendarItem::ReminderTime() const
{
    TICalendar::TAlarm alarm;
    return Calendar->Alarm(alarm) ? alarm.At : QDateTime();
}

void TMappedCalendarItem::SetReminderTime(const QDateTime &value)
{
    if (!value.isValid() || !ReminderSet())
        return;
    TICalendar::TAlarm alarm;
    alarm.Relative = false;
    alarm.At = value;
    Calendar->SetAlarm(alarm);
}

} // namespace Zandrel
