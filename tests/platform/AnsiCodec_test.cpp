/*
 * Checks the conversion between single bytes and Unicode text in both directions, including
 * characters the byte encoding cannot hold.
 */
#include "platform/AnsiCodec.h"

#include <gtest/gtest.h>

using namespace Zandrel;

TEST(AnsiCodec, RoundTripsEveryByte)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(AnsiCodec::fromUnicode(AnsiCodec::toUnicode(all)), all);
}

TEST(AnsiCodec, MapsWindowsSpecificCharacters)
{
    EXPECT_EQ(AnsiCodec::toUnicode(QByteArray("\x80\x99\xE9", 3)), QString::fromUtf8("€™é"));
    EXPECT_EQ(AnsiCodec::fromUnicode(QString::fromUtf8("€ Ž")), QByteArray("\x80 \x8E", 3));
}

TEST(AnsiCodec, UnmappableCharactersBecomeQuestionMarks)
{
    // The emoji takes two UTF-16 units in the QString but must give one question mark.
    EXPECT_EQ(AnsiCodec::fromUnicode(QString::fromUtf8("Жa😀")), QByteArray("?a?"));
}
