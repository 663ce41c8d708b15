/*
 * Converts between UTF-16 text and single bytes through one 32-entry table for 0x80 to 0x9F, with
 * all other byte values equal to their code points. Decoding indexes the table and encoding
 * searches it, so each byte survives a round trip.
 */
#include "platform/AnsiCodec.h"

#include <array>

namespace Zandrel::AnsiCodec {

namespace {

// 0x80..0x9F differ from Latin-1; the five bytes Windows leaves unassigned map
// to the matching C1 control, as the system's own conversion does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char toByte(char16_t unit)
{
    // Units 0x80 to 0x9F must go through the table: U+0081 is found at index 1 and gives 0x81,
    // while U+0080 is not there and gives "?".
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return char(unit);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray fromUnicode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character and yields one "?"; a lone surrogate gets its own from
        // toByte.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        bytes.append(toByte(c.unicode()));
    }
    return bytes;
}

QString toUnicode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, which would make the table index negative.
        const auto b = static_cast<unsigned char>(bytes.at(i));
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace Zandrel::AnsiCodec
