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

// How much of a text being read is in place: the parse of a segment waits
// for the bytes it reads, the join for all of them.
class TTextArrival
{
public:
    // Raised in a waiting parse when the text will not arrive as expected.
    struct EAbandoned
    {
    };

    // The first `bytes` bytes are in place.
    void Arrived(int bytes)
    {
        {
            std::lock_guard lock(lock_);
            available_.store(bytes, std::memory_order_release);
        }
        changed_.notify_all();
    }
    // No more bytes come for the parse.
    void Abandon()
    {
        {
            std::lock_guard lock(lock_);
            abandoned_ = true;
        }
        changed_.notify_all();
    }
    void WaitFor(int bytes)
    {
        if (available_.load(std::memory_order_acquire) >= bytes)
            return;
        std::unique_lock lock(lock_);
        changed_.wait(lock, [this, bytes] { return available_.load() >= bytes || abandoned_; });
        if (available_.load() < bytes)
            throw EAbandoned();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::atomic<int> available_{0};
    bool abandoned_ = false;
};

// A segment's parse reads at most this far past its end: its last match,
// and the words compared beyond it.
constexpr int SegmentReadsPast = 1024;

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

    void Parse(const uchar *text, int size, TTextArrival *arrival)
    {
        try {
            if (arrival)
                arrival->WaitFor(std::min(size, End + SegmentReadsPast));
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
    TSegmentWork(const uchar *text, int size, int count, TTextArrival *arrival)
        : text_(text), size_(size), arrival_(arrival), segments_(size_t(count))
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

    // Whether segment `k`'s parse is done, without waiting.
    bool Done(size_t k) const { return done_[k].load(std::memory_order_acquire); }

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
            segments_[k].Parse(text_, size_, arrival_);
            {
                std::lock_guard lock(lock_);
                done_[k].store(true, std::memory_order_release);
            }
            done_changed_.notify_all();
        }
    }

    const uchar *text_;
    int size_;
    TTextArrival *arrival_;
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

// The threads that work out bridges ahead of the join: bridges are about an
// eighth of the text, and the segments keep the other processors busy.
int BridgeThreads()
{
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(processors / 2, 1, 4);
}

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

// Where a bridge begins: the last place after a match the join stands at,
// the window there and the bases the positions before it were entered with.
// A bridge's items and where it ends follow from these and the text alone.
struct TBridgeStart
{
    size_t Segment = 0;
    TItemCursor At;
    TLh5Window Window;
    // After a slide the bridge must run a dictionary length past it; after
    // a segment's end it may meet at once.
    bool ForSlide = false;
    TLh5Eras Eras;

    bool operator==(const TBridgeStart &other) const
    {
        return Segment == other.Segment && At.Index == other.At.Index && At.Pos == other.At.Pos
               && Window.Base == other.Window.Base && Window.InputDone == other.Window.InputDone
               && ForSlide == other.ForSlide && Eras == other.Eras;
    }
};

// The eras a bridge from `from` reads (those of the two dictionary lengths
// before it, which priming enters).
TLh5Eras ErasBefore(const TLh5Eras &eras, int from)
{
    size_t first = 0;
    while (first + 1 < eras.size() && eras[first + 1].first <= from - 2 * TLh5Parse::DicSize)
        ++first;
    return TLh5Eras(eras.begin() + static_cast<std::ptrdiff_t>(first), eras.end());
}

// What a bridge gave: its items, its slides, the window after them, and the
// segment and place after the match where it met a segment's parse.
struct TBridgeEnd
{
    std::vector<quint32> Items;
    TLh5Eras Slides;
    TLh5Window Window;
    bool Met = false;
    size_t Segment = 0;
    TItemCursor At;
};

// Runs the window's parse from a bridge's start until it stands after a
// match where a segment's parse does, beyond any stretch a slide made its
// own (or to the text's end). With `ahead`, a bridge worked out before the
// join gets there: it gives up (false) rather than wait for a segment still
// being parsed, or once it has run much longer than a bridge does.
bool RunBridge(const uchar *text, int size, TSegmentWork &segments, const TBridgeStart &start, TBridgeEnd &end,
               const std::atomic<bool> *ahead = nullptr)
{
    const int from = start.At.Pos;
    std::vector<TItemCursor> cursors(segments.Count());
    for (size_t k = 0; k < segments.Count(); ++k)
        cursors[k] = {0, segments.Begin(k)};
    cursors[start.Segment] = start.At;
    TLh5Parse parse(text, size, true);
    parse.SetWindow(start.Window);
    parse.Prime(from, start.Eras);
    size_t target = start.Segment;
    size_t slidesSeen = 0;
    // Not before the slide that made the bridge needed.
    int meetFrom = start.ForSlide ? std::numeric_limits<int>::max() : from;
    // Well past where a bridge meets, a bridge worked out ahead is no more
    // likely to be the one wanted.
    const int giveUpAt = from + TLh5Parse::Capacity;
    bool met = false;
    bool gaveUp = false;
    const auto ready = [&](size_t k) {
        if (ahead && !segments.Done(k)) {
            gaveUp = true;
            return false;
        }
        segments.Ready(k);
        return true;
    };
    const auto emit = [&end](int symbol, int position) { end.Items.push_back(PackedItem(symbol, position)); };
    const auto meet = [&](const TLh5Parse::TState &state) {
        if (ahead && (state.Pos > giveUpAt || ahead->load(std::memory_order_relaxed))) {
            gaveUp = true;
            return true;
        }
        if (parse.Slides().size() != slidesSeen) {
            slidesSeen = parse.Slides().size();
            meetFrom = parse.Slides().back().first + TLh5Parse::DicSize;
        }
        if (state.Pending || state.Pos < meetFrom)
            return false;
        for (;;) {
            if (!ready(target))
                return true;
            if (target + 1 >= segments.Count() || state.Pos <= segments.Ready(target).ItemsEnd)
                break;
            ++target;
        }
        // Whether an item of the segment that is a match ends here; its
        // cursor then stands after it.
        TItemCursor &at = cursors[target];
        const std::vector<quint32> &items = segments.Ready(target).Items;
        while (at.Index < items.size() && at.Pos + ItemLength(items[at.Index]) < state.Pos) {
            at.Pos += ItemLength(items[at.Index]);
            ++at.Index;
        }
        if (at.Index < items.size() && at.Pos + ItemLength(items[at.Index]) == state.Pos
            && IsMatch(items[at.Index])) {
            at.Pos = state.Pos;
            ++at.Index;
            met = true;
        }
        return met;
    };
    parse.Run(TLh5Parse::TState{from, false, 0, 0}, size, emit, meet);
    if (gaveUp)
        return false;
    end.Slides = parse.Slides();
    end.Window = parse.Window();
    end.Met = met;
    end.Segment = target;
    end.At = cursors[target];
    return true;
}

// Bridges worked out on other threads before the join reaches them. Away
// from a segment's start, the parse from the start is the segments' parse
// but for the bridges; so the segments' items tell where the window slides
// next, as long as each bridge meets before that: where each bridge will
// begin is foreseen, and the join takes a bridge worked out ahead when it
// begins exactly there (otherwise it runs the bridge itself).
class TBridgesAhead
{
public:
    TBridgesAhead(const uchar *text, int size, TSegmentWork &segments, int threads)
        : text_(text), size_(size), segments_(segments)
    {
        try {
            threads_.emplace_back([this] { Foresee(); });
            for (int t = 0; t < threads; ++t)
                threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error &) {
            // Fewer threads, or none: the join runs the bridges itself.
        }
    }
    ~TBridgesAhead()
    {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        stop_.store(true);
        changed_.notify_all();
        workAdded_.notify_all();
        for (std::thread &thread : threads_)
            thread.join();
    }
    TBridgesAhead(const TBridgesAhead &) = delete;
    TBridgesAhead &operator=(const TBridgesAhead &) = delete;

    // The bridge from `start` if it was worked out ahead (waiting while it
    // is being worked out); false when the join has to run it itself.
    bool Take(const TBridgeStart &start, TBridgeEnd &end)
    {
        std::unique_lock lock(lock_);
        // Those foreseen before it were not wanted after all.
        while (!bridges_.empty() && bridges_.front()->Start.At.Pos < start.At.Pos) {
            Drop(*bridges_.front());
            bridges_.pop_front();
            changed_.notify_all();
        }
        if (bridges_.empty() || bridges_.front()->Start.At.Pos != start.At.Pos)
            return false;
        std::shared_ptr<TBridge> bridge = std::move(bridges_.front());
        bridges_.pop_front();
        changed_.notify_all();
        // One no thread has begun is quicker run here than waited for.
        if (bridge->State == TBridge::Waiting || !(bridge->Start == start)) {
            Drop(*bridge);
            return false;
        }
        changed_.wait(lock, [&bridge] { return bridge->State != TBridge::Running; });
        if (bridge->State != TBridge::Worked)
            return false;
        end = std::move(bridge->End);
        return true;
    }

private:
    struct TBridge
    {
        enum { Waiting, Running, Worked, GaveUp } State = Waiting;
        TBridgeStart Start;
        TBridgeEnd End;
    };

    // The bridges foreseen and not yet taken by the join, in the text's order.
    static constexpr size_t MaxAhead = 64;

    // A bridge no thread has to work out any more.
    static void Drop(TBridge &bridge)
    {
        if (bridge.State == TBridge::Waiting)
            bridge.State = TBridge::GaveUp;
    }

    // Walks the segments' items as the join does, foreseeing each bridge.
    void Foresee()
    {
        try {
            size_t k = 0;
            TItemCursor at{0, 0};
            TBridgeStart next;
            TLh5Eras eras{{0, 0}};
            for (;;) {
                if (stop_.load())
                    return;
                const TSegment &segment = segments_.Ready(k);
                const std::vector<quint32> &items = segment.Items;
                const bool last = k + 1 == segments_.Count();
                // A bridge may read the next segment's items.
                if (!last)
                    segments_.Ready(k + 1);
                int readAt = std::numeric_limits<int>::max();
                int windowEnd = std::min(size_, next.Window.Base + TLh5Parse::Capacity);
                if (!next.Window.InputDone)
                    readAt = windowEnd - TLh5Parse::Lookahead;
                while (at.Index < items.size()) {
                    const quint32 item = items[at.Index];
                    const int itemEnd = at.Pos + ItemLength(item);
                    if (itemEnd > readAt) {
                        if (windowEnd - next.Window.Base != TLh5Parse::Capacity) {
                            next.Window.InputDone = true;
                            readAt = std::numeric_limits<int>::max();
                        } else {
                            // The window slides at the first loop top past
                            // the read's place: the item's second byte, or
                            // its end.
                            next.ForSlide = true;
                            next.Eras = ErasBefore(eras, next.At.Pos);
                            if (!Add(next))
                                return;
                            const int slideAt = at.Pos + 1 > readAt ? at.Pos + 1 : itemEnd;
                            next.Window.Base = slideAt - TLh5Parse::DicSize;
                            eras.emplace_back(slideAt, next.Window.Base);
                            const int newEnd = std::min(size_, next.Window.Base + TLh5Parse::Capacity);
                            next.Window.InputDone = newEnd == windowEnd;
                            windowEnd = newEnd;
                            readAt = next.Window.InputDone ? std::numeric_limits<int>::max()
                                                           : windowEnd - TLh5Parse::Lookahead;
                        }
                    }
                    ++at.Index;
                    at.Pos = itemEnd;
                    if (IsMatch(item))
                        next.At = at;
                }
                if (last)
                    return;
                next.ForSlide = false;
                next.Eras = ErasBefore(eras, next.At.Pos);
                if (!Add(next))
                    return;
                // The bridge meets early in the next segment, mostly.
                ++k;
                at = {0, segments_.Begin(k)};
                next.Segment = k;
                next.At = at;
            }
        } catch (...) {
            // A segment that failed: the join meets it and raises its failure.
        }
    }

    bool Add(const TBridgeStart &start)
    {
        auto bridge = std::make_shared<TBridge>();
        bridge->Start = start;
        std::unique_lock lock(lock_);
        changed_.wait(lock, [this] { return stopping_ || bridges_.size() < MaxAhead; });
        if (stopping_)
            return false;
        bridges_.push_back(bridge);
        toWork_.push_back(std::move(bridge));
        workAdded_.notify_one();
        return true;
    }

    void Work()
    {
        for (;;) {
            std::shared_ptr<TBridge> bridge;
            {
                std::unique_lock lock(lock_);
                workAdded_.wait(lock, [this] { return stopping_ || !toWork_.empty(); });
                if (stopping_)
                    return;
                bridge = std::move(toWork_.front());
                toWork_.pop_front();
                if (bridge->State != TBridge::Waiting)
                    continue;
                bridge->State = TBridge::Running;
            }
            bool worked = false;
            try {
                worked = RunBridge(text_, size_, segments_, bridge->Start, bridge->End, &stop_);
            } catch (...) {
                // The join runs this bridge itself, and meets the failure.
            }
            {
                std::lock_guard lock(lock_);
                bridge->State = worked ? TBridge::Worked : TBridge::GaveUp;
            }
            changed_.notify_all();
        }
    }

    const uchar *text_;
    int size_;
    TSegmentWork &segments_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    // Signals the join and the foreseeing: a bridge worked out, or taken.
    std::condition_variable changed_;
    // Signals the threads that work bridges out: one more to do.
    std::condition_variable workAdded_;
    bool stopping_ = false;
    std::deque<std::shared_ptr<TBridge>> bridges_;
    std::deque<std::shared_ptr<TBridge>> toWork_;
    std::vector<std::thread> threads_;
};

// Joins the segments' parses into the parse from the start.
class TSegmentJoin
{
public:
    TSegmentJoin(const uchar *text, int size, TSegmentWork &segments, TItemOutput &out, TBridgesAhead *ahead)
        : text_(text), size_(size), segments_(segments), out_(out), ahead_(ahead), cursors_(segments.Count())
    {
        for (size_t k = 0; k < segments.Count(); ++k)
            cursors_[k] = {0, segments.Begin(k)};
    }

    void Run()
    {
        // The first segment's parse begins where the text does. Its items
        // go out up to the last match before a bridge, which takes those
        // after it back.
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
                if (IsMatch(item))
                    canonical_.At = at;
            }
            if (!slide && k + 1 == segments_.Count()) {
                out_.Add(items + sentFrom_, count - sentFrom_);
                out_.Flush();
                return;
            }
            out_.Add(items + sentFrom_, canonical_.At.Index - sentFrom_);
            if (!Bridge(slide, k))
                return; // the text's end
        }
    }

private:
    // Runs the window's parse from the last place after a match (or takes
    // it worked out ahead) until it meets a segment's parse; `k` becomes
    // that segment. False at the text's end.
    bool Bridge(bool forSlide, size_t &k)
    {
        TBridgeStart start;
        start.Segment = canonical_.Segment;
        start.At = canonical_.At;
        start.Window = window_;
        start.ForSlide = forSlide;
        start.Eras = ErasBefore(eras_, start.At.Pos);
        TBridgeEnd end;
        if (!ahead_ || !ahead_->Take(start, end))
            RunBridge(text_, size_, segments_, start, end);
        out_.Add(end.Items.data(), end.Items.size());
        for (const auto &slide : end.Slides)
            eras_.push_back(slide);
        window_ = end.Window;
        if (!end.Met) {
            out_.Flush();
            return false;
        }
        k = end.Segment;
        cursors_[k] = end.At;
        canonical_ = {k, end.At};
        sentFrom_ = end.At.Index;
        return true;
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
    TBridgesAhead *ahead_;
    std::vector<TItemCursor> cursors_;
    TCanonical canonical_;
    // The first item of the canonical segment not handed on yet.
    size_t sentFrom_ = 0;
    TLh5Window window_;
    TLh5Eras eras_{{0, 0}};
};

// Parses in `count` segments with the join on a thread of its own, which
// hands its items over in pieces: the caller codes them meanwhile. With
// `arrival`, the text is still being read: `read` reads it first, on the
// calling thread, and says false when it did not arrive whole (nothing is
// parsed then).
bool ParseInSegments(const uchar *text, int size, int count, const TLh5ItemSink &items, TTextArrival *arrival,
                     const std::function<bool()> &read)
{
    TItemQueue queue;
    std::exception_ptr failure;
    std::thread joiner([&] {
        try {
            const TLh5ItemSink toQueue = [&queue](const quint32 *piece, size_t length) { queue.Push(piece, length); };
            TItemOutput joined(toQueue);
            TSegmentWork segments(text, size, count, arrival);
            if (arrival)
                arrival->WaitFor(size);
            TBridgesAhead ahead(text, size, segments, BridgeThreads());
            TSegmentJoin(text, size, segments, joined, &ahead).Run();
        } catch (const TItemQueue::ECancelled &) {
            // The coding side gave up first and raises its own failure.
        } catch (...) {
            failure = std::current_exception();
        }
        queue.Close();
    });
    const auto stop = [&] {
        if (arrival)
            arrival->Abandon();
        queue.Cancel();
        joiner.join();
    };
    try {
        if (read && !read()) {
            stop();
            return false;
        }
        std::vector<quint32> piece;
        while (queue.Pop(piece))
            items(piece.data(), piece.size());
    } catch (...) {
        stop();
        throw;
    }
    joiner.join();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

} // namespace

void ParseLh5(const uchar *text, int size, const TLh5ItemSink &items, int segmentSize)
{
    const int count = SegmentCount(size, segmentSize);
    if (count > 1) {
        ParseInSegments(text, size, count, items, nullptr, {});
        return;
    }
    TItemOutput out(items);
    TLh5Parse parse(text, size, true);
    parse.Run(TLh5Parse::TState{}, size, [&out](int symbol, int position) { out.Add(PackedItem(symbol, position)); },
              [](const TLh5Parse::TState &) { return false; });
    out.Flush();
}

int ParseLh5(uchar *text, int size, const TLh5ItemSink &items, int segmentSize, const TLh5TextReader &read)
{
    const int count = SegmentCount(size, segmentSize);
    int got = 0;
    if (count > 1) {
        TTextArrival arrival;
        const auto readWhole = [&] {
            // The last bytes count as arrived once the slack behind them is.
            got = read([&arrival, size](int bytes) { arrival.Arrived(std::min(bytes, size - 1)); });
            if (got != size)
                return false;
            std::fill_n(text + size, Lh5ParseSlack, uchar(0));
            arrival.Arrived(size);
            return true;
        };
        if (ParseInSegments(text, size, count, items, &arrival, readWhole))
            return got;
    } else {
        got = read([](int) {});
    }
    // Fewer bytes than promised, or too few to be worth the threads: parsed
    // as they are, once read.
    std::fill_n(text + got, Lh5ParseSlack, uchar(0));
    if (got > 0)
        ParseLh5(text, got, items, segmentSize);
    return got;
}
