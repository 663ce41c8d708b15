#include "link/core/DateTimeValue.h"

#include <cmath>

namespace {
// 30 December 1899 as a constant: dates are computed during other files'
// static start-up too, before a dynamically built QDate would exist.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);
constexpr qint64 kMsPerDay = 86400000;
} // namespace

double DateToDays(const QDate &date)
{
    return double(kEpoch.daysTo(date));
}

QDate DaysToDate(double days)
{
    return kEpoch.addDays(qint64(std::trunc(days)));
}

TDateTime EncodeDateTime(const QDate &date, const QTime &time)
{
    const double days = DateToDays(date);
    const double fraction = double(time.msecsSinceStartOfDay()) / double(kMsPerDay);
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime EncodeDateTime(const QDateTime &value)
{
    return EncodeDateTime(value.date(), value.time());
}

QDate DatePart(TDateTime value)
{
    return DaysToDate(value);
}

QTime TimePart(TDateTime value)
{
    const double fraction = std::fabs(value - std::trunc(value));
    qint64 ms = qint64(std::llround(fraction * double(kMsPerDay)));
    if (ms >= kMsPerDay)
        ms = kMsPerDay - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime DecodeDateTime(TDateTime value)
{
    const QDate date = DatePart(value);
    const QTime time = TimePart(value);
    const QDateTime plain(date, time);
    if (plain.isValid() || !date.isValid())
        return plain;
    // A wall time in the hour a change to summer time skips is the moment
    // it reaches (02:30 is 03:30), as the desktop shows it: an entry or a
    // message timed there keeps a date in every list, report and file.
    return date.startOfDay().addMSecs(time.msecsSinceStartOfDay());
}
