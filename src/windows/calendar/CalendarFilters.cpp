#include "windows/calendar/CalendarFilters.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"

bool EntryMatchesFilter(int filter, int kind, bool deleted)
{
    if (filter == cefDeletedEntries)
        return deleted;
    if (deleted)
        return false;
    return filter == cefAllEntries || kind == filter;
}

bool EntryMatchesFilter(int filter, T7650CalendarBasicEntry &entry)
{
    // The kind is asked only when the filter needs it: asking can change a
    // UIQ 2 anniversary into an event.
    if (filter == cefAllEntries || filter == cefDeletedEntries)
        return EntryMatchesFilter(filter, cekUnrecognised, entry.Deleted);
    return EntryMatchesFilter(filter, entry.GetEntryKind(), entry.Deleted);
}

bool EntryMatchesLocation(quint8 filterLocation, quint8 storage)
{
    return storage < 8 && (filterLocation >> storage) & 1u;
}
