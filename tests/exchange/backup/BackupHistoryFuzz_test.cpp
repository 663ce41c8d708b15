// The backup history's and a backup description's fuzz entry over its
// checked-in corpus and past crashes.

#include "fuzz/BackupHistoryFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, backup_history)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("backup_history"), BackupHistoryFuzz::RunOne));
}
