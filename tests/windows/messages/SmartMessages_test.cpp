// The smart-message decoders over hand-made payloads, stored as the phone
// hands them over (each payload byte in the second byte of a 16-bit unit).

#include "support/TestText.h"
#include "windows/messages/SmartMessages.h"

#include <gtest/gtest.h>

namespace {

// Small payloads are written out byte by byte, widened to the stored form and given to the
// decoders, whose HTML, text or pixels are then compared. Stored does the widening for all but the
// tests that call BitsToBitmap or UCS2LEToWide, which take their bytes directly. Input that is
// empty, too short or without the expected start gives an empty string or a null image.
QByteArray Stored(const QByteArray &payload)
{
    QByteArray stored;
    for (char byte : payload) {
        stored.append('\0');
        stored.append(byte);
    }
    return stored;
}

// Takes ints because values above 0x7F in a braced list of char would be a narrowing error where
// char is signed.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct SettingsCase
{
    const char *name;
    QByteArray stored;
    QString html;
};

// GoogleTest finds this by the type's namespace and prints the name, where it would otherwise dump
// the raw bytes of the struct.
void PrintTo(const SettingsCase &c, std::ostream *out)
{
    *out << c.name;
}

class OtaSettingsDecoding : public ::testing::TestWithParam<SettingsCase>
{
};

// Settings are read only after these three bytes; the NoStartBytes case changes the third and gets
// an empty string.
const QByteArray kOtaStart = Bytes({0x01, 0x01, 0x6A});

} // namespace

TEST_P(OtaSettingsDecoding, GivesItsHtml)
{
    EXPECT_EQ(DecodeOtaSettings(GetParam().stored), GetParam().html);
}

// A value is either text running up to a zero byte or a single token such as 0x45, and both end up
// in the same HTML. A token without a known meaning leaves the value empty but keeps its heading.
// In the odd-length case the extra byte has no partner to form a unit with, so the result is that
// of the units before it.
INSTANTIATE_TEST_SUITE_P(
    SmartMessages, OtaSettingsDecoding,
    ::testing::Values(
        SettingsCase{"InlineValue",
                     Stored(kOtaStart + Bytes({0x87, 0x12, 0x11, 0x03}) + "GPRS access" + Bytes({0x00, 0x01})),
                     S("Bearer:<br><b>GPRS access</b><br>")},
        SettingsCase{"ValueTokenThenCharacteristic",
                     Stored(kOtaStart + Bytes({0x87, 0x12, 0x45, 0x01, 0x86, 0x07, 0x11, 0x03}) + "http"
                            + Bytes({0x00, 0x01})),
                     S("Bearer:<br><b>GSM/CSD</b><br>URL:<br><b>http</b><br>")},
        SettingsCase{"NoStartBytes", Stored(Bytes({0x01, 0x01, 0x6B, 0x87, 0x12, 0x45, 0x01})), QString()},
        SettingsCase{"Empty", QByteArray(), QString()},
        // Not the value of the parameter before it.
        SettingsCase{"UnknownValueToken",
                     Stored(kOtaStart + Bytes({0x87, 0x12, 0x45, 0x01, 0x87, 0x14, 0x05, 0x01})),
                     S("Bearer:<br><b>GSM/CSD</b><br>Port:<br><b></b><br>")},
        SettingsCase{"MarkupInAValueIsEscaped",
                     Stored(kOtaStart + Bytes({0x87, 0x15, 0x11, 0x03}) + "<b>" + Bytes({0x00, 0x01})),
                     S("Name:<br><b>&lt;b&gt;</b><br>")},
        SettingsCase{"OddLengthDropsTheLastByte",
                     Stored(kOtaStart + Bytes({0x87, 0x12, 0x45, 0x01})) + Bytes({0x87}),
                     S("Bearer:<br><b>GSM/CSD</b><br>")}),
    [](const ::testing::TestParamInfo<SettingsCase> &info) { return std::string(info.param.name); });

TEST(SmartMessages, PictureMessageWithTextFirstGivesTextAndPicture)
{
    // The text's length of 4 is in bytes, which makes two 16-bit characters. The picture is 8 wide
    // and 2 high, so 0xFF fills the first row and 0x00 the second.
    const QByteArray payload = Bytes({0x00, 0x01, 0x00, 0x04, 0x00, 0x41, 0x00, 0x42, 0x02, 0x00, 0x06, 0x00, 0x08,
                                      0x02, 0x01, 0xFF, 0x00});
    QString text;
    const QImage picture = DecodePictureMessage(Stored(payload), text);
    EXPECT_EQ(text, S("AB"));
    ASSERT_EQ(picture.size(), QSize(8, 2));
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(picture.pixel(x, 0), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(picture.pixel(x, 1), qRgb(255, 255, 255)) << x;
    }
}

TEST(SmartMessages, PictureMessageWithThePictureFirstHasNoText)
{
    const QByteArray payload = Bytes({0x00, 0x02, 0x00, 0x01, 0x00, 0x08, 0x01, 0x01, 0x81});
    // Filled beforehand to show that the decoder empties the text when the payload has none.
    QString text = S("stale");
    const QImage picture = DecodePictureMessage(Stored(payload), text);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(picture.size(), QSize(8, 1));
    // 0x81 has just its highest and lowest bits set, so the two end pixels are black.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(7, 0), qRgb(0, 0, 0));
}

TEST(SmartMessages, BitsRunOnAcrossRowsAndWhiteWhereTheyEnd)
{
    // 0xA0 is 1010 0000 read from the highest bit: the first row takes 1, 0, 1 and the second goes
    // on with 0, 0, 0 from the same byte. Rows are not padded to whole bytes.
    const QImage picture = BitsToBitmap(3, 2, Bytes({0xA0}));
    ASSERT_EQ(picture.size(), QSize(3, 2));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(picture.pixel(0, 0), black);
    EXPECT_EQ(picture.pixel(1, 0), white);
    EXPECT_EQ(picture.pixel(2, 0), black);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(picture.pixel(x, 1), white);
    // More pixels than bits: the rest stays white, nothing beyond is read.
    const QImage large = BitsToBitmap(16, 4, Bytes({0xFF}));
    // Eight bits cover x from 0 to 7 of the first row, out of 64 pixels in all.
    EXPECT_EQ(large.pixel(7, 0), black);
    EXPECT_EQ(large.pixel(8, 0), white);
    EXPECT_EQ(large.pixel(15, 3), white);
    // A width of zero gives a null image and not an empty one.
    EXPECT_TRUE(BitsToBitmap(0, 2, Bytes({0xFF})).isNull());
}

TEST(SmartMessages, OperatorLogoTakesItsSizeFromBytesFourAndFive)
{
    const QByteArray payload = Bytes({0x30, 0xF2, 0x20, 0x00, 0x08, 0x01, 0x00, 0x0F});
    const QImage logo = DecodeOtaBitmap(Stored(payload));
    ASSERT_EQ(logo.size(), QSize(8, 1));
    // The last byte, 0x0F, leaves the left four pixels white and makes the right four black.
    EXPECT_EQ(logo.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(logo.pixel(4, 0), qRgb(0, 0, 0));
    // Two bytes end before the size is reached.
    EXPECT_TRUE(DecodeOtaBitmap(Stored(Bytes({0x30, 0xF2}))).isNull());
}

TEST(SmartMessages, BioTextIsWideUtf8)
{
    EXPECT_EQ(DecodeBioText(Stored(QStringLiteral("BEGIN:VCARD\r\nN:Ёлкин").toUtf8())),
              QStringLiteral("BEGIN:VCARD\r\nN:Ёлкин"));
    // Here the low byte comes first, the other way round from Stored: 0x16, 0x04 is U+0416. The
    // zero unit ends the text, so the B behind it is left out.
    EXPECT_EQ(UCS2LEToWide(Bytes({0x41, 0x00, 0x16, 0x04, 0x00, 0x00, 0x42, 0x00})), QStringLiteral("AЖ"));
}
