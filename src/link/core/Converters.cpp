// The byte-order, date and text converters of agent payloads and cache files.

#include "link/core/Converters.h"

#include <QLocale>
#include <QtEndian>

#include <cmath>

namespace {

// True when the 1-based range pos..pos+count-1 lies inside the bytes.
bool HasBytes(QByteArrayView bytes, qsizetype pos, qsizetype count)
{
    return pos >= 1 && pos - 1 <= bytes.size() - count;
}

quint8 ByteAt(QByteArrayView bytes, qsizetype pos)
{
    return static_cast<quint8>(bytes[pos - 1]);
}

int HexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray DecodeHexPairs(QByteArrayView hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexDigit(static_cast<unsigned char>(hex[i]));
        const int low = HexDigit(static_cast<unsigned char>(hex[i + 1]));
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high << 4 | low));
    }
    return bytes;
}

QByteArray DecodeHexPairs(QStringView hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexDigit(hex[i].unicode());
        const int low = HexDigit(hex[i + 1].unicode());
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high << 4 | low));
    }
    return bytes;
}

constexpr qsizetype kImeiDigits = 15;

} // namespace

// ---- Writers ---------------------------------------------------------------

QByteArray BE16ToBytes(quint32 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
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

QByteArray DateTimeToBytes7(TDateTime value, bool withMs)
{
    const qsizetype size = withMs ? 8 : 7;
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
    if (withMs)
        bytes.append(char(time.msec() & 0xFF));
    return bytes;
}

QByteArray DateTimeToBytes7OrZero(TDateTime value, bool withMs)
{
    if (value == 0)
        return QByteArray(withMs ? 8 : 7, '\0');
    return DateTimeToBytes7(value, withMs);
}

QByteArray DateToBytes4(TDateTime value)
{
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
    return BytesToHex(WideStrToUCS2B(text));
}

QByteArray BytesToHex(QByteArrayView bytes)
{
    return bytes.toByteArray().toHex().toUpper();
}

// ---- Readers ---------------------------------------------------------------

quint16 GetBE16(QByteArrayView bytes, qsizetype pos)
{
    if (!HasBytes(bytes, pos, 2))
        return 0;
    return qFromBigEndian<quint16>(bytes.data() + pos - 1);
}

int GetBE16Abs(QByteArrayView bytes, qsizetype pos)
{
    const int value = GetBE16(bytes, pos);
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
    return HasBytes(bytes, pos, 1) && ByteAt(bytes, pos) == 1;
}

TDateTime GetDateTime7(QByteArrayView bytes, qsizetype pos)
{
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
    while (units * 2 + 1 < bytes.size() && (bytes[units * 2] != 0 || bytes[units * 2 + 1] != 0))
        ++units;
    return UCS2ToWideStrAll(bytes.first(units * 2));
}

QString UCS2ToWideStrAll(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    qFromBigEndian<quint16>(bytes.data(), units, text.data());
    return text;
}

QByteArray HexToBytes(QByteArrayView hex)
{
    return DecodeHexPairs(hex);
}

QByteArray HexToBytes(QStringView hex)
{
    return DecodeHexPairs(hex);
}

QString HexToWideStr(QByteArrayView hex)
{
    return UCS2ToWideStrAll(HexToBytes(hex));
}

QString HexToWideStr(QStringView hex)
{
    return UCS2ToWideStrAll(HexToBytes(hex));
}

// ---- Other helpers -----------------------------------------------------------

QString ExtractIMEIDigits(QByteArrayView text)
{
    QString digits;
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
    normal.replace(u',', u'.');
    bool parsed = false;
    const double value = QLocale::c().toDouble(normal, &parsed);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0.0;
}

QString FloatToDecimalText(double value)
{
    // QString::number never uses the locale, so the separator is always ".".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QChar GetDriveLetter(const QString &path)
{
    if (path.isEmpty())
        return u'A';
    return path.left(1).toUpper().at(0);
}
