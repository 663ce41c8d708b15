// The smart-message decoders' fuzz entry over its checked-in corpus and past
// crashes.

#include "fuzz/SmartMessageFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, smart_message)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("smart_message"), SmartMessageFuzz::RunOne));
}
