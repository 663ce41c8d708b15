// The two-colour pictures of smart messages as the message view shows them:
// the bits drawn row after row, and whole payloads made into pictures.

#include "support/TestText.h"
#include "windows/messages/SmartMessagePictures.h"

#include <gtest/gtest.h>

namespace {

QByteArray PictureBytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

// Each payload byte in the second byte of a 16-bit unit, as stored.
QByteArray StoredPicture(const QByteArray &payload)
{
    QByteArray stored;
    for (char byte : payload) {
        stored.append('\0');
        stored.append(byte);
    }
    return stored;
}

} // namespace

TEST(SmartMessagePictures, BitsRunOnAcrossRowsAndWhiteWhereTheyEnd)
{
    const QImage picture = BitsToBitmap(3, 2, PictureBytes({0xA0}));
    ASSERT_EQ(picture.size(), QSize(3, 2));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(picture.pixel(0, 0), black);
    EXPECT_EQ(picture.pixel(1, 0), white);
    EXPECT_EQ(picture.pixel(2, 0), black);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(picture.pixel(x, 1), white);
    // More pixels than bits: the rest stays white, nothing beyond is read.
    const QImage large = BitsToBitmap(16, 4, PictureBytes({0xFF}));
    EXPECT_EQ(large.pixel(7, 0), black);
    EXPECT_EQ(large.pixel(8, 0), white);
    EXPECT_EQ(large.pixel(15, 3), white);
    EXPECT_TRUE(BitsToBitmap(0, 2, PictureBytes({0xFF})).isNull());
}

TEST(SmartMessagePictures, PayloadsBecomeTheirPictures)
{
    QString text;
    const QImage picture = DecodePictureMessage(
        StoredPicture(PictureBytes({0x00, 0x01, 0x00, 0x04, 0x00, 0x41, 0x00, 0x42, 0x02, 0x00, 0x06, 0x00, 0x08,
                                    0x02, 0x01, 0xFF, 0x00})),
        text);
    EXPECT_EQ(text, S("AB"));
    ASSERT_EQ(picture.size(), QSize(8, 2));
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(picture.pixel(x, 0), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(picture.pixel(x, 1), qRgb(255, 255, 255)) << x;
    }
    const QImage logo = DecodeOtaBitmap(StoredPicture(PictureBytes({0x30, 0xF2, 0x20, 0x00, 0x08, 0x01, 0x00, 0x0F})));
    ASSERT_EQ(logo.size(), QSize(8, 1));
    EXPECT_EQ(logo.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(logo.pixel(4, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(DecodeOtaBitmap(StoredPicture(PictureBytes({0x30, 0xF2}))).isNull());
}
