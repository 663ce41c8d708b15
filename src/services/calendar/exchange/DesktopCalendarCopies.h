#pragma once
// Inside the desktop calendar exchange (not for use outside it): the rule
// between an entry and the desktop item bound to it. Both sides are kept as
// digests of the last exchange (DesktopDigest for the entry, DesktopItemDigest
// for the item as the import reads it); the shared rule of two copies
// (link/copies/EntryCopies.h) decides with the desktop item as the other
// copy: one changed on one side only takes that side, one changed on both
// keeps both and is told.
//
// Failures: none thrown; an item the import would not read digests as
// empty, and a change on both sides is a line for the user.

#include "services/calendar/exchange/DesktopCalendarExchange.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

// The entries bound to items of the desktop, by the items' UIDs.
using TEntriesByUid = QHash<QString, T7650CalendarBasicEntry *>;
TEntriesByUid EntriesByUid(TSymbianCalendar &calendar);

// The duplicates step of an import: the item's new entry comes into the
// entry bound to its UID, or a duplicate found by content, or is added. An
// item whose entry left this side (its tombstone, (DesktopCalendarTombstones.h))
// comes in again only where it changed in the desktop since; the user hears
// of either. Returns the entry the item came into; null when the item is not
// taken in (the user is told why through `report`).
T7650CalendarBasicEntry *AddOrMerge(TSymbianCalendar &calendar, std::unique_ptr<T7650CalendarBasicEntry> entry,
                                    TEntriesByUid &byUid, IDesktopCalendarItem *item = nullptr,
                                    const TDesktopCalendarErrorText &report = {});

// An export writes an entry into its item only where the entry changed
// since the last exchange and the item did not; a change on both sides is
// told through `errorText`.
bool EntryWins(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item,
               const TDesktopCalendarErrorText &errorText);

// Neither the entry nor its item changed since the two last agreed: the
// item already holds what the entry does.
bool InStepWithItem(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item);

// The entry and its item agree as they stand now: the next exchange tells
// by this which of them changed since. Bookkeeping, no change mark.
void RecordExchange(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, IDesktopCalendarItem &item);
