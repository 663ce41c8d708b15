// The frame receiver's fuzz entry over its checked-in corpus.

#include "fuzz/FrameFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, frame)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("frame"), FrameFuzz::RunOne));
}
