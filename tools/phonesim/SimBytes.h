#pragma once
// Byte-order and text helpers of the simulated agent: big-endian numbers,
// UCS-2 big-endian texts and the 7-byte date-time of the agent's payloads.
// The simulator keeps its own so that it stays an independent check on the
// desktop program's converters.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace SimBytes {

void PutByte(QByteArray &out, quint8 value);
void PutBE16(QByteArray &out, quint16 value);
void PutBE32(QByteArray &out, quint32 value);
// Upper half first, as the agent sends 64-bit sizes.
void PutBE64(QByteArray &out, quint64 value);
// UCS-2 big-endian, no length, no terminator.
void PutUCS2(QByteArray &out, const QString &text);
// Year (16-bit), month, day, hour, minute, second; seven zero bytes for an
// invalid value.
void PutDateTime7(QByteArray &out, const QDateTime &value);

// Readers over a payload with 0-based offsets; a field that does not fit
// reads as 0 (or empty), so handlers never read past a short request.
quint8 GetByte(const QByteArray &in, qsizetype offset);
quint16 GetBE16(const QByteArray &in, qsizetype offset);
quint32 GetBE32(const QByteArray &in, qsizetype offset);
// `bytes` bytes of UCS-2 big-endian from `offset`, cut to what is there; an
// odd last byte is ignored.
QString GetUCS2(const QByteArray &in, qsizetype offset, qsizetype bytes);

// The value to the second, as the 7-byte form keeps it, so that a stored
// time and the time a reply carries are the same.
QDateTime WholeSeconds(const QDateTime &value);

// Reads a request payload front to back; anything that does not fit makes
// the whole read fail, so that a handler can change nothing for a malformed
// request.
class PayloadReader
{
public:
    explicit PayloadReader(const QByteArray &payload) : payload_(payload) {}

    bool Ok() const { return ok_; }
    quint8 Byte() { return Need(1) ? GetByte(payload_, Skip(1)) : 0; }
    quint16 BE16() { return Need(2) ? GetBE16(payload_, Skip(2)) : 0; }
    quint32 BE32() { return Need(4) ? GetBE32(payload_, Skip(4)) : 0; }
    QByteArray Bytes(qsizetype count) { return Need(count) ? payload_.mid(Skip(count), count) : QByteArray(); }
    // A 16-bit byte count and as many bytes.
    QByteArray Counted() { return Bytes(BE16()); }
    // `bytes` bytes of UCS-2; an odd count fails the read.
    QString Text(quint16 bytes)
    {
        if (bytes % 2)
            ok_ = false;
        const QByteArray raw = Bytes(bytes);
        return GetUCS2(raw, 0, raw.size());
    }
    // A 16-bit byte count and the text in UCS-2.
    QString CountedText() { return Text(BE16()); }

protected:
    bool Need(qsizetype count)
    {
        ok_ = ok_ && count >= 0 && pos_ + count <= payload_.size();
        return ok_;
    }
    void Fail() { ok_ = false; }

private:
    qsizetype Skip(qsizetype count)
    {
        const qsizetype at = pos_;
        pos_ += count;
        return at;
    }

    const QByteArray &payload_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

} // namespace SimBytes
