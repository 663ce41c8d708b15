// The message backup file's fuzz entry over its checked-in corpus and past
// crashes.

#include "fuzz/MessageBackupFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, message_backup)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("message_backup"), MessageBackupFuzz::RunOne));
}
