#pragma once
// What the libical module (ical/) offers TICalendar: its two makers. The
// module is loaded with the first calendar file made or read, so that a
// start does not load libical.

#include "platform/calendar/DesktopICalendar.h"

namespace Zandrel {

// A new calendar object (TICalendar::New); the caller owns it.
using TNewICalendarFunction = TICalendar *(*)(bool task);
inline constexpr char NewICalendarSymbol[] = "ZandrelNewICalendar";
// The calendar object read from bytes (TICalendar::Parse); null with `error`
// (and `refused` where a bound refused the file).
using TParseICalendarFunction = TICalendar *(*)(const QByteArray &bytes, QString *error, bool *refused);
inline constexpr char ParseICalendarSymbol[] = "ZandrelParseICalendar";

} // namespace Zandrel
