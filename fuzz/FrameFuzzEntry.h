#pragma once
// The frame receiver over arbitrary link bytes: however the bytes are cut
// into blocks, the same frames come out, each a whole frame of its declared
// length, and nothing is held back beyond what arrived.

#include "FuzzInput.h"
#include "link/transport/FrameAssembler.h"

#include <QtEndian>

namespace FrameFuzz {

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the block sizes of the second feeding.
    const int step = 1 + data[0] % 17;
    const QByteArray input = FuzzInput::Bytes(data + 1, size - 1);

    TFrameAssembler whole;
    const QList<QByteArray> frames = whole.Append(input);
    ZANDREL_FUZZ_CHECK(whole.Pending() <= input.size());
    qsizetype framed = 0;
    for (const QByteArray &frame : frames) {
        ZANDREL_FUZZ_CHECK(frame.size() >= TFrameAssembler::kFrameOverhead);
        ZANDREL_FUZZ_CHECK(frame.startsWith("XXXX") && frame.endsWith("ZZZZ"));
        const quint16 length = qFromBigEndian<quint16>(frame.constData() + 8);
        ZANDREL_FUZZ_CHECK(frame.size() == TFrameAssembler::kFrameOverhead + length);
        framed += frame.size();
    }
    ZANDREL_FUZZ_CHECK(framed + whole.Pending() <= input.size());

    TFrameAssembler pieces;
    QList<QByteArray> again;
    for (qsizetype at = 0; at < input.size(); at += step)
        again += pieces.Append(input.mid(at, step));
    // What is held back may differ (junk is dropped when it is seen), the
    // frames may not.
    ZANDREL_FUZZ_CHECK(again == frames);
    ZANDREL_FUZZ_CHECK(pieces.Pending() <= input.size());
    return 0;
}

} // namespace FrameFuzz
