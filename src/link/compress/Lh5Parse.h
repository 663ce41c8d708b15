#pragma once
// One run of the LH5 encoder's lazy-matching loop over a text held whole,
// with its hash chains, windowed (as the encoder read its input) or not,
// and the items it gives, packed.

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Lh5Parsing {

// Where each window base held: from a position on, the base (the text
// position of the window's first byte) every later position was entered
// with, until the next slide.
using TLh5Eras = std::vector<std::pair<int, int>>;

// The reading window of the encoder, in text positions: where it begins and
// whether the input has been seen to end. It ends at Base + Capacity or at
// the text's end.
struct TLh5Window
{
    int Base = 0;
    bool InputDone = false;
};

// One run of the lazy-matching loop over the text and its hash chains.
// "Windowed", it keeps its links by window position and follows the window's
// slides as the encoder's reading did; otherwise by text position, as if the
// window never slid: the same parse except one dictionary length after each
// slide.
class TLh5Parse
{
public:
    static constexpr int DicSize = 1 << 13;
    static constexpr int DicMask = DicSize - 1;
    static constexpr int MaxMatch = 256;
    static constexpr int Threshold = 3;
    static constexpr int HashBits = 15;
    static constexpr int MaxChain = 96;
    static constexpr int GoodLength = 32;
    static constexpr int NiceLength = 160;
    // The encoder read ahead in 64 KiB steps, kept one dictionary behind the
    // position and read again once fewer than a longest match and four bytes
    // were left ahead.
    static constexpr int Capacity = 64 * 1024 + DicSize;
    static constexpr int Lookahead = MaxMatch + 4;

    // Where the loop stands: the position and the item waiting for the lazy
    // decision (none, or the byte before Pos with the match found there).
    struct TState
    {
        int Pos = 0;
        bool Pending = false;
        int PrevLength = 0;
        int PrevDistance = 0;
    };

    TLh5Parse(const uchar *text, int size, bool windowed)
        : text_(text), size_(size), windowed_(windowed), head_(size_t(1) << HashBits, -1), prev_(size_t(DicSize), -1)
    {
    }

    // Enters the positions before `pos` whose links a match at `pos` may
    // read, each with the base it was entered with (`eras`, windowed only).
    void Prime(int pos, const TLh5Eras &eras)
    {
        const int savedBase = base_;
        // One dictionary length entered with one base fills every slot; a
        // base that changed within it leaves slots to the positions before.
        int from = std::max(0, pos - DicSize);
        if (windowed_ && std::any_of(eras.begin(), eras.end(), [from, pos](const std::pair<int, int> &era) {
                return era.first > from && era.first < pos;
            }))
            from = std::max(0, pos - 2 * DicSize);
        size_t era = 0;
        for (int p = from; p < pos; ++p) {
            if (windowed_) {
                while (era + 1 < eras.size() && eras[era + 1].first <= p)
                    ++era;
                base_ = eras[era].second;
            }
            Insert(p);
        }
        base_ = savedBase;
    }

    void SetWindow(const TLh5Window &window)
    {
        base_ = window.Base;
        inputDone_ = window.InputDone;
    }
    TLh5Window Window() const { return {base_, inputDone_}; }
    // The slides of the window this run made: where, and the new base.
    const TLh5Eras &Slides() const { return slides_; }

    // Runs the loop from `state` until it stands at or past `end` (emitting
    // the last waiting byte when that is the text's end) or `stop` says so
    // at a loop top; answers where it stands.
    template <class Emit, class Stop>
    TState Run(TState state, int end, Emit &&emit, Stop &&stop)
    {
        for (;;) {
            if (state.Pos < end && stop(state))
                return state;
            if (windowed_)
                Read(state.Pos);
            if (state.Pos >= end) {
                if (state.Pos >= size_ && state.Pending) {
                    emit(text_[state.Pos - 1], 0);
                    state = {state.Pos, false, 0, 0};
                }
                return state;
            }
            const int chainHead = Insert(state.Pos);
            int length = 0;
            int distance = 0;
            if (chainHead >= 0)
                length = LongestMatch(state.Pos, chainHead, state.PrevLength, distance);
            if (state.Pending && state.PrevLength >= Threshold && length <= state.PrevLength) {
                emit(state.PrevLength + 253, state.PrevDistance - 1);
                const int stopAt = state.Pos - 1 + state.PrevLength;
                for (int p = state.Pos + 1; p < stopAt; ++p)
                    Insert(p);
                state = {stopAt, false, 0, 0};
            } else {
                if (state.Pending)
                    emit(text_[state.Pos - 1], 0);
                state = {state.Pos + 1, true, length, distance};
            }
        }
    }

private:
    // The encoder's read at a loop top: once too little is left ahead, a
    // full window slides to keep one dictionary behind `pos`, and a read
    // that brings nothing ends the input.
    void Read(int pos)
    {
        if (inputDone_)
            return;
        const int end = std::min(size_, base_ + Capacity);
        if (end - pos >= Lookahead)
            return;
        if (end - base_ == Capacity) {
            base_ = pos - DicSize;
            slides_.emplace_back(pos, base_);
        }
        if (std::min(size_, base_ + Capacity) == end)
            inputDone_ = true;
    }

    size_t Slot(int pos) const { return static_cast<size_t>((pos - base_) & DicMask); }

    // Enters `pos` into its hash chain; answers the chain's previous head
    // (-1 for none, and for a position too near the end to hash).
    int Insert(int pos)
    {
        if (pos + 2 >= size_)
            return -1;
        const uchar *p = text_ + pos;
        const quint32 key = static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8)
                            | (static_cast<quint32>(p[2]) << 16);
        const quint32 hash = (key * 2654435761u) >> (32 - HashBits);
        const int previous = head_[hash];
        prev_[Slot(pos)] = previous;
        head_[hash] = pos;
        return previous;
    }

    int LongestMatch(int pos, int candidate, int better, int &distance) const;

    const uchar *text_;
    int size_;
    bool windowed_;
    int base_ = 0;
    bool inputDone_ = false;
    TLh5Eras slides_;
    std::vector<qint32> head_;
    std::vector<qint32> prev_;
};

inline quint32 PackedItem(int symbol, int position)
{
    return (static_cast<quint32>(symbol) << 16) | static_cast<quint32>(position);
}

inline int ItemLength(quint32 item)
{
    const int symbol = static_cast<int>(item >> 16);
    return symbol < 256 ? 1 : symbol - 253;
}

inline bool IsMatch(quint32 item)
{
    return (item >> 16) >= 256;
}

} // namespace Lh5Parsing
