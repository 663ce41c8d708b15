#pragma once
// The typed stream reads over arbitrary bytes, driven by the input itself:
// each value read is written again and must give back the bytes it was read
// from; a refused read leaves the position where it was; nothing read is
// larger than the bytes the stream held.

#include "FuzzInput.h"
#include "link/core/StrmPrcs.h"

#include <QBuffer>

namespace StreamFuzz {

inline int RunOne(const uint8_t *data, size_t size)
{
    QByteArray input = FuzzInput::Bytes(data, size);
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    while (!in.atEnd()) {
        const qint64 before = in.pos();
        const int kind = static_cast<uchar>(input[before]) % 8;
        in.seek(before + 1);
        const qint64 start = in.pos();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        try {
            switch (kind) {
            case 0: StreamWriteInteger(&out, StreamReadInteger(&in)); break;
            case 1: StreamWriteWord(&out, StreamReadWord(&in)); break;
            case 2: StreamWriteByte(&out, StreamReadByte(&in)); break;
            case 3: StreamWriteInt64(&out, StreamReadInt64(&in)); break;
            case 4: {
                const QByteArray text = StreamReadString(&in);
                ZANDREL_FUZZ_CHECK(text.size() <= input.size());
                StreamWriteString(&out, text);
                break;
            }
            case 5: {
                const QString text = StreamReadWideString(&in);
                ZANDREL_FUZZ_CHECK(text.size() * 2 <= input.size());
                StreamWriteWideString(&out, text);
                break;
            }
            case 6: {
                // Asks for a little more than is there now and then.
                const qint64 count = StreamBytesLeft(&in) / 2 + (start % 3);
                const QByteArray raw = StreamReadRawString(&in, count);
                ZANDREL_FUZZ_CHECK(raw.size() == count);
                StreamWriteRawString(&out, raw);
                break;
            }
            default: {
                // A Boolean reads any non-zero byte as true: only its truth survives.
                const bool value = StreamReadBoolean(&in);
                ZANDREL_FUZZ_CHECK(value == (input[start] != 0));
                StreamWriteBoolean(&out, value);
                ZANDREL_FUZZ_CHECK(out.data().size() == 1 && in.pos() == start + 1);
                continue;
            }
            }
        } catch (const EReadError &) {
            ZANDREL_FUZZ_CHECK(in.pos() == start);
            break;
        }
        ZANDREL_FUZZ_CHECK(out.data() == input.mid(start, in.pos() - start));
    }
    return 0;
}

} // namespace StreamFuzz
