// The LZ77 encoders' sliding window and hash chains.

#include "link/compress/MatchWindow.h"

#include "link/compress/CompressIO.h"

#include <algorithm>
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

void TMatchWindow::ReadAhead()
{
    if (end_ == capacity_) {
        // Keep one dictionary behind the current position.
        const int shift = pos_ - dictionarySize_;
        std::memmove(text_.data(), text_.data() + shift, static_cast<size_t>(end_ - shift));
        pos_ -= shift;
        end_ -= shift;
        // Positions that slide out of the window become -1, "none"; every
        // entry is -1 or more, so one subtraction and a maximum (which
        // vectorise) do it.
        for (auto &entry : head_)
            entry = std::max(entry - shift, -1);
        for (auto &entry : prev_)
            entry = std::max(entry - shift, -1);
    }
    const qsizetype got = in_.Read(text_.data() + end_, capacity_ - end_);
    if (got == 0)
        inputDone_ = true;
    end_ += static_cast<int>(got);
}
