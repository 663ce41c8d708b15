// The picture formats of the cells: "." and "," whatever the locale.

#include "exchange/tables/PictureFormat.h"

#include "support/TestText.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Zandrel;

TEST(PictureFormat, FormatsNumbers)
{
    // A "#" drops a digit that is not needed and a "0" keeps it, so zero under "#" is empty.
    // Rounding comes before sign and grouping: -0.001 becomes "0.00" without a minus, and 999.996
    // becomes "1,000.00" with a separator. A picture without digit places comes back as it is.
    const struct
    {
        double value;
        const char *picture;
        const char *text;
    } rows[] = {
        {1234567, "#,###,##0", "1,234,567"},
        {0, "#,###,##0", "0"},
        {0, "#", ""},
        {-1234.5, "#,###,##0.00", "-1,234.50"},
        {3.14159, "0.00", "3.14"},
        {2.5, "0.0", "2.5"},
        {1.25, "0.##", "1.25"},
        {1.2, "0.##", "1.2"},
        {1.0, "0.##", "1"},
        {-0.001, "0.00", "0.00"},
        {7, "000", "007"},
        {12.5, "00.00 EUR", "12.50 EUR"},
        {999.996, "#,##0.00", "1,000.00"},
        {5, "no digits", "no digits"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.picture);
        EXPECT_EQ(FormatNumberPicture(row.value, QLatin1String(row.picture)), QLatin1String(row.text));
    }
    // This is 2^53 + 1, which a double cannot hold; a detour through double would end in 992.
    EXPECT_EQ(FormatNumberPicture(qint64(9007199254740993), S("#,##0")), S("9,007,199,254,740,993"));
    EXPECT_EQ(FormatNumberPicture(qint64(-42), S("0.00")), S("-42.00"));
}

TEST(PictureFormat, FormatsDatesAndTimes)
{
    const QDateTime at(QDate(2006, 3, 1), QTime(9, 5));
    EXPECT_EQ(FormatDateTimePicture(at, S("dd.MM.yyyy")), S("01.03.2006"));
    // Case matters in the pictures: "mm" gives the minutes, "MM" the month.
    EXPECT_EQ(FormatDateTimePicture(at, S("hh:mm")), S("09:05"));
    EXPECT_EQ(FormatDateTimePicture(at, S("dd.MM.yyyy hh:mm")), S("01.03.2006 09:05"));
    // An invalid date-time gives an empty text.
    EXPECT_EQ(FormatDateTimePicture(QDateTime(), S("dd.MM.yyyy")), QString());
}
