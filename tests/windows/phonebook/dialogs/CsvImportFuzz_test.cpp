// The CSV import's fuzz entry over its checked-in corpus and past crashes.

#include "fuzz/CsvImportFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, csv_import)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("csv_import"), CsvImportFuzz::RunOne));
}
