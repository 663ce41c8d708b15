// Colours as the options keep them: names, "$" hex, decimal, system colours.

#include "link/core/Colors.h"

#include <gtest/gtest.h>

// A colour with a name gives that name; others give "$" and eight upper-case hex digits of the
// 32-bit value. So 9461856, which is 0x906060, is padded to "$00906060", and -1 becomes
// "$FFFFFFFF".
TEST(Colors, ToText)
{
    const struct
    {
        TColor color;
        const char *text;
    } cases[] = {
        {clRed, "clRed"},
        {clGray, "clGray"},
        {clNavy, "clNavy"},
        {clBlue, "clBlue"},
        {clBlack, "clBlack"},
        {9461856, "$00906060"},
        {0x00ABCDEF, "$00ABCDEF"},
        {clInfoBk, "clInfoBk"},
        {TColor(0x80000019), "$80000019"}, // a system slot without a name
        {-1, "$FFFFFFFF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColorToString(c.color), QString::fromLatin1(c.text)) << c.text;
}

// Hex is taken as a 32-bit pattern, so "$80000018" gives the negative clInfoBk, while decimal must
// fit the signed range: -2147483648 passes and 2147483648 is refused.
TEST(Colors, FromText)
{
    const struct
    {
        const char *text;
        bool ok;
        TColor color;
    } cases[] = {
        {"clRed", true, clRed},
        {"CLGRAY", true, clGray},
        {"clBtnShadow", true, -2147483632},
        {"$00906060", true, 9461856},
        {"$80000018", true, clInfoBk},
        {"0x0000FF", true, clRed},
        {"15658734", true, 15658734},
        {"-2147483624", true, clInfoBk},
        {"-2147483648", true, TColor(0x80000000)},
        {"2147483648", false, 0},
        {"$100000000", false, 0},
        {"", false, 0},
        {"$", false, 0},
        {"red", false, 0},
        {" clRed", false, 0},
        {"12 ", false, 0},
        {"--5", false, 0},
        {"$-5", false, 0},
    };
    for (const auto &c : cases) {
        // The start value 4242 shows that a refused text leaves the caller's colour untouched.
        TColor color = 4242;
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.text), color), c.ok) << c.text;
        EXPECT_EQ(color, c.ok ? c.color : 4242) << c.text;
    }
}

TEST(Colors, EveryNameReadsBackAsItsColour)
{
    for (TColor color : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed,
                         clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite, clMoneyGreen, clSkyBlue, clCream,
                         clMedGray, clScrollBar, clWindowText, clBtnFace, clInfoBk, clNone, clDefault}) {
        QString name;
        // The name is demanded first because ColorToString would otherwise fall back to hex, which
        // reads back equally well and would hide a missing name.
        ASSERT_TRUE(ColorToIdent(color, name)) << color;
        TColor back = 0;
        ASSERT_TRUE(StringToColor(ColorToString(color), back)) << qPrintable(name);
        EXPECT_EQ(back, color) << qPrintable(name);
    }
}
