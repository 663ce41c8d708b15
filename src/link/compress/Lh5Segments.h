#pragma once
// The segments of a large text that the LH5 parse cuts it into, each parsed
// on its own on several threads, in the text's order; and the text's
// arrival, for a parse that begins while the text is still being read.

#include "link/compress/Lh5Parse.h"
#include "link/core/LargeBuffer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Lh5Parsing {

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

// A segment's parse reads at most this far past its end: the words
// compared beyond its last match.
constexpr int SegmentReadsPast = 64;

// A segment's items are written through a pointer into room for the most
// it can give (an item takes a byte at least), which is sized without being
// cleared first: an item made without a value is left as it is.
template <class T>
class TLh5ItemAllocator : public TLargeAllocator<T>
{
public:
    using TLargeAllocator<T>::TLargeAllocator;
    template <class U>
    struct rebind
    {
        using other = TLh5ItemAllocator<U>;
    };

    template <class U>
    void construct(U *at) noexcept
    {
        ::new (static_cast<void *>(at)) U;
    }
    template <class U, class... Args>
    void construct(U *at, Args &&...args)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }
};

using TLh5Items = std::vector<quint32, TLh5ItemAllocator<quint32>>;

// A segment's own parse, whose matches reach back into the segments before
// it and end within it: the segments' items in their order are the text's.
struct TSegment
{
    int Begin = 0;
    int End = 0;
    // A megabyte or so for each segment of a large phone book.
    TLh5Items Items;
    std::exception_ptr Failure;

    // Parses the segment once its bytes are in place (`arrival`, for a text
    // still being read); a failure is kept for the join.
    void Parse(const uchar *text, int size, TTextArrival *arrival);
};

// The segments' parses, run on threads in the text's order; the join takes
// each as soon as it is done.
class TSegmentWork
{
public:
    // Cuts [0, size) into `count` segments and begins their parses on
    // threads of the work's own. When none can be started, nothing is
    // parsed until the join asks for it (Ready).
    TSegmentWork(const uchar *text, int size, int count, TTextArrival *arrival);
    ~TSegmentWork();
    TSegmentWork(const TSegmentWork &) = delete;
    TSegmentWork &operator=(const TSegmentWork &) = delete;

    size_t Count() const { return segments_.size(); }
    // Where segment `k` lies; fixed when the work is made.
    int Begin(size_t k) const { return segments_[k].Begin; }
    int End(size_t k) const { return segments_[k].End; }
    // How many segments past the first not handed on may be parsed: a text
    // still being read need not be read further ahead than these reach.
    size_t AheadLimit() const { return aheadLimit_; }

    // Segment `k` once its parse is done; parsed here when no thread of
    // the work's own could be started.
    const TSegment &Ready(size_t k)
    {
        if (threads_.empty())
            ParseUpTo(k);
        // Asked for every item: a segment once done is done for good.
        if (!done_[k].load(std::memory_order_acquire)) {
            std::unique_lock lock(lock_);
            done_changed_.wait(lock, [this, k] { return done_[k].load(std::memory_order_acquire); });
        }
        if (segments_[k].Failure)
            std::rethrow_exception(segments_[k].Failure);
        return segments_[k];
    }

    // Segment `k`'s items are handed on (the segments in their order): their
    // memory serves a later segment, whose parse then writes to pages
    // already in place, and a later segment may begin.
    void Handed(size_t k);

    static constexpr int MaxThreads = 8;
    // Segments parsed ahead of the join for a text still being read.
    static constexpr int ReadAhead = 3;

private:
    // A thread's loop: parses the segments not begun, in their order.
    void Work();
    // Without threads: parses the segments not begun up to `k` here.
    void ParseUpTo(size_t k);
    // Gives segment `k` the item memory of one handed on, if any (under
    // the lock while threads run).
    void TakeSpare(size_t k);
    void ParseSegment(size_t k);

    const uchar *text_;
    int size_;
    TTextArrival *arrival_;
    std::vector<TSegment> segments_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::mutex lock_;
    std::condition_variable done_changed_;
    // The next segment to begin and the first the join has not handed on;
    // no segment begins aheadLimit_ or more segments ahead of that one.
    size_t next_ = 0;
    size_t handed_ = 0;
    size_t aheadLimit_ = 0;
    std::condition_variable handed_changed_;
    // Item memory of segments handed on, for the next to begin.
    std::vector<TLh5Items> spare_;
    std::vector<std::thread> threads_;
};

} // namespace Lh5Parsing
