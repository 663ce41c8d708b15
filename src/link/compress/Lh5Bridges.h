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
    TBridgesAhead(const uchar *text, int size, TSegmentWork &segments, int threads);
    ~TBridgesAhead();
    TBridgesAhead(const TBridgesAhead &) = delete;
    TBridgesAhead &operator=(const TBridgesAhead &) = delete;

    // The bridge from `start` if it was worked out ahead (waiting while it
    // is being worked out); false when the join has to run it itself.
    bool Take(const TBridgeStart &start, TBridgeEnd &end);

private:
    struct TBridge
    {
        enum { Waiting, Running, Worked, GaveUp } State = Waiting;
        TBridgeStart Start;
        TBridgeEnd End;
    };

    // The most bridges foreseen and not yet taken by the join.
    static constexpr size_t MaxAhead = 64;

    // A bridge no thread has to work out any more.
    static void Drop(TBridge &bridge)
    {
        if (bridge.State == TBridge::Waiting)
            bridge.State = TBridge::GaveUp;
    }

    // Walks the segments' items as the join does, foreseeing each bridge.
    void Foresee();

    // Queues a bridge foreseen; false once the join has ended.
    bool Add(const TBridgeStart &start);

    // Works out the bridges foreseen, in their order.
    void Work();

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
    // The bridges foreseen and not yet taken by the join, in the text's
    // order, and those of them no thread has begun.
    std::deque<std::shared_ptr<TBridge>> bridges_;
    std::deque<std::shared_ptr<TBridge>> toWork_;
    std::vector<std::thread> threads_;
};

} // namespace Lh5Parsing
