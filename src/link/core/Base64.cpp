#include "link/core/Base64.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<qint8, 256> MakeDecodeTable()
{
    std::array<qint8, 256> table{};
    for (auto &value : table)
        value = -1;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = qint8(i);
    return table;
}

constexpr std::array<qint8, 256> DecodeTable = MakeDecodeTable();

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits: a whole group of three bytes is two
// look-ups. Pictures go through here several times per record.
struct PairTable
{
    char Pairs[4096][2];
};

constexpr PairTable MakePairTable()
{
    PairTable table{};
    for (int i = 0; i < 4096; ++i) {
        table.Pairs[i][0] = Alphabet[i >> 6];
        table.Pairs[i][1] = Alphabet[i & 63];
    }
    return table;
}

constexpr PairTable EncodePairs = MakePairTable();

} // namespace

QByteArray Base64Encode(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    QByteArray text((size + 2) / 3 * 4, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    char *out = text.data();
    qsizetype i = 0;
    for (; i + 3 <= size; i += 3, out += 4) {
        const quint32 bits = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | in[i + 2];
        std::memcpy(out, EncodePairs.Pairs[bits >> 12], 2);
        std::memcpy(out + 2, EncodePairs.Pairs[bits & 0xFFF], 2);
    }
    if (i < size) {
        const bool two = i + 1 < size;
        const quint32 bits = quint32(in[i]) << 16 | (two ? quint32(in[i + 1]) << 8 : 0);
        out[0] = Alphabet[bits >> 18];
        out[1] = Alphabet[(bits >> 12) & 63];
        out[2] = two ? Alphabet[(bits >> 6) & 63] : '=';
        out[3] = '=';
    }
    return text;
}

QByteArray Base64Decode(QByteArrayView text)
{
    const qsizetype groups = text.size() / 4;
    QByteArray result(groups * 3, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(result.data());
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    for (qsizetype g = 0; g < groups; ++g, in += 4) {
        const qint8 a = DecodeTable[in[0]];
        const qint8 b = DecodeTable[in[1]];
        const qint8 c = DecodeTable[in[2]];
        const qint8 d = DecodeTable[in[3]];
        if ((a | b | c | d) >= 0) {
            // The common case: four alphabet characters, three bytes.
            const quint32 bits = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
            out[0] = quint8(bits >> 16);
            out[1] = quint8(bits >> 8);
            out[2] = quint8(bits);
            out += 3;
            continue;
        }
        // The characters that count are taken together, in order, whatever
        // stands between them.
        quint32 bits = 0;
        int count = 0;
        for (const qint8 value : {a, b, c, d}) {
            if (value >= 0) {
                bits = (bits << 6) | quint32(value);
                ++count;
            }
        }
        if (count < 2)
            continue;
        bits <<= 6 * (4 - count);
        *out++ = quint8(bits >> 16);
        if (count >= 3)
            *out++ = quint8(bits >> 8);
        if (count == 4)
            *out++ = quint8(bits);
    }
    result.truncate(out - reinterpret_cast<unsigned char *>(result.data()));
    return result;
}
