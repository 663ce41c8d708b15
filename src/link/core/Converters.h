#pragma once
// The byte-order, date and text converters that every agent payload and every
// cache file is built and read with: big-endian integers, the agent's 7-byte
// date-time, UCS-2 big-endian text and the hex form of wide texts. Readers
// address bytes by 1-based position (reply position 7 is the first payload
// byte); a read past the end gives 0 or an empty value, never an error.

#include "link/core/DateTimeValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

// ---- Writers ---------------------------------------------------------------

// The low 16 bits, most significant byte first.
QByteArray BE16ToBytes(quint32 value);
// The 32 bits, most significant byte first (signed values give their two's complement).
QByteArray BE32ToBytes(quint32 value);
// The low 8 bits as one byte.
QByteArray ByteToStr(quint32 value);

// Year (big-endian 16-bit), month, day, hour, minute, second; with `withMs` an
// 8th byte holds the low 8 bits of the milliseconds. A value that names no
// representable date (not finite, or a year outside 1..65535) gives the
// all-zero "no date" form rather than a wrapped year.
QByteArray DateTimeToBytes7(TDateTime value, bool withMs = false);
// As DateTimeToBytes7, but the value 0 gives the all-zero form.
QByteArray DateTimeToBytes7OrZero(TDateTime value, bool withMs = false);
// Year (big-endian 16-bit), month, day of the date part.
QByteArray DateToBytes4(TDateTime value);

// UCS-2 big-endian, two bytes per UTF-16 code unit, no terminator.
QByteArray WideStrToUCS2(QStringView text);
QByteArray WideStrToUCS2B(QStringView text);
// The hex form of a wide text for cache and INI files: "Ab" becomes "00410062".
QByteArray WideStrToHex(QStringView text);
// The same written at `out`, which has room for WideHexSize(text) bytes.
void WriteWideHex(QStringView text, char *out);
constexpr qsizetype WideHexSize(QStringView text)
{
    return text.size() * 4;
}
// Two upper-case hex digits per byte.
QByteArray BytesToHex(QByteArrayView bytes);

// ---- Readers (1-based positions) -------------------------------------------

// Bytes p and p+1; 0 when the bytes end before p+1.
quint16 GetBE16(QByteArrayView bytes, qsizetype pos);
// The magnitude of the signed 16-bit value at p (FF FE gives 2, 80 00 gives 32768).
int GetBE16Abs(QByteArrayView bytes, qsizetype pos);
// Bytes p to p+3 as a signed 32-bit value; 0 when the bytes end before p+3.
qint32 GetBE32(QByteArrayView bytes, qsizetype pos);
qint32 ReadBE32(QByteArrayView bytes, qsizetype pos);
// True only when byte p exists and is 1.
bool GetFlagByte(QByteArrayView bytes, qsizetype pos);
// The date-time at p..p+6 (milliseconds 0); 0 when too short, for the
// all-zero form and for fields that form no valid date and time.
TDateTime GetDateTime7(QByteArrayView bytes, qsizetype pos);

// Text from byte pairs (high byte first), ending before the first 0x0000
// pair; an odd last byte is ignored.
QString UCS2ToWideStr(QByteArrayView bytes);
// The same without stopping at 0x0000.
QString UCS2ToWideStrAll(QByteArrayView bytes);

// Hex pairs (either case) to bytes; decoding stops at the first pair that is
// not hex, an odd last character is ignored.
QByteArray HexToBytes(QByteArrayView hex);
QByteArray HexToBytes(QStringView hex);
// The wide text of a hex form (see WideStrToHex), decoded as far as it is valid.
QString HexToWideStr(QByteArrayView hex);
QString HexToWideStr(QStringView hex);

// ---- Other helpers ----------------------------------------------------------

// The decimal digits 0-9 of the text in their order, at most the first 15.
QString ExtractIMEIDigits(QByteArrayView text);
QString ExtractIMEIDigits(QStringView text);

// Every "," and "." replaced by the current locale's decimal separator.
QString FixDecimalSeparator(const QString &text);

// The number in a decimal text written with either "." or "," as separator,
// whatever the locale; surrounding blanks are allowed. `ok` (when given)
// tells whether the text was a number; a text that is not gives 0.
double DecimalTextToFloat(QStringView text, bool *ok = nullptr);
// The shortest text that reads back as the same number, always with ".".
QString FloatToDecimalText(double value);

// The first character of the upper-cased path; "A" for an empty path.
QChar GetDriveLetter(const QString &path);
