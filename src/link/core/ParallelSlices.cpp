// Slices of independent work on the calling thread and Qt's idle pool threads.

#include "link/core/ParallelSlices.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {

// What the threads of one run share; the pool's tasks hold it, so it
// outlives a caller that returned as soon as the last slice was done.
struct TSliceRun
{
    qsizetype Count = 0;
    qsizetype Grain = 1;
    std::function<void(qsizetype, qsizetype)> Work;
    std::atomic<qsizetype> Next{0};
    std::mutex Lock;
    std::condition_variable Done;
    int Running = 0;
    std::exception_ptr Failure;

    // Takes slices until none is left.
    void Take()
    {
        for (;;) {
            const qsizetype from = Next.fetch_add(Grain);
            if (from >= Count)
                return;
            try {
                Work(from, std::min(Count, from + Grain));
            } catch (...) {
                std::lock_guard lock(Lock);
                if (!Failure)
                    Failure = std::current_exception();
            }
        }
    }
};

} // namespace

void RunInSlices(qsizetype count, qsizetype grain, const std::function<void(qsizetype from, qsizetype to)> &work)
{
    if (count <= 0)
        return;
    auto run = std::make_shared<TSliceRun>();
    run->Count = count;
    run->Work = work;
    QThreadPool *pool = QThreadPool::globalInstance();
    const qsizetype threads = std::max(1, pool->maxThreadCount());
    // Some slices more than threads, so that a thread held up elsewhere
    // leaves little behind.
    run->Grain = std::max<qsizetype>(std::max<qsizetype>(grain, 1), count / (4 * threads) + 1);
    const qsizetype slices = (count + run->Grain - 1) / run->Grain;
    for (qsizetype helper = 1; helper < std::min(slices, threads); ++helper) {
        {
            std::lock_guard lock(run->Lock);
            ++run->Running;
        }
        const bool started = pool->tryStart([run] {
            run->Take();
            std::lock_guard lock(run->Lock);
            if (--run->Running == 0)
                run->Done.notify_all();
        });
        if (!started) {
            std::lock_guard lock(run->Lock);
            --run->Running;
            break;
        }
    }
    run->Take();
    std::unique_lock lock(run->Lock);
    run->Done.wait(lock, [&run] { return run->Running == 0; });
    if (run->Failure)
        std::rethrow_exception(run->Failure);
}
