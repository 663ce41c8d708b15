// The mobile device's fuzz entry over its checked-in corpus and past
// crashes.

#include "fuzz/WinMobileFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, winmobile)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("winmobile"), WinMobileFuzz::RunOne));
}
