#pragma once
// Inside the desktop calendar exchange (not for use outside it): finding
// the user's items by identity and writing into them only what an entry
// holds differently (FillOutlookAppointment and FillOutlookTask, declared
// with the exchange, do the writing).
//
// Failures: an item found that its members cannot say whole is left as it
// is and told; pairing itself does not fail (an unreadable item pairs with
// nothing).

#include "services/calendar/exchange/DesktopCalendarExchange.h"

#include <QHash>
#include <QSet>

#include <vector>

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
    // Entries whose item is no longer in the folder while another item of
    // the folder starts (or is due) when they do: that item may be theirs,
    // saved anew by another program under a new UID and name, which nothing
    // proves; a new item beside it would double it.
    QSet<size_t> LookAlikes;
};

// The pairing of the folder's items (none without a folder) with the
// appointments of `list`, or with its to-dos (`tasks`).
TPairing PairItems(TSymbianCalendar &calendar, IDesktopCalendarFolder *folder,
                   const std::vector<T7650CalendarBasicEntry *> &list, bool tasks);

// When an entry or item starts (a task: its due day), whatever its subject:
// what an item saved anew under another UID and name still shares with the
// entry of the old one. Empty for an undated task or an item without it.
QString WhenKey(T7650CalendarBasicEntry &entry, bool tasks);
QString WhenKey(IDesktopCalendarItem &item, bool tasks);

// An entry keeps the UID of the item it went into; keeping it is no edit.
void BindToItem(TSymbianCalendar &calendar, T7650CalendarBasicEntry &entry, const IDesktopCalendarItem &item);

// A matched item that its members cannot say whole keeps its file as it is;
// the user is told which through `errorText`, and the entry makes no second
// item beside it.
bool LeftAsItIs(IDesktopCalendarItem &item, const TDesktopCalendarErrorText &errorText);
