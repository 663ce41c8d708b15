// The smart-message decoders over hand-made payloads, stored as the phone
// hands them over (each payload byte in the second byte of a 16-bit unit).

#include "support/TestText.h"
#include "services/messages/model/SmartMessages.h"

#include <gtest/gtest.h>

namespace {

// Puts a zero before each payload byte, so "AB" becomes 00 41 00 42 and the result is twice as
// long as the payload.
QByteArray StoredPayload(const QByteArray &payload)
{
    QByteArray stored;
    for (char byte : payload) {
        stored.append('\0');
        stored.append(byte);
    }
    return stored;
}

QByteArray PayloadBytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

struct SettingsCase
{
    const char *name;
    QByteArray stored;
    QString html;
};

// Google Test finds this through argument-dependent lookup, so it has to stay in the namespace of
// SettingsCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SettingsCase &c, std::ostream *out)
{
    *out << c.name;
}

class OtaSettingsDecoding : public ::testing::TestWithParam<SettingsCase>
{
};

// A settings payload is decoded only after these bytes: the NoStartBytes case differs in the third
// one and gives an empty string.
const QByteArray kOtaStart = PayloadBytes({0x01, 0x01, 0x6A});

} // namespace

TEST_P(OtaSettingsDecoding, GivesItsHtml)
{
    EXPECT_EQ(DecodeOtaSettings(GetParam().stored), GetParam().html);
}

// The lambda at the end makes each case's name part of the test name, so names must be unique and
// consist of letters, digits or underscores. In OddLengthDropsTheLastByte the extra byte is added
// after StoredPayload(): seven payload bytes give 14, plus one makes 15, and the lone byte must
// not change the result.
INSTANTIATE_TEST_SUITE_P(
    SmartMessages, OtaSettingsDecoding,
    ::testing::Values(
        SettingsCase{"InlineValue",
                     StoredPayload(kOtaStart + PayloadBytes({0x87, 0x12, 0x11, 0x03}) + "GPRS access" + PayloadBytes({0x00, 0x01})),
                     S("Bearer:<br><b>GPRS access</b><br>")},
        SettingsCase{"ValueTokenThenCharacteristic",
                     StoredPayload(kOtaStart + PayloadBytes({0x87, 0x12, 0x45, 0x01, 0x86, 0x07, 0x11, 0x03}) + "http"
                            + PayloadBytes({0x00, 0x01})),
                     S("Bearer:<br><b>GSM/CSD</b><br>URL:<br><b>http</b><br>")},
        SettingsCase{"NoStartBytes", StoredPayload(PayloadBytes({0x01, 0x01, 0x6B, 0x87, 0x12, 0x45, 0x01})), QString()},
        SettingsCase{"Empty", QByteArray(), QString()},
        // Not the value of the parameter before it.
        SettingsCase{"UnknownValueToken",
                     StoredPayload(kOtaStart + PayloadBytes({0x87, 0x12, 0x45, 0x01, 0x87, 0x14, 0x05, 0x01})),
                     S("Bearer:<br><b>GSM/CSD</b><br>Port:<br><b></b><br>")},
        SettingsCase{"MarkupInAValueIsEscaped",
                     StoredPayload(kOtaStart + PayloadBytes({0x87, 0x15, 0x11, 0x03}) + "<b>" + PayloadBytes({0x00, 0x01})),
                     S("Name:<br><b>&lt;b&gt;</b><br>")},
        SettingsCase{"OddLengthDropsTheLastByte",
                     StoredPayload(kOtaStart + PayloadBytes({0x87, 0x12, 0x45, 0x01})) + PayloadBytes({0x87}),
                     S("Bearer:<br><b>GSM/CSD</b><br>")}),
    [](const ::testing::TestParamInfo<SettingsCase> &info) { return std::string(info.param.name); });

TEST(SmartMessages, PictureMessageWithTextFirstGivesTextAndPicture)
{
    // The length 00 04 covers 00 41 00 42, the text "AB". The length 00 06 covers four bytes ahead
    // of the pixels and the pixels FF 00: at a width of 8 each of the two rows takes one byte.
    const QByteArray payload = PayloadBytes({0x00, 0x01, 0x00, 0x04, 0x00, 0x41, 0x00, 0x42, 0x02, 0x00, 0x06, 0x00, 0x08,
                                      0x02, 0x01, 0xFF, 0x00});
    QString text;
    const TSmartBitmap picture = ReadPictureMessage(StoredPayload(payload), text);
    EXPECT_EQ(text, S("AB"));
    EXPECT_EQ(picture.Width, 8);
    EXPECT_EQ(picture.Height, 2);
    EXPECT_EQ(picture.Bits, PayloadBytes({0xFF, 0x00}));
}

TEST(SmartMessages, PictureMessageWithThePictureFirstHasNoText)
{
    const QByteArray payload = PayloadBytes({0x00, 0x02, 0x00, 0x01, 0x00, 0x08, 0x01, 0x01, 0x81});
    // Filled beforehand to show that the decoder empties the output text when the message has
    // none, rather than leaving the caller's old value.
    QString text = S("stale");
    const TSmartBitmap picture = ReadPictureMessage(StoredPayload(payload), text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(picture.Width, 8);
    EXPECT_EQ(picture.Height, 1);
    EXPECT_EQ(picture.Bits, PayloadBytes({0x81}));
}

TEST(SmartMessages, OperatorLogoTakesItsSizeFromBytesFourAndFive)
{
    // Counted from 0, bytes four and five are 08 and 01, the width and height; the single row 0F
    // is byte seven.
    const QByteArray payload = PayloadBytes({0x30, 0xF2, 0x20, 0x00, 0x08, 0x01, 0x00, 0x0F});
    const TSmartBitmap logo = ReadOtaBitmap(StoredPayload(payload));
    EXPECT_EQ(logo.Width, 8);
    EXPECT_EQ(logo.Height, 1);
    EXPECT_EQ(logo.Bits, PayloadBytes({0x0F}));
    // Two bytes end before the size, so the result is a null bitmap.
    EXPECT_TRUE(ReadOtaBitmap(StoredPayload(PayloadBytes({0x30, 0xF2}))).IsNull());
}

TEST(SmartMessages, BioTextIsWideUtf8)
{
    // A Cyrillic letter takes two bytes in UTF-8 and so fills two 16-bit units. The bytes have to
    // be gathered from the units before the UTF-8 is decoded; unit by unit such letters would
    // break.
    EXPECT_EQ(DecodeBioText(StoredPayload(QStringLiteral("BEGIN:VCARD\r\nN:Ёлкин").toUtf8())),
              QStringLiteral("BEGIN:VCARD\r\nN:Ёлкин"));
    // The low byte comes first here: 16 04 is U+0416. The zero unit ends the text, so the "B"
    // behind it is dropped.
    EXPECT_EQ(UCS2LEToWide(PayloadBytes({0x41, 0x00, 0x16, 0x04, 0x00, 0x00, 0x42, 0x00})), QStringLiteral("AЖ"));
}
