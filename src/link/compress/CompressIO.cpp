// The byte source, byte sink and bit reader of the compression engine.

#include "link/compress/CompressIO.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Pieces larger than the engine's historical 8 KiB: fewer device calls, and
// nothing outside can tell the difference.
constexpr qsizetype PieceSize = 64 * 1024;

std::array<uchar, 4> KeyBytes(quint32 key)
{
    return {static_cast<uchar>(key), static_cast<uchar>(key >> 8), static_cast<uchar>(key >> 16),
            static_cast<uchar>(key >> 24)};
}

// The sum of `length` bytes added to `sum`. Every byte the engine reads or
// writes is summed, so this takes sixteen bytes a step where the processor
// can (x86-64 always can), else eight: each word's bytes are added in four
// 16-bit lanes, folded before they can overflow.
quint32 AddByteSum(quint32 sum, const uchar *data, qsizetype length)
{
#if defined(__SSE2__)
    __m128i lanes = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (; length >= 16; data += 16, length -= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
        lanes = _mm_add_epi64(lanes, _mm_sad_epu8(bytes, zero));
    }
    sum += static_cast<quint32>(_mm_cvtsi128_si64(lanes))
           + static_cast<quint32>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
#else
    constexpr quint64 EvenBytes = 0x00FF00FF00FF00FFull;
    constexpr quint64 EvenLanes = 0x0000FFFF0000FFFFull;
    constexpr qsizetype WordsPerFold = 128; // 128 * 2 * 255 < 65536
    while (length >= 8) {
        const qsizetype words = std::min<qsizetype>(length / 8, WordsPerFold);
        quint64 lanes = 0;
        for (qsizetype i = 0; i < words; ++i) {
            quint64 word;
            std::memcpy(&word, data + 8 * i, 8);
            lanes += (word & EvenBytes) + ((word >> 8) & EvenBytes);
        }
        lanes = (lanes & EvenLanes) + ((lanes >> 16) & EvenLanes);
        sum += static_cast<quint32>(lanes) + static_cast<quint32>(lanes >> 32);
        data += 8 * words;
        length -= 8 * words;
    }
#endif
    for (qsizetype i = 0; i < length; ++i)
        sum += data[i];
    return sum;
}

// XORs `length` bytes with the key's bytes in turn, the first with key byte
// `index`; answers the index the next byte takes. Eight bytes a step: the
// key repeats every four, and every byte of an archive passes here.
quint32 ApplyKey(uchar *data, qsizetype length, const std::array<uchar, 4> &key, quint32 index)
{
    uchar pattern[8];
    for (quint32 k = 0; k < 8; ++k)
        pattern[k] = key[(index + k) & 3];
    quint64 word;
    std::memcpy(&word, pattern, sizeof word);
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 bytes;
        std::memcpy(&bytes, data + i, sizeof bytes);
        bytes ^= word;
        std::memcpy(data + i, &bytes, sizeof bytes);
    }
    for (; i < length; ++i)
        data[i] ^= pattern[i & 7];
    return static_cast<quint32>((index + static_cast<quint64>(length)) & 3);
}

} // namespace

TCompressByteSource::TCompressByteSource(QIODevice &device, qint64 count, quint32 key, bool unkey)
    : device_(device), remaining_(std::max<qint64>(count, 0)), key_(KeyBytes(key)), unkey_(unkey && key != 0),
      buffer_(static_cast<size_t>(std::min<qint64>(PieceSize, std::max<qint64>(remaining_, 1))))
{
    Next = End = buffer_.data();
}

qint64 TCompressByteSource::Fetch(uchar *data, qint64 want)
{
    const qint64 got = device_.read(reinterpret_cast<char *>(data), std::min(remaining_, want));
    if (got < 0)
        throw ECompressStreamError(QStringLiteral("Stream read error: %1").arg(device_.errorString()));
    if (got == 0) {
        // The device holds fewer bytes than it claimed: that is the end.
        remaining_ = 0;
        return 0;
    }
    remaining_ -= got;
    sum_ = AddByteSum(sum_, data, got);
    if (unkey_)
        keyIndex_ = ApplyKey(data, got, key_, keyIndex_);
    return got;
}

bool TCompressByteSource::Fill()
{
    if (remaining_ <= 0)
        return false;
    uchar *data = buffer_.data();
    const qint64 got = Fetch(data, static_cast<qint64>(buffer_.size()));
    if (got == 0)
        return false;
    Next = data;
    End = data + got;
    return true;
}

qsizetype TCompressByteSource::Read(uchar *dest, qsizetype max)
{
    qsizetype done = 0;
    while (done < max) {
        if (Next == End) {
            // A large read goes to the caller's memory straight away: a
            // whole cache text passes through here.
            if (max - done >= static_cast<qsizetype>(buffer_.size())) {
                if (remaining_ <= 0)
                    break;
                const qint64 got = Fetch(dest + done, max - done);
                if (got == 0)
                    break;
                done += static_cast<qsizetype>(got);
                continue;
            }
            if (!Fill())
                break;
        }
        const qsizetype take = std::min<qsizetype>(max - done, End - Next);
        std::memcpy(dest + done, Next, static_cast<size_t>(take));
        Next += take;
        done += take;
    }
    return done;
}

TCompressByteSink::TCompressByteSink(QIODevice &device, qint64 limit, quint32 key)
    : device_(device), limit_(limit), key_(KeyBytes(key)), keyed_(key != 0), buffer_(PieceSize)
{
}

void TCompressByteSink::Emit(uchar *data, qsizetype length)
{
    if (length <= 0)
        return;
    if (keyed_)
        keyIndex_ = ApplyKey(data, length, key_, keyIndex_);
    EmitAsIs(data, length);
}

void TCompressByteSink::EmitAsIs(const uchar *data, qsizetype length)
{
    sum_ = AddByteSum(sum_, data, length);
    if (device_.write(reinterpret_cast<const char *>(data), length) != length)
        throw ECompressStreamError(QStringLiteral("Stream write error: %1").arg(device_.errorString()));
}

void TCompressByteSink::Flush()
{
    Emit(buffer_.data(), static_cast<qsizetype>(fill_));
    fill_ = 0;
}

void TCompressByteSink::Write(const uchar *data, qsizetype length)
{
    if (length <= 0)
        return;
    if (count_ + length > limit_)
        throw EUnableToCompress();
    count_ += length;
    // A decoder hands over its output in pieces as large as the buffer; an
    // unkeyed piece that large goes out as it is, without a copy.
    if (!keyed_ && length >= static_cast<qsizetype>(buffer_.size())) {
        Flush();
        EmitAsIs(data, length);
        return;
    }
    while (length > 0) {
        if (fill_ == buffer_.size())
            Flush();
        const qsizetype take = std::min<qsizetype>(length, static_cast<qsizetype>(buffer_.size() - fill_));
        std::memcpy(buffer_.data() + fill_, data, static_cast<size_t>(take));
        fill_ += static_cast<size_t>(take);
        data += take;
        length -= take;
    }
}

void TBitReader::RefillSlow()
{
    while (count_ <= 56) {
        int byte = source_.GetByte();
        if (byte < 0) {
            byte = 0;
            padding_ += 8;
        }
        bits_ |= static_cast<quint64>(byte) << (56 - count_);
        count_ += 8;
    }
}

QByteArray EncodeInMemory(const QByteArray &data, TStreamEncoder encoder)
{
    QByteArray input = data;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer dest(&output);
    dest.open(QIODevice::WriteOnly);
    TCompressByteSource in(source, input.size());
    TCompressByteSink out(dest, std::numeric_limits<qint64>::max());
    encoder(in, out);
    out.Flush();
    return output;
}

QByteArray DecodeInMemory(const QByteArray &stream, quint32 size, TStreamDecoder decoder)
{
    QByteArray input = stream;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer dest(&output);
    dest.open(QIODevice::WriteOnly);
    TCompressByteSource in(source, input.size());
    TCompressByteSink out(dest, size);
    decoder(in, out, size);
    out.Flush();
    return output;
}

void TBitWriter::PutBytes(const uchar *bytes, size_t count)
{
    // As PutBits(32, word) for each word: the bits held stay as many, and
    // the word in front of them goes out.
    uchar run[256];
    size_t used = 0;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        acc_ = (acc_ << 32) | qFromBigEndian<quint32>(bytes + i);
        qToBigEndian(static_cast<quint32>(acc_ >> pending_), run + used);
        used += 4;
        if (used == sizeof run) {
            sink_.Write(run, static_cast<qsizetype>(used));
            used = 0;
        }
    }
    sink_.Write(run, static_cast<qsizetype>(used));
    for (; i < count; ++i)
        PutBits(8, bytes[i]);
}
