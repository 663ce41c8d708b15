// The LH5 parse: the segments' parses and the bridges joined into the parse
// from the start, handed to the coder in pieces.

#include "link/compress/Lh5Parser.h"

#include "link/compress/Lh5Bridges.h"
#include "link/compress/Lh5Parse.h"
#include "link/compress/Lh5Segments.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Lh5Parsing;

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
