#pragma once
// The calendar's date arithmetic on the program's date-time values: the years
// a phone's calendar takes, minute precision, and the day, month and weekday
// helpers the entries and their repeat rules are computed with. Thin
// functions over QDate; the date part of a value is the value truncated to
// whole days, as every date computation of the calendar has it.

#include "link/core/DateTimeValue.h"

// 31 December 2100, the last day any phone's calendar takes; also the end
// of repeat of an entry that repeats for ever.
constexpr TDateTime kCalendarMaxDate = 73415.0;
constexpr int kCalendarMaxYear = 2100;

// The value moved into the years lowestYear..2100 (same month and day; 29
// February in a year that has none becomes the 28th), time of day kept, then
// cut to the minute. A value that is no date comes back unchanged.
TDateTime ClampCalendarDate(int lowestYear, TDateTime value);
// Seconds and milliseconds dropped (never rounded up). The value is decoded
// to the millisecond first, so a time stored as an inexact double keeps its
// minute. A value that is no date comes back unchanged.
TDateTime TruncateToMinute(TDateTime value);

// The value truncated to whole days, and what is left of it.
TDateTime DateOfValue(TDateTime value);
TDateTime TimeOfValue(TDateTime value);
// Whole minutes since midnight of the value's time of day.
int MinutesOfDay(TDateTime value);
// The local date and time now.
TDateTime NowValue();
// False for infinities, NaN and values far outside any calendar.
bool IsDateValue(TDateTime value);

// 1 Monday ... 7 Sunday.
int WeekDayMondayFirst(TDateTime value);
int DayOfWeekMondayFirst(TDateTime value);
int DaysInMonthOf(TDateTime value);
int DaysInMonthOfYear(int year, int month);

// Months and years added; the day lowered to the length of the new month,
// the time of day kept.
TDateTime IncDateMonths(TDateTime value, int months);
TDateTime IncDateYears(TDateTime value, int years);
TDateTime IncDateMonthsYears(TDateTime value, int days, int months, int years);
TDateTime IncDays(TDateTime value, int days);
// Hours, minutes, seconds and milliseconds added; a result below 0 gets one
// day added, so that time-of-day arithmetic wraps into the day.
TDateTime IncDateTime(TDateTime value, int hours, int minutes, int seconds, int milliseconds);
TDateTime IncDateTimeHours(TDateTime value, int hours);
TDateTime IncDateTimeMinutes(TDateTime value, int minutes);

// Whole days from the day of `first` to the day of `second`; 0 when the
// second is earlier. Counted between the date parts, so that an alarm at a
// later time of day than the start still counts its calendar days.
int DaysBetweenNonNegative(TDateTime first, TDateTime second);

// The N-th day of weekday W (1 Monday ... 7 Sunday) in the month of the
// date, as a date value; 0 when there is none. W and N are read as unsigned
// bytes: N larger than the month's count of W (5, or an unset -1) gives the
// last one, N = 0 nothing.
TDateTime NthWeekdayOfMonth(int weekday, int n, TDateTime date);
// The same in month 1-12 of the date's year.
TDateTime NthWeekdayOfMonthInYear(int weekday, int n, int month, TDateTime date);

struct DecodedRecurrenceDay
{
    qint32 WeekDay = 0; // Monday = 1
    qint32 Day = 0;     // of the month
    qint32 Week = 0;    // ordinal of the weekday within the month, 1 to 5
    qint32 Month = 0;
    qint32 Year = 0;
};

DecodedRecurrenceDay DecodeRecurrenceDay(TDateTime value);
