// The dictionary encoders' exact output on inputs far larger than the golden
// files: many window slides and segments, long hash chains, matches cut at
// the nice and the greatest length, incompressible stretches between text.
// The LZH archives must come out byte for byte as they always have; the LH5
// parse may change, but only on purpose: its streams are pinned by their
// digests too, so a change shows in review (and every stream decodes).

#include "link/compress/Lh5Coder.h"
#include "link/compress/LzhCoder.h"

#include "CompressTestData.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace CompressTestData;

// Text that repeats itself at every distance the window can reach, with
// literal noise between the copies, and long stretches of one byte or of a
// short period (the longest hash chains).
QByteArray Copies(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray text = ContactText(4096, seed);
    while (text.size() < size) {
        switch (random.bounded(4)) {
        case 0: {
            const qsizetype distance = random.bounded(1, 9000);
            const qsizetype length = random.bounded(1, 400);
            const qsizetype from = std::max<qsizetype>(0, text.size() - distance);
            for (qsizetype i = 0; i < length; ++i)
                text.append(text[from + i]);
            break;
        }
        case 1:
            text += Random(random.bounded(1, 40), random.generate());
            break;
        case 2:
            text += Repeat(random.bounded(1, 700), static_cast<char>('a' + random.bounded(3)));
            break;
        default: {
            const QByteArray period = Random(random.bounded(1, 5), random.generate());
            for (int n = random.bounded(1, 200); n > 0; --n)
                text += period;
            break;
        }
        }
    }
    text.truncate(size);
    return text;
}

std::string Digest(const QByteArray &stream)
{
    return QCryptographicHash::hash(stream, QCryptographicHash::Sha1).toHex().toStdString();
}

struct PinnedInput
{
    const char *name;
    QByteArray (*make)();
    const char *lh5;
    const char *lzh;
};

const PinnedInput PinnedInputs[] = {
    {"contact text", [] { return ContactText(3 << 20, 41); },
     "8f9cf57fe30dea9177a90ffecafad9206f4bad9d",
     "df53eca7041148e5c560b754c4c480a00135af3d"},
    {"copies and runs", [] { return Copies(2 << 20, 42); },
     "bfac19d55a5a79a8eb1f640c73a9fc8540da0506",
     "dd03c213f4851daa19fd72d9fb458576c6acde3a"},
    {"text with incompressible pictures",
     [] {
         QByteArray text;
         for (quint32 i = 0; text.size() < (2 << 20); ++i)
             text += ContactText(20000 + 997 * (i % 7), 50 + i) + Random(10240, 80 + i);
         return text;
     },
     "75675c2bb26cec50f43793dff015a9c3d33a812b",
     "4414e0edcaade4b64149f9fe26e763fc35a54a6b"},
    {"one byte", [] { return Repeat(1 << 20, 'x'); },
     "3eca4496b385979989c5438f109000b3a7ed2bee",
     "676e1268fb1993a5318bdeade02030be27fba6cc"},
};

TEST(EncoderOutput, LargeInputsCodeExactlyAsPinned)
{
    for (const auto &input : PinnedInputs) {
        SCOPED_TRACE(input.name);
        const QByteArray data = input.make();
        const QByteArray lh5 = LH5EncodeStream(data);
        EXPECT_EQ(Digest(lh5), input.lh5);
        EXPECT_EQ(LH5DecodeStream(lh5, static_cast<quint32>(data.size())), data);
        const QByteArray lzh = LZHEncodeStream(data);
        EXPECT_EQ(Digest(lzh), input.lzh);
        EXPECT_EQ(LZHDecodeStream(lzh, static_cast<quint32>(data.size())), data);
    }
}

// The parse in segments against the parse in one piece, on texts cut where
// the joins are hardest: segments that begin inside a long match, a run of
// one byte or a copy from just before the cut, segments shorter than the
// dictionary, and many more segments than threads. Each segment's matches
// must reach back across its start (else short segments would code far
// larger) and end within it (else the stream would not decode to the text).
TEST(EncoderOutput, SegmentedParseDecodesAndCodesAsTightly)
{
    struct Case
    {
        const char *name;
        QByteArray (*make)();
        int segmentSize;
    };
    const auto copies = [] { return Copies(600 * 1024, 43); };
    const auto runs = [] {
        QByteArray text;
        for (int i = 0; text.size() < 600 * 1024; ++i)
            text += Repeat(300 + 97 * (i % 11), static_cast<char>('a' + i % 3)) + ContactText(700, 60 + i);
        return text;
    };
    const Case cases[] = {
        {"copies, a segment every 8 KiB", copies, 8191},
        {"copies, a segment every 3 KiB", copies, 3001},
        {"copies, segments of 64 KiB", copies, 65536},
        {"runs across segment starts", runs, 40000},
        {"runs, a segment every 8 KiB", runs, 8200},
        {"one byte", [] { return Repeat(600 * 1024, 'x'); }, 30011},
        {"contact text", [] { return ContactText(600 * 1024, 44); }, 4099},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = c.make();
        const QByteArray whole = LH5EncodeStream(data, std::numeric_limits<int>::max());
        const QByteArray segmented = LH5EncodeStream(data, c.segmentSize);
        EXPECT_EQ(LH5DecodeStream(segmented, static_cast<quint32>(data.size())), data);
        // A cut costs at most the rest of one match: a few bytes a segment.
        const qsizetype segments = data.size() / c.segmentSize;
        EXPECT_LE(segmented.size(), whole.size() + 4 * segments);
    }
}

} // namespace
