// The "-lh5-" encoder (the parse of Lh5Parser, blocks cut as LHA cuts them)
// and its table-driven decoder.

#include "link/compress/Lh5Coder.h"

#include "link/compress/CompressIO.h"
#include "link/compress/Lh5Blocks.h"
#include "link/compress/Lh5Format.h"
#include "link/compress/Lh5Parser.h"
#include "link/compress/compress.h"
#include "link/core/LargeBuffer.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using namespace Lh5Format;

// A block is sent when its item buffer (a flag byte per eight items, one byte
// per literal, three per match) holds this much at the start of a group.
constexpr int BlockBufferSize = 16384;
constexpr int BlockBufferLimit = BlockBufferSize - 3 * 8;
constexpr int MaxBlockItems = BlockBufferSize; // never reached: each item costs a byte

// Texts from this size on are parsed while they are read, into memory
// faulted in on every processor.
constexpr qsizetype LargeText = 1 << 20;

// ---------------------------------------------------------------------------
// Decoding tables

class TDecodeTable
{
public:
    explicit TDecodeTable(int bits) : bits_(bits), table_(static_cast<size_t>(1) << bits) {}

    // Every code the same symbol of zero bits: the form of a block that uses
    // one symbol only.
    void BuildSingle(int symbol) { std::fill(table_.begin(), table_.end(), static_cast<quint16>(symbol)); }

    // False unless the lengths (0 unused, at most 16) form a complete prefix code.
    bool Build(int n, const quint8 *len)
    {
        int count[MaxCodeLength + 1] = {};
        for (int i = 0; i < n; ++i) {
            if (len[i] > MaxCodeLength)
                return false;
            ++count[len[i]];
        }
        quint32 kraft = 0;
        for (int l = 1; l <= MaxCodeLength; ++l)
            kraft += static_cast<quint32>(count[l]) << (MaxCodeLength - l);
        if (kraft != (1u << MaxCodeLength))
            return false;

        quint32 start[MaxCodeLength + 2] = {};
        int offset = 0;
        for (int l = 1; l <= MaxCodeLength; ++l) {
            start[l + 1] = (start[l] + static_cast<quint32>(count[l])) << 1;
            first_[l] = start[l];
            count_[l] = static_cast<quint32>(count[l]);
            offset_[l] = offset;
            offset += count[l];
        }
        std::fill(table_.begin(), table_.end(), LongEntry);
        int fill[MaxCodeLength + 1];
        std::copy(std::begin(offset_), std::end(offset_), std::begin(fill));
        quint32 next[MaxCodeLength + 2];
        std::copy(std::begin(start), std::end(start), std::begin(next));
        for (int i = 0; i < n; ++i) {
            const int l = len[i];
            if (l == 0)
                continue;
            sorted_[fill[l]++] = static_cast<quint16>(i);
            const quint32 c = next[l]++;
            if (l <= bits_) {
                const quint16 entry = static_cast<quint16>((l << 10) | i);
                const size_t from = static_cast<size_t>(c) << (bits_ - l);
                std::fill_n(table_.begin() + static_cast<std::ptrdiff_t>(from), static_cast<size_t>(1) << (bits_ - l), entry);
            }
        }
        return true;
    }

    // The next symbol; the reader must hold at least 16 bits.
    int Decode(TBitReader &reader) const
    {
        const quint16 entry = table_[reader.Peek(bits_)];
        if (entry != LongEntry) {
            reader.Skip(entry >> 10);
            return entry & 0x3FF;
        }
        const quint32 peek = reader.Peek(MaxCodeLength);
        for (int l = bits_ + 1; l <= MaxCodeLength; ++l) {
            const quint32 index = (peek >> (MaxCodeLength - l)) - first_[l];
            if (index < count_[l]) {
                reader.Skip(l);
                return sorted_[offset_[l] + static_cast<int>(index)];
            }
        }
        throw ELZHBadDecodeTable(); // not reached for a complete code
    }

    // The decoding loop looks entries up itself: an entry holds the code's
    // length above its symbol, or LongEntry for codes longer than the table.
    static constexpr quint16 LongEntry = 31 << 10;
    const quint16 *Entries() const { return table_.data(); }

    // The symbol of a code longer than the table; the state must hold at
    // least 16 bits.
    int DecodeLong(TBitReader::TState &state) const
    {
        const quint32 peek = state.Peek(MaxCodeLength);
        for (int l = bits_ + 1; l <= MaxCodeLength; ++l) {
            const quint32 index = (peek >> (MaxCodeLength - l)) - first_[l];
            if (index < count_[l]) {
                state.Skip(l);
                return sorted_[offset_[l] + static_cast<int>(index)];
            }
        }
        throw ELZHBadDecodeTable(); // not reached for a complete code
    }

private:

    int bits_;
    std::vector<quint16> table_;
    quint32 first_[MaxCodeLength + 1] = {};
    quint32 count_[MaxCodeLength + 1] = {};
    int offset_[MaxCodeLength + 1] = {};
    quint16 sorted_[NC] = {};
};

// ---------------------------------------------------------------------------
// Decoder

class TLh5Decoder
{
public:
    TLh5Decoder(TCompressByteSource &in, TCompressByteSink &out) : reader_(in), out_(out) {}

    void Run(quint32 size);

private:
    void ReadBlockHeader();
    // The count of code lengths that follows; 0 when the table was a single
    // code, which is then built already.
    int ReadCodeCount(TDecodeTable &table, int nn, int nbit);
    void ReadPtLen(TDecodeTable &table, int n, int nbit, int special);
    void ReadCLen();

    static constexpr int CTableBits = 12;
    static constexpr int PTableBits = 8;

    TBitReader reader_;
    TCompressByteSink &out_;
    TDecodeTable c_{CTableBits};
    TDecodeTable t_{8};
    TDecodeTable p_{PTableBits};
    quint32 blockLeft_ = 0;
};

int TLh5Decoder::ReadCodeCount(TDecodeTable &table, int nn, int nbit)
{
    const int n = static_cast<int>(reader_.GetBits(nbit));
    if (n == 0) {
        // A table of one code, which then takes no bits at all.
        const int symbol = static_cast<int>(reader_.GetBits(nbit));
        reader_.CheckNotOverrun();
        if (symbol >= nn)
            throw ELZHBadDecodeTable();
        table.BuildSingle(symbol);
        return 0;
    }
    reader_.CheckNotOverrun();
    if (n > nn)
        throw ELZHBadDecodeTable();
    return n;
}

void TLh5Decoder::ReadPtLen(TDecodeTable &table, int nn, int nbit, int special)
{
    const int n = ReadCodeCount(table, nn, nbit);
    if (n == 0)
        return;
    quint8 len[NT] = {};
    int i = 0;
    while (i < n) {
        reader_.Refill();
        int length = static_cast<int>(reader_.Peek(3));
        reader_.Skip(3);
        if (length == 7) {
            // 7 and longer: one more 1 bit for each step, ended by a 0 bit.
            while (reader_.GetBit() != 0) {
                if (++length > MaxCodeLength) {
                    reader_.CheckNotOverrun();
                    throw ELZHBadDecodeTable();
                }
            }
        }
        len[i++] = static_cast<quint8>(length);
        if (i == special) {
            int zeros = static_cast<int>(reader_.GetBits(2));
            while (zeros-- > 0) {
                if (i >= nn) {
                    reader_.CheckNotOverrun();
                    throw ELZHBadDecodeTable();
                }
                len[i++] = 0;
            }
        }
    }
    reader_.CheckNotOverrun();
    if (!table.Build(nn, len))
        throw ELZHBadDecodeTable();
}

void TLh5Decoder::ReadCLen()
{
    const int n = ReadCodeCount(c_, NC, CBit);
    if (n == 0)
        return;
    quint8 len[NC] = {};
    int i = 0;
    while (i < n) {
        reader_.Refill();
        const int symbol = t_.Decode(reader_);
        if (symbol <= 2) {
            int zeros = 1;
            if (symbol == 1)
                zeros = static_cast<int>(reader_.GetBits(4)) + 3;
            else if (symbol == 2)
                zeros = static_cast<int>(reader_.GetBits(CBit)) + 20;
            if (i + zeros > NC) {
                reader_.CheckNotOverrun();
                throw ELZHBadDecodeTable();
            }
            i += zeros;
        } else {
            len[i++] = static_cast<quint8>(symbol - 2);
        }
        reader_.CheckNotOverrun();
    }
    if (!c_.Build(NC, len))
        throw ELZHBadDecodeTable();
}

void TLh5Decoder::ReadBlockHeader()
{
    blockLeft_ = reader_.GetBits(16);
    reader_.CheckNotOverrun();
    // No encoder sends an empty block; a count of 0 is damage.
    if (blockLeft_ == 0)
        throw ELZHBadDecodeTable();
    ReadPtLen(t_, NT, TBit, 3);
    ReadCLen();
    ReadPtLen(p_, NP, PBit, -1);
    reader_.CheckNotOverrun();
}

void TLh5Decoder::Run(quint32 size)
{
    // Decoded bytes collect behind the dictionary and go out in large pieces;
    // before the first byte the dictionary holds spaces, which streams of
    // encoders that use the initial window refer to.
    constexpr int Piece = 64 * 1024;
    std::vector<uchar> window(static_cast<size_t>(DicSize + Piece + MaxMatch + 16));
    std::fill_n(window.begin(), DicSize, ' ');
    uchar *const base = window.data();
    uchar *w = base + DicSize;
    uchar *const flushAt = base + DicSize + Piece;

    quint32 remaining = size;
    while (remaining > 0) {
        if (blockLeft_ == 0)
            ReadBlockHeader();
        // Runs to the block's end, the piece's end or the last byte wanted
        // with the bit reader's state and the tables in registers.
        TBitReader::TState bits = reader_.Hold();
        const quint16 *const cTable = c_.Entries();
        const quint16 *const pTable = p_.Entries();
        quint32 blockLeft = blockLeft_;
        while (blockLeft > 0 && remaining > 0 && w < flushAt) {
            // One refill serves a whole match: at most 16 + 16 + 12 bits.
            if (!bits.TryRefill()) [[unlikely]] {
                reader_.Release(bits);
                reader_.Refill();
                bits = reader_.Hold();
            }
            --blockLeft;
            int symbol;
            const quint16 cEntry = cTable[bits.Peek(CTableBits)];
            if (cEntry != TDecodeTable::LongEntry) [[likely]] {
                bits.Skip(cEntry >> 10);
                symbol = cEntry & 0x3FF;
            } else {
                symbol = c_.DecodeLong(bits);
            }
            if (symbol < 256) {
                *w++ = static_cast<uchar>(symbol);
                --remaining;
                // Literals come in runs, and the refill left room for a
                // second one: take it without another trip round the loop.
                const quint16 next = cTable[bits.Peek(CTableBits)];
                if ((next & 0x3FF) < 256 && next != TDecodeTable::LongEntry && blockLeft > 0 && remaining > 0
                    && !bits.Overrun()) {
                    --blockLeft;
                    bits.Skip(next >> 10);
                    *w++ = static_cast<uchar>(next);
                    --remaining;
                }
            } else {
                int code;
                const quint16 pEntry = pTable[bits.Peek(PTableBits)];
                if (pEntry != TDecodeTable::LongEntry) [[likely]] {
                    bits.Skip(pEntry >> 10);
                    code = pEntry & 0x3FF;
                } else {
                    code = p_.DecodeLong(bits);
                }
                quint32 position = static_cast<quint32>(code);
                if (code > 1) {
                    position = (1u << (code - 1)) + bits.Peek(code - 1);
                    bits.Skip(code - 1);
                }
                const quint32 distance = position + 1;
                const quint32 length = std::min<quint32>(static_cast<quint32>(symbol - 253), remaining);
                const uchar *from = w - distance;
                // Whole words may run up to 15 bytes past the match: the
                // window has room behind the piece for that.
                if (distance >= 16) {
                    for (quint32 k = 0; k < length; k += 16)
                        std::memcpy(w + k, from + k, 16);
                } else if (distance >= 8) {
                    for (quint32 k = 0; k < length; k += 8)
                        std::memcpy(w + k, from + k, 8);
                } else if (distance == 1) {
                    std::memset(w, *from, length);
                } else {
                    for (quint32 k = 0; k < length; ++k)
                        w[k] = from[k];
                }
                w += length;
                remaining -= length;
            }
            if (bits.Overrun()) [[unlikely]] {
                reader_.Release(bits);
                reader_.CheckNotOverrun();
            }
        }
        reader_.Release(bits);
        blockLeft_ = blockLeft;
        if (w >= flushAt) {
            out_.Write(base + DicSize, w - (base + DicSize));
            std::memmove(base, w - DicSize, DicSize);
            w = base + DicSize;
        }
    }
    out_.Write(base + DicSize, w - (base + DicSize));
}

// ---------------------------------------------------------------------------
// Encoder

// Cuts the parse's items into blocks: a block ends when its item buffer (a
// flag byte per eight items, one byte per literal, three per match) is full
// at the start of a group. The items of a large text run to millions, so a
// piece is scanned for its cuts and copied in whole runs.
class TLh5BlockCutter
{
public:
    explicit TLh5BlockCutter(TLh5BlockWriter &blocks) : blocks_(blocks) { block_.reserve(MaxBlockItems); }

    void Take(const quint32 *items, size_t count)
    {
        size_t from = 0;
        size_t held = block_.size();
        int bufferBytes = bufferBytes_;
        size_t i = 0;
        while (i < count) {
            if ((held & 7) == 0) {
                if (bufferBytes >= BlockBufferLimit) {
                    block_.insert(block_.end(), items + from, items + i);
                    SendBlock();
                    from = i;
                    held = 0;
                    bufferBytes = 0;
                }
                ++bufferBytes;
                // A whole group at once: a byte for each item and two more
                // for each match (its symbol, from 256 on, sets bit 24).
                if (count - i >= 8) {
                    int matches = 0;
                    for (size_t k = i; k < i + 8; ++k)
                        matches += static_cast<int>(items[k] >> 24);
                    bufferBytes += 8 + 2 * matches;
                    i += 8;
                    held += 8;
                    continue;
                }
            }
            bufferBytes += items[i] >= (256u << 16) ? 3 : 1;
            ++i;
            ++held;
        }
        block_.insert(block_.end(), items + from, items + count);
        bufferBytes_ = bufferBytes;
    }

    // Sends the last block.
    void Finish() { blocks_.Add(std::move(block_)); }

private:
    void SendBlock()
    {
        blocks_.Add(std::move(block_));
        block_ = {};
        block_.reserve(MaxBlockItems);
    }

    TLh5BlockWriter &blocks_;
    std::vector<quint32> block_;
    int bufferBytes_ = 0;
};

class TLh5Encoder
{
public:
    TLh5Encoder(TCompressByteSource &in, TCompressByteSink &out, int segmentSize)
        : in_(in), segmentSize_(segmentSize), writer_(out)
    {
    }

    void Run();

private:
    // Reads the whole source into `text`, larger if need be, with zeros
    // behind it; answers its size.
    qsizetype ReadWhole(std::unique_ptr<uchar[]> &text, qsizetype &capacity);

    TCompressByteSource &in_;
    const int segmentSize_;
    TBitWriter writer_;
};

qsizetype TLh5Encoder::ReadWhole(std::unique_ptr<uchar[]> &text, qsizetype &capacity)
{
    qsizetype size = 0;
    for (;;) {
        if (capacity - size <= Lh5ParseSlack) {
            if (in_.Remaining() <= 0)
                break;
            // More than the first guess: room for the rest.
            auto larger = std::make_unique_for_overwrite<uchar[]>(static_cast<size_t>(2 * capacity));
            std::memcpy(larger.get(), text.get(), static_cast<size_t>(size));
            text = std::move(larger);
            capacity *= 2;
        }
        const qsizetype got = in_.Read(text.get() + size, capacity - size - Lh5ParseSlack);
        if (got == 0)
            break;
        size += got;
    }
    // Positions in the text are ints.
    if (size > std::numeric_limits<int>::max() - Lh5ParseSlack)
        throw ECompressStreamError(
            QCoreApplication::translate("CompressErrors", "Source too large for a compressed archive"));
    std::fill(text.get() + size, text.get() + capacity, uchar(0));
    return size;
}

void TLh5Encoder::Run()
{
    // The parse wants the text whole (its segments are parsed apart), with
    // room behind it for the word-wise comparisons. Not cleared first: the
    // read fills it.
    const qsizetype expected = static_cast<qsizetype>(std::min<qint64>(in_.Remaining(), MaxExpandedSize));
    qsizetype capacity = expected + Lh5ParseSlack;

    TLh5BlockWriter blocks(writer_, TLh5BlockWriter::ThreadsFor(expected));
    TLh5BlockCutter cutter(blocks);
    const TLh5ItemSink cut = [&cutter](const quint32 *items, size_t count) { cutter.Take(items, count); };

    qsizetype size = 0;
    if (expected >= LargeText && expected == in_.Remaining()) {
        // A large text is parsed while it is read: the segments whose bytes
        // are in place begin at once, and what the parse has passed is given
        // back, so that the text is never held whole.
        TLargeBuffer text(static_cast<size_t>(capacity));
        uchar *const data = text.Data();
        size = ParseLh5(data, static_cast<int>(expected), cut, segmentSize_,
                        [this, data, expected](const TLh5TextArrived &arrived) {
                            constexpr qsizetype Piece = 1 << 20;
                            qsizetype read = 0;
                            while (read < expected) {
                                const qsizetype got = in_.Read(data + read, std::min(Piece, expected - read));
                                if (got == 0)
                                    break;
                                read += got;
                                arrived(static_cast<int>(read));
                            }
                            return static_cast<int>(read);
                        },
                        [&text](int passed) { text.DiscardBefore(static_cast<size_t>(passed)); });
    } else {
        auto text = std::make_unique_for_overwrite<uchar[]>(static_cast<size_t>(capacity));
        size = ReadWhole(text, capacity);
        if (size > 0)
            ParseLh5(text.get(), static_cast<int>(size), cut, segmentSize_);
    }
    if (size == 0)
        return;
    cutter.Finish();
    blocks.Finish();
    writer_.FlushBits();
}

} // namespace

void LH5Compress(TCompressByteSource &in, TCompressByteSink &out, int segmentSize)
{
    TLh5Encoder encoder(in, out, segmentSize);
    encoder.Run();
}

void LH5Expand(TCompressByteSource &in, TCompressByteSink &out, quint32 size)
{
    if (size == 0)
        return;
    TLh5Decoder decoder(in, out);
    decoder.Run(size);
}

qint64 LH5MaxExpansion(qint64 codedBytes)
{
    return (codedBytes * 8 / 16) * 65535 * MaxMatch;
}

QByteArray LH5EncodeStream(const QByteArray &data, int segmentSize)
{
    return EncodeInMemory(data, [segmentSize](TCompressByteSource &in, TCompressByteSink &out) {
        LH5Compress(in, out, segmentSize);
    });
}

QByteArray LH5DecodeStream(const QByteArray &stream, quint32 size)
{
    return DecodeInMemory(stream, size, LH5Expand);
}
