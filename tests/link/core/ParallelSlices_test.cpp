// Work shared out in slices: every item once, whatever the count and the
// grain, and a slice's failure reaches the caller after the others ended.

#include "link/core/ParallelSlices.h"

#include <atomic>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

TEST(ParallelSlices, EveryItemOnce)
{
    // A count of 0 has nothing to visit, 7 by 3 leaves a short rest, and 100 by 1000 has a grain
    // larger than the whole.
    const struct
    {
        qsizetype count;
        qsizetype grain;
    } cases[] = {{0, 1}, {1, 1}, {7, 3}, {1000, 1}, {10007, 256}, {100, 1000}};
    for (const auto &c : cases) {
        // Atomic, since slices may run at the same time; each counter starts at zero.
        std::vector<std::atomic<int>> visits(size_t(c.count));
        RunInSlices(c.count, c.grain, [&visits](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i)
                ++visits[size_t(i)];
        });
        // A 0 here is a skipped item, a 2 an overlap between slices.
        for (size_t i = 0; i < visits.size(); ++i)
            ASSERT_EQ(visits[i].load(), 1) << "count " << c.count << " grain " << c.grain << " item " << i;
    }
}

TEST(ParallelSlices, AFailingSliceIsRaisedAfterTheOthersEnded)
{
    std::atomic<qsizetype> done{0};
    std::atomic<qsizetype> failed{0};
    EXPECT_THROW(RunInSlices(4096, 16,
                             [&](qsizetype from, qsizetype to) {
                                 // The failing slice notes its length before it throws, so the
                                 // total can be checked whatever length it was given.
                                 if (from == 0) {
                                     failed = to - from;
                                     throw std::runtime_error("slice failed");
                                 }
                                 done += to - from;
                             }),
                 std::runtime_error);
    // The sum is short of 4096 if the exception comes out before the other slices have finished.
    EXPECT_EQ(done.load() + failed.load(), 4096);
}
