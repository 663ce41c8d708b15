// The typed streams' and the records' fuzz entries over their checked-in
// corpora.

#include "fuzz/RecordFuzzEntry.h"
#include "fuzz/StreamFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(StreamFuzz, CorpusRunsClean)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("stream"), StreamFuzz::RunOne));
}

TEST(RecordFuzz, CorpusRunsClean)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("record"), RecordFuzz::RunOne));
}
