/*
 * Checks the helpers that prepare texts for showing: filtering phone numbers, capitalizing,
 * comparing without case, shortening paths and naming connection errors, plus the small integer
 * minimum and maximum. The functions are independent of each other, and each table lists plain
 * cases beside the edges where a simpler method would go wrong.
 */
#include "link/core/DisplayTexts.h"

#include <gtest/gtest.h>

TEST(DisplayTexts, FilterPhoneNumberCharsKeepsTheDiallingSet)
{
    EXPECT_EQ(FilterPhoneNumberChars("Tel: +1 (800) 555-12p3W4w5P6x#*"), QByteArray(" +1 (800) 555-12p3W4w5P6#*"));
    // Passed as a plain C string, this ends at its zero byte, so the 2 is not seen and only the 1
    // remains after the high byte is dropped.
    EXPECT_EQ(FilterPhoneNumberChars("\xE9\x31\x00\x32"), QByteArray("1"));
    // The explicit length carries the zero byte into the filter, which drops it and goes on. The
    // literal is split because "\02" would be read as one octal escape.
    EXPECT_EQ(FilterPhoneNumberChars(QByteArray("1\0" "2", 3)), QByteArray("12"));
    EXPECT_EQ(FilterPhoneNumberChars(""), QByteArray());
}

// A word starts at the beginning or after a blank, tab, comma, full stop or semicolon, and its
// other letters are lowered. Apostrophes, hyphens and brackets start no word, so "(jr)" and
// "smith" after the hyphen stay lower case.
TEST(DisplayTexts, CapitalizeWords)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"jOHN smith", "John Smith"},
        {"a,b.c;d\te f", "A,B.C;D\tE F"},
        {"o'neil-smith (jr)", "O'neil-smith (jr)"},
        {"  two  blanks", "  Two  Blanks"},
        {"élan ÉCOLE", "Élan École"},
        {"иван ПЕТРОВ", "Иван Петров"},
        {"𐐨x 𐐨y", "𐐀x 𐐀y"}, // letters beyond 16 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(CapitalizeWords(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// The result is exactly -1, 0 or 1, not a difference, and the letters decide before the length:
// "a" comes before "zzzzzz". Accents still count, so "e" and "é" differ.
TEST(DisplayTexts, WideCompareTextIgnoresCaseOnly)
{
    const struct {
        const char *a;
        const char *b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},
        {"Ärger", "äRGER", 0},
        {"Иван", "иван", 0},
        {"", "", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"a", "zzzzzz", -1},
        {"", "a", -1},
        {"abc", "abd", -1},
        {"e", "é", -1},
    };
    for (const auto &c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(WideCompareText(a, b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(WideCompareText(b, a), -c.expected) << c.b << " / " << c.a;
    }
}

// The middle form keeps the file name and fills the rest from the front: with 30 allowed,
// "\img_0001.jpg" takes 13 and the dots 3, leaving 14 for "C:\Documents\P". A name too long for
// that is itself cut, as in the row with 20.
TEST(DisplayTexts, ShrinkPath)
{
    const struct {
        const char *path;
        int maxLength;
        const char *expected;
    } cases[] = {
        {"E:\\x\\y.txt", 3, "E:\\x\\y.txt"},                // maximum of 3 or less
        {"E:\\x\\y.txt", 0, "E:\\x\\y.txt"},
        {"E:\\x\\y.txt", 10, "E:\\x\\y.txt"},               // not longer than the maximum
        {"abcdefghij", 8, "abcde..."},                      // no backslash
        {"C:\\abcdefghij", 8, "C:\\ab..."},                 // one backslash
        {"C:\\Documents\\Photos\\Holiday\\img_0001.jpg", 30, "C:\\Documents\\P...\\img_0001.jpg"},
        {"C:\\Data\\Images\\a_very_long_file_name.jpg", 20, "C:\\...\\a_very_lon..."},
        {"C:\\a\\b", 4, "C..."},                            // too short for the middle form
    };
    for (const auto &c : cases) {
        const QString result = ShrinkPath(QString::fromLatin1(c.path), c.maxLength);
        EXPECT_EQ(result, QString::fromLatin1(c.expected)) << c.path << " " << c.maxLength;
        // With a maximum of 3 or less the path comes back unchanged, so it may be longer than the
        // maximum.
        if (c.maxLength > 3) {
            EXPECT_LE(result.size(), c.maxLength) << c.path;
        }
    }
}

// Codes without a text of their own, among them 0 and negative ones, give "Unknown error"; 12 and
// 255 share one text.
TEST(DisplayTexts, ConnectionErrorTexts)
{
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {1, "WinSock is not installed"},   {2, "IrDA stack is not installed"},
        {3, "No IrDA devices found"},      {4, "Error connecting to IrDA device"},
        {10, "DLR-3 device not found"},    {11, "Port is busy"},
        {12, "No such port found"},        {13, "Phone is not found"},
        {253, "No data exchange"},         {254, "Cannot open port"},
        {255, "No such port found"},       {20, "Unknown error"},
        {0, "Unknown error"},              {-65535, "Unknown error"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetConnectionErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
}

TEST(DisplayTexts, MinMaxInt)
{
    // The negative operand shows that the sign counts: by magnitude both answers would be swapped.
    EXPECT_EQ(MinInt(-3, 2), -3);
    EXPECT_EQ(MaxInt(-3, 2), 2);
}
