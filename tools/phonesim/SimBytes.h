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

} // namespace SimBytes
