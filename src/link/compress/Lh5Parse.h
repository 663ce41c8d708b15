#pragma once
// One run of the LH5 encoder's lazy-matching loop over a stretch of a text
// held whole, with its hash chains, and the items it gives, packed.

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Lh5Parsing {

// One run of the lazy-matching loop over [begin, end) of the text. Matches
// may reach back into the dictionary before `begin` (the decoder has those
// bytes) but end at `end`, so that the runs over neighbouring stretches
// join by their items alone.
class TLh5Parse
{
public:
    static constexpr int DicSize = 1 << 13;
    static constexpr int DicMask = DicSize - 1;
    static constexpr int MaxMatch = 256;
    static constexpr int Threshold = 3;
    static constexpr int HashBits = 15;
    // How far a search follows a chain: the cache texts (Base64 of records a
    // few KB long) keep nearly all their gain within the first candidates
    // (a large phone book's archive grows by 0.1% from 32 candidates to
    // 16), and a longer walk costs more than it saves.
    static constexpr int MaxChain = 16;
    // With a match this long in hand, there is no look one byte further for
    // a longer one: it seldom saves the bits the search costs.
    static constexpr int LazyLength = 16;
    // A search stops at a match this long.
    static constexpr int NiceLength = 128;
    // Within a match, the positions past its first DenseInserts bytes (and
    // before its last few) are entered into the chains only every
    // SparseStep bytes. Entering each one was the parse's largest cost (a
    // table load that misses the processor's nearest cache), and in a long
    // match of a cache text a later match finds a way in near enough to
    // any position. With the shorter walk and the lazy limit, the archives
    // of cache texts grow by 0.6 to 1.9% for a fifth fewer instructions;
    // every fourth byte would save a little more and cost 4% on a phone
    // book without pictures.
    static constexpr int DenseInserts = 16;
    static constexpr int SparseStep = 2;

    TLh5Parse(const uchar *text, int size)
        : text_(text), size_(size), head_(size_t(1) << HashBits, -1), prev_(size_t(DicSize), -1)
    {
    }

    // Enters the dictionary length of positions before `pos`, which a match
    // at `pos` may reach back to.
    void Prime(int pos)
    {
        for (int p = std::max(0, pos - DicSize); p < pos; ++p)
            Insert(p);
    }

    // Parses [begin, end), handing each item to `take` (a literal byte with
    // position 0, or 253 + length and distance - 1).
    template <class Take>
    void Run(int begin, int end, Take &&take)
    {
        int pos = begin;
        bool pending = false;
        int prevLength = 0;
        int prevDistance = 0;
        while (pos < end) {
            const int chainHead = Insert(pos);
            int length = 0;
            int distance = 0;
            // A chain whose head has left the dictionary has nothing to
            // search. In the Base64 of pictures that is most positions, and
            // the call alone cost a seventh of coding such a text.
            if (chainHead >= std::max(0, pos - DicSize) && !(pending && prevLength >= LazyLength))
                length = LongestMatch(pos, std::min(MaxMatch, end - pos), chainHead, prevLength, distance);
            if (pending && prevLength >= Threshold && length <= prevLength) {
                take(prevLength + 253, prevDistance - 1);
                const int stopAt = pos - 1 + prevLength;
                InsertWithin(pos + 1, stopAt);
                pos = stopAt;
                pending = false;
                prevLength = 0;
            } else {
                if (pending)
                    take(text_[pos - 1], 0);
                pending = true;
                prevLength = length;
                prevDistance = distance;
                ++pos;
            }
        }
        if (pending)
            take(text_[pos - 1], 0);
    }

private:
    // Enters the positions [from, to) of a match just taken: the first
    // DenseInserts and the last SparseStep of them each, those between every
    // SparseStep. The last ones are where the next search looks first (a
    // run of one byte goes on at distance 1).
    void InsertWithin(int from, int to)
    {
        const int head = std::min(to, from + DenseInserts);
        const int tail = std::max(head, to - SparseStep);
        for (int p = from; p < head; ++p)
            Insert(p);
        for (int p = head; p < tail; p += SparseStep)
            Insert(p);
        for (int p = tail; p < to; ++p)
            Insert(p);
    }

    // Enters `pos` into its hash chain; answers the chain's previous head
    // (-1 for none, and for a position too near the end to hash). Chains
    // are keyed by four bytes although a match may have three: a match of
    // three seldom costs fewer bits than its literals, and in the Base64 of
    // the caches a chain keyed by three is crowded with candidates that end
    // there, so the walk stops before it reaches the long matches.
    int Insert(int pos)
    {
        if (pos + 3 >= size_)
            return -1;
        // Read as little-endian everywhere: the chains, and so the bytes
        // written, are the same on every machine.
        const quint32 key = qFromLittleEndian<quint32>(text_ + pos);
        const quint32 hash = (key * 2654435761u) >> (32 - HashBits);
        const int previous = head_[hash];
        prev_[static_cast<size_t>(pos & DicMask)] = previous;
        head_[hash] = pos;
        return previous;
    }

    // Inlined into the loop: the call made at each searched position, with
    // the registers it saves, cost about a twentieth of the parse.
    [[gnu::always_inline]] int LongestMatch(int pos, int maxLength, int candidate, int better, int &distance) const;

    const uchar *text_;
    int size_;
    std::vector<qint32> head_;
    std::vector<qint32> prev_;
};

// The longest match longer than `better`, of at most `maxLength` bytes,
// that starts within the dictionary before `pos`; 0 when there is none.
inline int TLh5Parse::LongestMatch(int pos, int maxLength, int candidate, int better, int &distance) const
{
    int best = std::max(better, Threshold - 1);
    if (best >= maxLength)
        return 0;
    const int limit = pos - DicSize;
    int chain = MaxChain;
    const uchar *current = text_ + pos;
    // Only a candidate whose first best + 1 bytes agree can be longer. Four
    // bytes compared at once, the last four of those (or the first three
    // while best is 2), turn most candidates away before the comparison
    // proper: in the hex text of the caches one byte agreed too often.
    auto word = [](const uchar *p) {
        quint32 value;
        std::memcpy(&value, p, 4);
        return value;
    };
    int tailAt = std::max(best - 3, 0);
    quint32 tailMask = best >= 3 ? 0xFFFFFFFFu : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0x00FFFFFFu : 0xFFFFFF00u);
    quint32 tail = word(current + tailAt) & tailMask;
    int found = 0;
    while (candidate >= 0 && candidate >= limit && chain-- > 0) {
        const uchar *match = text_ + candidate;
        if ((word(match + tailAt) & tailMask) == tail) {
            int length = 0;
            while (length + 8 <= maxLength) {
                quint64 a;
                quint64 b;
                std::memcpy(&a, match + length, 8);
                std::memcpy(&b, current + length, 8);
                if (a != b) {
                    length += __builtin_ctzll(a ^ b) >> 3;
                    goto compared;
                }
                length += 8;
            }
            while (length < maxLength && match[length] == current[length])
                ++length;
        compared:
            if (length > best) {
                best = length;
                found = length;
                distance = pos - candidate;
                if (length >= maxLength || length >= NiceLength)
                    break;
                tailAt = best - 3;
                tailMask = 0xFFFFFFFFu;
                tail = word(current + tailAt);
            }
        }
        const int next = prev_[static_cast<size_t>(candidate & DicMask)];
        if (next >= candidate)
            break;
        candidate = next;
    }
    return found;
}

inline quint32 PackedItem(int symbol, int position)
{
    return (static_cast<quint32>(symbol) << 16) | static_cast<quint32>(position);
}

} // namespace Lh5Parsing
