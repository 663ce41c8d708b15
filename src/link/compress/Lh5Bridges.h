#pragma once
// The bridges of the LH5 parse: the stretches where the parse from the
// start runs on its own (where a segment begins, and one dictionary length
// after each slide of the window) until it meets a segment's parse. Each is
// a function of where it begins, so they are foreseen from the segments'
// items and worked out on other threads before the join reaches them.

#include "link/compress/Lh5Parse.h"
#include "link/compress/Lh5Segments.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Lh5Parsing {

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
TLh5Eras ErasBefore(const TLh5Eras &eras, int from);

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
               const std::atomic<bool> *ahead = nullptr);

// The threads that work out bridges ahead of the join: bridges are about an
// eighth of the text, and the segments keep the other processors busy.
int BridgeThreads();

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

} // namespace Lh5Parsing
