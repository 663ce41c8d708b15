// The segments of the LH5 parse: each segment's parse, and the threads
// that run them.

#include "link/compress/Lh5Segments.h"

#include <QThread>

#include <system_error>

namespace Lh5Parsing {

void TSegment::Parse(const uchar *text, int size, TTextArrival *arrival)
{
    try {
        if (arrival)
            arrival->WaitFor(std::min(size, End + SegmentReadsPast));
        TLh5Parse parse(text, size);
        parse.Prime(Begin);
        Items.reserve(static_cast<size_t>(End - Begin) / 4);
        parse.Run(Begin, End, [this](int symbol, int position) { Items.push_back(PackedItem(symbol, position)); });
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
    // The processors this process may run on, not all the machine has: more
    // threads than those only delay the segment the join waits for.
    const int processors = std::max(1, QThread::idealThreadCount());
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

void TSegmentWork::Handed(size_t k)
{
    TLh5Items &items = segments_[k].Items;
    items.clear();
    std::lock_guard lock(lock_);
    // One for each thread serves them all while the join keeps up.
    if (spare_.size() < threads_.size())
        spare_.push_back(std::move(items));
    items = {};
}

void TSegmentWork::Work()
{
    for (;;) {
        const size_t k = next_++;
        if (k >= segments_.size())
            return;
        {
            std::lock_guard lock(lock_);
            if (!spare_.empty()) {
                segments_[k].Items = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        segments_[k].Parse(text_, size_, arrival_);
        {
            std::lock_guard lock(lock_);
            done_[k].store(true, std::memory_order_release);
        }
        done_changed_.notify_all();
    }
}

} // namespace Lh5Parsing
