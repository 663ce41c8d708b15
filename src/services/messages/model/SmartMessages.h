#pragma once
// The decoders of smart messages: over-the-air browser and access settings
// (shown as HTML), operator logos and picture messages (two-colour
// pictures, which the message view draws), and vCard or vCalendar objects
// (plain text). Pure functions of the stored payload; each catches its own
// failures and answers an empty text or a null picture, which the view shows
// as an unknown format.
//
// The phone hands a smart message's payload over with one payload byte in
// the second byte of each 16-bit unit; every decoder takes that stored form.

#include <QByteArray>
#include <QString>

// A two-colour picture as the payload carries it: its size, and its pixels
// k = y * Width + x as one bit stream, bit 7 - k mod 8 of byte k / 8, set
// for black. Bits may run out before the pixels do.
struct TSmartBitmap
{
    int Width = 0;
    int Height = 0;
    QByteArray Bits;

    bool IsNull() const { return Width <= 0 || Height <= 0; }
};

// The payload bytes of a stored text: its odd bytes (0-based), so a stored
// text of odd length loses its last byte.
QByteArray ExtractSmartPayload(const QByteArray &stored);

// The names the settings format gives its tokens; empty for a token it does
// not name.
QString OtaElementName(quint8 token);
QString OtaParmName(quint8 token);
QString OtaValueName(quint8 token);

// "name:<br><b>value</b><br>" for each characteristic and parameter, the
// values HTML-escaped (they come from outside); empty unless the payload
// begins with 01 01 6A.
QString DecodeOtaSettings(const QByteArray &stored);
// An operator logo: width in payload byte 4, height in byte 5, the bits
// from byte 7.
TSmartBitmap ReadOtaBitmap(const QByteArray &stored);
// A picture message: its text (UCS-2 or single-byte) into `text` when it
// comes first, and its picture.
TSmartBitmap ReadPictureMessage(const QByteArray &stored, QString &text);
// The payload as UTF-8 text (vCard and vCalendar objects).
QString DecodeBioText(const QByteArray &stored);
// UTF-16 little-endian code units up to the first zero unit.
QString UCS2LEToWide(const QByteArray &bytes);
