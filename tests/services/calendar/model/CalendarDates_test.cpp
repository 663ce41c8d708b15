/*
 * Checks the calendar's date arithmetic on plain values, without a calendar or a phone: clamping
 * and truncating, finding weekdays, taking a date apart and adding to it. A date is a count of
 * days in a double with the time of day as its fraction, so much of this is about rounding and
 * about months of unequal length. Tables hold the cases where one rule meets many inputs, and many
 * results are compared as the text Show gives, which is easier to read when a test fails.
 */
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace CalendarTest;

namespace {

// The lowest year depends on the phone, 1900 or 1980; the highest is 2100 for both.
struct ClampCase
{
    const char *Name;
    int LowestYear;
    TDateTime Value;
    TDateTime Expected;
};

TEST(CalendarDates, ClampsIntoThePhonesYearsAndDropsSeconds)
{
    // Only the year moves, and month, day and time stay. 29 February becomes the 28th if the
    // target year has no such day: 1900 and 2100 are no leap years, 1980 is one.
    const ClampCase cases[] = {
        {"1850 on a Symbian 9 phone", 1900, At(1850, 6, 15, 10, 30, 45), At(1900, 6, 15, 10, 30)},
        {"1850 on an older phone", 1980, At(1850, 6, 15, 10, 30, 45), At(1980, 6, 15, 10, 30)},
        {"2150", 1980, At(2150, 6, 15, 23, 59, 59), At(2100, 6, 15, 23, 59)},
        {"29 February into 1900, no leap year", 1900, At(1852, 2, 29, 8, 0), At(1900, 2, 28, 8, 0)},
        {"29 February into 1980, a leap year", 1980, At(1852, 2, 29, 8, 0), At(1980, 2, 29, 8, 0)},
        {"29 February into 2100", 1900, At(2104, 2, 29), At(2100, 2, 28)},
        {"in range, seconds dropped", 1980, At(2024, 5, 10, 9, 59, 59), At(2024, 5, 10, 9, 59)},
        {"first and last day", 1980, At(1980, 1, 1), At(1980, 1, 1)},
        {"last day", 1980, At(2100, 12, 31, 23, 59), At(2100, 12, 31, 23, 59)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Show(ClampCalendarDate(c.LowestYear, c.Value)), Show(c.Expected));
    }
}

TEST(CalendarDates, TruncatesToTheMinuteWithoutLosingOneToRounding)
{
    const TDateTime ten = At(2024, 5, 10, 10, 0);
    // 10:00 as a double a hair below its exact value still reads 10:00.
    EXPECT_EQ(Show(TruncateToMinute(std::nextafter(ten, 0.0))), Show(ten));
    // 1e-10 of a day is under 9 microseconds, which counts as rounding and reads as the full
    // minute. The next case lies a whole millisecond before 10:00 and must stay 9:59, so the
    // tolerance has to be between the two.
    EXPECT_EQ(Show(TruncateToMinute(ten - 1e-10)), Show(ten));
    EXPECT_EQ(Show(TruncateToMinute(At(2024, 5, 10, 9, 59, 59) + 0.999 / 86400)), Show(At(2024, 5, 10, 9, 59)));
    EXPECT_EQ(Show(TruncateToMinute(At(2024, 5, 10, 23, 59, 59))), Show(At(2024, 5, 10, 23, 59)));
    // So does midnight a hair below: the day it begins, not 23:59 before it.
    const TDateTime midnight = At(2024, 5, 10);
    EXPECT_EQ(Show(TruncateToMinute(std::nextafter(midnight, 0.0))), Show(midnight));
    // Clamping truncates too and needs the same care, or an entry at midnight would slip to the
    // day before.
    EXPECT_EQ(Show(ClampCalendarDate(1980, std::nextafter(midnight, 0.0))), Show(midnight));
    EXPECT_EQ(Show(ClampCalendarDate(1980, midnight - 1e-10)), Show(midnight));

    // What is no date comes back as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, so isnan is asked instead of comparing.
    EXPECT_TRUE(std::isnan(TruncateToMinute(nan)));
    EXPECT_TRUE(std::isnan(ClampCalendarDate(1980, nan)));
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TruncateToMinute(infinity), infinity);
    // A finite number can be too large to be a date. It is handed back and not pulled down to
    // 2100.
    EXPECT_EQ(ClampCalendarDate(1980, 1e300), 1e300);
}

// Weekdays run from 1 for Monday to 7 for Sunday. Month is some date in the wanted month; its day
// plays no part.
struct NthCase
{
    int WeekDay;
    int N;
    TDateTime Month;
    TDateTime Expected; // 0: none
};

TEST(CalendarDates, FindsTheNthWeekdayOfAMonth)
{
    // January 2024 begins on a Monday and has five, on 1, 8, 15, 22 and 29. February begins on a
    // Thursday and has four Mondays, the last on the 26th, so 5, 9 and -1 all give that day. An N
    // of 0 or a weekday outside 1 to 7 gives 0.
    const NthCase cases[] = {
        {1, 1, At(2024, 1, 20), At(2024, 1, 1)},
        {1, 4, At(2024, 1, 20), At(2024, 1, 22)},
        {1, 5, At(2024, 1, 20), At(2024, 1, 29)}, // five Mondays
        {1, 5, At(2024, 2, 20), At(2024, 2, 26)}, // four: the last
        {1, -1, At(2024, 2, 20), At(2024, 2, 26)}, // unset: the last
        {1, 9, At(2024, 2, 20), At(2024, 2, 26)},
        {7, 4, At(2024, 2, 1), At(2024, 2, 25)},
        {4, 1, At(2024, 2, 1), At(2024, 2, 1)}, // the first day itself
        {1, 0, At(2024, 2, 20), 0},
        {0, 1, At(2024, 2, 20), 0},
        {8, 1, At(2024, 2, 20), 0},
        {-1, 1, At(2024, 2, 20), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.WeekDay << "/" << c.N << " in " << Show(c.Month));
        EXPECT_EQ(NthWeekdayOfMonth(c.WeekDay, c.N, c.Month), c.Expected);
    }
    // Thursday, fourth, November, in the date's year.
    EXPECT_EQ(NthWeekdayOfMonthInYear(4, 4, 11, At(2024, 3, 3)), At(2024, 11, 28));
    // A month outside 1 to 12 gives 0, the same answer as for a weekday that does not exist.
    EXPECT_EQ(NthWeekdayOfMonthInYear(4, 4, 13, At(2024, 3, 3)), 0);
    EXPECT_EQ(NthWeekdayOfMonthInYear(4, 4, -1, At(2024, 3, 3)), 0);
}

TEST(CalendarDates, DecodesARecurrenceDay)
{
    // The week is the weekday's place in its month, (day - 1) / 7 + 1 in whole numbers: day 29
    // gives 5, day 7 gives 1 and day 8 gives 2.
    const DecodedRecurrenceDay last = DecodeRecurrenceDay(At(2024, 1, 29, 15, 0));
    EXPECT_EQ(last.WeekDay, 1);
    EXPECT_EQ(last.Day, 29);
    EXPECT_EQ(last.Week, 5);
    EXPECT_EQ(last.Month, 1);
    EXPECT_EQ(last.Year, 2024);
    EXPECT_EQ(DecodeRecurrenceDay(At(2024, 3, 7)).Week, 1);
    EXPECT_EQ(DecodeRecurrenceDay(At(2024, 3, 8)).Week, 2);
    EXPECT_EQ(DecodeRecurrenceDay(At(2024, 3, 10)).WeekDay, 7);

    TRecDay day;
    EXPECT_EQ(day.Day, -1);
    EXPECT_EQ(day.DayNum, -1);
    // The names cross here: Day receives the weekday and DayNum the day of the month.
    day.AssignDecodedDay(last);
    EXPECT_EQ(day.Day, 1);
    EXPECT_EQ(day.DayNum, 29);
    EXPECT_EQ(day.Week, 5);
    EXPECT_EQ(day.Month, 1);
    EXPECT_EQ(day.Year, 2024);
}

TEST(CalendarDates, AddsMonthsAndWrapsTimesOfDay)
{
    EXPECT_EQ(Show(IncDateMonths(At(2024, 1, 31, 10, 15), 1)), Show(At(2024, 2, 29, 10, 15)));
    EXPECT_EQ(Show(IncDateYears(At(2024, 2, 29, 8, 0), 1)), Show(At(2025, 2, 28, 8, 0)));
    // Thirteen months after 31 January 2024 comes down to 28 February 2025, and one day more is 1
    // March. Adding the day first would give the same, so this case does not settle the order.
    EXPECT_EQ(Show(IncDateMonthsYears(At(2024, 1, 31), 1, 1, 1)), Show(At(2025, 3, 1)));
    EXPECT_EQ(DaysInMonthOfYear(2100, 2), 28);
    EXPECT_EQ(DaysInMonthOf(At(2024, 2, 3)), 29);
    EXPECT_EQ(WeekDayMondayFirst(At(2024, 3, 6)), 3);

    // 00:02 less 5 minutes is 23:57 of the same day, not a negative time.
    EXPECT_EQ(Minutes(IncDateTimeMinutes(2.0 / 1440, -5)), 23 * 60 + 57);
    // Midnight less twelve hours wraps round to noon.
    EXPECT_EQ(Minutes(IncDateTimeHours(0, -12)), 12 * 60);

    EXPECT_EQ(DaysBetweenNonNegative(At(2024, 5, 8, 8, 0), At(2024, 5, 10, 10, 0)), 2);
    // Only 47 hours lie between these, yet the result is 2, so it is not the number of full
    // 24-hour spans.
    EXPECT_EQ(DaysBetweenNonNegative(At(2024, 5, 8, 11, 0), At(2024, 5, 10, 10, 0)), 2);
    // If the second date is the earlier one the result is 0, not a negative number.
    EXPECT_EQ(DaysBetweenNonNegative(At(2024, 5, 11), At(2024, 5, 10)), 0);
}

} // namespace
