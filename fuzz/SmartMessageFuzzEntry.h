#pragma once
// The smart-message decoders over arbitrary stored payloads; the first byte
// chooses the decoder:
//   0  browser and access settings (HTML)
//   1  an operator logo
//   2  a picture message (text and picture)
//   3  a vCard or vCalendar object's text
// A picture is never larger than the one-byte sizes of its payload allow,
// and the settings' HTML carries no markup of the payload's own.

#include "FuzzInput.h"
#include "services/messages/model/SmartMessages.h"

namespace SmartMessageFuzz {

inline void CheckSmartPicture(const TSmartBitmap &picture)
{
    ZANDREL_FUZZ_CHECK(picture.IsNull() || (picture.Width <= 0xFF && picture.Height <= 0xFF));
}

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray stored = FuzzInput::Bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const QString html = DecodeOtaSettings(stored);
        // Every tag is one the decoder writes.
        QString rest = html;
        rest.remove(QStringLiteral("<br>")).remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
        ZANDREL_FUZZ_CHECK(!rest.contains(QLatin1Char('<')));
        break;
    }
    case 1:
        CheckSmartPicture(ReadOtaBitmap(stored));
        break;
    case 2: {
        QString text;
        CheckSmartPicture(ReadPictureMessage(stored, text));
        break;
    }
    default:
        DecodeBioText(stored);
        break;
    }
    return 0;
}

} // namespace SmartMessageFuzz
