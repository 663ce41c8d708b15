#pragma once
// The segments of a large text that the LH5 parse cuts it into, each parsed
// on its own (as if the text began there, and not windowed) on several
// threads, in the text's order; and the text's arrival, for a parse that
// begins while the text is still being read.

#include "link/compress/Lh5Parse.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Lh5Parsing {

// A place in a segment's items: the next item and the text position it
// starts at.
struct TItemCursor
{
    size_t Index = 0;
    int Pos = 0;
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

} // namespace Lh5Parsing
