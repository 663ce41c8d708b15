#pragma once
// The stream compression engine under the cache files: the 21-byte archive
// header, the choice and dispatch of the coding method, the optional 32-bit
// key over the coded bytes, the checksum of the uncompressed data and the
// fall-back to storing when coding does not pay. The stored (NON) and
// run-length (RLE) coders live here; the dictionary coders in LzhCoder and
// Lh5Coder.
//
// The key only keeps a cache file from being read casually; it is not a
// cipher, and nothing here logs it.

#include "link/compress/CompressErrors.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

// Method numbers callers pass, and the index into the method table.
enum TCompressMethod : int {
    cmNON = 0, // stored
    cmRLE = 1, // run-length coding with the escape byte 0x94
    cmLZH = 2, // LZHUF: 4 KiB window, adaptive Huffman codes
    cmCUS = 3, // custom coder; this program has none
    cmLH5 = 4, // -lh5-: 8 KiB window, static Huffman codes per block
};

// The most bytes the engine expands an archive to, and compresses. The program
// writes far less; a header that claims more is refused before anything is
// allocated or decoded (EArchiveTooLarge): a few hundred bytes of LH5 data
// can describe gigabytes.
constexpr qint64 MaxExpandedSize = 256 << 20;

// The header in front of every archive that has one; numbers little-endian.
struct CompressArchiveHeader
{
    static constexpr int Size = 21;
    static const QByteArray Magic; // "SPIS" and 0x1A

    QByteArray MethodId;           // three upper-case letters
    qint32 UncompressedSize = 0;
    quint8 ArchiveType = 0;        // 0 one stream; others are refused
    quint32 Checksum = 0;          // byte sum of the source plus the key, modulo 2^32
    qint32 KeyFlag = 0;            // 2 when the coded bytes are keyed

    QByteArray ToBytes() const;
    // False when the bytes are fewer than Size or lack the magic.
    static bool FromBytes(const QByteArray &bytes, CompressArchiveHeader &header);
};

// The three-letter id of a method number ("NON", "RLE", "LZH", "CUS", "LH5").
QByteArray CompressMethodId(int method);

class TCompress
{
public:
    // 0: no key. Set before every call; the engine never derives it.
    qint32 Key = 0;

    // Writes the archive of all bytes of Source (read from its start) into
    // Dest at Dest's position; Dest must allow seeking back over what was
    // written. A source larger than MaxExpandedSize is refused. Sources of 20 bytes or fewer, and sources that coding cannot
    // shrink by the header's size, are stored; a stored source without a key
    // is written plainly with no header. True when Dest got an archive with
    // its header, false when the source went in plainly: a plain source may
    // itself begin with the magic, so only this result tells the two apart.
    bool CompressStream(QIODevice &Dest, QIODevice &Source, int Method);

    // Reads from Source's position to its end and writes the uncompressed
    // bytes to Dest. Data shorter than a header or without the magic is copied
    // unchanged. Raises the engine's errors on a bad header, a missing or
    // wrong key and damaged or truncated data, and EArchiveTooLarge for a
    // header that claims more than MaxExpandedSize.
    void ExpandStream(QIODevice &Dest, QIODevice &Source);

    // In-memory forms of the two.
    QByteArray CompressBytes(const QByteArray &source, int method);
    QByteArray ExpandBytes(const QByteArray &source);
};
