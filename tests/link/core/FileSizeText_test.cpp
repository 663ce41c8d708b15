/*
 * Checks how byte counts become readable sizes or whole kilobytes, and how a text is reversed, by
 * comparing tables of inputs with exact results.
 */
#include "link/core/FileSizeText.h"
#include "link/core/DisplayTexts.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FileSizeText, FormatFileSizeRoundsUpTheHundredthsOfSizesThatAreNotRound)
{
    const struct
    {
        qint64 Size;
        const char *Expected;
    } rows[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.01 Kbytes"},
        {1030, "1 Kbytes"},
        {1536, "1.51 Kbytes"},
        {2047, "2 Kbytes"},
        {2048, "2.01 Kbytes"},
        {10000, "9.76 Kbytes"},
        {5242880, "5 Mbytes"},
        {1100000, "1.05 Mbytes"},
        {2147483647, "2 Gbytes"},
        // Beyond 32 bits: memory cards and large files.
        {5LL * 1024 * 1024 * 1024, "5 Gbytes"},
        {3LL * 1024 * 1024 * 1024 * 1024, "3.01 Tbytes"},
        {-1536, "1.51 Kbytes(+)"},
        {std::numeric_limits<qint64>::max(), "8 Ebytes"},
        {std::numeric_limits<qint64>::min(), "8.01 Ebytes(+)"},
    };
    // The texts are compared exactly: 1024 gives 1.01 Kbytes but 5242880 gives 5 Mbytes, so a
    // different rounding formula would show here. A negative size is shown by its magnitude with
    // (+) after it; the smallest qint64 is the edge case, as its magnitude does not fit the type.
    for (const auto &row : rows)
        EXPECT_EQ(FormatFileSize(row.Size, QLatin1Char('.')), S(row.Expected)) << row.Size;
}

TEST(FileSizeText, FormatFileSizeUsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(FormatFileSize(1536, QLatin1Char(',')), S("1,51 Kbytes"));
}

// One byte over a full kilobyte counts as another: 1025 gives 2. The last row needs 64-bit
// arithmetic throughout.
TEST(FileSizeText, SizeInKBRoundsUp)
{
    const struct
    {
        qint64 Size;
        qint64 Expected;
    } rows[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {5LL * 1024 * 1024 * 1024 + 1, 5LL * 1024 * 1024 + 1}};
    for (const auto &row : rows)
        EXPECT_EQ(SizeInKB(row.Size), row.Expected) << row.Size;
}

// The four UTF-8 bytes form one character of two UTF-16 units; reversing unit by unit would swap
// them and break it.
TEST(FileSizeText, ReverseStringKeepsSurrogatePairsWhole)
{
    const struct
    {
        const char *Text;
        const char *Expected;
    } rows[] = {{"", ""}, {"a", "a"}, {"abc", "cba"}, {"x\xF0\x9F\x98\x80y", "y\xF0\x9F\x98\x80x"}};
    for (const auto &row : rows)
        EXPECT_EQ(ReverseString(S(row.Text)), S(row.Expected)) << row.Text;
}

} // namespace
