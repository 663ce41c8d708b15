// The Notes calendar import's fuzz entry over its checked-in corpus and past
// crashes.

#include "fuzz/LotusCalendarFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, lotus_calendar)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("lotus_calendar"), LotusCalendarFuzz::RunOne));
}
