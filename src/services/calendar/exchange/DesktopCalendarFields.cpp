// How a desktop item's properties and a calendar entry's fields stand for
// each other: an appointment or a task read into a new entry (its kind,
// times, repeat rule, exceptions and reminder), an entry's repeat written
// back as the item's pattern, and the names and lines the user is told of
// an item.
//
// Failures: a member the item cannot give throws EItemUnreadable; a rule or
// form no phone holds throws EItemNotWhole with the line for the user. A
// day of a repeat that cannot be made is dropped and the item goes on.

#include "services/calendar/exchange/DesktopCalendarFields.h"

#include "link/core/TraceLog.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>
#include <functional>

namespace {

TDateTime ValueOf(const QDateTime &value, const char *member)
{
    if (!value.isValid())
        throw EItemUnreadable(std::string("The item has no ") + member);
    return EncodeDateTime(value.toLocalTime());
}

// The first weekday bits of the desktop: 1 Monday ... 7 Sunday.
int DayBit(int weekday)
{
    static const int bits[] = {2, 4, 8, 16, 32, 64, 1};
    return weekday >= 1 && weekday <= 7 ? bits[weekday - 1] : 0;
}

void AddDay(T7650CalendarBasicEntry &entry, const std::function<void(TRecDay &)> &fill)
{
    std::unique_ptr<TRecDay> day = entry.RecDays.NewDay();
    if (!day)
        return; // a day that cannot be made is dropped; the item goes on
    fill(*day);
    entry.RecDays.AddDay(std::move(day));
}

// The weekday of a mask of one day, 1 Monday ... 7 Sunday; 0 for a mask of
// none or several.
int OnlyWeekdayOf(int mask)
{
    for (int weekday = 1; weekday <= 7; ++weekday)
        if (mask == DayBit(weekday))
            return weekday;
    return 0;
}

// The N-th weekday of a pattern: its weekday, its N ("the last" stays the
// last) and, for a yearly one, its month, as the pattern says them; the
// start gives what the rule does not read.
void AddNthDay(T7650CalendarBasicEntry &entry, const TDesktopRecurrencePattern &pattern, bool yearly)
{
    const DecodedRecurrenceDay decoded = DecodeRecurrenceDay(entry.GetStartDate());
    const int weekday = OnlyWeekdayOf(pattern.DayOfWeekMask);
    AddDay(entry, [&decoded, &pattern, weekday, yearly](TRecDay &day) {
        day.AssignDecodedDay(decoded);
        if (weekday)
            day.SetDay(weekday);
        if (pattern.Instance >= 1)
            day.SetWeek(pattern.Instance >= 5 ? 5 : pattern.Instance);
        if (yearly && pattern.MonthOfYear >= 1 && pattern.MonthOfYear <= 12)
            day.SetMonth(pattern.MonthOfYear);
    });
}

// The phones' yearly repeats fall every year: one every second year would
// come in twice as often.
void NeedEveryYear(IDesktopCalendarItem &item, const TDesktopRecurrencePattern &pattern)
{
    if (pattern.Interval > 1)
        throw EItemNotWhole(
            NotWholeLine(
                item,
                QCoreApplication::translate("TCalendarEvents", "no phone repeats every %1 years").arg(pattern.Interval))
                .toStdString());
}

// A pattern on the N-th of a set of weekdays that is neither one weekday
// nor every day: the phones repeat on the N-th of one weekday only.
void NeedOneWeekday(IDesktopCalendarItem &item, int mask, const char *unit)
{
    if (mask == 127 || OnlyWeekdayOf(mask))
        return;
    const QString why = mask == 62 || mask == 65
        ? QCoreApplication::translate("TCalendarEvents", "no phone repeats on the N-th working or weekend day of a %1")
        : QCoreApplication::translate("TCalendarEvents", "no phone repeats on the N-th of several weekdays of a %1");
    throw EItemNotWhole(
        NotWholeLine(item, why.arg(QCoreApplication::translate("TCalendarEvents", unit))).toStdString());
}

// The kind an item names in its categories, as the export writes them;
// -1 for none.
int KindNamedByCategories(const QString &categories)
{
    for (const QString &category : categories.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (int kind = cekMeeting; kind <= cekAllDayEvent; ++kind)
            if (category.trimmed().compare(DesktopCategoriesOf(kind), Qt::CaseInsensitive) == 0)
                return kind;
    }
    return -1;
}

// The kind an item takes by its own form: timed items are the phone's
// appointments; an all-day item is the family's untimed kind while it has no
// reminder and no repeat, else a timed appointment over its days where the
// family's untimed kind could not hold them (`converted`).
int KindOfItemForm(const TSymbianCalendar &calendar, bool allDay, bool reminderSet, bool recurring, bool &converted)
{
    converted = false;
    if (!allDay)
        return calendar.ModelIsUIQ ? cekAppointment : cekMeeting;
    const bool plain = !reminderSet && !recurring;
    if (calendar.ModelIsSymbian9 && calendar.ModelIsUIQ3)
        return cekAllDayEvent;
    converted = !plain;
    if (calendar.ModelIsUIQ && !calendar.ModelIsSymbian9)
        return plain ? cekAllDayEvent : cekAppointment;
    return plain ? cekMemo : cekMeeting;
}

// A repeating item's pattern and exceptions as the entry's repeat; throws
// EItemNotWhole for a rule no phone holds.
void TakeRepeat(T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item)
{
    const TDesktopRecurrencePattern pattern = item.GetRecurrencePattern();
    entry.IsRepeating = true;
    entry.RepeatForever = pattern.NoEndDate;
    // A repeat without an end gets the model's own "no end", also on a
    // reminder, whose end the caller set went into the same field.
    entry.RepEndDate =
        entry.RepeatForever ? kCalendarMaxDate : ValueOf(pattern.PatternEndDate, "end of its pattern");
    const int mask = pattern.DayOfWeekMask;
    switch (pattern.RecurrenceType) {
    case dtRecursDaily:
        entry.Recurrence = 1;
        entry.Interval = pattern.Interval;
        break;
    case dtRecursWeekly:
        entry.Recurrence = 2;
        if (pattern.Interval == 0) {
            // Every working day.
            entry.Interval = 1;
            for (int weekday = 1; weekday <= 5; ++weekday)
                AddDay(entry, [weekday](TRecDay &day) { day.SetDay(weekday); });
        } else {
            entry.Interval = pattern.Interval;
            for (int weekday = 1; weekday <= 7; ++weekday)
                if (mask & DayBit(weekday))
                    AddDay(entry, [weekday](TRecDay &day) { day.SetDay(weekday); });
        }
        break;
    case dtRecursMonthly:
        entry.Recurrence = 3;
        entry.Interval = pattern.Interval;
        for (const int dayNum : pattern.DaysOfMonth.isEmpty() ? QList<int>{pattern.DayOfMonth}
                                                               : pattern.DaysOfMonth)
            AddDay(entry, [dayNum](TRecDay &day) { day.SetDayNum(dayNum); });
        break;
    case dtRecursMonthNth:
        NeedOneWeekday(item, mask, QT_TRANSLATE_NOOP("TCalendarEvents", "month"));
        entry.Interval = pattern.Interval;
        if (mask == 127) {
            entry.Recurrence = 3;
            const int dayNum = pattern.Instance < 5 ? pattern.Instance : 31;
            AddDay(entry, [dayNum](TRecDay &day) { day.SetDayNum(dayNum); });
        } else {
            entry.Recurrence = 4;
            AddNthDay(entry, pattern, false);
        }
        break;
    case dtRecursYearly: {
        NeedEveryYear(item, pattern);
        // The phones repeat yearly on the start's own month and day.
        const QDate first = DatePart(entry.GetStartDate());
        if (pattern.MonthOfYear >= 1 && pattern.DayOfMonth >= 1
            && (pattern.MonthOfYear != first.month() || pattern.DayOfMonth != first.day()))
            throw EItemNotWhole(NotWholeLine(item,
                                             QCoreApplication::translate("TCalendarEvents",
                                                                         "it repeats yearly on another day "
                                                                         "than the one it starts on"))
                                    .toStdString());
        entry.Recurrence = 5;
        entry.Interval = 1;
        break;
    }
    case dtRecursYearNth:
        NeedOneWeekday(item, mask, QT_TRANSLATE_NOOP("TCalendarEvents", "year"));
        NeedEveryYear(item, pattern);
        entry.Interval = 1;
        if (mask == 127) {
            entry.Recurrence = 5;
        } else {
            entry.Recurrence = 6;
            AddNthDay(entry, pattern, true);
        }
        break;
    default:
        // A rule of another form would come in as the model's daily
        // repeat for ever.
        throw EItemNotWhole(
            NotWholeLine(item,
                         QCoreApplication::translate("TCalendarEvents", "its repeat rule has no form a phone holds"))
                .toStdString());
    }
    for (const QDate &day : item.ExceptionDates())
        entry.Exceptions.AddUnique(qint32(EncodeDateTime(day, QTime(0, 0))));
    entry.HasExceptions = entry.HasExceptionDates();
}

// One appointment item as an entry of `kind`; null when the item is skipped.
std::unique_ptr<T7650CalendarBasicEntry> AppointmentOfKind(TSymbianCalendar &calendar, IDesktopCalendarItem &item,
                                                           int kind, bool converted)
{
    const bool reminderSet = item.ReminderSet();
    const bool recurring = item.IsRecurring();
    std::unique_ptr<T7650CalendarBasicEntry> entry = calendar.CreateEntryByKind(kind);
    entry->SetText(item.Subject());
    entry->NotesText = item.Body();
    entry->Location = item.Location();
    const TDateTime start = ValueOf(item.Start(), "start");
    entry->SetStartDate(start);
    try {
        TDateTime end = ValueOf(item.End(), "end");
        // An all-day item ends before the day its end names.
        if (item.AllDayEvent())
            end = std::max(DateOfValue(end) - 1, DateOfValue(start));
        entry->SetEndDate(end);
    } catch (const std::exception &) {
        entry->SetEndDate(entry->GetStartDate());
    }
    if (converted) {
        // An all-day event that becomes a timed appointment fills its days.
        entry->SetStartDate(DateOfValue(entry->GetStartDate()) + EncodeDateTime(QDate(1899, 12, 30), QTime(0, 1)));
        entry->SetEndDate(DateOfValue(entry->GetEndDate()) + EncodeDateTime(QDate(1899, 12, 30), QTime(23, 59)));
    }

    if (recurring)
        TakeRepeat(*entry, item);

    entry->SetStorage(NowValue() > entry->GetEndDate() && !entry->GetRepeating() ? 1 : 0);

    if (reminderSet) {
        // The alarm rings when the item's does: counted from the item's own
        // start (an all-day item's is the beginning of its day), not from
        // the 11:00 its converted entry starts at.
        const TDateTime ringsFrom = converted ? DateOfValue(entry->GetStartDate()) : entry->GetStartDate();
        if (converted)
            entry->SetStartDate(DateOfValue(entry->GetStartDate())
                                + EncodeDateTime(QDate(1899, 12, 30), QTime(11, 0)));
        entry->SetHasAlarm(true);
        entry->SetAlarmDateTime(IncDateTimeMinutes(ringsFrom, -item.ReminderMinutesBeforeStart()));
    }
    return entry;
}

void NeedWhole(IDesktopCalendarItem &item)
{
    if (const QString why = item.UnmappedReason(); !why.isEmpty())
        throw EItemNotWhole(NotWholeLine(item, why).toStdString());
}

} // namespace

// ---- items into entries

// One appointment item as a new entry; null when the item is skipped. An
// item that names the kind it went out as (an anniversary, a reminder, a day
// note ...) comes back as that kind where the phone has it and the kind
// holds the item's days, repeat and reminder; any other item takes the kind
// of its form.
std::unique_ptr<T7650CalendarBasicEntry> AppointmentEntry(TSymbianCalendar &calendar, IDesktopCalendarItem &item)
{
    if (!IsMessageClass(item.MessageClass(), "IPM.APPOINTMENT"))
        throw EItemUnreadable("The item is no appointment");
    NeedWhole(item);
    const bool allDay = item.AllDayEvent();
    const bool reminderSet = item.ReminderSet();
    const bool recurring = item.IsRecurring();
    if (const int named = KindNamedByCategories(item.Categories()); named >= 0) {
        std::unique_ptr<T7650CalendarBasicEntry> entry = AppointmentOfKind(calendar, item, named, false);
        if (!entry)
            return entry;
        if (entry->GetEntryKind() == named && (entry->IsTimed() || allDay) && entry->GetRepeating() == recurring
            && (!reminderSet || entry->GetHasAlarm()))
            return entry;
    }
    bool converted = false;
    const int kind = KindOfItemForm(calendar, allDay, reminderSet, recurring, converted);
    return AppointmentOfKind(calendar, item, kind, converted);
}

std::unique_ptr<T7650CalendarBasicEntry> TaskEntry(TSymbianCalendar &calendar, IDesktopCalendarItem &item)
{
    if (!IsMessageClass(item.MessageClass(), "IPM.TASK"))
        throw EItemUnreadable("The item is no task");
    NeedWhole(item);
    std::unique_ptr<T7650CalendarBasicEntry> entry = calendar.CreateEntryByKind(6);
    T7650CalendarToDo &todo = ToDoOf(*entry);
    todo.SetText(item.Subject());
    todo.SetCrossedOut(item.Complete());
    todo.SetPriority(3 - item.Importance());
    // A task without a due day stays undated.
    if (item.DueDate().isValid())
        todo.SetDueDate(ValueOf(item.DueDate(), "due date"));
    if (item.ReminderSet() && item.ReminderTime().isValid()) {
        todo.SetHasAlarm(true);
        todo.SetAlarmDateTime(ValueOf(item.ReminderTime(), "reminder time"));
    }
    return entry;
}

// The identity of an occurrence a repeating item's file moved on its own:
// the series' UID and the day the rule gave the occurrence.
QString OccurrenceUid(const QString &seriesUid, const QDate &day)
{
    return QStringLiteral("%1;RECURRENCE-ID=%2").arg(seriesUid, day.toString(QStringLiteral("yyyyMMdd")));
}

bool IsOccurrenceUid(const QString &uid)
{
    return uid.contains(QLatin1String(";RECURRENCE-ID="));
}

TMovedOccurrences MovedOccurrenceEntries(TSymbianCalendar &calendar, IDesktopCalendarItem &item,
                                         const TDesktopCalendarErrorText &report)
{
    TMovedOccurrences entries;
    for (const TDesktopOccurrence &occurrence : item.ChangedOccurrences()) {
        if (occurrence.Cancelled || !occurrence.Item)
            continue;
        const QString day = occurrence.Day.toString(Qt::ISODate);
        QString line;
        try {
            std::unique_ptr<T7650CalendarBasicEntry> entry = AppointmentEntry(calendar, *occurrence.Item);
            if (!entry)
                continue;
            // Bound to the occurrence, never to the series' own item.
            entry->DesktopUid = OccurrenceUid(item.Uid(), occurrence.Day);
            line = NotWholeLine(
                item,
                QCoreApplication::translate("TCalendarEvents",
                                            "its occurrence of %1 was moved to %2 and "
                                            "comes in as an entry of its own")
                    .arg(day, DecodeDateTime(entry->GetStartDate()).toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
            entries.emplace_back(std::move(entry), occurrence.Item);
        } catch (const EItemNotWhole &notWhole) {
            line = QString::fromStdString(notWhole.what());
        } catch (const std::exception &) {
            line = NotWholeLine(item,
                                QCoreApplication::translate("TCalendarEvents",
                                                            "its occurrence of %1 was moved, and the moved "
                                                            "one cannot be read")
                                    .arg(day));
        }
        TellLine(QStringLiteral("Calendar import"), line, report);
    }
    return entries;
}

std::unique_ptr<T7650CalendarBasicEntry> ToDoListEntry(TSymbianCalendar &calendar, IDesktopCalendarItem &item)
{
    std::unique_ptr<T7650CalendarBasicEntry> entry = calendar.CreateEntryByKind(6);
    try {
        T7650CalendarToDo &todo = ToDoOf(*entry);
        todo.SetStorage(1);
        todo.SetText(item.Subject());
        todo.SetCrossedOut(item.Complete());
        todo.SetPriority(3 - item.Importance());
        if (item.DueDate().isValid())
            todo.SetDueDate(ValueOf(item.DueDate(), "due date"));
        // Every family's to-dos hold an alarm (the older command set
        // writes it as the newer one does): a reminder left out here would
        // take the phone's alarm away at the next write.
        if (item.ReminderSet()) {
            todo.SetHasAlarm(true);
            todo.SetAlarmDateTime(ValueOf(item.ReminderTime(), "reminder time"));
        }
    } catch (const std::exception &) {
        // a to-do filled in part still comes in
    }
    return entry;
}

// ---- entries into items

// The pattern an entry's repeat stands for, over what the item had.
TDesktopRecurrencePattern PatternOf(T7650CalendarBasicEntry &entry, TDesktopRecurrencePattern pattern)
{
    TRecDay *first = entry.RecDays.GetDay(0);
    switch (entry.GetRecurrenceType()) {
    case 1:
        pattern.RecurrenceType = dtRecursDaily;
        pattern.Interval = entry.Interval;
        break;
    case 2: {
        pattern.RecurrenceType = dtRecursWeekly;
        pattern.Interval = entry.Interval;
        int mask = 0;
        for (int i = 0; i < entry.RecDays.GetCount(); ++i)
            if (TRecDay *day = entry.RecDays.GetDay(i))
                mask |= DayBit(day->Day);
        pattern.DayOfWeekMask = mask;
        break;
    }
    case 3:
        pattern.RecurrenceType = dtRecursMonthly;
        pattern.Interval = entry.Interval;
        pattern.DaysOfMonth.clear();
        if (first)
            pattern.DayOfMonth = first->DayNum;
        // The older phones repeat on several days of the month.
        if (entry.RecDays.GetCount() > 1)
            for (int i = 0; i < entry.RecDays.GetCount(); ++i)
                pattern.DaysOfMonth.append(entry.RecDays.GetDay(i)->DayNum);
        break;
    case 4:
        pattern.RecurrenceType = dtRecursMonthNth;
        pattern.Interval = entry.Interval;
        if (first) {
            pattern.Instance = first->Week;
            pattern.DayOfWeekMask = DayBit(first->Day);
        }
        break;
    case 5: {
        pattern.RecurrenceType = dtRecursYearly;
        pattern.Interval = 1;
        const QDate start = DatePart(entry.GetStartDate());
        pattern.DayOfMonth = start.day();
        pattern.MonthOfYear = start.month();
        break;
    }
    case 6:
        pattern.RecurrenceType = dtRecursYearNth;
        pattern.Interval = 1;
        if (first) {
            pattern.Instance = first->Week;
            pattern.DayOfWeekMask = DayBit(first->Day);
            pattern.MonthOfYear = first->Month;
        }
        break;
    default:
        break; // not written
    }
    pattern.NoEndDate = entry.RepeatForever;
    if (!entry.RepeatForever)
        pattern.PatternEndDate = DecodeDateTime(entry.RepEndDate);
    return pattern;
}

T7650CalendarToDo &ToDoOf(T7650CalendarBasicEntry &entry)
{
    auto *todo = dynamic_cast<T7650CalendarToDo *>(&entry);
    if (!todo)
        throw EItemUnreadable("The entry is no to-do");
    return *todo;
}

// ---- times as both sides hold them, and what the user is told

// An item as the user is told of it: its subject and start.
QString ItemName(IDesktopCalendarItem &item)
{
    const bool task = item.MessageClass().compare(QLatin1String("IPM.Task"), Qt::CaseInsensitive) == 0;
    const QDateTime start = task ? item.DueDate() : item.Start();
    const QString when = start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
    return when.isEmpty() ? QStringLiteral("\"%1\"").arg(item.Subject())
                          : QStringLiteral("\"%1\" (%2)").arg(item.Subject(), when);
}

// The line that names an item not taken over whole, then why.
QString NotWholeLine(IDesktopCalendarItem &item, const QString &why)
{
    return QCoreApplication::translate("TCalendarEvents", "%1 could not be taken over whole: %2")
        .arg(ItemName(item), why);
}

// A time in whole minutes (both sides of a match are cut to the minute,
// so rounding only absorbs the floating-point noise of equal minutes).
qint64 MinuteOf(TDateTime value)
{
    return std::llround(value * 1440.0);
}

// A start as its item holds it: one in the hour a change to summer time
// skips is written as the moment it reaches, and must still find that item.
TDateTime AsWritten(TDateTime value)
{
    return EncodeDateTime(DecodeDateTime(value));
}

// The start an entry's item gets: an anniversary's falls in its base year,
// so that the desktop counts the years as the phone does (the phone holds
// its start no earlier than its lowest year).
TDateTime ItemStartOf(T7650CalendarBasicEntry &entry)
{
    if (auto *anniversary = dynamic_cast<T7650CalendarAnniversary *>(&entry);
        anniversary && anniversary->HasBaseYear)
        return AsWritten(anniversary->GetDisplayDate());
    return AsWritten(entry.GetStartDate());
}

bool IsMessageClass(const QString &messageClass, const char *expected)
{
    return messageClass.toUpper() == QLatin1String(expected);
}

// An entry as the user hears of it: its subject, and its start where it
// has one.
QString EntryName(T7650CalendarBasicEntry &entry)
{
    return entry.GetEntryKind() == 6
               ? QStringLiteral("\"%1\"").arg(entry.GetText())
               : QStringLiteral("\"%1\" (%2)").arg(entry.GetText(), DecodeDateTime(ItemStartOf(entry))
                                                                      .toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void ReportLine(const TDesktopCalendarErrorText &errorText, const QString &text)
{
    if (errorText)
        errorText(text);
}

void TellLine(const QString &exchange, const QString &line, const TDesktopCalendarErrorText &report)
{
    CallLogger.Log(QStringLiteral("%1: %2").arg(exchange, line));
    ReportLine(report, line);
}

// ---- declared with the exchange

qint32 WholeMinutesOf(TDateTime difference)
{
    const double whole = std::trunc(difference);
    const quint16 days = quint16(qint64(whole));
    // The time of day of a negative difference counts forward as well.
    const qint64 ms = std::llround(std::fabs(difference - whole) * 86400000.0);
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 60000) % 60;
    return qint32((qint64(days) * 24 + hours) * 60 + minutes);
}

QString DesktopCategoriesOf(int kind)
{
    static const char *const names[] = {"Meetings", "Memos", "Anniversaries", "Appointments", "Reminders",
                                        "AllDayEvents"};
    return kind >= 0 && kind <= 5 ? QString::fromLatin1(names[kind]) : QString();
}
