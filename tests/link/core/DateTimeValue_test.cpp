#include "link/core/DateTimeValue.h"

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
