#pragma once
// The program's CRC-32 table and CRC32OfText, the unusual CRC from which the
// cache-file key is derived: the reflected table of 0xEDB88320, but with the
// register starting at 0 and no final complement, so its values differ from
// the usual CRC-32 of the same text.

#include <QByteArray>

#include <array>
#include <cstdint>

using TCRC32Table = std::array<quint32, 256>;

// Entry i is the reflected CRC-32 of the byte i (eight rounds of shift right,
// XOR 0xEDB88320 when a 1 was shifted out). Built once, at compile time.
const TCRC32Table &CRC32Table();

// Register 0; for each byte b: register = (register >> 8) ^ table[(register ^ b) & 0xFF].
// The empty text gives 0.
quint32 CRC32OfText(const QByteArray &text);

// The same register step over raw bytes, continuing from `crc`.
quint32 UpdateCRC32OfText(quint32 crc, const char *data, qsizetype length);
