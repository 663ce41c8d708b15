#pragma once
// The two-colour pictures of smart messages (operator logos and picture
// messages) as the message view shows them; the payloads are read by
// services/messages/SmartMessages.

#include "services/messages/model/SmartMessages.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture of width x height whose pixel k = y * width + x is black when
// bit 7 - k mod 8 of byte k / 8 is set; white otherwise, and where the bits
// run out. Null for an empty size.
QImage BitsToBitmap(int width, int height, const QByteArray &bits);
QImage SmartBitmapImage(const TSmartBitmap &bitmap);

// The picture of an operator logo and of a picture message (its text into
// `text`); null when the payload holds none.
QImage DecodeOtaBitmap(const QByteArray &stored);
QImage DecodePictureMessage(const QByteArray &stored, QString &text);
