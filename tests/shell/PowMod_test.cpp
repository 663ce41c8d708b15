#include "shell/PowMod.h"

#include <gtest/gtest.h>

// The big-number module answers through the program's own interface: the
// numbers as big-endian bytes in, the power without leading zeros out.
TEST(PowMod, ModularPowersFromTheModule)
{
    struct Case {
        QByteArray Base;
        QByteArray Exponent;
        QByteArray Modulus;
        bool Ok;
        QByteArray Expected;
    };
    const Case cases[] = {
        // 4^13 mod 497 = 445 (0x01BD).
        {QByteArray("\x04", 1), QByteArray("\x0D", 1), QByteArray("\x01\xF1", 2), true, QByteArray("\x01\xBD", 2)},
        // Leading zeros of the input change nothing.
        {QByteArray("\x00\x00\x04", 3), QByteArray("\x00\x0D", 2), QByteArray("\x00\x01\xF1", 3), true,
         QByteArray("\x01\xBD", 2)},
        // A base above the modulus is reduced first: 500 mod 497 = 3, 3^2 = 9.
        {QByteArray("\x01\xF4", 2), QByteArray("\x02", 1), QByteArray("\x01\xF1", 2), true, QByteArray("\x09", 1)},
        // Exponent 1 is the remainder; a zero result has no bytes.
        {QByteArray("\x03\xE2", 2), QByteArray("\x01", 1), QByteArray("\x01\xF1", 2), true, QByteArray()},
        // 2^256 mod (2^64 + 13): past a machine word.
        {QByteArray("\x02", 1), QByteArray("\x01\x00", 2),
         QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x0D", 9), true, QByteArray("\x6F\x91", 2)},
        // No modulus, or zero.
        {QByteArray("\x04", 1), QByteArray("\x0D", 1), QByteArray(), false, QByteArray()},
        {QByteArray("\x04", 1), QByteArray("\x0D", 1), QByteArray("\x00", 1), false, QByteArray()},
    };
    for (const Case &c : cases) {
        QByteArray result("left over");
        EXPECT_EQ(PowMod(c.Base, c.Exponent, c.Modulus, result), c.Ok) << c.Expected.toHex().constData();
        if (c.Ok) {
            EXPECT_EQ(result.toHex(), c.Expected.toHex());
        }
    }
}
