// The LH5 encoder's blocks: Huffman codes made from a block's frequencies,
// the block coded into bits of its own, and the blocks coded on threads.

#include "link/compress/Lh5Blocks.h"

#include "link/compress/CompressIO.h"
#include "link/compress/CompressThreads.h"
#include "link/compress/Lh5Format.h"

#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

using namespace Lh5Format;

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

// A block's bits, coded apart from the stream: whole bytes, most significant
// bit first, and the bits after the last of them. Blocks begin anywhere
// within a byte, so the stream takes them through its bit writer.
class TBlockBits
{
public:
    // Room for `bits` more bits, which PutBits then writes unchecked (each
    // write stores eight bytes where the next byte goes).
    void Reserve(size_t bits)
    {
        const size_t wanted = used_ + bits / 8 + 16;
        if (wanted <= capacity_)
            return;
        auto larger = std::make_unique_for_overwrite<uchar[]>(wanted);
        std::copy_n(bytes_.get(), used_, larger.get());
        bytes_ = std::move(larger);
        capacity_ = wanted;
    }

    // The `count` (0 to 32) lowest bits of `value`.
    void PutBits(int count, quint32 value)
    {
        TCursor cursor = Hold();
        cursor.PutBits(count, value & ((quint64{1} << count) - 1));
        Release(cursor);
    }

    // The writer's state as plain values, for a loop of many writes that
    // keeps it in registers: stores to the bytes may alias the members, so
    // a loop working on them directly loads and stores them at every write.
    // Reserve first; hand the state back with Release.
    struct TCursor
    {
        quint64 acc;   // the bits not yet in whole bytes are its lowest
        int pending;   // how many: 0 to 7 between writes
        uchar *out;

        // The `count` (0 to 56) lowest bits of `value`, which has no bits
        // above them. The eight bytes from `out` are stored whether or not
        // they are whole yet, and the whole ones passed: no branch, which
        // would go either way at random. Only the shift and the count carry
        // from one write to the next; the bits above those pending are
        // shifted out as they are stored.
        void PutBits(int count, quint64 value)
        {
            acc = (acc << count) | value;
            pending += count;
            // Byte-swapped as the bit reader and writer swap theirs: Qt's
            // swap of this shifted value did not come out as one instruction.
            const quint64 bytes = __builtin_bswap64(acc << (63 - pending) << 1);
            std::memcpy(out, &bytes, sizeof bytes);
            out += pending >> 3;
            pending &= 7;
        }
    };

    TCursor Hold() { return {acc_, pending_, bytes_.get() + used_}; }
    void Release(const TCursor &cursor)
    {
        acc_ = cursor.acc;
        pending_ = cursor.pending;
        used_ = static_cast<size_t>(cursor.out - bytes_.get());
    }

    void WriteTo(TBitWriter &writer) const
    {
        writer.PutBytes(bytes_.get(), used_);
        writer.PutBits(pending_, static_cast<quint32>(acc_));
    }

private:
    std::unique_ptr<uchar[]> bytes_;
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
    void CountFrequencies(const quint32 *items, int count);
    void CountTFreq(quint32 *tFreq) const;
    void WritePtLen(TBlockBits &bits, int n, int nbit, int special);
    void WriteCLen(TBlockBits &bits);

    quint32 cFreq_[NC] = {};
    quint32 pFreq_[NP] = {};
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
    CountFrequencies(items, count);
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
    // and its extra bits, written in one piece.
    bits.Reserve(static_cast<size_t>(count) * (16 + 16 + NP - 2));
    TBlockBits::TCursor cursor = bits.Hold();
    for (int i = 0; i < count; ++i) {
        const int symbol = static_cast<int>(items[i] >> 16);
        const quint32 position = items[i] & 0xFFFF;
        const int code = symbol >= 256 ? BitLength(position) : NP;
        const quint32 extra = position & ((1u << extraBits[code]) - 1);
        const int field = fieldLength[code];
        cursor.PutBits(cLen_[symbol] + field, (quint64{cCode_[symbol]} << field) | fieldCode[code] | extra);
    }
    bits.Release(cursor);
}

void TLh5BlockCoder::CountFrequencies(const quint32 *items, int count)
{
    // Two tables for the items in turn, added up after: a symbol that
    // comes again at once (runs of one literal, or of one match) would
    // otherwise wait for its count's last store before the next. Literals,
    // most items by far, count in eight slots past the position codes,
    // which are not used, in turn for the same reason.
    constexpr int LiteralSlots = 8;
    quint32 cFreq[2][NC] = {};
    quint32 pFreq[NP + LiteralSlots] = {};
    const auto countItem = [&cFreq, &pFreq](quint32 item, int table, int i) {
        const int symbol = static_cast<int>(item >> 16);
        ++cFreq[table][symbol];
        ++pFreq[symbol >= 256 ? BitLength(item & 0xFFFF) : NP + (i & (LiteralSlots - 1))];
    };
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        countItem(items[i], 0, i);
        countItem(items[i + 1], 1, i + 1);
    }
    if (i < count)
        countItem(items[i], 0, i);
    for (int k = 0; k < NC; ++k)
        cFreq_[k] = cFreq[0][k] + cFreq[1][k];
    std::copy_n(pFreq, NP, pFreq_);
}

// A block's items and, once coded, its bits.
struct TBlockJob
{
    std::vector<quint32> Items;
    TBlockBits Bits;
    std::exception_ptr Failure;
    bool Done = false;
};

} // namespace

class TLh5BlockWriter::TCoding
{
public:
    TCoding(TBitWriter &writer, int threads) : writer_(writer)
    {
        // Fewer threads, or none: then the blocks are coded here.
        StartCompressThreads(threads_, threads, [this] { Work(); }, "LH5 block coding");
    }
    ~TCoding()
    {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        toCodeAdded_.notify_all();
        for (std::thread &thread : threads_)
            thread.join();
    }
    TCoding(const TCoding &) = delete;
    TCoding &operator=(const TCoding &) = delete;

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
    // A few blocks for each coding thread: more only held memory (a large
    // phone book's save came to more than its share beside the contacts)
    // and kept no thread busier.
    static constexpr size_t MaxWaiting = 16;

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

TLh5BlockWriter::TLh5BlockWriter(TBitWriter &writer, int threads) : coding_(std::make_unique<TCoding>(writer, threads))
{
}

TLh5BlockWriter::~TLh5BlockWriter() = default;

int TLh5BlockWriter::ThreadsFor(qsizetype size)
{
    // A small text is coded in a few blocks.
    if (size < (1 << 20))
        return 0;
    // The parse keeps most processors busy; the coding takes about a third
    // of its time.
    const int processors = std::max(1, QThread::idealThreadCount());
    return std::clamp(processors / 2, 0, 4);
}

void TLh5BlockWriter::Add(std::vector<quint32> &&items)
{
    coding_->Add(std::move(items));
}

void TLh5BlockWriter::Finish()
{
    coding_->Finish();
}
