#include "link/store/Crc32.h"

#include <gtest/gtest.h>

TEST(Crc32, TableIsTheReflectedCrc32Table)
{
    const auto &table = CRC32Table();
    EXPECT_EQ(table[0], 0x00000000u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[128], 0xEDB88320u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
}

TEST(Crc32, TextCrcStartsAtZeroWithoutComplement)
{
    EXPECT_EQ(CRC32OfText(QByteArray()), 0u);
    EXPECT_EQ(CRC32OfText("abc"), 0xCA6598D0u);
    // The same register step with the usual start and final complement gives
    // the usual CRC-32, so only those two differ.
    EXPECT_EQ(~UpdateCRC32OfText(0xFFFFFFFFu, "abc", 3), 0x352441C2u);
    EXPECT_EQ(~UpdateCRC32OfText(0xFFFFFFFFu, "123456789", 9), 0xCBF43926u);
}

TEST(Crc32, EveryByteOfTheTextCounts)
{
    // Leading zero bytes do not move a zero register; everything else does.
    EXPECT_EQ(CRC32OfText(QByteArray("\0\0abc", 5)), CRC32OfText("abc"));
    EXPECT_NE(CRC32OfText("abc "), CRC32OfText("abc"));
    EXPECT_NE(CRC32OfText("ABC"), CRC32OfText("abc"));
}
