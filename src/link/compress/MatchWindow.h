#pragma once
// TMatchWindow, the sliding window the LZ77 encoders search for matches: the
// input read ahead in 64 KiB steps with one dictionary kept behind the
// current position, and for every three-byte hash the chain of earlier
// positions that start with it. The encoders own the matching rules; this
// owns the bytes and the chains.

#include <QtGlobal>

#include <vector>

class TCompressByteSource;

class TMatchWindow
{
protected:
    // `dictionarySize` is a power of two; Fill keeps at least `lookahead`
    // bytes ahead of the current position while input remains.
    TMatchWindow(TCompressByteSource &in, int dictionarySize, int hashBits, int lookahead);

    // Reads more input once fewer than `lookahead` bytes are left ahead,
    // first sliding the window down when it is full. Called for every
    // position, so the test that nothing is to be done stays inline.
    void Fill()
    {
        if (!inputDone_ && end_ - pos_ < lookahead_)
            ReadAhead();
    }
    // Enters `pos` into its hash chain; answers the chain's previous head
    // (-1 for none, and for a position too near the end to hash). Inline:
    // the encoders call it for every byte, and the table loads of
    // neighbouring calls can then overlap.
    int Insert(int pos)
    {
        if (pos + 2 >= end_)
            return -1;
        const uchar *p = text_.data() + pos;
        const quint32 key = static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8)
                            | (static_cast<quint32>(p[2]) << 16);
        const quint32 hash = (key * 2654435761u) >> (32 - hashBits_);
        const int previous = head_[hash];
        prev_[static_cast<size_t>(pos & dicMask_)] = previous;
        head_[hash] = pos;
        return previous;
    }
    // The position before `candidate` in its chain (not below 0 when there
    // is none, but possibly not smaller than `candidate`: a stale link).
    int PreviousInChain(int candidate) const { return prev_[static_cast<size_t>(candidate & dicMask_)]; }

    TCompressByteSource &in_;
    // Bytes kept past the end so that word-wise comparisons may overread.
    static constexpr int Slack = 16;
    std::vector<uchar> text_;
    int pos_ = 0;
    int end_ = 0;
    bool inputDone_ = false;

private:
    void ReadAhead();

    const int dictionarySize_;
    const int dicMask_;
    const int hashBits_;
    const int lookahead_;
    const int capacity_;
    std::vector<qint32> head_;
    std::vector<qint32> prev_;
};
