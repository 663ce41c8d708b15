#pragma once
// One fuzzing step over the compression engine and the cache-file reader,
// shared by the libFuzzer targets (built with clang) and the ordinary test run
// (which feeds it random and mutated inputs). Any error the engine reports is
// fine; a crash, a sanitizer report, a hang or a wrong round trip is not.

#include "link/compress/compress.h"
#include "link/compress/Lh5Coder.h"
#include "link/compress/LzhCoder.h"
#include "link/store/CacheFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace CompressFuzz {

// Keeps one input from asking for more output than a fuzzing run can hold;
// the engine itself allows whatever the coded data can express.
constexpr qint64 MaxClaimedSize = 16 << 20;

inline void ExpandQuietly(TCompress &engine, const QByteArray &archive)
{
    CompressArchiveHeader header;
    if (CompressArchiveHeader::FromBytes(archive, header) && header.UncompressedSize > MaxClaimedSize)
        return;
    try {
        engine.ExpandBytes(archive);
    } catch (const ECompressError &) {
    }
}

// The first byte chooses what the rest is: 0 a raw archive, 1 the coded data
// of an archive whose header the next bytes fill in, 2 a cache file's bytes,
// 3 a source to compress and expand again.
inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 4;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    TCompress engine;
    switch (mode) {
    case 0:
        engine.Key = rest.size() > 40 ? static_cast<qint32>(static_cast<uint8_t>(rest[40])) : 0;
        ExpandQuietly(engine, CompressArchiveHeader::Magic + rest);
        break;
    case 1: {
        if (rest.size() < 4)
            return 0;
        static const char *const ids[] = {"NON", "RLE", "LZH", "LH5"};
        CompressArchiveHeader header;
        header.MethodId = ids[static_cast<uint8_t>(rest[0]) % 4];
        header.UncompressedSize = (static_cast<uint8_t>(rest[1]) << 8 | static_cast<uint8_t>(rest[2])) * 16;
        header.KeyFlag = (static_cast<uint8_t>(rest[3]) & 1) ? 2 : 0;
        engine.Key = header.KeyFlag ? 0x5A17C3 : 0;
        ExpandQuietly(engine, header.ToBytes() + rest.mid(4));
        break;
    }
    case 2:
        try {
            CacheFileLines(rest); // the plain form's parser alone
            ReadCacheFileBytes(rest, rest.size() % 2 ? QByteArrayLiteral("0123456789ABCDEF") : QByteArray());
        } catch (const Zandrel::Exception &) {
        }
        break;
    case 3: {
        if (rest.isEmpty())
            return 0;
        const int method = static_cast<uint8_t>(rest[0]) % 5;
        engine.Key = (static_cast<uint8_t>(rest[0]) & 0x80) ? -0x12345678 : 0;
        const QByteArray source = rest.mid(1);
        const QByteArray archive = engine.CompressBytes(source, method);
        if (engine.ExpandBytes(archive) != source)
            std::abort();
        break;
    }
    }
    return 0;
}

} // namespace CompressFuzz
