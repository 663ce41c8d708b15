#pragma once
// The day index of the calendar views: one item per day of a range around
// the day shown, each linking the entries that fall on that day (to-dos
// excluded), in the calendar's order. Links only point at entries; the
// index is rebuilt whenever the entries change under it.

#include "link/core/DateTimeValue.h"

#include <QList>
#include <QSet>

#include <memory>
#include <vector>

class T7650CalendarBasicEntry;
class TCalendarIndex;
class TSymbianCalendar;

class TIndexLink
{
public:
    explicit TIndexLink(T7650CalendarBasicEntry *entry) : Entry(entry) {}
    // Not owned.
    T7650CalendarBasicEntry *Entry;
};

class TIndexItem
{
public:
    explicit TIndexItem(TCalendarIndex *index) : Index(index) {}

    // -1 when the entry is linked already, else the new link's index.
    int AddEntry(T7650CalendarBasicEntry *entry);
    bool HasEntry(const T7650CalendarBasicEntry *entry) const;
    int GetCount() const { return int(Links.size()); }
    T7650CalendarBasicEntry *GetEntry(int index) const;

    TCalendarIndex *Index;
    std::vector<std::unique_ptr<TIndexLink>> Links;
};

class TCalendarIndex
{
public:
    explicit TCalendarIndex(TSymbianCalendar *calendar) : Calendar(calendar) {}

    // Shows the day of `date`: a day strictly inside the range changes
    // nothing; any other makes the range 30 days before to 355 days after
    // it and rebuilds.
    void MoveTo(TDateTime date);
    // One item per day from RangeStart to RangeEnd.
    void Rebuild();
    // The item of the day of `date`; none outside the range.
    TIndexItem *ItemOf(TDateTime date) const;
    int GetCount() const { return int(Items.size()); }
    // Drops the links to an entry that is going away (or to every entry),
    // keeping the days, so that no link outlives its entry.
    void Forget(const T7650CalendarBasicEntry *entry);
    // Many going together, in one walk of the days.
    void Forget(const QSet<const T7650CalendarBasicEntry *> &entries);
    void ForgetAll();

    TSymbianCalendar *Calendar;
    std::vector<std::unique_ptr<TIndexItem>> Items;
    TDateTime RangeEnd = 0;
    TDateTime RangeStart = 0;
    TDateTime Date = 0;
};

// A second list the calendar windows keep; nothing in the model fills it.
class TDatesIndex
{
public:
    explicit TDatesIndex(TSymbianCalendar *calendar) : Calendar(calendar) {}

    TSymbianCalendar *Calendar;
    QList<TDateTime> Items;
};
