#include "link/core/DateTimeValue.h"

#include "support/LocalZone.h"

#include <gtest/gtest.h>

namespace {
// Computed while the program starts, before main: the epoch must already be
// there, whichever file the linker happens to initialise first.
const double StartupDays = DateToDays(QDate(2000, 1, 1));
} // namespace

TEST(DateTimeValue, CountsDaysFromTheEpoch)
{
    EXPECT_EQ(StartupDays, 36526.0);
    EXPECT_EQ(DateToDays(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(DateToDays(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(DaysToDate(39082.0), QDate(2006, 12, 31));
}

TEST(DateTimeValue, RoundTripsToTheMillisecond)
{
    const QDateTime values[] = {
        QDateTime(QDate(2006, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1980, 1, 1), QTime(0, 0)),
        QDateTime(QDate(1850, 6, 15), QTime(12, 30, 15)),
    };
    for (const auto &value : values)
        EXPECT_EQ(DecodeDateTime(EncodeDateTime(value)), value) << value.toString().toStdString();
}

// A wall time in the hour a change to summer time skips (a phone entry or
// message timed there) decodes to the moment it reaches, as the desktop
// shows it; it never decodes to no time at all.
TEST(DateTimeValue, AWallTimeInTheSkippedHourIsTheMomentItReaches)
{
    const struct
    {
        const char *zone;
        QDate day;
        QTime wall;
        QTime shown;
    } rows[] = {
        {"Europe/Berlin", QDate(2030, 3, 31), QTime(2, 30), QTime(3, 30)},
        {"Europe/Berlin", QDate(2030, 3, 31), QTime(2, 0), QTime(3, 0)},
        {"America/New_York", QDate(2030, 3, 10), QTime(2, 15), QTime(3, 15)},
        // Outside the gap nothing moves.
        {"Europe/Berlin", QDate(2030, 3, 31), QTime(3, 0), QTime(3, 0)},
        {"Europe/Berlin", QDate(2030, 10, 27), QTime(2, 30), QTime(2, 30)},
    };
    for (const auto &row : rows) {
        const TLocalZone zone(row.zone);
        const QDateTime decoded = DecodeDateTime(EncodeDateTime(row.day, row.wall));
        EXPECT_TRUE(decoded.isValid()) << row.zone << " " << row.wall.toString().toStdString();
        EXPECT_EQ(decoded, QDateTime(row.day, row.shown)) << row.zone << " " << row.wall.toString().toStdString();
    }
}
