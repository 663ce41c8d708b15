/*
 * Checks that the release date decodes to a plausible day, that date text parses strictly, and
 * that two dialog button names keep their index.
 */
#include "shell/ReleaseDate.h"

#include "shell/SharedDialogs.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(ReleaseDate, IsThisBuildsDay)
{
    const QDate day = DecodeDateTime(ReleaseDate()).date();
    ASSERT_TRUE(day.isValid());
    EXPECT_GE(day, QDate(2024, 1, 1));
    EXPECT_LE(day, QDate::currentDate());
}

TEST(ReleaseDate, ReadsTheCompilersDateForm)
{
    struct Case {
        const char *Text;
        QDate Expected;
    };
    // One-digit days are padded to two columns: "Jan  1 2025" parses, while "Mar 7 2025", one
    // space short, gives a null date.
    const Case cases[] = {
        {"Jan  1 2025", QDate(2025, 1, 1)},
        {"Feb 29 2024", QDate(2024, 2, 29)},
        {"Sep 30 2026", QDate(2026, 9, 30)},
        {"Dec 31 1999", QDate(1999, 12, 31)},
        // Not a day of that month, not an English month, not the form.
        {"Feb 29 2025", QDate()},
        {"Dez 24 2025", QDate()},
        {"Mar 7 2025", QDate()},
        {"Mar 07 20x5", QDate()},
        {"Mar x7 2025", QDate()},
        {"", QDate()},
    };
    // Null dates compare equal, so rejected texts need no separate check.
    for (const Case &c : cases)
        EXPECT_EQ(CompilerDateToDate(c.Text), c.Expected) << c.Text;
}

TEST(SharedDialogs, ButtonNamesInTheDialogsOrder)
{
    // Compares characters, not pointers.
    EXPECT_STREQ(MsgDlgButtonNames[0], "Yes");
    EXPECT_STREQ(MsgDlgButtonNames[10], "Help");
}
