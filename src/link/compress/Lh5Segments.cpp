// The segments of the LH5 parse: each segment's parse, and the threads
// that run them.

#include "link/compress/Lh5Segments.h"

#include <system_error>

namespace Lh5Parsing {

void TSegment::Parse(const uchar *text, int size, TTextArrival *arrival)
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

TSegmentWork::TSegmentWork(const uchar *text, int size, int count, TTextArrival *arrival)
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

TSegmentWork::~TSegmentWork()
{
    // A join that failed leaves the segments not begun undone.
    next_ = segments_.size();
    for (std::thread &thread : threads_)
        thread.join();
}

void TSegmentWork::Work()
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

} // namespace Lh5Parsing
