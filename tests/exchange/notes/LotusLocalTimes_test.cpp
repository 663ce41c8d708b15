// The local date-times of a calendar save: within a save each is the value
// a fresh local QDateTime would be, in a zone with a daylight-saving change
// too, with one revision stamp for the whole save; after the save a change
// of zone is seen.

#include "exchange/notes/LotusLocalTimes.h"
#include "exchange/notes/LotusTypes.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Sets the process's zone for one test and puts the old one back.
class TLocalTimesZone
{
public:
    explicit TLocalTimesZone(const char *zone) : saved_(qgetenv("TZ")) { Set(zone); }
    ~TLocalTimesZone()
    {
        if (saved_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved_);
        tzset();
    }
    TLocalTimesZone(const TLocalTimesZone &) = delete;
    TLocalTimesZone &operator=(const TLocalTimesZone &) = delete;

    static void Set(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }

private:
    QByteArray saved_;
};

void ExpectSameLocalTime(const QDateTime &made, const QDateTime &fresh)
{
    EXPECT_EQ(made, fresh);
    EXPECT_EQ(made.date(), fresh.date());
    EXPECT_EQ(made.time(), fresh.time());
    EXPECT_EQ(made.timeSpec(), fresh.timeSpec());
    EXPECT_EQ(made.offsetFromUtc(), fresh.offsetFromUtc());
}

} // namespace

TEST(LotusLocalTimes, WithinASaveEachValueIsTheFreshLocalOneAskedForAgainAndAgain)
{
    const TLocalTimesZone berlin("Europe/Berlin");
    const QDate changeDay(2024, 3, 31);
    const QDateTime summer(QDate(2024, 7, 1), QTime(9, 15));
    const QDateTime winter(QDate(2024, 1, 10), QTime(23, 59, 59, 999));
    const QDateTime beforeTheChange(changeDay, QTime(1, 30));
    const QDateTime afterTheChange(changeDay, QTime(3, 30));
    const QDateTime noTime(QDate(2024, 7, 2), QTime());

    TLotusLocalTimes times;
    const TLotusLocalTimes::TSaveScope save(times);
    // Each case twice: made, then taken from what the save made.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ExpectSameLocalTime(times.At(changeDay, QTime(0, 0)), QDateTime(changeDay, QTime(0, 0)));
        ExpectSameLocalTime(times.At(changeDay, QTime(2, 30)), QDateTime(changeDay, QTime(2, 30)));
        ExpectSameLocalTime(times.At(changeDay, QTime(3, 30)), afterTheChange);
        ExpectSameLocalTime(times.DatePart(summer), LotusDatePart(summer));
        ExpectSameLocalTime(times.TimePart(summer), LotusTimePart(summer));
        ExpectSameLocalTime(times.TimePart(winter), LotusTimePart(winter));
        ExpectSameLocalTime(times.DateWithTime(winter, summer), LotusDateWithTime(winter, summer));
        ExpectSameLocalTime(times.DateWithTime(beforeTheChange, afterTheChange),
                            LotusDateWithTime(beforeTheChange, afterTheChange));
        ExpectSameLocalTime(times.DateWithTime(summer, noTime), LotusDateWithTime(summer, noTime));
        EXPECT_FALSE(times.DateWithTime(QDateTime(), summer).isValid());
        EXPECT_FALSE(times.DatePart(QDateTime()).isValid());
        EXPECT_FALSE(times.TimePart(QDateTime()).isValid());
    }
    // The day of the change itself: an hour more from UTC after it than before.
    EXPECT_EQ(times.At(changeDay, QTime(3, 30)).offsetFromUtc() - times.At(changeDay, QTime(1, 30)).offsetFromUtc(),
              3600);
}

TEST(LotusLocalTimes, OneSaveHasOneRevisionStamp)
{
    TLotusLocalTimes times;
    const QDateTime before = QDateTime::currentDateTime();
    QDateTime first;
    {
        const TLotusLocalTimes::TSaveScope save(times);
        first = times.Now();
        EXPECT_GE(first, before);
        EXPECT_EQ(times.Now(), first);
    }
    // Read in this order: within one comparison the compiler may read the
    // system's clock first.
    const QDateTime afterSave = times.Now();
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_GE(afterSave, first);
    EXPECT_LE(afterSave, now);
}

TEST(LotusLocalTimes, AZoneChangedBetweenSavesIsSeen)
{
    const TLocalTimesZone tokyo("Asia/Tokyo");
    const QDate day(2024, 7, 1);
    const QTime time(9, 0);
    TLotusLocalTimes times;
    {
        const TLotusLocalTimes::TSaveScope save(times);
        EXPECT_EQ(times.At(day, time).offsetFromUtc(), 9 * 3600);
    }
    TLocalTimesZone::Set("America/New_York");
    EXPECT_EQ(times.At(day, time).offsetFromUtc(), -4 * 3600);
    {
        const TLotusLocalTimes::TSaveScope save(times);
        EXPECT_EQ(times.At(day, time).offsetFromUtc(), -4 * 3600);
    }
}
