#pragma once
// The cache-file container over arbitrary bytes: whatever list a file yields
// is written again (plain, coded, keyed) and reads back the same.

#include "FuzzInput.h"
#include "link/compress/compress.h"
#include "link/store/CacheFile.h"

namespace CacheFileFuzz {

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the key the file is read with.
    const QByteArray key = data[0] & 1 ? QByteArrayLiteral("0123456789ABCDEF") : QByteArray();
    const QByteArray input = FuzzInput::Bytes(data + 1, size - 1);
    QByteArrayList lines;
    try {
        lines = ReadCacheFileBytes(input, key);
    } catch (const Zandrel::Exception &) {
        return 0;
    }
    qsizetype total = 0;
    for (const QByteArray &line : lines)
        total += line.size();
    ZANDREL_FUZZ_CHECK(total <= MaxExpandedSize);
    for (const QByteArray &writeKey : {QByteArray(), key, QByteArrayLiteral("other key")}) {
        const QByteArray again = MakeCacheFileBytes(lines, writeKey);
        ZANDREL_FUZZ_CHECK(ReadCacheFileBytes(again, writeKey) == lines);
    }
    return 0;
}

} // namespace CacheFileFuzz
