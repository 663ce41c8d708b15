// The contacts' fuzz entry over its checked-in corpus and past crashes.

#include "fuzz/ContactsFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, contacts)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("contacts"), ContactsFuzz::RunOne));
}
