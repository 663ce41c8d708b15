#pragma once
// Holds the global thread pool to a given number of threads for a test's
// scope, so that work cut into a slice a thread comes in the same batches
// whatever the machine; the pool's own count comes back at the end.

#include <QThreadPool>

class TPoolThreadsAtMost
{
public:
    explicit TPoolThreadsAtMost(int threads)
        : pool_(QThreadPool::globalInstance()), threads_(pool_->maxThreadCount())
    {
        pool_->setMaxThreadCount(threads);
    }
    ~TPoolThreadsAtMost() { pool_->setMaxThreadCount(threads_); }
    TPoolThreadsAtMost(const TPoolThreadsAtMost &) = delete;
    TPoolThreadsAtMost &operator=(const TPoolThreadsAtMost &) = delete;

private:
    QThreadPool *pool_;
    int threads_;
};
