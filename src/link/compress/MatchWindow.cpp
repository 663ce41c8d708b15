// The LZ77 encoders' sliding window and hash chains.

#include "link/compress/MatchWindow.h"

#include "link/compress/CompressIO.h"

#include <cstring>

namespace {
constexpr int ReadStep = 64 * 1024;
}

TMatchWindow::TMatchWindow(TCompressByteSource &in, int dictionarySize, int hashBits, int lookahead)
    : in_(in), text_(static_cast<size_t>(ReadStep + dictionarySize + Slack)), dictionarySize_(dictionarySize),
      dicMask_(dictionarySize - 1), hashBits_(hashBits), lookahead_(lookahead), capacity_(ReadStep + dictionarySize),
      head_(static_cast<size_t>(1) << hashBits, -1), prev_(static_cast<size_t>(dictionarySize), -1)
{
}

void TMatchWindow::Fill()
{
    if (inputDone_ || end_ - pos_ >= lookahead_)
        return;
    if (end_ == capacity_) {
        // Keep one dictionary behind the current position.
        const int shift = pos_ - dictionarySize_;
        std::memmove(text_.data(), text_.data() + shift, static_cast<size_t>(end_ - shift));
        pos_ -= shift;
        end_ -= shift;
        for (auto &entry : head_)
            entry = entry >= shift ? entry - shift : -1;
        for (auto &entry : prev_)
            entry = entry >= shift ? entry - shift : -1;
    }
    const qsizetype got = in_.Read(text_.data() + end_, capacity_ - end_);
    if (got == 0)
        inputDone_ = true;
    end_ += static_cast<int>(got);
}

int TMatchWindow::Insert(int pos)
{
    if (pos + 2 >= end_)
        return -1;
    const uchar *p = text_.data() + pos;
    const quint32 key = static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8) | (static_cast<quint32>(p[2]) << 16);
    const quint32 hash = (key * 2654435761u) >> (32 - hashBits_);
    const int previous = head_[hash];
    prev_[static_cast<size_t>(pos & dicMask_)] = previous;
    head_[hash] = pos;
    return previous;
}
