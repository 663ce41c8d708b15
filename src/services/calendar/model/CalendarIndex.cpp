/*
 * Keeps a row of day items, one per consecutive day, so that the entries of a day are found by
 * position instead of by asking each repeat rule again. MoveTo sets the range and has Rebuild fill
 * it from the calendar; ItemOf then turns a date into an offset from RangeStart. The links are
 * bare pointers, so Forget or ForgetAll must run before an entry they point at is destroyed.
 */
#include "services/calendar/model/CalendarIndex.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"

#include <algorithm>
#include <cmath>

namespace {

// The range shown around a day: a month before it, the rest of a year after.
constexpr int kDaysBefore = 30;
constexpr int kDaysAfter = 355;

} // namespace

int TIndexItem::AddEntry(T7650CalendarBasicEntry *entry)
{
    if (HasEntry(entry))
        return -1;
    Links.push_back(std::make_unique<TIndexLink>(entry));
    return int(Links.size()) - 1;
}

bool TIndexItem::HasEntry(const T7650CalendarBasicEntry *entry) const
{
    return std::any_of(Links.begin(), Links.end(), [entry](const auto &link) { return link->Entry == entry; });
}

T7650CalendarBasicEntry *TIndexItem::GetEntry(int index) const
{
    return index >= 0 && index < GetCount() ? Links[size_t(index)]->Entry : nullptr;
}

void TCalendarIndex::Forget(const T7650CalendarBasicEntry *entry)
{
    for (const auto &item : Items)
        std::erase_if(item->Links, [entry](const auto &link) { return link->Entry == entry; });
}

void TCalendarIndex::Forget(const QSet<const T7650CalendarBasicEntry *> &entries)
{
    for (const auto &item : Items)
        std::erase_if(item->Links, [&entries](const auto &link) { return entries.contains(link->Entry); });
}

void TCalendarIndex::ForgetAll()
{
    for (const auto &item : Items)
        item->Links.clear();
}

void TCalendarIndex::MoveTo(TDateTime date)
{
    Date = DateOfValue(date);
    // A day on either edge rebuilds too. A move inside the range picks up no entry changes; those
    // need a call to Rebuild.
    if (Date > RangeStart && Date < RangeEnd)
        return;
    RangeStart = Date - kDaysBefore;
    RangeEnd = Date + kDaysAfter;
    Rebuild();
}

TIndexItem *TCalendarIndex::ItemOf(TDateTime date) const
{
    if (!IsDateValue(date))
        return nullptr;
    // With the range set by MoveTo, the day moved to is at offset 30 and the last day at 385.
    const qint64 offset = qint64(DateOfValue(date) - DateOfValue(RangeStart));
    return offset >= 0 && offset < qint64(Items.size()) ? Items[size_t(offset)].get() : nullptr;
}

void TCalendarIndex::Rebuild()
{
    // Destroys the old items, so a pointer got from ItemOf is not valid after this.
    Items.clear();
    if (!IsDateValue(RangeStart) || !IsDateValue(RangeEnd) || RangeEnd < RangeStart)
        return;
    const TDateTime first = DateOfValue(RangeStart);
    const qint64 days = qint64(DateOfValue(RangeEnd) - first) + 1;
    Items.reserve(size_t(days));
    for (qint64 d = 0; d < days; ++d)
        Items.push_back(std::make_unique<TIndexItem>(this));
    if (!Calendar)
        return;
    // Entry by entry, in the calendar's order, so each day lists its
    // entries in that order. An entry falls on no day before its start nor
    // after its end (its repeat's end when it repeats): only the days
    // between are asked.
    for (int i = 0; i < Calendar->GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = Calendar->GetEntry(i);
        if (entry->GetEntryKind() >= 6)
            continue;
        const TDateTime start = DateOfValue(entry->GetStartDate());
        // An end before the start still leaves the start day; a repeat end before the start leaves
        // no day.
        TDateTime last = entry->IsRepeating ? DateOfValue(entry->RepEndDate)
                                            : std::max(start, DateOfValue(entry->GetEndDate()));
        if (!IsDateValue(start) || !IsDateValue(last))
            continue;
        // Clamped to the range: an entry from 5 days before the first day to 2 days after it gives
        // 0 to 2.
        const qint64 from = std::max<qint64>(0, qint64(start - first));
        const qint64 to = std::min<qint64>(days - 1, qint64(last - first));
        for (qint64 d = from; d <= to; ++d) {
            // With true, the start day counts even where the repeat rule would not name it, unless
            // it is an exception.
            if (entry->OccursOn(true, first + TDateTime(d)))
                Items[size_t(d)]->AddEntry(entry);
        }
    }
}
