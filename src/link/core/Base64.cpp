#include "link/core/Base64.h"

#include <array>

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

} // namespace

QByteArray Base64Encode(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64Encoding);
}

QByteArray Base64Decode(const QByteArray &text)
{
    const qsizetype groups = text.size() / 4;
    QByteArray result;
    result.reserve(groups * 3);
    const auto *in = reinterpret_cast<const unsigned char *>(text.constData());
    for (qsizetype g = 0; g < groups; ++g, in += 4) {
        // The characters that count are taken together, in order, whatever
        // stands between them.
        quint32 bits = 0;
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            const qint8 value = DecodeTable[in[i]];
            if (value >= 0) {
                bits = (bits << 6) | quint32(value);
                ++count;
            }
        }
        if (count < 2)
            continue;
        bits <<= 6 * (4 - count);
        result.append(char(bits >> 16));
        if (count >= 3)
            result.append(char(bits >> 8));
        if (count == 4)
            result.append(char(bits));
    }
    return result;
}
