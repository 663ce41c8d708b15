// The byte-order, date and text converters of agent payloads and cache files.

#include "link/core/Converters.h"

#include <QLocale>
#include <QtEndian>

#include <array>
#include <cmath>

namespace {

// True when the 1-based range pos..pos+count-1 lies inside the bytes.
bool HasBytes(QByteArrayView bytes, qsizetype pos, qsizetype count)
{
    // The count is subtracted from the size instead of added to the position, so a huge position
    // cannot overflow. With 7 bytes and a count of 2, position 6 passes (5 <= 5) and 7 fails (6 <=
    // 5); a count above the size makes the right side negative and fails too.
    return pos >= 1 && pos - 1 <= bytes.size() - count;
}

// Does no range check of its own: callers must have passed HasBytes for this 1-based position.
quint8 ByteAt(QByteArrayView bytes, qsizetype pos)
{
    return static_cast<quint8>(bytes[pos - 1]);
}

constexpr std::array<qint8, 256> MakeHexDigitTable()
{
    std::array<qint8, 256> table{};
    // Every other character maps to -1, whose sign bit survives an OR, so the decoders can test
    // several digits with one comparison.
    for (auto &value : table)
        value = -1;
    for (int i = 0; i < 10; ++i)
        table['0' + i] = qint8(i);
    for (int i = 0; i < 6; ++i) {
        table['A' + i] = qint8(10 + i);
        table['a' + i] = qint8(10 + i);
    }
    return table;
}

constexpr std::array<qint8, 256> HexDigitTable = MakeHexDigitTable();
constexpr char UpperHexDigits[] = "0123456789ABCDEF";

int HexDigit(char16_t c)
{
    // Wide characters from 256 up lie outside the table and must be turned away before the
    // look-up.
    return c < 256 ? HexDigitTable[c] : -1;
}

int HexDigit(char c)
{
    // Plain char may be signed; without the cast a byte of 0x80 or more would index before the
    // table.
    return HexDigitTable[static_cast<unsigned char>(c)];
}

// The bytes of the leading hex pairs, up to the first pair that is not hex.
template <typename Char> QByteArray DecodeHexPairs(const Char *hex, qsizetype size)
{
    // Sized for the case that every pair is valid, then cut to what was written. A single digit
    // left at the end is ignored: "4A4" gives the one byte 4A.
    QByteArray bytes(size / 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i + 1 < size; i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if ((high | low) < 0)
            break;
        *out++ = char(high << 4 | low);
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

// The wide text of the leading hex quadruples (one UCS-2 big-endian code
// unit each), up to the first that is not all hex: the text a hex form
// decodes to as far as it is valid.
template <typename Char> QString DecodeHexUnits(const Char *hex, qsizetype size)
{
    // "00410042" gives "AB"; one to three digits left at the end are ignored, so "0041004" gives
    // "A".
    QString text(size / 4, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i + 3 < size; i += 4) {
        const int a = HexDigit(hex[i]);
        const int b = HexDigit(hex[i + 1]);
        const int c = HexDigit(hex[i + 2]);
        const int d = HexDigit(hex[i + 3]);
        if ((a | b | c | d) < 0)
            break;
        *out++ = char16_t(a << 12 | b << 8 | c << 4 | d);
    }
    text.truncate(out - reinterpret_cast<char16_t *>(text.data()));
    return text;
}

// Both ExtractIMEIDigits forms stop after this many digits, so later ones in the text are not
// looked at.
constexpr qsizetype kImeiDigits = 15;

} // namespace

// ---- Writers ---------------------------------------------------------------

QByteArray BE16ToBytes(quint32 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    // Only the low 16 bits are kept: 0x12345 is written as 23 45.
    qToBigEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

QByteArray BE32ToBytes(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(value, bytes.data());
    return bytes;
}

QByteArray ByteToStr(quint32 value)
{
    return QByteArray(1, char(value & 0xFF));
}

// Writes the year in two big-endian bytes, then month, day, hour, minute and second in one byte
// each: 2024-03-05 14:30:09 becomes 07 E8 03 05 0E 1E 09. A value with no usable date gives zeros
// of the same length, so the field's size never varies.
QByteArray DateTimeToBytes7(TDateTime value, bool withMs)
{
    const qsizetype size = withMs ? 8 : 7;
    // Must come before DatePart, so that an infinity or NaN is never turned into a date.
    if (!std::isfinite(value))
        return QByteArray(size, '\0');
    const QDate date = DatePart(value);
    if (!date.isValid() || date.year() < 1 || date.year() > 0xFFFF)
        return QByteArray(size, '\0');
    const QTime time = TimePart(value);
    QByteArray bytes = BE16ToBytes(quint32(date.year()));
    bytes.reserve(size);
    bytes.append(char(date.month()));
    bytes.append(char(date.day()));
    bytes.append(char(time.hour()));
    bytes.append(char(time.minute()));
    bytes.append(char(time.second()));
    // One byte holds only the low eight bits of the milliseconds: 999 (0x3E7) is stored as E7.
    if (withMs)
        bytes.append(char(time.msec() & 0xFF));
    return bytes;
}

QByteArray DateTimeToBytes7OrZero(TDateTime value, bool withMs)
{
    // Zero here means no date and is written as zero bytes, not as whatever day DatePart makes of
    // it. GetDateTime7 reads such bytes back as 0, since year 0 fails its range test.
    if (value == 0)
        return QByteArray(withMs ? 8 : 7, '\0');
    return DateTimeToBytes7(value, withMs);
}

QByteArray DateToBytes4(TDateTime value)
{
    // A value that is not finite becomes a null QDate, which the validity test below turns into
    // four zero bytes.
    const QDate date = std::isfinite(value) ? DatePart(value) : QDate();
    if (!date.isValid() || date.year() < 1 || date.year() > 0xFFFF)
        return QByteArray(4, '\0');
    QByteArray bytes = BE16ToBytes(quint32(date.year()));
    bytes.append(char(date.month()));
    bytes.append(char(date.day()));
    return bytes;
}

QByteArray WideStrToUCS2(QStringView text)
{
    // Each UTF-16 unit takes two bytes, so a character outside the basic plane takes four, as its
    // surrogate pair. No terminating zero is added.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToBigEndian<quint16>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

QByteArray WideStrToUCS2B(QStringView text)
{
    return WideStrToUCS2(text);
}

QByteArray WideStrToHex(QStringView text)
{
    QByteArray hex(WideHexSize(text), Qt::Uninitialized);
    WriteWideHex(text, hex.data());
    return hex;
}

// Writes exactly four characters for each UTF-16 unit and no terminator; the caller provides the
// room. "A" (0x0041) becomes "0041".
void WriteWideHex(QStringView text, char *out)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        out[0] = UpperHexDigits[unit >> 12];
        out[1] = UpperHexDigits[(unit >> 8) & 0xF];
        out[2] = UpperHexDigits[(unit >> 4) & 0xF];
        out[3] = UpperHexDigits[unit & 0xF];
        out += 4;
    }
}

QByteArray BytesToHex(QByteArrayView bytes)
{
    QByteArray hex(bytes.size() * 2, Qt::Uninitialized);
    char *out = hex.data();
    for (const char byte : bytes) {
        *out++ = UpperHexDigits[quint8(byte) >> 4];
        *out++ = UpperHexDigits[quint8(byte) & 0xF];
    }
    return hex;
}

// ---- Readers ---------------------------------------------------------------

quint16 GetBE16(QByteArrayView bytes, qsizetype pos)
{
    // Positions count from 1. A range outside the bytes reads as 0, which the caller cannot tell
    // from a stored 0.
    if (!HasBytes(bytes, pos, 2))
        return 0;
    return qFromBigEndian<quint16>(bytes.data() + pos - 1);
}

int GetBE16Abs(QByteArrayView bytes, qsizetype pos)
{
    const int value = GetBE16(bytes, pos);
    // Takes the 16 bits as a signed number and drops the sign: 0xFFFE gives 2. 0x8000 gives 32768,
    // which is why the result is an int.
    return (value & 0x8000) ? 0x10000 - value : value;
}

qint32 GetBE32(QByteArrayView bytes, qsizetype pos)
{
    if (!HasBytes(bytes, pos, 4))
        return 0;
    return qint32(qFromBigEndian<quint32>(bytes.data() + pos - 1));
}

qint32 ReadBE32(QByteArrayView bytes, qsizetype pos)
{
    return GetBE32(bytes, pos);
}

bool GetFlagByte(QByteArrayView bytes, qsizetype pos)
{
    // Only the value 1 is true; 0xFF, like a position outside the bytes, is false.
    return HasBytes(bytes, pos, 1) && ByteAt(bytes, pos) == 1;
}

TDateTime GetDateTime7(QByteArrayView bytes, qsizetype pos)
{
    // This one check covers all the reads below, including the unchecked ByteAt calls. An eighth
    // byte with milliseconds is not read.
    if (!HasBytes(bytes, pos, 7))
        return 0;
    const int year = GetBE16(bytes, pos);
    const int month = ByteAt(bytes, pos + 2);
    const int day = ByteAt(bytes, pos + 3);
    const int hour = ByteAt(bytes, pos + 4);
    const int minute = ByteAt(bytes, pos + 5);
    const int second = ByteAt(bytes, pos + 6);
    // The date-time value covers the years 1 to 9999 only.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)
        || !QTime::isValid(hour, minute, second))
        return 0;
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QString UCS2ToWideStr(QByteArrayView bytes)
{
    qsizetype units = 0;
    // Stops at the first unit whose two bytes are both zero, so the zero high byte of 00 41 does
    // not end the text: 00 41 00 00 00 42 gives "A". The bound also keeps an odd last byte from
    // being read as half a unit.
    while (units * 2 + 1 < bytes.size() && (bytes[units * 2] != 0 || bytes[units * 2 + 1] != 0))
        ++units;
    return UCS2ToWideStrAll(bytes.first(units * 2));
}

QString UCS2ToWideStrAll(QByteArrayView bytes)
{
    // Zero units are kept as characters here, unlike in UCS2ToWideStr; an odd last byte is
    // dropped.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    qFromBigEndian<quint16>(bytes.data(), units, text.data());
    return text;
}

QByteArray HexToBytes(QByteArrayView hex)
{
    return DecodeHexPairs(hex.data(), hex.size());
}

QByteArray HexToBytes(QStringView hex)
{
    return DecodeHexPairs(hex.utf16(), hex.size());
}

QString HexToWideStr(QByteArrayView hex)
{
    return DecodeHexUnits(hex.data(), hex.size());
}

QString HexToWideStr(QStringView hex)
{
    return DecodeHexUnits(hex.utf16(), hex.size());
}

// ---- Other helpers -----------------------------------------------------------

QString ExtractIMEIDigits(QByteArrayView text)
{
    QString digits;
    // Anything between digits is skipped and the digits are joined: "35-12 4" gives "35124". With
    // too few digits the result is shorter, so callers must check its length if they need all of
    // them.
    for (qsizetype i = 0; i < text.size() && digits.size() < kImeiDigits; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits.append(QLatin1Char(c));
    }
    return digits;
}

QString ExtractIMEIDigits(QStringView text)
{
    QString digits;
    for (qsizetype i = 0; i < text.size() && digits.size() < kImeiDigits; ++i) {
        const char16_t c = text[i].unicode();
        // Compares with the ASCII range, so digits of other scripts are skipped as well.
        if (c >= '0' && c <= '9')
            digits.append(QChar(c));
    }
    return digits;
}

QString FixDecimalSeparator(const QString &text)
{
    const QString separator = QLocale().decimalPoint();
    QString fixed;
    fixed.reserve(text.size());
    for (const QChar c : text) {
        // Every comma and point is replaced, with no notion of digit grouping: with a comma as
        // separator, "1.234,5" becomes "1,234,5".
        if (c == u',' || c == u'.')
            fixed.append(separator);
        else
            fixed.append(c);
    }
    return fixed;
}

double DecimalTextToFloat(QStringView text, bool *ok)
{
    QString normal = text.trimmed().toString();
    // With the comma made a point and the C locale used, the result does not depend on the user's
    // settings: "1,5" and "1.5" both give 1.5, and "1,234" is 1.234, not a thousand.
    normal.replace(u',', u'.');
    bool parsed = false;
    const double value = QLocale::c().toDouble(normal, &parsed);
    // `ok` may be null; failed text then shows only as 0.0, the same as a real zero.
    if (ok)
        *ok = parsed;
    return parsed ? value : 0.0;
}

// Gives the shortest digits that read back as the same double, so 0.1 is written "0.1", and
// DecimalTextToFloat restores the value.
QString FloatToDecimalText(double value)
{
    // QString::number never uses the locale, so the separator is always ".".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QChar GetDriveLetter(const QString &path)
{
    // An empty path has no first character for at(0) to read, so it answers "A".
    if (path.isEmpty())
        return u'A';
    return path.left(1).toUpper().at(0);
}
