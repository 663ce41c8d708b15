#pragma once
// The program's date-time value: days since 30 December 1899 as a double, the
// fraction being the time of day. Agent payloads, cache files and the
// calendar model all count in it; Qt's date types are used at the edges.

#include <QDateTime>

using TDateTime = double;

// Whole days between 30 December 1899 and `date` (negative before it).
double DateToDays(const QDate &date);
QDate DaysToDate(double days);

// Exact to the millisecond; the time part of a negative value counts forward
// from midnight, as the program's date arithmetic has always done.
TDateTime EncodeDateTime(const QDate &date, const QTime &time);
TDateTime EncodeDateTime(const QDateTime &value);
// A local time; one in the hour a change to summer time skips comes as the
// moment it reaches, so a valid value never decodes to an invalid one.
QDateTime DecodeDateTime(TDateTime value);
QDate DatePart(TDateTime value);
QTime TimePart(TDateTime value);
