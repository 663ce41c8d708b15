#pragma once
// TCalendarEvents: how the calendar windows learn of changes to a calendar
// and its entries. Every calendar and entry reports to one program-wide
// instance, which the windows install once they exist; until then there is
// none and changes are reported to no one. The model only reports: it never
// depends on what a handler does.

#include <vector>

class T7650CalendarBasicEntry;
class TSymbianCalendar;

class TCalendarEvents
{
public:
    virtual ~TCalendarEvents() = default;

    // The calendar changed as a whole; follows an entry's own change report.
    virtual void CalendarChanged(TSymbianCalendar *sender) { (void)sender; }
    virtual void EntryAdded(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
    {
        (void)sender;
        (void)entry;
    }
    virtual void EntryChanged(T7650CalendarBasicEntry *sender) { (void)sender; }
    // Reported while the entry still exists.
    virtual void EntryRemoved(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
    {
        (void)sender;
        (void)entry;
    }
    virtual void EntryRestored(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
    {
        (void)sender;
        (void)entry;
    }
    // Many entries deleted, removed or restored in one pass, reported once;
    // a handler that has no quicker way takes them one by one.
    virtual void EntriesRemoved(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries)
    {
        for (T7650CalendarBasicEntry *entry : entries)
            EntryRemoved(sender, entry);
    }
    virtual void EntriesRestored(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries)
    {
        for (T7650CalendarBasicEntry *entry : entries)
            EntryRestored(sender, entry);
    }
};

// The program-wide instance (not owned); null until the windows set one.
// Used from the UI thread only.
TCalendarEvents *GetCalendarEvents();
void SetCalendarEvents(TCalendarEvents *events);

// The default handlers every calendar and entry starts with: each passes the
// report to the program-wide instance as it is at the moment of the change.
void DispatchCalendarChanged(TSymbianCalendar *sender);
void DispatchEntryAdded(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry);
void DispatchEntryChanged(T7650CalendarBasicEntry *sender);
void DispatchEntryRemoved(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry);
void DispatchEntryRestored(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry);
void DispatchEntriesRemoved(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries);
void DispatchEntriesRestored(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries);
