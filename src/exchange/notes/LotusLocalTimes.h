#pragma once
// The local date-times one calendar save writes. Every local QDateTime that
// is made asks the C library for the zone, which checks the zone file each
// time; a save of a thousand appointments makes the same days and times of
// day tens of thousands of times over. While a save runs, each day and time
// of day is made once and the zone is asked once for it; outside a save
// every value is made afresh, so a change of zone between saves is seen.

#include <QDateTime>
#include <QHash>

#include <utility>

class TLotusLocalTimes
{
public:
    // The day at the time of day, in local time.
    QDateTime At(const QDate &date, const QTime &time);
    // The same three forms as LotusDatePart, LotusTimePart and
    // LotusDateWithTime.
    QDateTime DatePart(const QDateTime &value);
    QDateTime TimePart(const QDateTime &value);
    QDateTime DateWithTime(const QDateTime &date, const QDateTime &time);
    // The revision stamp of what is written now: one for the whole save.
    QDateTime Now();

    // Keeps what it made from the start of a save to its end.
    class TSaveScope
    {
    public:
        explicit TSaveScope(TLotusLocalTimes &times) : times_(times) { times_.saving_ = true; }
        ~TSaveScope()
        {
            times_.saving_ = false;
            times_.made_.clear();
            times_.now_ = QDateTime();
        }
        TSaveScope(const TSaveScope &) = delete;
        TSaveScope &operator=(const TSaveScope &) = delete;

    private:
        TLotusLocalTimes &times_;
    };

private:
    bool saving_ = false;
    QHash<std::pair<qint64, int>, QDateTime> made_;
    QDateTime now_;
};
