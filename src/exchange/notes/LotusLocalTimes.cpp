/*
 * Reduces each request to a day and a time of day and makes the local date-time in At, which
 * during a save looks in the kept values first.
 */
#include "exchange/notes/LotusLocalTimes.h"

#include "exchange/notes/LotusTypes.h"

QDateTime TLotusLocalTimes::At(const QDate &date, const QTime &time)
{
    if (!saving_)
        return QDateTime(date, time);
    // The key is the Julian day and the milliseconds since midnight, so 08:30 is 30600000 and
    // equal times share one entry.
    const std::pair<qint64, int> key{date.toJulianDay(), time.msecsSinceStartOfDay()};
    auto found = made_.constFind(key);
    if (found == made_.cend())
        found = made_.insert(key, QDateTime(date, time));
    return *found;
}

QDateTime TLotusLocalTimes::DatePart(const QDateTime &value)
{
    return value.isValid() ? At(value.date(), QTime(0, 0)) : QDateTime();
}

QDateTime TLotusLocalTimes::TimePart(const QDateTime &value)
{
    // Only the time of day survives: 14:30 on any day becomes 14:30 on 30 December 1899.
    return value.isValid() ? At(LotusNoDate, value.time()) : QDateTime();
}

QDateTime TLotusLocalTimes::DateWithTime(const QDateTime &date, const QDateTime &time)
{
    if (!date.isValid())
        return {};
    const QTime wanted = time.isValid() ? time.time() : QTime(0, 0);
    // A local value at that time of day already is the one it would make.
    if (date.timeSpec() == Qt::LocalTime && date.time() == wanted)
        return date;
    return At(date.date(), wanted);
}

QDateTime TLotusLocalTimes::Now()
{
    if (!saving_)
        return QDateTime::currentDateTime();
    if (!now_.isValid())
        now_ = QDateTime::currentDateTime();
    return now_;
}
