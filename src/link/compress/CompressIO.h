#pragma once
// What every coder of the compression engine reads from and writes to: the
// byte source (buffered reads of a bounded number of bytes, removing the key
// on the way in, summing what it reads) and the byte sink (buffered writes,
// keying on the way out, summing and counting what it writes, and refusing to
// pass the output limit), plus the most-significant-bit-first bit reader and
// writer the dictionary coders share.

#include "link/compress/CompressErrors.h"

#include <QIODevice>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

class TCompressByteSource
{
public:
    // Reads at most `count` bytes from `device`'s position; a non-zero `key`
    // with `unkey` set is removed from every byte (little-endian key bytes, in
    // turn).
    TCompressByteSource(QIODevice &device, qint64 count, quint32 key = 0, bool unkey = false);

    // Up to `max` bytes into `dest`; 0 only at the end of the input.
    qsizetype Read(uchar *dest, qsizetype max);

    // The next byte, or -1 at the end of the input.
    int GetByte()
    {
        if (Next == End && !Fill())
            return -1;
        return *Next++;
    }

    // The most bytes still to come: those buffered and those the device
    // has not given yet.
    qint64 Remaining() const { return remaining_ + (End - Next); }

    // The sum of all bytes fetched so far (as they arrive, before unkeying).
    quint32 Sum() const { return sum_; }

    // The buffered bytes not consumed yet; the bit reader takes them directly.
    const uchar *Next = nullptr;
    const uchar *End = nullptr;

    // Fetches the next piece from the device; false at the end of the input.
    bool Fill();

private:
    // Reads up to `want` bytes of the input into `data`, sums and unkeys
    // them; 0 at the end.
    qint64 Fetch(uchar *data, qint64 want);

    QIODevice &device_;
    qint64 remaining_;
    std::array<uchar, 4> key_{};
    bool unkey_;
    quint32 keyIndex_ = 0;
    quint32 sum_ = 0;
    std::vector<uchar> buffer_;
};

class TCompressByteSink
{
public:
    // At most `limit` bytes may be written; one more raises EUnableToCompress.
    // A non-zero `key` is applied to every byte written.
    TCompressByteSink(QIODevice &device, qint64 limit, quint32 key = 0);

    void Put(uchar byte)
    {
        if (fill_ == buffer_.size())
            Flush();
        if (++count_ > limit_)
            throw EUnableToCompress();
        buffer_[fill_++] = byte;
    }

    // Four bytes, the most significant first.
    void PutWord(quint32 word)
    {
        if (buffer_.size() - fill_ < 4)
            Flush();
        count_ += 4;
        if (count_ > limit_)
            throw EUnableToCompress();
        word = __builtin_bswap32(word);
        std::memcpy(buffer_.data() + fill_, &word, 4);
        fill_ += 4;
    }

    void Write(const uchar *data, qsizetype length);

    // Hands everything buffered to the device.
    void Flush();

    // Sum and count of the bytes written as stored (after keying), buffered
    // ones included once Flush has run.
    quint32 Sum() const { return sum_; }
    qint64 Count() const { return count_; }

private:
    // Keys `data` in place when keyed, then passes it on.
    void Emit(uchar *data, qsizetype length);
    // Sums and writes `data` as it is.
    void EmitAsIs(const uchar *data, qsizetype length);

    QIODevice &device_;
    qint64 limit_;
    std::array<uchar, 4> key_{};
    bool keyed_;
    quint32 keyIndex_ = 0;
    quint32 sum_ = 0;
    qint64 count_ = 0;
    std::vector<uchar> buffer_;
    size_t fill_ = 0;
};

// Bits leave most significant first, each byte filled from its top bit. They
// are handed to the sink four bytes at a time: the encoders write a few bits
// per symbol, and a call to the sink per byte cost more than the coding.
class TBitWriter
{
public:
    explicit TBitWriter(TCompressByteSink &sink) : sink_(sink) {}

    // The `count` (0 to 32) lowest bits of `value`.
    void PutBits(int count, quint32 value)
    {
        acc_ = (acc_ << count) | (value & ((quint64{1} << count) - 1));
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            sink_.PutWord(static_cast<quint32>(acc_ >> pending_));
        }
    }

    // `count` bytes, most significant bit first: a block the encoder coded
    // apart. Its words go to the sink a run at a time.
    void PutBytes(const uchar *bytes, size_t count);

    // Writes the bits still held, the last incomplete byte padded with zero
    // bits.
    void FlushBits()
    {
        while (pending_ >= 8) {
            pending_ -= 8;
            sink_.Put(static_cast<uchar>(acc_ >> pending_));
        }
        if (pending_ > 0)
            sink_.Put(static_cast<uchar>(acc_ << (8 - pending_)));
        pending_ = 0;
    }

private:
    TCompressByteSink &sink_;
    // The last `pending_` (at most 31 between calls) bits not yet written.
    quint64 acc_ = 0;
    int pending_ = 0;
};

// Reads bits most significant first. Past the end of the coded data it feeds
// zero bits, but counts them: a decoder that actually consumes one has run
// out of data and is stopped by CheckNotOverrun.
class TBitReader
{
public:
    explicit TBitReader(TCompressByteSource &source) : source_(source) {}

    // Guarantees at least 57 readable bits.
    void Refill()
    {
        if (count_ > 56)
            return;
        if (source_.End - source_.Next >= 8) {
            quint64 word;
            std::memcpy(&word, source_.Next, 8);
            word = __builtin_bswap64(word);
            // Bits below the counted ones repeat the next bytes' leading bits,
            // so OR-ing the same bytes in again later changes nothing.
            bits_ |= word >> count_;
            const int bytes = (63 - count_) >> 3;
            source_.Next += bytes;
            count_ += bytes * 8;
            return;
        }
        RefillSlow();
    }

    // The next `n` bits (1 to 32) without consuming them; Refill first.
    quint32 Peek(int n) const { return static_cast<quint32>(bits_ >> (64 - n)); }
    void Skip(int n)
    {
        bits_ <<= n;
        count_ -= n;
    }

    quint32 GetBits(int n)
    {
        if (n == 0)
            return 0;
        Refill();
        const quint32 value = Peek(n);
        Skip(n);
        return value;
    }

    quint32 GetBit()
    {
        if (count_ == 0)
            Refill();
        const quint32 value = static_cast<quint32>(bits_ >> 63);
        Skip(1);
        return value;
    }

    // Raises ECompressDataEnded once a zero bit fed past the end was consumed.
    void CheckNotOverrun() const
    {
        if (count_ < padding_)
            throw ECompressDataEnded();
    }

    // The reader's whole state as plain values, for a decoding loop that keeps
    // it in registers: stores to the output bytes may alias the members, so a
    // loop working on them directly reloads and stores them at every symbol.
    // Hand the state back with Release before calling anything that reads.
    struct TState
    {
        quint64 bits;
        int count;
        int padding;
        const uchar *next;
        const uchar *end;

        // As Refill, but leaves the last few input bytes to the reader: false
        // when the caller has to release the state and Refill the reader.
        bool TryRefill()
        {
            if (count > 56)
                return true;
            if (end - next < 8)
                return false;
            quint64 word;
            std::memcpy(&word, next, 8);
            bits |= __builtin_bswap64(word) >> count;
            const int bytes = (63 - count) >> 3;
            next += bytes;
            count += bytes * 8;
            return true;
        }
        quint32 Peek(int n) const { return static_cast<quint32>(bits >> (64 - n)); }
        void Skip(int n)
        {
            bits <<= n;
            count -= n;
        }
        bool Overrun() const { return count < padding; }
    };

    TState Hold() const { return {bits_, count_, padding_, source_.Next, source_.End}; }
    void Release(const TState &state)
    {
        bits_ = state.bits;
        count_ = state.count;
        source_.Next = state.next;
    }

private:
    void RefillSlow();

    TCompressByteSource &source_;
    quint64 bits_ = 0;
    int count_ = 0;
    int padding_ = 0;
};

// Runs a coder over bytes in memory: the bare-stream entries of the coders
// (used by tests and tools that look at one coder's output on its own).
using TStreamEncoder = std::function<void(TCompressByteSource &, TCompressByteSink &)>;
using TStreamDecoder = void (*)(TCompressByteSource &, TCompressByteSink &, quint32);
QByteArray EncodeInMemory(const QByteArray &data, TStreamEncoder encoder);
QByteArray DecodeInMemory(const QByteArray &stream, quint32 size, TStreamDecoder decoder);

