/*
 * Passes calendar and entry changes on to one listener shared by the whole program. The dispatch
 * functions hand their arguments over unchanged and call the listener directly, so the sender
 * waits until it returns. While none is set, notices are dropped, not queued.
 */
#include "services/calendar/model/CalendarEvents.h"

namespace {
// Not owned: whoever sets the listener must keep it alive, and set nullptr or another one before
// destroying it.
TCalendarEvents *ProgramEvents = nullptr;
} // namespace

TCalendarEvents *GetCalendarEvents()
{
    return ProgramEvents;
}

void SetCalendarEvents(TCalendarEvents *events)
{
    // Replaces the former listener without telling it.
    ProgramEvents = events;
}

void DispatchCalendarChanged(TSymbianCalendar *sender)
{
    if (ProgramEvents)
        ProgramEvents->CalendarChanged(sender);
}

void DispatchEntryAdded(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
{
    if (ProgramEvents)
        ProgramEvents->EntryAdded(sender, entry);
}

void DispatchEntryChanged(T7650CalendarBasicEntry *sender)
{
    if (ProgramEvents)
        ProgramEvents->EntryChanged(sender);
}

void DispatchEntryRemoved(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
{
    if (ProgramEvents)
        ProgramEvents->EntryRemoved(sender, entry);
}

void DispatchEntryRestored(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
{
    if (ProgramEvents)
        ProgramEvents->EntryRestored(sender, entry);
}

void DispatchEntriesRemoved(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries)
{
    if (ProgramEvents)
        ProgramEvents->EntriesRemoved(sender, entries);
}

void DispatchEntriesRestored(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries)
{
    if (ProgramEvents)
        ProgramEvents->EntriesRestored(sender, entries);
}
