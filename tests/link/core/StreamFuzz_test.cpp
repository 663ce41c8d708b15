// The typed streams' and the records' fuzz entries over their checked-in
// corpora.

#include "fuzz/RecordFuzzEntry.h"
#include "fuzz/StreamFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, stream)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("stream"), StreamFuzz::RunOne));
}

TEST(FuzzReplay, record)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("record"), RecordFuzz::RunOne));
}
