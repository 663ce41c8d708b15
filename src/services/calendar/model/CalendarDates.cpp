#include "services/calendar/model/CalendarDates.h"

#include <cmath>

namespace {

constexpr qint64 kMsPerDay = 86400000;
// About the years -9000 to 11000: far beyond any calendar, well inside QDate.
constexpr double kLargestDays = 3300000.0;

QDate DayOf(TDateTime value)
{
    return DaysToDate(value);
}

TDateTime FromDay(const QDate &date)
{
    return DateToDays(date);
}

// The day and the time of day of a value taken to the nearest millisecond
// first: a value a hair below midnight (as an alarm's offset subtracted
// from its start leaves it) is the next day's midnight, not 23:59:59.999 of
// the day before, which the minute would then drop to 23:59.
bool SplitToMilliseconds(TDateTime value, QDate &date, QTime &time)
{
    const TDateTime rounded = std::round(value * double(kMsPerDay)) / double(kMsPerDay);
    date = DatePart(rounded);
    time = TimePart(rounded);
    return date.isValid() && time.isValid();
}

} // namespace

bool IsDateValue(TDateTime value)
{
    return std::isfinite(value) && std::fabs(value) < kLargestDays;
}

TDateTime DateOfValue(TDateTime value)
{
    return std::trunc(value);
}

TDateTime TimeOfValue(TDateTime value)
{
    return std::fabs(value - std::trunc(value));
}

int MinutesOfDay(TDateTime value)
{
    if (!IsDateValue(value))
        return 0;
    return TimePart(value).msecsSinceStartOfDay() / 60000;
}

TDateTime NowValue()
{
    return EncodeDateTime(QDateTime::currentDateTime());
}

TDateTime TruncateToMinute(TDateTime value)
{
    if (!IsDateValue(value))
        return value;
    // Date and time of day as they are counted, without a local date-time:
    // that would cost a time-zone look-up per value and move a time that
    // falls into a daylight-saving gap.
    QDate date;
    QTime time;
    if (!SplitToMilliseconds(value, date, time))
        return value;
    return EncodeDateTime(date, QTime(time.hour(), time.minute()));
}

TDateTime ClampCalendarDate(int lowestYear, TDateTime value)
{
    if (!IsDateValue(value))
        return value;
    QDate date;
    QTime time;
    if (!SplitToMilliseconds(value, date, time))
        return value;
    const int year = qBound(lowestYear, date.year(), kCalendarMaxYear);
    if (year != date.year()) {
        const int day = qMin(date.day(), DaysInMonthOfYear(year, date.month()));
        date = QDate(year, date.month(), day);
    }
    return EncodeDateTime(date, QTime(time.hour(), time.minute()));
}

int WeekDayMondayFirst(TDateTime value)
{
    return DayOf(value).dayOfWeek();
}

int DayOfWeekMondayFirst(TDateTime value)
{
    return WeekDayMondayFirst(value);
}

int DaysInMonthOf(TDateTime value)
{
    return DayOf(value).daysInMonth();
}

int DaysInMonthOfYear(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

TDateTime IncDateMonthsYears(TDateTime value, int days, int months, int years)
{
    if (!IsDateValue(value))
        return value;
    // QDate lowers the day to the length of the new month on its own.
    const QDate date = DayOf(value).addYears(years).addMonths(months).addDays(days);
    if (!date.isValid())
        return value;
    const TDateTime time = TimeOfValue(value);
    const TDateTime day = FromDay(date);
    return day >= 0 ? day + time : day - time;
}

TDateTime IncDateMonths(TDateTime value, int months)
{
    return IncDateMonthsYears(value, 0, months, 0);
}

TDateTime IncDateYears(TDateTime value, int years)
{
    return IncDateMonthsYears(value, 0, 0, years);
}

TDateTime IncDays(TDateTime value, int days)
{
    return value + days;
}

TDateTime IncDateTime(TDateTime value, int hours, int minutes, int seconds, int milliseconds)
{
    const qint64 ms = qint64(hours) * 3600000 + qint64(minutes) * 60000 + qint64(seconds) * 1000 + milliseconds;
    TDateTime result = value + double(ms) / double(kMsPerDay);
    if (result < 0)
        result += 1;
    return result;
}

TDateTime IncDateTimeHours(TDateTime value, int hours)
{
    return IncDateTime(value, hours, 0, 0, 0);
}

TDateTime IncDateTimeMinutes(TDateTime value, int minutes)
{
    return IncDateTime(value, 0, minutes, 0, 0);
}

int DaysBetweenNonNegative(TDateTime first, TDateTime second)
{
    if (!IsDateValue(first) || !IsDateValue(second))
        return 0;
    const double days = DateOfValue(second) - DateOfValue(first);
    return days > 0 ? int(days) : 0;
}

TDateTime NthWeekdayOfMonthInYear(int weekday, int n, int month, TDateTime date)
{
    if (!IsDateValue(date))
        return 0;
    const quint8 w = quint8(weekday);
    const quint8 wanted = quint8(n);
    const QDate first(DayOf(date).year(), month, 1);
    if (!first.isValid() || w < 1 || w > 7)
        return 0;
    const int offset = (w - first.dayOfWeek() + 7) % 7;
    const int count = (first.daysInMonth() - 1 - offset) / 7 + 1;
    const int target = wanted <= count ? wanted : count;
    if (target == 0)
        return 0;
    return FromDay(first.addDays(offset + 7 * (target - 1)));
}

TDateTime NthWeekdayOfMonth(int weekday, int n, TDateTime date)
{
    if (!IsDateValue(date))
        return 0;
    return NthWeekdayOfMonthInYear(weekday, n, DayOf(date).month(), date);
}

DecodedRecurrenceDay DecodeRecurrenceDay(TDateTime value)
{
    DecodedRecurrenceDay decoded;
    if (!IsDateValue(value))
        return decoded;
    const QDate date = DayOf(value);
    decoded.WeekDay = date.dayOfWeek();
    decoded.Day = date.day();
    decoded.Week = 1 + (date.day() - 1) / 7;
    decoded.Month = date.month();
    decoded.Year = date.year();
    return decoded;
}
