/*
 * Checks the conversions between raw big-endian bytes, hex, UCS-2 text, decimal text and date
 * values, mostly through tables of input and expected result. Readers take a one-based position
 * and answer zero, false or an empty text when the input is too short or invalid, so the rows
 * concentrate on those edges. Where a pair of opposite converters exists, several tests also send
 * values through both and expect the same value back. The helpers at the top build the inputs and
 * make byte mismatches readable.
 */
#include "link/core/Converters.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Hex with blanks for readability.
QByteArray Bytes(const char *hex)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the blanks are harmless
    // here; HexToBytes, checked further down, stops at them instead.
    return QByteArray::fromHex(hex);
}

std::string Show(const QByteArray &bytes)
{
    return bytes.toHex(' ').toStdString();
}

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// The default locale belongs to the whole process, so a test that changes it must put it back or
// later tests would run under it. The object has to be a named local to last until the end of its
// test.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }

private:
    // Initialised before the constructor body runs, and a default-built QLocale copies the current
    // default, so this holds the old locale and not the new one.
    QLocale saved_;
};

} // namespace

// A value is read only if all its bytes are there. In the second row position 5 of six bytes still
// holds the 16-bit 00 07, but a 32-bit value would run past the end and gives 0.
TEST(Converters, ReadsBigEndianIntegersByOneBasedPosition)
{
    struct Case
    {
        const char *bytes;
        qsizetype pos;
        int be16;
        // The same two bytes read as a signed number with the sign dropped: ff fe is -2 and gives
        // 2. The extreme 80 00 gives 32768, which no longer fits a signed 16-bit type.
        int be16Abs;
        qint32 be32;
    };
    const Case cases[] = {
        {"00 03 00 12 00 07", 1, 3, 3, 0x00030012},
        {"00 03 00 12 00 07", 5, 7, 7, 0},  // 32-bit value would need bytes 5..8
        {"00 03 00 12 00 07", 6, 0, 0, 0},  // only one byte left
        {"00 03 00 12 00 07", 3, 0x12, 0x12, 0x00120007},
        {"ff fe", 1, 0xFFFE, 2, 0},
        {"00 05", 1, 5, 5, 0},
        {"80 00", 1, 0x8000, 32768, 0},
        {"00 00 01 02", 1, 0, 0, 258},
        {"00 00 01 02", 2, 1, 1, 0},
        {"ff ff ff fe", 1, 0xFFFF, 1, -2},
        {"", 1, 0, 0, 0},
        {"12 34", 0, 0, 0, 0},   // positions start at 1
        {"12 34", -1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Bytes(c.bytes);
        SCOPED_TRACE(std::string(c.bytes) + " @" + std::to_string(c.pos));
        EXPECT_EQ(GetBE16(bytes, c.pos), c.be16);
        EXPECT_EQ(GetBE16Abs(bytes, c.pos), c.be16Abs);
        EXPECT_EQ(GetBE32(bytes, c.pos), c.be32);
        EXPECT_EQ(ReadBE32(bytes, c.pos), c.be32);
    }
}

// A flag is set only by the exact value 1, so other nonzero bytes such as 02 and ff read as false,
// as do positions before or after the data.
TEST(Converters, ReadsFlagBytesOnlyWhenPresentAndOne)
{
    EXPECT_TRUE(GetFlagByte(Bytes("01"), 1));
    EXPECT_TRUE(GetFlagByte(Bytes("00 01"), 2));
    EXPECT_FALSE(GetFlagByte(Bytes("02"), 1));
    EXPECT_FALSE(GetFlagByte(Bytes("ff"), 1));
    EXPECT_FALSE(GetFlagByte(Bytes("00 01"), 3));
    EXPECT_FALSE(GetFlagByte(QByteArray(), 1));
    EXPECT_FALSE(GetFlagByte(Bytes("01"), 0));
}

// Bits above the target width are dropped without an error: 0x12345 loses its leading 1 and is
// written as 23 45.
TEST(Converters, WritesBigEndianIntegersFromTheirLowBits)
{
    EXPECT_EQ(BE16ToBytes(0x1234), Bytes("12 34"));
    EXPECT_EQ(BE16ToBytes(0x12345), Bytes("23 45"));
    EXPECT_EQ(BE32ToBytes(0x01020304), Bytes("01 02 03 04"));
    EXPECT_EQ(BE32ToBytes(quint32(-2)), Bytes("ff ff ff fe"));
    EXPECT_EQ(ByteToStr(0x1FF), Bytes("ff"));
    EXPECT_EQ(ByteToStr(0), Bytes("00"));
}

// The seven bytes are a big-endian year, then month, day, hour, minute and second: 07 d6 is 2006,
// 0c is 12, 1f is 31, 17 is 23 and 3b is 59. Because 0 is also the value of 30 December 1899, a
// caller cannot tell that date from an invalid one.
TEST(Converters, ReadsTheAgentDateTimeOrZeroForNoValidDate)
{
    struct Case
    {
        const char *bytes;
        qsizetype pos;
        TDateTime expected;
    };
    const Case cases[] = {
        {"07 d6 0c 1f 17 3b 3b", 1, At(2006, 12, 31, 23, 59, 59)},
        {"ff 07 d6 0c 1f 17 3b 3b", 2, At(2006, 12, 31, 23, 59, 59)},
        {"07 d6 02 1c 08 00 00", 1, At(2006, 2, 28, 8)},
        {"07 d8 02 1d 00 00 00", 1, At(2008, 2, 29)},  // leap day
        {"07 d6 02 1e 00 00 00", 1, 0},                // 30 February
        {"07 d6 04 1f 00 00 00", 1, 0},                // 31 April
        {"07 d6 00 01 00 00 00", 1, 0},                // month 0
        {"07 d6 0d 01 00 00 00", 1, 0},                // month 13
        {"07 d6 01 01 18 00 00", 1, 0},                // hour 24
        {"07 d6 01 01 00 3c 00", 1, 0},                // minute 60
        {"07 d6 01 01 00 00 3c", 1, 0},                // second 60
        {"00 00 00 00 00 00 00", 1, 0},                // no date
        {"07 d6 0c 1f 17 3b", 1, 0},                   // too short
        {"07 d6 0c 1f 17 3b 3b", 2, 0},                // too short from position 2
        {"07 6b 0c 1e 00 00 00", 1, 0.0},              // 30 December 1899 is the value 0
        {"07 6b 0c 1d 00 00 00", 1, -1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bytes) + " @" + std::to_string(c.pos));
        EXPECT_EQ(GetDateTime7(Bytes(c.bytes), c.pos), c.expected);
    }
}

// With milliseconds an eighth byte follows, holding only their low eight bits: 300 is 0x12C and is
// written as 2c. The two writers differ for the value 0.0 alone, which one writes as 30 December
// 1899 and the other as zero bytes.
TEST(Converters, WritesTheAgentDateTime)
{
    struct Case
    {
        TDateTime value;
        bool withMs;
        const char *bytes;
        const char *bytesOrZero;
    };
    const Case cases[] = {
        {At(2006, 12, 31, 23, 59, 59), false, "07 d6 0c 1f 17 3b 3b", "07 d6 0c 1f 17 3b 3b"},
        {At(2006, 12, 31, 23, 59, 59, 300), true, "07 d6 0c 1f 17 3b 3b 2c", "07 d6 0c 1f 17 3b 3b 2c"},
        {At(2006, 12, 31, 23, 59, 59), true, "07 d6 0c 1f 17 3b 3b 00", "07 d6 0c 1f 17 3b 3b 00"},
        {0.0, false, "07 6b 0c 1e 00 00 00", "00 00 00 00 00 00 00"},
        {0.0, true, "07 6b 0c 1e 00 00 00 00", "00 00 00 00 00 00 00 00"},
        {At(1980, 1, 1, 12), false, "07 bc 01 01 0c 00 00", "07 bc 01 01 0c 00 00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Show(DateTimeToBytes7(c.value, c.withMs)), Show(Bytes(c.bytes)));
        EXPECT_EQ(Show(DateTimeToBytes7OrZero(c.value, c.withMs)), Show(Bytes(c.bytesOrZero)));
    }
    EXPECT_EQ(DateToBytes4(At(2006, 12, 31, 23, 59)), Bytes("07 d6 0c 1f"));
    // A value whose year does not fit 16 bits gives the "no date" form, not a wrapped year.
    EXPECT_EQ(DateTimeToBytes7(1e9), QByteArray(7, '\0'));
    // The "no date" form keeps the length that was asked for: eight bytes with milliseconds, four
    // for a date alone.
    EXPECT_EQ(DateTimeToBytes7(std::nan(""), true), QByteArray(8, '\0'));
    EXPECT_EQ(DateToBytes4(-1e9), QByteArray(4, '\0'));
}

// The values are whole seconds, since seven bytes have no room for milliseconds and the comparison
// is exact.
TEST(Converters, DateTimeRoundTripsThroughSevenBytes)
{
    const TDateTime values[] = {At(1900, 1, 1), At(2038, 1, 19, 3, 14, 7), At(2100, 12, 31, 23, 59, 59)};
    for (const TDateTime value : values)
        EXPECT_EQ(GetDateTime7(DateTimeToBytes7(value), 1), value);
}

TEST(Converters, ConvertsUcs2BigEndianText)
{
    EXPECT_EQ(UCS2ToWideStr(Bytes("00 41 00 00 00 42")), u"A"_s);
    // The length is given explicitly because the expected text contains a zero character, at which
    // a plain literal would appear to end.
    EXPECT_EQ(UCS2ToWideStrAll(Bytes("00 41 00 00 00 42")), QStringView(u"A\u0000B", 3).toString());
    EXPECT_EQ(UCS2ToWideStr(Bytes("00 41 00 42 00")), u"AB"_s);  // odd last byte ignored
    EXPECT_EQ(UCS2ToWideStrAll(Bytes("00 41 00")), u"A"_s);
    EXPECT_EQ(UCS2ToWideStr(Bytes("00 00 00 41")), QString());
    EXPECT_EQ(UCS2ToWideStr(Bytes("01 00")), QString(QChar(0x0100)));  // a zero low byte is no terminator
    EXPECT_EQ(UCS2ToWideStr(QByteArray()), QString());

    const QString text = QString::fromUtf8("Aé€\xF0\x9F\x98\x80");  // surrogate pair included
    const QByteArray ucs2 = WideStrToUCS2(text);
    // The emoji lies beyond 16 bits and takes two units, d8 3d and de 00. The zero bytes in 00 41
    // and de 00 are halves of units, so reading back does not stop at them.
    EXPECT_EQ(ucs2, Bytes("00 41 00 e9 20 ac d8 3d de 00"));
    EXPECT_EQ(WideStrToUCS2B(text), ucs2);
    EXPECT_EQ(UCS2ToWideStr(ucs2), text);
}

TEST(Converters, ConvertsTheHexFormOfWideTexts)
{
    EXPECT_EQ(WideStrToHex(u"Ab"), "00410062");
    EXPECT_EQ(WideStrToHex(QString::fromUtf8("€")), "20AC");
    EXPECT_EQ(BytesToHex(Bytes("00 ab ff")), "00ABFF");

    struct Case
    {
        const char *hex;
        QString text;
    };
    // Four digits make one character, and whatever is left over at the end is dropped: "004" holds
    // a single full byte and gives an empty text. Reading accepts both letter cases, though
    // WideStrToHex writes upper case.
    const Case cases[] = {
        {"00410062", u"Ab"_s},
        {"0041006200", u"Ab"_s},   // a lone byte is too short for a character
        {"004100620", u"Ab"_s},    // an odd last digit is ignored
        {"0041zz0062", u"A"_s},    // decoding stops at the first pair that is not hex
        {"004", QString()},
        {"20ac20Ac", QString::fromUtf8("€€")},
        {"", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(HexToWideStr(QByteArrayView(c.hex)), c.text);
        EXPECT_EQ(HexToWideStr(QString::fromLatin1(c.hex)), c.text);
    }
    EXPECT_EQ(HexToBytes("0aFf1"), Bytes("0a ff"));
    EXPECT_EQ(HexToBytes("0a 1b"), Bytes("0a"));  // a blank is not a hex digit
    EXPECT_EQ(HexToBytes(QString::fromUtf8("0a€1")), Bytes("0a"));

    const QString any = QString::fromUtf8("Zoë, \"quoted\"\t€\xF0\x9F\x98\x80");
    EXPECT_EQ(HexToWideStr(WideStrToHex(any)), any);
}

TEST(Converters, ExtractsAtMostFifteenImeiDigits)
{
    // The input has sixteen digits; the separators are skipped and the last digit, 8, is cut off.
    EXPECT_EQ(ExtractIMEIDigits(QByteArrayView("3520-9900 1234-5678")), u"352099001234567"_s);
    EXPECT_EQ(ExtractIMEIDigits(u"35-20 99"_s), u"352099"_s);
    EXPECT_EQ(ExtractIMEIDigits(QByteArrayView("IMEI: none")), QString());
    // Only the ASCII digits count (an Arabic-Indic digit is not one).
    EXPECT_EQ(ExtractIMEIDigits(QString::fromUtf8("1\u0662" "3")), u"13"_s);
    // 0xb2 is the digit 2 with its top bit set and must not count as one; the zero byte is skipped
    // and does not end the search, so the 4 is still found.
    const QByteArray withHighBytes = Bytes("31 b2 33 00 34");
    EXPECT_EQ(ExtractIMEIDigits(withHighBytes), u"134"_s);
}

TEST(Converters, DecimalTextsReadBothSeparatorsWhateverTheLocale)
{
    // German uses a decimal comma, so any conversion that leaned on the default locale would show
    // up here. FixDecimalSeparator is meant to follow it; the two functions below must not.
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FixDecimalSeparator(u"12.5"_s), u"12,5"_s);
    EXPECT_EQ(FixDecimalSeparator(u"1,5;2.5"_s), u"1,5;2,5"_s);

    struct Case
    {
        const char16_t *text;
        bool ok;
        double value;
    };
    // Blanks around the number are allowed, but a second separator of either kind is refused:
    // "1,000.5" is not read as a thousand and a half.
    const Case cases[] = {
        {u"1.5", true, 1.5},   {u"1,5", true, 1.5},     {u" 2,25 ", true, 2.25}, {u"-0.125", true, -0.125},
        {u"42", true, 42.0},   {u"1e3", true, 1000.0},  {u"", false, 0.0},       {u"abc", false, 0.0},
        {u"1.2.3", false, 0.0}, {u"1,000.5", false, 0.0},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so a function that forgot to set it would
        // fail.
        bool ok = !c.ok;
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(DecimalTextToFloat(QStringView(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    EXPECT_EQ(FloatToDecimalText(1.5), u"1.5"_s);
    EXPECT_EQ(FloatToDecimalText(0.1), u"0.1"_s);
    // Exact equality requires the text to carry enough digits to restore the same double, while
    // 0.1 above must still come out as the short "0.1".
    for (const double value : {0.1, 1.0 / 3.0, 39082.999988426, -12345.678}) {
        bool ok = false;
        EXPECT_EQ(DecimalTextToFloat(FloatToDecimalText(value), &ok), value);
        EXPECT_TRUE(ok);
    }
}

TEST(Converters, DriveLetterIsTheUpperCasedFirstCharacter)
{
    // An empty path falls back to drive A, and the first character is upper-cased without checking
    // that it is a plain letter, so é gives É.
    EXPECT_EQ(GetDriveLetter(u"e:\\Images"_s), u'E');
    EXPECT_EQ(GetDriveLetter(u"C:\\System\\"_s), u'C');
    EXPECT_EQ(GetDriveLetter(QString()), u'A');
    EXPECT_EQ(GetDriveLetter(QString::fromUtf8("é:")), QChar(0xC9));
}
