// The CRC-32 table and the zero-start, uncomplemented CRC of a text.

#include "link/store/Crc32.h"

namespace {

// Entry 128 shows the rounds at work: seven plain shifts bring 0x80 down to 1, and the eighth
// shifts that 1 out and leaves 0xEDB88320.
constexpr TCRC32Table MakeTable()
{
    TCRC32Table table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 value = i;
        for (int round = 0; round < 8; ++round)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr TCRC32Table Table = MakeTable();

} // namespace

const TCRC32Table &CRC32Table()
{
    return Table;
}

// With no complement at either end, a text can be fed in pieces by passing each result back in as
// `crc`.
quint32 UpdateCRC32OfText(quint32 crc, const char *data, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        crc = (crc >> 8) ^ Table[(crc ^ static_cast<quint8>(data[i])) & 0xFF];
    return crc;
}

quint32 CRC32OfText(const QByteArray &text)
{
    return UpdateCRC32OfText(0, text.constData(), text.size());
}
