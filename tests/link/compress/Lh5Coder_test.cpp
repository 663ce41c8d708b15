// The "-lh5-" bit stream, checked against streams built by hand from the
// format's definition and against a deliberately plain second decoder.

#include "link/compress/CompressIO.h"
#include "link/compress/Lh5Coder.h"
#include "link/compress/compress.h"
#include "link/compress/LzhCoder.h"

#include "CompressTestData.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace {

using namespace CompressTestData;

// Packs a text of '0' and '1' (blanks ignored) most significant bit first,
// the last byte padded with zero bits.
QByteArray Bits(const char *text)
{
    QByteArray out;
    int count = 0;
    uchar byte = 0;
    for (const char *p = text; *p; ++p) {
        if (*p == ' ')
            continue;
        byte = static_cast<uchar>((byte << 1) | (*p == '1'));
        if (++count == 8) {
            out.append(static_cast<char>(byte));
            count = 0;
            byte = 0;
        }
    }
    if (count > 0)
        out.append(static_cast<char>(byte << (8 - count)));
    return out;
}

// A second decoder written straight from the format's definition: one bit at
// a time, codes found by comparing against the canonical code of every
// length. It reports the items it decodes, so tests can see the encoder's
// choices.
class PlainLh5Decoder
{
public:
    struct Item
    {
        int symbol;
        int position; // -1 for a literal
    };

    explicit PlainLh5Decoder(const QByteArray &stream) : stream_(stream) {}

    QByteArray Decode(int size)
    {
        QByteArray window(8192, ' ');
        QByteArray out;
        int remaining = 0;
        while (out.size() < size) {
            if (remaining == 0) {
                remaining = static_cast<int>(Get(16));
                t_ = ReadLengths(19, 5, 3);
                c_ = ReadCLengths();
                p_ = ReadLengths(14, 4, -1);
            }
            --remaining;
            const int symbol = DecodeWith(c_);
            if (symbol < 256) {
                Items.push_back({symbol, -1});
                window[static_cast<int>(out.size() % 8192)] = static_cast<char>(symbol);
                out.append(static_cast<char>(symbol));
                continue;
            }
            const int code = DecodeWith(p_);
            const int position = code <= 1 ? code : (1 << (code - 1)) + static_cast<int>(Get(code - 1));
            Items.push_back({symbol, position});
            const qsizetype start = out.size() - position - 1;
            for (int k = 0; k < symbol - 253 && out.size() < size; ++k) {
                const char c = window[static_cast<int>(((start + k) % 8192 + 8192) % 8192)];
                window[static_cast<int>(out.size() % 8192)] = c;
                out.append(c);
            }
        }
        return out;
    }

    std::vector<Item> Items;
    qsizetype BitsRead() const { return bit_; }

private:
    struct Code
    {
        int single = -1;
        std::map<std::pair<int, int>, int> symbols; // (length, code) -> symbol
    };

    quint32 Get(int n)
    {
        quint32 value = 0;
        for (int i = 0; i < n; ++i, ++bit_) {
            const qsizetype byte = bit_ / 8;
            const int b = byte < stream_.size() ? (static_cast<uchar>(stream_[byte]) >> (7 - bit_ % 8)) & 1 : 0;
            value = (value << 1) | static_cast<quint32>(b);
        }
        return value;
    }

    static Code Canonical(const std::vector<int> &lengths)
    {
        Code code;
        int next = 0;
        for (int length = 1; length <= 16; ++length) {
            for (size_t s = 0; s < lengths.size(); ++s) {
                if (lengths[s] == length)
                    code.symbols[{length, next++}] = static_cast<int>(s);
            }
            next <<= 1;
        }
        return code;
    }

    int DecodeWith(const Code &code)
    {
        if (code.single >= 0)
            return code.single;
        int value = 0;
        for (int length = 1; length <= 16; ++length) {
            value = (value << 1) | static_cast<int>(Get(1));
            const auto found = code.symbols.find({length, value});
            if (found != code.symbols.end())
                return found->second;
        }
        ADD_FAILURE() << "no code matched";
        return 0;
    }

    Code ReadLengths(int count, int countBits, int special)
    {
        const int n = static_cast<int>(Get(countBits));
        if (n == 0) {
            Code code;
            code.single = static_cast<int>(Get(countBits));
            return code;
        }
        std::vector<int> lengths(static_cast<size_t>(count), 0);
        int i = 0;
        while (i < n) {
            int length = static_cast<int>(Get(3));
            if (length == 7)
                while (Get(1) == 1)
                    ++length;
            lengths[static_cast<size_t>(i++)] = length;
            if (i == special)
                for (int zeros = static_cast<int>(Get(2)); zeros > 0; --zeros)
                    lengths[static_cast<size_t>(i++)] = 0;
        }
        return Canonical(lengths);
    }

    Code ReadCLengths()
    {
        const int n = static_cast<int>(Get(9));
        if (n == 0) {
            Code code;
            code.single = static_cast<int>(Get(9));
            return code;
        }
        std::vector<int> lengths(510, 0);
        int i = 0;
        while (i < n) {
            const int symbol = DecodeWith(t_);
            if (symbol == 0)
                i += 1;
            else if (symbol == 1)
                i += static_cast<int>(Get(4)) + 3;
            else if (symbol == 2)
                i += static_cast<int>(Get(9)) + 20;
            else
                lengths[static_cast<size_t>(i++)] = symbol - 2;
        }
        return Canonical(lengths);
    }

    QByteArray stream_;
    qsizetype bit_ = 0;
    Code t_;
    Code c_;
    Code p_;
};

// "aaaaa": the literal 'a', then 4 bytes from distance 1 (position 0).
//   block size 2
//   code-length code: 4 lengths (0, 0, 1, 1), the 2-bit zero count after the
//     third is 0; symbol 2 is "0", symbol 3 is "1"
//   literal/length lengths: 258 of them: 97 zeros (symbol 2, count 97-20),
//     length 1 at 97 ('a'), 159 zeros (symbol 2, 159-20), length 1 at 257
//   position code: one symbol, 0
//   items: 'a' is "0", length 4 (symbol 257) is "1"; position 0 costs nothing
const char *const FiveAs = "0000000000000010"
                           "00100 000 000 001 00 001"
                           "100000010 0 001001101 1 0 010001011 1"
                           "0000 0000"
                           "0 1";

// Three spaces read from the initial window: one block of one item, every
// code the single-symbol form (literal/length symbol 256, position 0).
const char *const ThreeSpaces = "0000000000000001"
                                "00000 00000"
                                "000000000 100000000"
                                "0000 0000";

// "ababacbab": a, b, (3 bytes, position 1), c, (3 bytes, position 4).
//   block size 5
//   code-length code, 9 lengths: 3 4 2 [two bits: 1 zero] 1 5 6 7 7, so
//     symbol 4 "0", 2 "10", 0 "110", 1 "1110", 5..8 longer (unused)
//   literal/length lengths, 257 of them: 97 zeros as symbol 2 (78), symbol 1
//     (18) and symbol 0 (1); lengths 2 for 'a', 'b', 'c' (symbol 4 each);
//     156 zeros as symbol 2; length 2 for symbol 256. Codes: 'a' 00, 'b' 01,
//     'c' 10, 256 11.
//   position code, 4 lengths: 2 1 0 2, so symbol 1 "0", 0 "10", 3 "11"
//   items: 00, 01, 11 + "0" (position 1), 10, 11 + "11" "00" (position 4 =
//     2^2 + 0)
const char *const Ababacbab = "0000000000000101"
                              "01001 011 100 010 01 001 101 110 1110 1110"
                              "100000001 10 000111010 1110 1111 110 0 0 0 10 010001000 0"
                              "0100 010 001 000 010"
                              "00 01 11 0 10 11 11 00";

} // namespace

TEST(Lh5Stream, DecodesHandBuiltStreams)
{
    EXPECT_EQ(LH5DecodeStream(Bits(FiveAs), 5), QByteArray("aaaaa"));
    EXPECT_EQ(LH5DecodeStream(Bits(ThreeSpaces), 3), QByteArray("   "));
    EXPECT_EQ(LH5DecodeStream(Bits(Ababacbab), 9), QByteArray("ababacbab"));
    // The plain decoder agrees, so the two read the format alike.
    EXPECT_EQ(PlainLh5Decoder(Bits(Ababacbab)).Decode(9), QByteArray("ababacbab"));
    EXPECT_EQ(PlainLh5Decoder(Bits(ThreeSpaces)).Decode(3), QByteArray("   "));
}

TEST(Lh5Stream, EncodesTheHandBuiltStream)
{
    EXPECT_EQ(LH5EncodeStream("aaaaa"), Bits(FiveAs));
}

TEST(Lh5Stream, StreamsEndingEarlyAreErrorsNotZeroBits)
{
    // The stream holds one block of 3 bytes; asking for more would decode a
    // block header out of padding.
    EXPECT_THROW(LH5DecodeStream(Bits(ThreeSpaces), 4), ECompressError);
    const QByteArray text = ContactText(30000, 30);
    const QByteArray stream = LH5EncodeStream(text);
    EXPECT_THROW(LH5DecodeStream(stream.left(stream.size() - 8), static_cast<quint32>(text.size())), ECompressError);
}

TEST(Lh5Stream, RefusesIncompleteCodes)
{
    // Literal/length lengths of a single 1-bit code: not a complete code.
    const char *const incomplete = "0000000000000001"
                                   "00000 00011"          // code-length code: only symbol 3 (length 1)
                                   "000000001"            // one length: 1 for symbol 0
                                   "0000 0000";
    EXPECT_THROW(LH5DecodeStream(Bits(incomplete), 1), ELZHBadDecodeTable);
    // Position code naming symbol 15 of 14.
    const char *const badPosition = "0000000000000001"
                                    "00000 00000"
                                    "000000000 100000000"
                                    "0000 1111";
    EXPECT_THROW(LH5DecodeStream(Bits(badPosition), 3), ELZHBadDecodeTable);
    // A block of no items.
    EXPECT_THROW(LH5DecodeStream(QByteArray(16, '\0'), 1), ELZHBadDecodeTable);
}

TEST(Lh5Stream, PlainDecoderAgreesOnEncodedData)
{
    const QByteArray inputs[] = {
        ContactText(150 * 1024, 31),
        Random(40 * 1024, 32),
        Repeat(70000, 'q') + ContactText(20000, 33),
        ContactText(30000, 34) + Random(100, 35) + ContactText(30000, 34),
    };
    for (const auto &data : inputs) {
        const QByteArray stream = LH5EncodeStream(data);
        PlainLh5Decoder plain(stream);
        EXPECT_EQ(plain.Decode(static_cast<int>(data.size())), data);
        // Nothing beyond the last byte's padding: the stream ends where its bits end.
        EXPECT_EQ((plain.BitsRead() + 7) / 8, stream.size());
        EXPECT_EQ(LH5DecodeStream(stream, static_cast<quint32>(data.size())), data);
    }
}

TEST(Lh5Stream, LongRunIsOneLiteralThenFullMatches)
{
    const QByteArray run = Repeat(256 * 20 + 1 + 7, 'R');
    PlainLh5Decoder plain(LH5EncodeStream(run));
    ASSERT_EQ(plain.Decode(static_cast<int>(run.size())), run);
    ASSERT_EQ(plain.Items.size(), 22u);
    EXPECT_EQ(plain.Items.front().symbol, 'R');
    for (size_t i = 1; i + 1 < plain.Items.size(); ++i) {
        EXPECT_EQ(plain.Items[i].symbol, 253 + 256) << i;
        EXPECT_EQ(plain.Items[i].position, 0) << i;
    }
    EXPECT_EQ(plain.Items.back().symbol, 253 + 7);
}

TEST(Lh5Stream, LazyMatchPrefersTheLongerMatchOneByteLater)
{
    // At "bcdefg..." the match "bcde" (4 bytes) is found first, but one byte
    // later "cdefgh" matches 6 bytes: the first byte goes as a literal.
    const QByteArray text = "xbcdeQcdefghRRbcdefgh";
    PlainLh5Decoder plain(LH5EncodeStream(text));
    ASSERT_EQ(plain.Decode(static_cast<int>(text.size())), text);
    ASSERT_GE(plain.Items.size(), 2u);
    const auto &last = plain.Items.back();
    const auto &beforeLast = plain.Items[plain.Items.size() - 2];
    EXPECT_EQ(beforeLast.symbol, 'b');
    EXPECT_EQ(last.symbol, 253 + 6);
    EXPECT_EQ(last.position, 15 - 6 - 1); // "cdefgh" at 6, output at 15: distance 9
}

// A source that gives `good` bytes and then fails to read.
class TSourceFailingAfter : public QIODevice
{
public:
    TSourceFailingAfter(const QByteArray &data, qint64 good) : data_(data), good_(good) { open(ReadOnly); }
    qint64 size() const override { return data_.size(); }

protected:
    qint64 readData(char *into, qint64 max) override
    {
        if (pos() >= good_)
            return -1;
        const qint64 take = std::min(max, good_ - pos());
        std::memcpy(into, data_.constData() + pos(), static_cast<size_t>(take));
        return take;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 good_;
};

QByteArray EncodePromising(QIODevice &source, qint64 promised)
{
    QByteArray stream;
    QBuffer dest(&stream);
    dest.open(QIODevice::WriteOnly);
    TCompressByteSource in(source, promised);
    TCompressByteSink out(dest, std::numeric_limits<qint64>::max());
    LH5Compress(in, out);
    out.Flush();
    return stream;
}

// A large text is parsed while it is read, on the size its source promised.
TEST(Lh5Stream, LargeSourceShorterThanPromisedIsCodedAsItIs)
{
    QByteArray text = ContactText(5 << 19, 37);
    QBuffer source(&text);
    source.open(QIODevice::ReadOnly);
    EXPECT_EQ(EncodePromising(source, text.size() + (1 << 20)), LH5EncodeStream(text));
}

TEST(Lh5Stream, LargeSourceFailingMidwayRaisesTheReadError)
{
    TSourceFailingAfter source(ContactText(5 << 19, 38), 3 << 19);
    EXPECT_THROW(EncodePromising(source, source.size()), ECompressStreamError);
}

// Where a coded stream goes: notes how far its source had been read when
// the first coded bytes came.
class TFirstOutputSink : public QIODevice
{
public:
    explicit TFirstOutputSink(const QIODevice &source) : source_(source) { open(WriteOnly); }

    QByteArray Stream;
    qint64 SourceReadAtFirstOutput = -1;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (SourceReadAtFirstOutput < 0)
            SourceReadAtFirstOutput = source_.pos();
        Stream.append(data, size);
        return size;
    }

private:
    const QIODevice &source_;
};

// A large text is coded as it is read, never held whole: its first coded
// bytes go out while most of it is still unread, and the stream is the one
// the text held in memory gives.
TEST(Lh5Stream, LargeSourceIsCodedWhileItIsRead)
{
    constexpr int SegmentSize = 64 << 10;
    QByteArray text = ContactText(8 << 20, 41);
    QBuffer source(&text);
    source.open(QIODevice::ReadOnly);
    TFirstOutputSink dest(source);
    {
        TCompressByteSource in(source, text.size());
        TCompressByteSink out(dest, std::numeric_limits<qint64>::max());
        LH5Compress(in, out, SegmentSize);
        out.Flush();
    }
    ASSERT_GE(dest.SourceReadAtFirstOutput, 0);
    EXPECT_LT(dest.SourceReadAtFirstOutput, text.size() / 2);
    EXPECT_EQ(dest.Stream, LH5EncodeStream(text, SegmentSize));
    EXPECT_EQ(LH5DecodeStream(dest.Stream, static_cast<quint32>(text.size())), text);
}

TEST(LzhStream, InitialWindowOfSpaces)
{
    // Leading spaces are matched against the window's initial spaces; the
    // decoder must start from the same window.
    const QByteArray text = Repeat(200, ' ') + "tail" + Repeat(61, ' ');
    const QByteArray stream = LZHEncodeStream(text);
    EXPECT_LT(stream.size(), 30);
    EXPECT_EQ(LZHDecodeStream(stream, static_cast<quint32>(text.size())), text);
}

TEST(LzhStream, StreamsEndingEarlyAreErrors)
{
    const QByteArray text = ContactText(20000, 36);
    const QByteArray stream = LZHEncodeStream(text);
    EXPECT_EQ(LZHDecodeStream(stream, static_cast<quint32>(text.size())), text);
    EXPECT_THROW(LZHDecodeStream(stream.left(stream.size() / 2), static_cast<quint32>(text.size())), ECompressError);
    EXPECT_THROW(LZHDecodeStream(QByteArray(), 10), ECompressError);
}
