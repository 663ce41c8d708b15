#include "options/DataTextFile.h"

#include "platform/AnsiCodec.h"

#include <QStringDecoder>

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";

} // namespace

QString DecodeDataText(const QByteArray &bytes)
{
    const bool marked = bytes.startsWith(Utf8Mark);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(bytes).sliced(marked ? 3 : 0));
    // A marked file that is not UTF-8 after all was an 8-bit file whose text
    // happens to begin with the mark's three characters.
    if (!decoder.hasError())
        return text;
    return Zandrel::AnsiCodec::toUnicode(bytes);
}

QByteArray EncodeDataText(const QString &text)
{
    const QByteArray ansi = Zandrel::AnsiCodec::fromUnicode(text);
    if (DecodeDataText(ansi) == text)
        return ansi;
    return QByteArray(Utf8Mark) + text.toUtf8();
}

QStringList DataTextLines(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
