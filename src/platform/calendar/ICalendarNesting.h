#pragma once
// How deep the components of an iCalendar text nest, found before libical
// parses it: libical's parser and its component tree recurse once per
// level, so a file of a few megabytes nesting hundreds of thousands of
// components would overflow the stack of the thread that reads it.

#include <QByteArray>

namespace Zandrel {

// Far above any real calendar item (VCALENDAR, VEVENT, VALARM nest three
// deep; a time zone's STANDARD as deep).
inline constexpr int ICalendarNestingLimit = 10;

// True when the BEGIN lines of `bytes` stand deeper than `limit` at some
// point, counted as libical counts them: folded lines joined, property
// names in any case, every END closing the innermost component.
bool ICalendarNestsDeeperThan(const QByteArray &bytes, int limit = ICalendarNestingLimit);

} // namespace Zandrel
