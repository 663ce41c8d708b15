#pragma once
// Inside the desktop calendar exchange (not for use outside it): how a
// desktop item's properties and a calendar entry's fields stand for each
// other, and how an item or an entry is named to the user. The import reads
// an item into a new entry through these; the merge writes an entry's
// repeat back through PatternOf, and the rule digests an item as the import
// would read it.
//
// Failures: an item that cannot be read throws EItemUnreadable (the import
// passes it over); one whose properties say more than an entry can hold
// throws EItemNotWhole, whose text is the line the user is told.

#include "platform/DesktopCalendar.h"
#include "services/calendar/exchange/DesktopCalendarExchange.h"
#include "services/calendar/model/SymbianAgnTypes.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// An item member that cannot be read: the item is passed over.
class EItemUnreadable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An item whose members cannot say all it says: it is told, and neither
// taken in nor written over.
class EItemNotWhole : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// ---- items into entries

// One appointment item as a new entry; null when the item is skipped. An
// item that names the kind it went out as (an anniversary, a reminder, a day
// note ...) comes back as that kind where the phone has it and the kind
// holds the item's days, repeat and reminder; any other item takes the kind
// of its form.
std::unique_ptr<T7650CalendarBasicEntry> AppointmentEntry(TSymbianCalendar &calendar, IDesktopCalendarItem &item);
// One task item as a new to-do of the calendar (a to-do filled in part
// throws).
std::unique_ptr<T7650CalendarBasicEntry> TaskEntry(TSymbianCalendar &calendar, IDesktopCalendarItem &item);
// One task item as the to-do list's import takes it: local only (Storage 1),
// with its reminder. A to-do filled in part still comes in; an item the
// members cannot say whole is not read here (the caller tells it).
std::unique_ptr<T7650CalendarBasicEntry> ToDoListEntry(TSymbianCalendar &calendar, IDesktopCalendarItem &item);

// The occurrences a repeating item's file moved on their own, each an entry
// of its own (the item's entry leaves their days out, as ExceptionDates
// has them); the user is told of each, as the phone holds no moved
// occurrence of a repeat. A cancelled one is only a day left out.
using TMovedOccurrences = std::vector<std::pair<std::unique_ptr<T7650CalendarBasicEntry>, IDesktopCalendarItem *>>;
TMovedOccurrences MovedOccurrenceEntries(TSymbianCalendar &calendar, IDesktopCalendarItem &item,
                                         const TDesktopCalendarErrorText &report);

// The identity of an occurrence a repeating item's file moved on its own:
// the series' UID and the day the rule gave the occurrence.
QString OccurrenceUid(const QString &seriesUid, const QDate &day);
bool IsOccurrenceUid(const QString &uid);

// ---- entries into items

// The pattern an entry's repeat stands for, over what the item had.
TDesktopRecurrencePattern PatternOf(T7650CalendarBasicEntry &entry, TDesktopRecurrencePattern pattern);
// The entry as a to-do; throws EItemUnreadable for another kind.
T7650CalendarToDo &ToDoOf(T7650CalendarBasicEntry &entry);

// ---- times as both sides hold them

// A time in whole minutes (both sides of a match are cut to the minute,
// so rounding only absorbs the floating-point noise of equal minutes).
qint64 MinuteOf(TDateTime value);
// A start as its item holds it: one in the hour a change to summer time
// skips is written as the moment it reaches, and must still find that item.
TDateTime AsWritten(TDateTime value);
// The start an entry's item gets: an anniversary's falls in its base year,
// so that the desktop counts the years as the phone does (the phone holds
// its start no earlier than its lowest year).
TDateTime ItemStartOf(T7650CalendarBasicEntry &entry);
// The item's message class is `expected` (upper case), in any case.
bool IsMessageClass(const QString &messageClass, const char *expected);

// ---- what the user is told

// An item as the user is told of it: its subject and start.
QString ItemName(IDesktopCalendarItem &item);
// An entry as the user hears of it: its subject, and its start where it
// has one.
QString EntryName(T7650CalendarBasicEntry &entry);
// The line that names an item not taken over whole for the user, then why.
QString NotWholeLine(IDesktopCalendarItem &item, const QString &why);
// Tells `report` of `line`, when there is a `report`.
void ReportLine(const TDesktopCalendarErrorText &report, const QString &line);
// The line goes to the trace log under the exchange's name ("Calendar
// import", ...) and to `report`.
void TellLine(const QString &exchange, const QString &line, const TDesktopCalendarErrorText &report);
