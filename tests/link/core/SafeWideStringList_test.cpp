/*
 * Checks that Delete counts from 0 and leaves the list unchanged for a negative index or one at or
 * past Count.
 */
#include "link/core/SafeWideStringList.h"

#include <gtest/gtest.h>

TEST(SafeWideStringList, DeleteIgnoresAnIndexOutsideTheList)
{
    TSafeWideStringList list{QStringLiteral("a"), QString::fromUtf8("ж"), QStringLiteral("c")};
    for (qsizetype bad : {qsizetype(5), qsizetype(3), qsizetype(-1)}) {
        list.Delete(bad);
        EXPECT_EQ(list.Count(), 3) << bad;
    }
    list.Delete(1);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}
