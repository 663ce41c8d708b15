#include "link/core/Base64.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) || defined(__i386__)
#define ZANDREL_BASE64_SSSE3 1

// Sixteen characters from twelve bytes at a time, on processors with byte
// shuffles (all x86-64 processors of the last fifteen years): the records
// of a phone book are coded to Base64 twice, pictures three times, on every
// save. Answers how many bytes were coded (a multiple of twelve); each step
// reads sixteen, so the last few bytes are left to the caller.
__attribute__((target("ssse3"))) qsizetype EncodeWithShuffles(const uchar *in, qsizetype size, char *out)
{
    // Each group of three bytes into four 6-bit values, one a byte.
    const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
    const __m128i highMask = _mm_set1_epi32(0x0FC0FC00);
    const __m128i highShift = _mm_set1_epi32(0x04000040);
    const __m128i lowMask = _mm_set1_epi32(0x003F03F0);
    const __m128i lowShift = _mm_set1_epi32(0x01000010);
    // The value's character is the value plus an offset that depends only on
    // its range: A-Z, a-z, 0-9, "+" and "/".
    const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                          '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    qsizetype done = 0;
    for (; done + 16 <= size; done += 12, out += 16) {
        const __m128i bytes = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in + done)), spread);
        const __m128i high = _mm_mulhi_epu16(_mm_and_si128(bytes, highMask), highShift);
        const __m128i low = _mm_mullo_epi16(_mm_and_si128(bytes, lowMask), lowShift);
        const __m128i values = _mm_or_si128(high, low);
        // 0..51 -> 0, 52..61 -> 1..10, 62 -> 11, 63 -> 12; then 0..25 -> 13.
        __m128i range = _mm_subs_epu8(values, _mm_set1_epi8(51));
        const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), values);
        range = _mm_or_si128(range, _mm_and_si128(upper, _mm_set1_epi8(13)));
        const __m128i text = _mm_add_epi8(_mm_shuffle_epi8(offsets, range), values);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), text);
    }
    return done;
}

// Three bytes from each group of four characters, sixteen characters a step,
// while every character of a step is of the alphabet: a phone book's records
// are decoded from Base64 twice, pictures three times, on every load.
// Answers how many groups were decoded (a multiple of four); a step writes
// sixteen bytes, so it stops while at least six groups remain, and at the
// first step with a character that is not of the alphabet, which is the
// caller's.
__attribute__((target("ssse3"))) qsizetype DecodeWithShuffles(const uchar *in, qsizetype groups, uchar *out)
{
    // A character is of the alphabet when its low half's class bits miss
    // its high half's: "+" and "/" under 2, digits under 3, letters under
    // 4 to 7 (without "@", "`" and those past "Z" and "z"), none under 0,
    // 1 and 8 to F.
    const __m128i lowClasses = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                             0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i highClasses = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                              0x10, 0x10, 0x10, 0x10);
    // The value is the character plus an offset that its high half tells,
    // "/" apart from "+" (index 1 instead of 2).
    const __m128i offsets = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i zero = _mm_setzero_si128();
    // Each group's four 6-bit values into 24 bits, then its three bytes in
    // order.
    const __m128i pairs = _mm_set1_epi32(0x01400140);
    const __m128i groupsOf4 = _mm_set1_epi32(0x00011000);
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    qsizetype done = 0;
    for (; groups - done >= 6; done += 4, in += 16, out += 12) {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i high = _mm_and_si128(_mm_srli_epi32(text, 4), nibble);
        const __m128i low = _mm_and_si128(text, nibble);
        const __m128i classes = _mm_and_si128(_mm_shuffle_epi8(lowClasses, low), _mm_shuffle_epi8(highClasses, high));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(classes, zero)) != 0xFFFF)
            break;
        const __m128i offset = _mm_shuffle_epi8(offsets, _mm_add_epi8(_mm_cmpeq_epi8(text, slash), high));
        const __m128i values = _mm_add_epi8(text, offset);
        const __m128i bits = _mm_madd_epi16(_mm_maddubs_epi16(values, pairs), groupsOf4);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(bits, order));
    }
    return done;
}

bool HasShuffles()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

// Codes `size` bytes, a multiple of three; answers the end of the text.
char *CodeGroups(const unsigned char *in, qsizetype size, char *out)
{
    qsizetype i = 0;
#ifdef ZANDREL_BASE64_SSSE3
    if (size >= 16 && HasShuffles()) {
        i = EncodeWithShuffles(in, size, out);
        out += i / 3 * 4;
    }
#endif
    for (; i + 3 <= size; i += 3, out += 4) {
        const quint32 bits = quint32(in[i]) << 16 | quint32(in[i + 1]) << 8 | in[i + 2];
        std::memcpy(out, EncodePairs.Pairs[bits >> 12], 2);
        std::memcpy(out + 2, EncodePairs.Pairs[bits & 0xFFF], 2);
    }
    return out;
}

// Codes the last one or two bytes, filled out with "=".
char *CodeLast(const unsigned char *in, qsizetype size, char *out)
{
    const bool two = size > 1;
    const quint32 bits = quint32(in[0]) << 16 | (two ? quint32(in[1]) << 8 : 0);
    out[0] = Alphabet[bits >> 18];
    out[1] = Alphabet[(bits >> 12) & 63];
    out[2] = two ? Alphabet[(bits >> 6) & 63] : '=';
    out[3] = '=';
    return out + 4;
}

} // namespace

QByteArray Base64Encode(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    QByteArray text(Base64Size(size), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype whole = size / 3 * 3;
    char *const out = CodeGroups(in, whole, text.data());
    if (whole < size)
        CodeLast(in + whole, size - whole, out);
    return text;
}

void TBase64Writer::AddLong(QByteArrayView bytes)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype size = bytes.size();
    CodeBuffer();
    // The group begun before, made whole from the piece.
    while (used_ > 0 && used_ < 3 && size > 0) {
        buffer_[used_++] = *in++;
        --size;
    }
    if (used_ == 3)
        CodeBuffer();
    if (used_ == 0) {
        const qsizetype whole = size / 3 * 3;
        out_ = CodeGroups(in, whole, out_);
        in += whole;
        size -= whole;
    }
    std::memcpy(buffer_ + used_, in, size_t(size));
    used_ += size;
}

void TBase64Writer::CodeBuffer()
{
    const qsizetype whole = used_ / 3 * 3;
    out_ = CodeGroups(buffer_, whole, out_);
    std::memmove(buffer_, buffer_ + whole, size_t(used_ - whole));
    used_ -= whole;
}

char *TBase64Writer::Finish()
{
    CodeBuffer();
    if (used_ > 0)
        out_ = CodeLast(buffer_, used_, out_);
    used_ = 0;
    return out_;
}

QByteArray Base64Decode(QByteArrayView text)
{
    const qsizetype groups = text.size() / 4;
    QByteArray result(groups * 3, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(result.data());
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    for (qsizetype g = 0; g < groups; ++g, in += 4) {
#ifdef ZANDREL_BASE64_SSSE3
        if (HasShuffles()) {
            const qsizetype done = DecodeWithShuffles(in, groups - g, out);
            g += done;
            in += 4 * done;
            out += 3 * done;
            if (g == groups)
                break;
        }
#endif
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
