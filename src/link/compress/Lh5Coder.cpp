// The "-lh5-" encoder (the parse of Lh5Parser, blocks cut as LHA cuts them)
// and its table-driven decoder.

#include "link/compress/Lh5Coder.h"

#include "link/compress/CompressIO.h"
#include "link/compress/Lh5Parser.h"
#include "link/compress/compress.h"
#include "link/core/ParallelSlices.h"

#include <QBuffer>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int DicBit = 13;
constexpr int DicSize = 1 << DicBit; // 8192
constexpr int DicMask = DicSize - 1;
constexpr int MaxMatch = 256;
constexpr int Lh5Threshold = 3;
constexpr int NC = 255 + MaxMatch + 2 - Lh5Threshold; // 510 literal and length symbols
constexpr int NP = DicBit + 1;                     // 14 position symbols
constexpr int NT = 16 + 3;                         // 19 code-length symbols
constexpr int CBit = 9;
constexpr int TBit = 5;
constexpr int PBit = 4;
constexpr int MaxCodeLength = 16;

// A block is sent when its item buffer (a flag byte per eight items, one byte
// per literal, three per match) holds this much at the start of a group.
constexpr int BlockBufferSize = 16384;
constexpr int BlockBufferLimit = BlockBufferSize - 3 * 8;
constexpr int MaxBlockItems = BlockBufferSize; // never reached: each item costs a byte

int BitLength(quint32 value)
{
    return value == 0 ? 0 : 32 - __builtin_clz(value);
}

// ---------------------------------------------------------------------------
// Code construction

// Huffman code lengths (at most 16 bits) and canonical codes for `n` symbols
// of the given frequencies: within a length, codes rise with the symbol, and
// shorter codes come first. Returns the symbol when fewer than two occur (0
// when none do); lengths then stay 0. Otherwise -1.
int MakeCode(int n, const quint32 *freq, quint8 *len, quint16 *code)
{
    std::vector<int> symbols;
    symbols.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        len[i] = 0;
        code[i] = 0;
        if (freq[i] != 0)
            symbols.push_back(i);
    }
    if (symbols.size() < 2)
        return symbols.empty() ? 0 : symbols.front();

    std::stable_sort(symbols.begin(), symbols.end(), [freq](int a, int b) { return freq[a] < freq[b]; });
    const int leaves = static_cast<int>(symbols.size());
    std::vector<quint64> weight(static_cast<size_t>(2 * leaves - 1));
    std::vector<int> parent(static_cast<size_t>(2 * leaves - 1), 0);
    for (int i = 0; i < leaves; ++i)
        weight[static_cast<size_t>(i)] = freq[symbols[static_cast<size_t>(i)]];
    // Two queues: the sorted leaves, and the inner nodes, made in rising weight.
    int nextLeaf = 0;
    int nextInner = leaves;
    int made = leaves;
    auto take = [&]() {
        if (nextLeaf < leaves && (nextInner >= made || weight[static_cast<size_t>(nextLeaf)] <= weight[static_cast<size_t>(nextInner)]))
            return nextLeaf++;
        return nextInner++;
    };
    while (made < 2 * leaves - 1) {
        const int a = take();
        const int b = take();
        weight[static_cast<size_t>(made)] = weight[static_cast<size_t>(a)] + weight[static_cast<size_t>(b)];
        parent[static_cast<size_t>(a)] = parent[static_cast<size_t>(b)] = made;
        ++made;
    }
    std::vector<int> depth(static_cast<size_t>(2 * leaves - 1), 0);
    for (int i = 2 * leaves - 3; i >= 0; --i)
        depth[static_cast<size_t>(i)] = depth[static_cast<size_t>(parent[static_cast<size_t>(i)])] + 1;

    int count[MaxCodeLength + 2] = {};
    bool tooDeep = false;
    for (int i = 0; i < leaves; ++i) {
        const int d = depth[static_cast<size_t>(i)];
        tooDeep |= d > MaxCodeLength;
        ++count[std::min(d, MaxCodeLength)];
    }
    if (tooDeep) {
        // Fold the deep leaves into 16 bits, then lengthen shorter codes until
        // the lengths form a complete code again.
        quint32 kraft = 0;
        for (int l = 1; l <= MaxCodeLength; ++l)
            kraft += static_cast<quint32>(count[l]) << (MaxCodeLength - l);
        while (kraft > (1u << MaxCodeLength)) {
            --count[MaxCodeLength];
            for (int l = MaxCodeLength - 1; l > 0; --l) {
                if (count[l] != 0) {
                    --count[l];
                    count[l + 1] += 2;
                    break;
                }
            }
            --kraft;
        }
        // The rarest symbols take the longest codes.
        int at = 0;
        for (int l = MaxCodeLength; l > 0; --l)
            for (int k = 0; k < count[l]; ++k)
                len[symbols[static_cast<size_t>(at++)]] = static_cast<quint8>(l);
    } else {
        for (int i = 0; i < leaves; ++i)
            len[symbols[static_cast<size_t>(i)]] = static_cast<quint8>(depth[static_cast<size_t>(i)]);
    }

    int lengthCount[MaxCodeLength + 1] = {};
    for (int i = 0; i < n; ++i)
        ++lengthCount[len[i]];
    quint32 start[MaxCodeLength + 2] = {};
    for (int l = 1; l <= MaxCodeLength; ++l)
        start[l + 1] = (start[l] + static_cast<quint32>(lengthCount[l])) << 1;
    for (int i = 0; i < n; ++i)
        if (len[i] != 0)
            code[i] = static_cast<quint16>(start[len[i]]++);
    return -1;
}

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

// A block's bits, coded apart from the stream: whole words, most significant
// bit first, and the bits after the last of them. Blocks begin anywhere
// within a byte, so the stream takes them through its bit writer.
class TBlockBits
{
public:
    // Room for `bits` more bits, which PutBits then writes unchecked.
    void Reserve(size_t bits)
    {
        const size_t wanted = used_ + bits / 32 + 1;
        if (wanted <= capacity_)
            return;
        auto larger = std::make_unique_for_overwrite<quint32[]>(wanted);
        std::copy_n(words_.get(), used_, larger.get());
        words_ = std::move(larger);
        capacity_ = wanted;
    }

    void PutBits(int count, quint32 value)
    {
        acc_ = (acc_ << count) | (value & ((quint64{1} << count) - 1));
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            words_[used_++] = static_cast<quint32>(acc_ >> pending_);
        }
    }

    void WriteTo(TBitWriter &writer) const
    {
        for (size_t i = 0; i < used_; ++i)
            writer.PutBits(32, words_[i]);
        writer.PutBits(pending_, static_cast<quint32>(acc_));
    }

private:
    std::unique_ptr<quint32[]> words_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    quint64 acc_ = 0;
    int pending_ = 0;
};

// The Huffman coding of one block: its item count, code tables and items.
// A block's bits depend on its own items only.
class TLh5BlockCoder
{
public:
    // `items` as the parse packs them (symbol << 16 | position).
    void Code(const quint32 *items, int count, TBlockBits &bits);

private:
    void CountTFreq(quint32 *tFreq) const;
    void WritePtLen(TBlockBits &bits, int n, int nbit, int special);
    void WriteCLen(TBlockBits &bits);

    quint32 cFreq_[NC] = {};
    quint32 pFreq_[NP + 1] = {};
    quint8 cLen_[NC] = {};
    quint16 cCode_[NC] = {};
    quint8 ptLen_[NT] = {};
    quint16 ptCode_[NT] = {};
};

void TLh5BlockCoder::CountTFreq(quint32 *tFreq) const
{
    std::fill_n(tFreq, NT, 0u);
    int n = NC;
    while (n > 0 && cLen_[n - 1] == 0)
        --n;
    int i = 0;
    while (i < n) {
        const int k = cLen_[i++];
        if (k == 0) {
            int count = 1;
            while (i < n && cLen_[i] == 0) {
                ++i;
                ++count;
            }
            if (count <= 2) {
                tFreq[0] += static_cast<quint32>(count);
            } else if (count <= 18) {
                ++tFreq[1];
            } else if (count == 19) {
                ++tFreq[0];
                ++tFreq[1];
            } else {
                ++tFreq[2];
            }
        } else {
            ++tFreq[k + 2];
        }
    }
}

void TLh5BlockCoder::WritePtLen(TBlockBits &bits, int n, int nbit, int special)
{
    while (n > 0 && ptLen_[n - 1] == 0)
        --n;
    bits.PutBits(nbit, static_cast<quint32>(n));
    int i = 0;
    while (i < n) {
        const int k = ptLen_[i++];
        if (k <= 6)
            bits.PutBits(3, static_cast<quint32>(k));
        else
            bits.PutBits(k - 3, (1u << (k - 3)) - 2);
        if (i == special) {
            while (i < 6 && ptLen_[i] == 0)
                ++i;
            bits.PutBits(2, static_cast<quint32>(i - 3));
        }
    }
}

void TLh5BlockCoder::WriteCLen(TBlockBits &bits)
{
    int n = NC;
    while (n > 0 && cLen_[n - 1] == 0)
        --n;
    bits.PutBits(CBit, static_cast<quint32>(n));
    int i = 0;
    while (i < n) {
        const int k = cLen_[i++];
        if (k == 0) {
            int count = 1;
            while (i < n && cLen_[i] == 0) {
                ++i;
                ++count;
            }
            if (count <= 2) {
                for (int j = 0; j < count; ++j)
                    bits.PutBits(ptLen_[0], ptCode_[0]);
            } else if (count <= 18) {
                bits.PutBits(ptLen_[1], ptCode_[1]);
                bits.PutBits(4, static_cast<quint32>(count - 3));
            } else if (count == 19) {
                bits.PutBits(ptLen_[0], ptCode_[0]);
                bits.PutBits(ptLen_[1], ptCode_[1]);
                bits.PutBits(4, 15);
            } else {
                bits.PutBits(ptLen_[2], ptCode_[2]);
                bits.PutBits(CBit, static_cast<quint32>(count - 20));
            }
        } else {
            bits.PutBits(ptLen_[k + 2], ptCode_[k + 2]);
        }
    }
}

void TLh5BlockCoder::Code(const quint32 *items, int count, TBlockBits &bits)
{
    std::fill(std::begin(cFreq_), std::end(cFreq_), 0u);
    std::fill(std::begin(pFreq_), std::end(pFreq_), 0u);
    // A literal counts in the slot past the position codes: a branch
    // between literals and matches would be mispredicted half the time.
    for (int i = 0; i < count; ++i) {
        const int symbol = static_cast<int>(items[i] >> 16);
        ++cFreq_[symbol];
        ++pFreq_[symbol >= 256 ? BitLength(items[i] & 0xFFFF) : NP];
    }
    // The item count and the tables: a code length of at most 16 bits for
    // each symbol, and its run-length code.
    bits.Reserve(16 + 2 * (TBit + NT * 16 + 2) + CBit + NC * (16 + CBit) + PBit + NP * 16);
    const int cRoot = MakeCode(NC, cFreq_, cLen_, cCode_);
    bits.PutBits(16, static_cast<quint32>(count));
    if (cRoot < 0) {
        quint32 tFreq[NT];
        CountTFreq(tFreq);
        const int tRoot = MakeCode(NT, tFreq, ptLen_, ptCode_);
        if (tRoot < 0) {
            WritePtLen(bits, NT, TBit, 3);
        } else {
            bits.PutBits(TBit, 0);
            bits.PutBits(TBit, static_cast<quint32>(tRoot));
        }
        WriteCLen(bits);
    } else {
        bits.PutBits(TBit, 0);
        bits.PutBits(TBit, 0);
        bits.PutBits(CBit, 0);
        bits.PutBits(CBit, static_cast<quint32>(cRoot));
    }
    const int pRoot = MakeCode(NP, pFreq_, ptLen_, ptCode_);
    if (pRoot < 0) {
        WritePtLen(bits, NP, PBit, -1);
    } else {
        bits.PutBits(PBit, 0);
        bits.PutBits(PBit, static_cast<quint32>(pRoot));
    }
    // A match's position code and its extra bits go out as one field, and a
    // literal writes an empty one: literals and matches alternate too
    // irregularly for a branch between them to be predicted.
    quint8 fieldLength[NP + 1];
    quint32 fieldCode[NP + 1];
    quint8 extraBits[NP + 1];
    for (int code = 0; code <= NP; ++code) {
        extraBits[code] = static_cast<quint8>(code > 1 && code < NP ? code - 1 : 0);
        fieldLength[code] = static_cast<quint8>(code < NP ? ptLen_[code] + extraBits[code] : 0);
        fieldCode[code] = code < NP ? static_cast<quint32>(ptCode_[code]) << extraBits[code] : 0;
    }
    // Each item: a code of at most 16 bits, a position code of at most 16
    // and its extra bits.
    bits.Reserve(static_cast<size_t>(count) * (16 + 16 + NP - 2));
    for (int i = 0; i < count; ++i) {
        const int symbol = static_cast<int>(items[i] >> 16);
        const quint32 position = items[i] & 0xFFFF;
        bits.PutBits(cLen_[symbol], cCode_[symbol]);
        const int code = symbol >= 256 ? BitLength(position) : NP;
        const quint32 extra = position & ((1u << extraBits[code]) - 1);
        bits.PutBits(fieldLength[code], fieldCode[code] | extra);
    }
}

// A block's items and, once coded, its bits.
struct TBlockJob
{
    std::vector<quint32> Items;
    TBlockBits Bits;
    std::exception_ptr Failure;
    bool Done = false;
};

// The blocks of a large text, coded on threads of their own while the parse
// goes on, and written to the stream in their order.
class TBlockCoding
{
public:
    TBlockCoding(TBitWriter &writer, int threads) : writer_(writer)
    {
        try {
            for (int t = 0; t < threads; ++t)
                threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error &) {
            // Fewer threads, or none: then the blocks are coded here.
        }
    }
    ~TBlockCoding()
    {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        toCodeAdded_.notify_all();
        for (std::thread &thread : threads_)
            thread.join();
    }
    TBlockCoding(const TBlockCoding &) = delete;
    TBlockCoding &operator=(const TBlockCoding &) = delete;

    void Add(std::vector<quint32> &&items)
    {
        auto job = std::make_shared<TBlockJob>();
        job->Items = std::move(items);
        if (threads_.empty()) {
            coder_.Code(job->Items.data(), static_cast<int>(job->Items.size()), job->Bits);
            job->Bits.WriteTo(writer_);
            return;
        }
        {
            std::unique_lock lock(lock_);
            // The blocks waiting to be written hold their items: a writer
            // that falls behind (a slow device) holds the parse back.
            coded_.wait(lock, [this] { return inOrder_.size() < MaxWaiting || inOrder_.front()->Done; });
            toCode_.push_back(job);
            inOrder_.push_back(job);
        }
        toCodeAdded_.notify_one();
        WriteDone(false);
    }

    // Writes every block, once coded.
    void Finish() { WriteDone(true); }

private:
    static constexpr size_t MaxWaiting = 64;

    // Writes the coded blocks at the front; with `all`, waits for each.
    void WriteDone(bool all)
    {
        for (;;) {
            std::shared_ptr<TBlockJob> job;
            {
                std::unique_lock lock(lock_);
                if (all)
                    coded_.wait(lock, [this] { return inOrder_.empty() || inOrder_.front()->Done; });
                if (inOrder_.empty() || !inOrder_.front()->Done)
                    return;
                job = std::move(inOrder_.front());
                inOrder_.pop_front();
            }
            if (job->Failure)
                std::rethrow_exception(job->Failure);
            job->Bits.WriteTo(writer_);
        }
    }

    void Work()
    {
        TLh5BlockCoder coder;
        for (;;) {
            std::shared_ptr<TBlockJob> job;
            {
                std::unique_lock lock(lock_);
                toCodeAdded_.wait(lock, [this] { return stopping_ || !toCode_.empty(); });
                if (stopping_)
                    return;
                job = std::move(toCode_.front());
                toCode_.pop_front();
            }
            try {
                coder.Code(job->Items.data(), static_cast<int>(job->Items.size()), job->Bits);
            } catch (...) {
                job->Failure = std::current_exception();
            }
            job->Items = {};
            {
                std::lock_guard lock(lock_);
                job->Done = true;
            }
            coded_.notify_one();
        }
    }

    TBitWriter &writer_;
    TLh5BlockCoder coder_;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    // Signals the workers: a block to code, or the end.
    std::condition_variable toCodeAdded_;
    // Signals the writer: a block coded.
    std::condition_variable coded_;
    std::deque<std::shared_ptr<TBlockJob>> toCode_;
    std::deque<std::shared_ptr<TBlockJob>> inOrder_;
    bool stopping_ = false;
};

// Texts from this size on are coded on several threads.
constexpr qsizetype ThreadedCodingSize = 1 << 20;

int CodingThreads(qsizetype size)
{
    if (size < ThreadedCodingSize)
        return 0;
    // The parse keeps most processors busy; the coding takes about a third
    // of its time.
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(processors / 2, 0, 4);
}

// The first write to each page of fresh memory faults it in, and for the
// text of a large phone book that cost more than reading the text: the
// pages are written once on every processor before the text is read in.
void FaultIn(uchar *data, qsizetype size)
{
    constexpr qsizetype PageSize = 4096; // the smallest page there is; larger ones are only written more often
    RunInSlices((size + PageSize - 1) / PageSize, 256, [data](qsizetype from, qsizetype to) {
        for (qsizetype page = from; page < to; ++page)
            data[page * PageSize] = 0;
    });
}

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
        throw ECompressStreamError(QStringLiteral("Source too large for a compressed archive"));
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
    auto text = std::make_unique_for_overwrite<uchar[]>(static_cast<size_t>(capacity));

    TBlockCoding blocks(writer_, CodingThreads(expected));
    // A block ends when its item buffer (a flag byte per eight items, one
    // byte per literal, three per match) is full at the start of a group.
    std::vector<quint32> block;
    block.reserve(MaxBlockItems);
    int bufferBytes = 0;
    const TLh5ItemSink cut = [&](const quint32 *items, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if ((block.size() & 7) == 0) {
                if (bufferBytes >= BlockBufferLimit) {
                    blocks.Add(std::move(block));
                    block = {};
                    block.reserve(MaxBlockItems);
                    bufferBytes = 0;
                }
                ++bufferBytes;
            }
            bufferBytes += items[i] >= (256u << 16) ? 3 : 1;
            block.push_back(items[i]);
        }
    };

    qsizetype size = 0;
    if (expected >= ThreadedCodingSize && expected == in_.Remaining()) {
        // A large text is parsed while it is read: the segments whose bytes
        // are in place begin at once.
        FaultIn(text.get(), capacity);
        size = ParseLh5(text.get(), static_cast<int>(expected), cut, segmentSize_,
                        [this, &text, expected](const TLh5TextArrived &arrived) {
                            constexpr qsizetype Piece = 1 << 20;
                            qsizetype read = 0;
                            while (read < expected) {
                                const qsizetype got =
                                    in_.Read(text.get() + read, std::min(Piece, expected - read));
                                if (got == 0)
                                    break;
                                read += got;
                                arrived(static_cast<int>(read));
                            }
                            return static_cast<int>(read);
                        });
    } else {
        size = ReadWhole(text, capacity);
        if (size > 0)
            ParseLh5(text.get(), static_cast<int>(size), cut, segmentSize_);
    }
    if (size == 0)
        return;
    blocks.Add(std::move(block));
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
