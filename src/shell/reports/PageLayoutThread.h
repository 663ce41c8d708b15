#pragma once
// The page layout's own thread: the preparer reads rows and evaluates cells
// on the UI thread, where the phone's data and the windows live, and hands
// the blocks over here, where their texts are measured and the pages broken,
// so the event loop is never held by the shaping of thousands of texts.

#include "shell/reports/PageBlocks.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

class QThread;

class TPageLayoutThread
{
public:
    // Starts the thread; `layout` is its alone until Finish or the end.
    explicit TPageLayoutThread(TPageLayout &layout);
    // Stops the thread after the step it is laying out (an exception on
    // the preparer's side ends here).
    ~TPageLayoutThread();
    TPageLayoutThread(const TPageLayoutThread &) = delete;
    TPageLayoutThread &operator=(const TPageLayoutThread &) = delete;

    // Queues the steps behind those handed before.
    void Hand(QList<TPageLayoutStep> steps);
    // Waits until every handed step is laid out, serving the event loop
    // meanwhile; a failure of the thread is thrown here.
    void Finish();
    // Drops what is not laid out yet and waits for the thread to end.
    void Cancel();

    // The thread the steps are laid out on.
    QThread *Thread() const { return thread_.get(); }

private:
    void Run();
    void End(bool cancel);

    TPageLayout &layout_;
    std::mutex mutex_;
    std::condition_variable handed_;
    QList<TPageLayoutStep> queue_;
    bool ending_ = false;
    std::atomic<bool> cancelled_{false};
    std::exception_ptr failure_;
    std::unique_ptr<QThread> thread_;
};
