// The store's fuzz entries (cache files, "BasicInfo.dat", names inside
// cabinets) over their checked-in corpora and past crashes.

#include "fuzz/BasicInfoFuzzEntry.h"
#include "fuzz/CabinetNameFuzzEntry.h"
#include "fuzz/CacheFileFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, cache_file)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("cache_file"), CacheFileFuzz::RunOne));
}

TEST(FuzzReplay, basic_info)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("basic_info"), BasicInfoFuzz::RunOne));
}

TEST(FuzzReplay, cabinet_name)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("cabinet_name"), CabinetNameFuzz::RunOne));
}
