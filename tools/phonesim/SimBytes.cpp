// Byte-order and text helpers of the simulated agent.

#include "phonesim/SimBytes.h"

namespace SimBytes {

void PutByte(QByteArray &out, quint8 value)
{
    out.append(char(value));
}

// High byte first: 0x1234 is appended as 12 34. The wider writers build on this one, so the byte
// order is decided here.
void PutBE16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

void PutBE32(QByteArray &out, quint32 value)
{
    PutBE16(out, quint16(value >> 16));
    PutBE16(out, quint16(value & 0xFFFF));
}

void PutBE64(QByteArray &out, quint64 value)
{
    PutBE32(out, quint32(value >> 32));
    PutBE32(out, quint32(value & 0xFFFFFFFFu));
}

// Writes UTF-16 units without length or terminator; a character beyond U+FFFF takes two units,
// four bytes.
void PutUCS2(QByteArray &out, const QString &text)
{
    out.reserve(out.size() + text.size() * 2);
    for (QChar c : text)
        PutBE16(out, c.unicode());
}

// The fields are written as `value` holds them, with no time zone conversion: 2004-03-05 14:07:09
// becomes 07 D4 03 05 0E 07 09.
void PutDateTime7(QByteArray &out, const QDateTime &value)
{
    if (!value.isValid()) {
        // Seven zeros keep the field's length, so whatever follows stays at its offset.
        out.append(7, '\0');
        return;
    }
    const QDate d = value.date();
    const QTime t = value.time();
    PutBE16(out, quint16(d.year()));
    PutByte(out, quint8(d.month()));
    PutByte(out, quint8(d.day()));
    PutByte(out, quint8(t.hour()));
    PutByte(out, quint8(t.minute()));
    PutByte(out, quint8(t.second()));
}

// An offset outside the array yields 0, which a caller cannot tell from a stored 0.
quint8 GetByte(const QByteArray &in, qsizetype offset)
{
    if (offset < 0 || offset >= in.size())
        return 0;
    return quint8(in[offset]);
}

quint16 GetBE16(const QByteArray &in, qsizetype offset)
{
    if (offset < 0 || offset + 2 > in.size())
        return 0;
    // Without the quint8 casts, a byte of 0x80 or more could be sign-extended and spoil the high
    // half.
    return quint16((quint8(in[offset]) << 8) | quint8(in[offset + 1]));
}

quint32 GetBE32(const QByteArray &in, qsizetype offset)
{
    if (offset < 0 || offset + 4 > in.size())
        return 0;
    return (quint32(GetBE16(in, offset)) << 16) | GetBE16(in, offset + 2);
}

QString GetUCS2(const QByteArray &in, qsizetype offset, qsizetype bytes)
{
    if (offset < 0 || offset >= in.size() || bytes <= 0)
        return QString();
    // `bytes` is clipped to what is there and an odd last byte is dropped: 20 bytes asked at
    // offset 4 of 10 give 6 / 2 = 3 characters.
    const qsizetype available = std::min<qsizetype>(bytes, in.size() - offset) / 2;
    QString text;
    text.reserve(available);
    for (qsizetype i = 0; i < available; ++i)
        text.append(QChar(GetBE16(in, offset + 2 * i)));
    return text;
}

// Drops the milliseconds, which PutDateTime7 does not carry either: 14:07:09.750 becomes
// 14:07:09.000.
QDateTime WholeSeconds(const QDateTime &value)
{
    QDateTime cut = value;
    const QTime t = value.time();
    cut.setTime(QTime(t.hour(), t.minute(), t.second()));
    return cut;
}

} // namespace SimBytes
