// The property-wise merge of an entry into the user's desktop item: a new
// item gets every property the entry holds; an item the user has gets only
// what its entry holds differently from what the import would read of it,
// so the user's categories, alarm, rule, exceptions, task start and due time
// stay where the entry says the same.
//
// Failures: a property that cannot be set ends the filling (told through
// `errorText` for an appointment, silent for a task); a save that fails is
// told and makes the answer false; a move into the picked folder that
// fails leaves the item where it was saved.

#include "services/calendar/exchange/DesktopCalendarMerge.h"

#include "services/calendar/exchange/DesktopCalendarFields.h"

#include <QCoreApplication>

#include <algorithm>
#include <tuple>

namespace {

// Saves a filled item and moves a new one outside the default folder; a
// move that fails leaves the item where it was saved.
bool SaveFilled(IDesktopCalendarItem &item, IDesktopCalendarFolder *folder, bool isNew, bool useDefault,
                const TDesktopCalendarErrorText &errorText)
{
    if (!item.Save()) {
        ReportLine(errorText, item.ErrorString());
        return false;
    }
    if (isNew && !useDefault && folder)
        item.Move(*folder);
    return true;
}

// The entry a matched item would come in as, through the import's own
// mapping; null where it would not come in.
std::unique_ptr<T7650CalendarBasicEntry> HeldAs(TSymbianCalendar &calendar, IDesktopCalendarItem &item)
{
    try {
        return AppointmentEntry(calendar, item);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Start, end and whether timed, to the minute, as an entry holds them.
std::tuple<qint64, qint64, bool> HeldTimesOf(T7650CalendarBasicEntry &entry)
{
    return {MinuteOf(ItemStartOf(entry)), MinuteOf(AsWritten(entry.GetEndDate())), entry.IsTimed()};
}

// The item already has the start and end an entry would give it.
bool SameTimes(IDesktopCalendarItem &item, bool allDay, TDateTime start, TDateTime end)
{
    if (item.AllDayEvent() != allDay)
        return false;
    const QDateTime itemStart = item.Start();
    const QDateTime itemEnd = item.End();
    if (!itemStart.isValid() || !itemEnd.isValid())
        return false;
    if (allDay)
        return itemStart.date() == DatePart(start) && itemEnd.date() == DatePart(end);
    return MinuteOf(TruncateToMinute(EncodeDateTime(itemStart))) == MinuteOf(AsWritten(start))
           && MinuteOf(TruncateToMinute(EncodeDateTime(itemEnd))) == MinuteOf(AsWritten(end));
}

// Two entries repeat alike: the same type, interval, days and end.
bool SameRepeat(T7650CalendarBasicEntry &held, T7650CalendarBasicEntry &entry)
{
    if (held.GetRepeating() != entry.GetRepeating() || held.GetRecurrenceType() != entry.GetRecurrenceType()
        || held.RepeatForever != entry.RepeatForever)
        return false;
    const int type = entry.GetRecurrenceType();
    if (type != 5 && type != 6 && held.Interval != entry.Interval)
        return false;
    if (!entry.RepeatForever && DateOfValue(held.RepEndDate) != DateOfValue(entry.RepEndDate))
        return false;
    if (type == 5)
        return true; // the day is the start's
    if (held.RecDays.GetCount() != entry.RecDays.GetCount())
        return false;
    for (int i = 0; i < entry.RecDays.GetCount(); ++i) {
        const TRecDay *a = held.RecDays.GetDay(i);
        const TRecDay *b = entry.RecDays.GetDay(i);
        if (!a || !b)
            return false;
        const bool same = type == 2   ? a->Day == b->Day
                          : type == 3 ? a->DayNum == b->DayNum
                          : type == 4 ? a->Day == b->Day && a->Week == b->Week
                                      : a->Day == b->Day && a->Week == b->Week && a->Month == b->Month;
        if (!same)
            return false;
    }
    return true;
}

bool SameDays(QList<QDate> a, QList<QDate> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    return a == b;
}

// The entry's alarm into the item, unless the item has it already as its
// times are written: one tied to the end is read from the end, and one
// after the start lies after it.
void PutAlarm(IDesktopCalendarItem &item, T7650CalendarBasicEntry &entry, T7650CalendarBasicEntry *held, bool isNew,
              bool sameTimes)
{
    // An all-day item kept in its form over a timed entry starts at the
    // beginning of its day: its reminder is counted from there.
    const bool keptAllDay = sameTimes && item.AllDayEvent() && entry.IsTimed();
    const TDateTime anchor = keptAllDay ? DateOfValue(entry.GetStartDate()) : entry.GetStartDate();
    const TDateTime lead = anchor - entry.GetAlarmDateTime();
    const qint32 minutesBefore = lead >= 0 ? WholeMinutesOf(lead) : -WholeMinutesOf(-lead);
    const bool sameAlarm =
        !isNew && item.ReminderSet() == entry.GetHasAlarm()
        && (!entry.GetHasAlarm() || item.ReminderMinutesBeforeStart() == minutesBefore
            || (sameTimes && held && held->GetHasAlarm()
                && MinuteOf(held->GetAlarmDateTime()) == MinuteOf(entry.GetAlarmDateTime())));
    if (!sameAlarm) {
        if (entry.GetHasAlarm()) {
            item.SetReminderSet(true);
            item.SetReminderMinutesBeforeStart(minutesBefore);
        } else {
            item.SetReminderSet(false);
            item.SetReminderMinutesBeforeStart(0);
        }
    }
}

// The entry's repeat and exceptions into the item; a rule the phone holds
// as the item says stays as the user wrote it.
void PutRepeat(IDesktopCalendarItem &item, T7650CalendarBasicEntry &entry, T7650CalendarBasicEntry *held, bool isNew,
               bool sameTimes)
{
    if (entry.GetRepeating()) {
        const bool sameRepeat = !isNew && item.IsRecurring() && held && SameRepeat(*held, entry);
        if (!sameRepeat)
            item.SetRecurrencePattern(PatternOf(entry, item.GetRecurrencePattern()));
        QList<QDate> exceptions;
        for (const qint32 day : entry.Exceptions.Values())
            exceptions.append(DatePart(day));
        if (isNew || !sameTimes || !SameDays(item.ExceptionDates(), exceptions))
            item.SetExceptionDates(exceptions);
    } else if (isNew || item.IsRecurring()) {
        item.ClearRecurrencePattern();
        item.SetExceptionDates({});
    }
}

} // namespace

bool LeftAsItIs(IDesktopCalendarItem &item, const TDesktopCalendarErrorText &errorText)
{
    const QString why = item.UnmappedReason();
    if (why.isEmpty())
        return false;
    const QString line
        = QCoreApplication::translate("TCalendarEvents", "%1; its file was left as it is").arg(NotWholeLine(item, why));
    TellLine(QStringLiteral("Calendar export"), line, errorText);
    return true;
}

bool FillOutlookAppointment(TSymbianCalendar &calendar, IDesktopCalendarItem &item, IDesktopCalendarFolder *folder,
                            bool isNew, bool useDefault, T7650CalendarBasicEntry *entry,
                            const TDesktopCalendarErrorText &errorText)
{
    if (!entry)
        return false;
    bool result = isNew;
    try {
        // The user's item as the phone would hold it: a member the entry
        // holds as the item already says (a converted all-day day, a rule
        // the phone holds in part) is left as the user wrote it.
        const std::unique_ptr<T7650CalendarBasicEntry> held = isNew ? nullptr : HeldAs(calendar, item);
        if (isNew) {
            item.ClearRecurrencePattern();
        }
        if (isNew || item.Subject() != entry->GetText())
            item.SetSubject(entry->GetText());
        if (isNew || item.Body() != entry->NotesText)
            item.SetBody(entry->NotesText);
        if (isNew || item.Location() != entry->Location)
            item.SetLocation(entry->Location);
        const int kind = entry->GetEntryKind();
        // A day note (kind 4 on phones without reminders) belongs to its day
        // as an untimed event does.
        const bool dayNote = kind == 4 && entry->EntryClass() != TCalendarEntryClass::Reminder;
        const bool allDay = kind == 1 || kind == 2 || kind == 5 || dayNote;
        const TDateTime start = ItemStartOf(*entry);
        // An all-day item ends at the start of the day after its last one;
        // a timed one no earlier than it starts (a reminder has no end of
        // its own). An anniversary's end moves with its start.
        const TDateTime end = entry->GetEndDate() + (DateOfValue(start) - DateOfValue(entry->GetStartDate()));
        const TDateTime itemEnd = allDay ? std::max(DateOfValue(end), DateOfValue(start)) + 1 : std::max(end, start);
        // An all-day item a phone holds as a timed entry over its days
        // stays in its own form while the entry keeps those days.
        const bool sameForm = !isNew && SameTimes(item, allDay, start, itemEnd);
        const bool sameTimes = sameForm || (!isNew && held && HeldTimesOf(*held) == HeldTimesOf(*entry));
        if (!sameTimes) {
            item.SetStart(DecodeDateTime(start));
            try {
                item.SetEnd(DecodeDateTime(itemEnd));
            } catch (const std::exception &) {
                // the end alone may fail; the item keeps the one it has
            }
        }
        PutAlarm(item, *entry, held.get(), isNew, sameTimes);
        if (!sameTimes)
            item.SetAllDayEvent(allDay);
        // The user's own categories stay; a new item, or one without any,
        // names the kind it went out as.
        if (isNew || (item.Categories().isEmpty() && (sameForm || !sameTimes)))
            item.SetCategories(DesktopCategoriesOf(kind));
        PutRepeat(item, *entry, held.get(), isNew, sameTimes);
        result = true;
    } catch (const std::exception &failure) {
        ReportLine(errorText, QString::fromUtf8(failure.what()));
    }
    if (!result)
        return false;
    return SaveFilled(item, folder, isNew, useDefault, errorText);
}

bool FillOutlookTask(TSymbianCalendar &, IDesktopCalendarItem &item, IDesktopCalendarFolder *folder,
                     bool isNew, bool useDefault, T7650CalendarBasicEntry *entry)
{
    bool result = isNew;
    try {
        if (!entry)
            throw EItemUnreadable("No entry");
        T7650CalendarToDo &todo = ToDoOf(*entry);
        // An undated to-do has no days at all: no due day (its "no date"
        // is no 30 December 1899) and no start. A new dated one starts
        // today unless that would put its start after its due day; then it
        // has no start. The user's own task keeps the start it has.
        const bool dated = todo.GetIsDated() && DateOfValue(todo.GetDueDate()) != 0;
        if (isNew) {
            const QDateTime now = QDateTime::currentDateTime();
            const bool dueBeforeToday = dated && DatePart(todo.GetDueDate()) < now.date();
            item.SetStartDate(!dated || dueBeforeToday ? QDateTime() : now);
        }
        if (isNew || item.Subject() != todo.GetText())
            item.SetSubject(todo.GetText());
        item.SetComplete(todo.GetCrossedOut());
        // A due day the item has already keeps its time of day.
        const QDateTime due = item.DueDate();
        if (isNew || due.isValid() != dated || (dated && due.date() != DatePart(todo.GetDueDate())))
            item.SetDueDate(dated ? DecodeDateTime(todo.GetDueDate()) : QDateTime());
        // A priority outside the three the desktop has (a to-do made here
        // without one) is the nearest of them, not the end of the filling.
        const int importance = qBound(0, 3 - todo.GetPriority(), 2);
        if (isNew || item.Importance() != importance)
            item.SetImportance(importance);
        // A to-do's alarm goes out from every phone, and an alarm taken
        // away leaves the item too: every family's to-dos hold one, and the
        // imports read the reminder back on every family, so a reminder
        // left behind would come back to the phone.
        if (todo.GetHasAlarm()) {
            const QDateTime at = DecodeDateTime(todo.GetAlarmDateTime());
            const QDateTime was = item.ReminderTime();
            if (isNew || !item.ReminderSet() || !was.isValid()
                || MinuteOf(TruncateToMinute(EncodeDateTime(was))) != MinuteOf(AsWritten(todo.GetAlarmDateTime()))) {
                item.SetReminderSet(true);
                item.SetReminderTime(at);
            }
        } else if (isNew || item.ReminderSet()) {
            item.SetReminderSet(false);
            item.SetReminderTime(QDateTime());
        }
        result = true;
    } catch (const std::exception &) {
        // silent: the item is left as far as it was filled
    }
    if (!result)
        return false;
    return SaveFilled(item, folder, isNew, useDefault, {});
}
