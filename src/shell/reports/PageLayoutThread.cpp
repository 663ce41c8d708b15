/*
 * Passes layout steps to a worker thread through a queue guarded by a mutex. Hand adds batches,
 * Run takes the whole queue at once and lays the steps in order with the lock released, and End
 * sets the flags that stop the loop. Finish lets the queue drain and rethrows what Run caught,
 * while Cancel and the destructor drop what is still queued.
 */
#include "shell/reports/PageLayoutThread.h"

#include "shell/reports/ServedThread.h"

#include <QThread>

TPageLayoutThread::TPageLayoutThread(TPageLayout &layout) : layout_(layout)
{
    thread_.reset(QThread::create([this] { Run(); }));
    thread_->setObjectName(QStringLiteral("Report page layout"));
    thread_->start();
}

TPageLayoutThread::~TPageLayoutThread()
{
    // The thread never waits for the UI thread, so this short wait cannot
    // hold it up for more than the step being laid out.
    End(true);
    thread_->wait();
}

void TPageLayoutThread::Hand(QList<TPageLayoutStep> steps)
{
    if (steps.isEmpty())
        return;
    {
        const std::lock_guard lock(mutex_);
        if (queue_.isEmpty())
            queue_.swap(steps);
        else
            queue_.append(std::move(steps));
    }
    handed_.notify_one();
}

void TPageLayoutThread::End(bool cancel)
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        if (cancel) {
            cancelled_ = true;
            queue_.clear();
        }
    }
    handed_.notify_one();
}

void TPageLayoutThread::Finish()
{
    End(false);
    WaitServed(*thread_);
    // The exchange empties failure_, so a second Finish does not throw the same exception again.
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TPageLayoutThread::Cancel()
{
    End(true);
    WaitServed(*thread_);
}

void TPageLayoutThread::Run()
{
    try {
        for (;;) {
            QList<TPageLayoutStep> steps;
            {
                std::unique_lock lock(mutex_);
                // The predicate is tested before sleeping, so a notify sent before this wait is
                // not lost.
                handed_.wait(lock, [this] { return !queue_.isEmpty() || ending_; });
                // The queue is tested rather than ending_, so steps handed before End(false) are
                // still laid out.
                if (queue_.isEmpty())
                    return;
                steps.swap(queue_);
            }
            for (const TPageLayoutStep &step : std::as_const(steps)) {
                // End(true) can clear queue_ but not this batch, already swapped out; the flag is
                // atomic because it is read here without the lock.
                if (cancelled_)
                    return;
                layout_.Lay(step);
            }
        }
    } catch (...) {
        failure_ = std::current_exception();
    }
}
