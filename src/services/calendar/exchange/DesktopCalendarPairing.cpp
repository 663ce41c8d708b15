// Finding the user's desktop items by identity for an export: an entry
// finds its item by the UID it keeps (and a moved occurrence its line in its
// series' file); an item no entry is bound to is found by subject and start
// (subject alone for a task, the day for an all-day item) only where that
// names one item and one entry.
//
// Failures: none; an item that cannot be read pairs with nothing, and twins
// are left to the caller to tell.

#include "services/calendar/exchange/DesktopCalendarMerge.h"

#include "services/calendar/exchange/DesktopCalendarFields.h"

namespace {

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

} // namespace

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
    QSet<QString> folderUids;
    QSet<QString> whens;
    const int count = folder->Count();
    for (int k = 1; k <= count; ++k) {
        IDesktopCalendarItem *item = folder->Item(k);
        if (!item)
            continue;
        const QString uid = item->Uid();
        folderUids.insert(uid);
        if (const QString when = WhenKey(*item, tasks); !when.isEmpty())
            whens.insert(when);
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
    // An entry bound to an item the folder no longer holds, left unpaired,
    // beside an item that starts when it does.
    QSet<size_t> paired;
    for (const size_t at : std::as_const(pairing.EntryOfItem))
        paired.insert(at);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!wanted(list[i]) || taken.contains(i) || paired.contains(i) || pairing.Twins.contains(i)
            || pairing.Orphans.contains(i))
            continue;
        const QString &uid = list[i]->DesktopUid;
        if (uid.isEmpty() || folderUids.contains(uid))
            continue;
        if (const QString when = WhenKey(*list[i], tasks); !when.isEmpty() && whens.contains(when))
            pairing.LookAlikes.insert(i);
    }
    return pairing;
}

QString WhenKey(T7650CalendarBasicEntry &entry, bool tasks)
{
    if (!tasks)
        return QString::number(MinuteOf(ItemStartOf(entry)));
    auto *todo = dynamic_cast<T7650CalendarToDo *>(&entry);
    if (!todo || !todo->GetIsDated() || DateOfValue(todo->GetDueDate()) == 0)
        return QString();
    return DatePart(todo->GetDueDate()).toString(Qt::ISODate);
}

QString WhenKey(IDesktopCalendarItem &item, bool tasks)
{
    const QDateTime when = tasks ? item.DueDate() : item.Start();
    if (!when.isValid())
        return QString();
    return tasks ? when.date().toString(Qt::ISODate)
                 : QString::number(MinuteOf(TruncateToMinute(EncodeDateTime(when))));
}

void BindToItem(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, const IDesktopCalendarItem &item)
{
    const QString uid = item.Uid();
    if (uid.isEmpty() || entry.DesktopUid == uid)
        return;
    entry.DesktopUid = uid;
    calendar.SetLoadedFromDisk(false);
}
