// The bridges of the LH5 parse: running one, and the threads that foresee
// and work them out ahead of the join.

#include "link/compress/Lh5Bridges.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace Lh5Parsing {

// The eras a bridge from `from` reads (those of the two dictionary lengths
// before it, which priming enters).
TLh5Eras ErasBefore(const TLh5Eras &eras, int from)
{
    size_t first = 0;
    while (first + 1 < eras.size() && eras[first + 1].first <= from - 2 * TLh5Parse::DicSize)
        ++first;
    return TLh5Eras(eras.begin() + static_cast<std::ptrdiff_t>(first), eras.end());
}

// Runs the window's parse from a bridge's start until it stands after a
// match where a segment's parse does, beyond any stretch a slide made its
// own (or to the text's end). With `ahead`, a bridge worked out before the
// join gets there: it gives up (false) rather than wait for a segment still
// being parsed, or once it has run much longer than a bridge does.
bool RunBridge(const uchar *text, int size, TSegmentWork &segments, const TBridgeStart &start, TBridgeEnd &end,
               const std::atomic<bool> *ahead)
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
        const auto &items = segments.Ready(target).Items;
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

// The threads that work out bridges ahead of the join: bridges are about an
// eighth of the text, and the segments keep the other processors busy.
int BridgeThreads()
{
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(processors / 2, 1, 4);
}

TBridgesAhead::TBridgesAhead(const uchar *text, int size, TSegmentWork &segments, int threads)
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

TBridgesAhead::~TBridgesAhead()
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

bool TBridgesAhead::Take(const TBridgeStart &start, TBridgeEnd &end)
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

void TBridgesAhead::Foresee()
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
            const auto &items = segment.Items;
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

bool TBridgesAhead::Add(const TBridgeStart &start)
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

void TBridgesAhead::Work()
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

} // namespace Lh5Parsing
