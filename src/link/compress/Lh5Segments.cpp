// The segments of the LH5 parse: each segment's parse, and the threads
// that run them.

#include "link/compress/Lh5Segments.h"

#include "link/compress/CompressThreads.h"

#include <QThread>

namespace Lh5Parsing {

void TSegment::Parse(const uchar *text, int size, TTextArrival *arrival)
{
    try {
        if (arrival)
            arrival->WaitFor(std::min(size, End + SegmentReadsPast));
        TLh5Parse parse(text, size);
        parse.Prime(Begin);
        // Written through a pointer the loop keeps in a register, not a
        // vector's ends that it loads and stores for every item.
        // Segments differ in length by a byte: room rounded up serves the
        // next segment the memory is handed on to.
        const size_t most = static_cast<size_t>(End - Begin);
        Items.reserve((most | 0xFFFF) + 1);
        Items.resize(most);
        quint32 *out = Items.data();
        parse.Run(Begin, End, [&out](int symbol, int position) { *out++ = PackedItem(symbol, position); });
        Items.resize(static_cast<size_t>(out - Items.data()));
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
    // A text being read is held as far ahead of the join as segments may be
    // parsed, and each parsed segment holds its items (up to four bytes for
    // every byte of text) until the join takes them: there a few segments
    // at a time keep the memory near a few megabytes, and threads beyond
    // those would find nothing to do. A text held whole is parsed by every
    // thread, a few segments a thread ahead of the join.
    const int threads = std::min({count, processors, MaxThreads, arrival ? ReadAhead : MaxThreads});
    aheadLimit_ = size_t(arrival ? ReadAhead : 2 * threads + 2);
    // Without threads the join parses each segment as it asks for it: for a
    // text still being read that is after the reader, on this same thread,
    // has put its bytes in place.
    StartCompressThreads(threads_, threads, [this] { Work(); }, "LH5 parse");
}

TSegmentWork::~TSegmentWork()
{
    // A join that failed leaves the segments not begun undone.
    {
        std::lock_guard lock(lock_);
        next_ = segments_.size();
    }
    handed_changed_.notify_all();
    for (std::thread &thread : threads_)
        thread.join();
}

void TSegmentWork::Handed(size_t k)
{
    TLh5Items &items = segments_[k].Items;
    items.clear();
    {
        std::lock_guard lock(lock_);
        handed_ = k + 1;
        if (spare_.size() < aheadLimit_)
            spare_.push_back(std::move(items));
        items = {};
    }
    handed_changed_.notify_all();
}

void TSegmentWork::Work()
{
    for (;;) {
        size_t k = 0;
        {
            // Items parsed far ahead of the join would only hold memory
            // that is new each time.
            std::unique_lock lock(lock_);
            handed_changed_.wait(lock, [this] { return next_ < handed_ + aheadLimit_ || next_ >= segments_.size(); });
            k = next_++;
            if (k >= segments_.size())
                return;
            TakeSpare(k);
        }
        ParseSegment(k);
    }
}

void TSegmentWork::ParseUpTo(size_t k)
{
    // Only the join's thread is here: no thread of our own runs.
    while (next_ <= k) {
        const size_t at = next_++;
        TakeSpare(at);
        ParseSegment(at);
    }
}

void TSegmentWork::TakeSpare(size_t k)
{
    if (!spare_.empty()) {
        segments_[k].Items = std::move(spare_.back());
        spare_.pop_back();
    }
}

void TSegmentWork::ParseSegment(size_t k)
{
    segments_[k].Parse(text_, size_, arrival_);
    {
        std::lock_guard lock(lock_);
        done_[k].store(true, std::memory_order_release);
    }
    done_changed_.notify_all();
}

} // namespace Lh5Parsing
