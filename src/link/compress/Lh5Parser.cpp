// The LH5 parse: the window's parse from the start, segments parsed apart on
// several threads, and the joining of the two.

#include "link/compress/Lh5Parser.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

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

// The longest match longer than `better` that starts within the dictionary
// before `pos`; 0 when there is none.
int TLh5Parse::LongestMatch(int pos, int candidate, int better, int &distance) const
{
    const int maxLength = std::min(MaxMatch, size_ - pos);
    int best = std::max(better, Threshold - 1);
    if (best >= maxLength)
        return 0;
    const int limit = pos - DicSize;
    int chain = better >= GoodLength ? MaxChain / 4 : MaxChain;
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
        const int next = prev_[Slot(candidate)];
        if (next >= candidate)
            break;
        candidate = next;
    }
    return found;
}

quint32 PackedItem(int symbol, int position)
{
    return (static_cast<quint32>(symbol) << 16) | static_cast<quint32>(position);
}

int ItemLength(quint32 item)
{
    const int symbol = static_cast<int>(item >> 16);
    return symbol < 256 ? 1 : symbol - 253;
}

bool IsMatch(quint32 item)
{
    return (item >> 16) >= 256;
}

// Items handed on in pieces of this many.
constexpr size_t ItemPiece = 4096;

class TItemOutput
{
public:
    explicit TItemOutput(const TLh5ItemSink &sink) : sink_(sink) { items_.reserve(ItemPiece); }

    void Add(quint32 item)
    {
        items_.push_back(item);
        if (items_.size() == ItemPiece)
            Flush();
    }
    void Add(const quint32 *items, size_t count)
    {
        items_.insert(items_.end(), items, items + count);
        if (items_.size() >= ItemPiece)
            Flush();
    }
    void Flush()
    {
        if (!items_.empty())
            sink_(items_.data(), items_.size());
        items_.clear();
    }

private:
    const TLh5ItemSink &sink_;
    std::vector<quint32> items_;
};

// A segment's own parse, begun at its start as if the text began there,
// and not windowed.
struct TSegment
{
    int Begin = 0;
    int End = 0;
    std::vector<quint32> Items;
    // Where the items end: the parse's last stand, at or past End.
    int ItemsEnd = 0;
    std::exception_ptr Failure;

    void Parse(const uchar *text, int size)
    {
        try {
            TLh5Parse parse(text, size, false);
            parse.Prime(Begin, {});
            Items.reserve(static_cast<size_t>(End - Begin) / 4);
            ItemsEnd = parse.Run(TLh5Parse::TState{Begin, false, 0, 0}, End,
                                 [this](int symbol, int position) { Items.push_back(PackedItem(symbol, position)); },
                                 [](const TLh5Parse::TState &) { return false; })
                           .Pos;
        } catch (...) {
            Failure = std::current_exception();
        }
    }
};

// The segments' parses, run on threads in the text's order; the join takes
// each as soon as it is done.
class TSegmentWork
{
public:
    TSegmentWork(const uchar *text, int size, int count) : text_(text), size_(size), segments_(size_t(count))
    {
        for (int k = 0; k < count; ++k) {
            segments_[size_t(k)].Begin = static_cast<int>(qint64(size) * k / count);
            segments_[size_t(k)].End = static_cast<int>(qint64(size) * (k + 1) / count);
        }
        done_ = std::make_unique<std::atomic<bool>[]>(segments_.size());
        const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int threads = std::min({count, processors, MaxThreads});
        try {
            for (int t = 0; t < threads; ++t)
                threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error &) {
            // Fewer threads, or none: then the segments are parsed here.
        }
        if (threads_.empty())
            Work();
    }
    ~TSegmentWork()
    {
        // A join that failed leaves the segments not begun undone.
        next_ = segments_.size();
        for (std::thread &thread : threads_)
            thread.join();
    }
    TSegmentWork(const TSegmentWork &) = delete;
    TSegmentWork &operator=(const TSegmentWork &) = delete;

    size_t Count() const { return segments_.size(); }
    int Begin(size_t k) const { return segments_[k].Begin; }

    // Segment `k` once its parse is done.
    const TSegment &Ready(size_t k)
    {
        // Asked for every item: a segment once done is done for good.
        if (!done_[k].load(std::memory_order_acquire)) {
            std::unique_lock lock(lock_);
            done_changed_.wait(lock, [this, k] { return done_[k].load(std::memory_order_acquire); });
        }
        if (segments_[k].Failure)
            std::rethrow_exception(segments_[k].Failure);
        return segments_[k];
    }

    static constexpr int MaxThreads = 8;

private:
    void Work()
    {
        for (;;) {
            const size_t k = next_++;
            if (k >= segments_.size())
                return;
            segments_[k].Parse(text_, size_);
            {
                std::lock_guard lock(lock_);
                done_[k].store(true, std::memory_order_release);
            }
            done_changed_.notify_all();
        }
    }

    const uchar *text_;
    int size_;
    std::vector<TSegment> segments_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<size_t> next_{0};
    std::mutex lock_;
    std::condition_variable done_changed_;
    std::vector<std::thread> threads_;
};

// A place in a segment's items: the next item and the text position it
// starts at.
struct TItemCursor
{
    size_t Index = 0;
    int Pos = 0;
};

// Pieces of items from the join's thread to the coding one, a few at a
// time: the join waits when the coder is that far behind.
class TItemQueue
{
public:
    // Raised in the join when the coder gave up.
    struct ECancelled
    {
    };

    void Push(const quint32 *items, size_t count)
    {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [this] { return pieces_.size() < MaxPieces || cancelled_; });
        if (cancelled_)
            throw ECancelled();
        pieces_.emplace_back(items, items + count);
        changed_.notify_all();
    }
    // The next piece; false once the join has ended and every piece is taken.
    bool Pop(std::vector<quint32> &piece)
    {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [this] { return !pieces_.empty() || closed_; });
        if (pieces_.empty())
            return false;
        piece = std::move(pieces_.front());
        pieces_.pop_front();
        changed_.notify_all();
        return true;
    }
    void Close()
    {
        std::lock_guard lock(lock_);
        closed_ = true;
        changed_.notify_all();
    }
    void Cancel()
    {
        std::lock_guard lock(lock_);
        cancelled_ = true;
        changed_.notify_all();
    }

private:
    static constexpr size_t MaxPieces = 64;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::vector<quint32>> pieces_;
    bool closed_ = false;
    bool cancelled_ = false;
};

// Segments of at least this size are worth a thread.
constexpr int MinimumSegment = 1 << 20;

int SegmentCount(int size, int segmentSize)
{
    if (segmentSize > 0)
        return std::max(1, size / segmentSize);
    // A few segments a thread, so that the join starts early and finds the
    // next segment done when it gets there.
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (processors < 2)
        return 1;
    return std::clamp(size / MinimumSegment, 1, 4 * std::min(processors, TSegmentWork::MaxThreads));
}

// Joins the segments' parses into the parse from the start.
class TSegmentJoin
{
public:
    TSegmentJoin(const uchar *text, int size, TSegmentWork &segments, TItemOutput &out)
        : text_(text), size_(size), segments_(segments), out_(out), cursors_(segments.Count())
    {
        for (size_t k = 0; k < segments.Count(); ++k)
            cursors_[k] = {0, segments.Begin(k)};
    }

    void Run()
    {
        // The first segment's parse begins where the text does. Its items
        // go out up to each match; those after the last match wait, as a
        // bridge from there takes them back.
        size_t k = 0;
        for (;;) {
            const TSegment &segment = segments_.Ready(k);
            const quint32 *const items = segment.Items.data();
            const size_t count = segment.Items.size();
            TItemCursor &at = cursors_[k];
            // At the read that slides the window, and a dictionary length
            // after it, only the window's parse knows the items; a read that
            // finds the input ended changes nothing.
            int readAt = std::numeric_limits<int>::max();
            const int windowEnd = std::min(size_, window_.Base + TLh5Parse::Capacity);
            if (!window_.InputDone)
                readAt = windowEnd - TLh5Parse::Lookahead;
            bool slide = false;
            while (at.Index < count) {
                const quint32 item = items[at.Index];
                const int end = at.Pos + ItemLength(item);
                if (end > readAt) {
                    if (windowEnd - window_.Base == TLh5Parse::Capacity) {
                        slide = true;
                        break;
                    }
                    window_.InputDone = true;
                    readAt = std::numeric_limits<int>::max();
                }
                ++at.Index;
                at.Pos = end;
                if (IsMatch(item)) {
                    out_.Add(items + canonical_.At.Index, at.Index - canonical_.At.Index);
                    canonical_.At = at;
                }
            }
            if (!slide && k + 1 == segments_.Count()) {
                out_.Add(items + canonical_.At.Index, count - canonical_.At.Index);
                out_.Flush();
                return;
            }
            forSlide_ = slide;
            if (!Bridge(k))
                return; // the text's end
        }
    }

private:
    // Runs the window's parse from the last place after a match until it
    // stands after a match where a segment's parse does, beyond any stretch
    // a slide made its own; `k` becomes that segment. False at the text's end.
    bool Bridge(size_t &k)
    {
        const int from = canonical_.At.Pos;
        cursors_[canonical_.Segment] = canonical_.At;
        TLh5Parse parse(text_, size_, true);
        parse.SetWindow(window_);
        parse.Prime(from, eras_);
        size_t target = canonical_.Segment;
        size_t slidesSeen = 0;
        // Not before the slide that made the bridge needed.
        int meetFrom = std::exchange(forSlide_, false) ? std::numeric_limits<int>::max() : from;
        bool met = false;
        const auto emit = [this](int symbol, int position) { out_.Add(PackedItem(symbol, position)); };
        const auto meet = [&](const TLh5Parse::TState &state) {
            if (parse.Slides().size() != slidesSeen) {
                slidesSeen = parse.Slides().size();
                meetFrom = parse.Slides().back().first + TLh5Parse::DicSize;
            }
            if (state.Pending || state.Pos < meetFrom)
                return false;
            while (target + 1 < segments_.Count() && state.Pos > segments_.Ready(target).ItemsEnd)
                ++target;
            met = EndsAMatch(target, state.Pos);
            return met;
        };
        const TLh5Parse::TState last = parse.Run(TLh5Parse::TState{from, false, 0, 0}, size_, emit, meet);
        for (const auto &slide : parse.Slides())
            eras_.push_back(slide);
        window_ = parse.Window();
        if (!met) {
            out_.Flush();
            return false;
        }
        k = target;
        canonical_ = {k, cursors_[k]};
        Q_ASSERT(last.Pos == cursors_[k].Pos);
        return true;
    }

    // Whether an item of segment `k` that is a match ends at `pos`; the
    // segment's cursor then stands after it.
    bool EndsAMatch(size_t k, int pos)
    {
        TItemCursor &at = cursors_[k];
        const std::vector<quint32> &items = segments_.Ready(k).Items;
        while (at.Index < items.size() && at.Pos + ItemLength(items[at.Index]) < pos) {
            at.Pos += ItemLength(items[at.Index]);
            ++at.Index;
        }
        if (at.Index < items.size() && at.Pos + ItemLength(items[at.Index]) == pos && IsMatch(items[at.Index])) {
            at.Pos = pos;
            ++at.Index;
            return true;
        }
        return false;
    }

    struct TCanonical
    {
        size_t Segment = 0;
        TItemCursor At;
    };

    const uchar *text_;
    int size_;
    TSegmentWork &segments_;
    TItemOutput &out_;
    std::vector<TItemCursor> cursors_;
    TCanonical canonical_;
    TLh5Window window_;
    bool forSlide_ = false;
    TLh5Eras eras_{{0, 0}};
};

} // namespace

void ParseLh5(const uchar *text, int size, const TLh5ItemSink &items, int segmentSize)
{
    TItemOutput out(items);
    const int count = SegmentCount(size, segmentSize);
    if (count <= 1) {
        TLh5Parse parse(text, size, true);
        parse.Run(TLh5Parse::TState{}, size, [&out](int symbol, int position) { out.Add(PackedItem(symbol, position)); },
                  [](const TLh5Parse::TState &) { return false; });
        out.Flush();
        return;
    }

    // The join runs on a thread of its own and hands its items over in
    // pieces: the caller codes them meanwhile.
    TItemQueue queue;
    std::exception_ptr failure;
    std::thread joiner([&] {
        try {
            const TLh5ItemSink toQueue = [&queue](const quint32 *piece, size_t length) { queue.Push(piece, length); };
            TItemOutput joined(toQueue);
            TSegmentWork segments(text, size, count);
            TSegmentJoin(text, size, segments, joined).Run();
        } catch (const TItemQueue::ECancelled &) {
            // The coding side gave up first and raises its own failure.
        } catch (...) {
            failure = std::current_exception();
        }
        queue.Close();
    });
    try {
        std::vector<quint32> piece;
        while (queue.Pop(piece))
            items(piece.data(), piece.size());
    } catch (...) {
        queue.Cancel();
        joiner.join();
        throw;
    }
    joiner.join();
    if (failure)
        std::rethrow_exception(failure);
}
