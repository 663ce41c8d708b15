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

TEST(SharedDialogs, ButtonNamesInTheDialogsOrder)
{
    EXPECT_STREQ(MsgDlgButtonNames[0], "Yes");
    EXPECT_STREQ(MsgDlgButtonNames[10], "Help");
}
