#pragma once
// Whether two entries tell the user the same thing: their kind, subject,
// place and notes, start and end to the minute (an anniversary's day it
// began, whatever year its start is kept in), the alarm, and the repeat
// rule as the phone reads it (its type, the interval where the type counts
// one, the fields of the recurrence days the type reads, where it ends and
// the days it skips); a to-do also its priority, whether it is dated and
// whether it is crossed out.
//
// Phone identities, storage, change marks and the exchanges' own fields take
// no part: an entry that comes back from a desktop calendar or from Notes
// equal to the one it went out from is that entry, and an import leaves it
// as it is rather than rewriting it (and sending it to the phone again).

class T7650CalendarBasicEntry;

// Not const: reading an entry's kind may settle it (see GetEntryKind).
bool SameEntryContent(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b);
