// The store's fuzz entries (cache files, "BasicInfo.dat", names inside
// cabinets) over their checked-in corpora and past crashes.

#include "fuzz/BasicInfoFuzzEntry.h"
#include "fuzz/CabinetNameFuzzEntry.h"
#include "fuzz/CacheFileFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(StoreFuzz, CorporaAndPastCrashesRunClean)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("cache_file"), CacheFileFuzz::RunOne));
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("basic_info"), BasicInfoFuzz::RunOne));
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("cabinet_name"), CabinetNameFuzz::RunOne));
}
