// The typed streams' fuzz entry over its checked-in corpus.

#include "fuzz/StreamFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(StreamFuzz, CorpusRunsClean)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("stream"), StreamFuzz::RunOne));
}
