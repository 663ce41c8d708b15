#pragma once
// Which entries the calendar window lists: the entry filter (a kind, all
// entries or the deleted ones) and the location filter (on the phone, on the
// computer only). The list and the planner show an entry only when it passes
// both; the month calendar's day marks ask the entry filter alone.

#include <QtGlobal>

class T7650CalendarBasicEntry;

// Location bits of the window's location filter, numbered by an entry's
// Storage byte.
enum : quint8 {
    cflPhone = 1,
    cflDisk = 2,
    cflAll = cflPhone | cflDisk,
};

// The filter 10 takes every entry that is not deleted, 11 only the deleted
// ones, and a kind (0-6) the entries of that kind that are not deleted.
bool EntryMatchesFilter(int filter, int kind, bool deleted);
// Not const: reading an entry's kind can change it (CalendarEntry.h).
bool EntryMatchesFilter(int filter, T7650CalendarBasicEntry &entry);

// The bit the Storage byte numbers is set; a Storage above 7 has no bit.
bool EntryMatchesLocation(quint8 filterLocation, quint8 storage);
