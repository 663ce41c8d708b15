#include "link/core/TextEncoding.h"

#include "platform/AnsiCodec.h"

namespace Zandrel {

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";

} // namespace

bool FitsWindows1252(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
            continue;
        // The 32 places from 0x80 on hold other characters; the codec knows
        // which, and a character it has no place for comes back changed.
        const QString one(text[i]);
        if (AnsiCodec::toUnicode(AnsiCodec::fromUnicode(one)) != one)
            return false;
    }
    return true;
}

QString EncodingName(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("windows-1252");
}

QByteArray EncodedText(QStringView text, TTextEncoding encoding)
{
    if (encoding == TTextEncoding::Utf8)
        return text.toUtf8();
    return AnsiCodec::fromUnicode(text.toString());
}

QByteArray TextFileStart(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf8 ? QByteArray(Utf8Mark) : QByteArray();
}

bool WriteTextFileStart(QIODevice &device, TTextEncoding encoding)
{
    const QByteArray start = TextFileStart(encoding);
    return device.write(start) == start.size();
}

} // namespace Zandrel
