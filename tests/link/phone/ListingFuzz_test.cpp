// The file listing's fuzz entry over its checked-in corpus and past crashes.

#include "fuzz/ListingFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, listing)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("listing"), ListingFuzz::RunOne));
}
