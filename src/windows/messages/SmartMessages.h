#pragma once
// The decoders of smart messages: over-the-air browser and access settings
// (shown as HTML), operator logos and picture messages (two-colour
// pictures), and vCard or vCalendar objects (plain text). Pure functions of
// the stored payload; each catches its own failures and answers an empty
// text or a null picture, which the view shows as an unknown format.
//
// The phone hands a smart message's payload over with one payload byte in
// the second byte of each 16-bit unit; every decoder takes that stored form.

#include <QByteArray>
#include <QImage>
#include <QString>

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
QImage DecodeOtaBitmap(const QByteArray &stored);
// A picture message: its text (UCS-2 or single-byte) into `text` when it
// comes first, and its picture.
QImage DecodePictureMessage(const QByteArray &stored, QString &text);
// The payload as UTF-8 text (vCard and vCalendar objects).
QString DecodeBioText(const QByteArray &stored);
// A picture of width x height whose pixel k = y * width + x is black when
// bit 7 - k mod 8 of byte k / 8 is set; white otherwise, and where the bits
// run out. Null for an empty size.
QImage BitsToBitmap(int width, int height, const QByteArray &bits);
// UTF-16 little-endian code units up to the first zero unit.
QString UCS2LEToWide(const QByteArray &bytes);
