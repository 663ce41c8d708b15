// The duration and period texts of the log's window.

#include "services/log/CallsLogTexts.h"

#include "support/TestText.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

TEST(FormatDuration, ShowsDaysInFrontOfTheClockTime)
{
    EXPECT_EQ(FormatDuration(75), S("00:01:15"));
    EXPECT_EQ(FormatDuration(86400), S("1 day(s)00:00:00"));
    EXPECT_EQ(FormatDuration(90061), S("1 day(s)01:01:01"));
    EXPECT_EQ(FormatDuration(0), S("00:00:00"));
}

TEST(FormatPeriod, CountsCalendarYearsMonthsAndDays)
{
    struct TCase
    {
        QDate first;
        QTime firstTime;
        QDate last;
        QTime lastTime;
        const char *text;
    } const cases[] = {
        {{2006, 3, 1}, {0, 0}, {2006, 3, 15}, {0, 0}, "14 day(s) "},
        {{2005, 1, 1}, {0, 0}, {2006, 2, 3}, {0, 0}, "1 year(s) 1 month(s) 2 day(s) "},
        {{2006, 3, 1}, {0, 0}, {2006, 3, 1}, {0, 0}, ""},
        // A time of day takes in the whole day at the end...
        {{2006, 3, 1}, {0, 0}, {2006, 3, 15}, {12, 0}, "15 day(s) "},
        // ...and at the start, where the hours' borrow takes the day back.
        {{2006, 3, 1}, {10, 0}, {2006, 3, 15}, {0, 0}, "14 day(s) "},
        {{2006, 3, 1}, {10, 0}, {2006, 3, 1}, {12, 0}, "1 day(s) "},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(FormatPeriod(EncodeDateTime(c.first, c.firstTime), EncodeDateTime(c.last, c.lastTime)), S(c.text))
            << c.first.toString(Qt::ISODate).toStdString() << " " << c.last.toString(Qt::ISODate).toStdString();
    }
}

TEST(FormatPeriod, NoListedEventsGiveNoPeriod)
{
    EXPECT_EQ(FormatPeriod(-1.0, -1.0), QString());
}
