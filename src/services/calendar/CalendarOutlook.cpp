// The exchange with the desktop's calendar and task list.

#include "services/calendar/CalendarOutlook.h"

#include "link/copies/EntryCopies.h"
#include "link/core/Guarded.h"
#include "link/core/SafeFileName.h"
#include "link/core/TraceLog.h"
#include "platform/DesktopCalendar.h"
#include "platform/FileBatch.h"
#include "services/calendar/CalendarEntryContent.h"
#include "services/calendar/CalendarKeyIndex.h"
#include "services/calendar/SymbianAgnTypes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace {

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

// An item as the user is told of it: its subject and start.
QString ItemName(IDesktopCalendarItem &item)
{
    const bool task = item.MessageClass().compare(QLatin1String("IPM.Task"), Qt::CaseInsensitive) == 0;
    const QDateTime start = task ? item.DueDate() : item.Start();
    const QString when = start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
    return when.isEmpty() ? QStringLiteral("\"%1\"").arg(item.Subject())
                          : QStringLiteral("\"%1\" (%2)").arg(item.Subject(), when);
}

// The line that names such an item for the user, then why.
QString NotWholeLine(IDesktopCalendarItem &item, const QString &why)
{
    return QStringLiteral("%1 could not be taken over whole: %2").arg(ItemName(item), why);
}

void NeedWhole(IDesktopCalendarItem &item)
{
    if (const QString why = item.UnmappedReason(); !why.isEmpty())
        throw EItemNotWhole(NotWholeLine(item, why).toStdString());
}

std::unique_ptr<IDesktopCalendarStore> OpenStore()
{
    return OpenDesktopCalendarStore([](const QString &name) { return IsSafeFileName(name); });
}

TDateTime ValueOf(const QDateTime &value, const char *member)
{
    if (!value.isValid())
        throw EItemUnreadable(std::string("The item has no ") + member);
    return EncodeDateTime(value.toLocalTime());
}

QDateTime DateTimeOf(TDateTime value)
{
    return DecodeDateTime(value);
}

int CountOf(IDesktopCalendarFolder *folder)
{
    return folder ? folder->Count() : 0;
}

// The first weekday bits of the desktop: 1 Monday ... 7 Sunday.
int DayBit(int weekday)
{
    static const int bits[] = {2, 4, 8, 16, 32, 64, 1};
    return weekday >= 1 && weekday <= 7 ? bits[weekday - 1] : 0;
}

// The files a folder passed over, each a line of the exchange's report
// (which the window shows the user) and of the trace log.
void ReportSkippedFiles(IDesktopCalendarFolder *folder, const TOutlookErrorText &report,
                        const QString &exchange = QStringLiteral("Calendar import"))
{
    if (!folder)
        return;
    for (const QString &line : folder->Problems()) {
        CallLogger.Log(QStringLiteral("%1: %2").arg(exchange, line));
        if (report)
            report(line);
    }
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
            NotWholeLine(item, QStringLiteral("no phone repeats every %1 years").arg(pattern.Interval)).toStdString());
}

// A pattern on the N-th of a set of weekdays that is neither one weekday
// nor every day: the phones repeat on the N-th of one weekday only.
void NeedOneWeekday(IDesktopCalendarItem &item, int mask, const char *unit)
{
    if (mask == 127 || OnlyWeekdayOf(mask))
        return;
    const QString why = mask == 62 || mask == 65
                            ? QStringLiteral("no phone repeats on the N-th working or weekend day of a %1")
                            : QStringLiteral("no phone repeats on the N-th of several weekdays of a %1");
    throw EItemNotWhole(NotWholeLine(item, why.arg(QLatin1String(unit))).toStdString());
}

T7650CalendarToDo &ToDoOf(T7650CalendarBasicEntry &entry)
{
    auto *todo = dynamic_cast<T7650CalendarToDo *>(&entry);
    if (!todo)
        throw EItemUnreadable("The entry is no to-do");
    return *todo;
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

bool IsUpper(const QString &messageClass, const char *expected)
{
    return messageClass.toUpper() == QLatin1String(expected);
}

// The entries bound to items of the desktop, by the items' UIDs.
using TEntriesByUid = QHash<QString, T7650CalendarBasicEntry *>;

TEntriesByUid EntriesByUid(TSymbianCalendar &calendar)
{
    TEntriesByUid byUid;
    for (int i = 0; i < calendar.GetCount(); ++i)
        if (T7650CalendarBasicEntry *entry = calendar.GetEntry(i); entry && !entry->DesktopUid.isEmpty())
            byUid.insert(entry->DesktopUid, entry);
    return byUid;
}

QByteArray EntryDigestOf(T7650CalendarBasicEntry &entry);
QByteArray ItemDigestOf(TSymbianCalendar &calendar, IDesktopCalendarItem &item);

// An item meeting the entry bound to it: the same rule as between the
// phone's copy and the computer's, with the item in the phone's place and
// the digests of the last exchange telling which side changed since. An
// entry never exchanged with its item (no digests yet) takes the item, as
// before the exchange kept them.
// The line that tells of an entry changed on both sides, with what settles it.
QString ChangedOnBothCalendarsLine(const QString &name)
{
    return QCoreApplication::translate("TCalendarEvents",
                                       "%1 was changed both here and in the desktop calendar since the last "
                                       "exchange; neither was written over. Compare the two: to keep one, delete "
                                       "the other and exchange again.")
        .arg(name);
}

TCopyOutcome ItemMeetsItsEntry(T7650CalendarBasicEntry &bound, const QByteArray &itemDigest)
{
    if (bound.DesktopItemDigest.isEmpty() || bound.DesktopDigest.isEmpty())
        return TCopyOutcome::TakeOther;
    TEntryCopies copies;
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    copies.PhoneChanged = itemDigest != bound.DesktopItemDigest;
    // An entry deleted here still comes back by its item, as the user
    // brings the item in again on purpose.
    copies.UserChanged = EntryDigestOf(bound) != bound.DesktopDigest;
    return ResolveCopies(copies);
}

// The duplicates step: a duplicate takes the new entry's values and comes
// back when it was deleted; the new one is dropped. The duplicate keeps its
// phone identity: the copy would carry none, and the next write would then
// make a second entry on the phone beside the one it still names. A
// duplicate that already says all the item says is left as it is, so that
// importing what was exported sends nothing to the phone again.
//
// The entry bound to the item's UID is the item's, whatever the item now
// says; the content is the match only where no entry is bound to the item,
// and never an entry bound to another item. The entry the item comes into
// keeps the item's UID (bookkeeping, no change). Returns that entry; null
// when the item is not taken in (the user is told why).
T7650CalendarBasicEntry *AddOrMerge(TSymbianCalendar &calendar, std::unique_ptr<T7650CalendarBasicEntry> entry,
                                    TEntriesByUid &byUid, IDesktopCalendarItem *item = nullptr,
                                    const TOutlookErrorText &report = {})
{
    const QString itemUid = entry->DesktopUid;
    QString uid = itemUid;
    T7650CalendarBasicEntry *duplicate = uid.isEmpty() ? nullptr : byUid.value(uid);
    if (duplicate && (duplicate->EntryClass() != entry->EntryClass()
                      || duplicate->GetEntryType() != entry->GetEntryType())) {
        // An item now of another kind than its entry: the entry cannot take
        // it over, and one UID bound to two entries would leave an export
        // to guess. The entry stays the item's; the new one comes unbound.
        if (item) {
            const QString line = NotWholeLine(*item, QStringLiteral("it is now of another kind than the entry it "
                                                                    "came in as before, and comes in as a new "
                                                                    "entry beside it"));
            CallLogger.Log(QStringLiteral("Calendar import: %1").arg(line));
            if (report)
                report(line);
        }
        duplicate = nullptr;
        uid.clear();
        entry->DesktopUid.clear();
    }
    // The entry bound to the item changed here since the last exchange:
    // an item unchanged since brings nothing, and one changed there too
    // leaves both as they are, told. Only an item changed there alone is
    // taken over the entry.
    if (duplicate) {
        // The item as every import reads it, whichever built the entry (the
        // to-do list's import leaves out what its phones cannot hold): the
        // digest the last exchange kept was made the same way.
        const QByteArray itemDigest = item ? ItemDigestOf(calendar, *item) : entry->ContentDigest();
        // Neither side changed since the last exchange: the item brings
        // nothing, however its form reads back (an anniversary's repeat,
        // say), and the entry stays as it is.
        if (!duplicate->DesktopItemDigest.isEmpty() && itemDigest == duplicate->DesktopItemDigest
            && EntryDigestOf(*duplicate) == duplicate->DesktopDigest) {
            calendar.RestoreEntry(duplicate);
            return duplicate;
        }
        const TCopyOutcome outcome = ItemMeetsItsEntry(*duplicate, itemDigest);
        if (outcome == TCopyOutcome::KeepBoth && item) {
            const QString line = ChangedOnBothCalendarsLine(ItemName(*item));
            CallLogger.Log(QStringLiteral("Calendar import: %1").arg(line));
            if (report)
                report(line);
        }
        if (outcome == TCopyOutcome::KeepOurs || outcome == TCopyOutcome::KeepBoth)
            return nullptr;
    }
    if (!duplicate) {
        calendar.FindDuplicate(entry.get(), &duplicate);
        // The same subject, place and start as the item another entry is
        // bound to: two items of the desktop alike. Neither takes the
        // other's entry, and a second one alike cannot be added; the user
        // hears of it.
        if (duplicate && !itemUid.isEmpty() && !duplicate->DesktopUid.isEmpty()
            && duplicate->DesktopUid != itemUid) {
            if (item) {
                const QString line = NotWholeLine(*item, QStringLiteral("another item of the desktop's calendar "
                                                                        "has the same subject, place and start, "
                                                                        "and came in before it"));
                CallLogger.Log(QStringLiteral("Calendar import: %1").arg(line));
                if (report)
                    report(line);
            }
            return nullptr;
        }
    }
    if (!duplicate) {
        T7650CalendarBasicEntry *added = calendar.AddEntry(std::move(entry));
        if (added && !uid.isEmpty())
            byUid.insert(uid, added);
        return added;
    }
    if (!uid.isEmpty() && duplicate->DesktopUid.isEmpty()) {
        duplicate->DesktopUid = uid;
        byUid.insert(uid, duplicate);
    }
    if (SameEntryContent(*duplicate, *entry)) {
        calendar.RestoreEntry(duplicate);
        return duplicate;
    }
    // The item's content only: what the entry agreed on with the phone
    // stays, so that the next read knows the phone's copy for the one the
    // user's change was made on.
    duplicate->AssignContent(entry.get());
    duplicate->SetChanged(true);
    calendar.RestoreEntry(duplicate);
    return duplicate;
}

// The kind an item names in its categories, as the export writes them;
// -1 for none.
int KindNamedByCategories(const QString &categories)
{
    for (const QString &category : categories.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (int kind = cekMeeting; kind <= cekAllDayEvent; ++kind)
            if (category.trimmed().compare(OutlookCategoriesOf(kind), Qt::CaseInsensitive) == 0)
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

    if (recurring) {
        const TDesktopRecurrencePattern pattern = item.GetRecurrencePattern();
        entry->IsRepeating = true;
        entry->RepeatForever = pattern.NoEndDate;
        // A repeat without an end gets the model's own "no end", also on a
        // reminder, whose end set above went into the same field.
        entry->RepEndDate =
            entry->RepeatForever ? kCalendarMaxDate : ValueOf(pattern.PatternEndDate, "end of its pattern");
        const int mask = pattern.DayOfWeekMask;
        switch (pattern.RecurrenceType) {
        case dtRecursDaily:
            entry->Recurrence = 1;
            entry->Interval = pattern.Interval;
            break;
        case dtRecursWeekly:
            entry->Recurrence = 2;
            if (pattern.Interval == 0) {
                // Every working day.
                entry->Interval = 1;
                for (int weekday = 1; weekday <= 5; ++weekday)
                    AddDay(*entry, [weekday](TRecDay &day) { day.SetDay(weekday); });
            } else {
                entry->Interval = pattern.Interval;
                for (int weekday = 1; weekday <= 7; ++weekday)
                    if (mask & DayBit(weekday))
                        AddDay(*entry, [weekday](TRecDay &day) { day.SetDay(weekday); });
            }
            break;
        case dtRecursMonthly:
            entry->Recurrence = 3;
            entry->Interval = pattern.Interval;
            for (const int dayNum : pattern.DaysOfMonth.isEmpty() ? QList<int>{pattern.DayOfMonth}
                                                                   : pattern.DaysOfMonth)
                AddDay(*entry, [dayNum](TRecDay &day) { day.SetDayNum(dayNum); });
            break;
        case dtRecursMonthNth:
            NeedOneWeekday(item, mask, "month");
            entry->Interval = pattern.Interval;
            if (mask == 127) {
                entry->Recurrence = 3;
                const int dayNum = pattern.Instance < 5 ? pattern.Instance : 31;
                AddDay(*entry, [dayNum](TRecDay &day) { day.SetDayNum(dayNum); });
            } else {
                entry->Recurrence = 4;
                AddNthDay(*entry, pattern, false);
            }
            break;
        case dtRecursYearly: {
            NeedEveryYear(item, pattern);
            // The phones repeat yearly on the start's own month and day.
            const QDate first = DatePart(entry->GetStartDate());
            if (pattern.MonthOfYear >= 1 && pattern.DayOfMonth >= 1
                && (pattern.MonthOfYear != first.month() || pattern.DayOfMonth != first.day()))
                throw EItemNotWhole(NotWholeLine(item, QStringLiteral("it repeats yearly on another day than the "
                                                                      "one it starts on"))
                                        .toStdString());
            entry->Recurrence = 5;
            entry->Interval = 1;
            break;
        }
        case dtRecursYearNth:
            NeedOneWeekday(item, mask, "year");
            NeedEveryYear(item, pattern);
            entry->Interval = 1;
            if (mask == 127) {
                entry->Recurrence = 5;
            } else {
                entry->Recurrence = 6;
                AddNthDay(*entry, pattern, true);
            }
            break;
        default:
            // A rule of another form would come in as the model's daily
            // repeat for ever.
            throw EItemNotWhole(
                NotWholeLine(item, QStringLiteral("its repeat rule has no form a phone holds")).toStdString());
        }
        for (const QDate &day : item.ExceptionDates())
            entry->Exceptions.AddUnique(qint32(EncodeDateTime(day, QTime(0, 0))));
        entry->HasExceptions = entry->HasExceptionDates();
    }

    entry->SetStorage(NowValue() > entry->GetEndDate() && !entry->GetRepeating() ? 1 : 0);

    if (reminderSet) {
        if (converted)
            entry->SetStartDate(DateOfValue(entry->GetStartDate())
                                + EncodeDateTime(QDate(1899, 12, 30), QTime(11, 0)));
        entry->SetHasAlarm(true);
        entry->SetAlarmDateTime(IncDateTimeMinutes(entry->GetStartDate(), -item.ReminderMinutesBeforeStart()));
    }
    return entry;
}

// One appointment item as a new entry; null when the item is skipped. An
// item that names the kind it went out as (an anniversary, a reminder, a day
// note ...) comes back as that kind where the phone has it and the kind
// holds the item's days, repeat and reminder; any other item takes the kind
// of its form.
std::unique_ptr<T7650CalendarBasicEntry> AppointmentEntry(TSymbianCalendar &calendar, IDesktopCalendarItem &item)
{
    if (!IsUpper(item.MessageClass(), "IPM.APPOINTMENT"))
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
    if (!IsUpper(item.MessageClass(), "IPM.TASK"))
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

// The entry's content as the exchange carries it: what the phone keeps,
// and the start its item gets (an anniversary's base year moves that).
QByteArray EntryDigestOf(T7650CalendarBasicEntry &entry)
{
    const QByteArray content = entry.ContentDigest() + '|' + QByteArray::number(MinuteOf(ItemStartOf(entry)));
    return QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex();
}

// The item's content as the import reads it; empty where the import would
// not take it.
QByteArray ItemDigestOf(TSymbianCalendar &calendar, IDesktopCalendarItem &item)
{
    try {
        const std::unique_ptr<T7650CalendarBasicEntry> held = IsUpper(item.MessageClass(), "IPM.TASK")
                                                                  ? TaskEntry(calendar, item)
                                                                  : AppointmentEntry(calendar, item);
        return held ? held->ContentDigest() : QByteArray();
    } catch (const std::exception &) {
        return {};
    }
}

// The entry and its item agree as they stand now: the next export tells by
// this which of them changed since. Bookkeeping, no change mark.
void RecordExchange(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item)
{
    const QByteArray mine = EntryDigestOf(entry);
    const QByteArray theirs = ItemDigestOf(calendar, item);
    if (entry.DesktopDigest == mine && entry.DesktopItemDigest == theirs)
        return;
    entry.DesktopDigest = mine;
    entry.DesktopItemDigest = theirs;
    calendar.SetLoadedFromDisk(false);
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

// The occurrences a repeating item's file moved on their own, each an entry
// of its own (the item's entry leaves their days out, as ExceptionDates
// has them); the user is told of each, as the phone holds no moved
// occurrence of a repeat. A cancelled one is only a day left out.
using TMovedOccurrences = std::vector<std::pair<std::unique_ptr<T7650CalendarBasicEntry>, IDesktopCalendarItem *>>;

TMovedOccurrences MovedOccurrenceEntries(TSymbianCalendar &calendar, IDesktopCalendarItem &item,
                                         const TOutlookErrorText &report)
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
            line = NotWholeLine(item, QStringLiteral("its occurrence of %1 was moved to %2 and comes in as an "
                                                     "entry of its own")
                                          .arg(day, DecodeDateTime(entry->GetStartDate())
                                                        .toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
            entries.emplace_back(std::move(entry), occurrence.Item);
        } catch (const EItemNotWhole &notWhole) {
            line = QString::fromStdString(notWhole.what());
        } catch (const std::exception &) {
            line = NotWholeLine(item, QStringLiteral("its occurrence of %1 was moved, and the moved one cannot be "
                                                     "read")
                                          .arg(day));
        }
        CallLogger.Log(QStringLiteral("Calendar import: %1").arg(line));
        if (report)
            report(line);
    }
    return entries;
}

// The duplicate search indexed for one import, so that thousands of items
// stay linear; the change reports stay on, as the windows follow an import
// entry by entry.
class TIndexedImport
{
public:
    explicit TIndexedImport(TSymbianCalendar &calendar)
        : WasOn(calendar.ControlsEnabled()), Loader(calendar, calendar.MatchPhoneIds)
    {
        if (WasOn)
            calendar.EnableControls();
    }

private:
    const bool WasOn;
    TCalendarFileLoader Loader;
};

// finish is called once however the export ends.
class TFinishOnExit
{
public:
    TFinishOnExit(TSymbianCalendar &calendar, const TOutlookEvent &finish) : Calendar(calendar), Finish(finish) {}
    ~TFinishOnExit()
    {
        if (Finish)
            Finish(&Calendar);
    }
    TFinishOnExit(const TFinishOnExit &) = delete;
    TFinishOnExit &operator=(const TFinishOnExit &) = delete;

private:
    TSymbianCalendar &Calendar;
    const TOutlookEvent &Finish;
};

void Report(const TOutlookErrorText &errorText, const QString &text)
{
    if (errorText)
        errorText(text);
}

// A matched item that its members cannot say whole keeps its file as it is;
// the user is told which, and the entry makes no second item beside it.
bool LeftAsItIs(IDesktopCalendarItem &item, const TOutlookErrorText &errorText)
{
    const QString why = item.UnmappedReason();
    if (why.isEmpty())
        return false;
    const QString line = NotWholeLine(item, why) + QStringLiteral("; its file was left as it is");
    CallLogger.Log(QStringLiteral("Calendar export: %1").arg(line));
    Report(errorText, line);
    return true;
}

// Saves a filled item and moves a new one outside the default folder; a
// move that fails leaves the item where it was saved.
bool SaveFilled(IDesktopCalendarItem &item, IDesktopCalendarFolder *folder, bool isNew, bool useDefault,
                const TOutlookErrorText &errorText)
{
    if (!item.Save()) {
        Report(errorText, item.ErrorString());
        return false;
    }
    if (isNew && !useDefault && folder)
        item.Move(*folder);
    return true;
}

// The files an export writes reach the disk together when it ends, on
// every way out; a failure then is told as a failed save is.
class TExportFiles
{
public:
    explicit TExportFiles(const TOutlookErrorText &errorText = {}) : errorText_(errorText) {}
    ~TExportFiles()
    {
        QString why;
        if (batch_.Commit(&why))
            return;
        const QString text = QStringLiteral("The calendar files could not be written: %1").arg(why);
        CallLogger.Log(text);
        Guarded("CalendarOutlook.Report", [&] { Report(errorText_, text); });
    }
    TExportFiles(const TExportFiles &) = delete;
    TExportFiles &operator=(const TExportFiles &) = delete;

private:
    const TOutlookErrorText errorText_;
    Zandrel::TFileBatch batch_;
};

} // namespace

namespace {

// The desktop folders an import opens read their files while its progress
// shows, and a cancel there ends the reading (a folder of thousands of files
// takes a while).
class TFolderReadProgress
{
public:
    TFolderReadProgress(IDesktopCalendarStore &store, const TOutlookProgress &progress) : Store(store)
    {
        if (progress)
            Store.SetReadProgress([&progress](int done, int total) {
                bool cancel = false;
                progress(total, done, 0, cancel);
                return !cancel;
            });
    }
    ~TFolderReadProgress() { Store.SetReadProgress({}); }
    TFolderReadProgress(const TFolderReadProgress &) = delete;
    TFolderReadProgress &operator=(const TFolderReadProgress &) = delete;

private:
    IDesktopCalendarStore &Store;
};

} // namespace

// ---- helpers

bool OpenOutlookFolder(IDesktopCalendarStore *store, int folderId, int itemType, bool useDefault,
                       IDesktopCalendarFolder *&folder)
{
    folder = nullptr;
    if (!store)
        return false;
    if (useDefault) {
        if (folderId == exFolderCalendar)
            folder = store->DefaultCalendarFolder();
        else if (folderId == exFolderTasks)
            folder = store->DefaultTaskFolder();
        return folder != nullptr;
    }
    IDesktopCalendarFolder *picked = store->PickFolder(itemType);
    if (!picked || picked->DefaultItemType() != itemType)
        return false;
    folder = picked;
    return true;
}

bool OpenOutlookCalendarFolder(IDesktopCalendarStore *store, bool useDefault, IDesktopCalendarFolder *&folder)
{
    return OpenOutlookFolder(store, exFolderCalendar, dtAppointmentItem, useDefault, folder);
}

bool OpenOutlookTaskFolder(IDesktopCalendarStore *store, bool useDefault, IDesktopCalendarFolder *&folder)
{
    return OpenOutlookFolder(store, exFolderTasks, dtTaskItem, useDefault, folder);
}

bool PickOutlookCalendarOrTaskFolder(IDesktopCalendarStore *store, IDesktopCalendarFolder *&calendarFolder,
                                     IDesktopCalendarFolder *&taskFolder)
{
    calendarFolder = nullptr;
    taskFolder = nullptr;
    IDesktopCalendarFolder *picked = store ? store->PickFolder(0) : nullptr;
    if (!picked)
        return false;
    if (picked->DefaultItemType() == dtAppointmentItem)
        calendarFolder = picked;
    else if (picked->DefaultItemType() == dtTaskItem)
        taskFolder = picked;
    return true;
}

bool GetOutlookExplorerSelection(IDesktopCalendarStore *store, IDesktopCalendarFolder *&selection)
{
    selection = store ? store->Selection() : nullptr;
    return selection != nullptr;
}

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

QString OutlookCategoriesOf(int kind)
{
    static const char *const names[] = {"Meetings", "Memos", "Anniversaries", "Appointments", "Reminders",
                                        "AllDayEvents"};
    return kind >= 0 && kind <= 5 ? QString::fromLatin1(names[kind]) : QString();
}

namespace {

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
        pattern.PatternEndDate = DateTimeOf(entry.RepEndDate);
    return pattern;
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

} // namespace

// ---- one item

bool FillOutlookAppointment(TSymbianCalendar &calendar, IDesktopCalendarItem &item, IDesktopCalendarFolder *folder,
                            bool isNew, bool useDefault, T7650CalendarBasicEntry *entry,
                            const TOutlookErrorText &errorText)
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
            item.SetStart(DateTimeOf(start));
            try {
                item.SetEnd(DateTimeOf(itemEnd));
            } catch (const std::exception &) {
                // the end alone may fail; the item keeps the one it has
            }
        }
        // The alarm as the item has it now, its times written: one tied
        // to the end is read from the end, and one after the start lies
        // after it.
        const TDateTime lead = entry->GetStartDate() - entry->GetAlarmDateTime();
        const qint32 minutesBefore = lead >= 0 ? WholeMinutesOf(lead) : -WholeMinutesOf(-lead);
        const bool sameAlarm =
            !isNew && item.ReminderSet() == entry->GetHasAlarm()
            && (!entry->GetHasAlarm() || item.ReminderMinutesBeforeStart() == minutesBefore
                || (sameTimes && held && held->GetHasAlarm()
                    && MinuteOf(held->GetAlarmDateTime()) == MinuteOf(entry->GetAlarmDateTime())));
        if (!sameAlarm) {
            if (entry->GetHasAlarm()) {
                item.SetReminderSet(true);
                item.SetReminderMinutesBeforeStart(minutesBefore);
            } else {
                item.SetReminderSet(false);
                item.SetReminderMinutesBeforeStart(0);
            }
        }
        if (!sameTimes)
            item.SetAllDayEvent(allDay);
        // The user's own categories stay; a new item, or one without any,
        // names the kind it went out as.
        if (isNew || (item.Categories().isEmpty() && (sameForm || !sameTimes)))
            item.SetCategories(OutlookCategoriesOf(kind));
        if (entry->GetRepeating()) {
            const bool sameRepeat = !isNew && item.IsRecurring() && held && SameRepeat(*held, *entry);
            if (!sameRepeat)
                item.SetRecurrencePattern(PatternOf(*entry, item.GetRecurrencePattern()));
            QList<QDate> exceptions;
            for (const qint32 day : entry->Exceptions.Values())
                exceptions.append(DatePart(day));
            if (isNew || !sameTimes || !SameDays(item.ExceptionDates(), exceptions))
                item.SetExceptionDates(exceptions);
        } else if (isNew || item.IsRecurring()) {
            item.ClearRecurrencePattern();
            item.SetExceptionDates({});
        }
        result = true;
    } catch (const std::exception &failure) {
        Report(errorText, QString::fromUtf8(failure.what()));
    }
    if (!result)
        return false;
    return SaveFilled(item, folder, isNew, useDefault, errorText);
}

bool FillOutlookTask(TSymbianCalendar &calendar, IDesktopCalendarItem &item, IDesktopCalendarFolder *folder,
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
            item.SetDueDate(dated ? DateTimeOf(todo.GetDueDate()) : QDateTime());
        // A priority outside the three the desktop has (a to-do made here
        // without one) is the nearest of them, not the end of the filling.
        const int importance = qBound(0, 3 - todo.GetPriority(), 2);
        if (isNew || item.Importance() != importance)
            item.SetImportance(importance);
        // A to-do's alarm goes out from every phone that has one; only the
        // phones whose to-dos hold alarms take a reminder away, so that
        // another phone leaves the item's own as it is.
        if (todo.GetHasAlarm()) {
            const QDateTime at = DateTimeOf(todo.GetAlarmDateTime());
            const QDateTime was = item.ReminderTime();
            if (isNew || !item.ReminderSet() || !was.isValid()
                || MinuteOf(TruncateToMinute(EncodeDateTime(was))) != MinuteOf(AsWritten(todo.GetAlarmDateTime()))) {
                item.SetReminderSet(true);
                item.SetReminderTime(at);
            }
        } else if ((calendar.ModelIsUIQ || calendar.ModelIsSymbian9) && (isNew || item.ReminderSet())) {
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

// ---- import of appointments and tasks

qint32 ImportOutlookCalendar(TSymbianCalendar &calendar, IDesktopCalendarStore *store, quint8 mode, bool withTasks,
                             const TOutlookEvent &start, const TOutlookProgress &progress,
                             const TOutlookEvent &finish, const TOutlookErrorText &report)
{
    if (!store)
        return exNoCalendarStore;
    // Whichever way the import is reached, an item equal to an entry of the
    // phone is that entry: the copy carries no phone identity.
    const TMatchPhoneIdsOff off(calendar);
    const TFolderReadProgress reading(*store, progress);
    IDesktopCalendarFolder *calendarSource = nullptr;
    IDesktopCalendarFolder *taskSource = nullptr;
    bool firstStep = false;
    bool taskStep = false;
    switch (mode) {
    case exCalendarDefault:
        firstStep = OpenOutlookCalendarFolder(store, true, calendarSource);
        if (withTasks)
            taskStep = OpenOutlookTaskFolder(store, true, taskSource);
        break;
    case exCalendarPicked:
        firstStep = withTasks ? PickOutlookCalendarOrTaskFolder(store, calendarSource, taskSource)
                              : OpenOutlookCalendarFolder(store, false, calendarSource);
        break;
    case exCalendarSelection: {
        IDesktopCalendarFolder *selection = nullptr;
        firstStep = GetOutlookExplorerSelection(store, selection);
        if (firstStep && !withTasks) {
            calendarSource = selection;
        } else if (firstStep && selection->Count() > 0) {
            // The first item's kind decides for the whole selection.
            const QString messageClass = selection->Item(1)->MessageClass();
            if (IsUpper(messageClass, "IPM.TASK"))
                taskSource = selection;
            else if (IsUpper(messageClass, "IPM.APPOINTMENT"))
                calendarSource = selection;
        }
        break;
    }
    default:
        return exNoCalendarFolder;
    }
    if (!withTasks ? !firstStep : (!firstStep && !taskStep))
        return exNoCalendarFolder;
    ReportSkippedFiles(calendarSource, report);
    if (taskSource != calendarSource)
        ReportSkippedFiles(taskSource, report);

    if (start)
        start(&calendar);
    const TIndexedImport indexed(calendar);
    TEntriesByUid byUid = EntriesByUid(calendar);
    const int count1 = CountOf(calendarSource);
    const int count2 = CountOf(taskSource);
    const int total = count1 + count2;
    int added = 0;
    bool cancel = false;
    const auto pass = [&](IDesktopCalendarFolder *source, int count, bool tasks) {
        for (int i = 1; i <= count && !cancel; ++i) {
            if (progress)
                progress(total, added + 1, added, cancel);
            try {
                IDesktopCalendarItem *item = source->Item(i);
                if (!item)
                    throw EItemUnreadable("The item cannot be read");
                std::unique_ptr<T7650CalendarBasicEntry> entry =
                    tasks ? TaskEntry(calendar, *item) : AppointmentEntry(calendar, *item);
                if (entry) {
                    entry->DesktopUid = item->Uid();
                    TMovedOccurrences moved;
                    if (!tasks && entry->GetRepeating())
                        moved = MovedOccurrenceEntries(calendar, *item, report);
                    if (T7650CalendarBasicEntry *into = AddOrMerge(calendar, std::move(entry), byUid, item, report)) {
                        ++added;
                        RecordExchange(calendar, *into, *item);
                    }
                    // Counted with their item: the count is of the items
                    // taken in.
                    for (auto &[occurrence, occurrenceItem] : moved)
                        if (T7650CalendarBasicEntry *into =
                                AddOrMerge(calendar, std::move(occurrence), byUid, occurrenceItem, report))
                            RecordExchange(calendar, *into, *occurrenceItem);
                }
            } catch (const EItemNotWhole &notWhole) {
                const QString line = QString::fromStdString(notWhole.what());
                CallLogger.Log(QStringLiteral("Calendar import: %1").arg(line));
                Report(report, line);
            } catch (const std::exception &) {
                // the item is passed over and not counted
            }
        }
    };
    pass(calendarSource, count1, false);
    if (!cancel)
        pass(taskSource, count2, true);
    if (finish)
        finish(&calendar);
    if (added > 0)
        calendar.SetLoadedFromDisk(false);
    return added;
}

qint32 ImportOutlookCalendar(TSymbianCalendar &calendar, quint8 mode, bool withTasks, const TOutlookEvent &start,
                             const TOutlookProgress &progress, const TOutlookEvent &finish,
                             const TOutlookErrorText &report)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenStore();
    return ImportOutlookCalendar(calendar, store.get(), mode, withTasks, start, progress, finish, report);
}

qint32 ImportOutlookCalendarDefault(TSymbianCalendar &calendar, bool withTasks, const TOutlookEvent &start,
                                    const TOutlookProgress &progress, const TOutlookEvent &finish,
                                    const TOutlookErrorText &report)
{
    return ImportOutlookCalendar(calendar, exCalendarDefault, withTasks, start, progress, finish, report);
}

qint32 ImportOutlookCalendarFromFolder(TSymbianCalendar &calendar, bool withTasks, const TOutlookEvent &start,
                                       const TOutlookProgress &progress, const TOutlookEvent &finish,
                                       const TOutlookErrorText &report)
{
    return ImportOutlookCalendar(calendar, exCalendarPicked, withTasks, start, progress, finish, report);
}

qint32 ImportOutlookCalendarSelected(TSymbianCalendar &calendar, bool withTasks, const TOutlookEvent &start,
                                     const TOutlookProgress &progress, const TOutlookEvent &finish,
                                     const TOutlookErrorText &report)
{
    return ImportOutlookCalendar(calendar, exCalendarSelection, withTasks, start, progress, finish, report);
}

QString PassedOverFilesText(const QStringList &lines)
{
    constexpr qsizetype shown = 10;
    QStringList text = lines.first(qMin(lines.size(), shown));
    if (lines.size() > shown)
        text << QStringLiteral("... and %1 more").arg(lines.size() - shown);
    return text.join(u'\n');
}

namespace {

// Which entry of an export's list each item of a folder stands for. An
// entry finds its item by the UID it keeps; an item whose UID no entry of
// the calendar keeps may still be found by its content (subject and
// start; subject alone for a task), and only where that names one item
// and one entry: twins on either side are told, not mixed, and make no
// new item beside the one that may be theirs.
struct TPairing
{
    QHash<int, size_t> EntryOfItem; // item index (from 1) to list position
    QSet<size_t> Twins;             // list positions left alone
    // A moved occurrence inside a series' file, to its entry's position.
    QHash<IDesktopCalendarItem *, size_t> EntryOfOccurrence;
    // Entries of moved occurrences whose series is no longer there: the
    // user's calendar dropped them, and no export makes them again.
    QSet<size_t> Orphans;
};

QString DayKey(const QString &subject, const QDate &day)
{
    return QStringLiteral("D|%1|%2").arg(day.toString(Qt::ISODate), subject);
}

QString MinuteKey(const QString &subject, qint64 minute)
{
    return QStringLiteral("M|%1|%2").arg(minute).arg(subject);
}

// An all-day item a phone without untimed repeats or reminders holds as a
// timed entry over its days (from 00:01, or 11:00 with a reminder, to
// 23:59): it is still that item's day.
bool IsConvertedShape(T7650CalendarBasicEntry &entry)
{
    if (!entry.IsTimed())
        return false;
    const QTime start = DecodeDateTime(entry.GetStartDate()).time();
    const QTime end = DecodeDateTime(entry.GetEndDate()).time();
    return end == QTime(23, 59) && (start == QTime(0, 1) || start == QTime(11, 0));
}

QStringList EntryKeys(T7650CalendarBasicEntry &entry, bool tasks)
{
    if (tasks)
        return {entry.GetText()};
    const TDateTime start = ItemStartOf(entry);
    QStringList keys{MinuteKey(entry.GetText(), MinuteOf(start))};
    const int kind = entry.GetEntryKind();
    if (!entry.IsTimed() || kind == 1 || kind == 2 || kind == 5 || IsConvertedShape(entry))
        keys << DayKey(entry.GetText(), DatePart(start));
    return keys;
}

QStringList ItemKeys(IDesktopCalendarItem &item, bool tasks)
{
    if (tasks)
        return {item.Subject()};
    const QDateTime start = item.Start();
    if (!start.isValid())
        return {};
    QStringList keys{MinuteKey(item.Subject(), MinuteOf(TruncateToMinute(EncodeDateTime(start))))};
    if (item.AllDayEvent())
        keys << DayKey(item.Subject(), start.date());
    return keys;
}

TPairing PairItems(TSymbianCalendar &calendar, IDesktopCalendarFolder *folder,
                   const std::vector<T7650CalendarBasicEntry *> &list, bool tasks)
{
    TPairing pairing;
    if (!folder)
        return pairing;
    const auto wanted = [tasks](T7650CalendarBasicEntry *entry) {
        return entry && (tasks ? entry->GetEntryKind() == 6 : entry->GetEntryKind() < 6);
    };
    QSet<QString> bound;
    for (int i = 0; i < calendar.GetCount(); ++i)
        if (T7650CalendarBasicEntry *entry = calendar.GetEntry(i); entry && !entry->DesktopUid.isEmpty())
            bound.insert(entry->DesktopUid);
    QHash<QString, size_t> byUid;
    for (size_t i = 0; i < list.size(); ++i)
        if (wanted(list[i]) && !list[i]->DesktopUid.isEmpty() && !byUid.contains(list[i]->DesktopUid))
            byUid.insert(list[i]->DesktopUid, i);

    QSet<size_t> taken;
    QHash<QString, QList<int>> itemsByKey;
    QHash<int, QStringList> keysOfItem;
    const int count = folder->Count();
    for (int k = 1; k <= count; ++k) {
        IDesktopCalendarItem *item = folder->Item(k);
        if (!item)
            continue;
        const QString uid = item->Uid();
        if (!uid.isEmpty())
            for (const TDesktopOccurrence &occurrence : item->ChangedOccurrences()) {
                const auto found = byUid.constFind(OccurrenceUid(uid, occurrence.Day));
                if (occurrence.Item && found != byUid.cend() && !taken.contains(*found)) {
                    pairing.EntryOfOccurrence.insert(occurrence.Item, *found);
                    taken.insert(*found);
                }
            }
        if (const auto found = byUid.constFind(uid); !uid.isEmpty() && found != byUid.cend()) {
            if (!taken.contains(*found)) {
                pairing.EntryOfItem.insert(k, *found);
                taken.insert(*found);
            }
            continue;
        }
        if (!uid.isEmpty() && bound.contains(uid))
            continue; // another entry's item
        keysOfItem.insert(k, ItemKeys(*item, tasks));
        for (const QString &key : keysOfItem.value(k))
            itemsByKey[key].append(k);
    }
    QHash<QString, QList<size_t>> entriesByKey;
    QHash<size_t, QStringList> keysOfEntry;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!wanted(list[i]) || taken.contains(i))
            continue;
        if (IsOccurrenceUid(list[i]->DesktopUid)) {
            pairing.Orphans.insert(i);
            continue;
        }
        keysOfEntry.insert(i, EntryKeys(*list[i], tasks));
        for (const QString &key : keysOfEntry.value(i))
            entriesByKey[key].append(i);
    }
    for (auto it = keysOfItem.cbegin(); it != keysOfItem.cend(); ++it) {
        QSet<size_t> entries;
        for (const QString &key : it.value())
            for (const size_t at : entriesByKey.value(key))
                entries.insert(at);
        if (entries.isEmpty())
            continue;
        QSet<int> items;
        for (const size_t at : entries)
            for (const QString &key : keysOfEntry.value(at))
                for (const int k : itemsByKey.value(key))
                    items.insert(k);
        if (entries.size() == 1 && items.size() == 1) {
            pairing.EntryOfItem.insert(it.key(), *entries.begin());
            continue;
        }
        pairing.Twins.unite(entries);
    }
    for (auto it = pairing.EntryOfItem.cbegin(); it != pairing.EntryOfItem.cend(); ++it)
        pairing.Twins.remove(it.value());
    return pairing;
}

// The user hears of an entry an export left alone for its twins.
// An entry as the user hears of it: its subject, and its start where it
// has one.
QString EntryName(T7650CalendarBasicEntry &entry)
{
    return entry.GetEntryKind() == 6
               ? QStringLiteral("\"%1\"").arg(entry.GetText())
               : QStringLiteral("\"%1\" (%2)").arg(entry.GetText(), DecodeDateTime(ItemStartOf(entry))
                                                                      .toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void ReportTwin(T7650CalendarBasicEntry &entry, const TOutlookErrorText &errorText)
{
    const QString name = EntryName(entry);
    const QString line = QStringLiteral("%1 was not exported: more than one item or entry of that subject and time "
                                        "could be its own, and none was chosen")
                             .arg(name);
    CallLogger.Log(QStringLiteral("Calendar export: %1").arg(line));
    Report(errorText, line);
}

// The user hears of a moved occurrence an export did not make again.
void ReportOrphan(T7650CalendarBasicEntry &entry, const TOutlookErrorText &errorText)
{
    const QString line =
        QStringLiteral("\"%1\" (%2) was not exported: it is a moved occurrence of a repeating item that is no longer "
                       "in the calendar folder")
            .arg(entry.GetText(), DecodeDateTime(ItemStartOf(entry)).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    CallLogger.Log(QStringLiteral("Calendar export: %1").arg(line));
    Report(errorText, line);
}

// An entry keeps the UID of the item it went into; keeping it is no edit.
void Bind(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, const IDesktopCalendarItem &item)
{
    const QString uid = item.Uid();
    if (uid.isEmpty() || entry.DesktopUid == uid)
        return;
    entry.DesktopUid = uid;
    calendar.SetLoadedFromDisk(false);
}

// An export writes an entry into its item only where the entry changed
// since the last exchange and the item did not: a change made in the
// desktop alone stays there for the import to take, and a change on both
// sides keeps both and is told. An entry never exchanged with its item
// counts as changed.
bool EntryWins(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item,
               const TOutlookErrorText &errorText)
{
    TEntryCopies copies;
    copies.BoundToPhone = true;
    copies.OnPhone = true;
    copies.ReadWhole = true;
    copies.UserChanged = entry.DesktopDigest.isEmpty() || EntryDigestOf(entry) != entry.DesktopDigest;
    copies.PhoneChanged =
        !entry.DesktopItemDigest.isEmpty() && ItemDigestOf(calendar, item) != entry.DesktopItemDigest;
    const TCopyOutcome outcome = ResolveCopies(copies);
    if (outcome == TCopyOutcome::KeepBoth) {
        const QString line = ChangedOnBothCalendarsLine(EntryName(entry));
        CallLogger.Log(QStringLiteral("Calendar export: %1").arg(line));
        Report(errorText, line);
    }
    return outcome == TCopyOutcome::KeepOurs;
}

} // namespace

// ---- export of entries

qint32 ExportOutlookCalendar(TSymbianCalendar &calendar, IDesktopCalendarStore *store,
                             const QList<T7650CalendarBasicEntry *> &entries, quint8 mode,
                             const TOutlookEvent &start, const TOutlookProgress &creating,
                             const TOutlookProgress &matching, const TOutlookEvent &finish, bool withTasks,
                             const TOutlookErrorText &errorText)
{
    if (!store)
        return exNoCalendarStore;
    IDesktopCalendarFolder *calendarFolder = nullptr;
    IDesktopCalendarFolder *taskFolder = nullptr;
    const bool useDefault = mode == exCalendarDefault;
    if (mode == exCalendarDefault) {
        OpenOutlookCalendarFolder(store, true, calendarFolder);
        if (withTasks)
            OpenOutlookTaskFolder(store, true, taskFolder);
    } else if (mode == exCalendarPicked) {
        if (withTasks)
            PickOutlookCalendarOrTaskFolder(store, calendarFolder, taskFolder);
        else
            OpenOutlookCalendarFolder(store, false, calendarFolder);
    }
    if (!calendarFolder && !taskFolder)
        return exNoCalendarFolder;

    // An entry whose item sits in a file passed over goes to a new file
    // beside it: the user hears of that file.
    ReportSkippedFiles(calendarFolder, errorText, QStringLiteral("Calendar export"));
    if (taskFolder != calendarFolder)
        ReportSkippedFiles(taskFolder, errorText, QStringLiteral("Calendar export"));
    if (start)
        start(&calendar);
    const TFinishOnExit finishOnExit(calendar, finish);
    const TExportFiles files(errorText);

    // The list; a slot set to null has left it.
    std::vector<T7650CalendarBasicEntry *> list;
    const auto take = [&list, withTasks](T7650CalendarBasicEntry *entry) {
        if (entry && (withTasks || entry->GetEntryKind() < 6))
            list.push_back(entry);
    };
    if (!entries.isEmpty()) {
        for (T7650CalendarBasicEntry *entry : entries)
            take(entry);
    } else {
        for (int i = 0; i < calendar.GetCount(); ++i)
            if (T7650CalendarBasicEntry *entry = calendar.GetEntry(i); entry && !entry->Deleted)
                take(entry);
    }
    if (list.empty())
        return exNoCalendarFolder;

    const TPairing appointments = PairItems(calendar, calendarFolder, list, false);
    const TPairing tasks = PairItems(calendar, taskFolder, list, true);
    const auto pairedWith = [&list](const TPairing &pairing, int k) -> T7650CalendarBasicEntry * {
        const auto found = pairing.EntryOfItem.constFind(k);
        if (found == pairing.EntryOfItem.cend())
            return nullptr;
        T7650CalendarBasicEntry *entry = list[*found];
        list[*found] = nullptr;
        return entry;
    };

    const int count1 = CountOf(calendarFolder);
    const int count2 = CountOf(taskFolder);
    const int total = count1 + count2;
    int index = 1;
    int exported = 0;
    int handled = 0;
    bool cancel = false;
    for (int k = 1; k <= count1 && !cancel; ++k) {
        if (matching)
            matching(total, index, exported, cancel);
        if (cancel)
            break;
        IDesktopCalendarItem *item = calendarFolder->Item(k);
        if (T7650CalendarBasicEntry *entry = item ? pairedWith(appointments, k) : nullptr) {
            ++handled;
            Bind(calendar, *entry, *item);
            if (!LeftAsItIs(*item, errorText) && EntryWins(calendar, *entry, *item, errorText)
                && FillOutlookAppointment(calendar, *item, calendarFolder, false, useDefault, entry, errorText)) {
                ++exported;
                RecordExchange(calendar, *entry, *item);
            }
        }
        // The occurrences the series' file moved go back into their own
        // lines of that file.
        for (const TDesktopOccurrence &occurrence : item ? item->ChangedOccurrences() : QList<TDesktopOccurrence>()) {
            const auto found = appointments.EntryOfOccurrence.constFind(occurrence.Item);
            if (found == appointments.EntryOfOccurrence.cend() || !list[*found])
                continue;
            T7650CalendarBasicEntry *entry = list[*found];
            list[*found] = nullptr;
            ++handled;
            if (!LeftAsItIs(*occurrence.Item, errorText) && EntryWins(calendar, *entry, *occurrence.Item, errorText)
                && FillOutlookAppointment(calendar, *occurrence.Item, calendarFolder, false, useDefault, entry,
                                          errorText)) {
                ++exported;
                RecordExchange(calendar, *entry, *occurrence.Item);
            }
        }
        ++index;
    }
    for (int k = 1; k <= count2 && !cancel; ++k) {
        if (matching)
            matching(total, index, exported, cancel);
        if (cancel)
            break;
        IDesktopCalendarItem *item = taskFolder->Item(k);
        if (T7650CalendarBasicEntry *entry = item ? pairedWith(tasks, k) : nullptr) {
            ++handled;
            Bind(calendar, *entry, *item);
            if (!LeftAsItIs(*item, errorText) && EntryWins(calendar, *entry, *item, errorText)
                && FillOutlookTask(calendar, *item, taskFolder, false, useDefault, entry)) {
                ++exported;
                RecordExchange(calendar, *entry, *item);
            }
        }
        ++index;
    }
    if (cancel)
        return exNoCalendarFolder;

    const qint32 length = qint32(list.size());
    for (size_t at = 0; at < list.size(); ++at) {
        T7650CalendarBasicEntry *entry = list[at];
        if (!entry)
            continue;
        ++handled;
        if (creating)
            creating(length, handled, exported, cancel);
        if (cancel)
            break;
        const int kind = entry->GetEntryKind();
        if ((kind < 6 ? appointments : tasks).Twins.contains(at)) {
            ReportTwin(*entry, errorText);
            continue;
        }
        if ((kind < 6 ? appointments : tasks).Orphans.contains(at)) {
            ReportOrphan(*entry, errorText);
            continue;
        }
        bool written = true;
        std::unique_ptr<IDesktopCalendarItem> item;
        if (kind < 6 && calendarFolder) {
            if ((item = store->CreateItem(dtAppointmentItem)))
                written = FillOutlookAppointment(calendar, *item, calendarFolder, true, useDefault, entry, errorText);
        } else if (kind == 6 && taskFolder) {
            if ((item = store->CreateItem(dtTaskItem)))
                written = FillOutlookTask(calendar, *item, taskFolder, true, useDefault, entry);
        }
        if (item && written) {
            Bind(calendar, *entry, *item);
            RecordExchange(calendar, *entry, *item);
        }
        // A new item that could not be written is no exported item.
        if (written)
            ++exported;
    }
    return exported;
}

qint32 ExportOutlookCalendar(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries,
                             quint8 mode, const TOutlookEvent &start, const TOutlookProgress &creating,
                             const TOutlookProgress &matching, const TOutlookEvent &finish, bool withTasks,
                             const TOutlookErrorText &errorText)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenStore();
    return ExportOutlookCalendar(calendar, store.get(), entries, mode, start, creating, matching, finish, withTasks,
                                 errorText);
}

qint32 ExportOutlookCalendarDefault(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries,
                                    bool withTasks, const TOutlookEvent &start, const TOutlookProgress &creating,
                                    const TOutlookProgress &matching, const TOutlookEvent &finish,
                                    const TOutlookErrorText &errorText)
{
    return ExportOutlookCalendar(calendar, entries, exCalendarDefault, start, creating, matching, finish, withTasks,
                                 errorText);
}

qint32 ExportOutlookCalendarToFolder(TSymbianCalendar &calendar, const QList<T7650CalendarBasicEntry *> &entries,
                                     bool withTasks, const TOutlookEvent &start, const TOutlookProgress &creating,
                                     const TOutlookProgress &matching, const TOutlookEvent &finish,
                                     const TOutlookErrorText &errorText)
{
    return ExportOutlookCalendar(calendar, entries, exCalendarPicked, start, creating, matching, finish, withTasks,
                                 errorText);
}

// ---- import of tasks

qint32 ImportOutlookTasks(TSymbianCalendar &calendar, IDesktopCalendarStore *store, quint8 mode,
                          const TOutlookProgress &progress, const TOutlookErrorText &report)
{
    if (!store)
        return exNoCalendarStore;
    const TFolderReadProgress reading(*store, progress);
    IDesktopCalendarFolder *source = nullptr;
    bool found = false;
    if (mode == exCalendarDefault || mode == exCalendarPicked)
        found = OpenOutlookTaskFolder(store, mode == exCalendarDefault, source);
    else if (mode == exCalendarSelection)
        found = GetOutlookExplorerSelection(store, source);
    if (!found)
        return exNoCalendarFolder;
    ReportSkippedFiles(source, report);

    const TIndexedImport indexed(calendar);
    TEntriesByUid byUid = EntriesByUid(calendar);
    const int count = source->Count();
    int added = 0;
    bool cancel = false;
    for (int i = 1; i <= count; ++i) {
        if (progress)
            progress(count, i, added, cancel);
        IDesktopCalendarItem *item = source->Item(i);
        if (!item)
            break; // an item that cannot be read ends the import
        if (const QString why = item->UnmappedReason(); !why.isEmpty()) {
            const QString line = NotWholeLine(*item, why);
            CallLogger.Log(QStringLiteral("Task import: %1").arg(line));
            Report(report, line);
            if (cancel)
                break;
            continue;
        }
        std::unique_ptr<T7650CalendarBasicEntry> entry = calendar.CreateEntryByKind(6);
        try {
            T7650CalendarToDo &todo = ToDoOf(*entry);
            todo.SetStorage(1);
            todo.SetText(item->Subject());
            todo.SetCrossedOut(item->Complete());
            todo.SetPriority(3 - item->Importance());
            if (item->DueDate().isValid())
                todo.SetDueDate(ValueOf(item->DueDate(), "due date"));
            if ((calendar.ModelIsUIQ || calendar.ModelIsSymbian9) && item->ReminderSet()) {
                todo.SetHasAlarm(true);
                todo.SetAlarmDateTime(ValueOf(item->ReminderTime(), "reminder time"));
            }
        } catch (const std::exception &) {
            // a to-do filled in part still comes in
        }
        // The task comes into the entry bound to it, as on the whole import.
        entry->DesktopUid = item->Uid();
        // Counted only when taken in: a task left as it is for the user's
        // change here was not imported.
        if (T7650CalendarBasicEntry *into = AddOrMerge(calendar, std::move(entry), byUid, item, report)) {
            RecordExchange(calendar, *into, *item);
            ++added;
        }
        if (cancel)
            break;
    }
    return added;
}

qint32 ImportOutlookTasks(TSymbianCalendar &calendar, quint8 mode, const TOutlookProgress &progress,
                          const TOutlookErrorText &report)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenStore();
    return ImportOutlookTasks(calendar, store.get(), mode, progress, report);
}

qint32 ImportOutlookTasksDefault(TSymbianCalendar &calendar, const TOutlookProgress &progress)
{
    return ImportOutlookTasks(calendar, exCalendarDefault, progress);
}

qint32 ImportOutlookTasksFromFolder(TSymbianCalendar &calendar, const TOutlookProgress &progress)
{
    return ImportOutlookTasks(calendar, exCalendarPicked, progress);
}

qint32 ImportOutlookTasksSelected(TSymbianCalendar &calendar, const TOutlookProgress &progress)
{
    return ImportOutlookTasks(calendar, exCalendarSelection, progress);
}

// ---- export of to-dos

qint32 ExportOutlookTasks(TSymbianCalendar &calendar, IDesktopCalendarStore *store,
                          QList<T7650CalendarBasicEntry *> &list, quint8 mode, const TOutlookProgress &creating,
                          const TOutlookProgress &matching, const TOutlookErrorText &errorText)
{
    if (!store)
        return exNoCalendarStore;
    IDesktopCalendarFolder *folder = nullptr;
    if ((mode != exCalendarDefault && mode != exCalendarPicked)
        || !OpenOutlookTaskFolder(store, mode == exCalendarDefault, folder))
        return exNoCalendarFolder;
    const bool useDefault = mode == exCalendarDefault;
    ReportSkippedFiles(folder, errorText, QStringLiteral("Task export"));
    const TExportFiles files(errorText);

    const qint32 n = qint32(list.size());
    const int count = folder->Count();
    int exported = 0;
    int handled = 0;
    bool cancel = false;

    std::vector<T7650CalendarBasicEntry *> slots(list.begin(), list.end());
    const TPairing pairing = PairItems(calendar, folder, slots, true);
    const auto keepRest = [&list, &slots] {
        list.clear();
        for (T7650CalendarBasicEntry *entry : slots)
            if (entry)
                list.append(entry);
    };
    for (int k = 1; k <= count; ++k) {
        if (matching)
            matching(count, k, exported, cancel);
        if (cancel) {
            keepRest();
            return exNoCalendarFolder;
        }
        IDesktopCalendarItem *item = folder->Item(k);
        const auto found = pairing.EntryOfItem.constFind(k);
        if (!item || found == pairing.EntryOfItem.cend())
            continue;
        T7650CalendarBasicEntry *entry = slots[*found];
        slots[*found] = nullptr;
        if (!entry)
            continue;
        ++handled;
        Bind(calendar, *entry, *item);
        if (!LeftAsItIs(*item, errorText) && EntryWins(calendar, *entry, *item, errorText)
            && FillOutlookTask(calendar, *item, folder, false, useDefault, entry)) {
            ++exported;
            RecordExchange(calendar, *entry, *item);
        }
    }
    // Twins stay in the list, unwritten.
    QSet<T7650CalendarBasicEntry *> twins;
    for (const size_t at : pairing.Twins)
        if (slots[at])
            twins.insert(slots[at]);
    keepRest();

    for (T7650CalendarBasicEntry *entry : std::as_const(list)) {
        ++handled;
        if (creating)
            creating(n, handled, exported, cancel);
        if (cancel)
            break;
        if (twins.contains(entry)) {
            ReportTwin(*entry, errorText);
            continue;
        }
        bool written = true;
        std::unique_ptr<IDesktopCalendarItem> item = store->CreateItem(dtTaskItem);
        if (item)
            written = FillOutlookTask(calendar, *item, folder, true, useDefault, entry);
        if (item && written) {
            Bind(calendar, *entry, *item);
            RecordExchange(calendar, *entry, *item);
        }
        if (written)
            ++exported;
    }
    return exported;
}

qint32 ExportOutlookTasks(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list, quint8 mode,
                          const TOutlookProgress &creating, const TOutlookProgress &matching,
                          const TOutlookErrorText &errorText)
{
    const std::unique_ptr<IDesktopCalendarStore> store = OpenStore();
    return ExportOutlookTasks(calendar, store.get(), list, mode, creating, matching, errorText);
}

qint32 ExportOutlookTasksDefault(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list,
                                 const TOutlookProgress &creating, const TOutlookProgress &matching)
{
    return ExportOutlookTasks(calendar, list, exCalendarDefault, creating, matching);
}

qint32 ExportOutlookTasksToFolder(TSymbianCalendar &calendar, QList<T7650CalendarBasicEntry *> &list,
                                  const TOutlookProgress &creating, const TOutlookProgress &matching)
{
    return ExportOutlookTasks(calendar, list, exCalendarPicked, creating, matching);
}
