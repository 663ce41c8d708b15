// The pictures' fuzz entry over its checked-in corpus and past crashes (the
// icon file whose zero depth once divided by zero among them).

#include "fuzz/MediaFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, media)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("media"), MediaFuzz::RunOne));
}
