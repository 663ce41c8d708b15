// The cache-save worker and the waits for its saves.

#include "link/store/CacheSaves.h"

#include "link/core/TraceLog.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace Zandrel {

class CacheSave
{
public:
    explicit CacheSave(CacheSaveJob job) : job_(std::move(job)) {}

    void Run()
    {
        bool saved = false;
        QString reason;
        try {
            saved = job_(&reason);
        } catch (const Exception &failure) {
            reason = failure.Message();
        } catch (const std::exception &failure) {
            reason = QString::fromLocal8Bit(failure.what());
        } catch (...) {
            reason = QCoreApplication::translate("CacheFile", "The file could not be written");
        }
        job_ = nullptr; // the lines it held go with the worker's time
        {
            const std::lock_guard lock(mutex_);
            saved_ = saved;
            reason_ = reason;
            done_ = true;
        }
        ended_.notify_all();
    }

    bool Done() const
    {
        const std::lock_guard lock(mutex_);
        return done_;
    }

    void Block() const
    {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return done_; });
    }

    bool Result(QString *reason) const
    {
        const std::lock_guard lock(mutex_);
        if (!saved_ && reason)
            *reason = reason_;
        return saved_;
    }

private:
    CacheSaveJob job_;
    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    bool done_ = false;
    bool saved_ = false;
    QString reason_;
};

namespace {

bool StartStdThread(const std::function<void()> &run)
{
    try {
        std::thread(run).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

// The saves waiting for the worker, and whether a worker thread is there to
// take them. One worker at a time, so saves land in the order they were
// started. The worker ends as soon as it finds nothing more to do, and the
// next save starts it again: a thread that cannot be started is then seen
// at the save that needed it, never counted as one that runs. Never freed:
// a worker that has just ended may still be leaving its lock while the
// program ends.
struct TSaveQueue
{
    std::mutex Mutex;
    std::condition_variable Idle;
    std::deque<std::shared_ptr<CacheSave>> Waiting;
    bool WorkerAlive = false;
    CacheSaveThreadStart Start = StartStdThread;
};

TSaveQueue &Queue()
{
    static TSaveQueue *const queue = new TSaveQueue;
    return *queue;
}

// The end of a save wakes the UI thread's wait through a queued call; the
// application outlives the worker's saves (see WaitForPendingCacheSaves).
void WakeUIThread()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

void RunWorker()
{
    TSaveQueue &queue = Queue();
    for (;;) {
        std::shared_ptr<CacheSave> save;
        {
            const std::lock_guard lock(queue.Mutex);
            if (queue.Waiting.empty()) {
                queue.WorkerAlive = false;
                queue.Idle.notify_all();
                return;
            }
            save = std::move(queue.Waiting.front());
            queue.Waiting.pop_front();
        }
        save->Run();
        WakeUIThread();
    }
}

// The longest pass of a wait on the UI thread: it ends sooner on any event.
constexpr int WaitPassMs = 50;

bool OnUIThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

CacheSaveThreadStart SetCacheSaveThreadStart(CacheSaveThreadStart start)
{
    TSaveQueue &queue = Queue();
    const std::lock_guard lock(queue.Mutex);
    CacheSaveThreadStart previous = std::move(queue.Start);
    queue.Start = start ? std::move(start) : CacheSaveThreadStart(StartStdThread);
    return previous;
}

std::shared_ptr<CacheSave> StartCacheSave(CacheSaveJob job)
{
    auto save = std::make_shared<CacheSave>(std::move(job));
    TSaveQueue &queue = Queue();
    {
        std::unique_lock lock(queue.Mutex);
        queue.Waiting.push_back(save);
        if (queue.WorkerAlive)
            return save;
        // No worker: the queue held nothing before this save.
        queue.WorkerAlive = true;
        bool started = false;
        try {
            started = queue.Start(RunWorker);
        } catch (...) {
            started = false;
        }
        if (started)
            return save;
        queue.WorkerAlive = false;
        queue.Waiting.clear();
        queue.Idle.notify_all();
    }
    // Without a thread the save is done here, late for the event loop but
    // whole and told as its own result; the next save tries a thread again.
    CallLogger.Log("The cache-save thread could not be started; the file is written on the calling thread");
    save->Run();
    return save;
}

bool CacheSaveDone(const CacheSave &save)
{
    return save.Done();
}

bool WaitForCacheSave(const std::shared_ptr<CacheSave> &save, QString *reason)
{
    if (!save)
        return false;
    if (OnUIThread()) {
        // A pass may hand the save's wake-up to a loop that runs inside it
        // (a queued call that waits for something of its own) and then block
        // on its own until some other event comes: a timer ends each pass.
        QTimer bound;
        bound.setSingleShot(true);
        while (!save->Done()) {
            bound.start(WaitPassMs);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    } else {
        save->Block();
    }
    return save->Result(reason);
}

bool RunCacheSave(CacheSaveJob job, QString *reason)
{
    return WaitForCacheSave(StartCacheSave(std::move(job)), reason);
}

bool KeepCacheList(const QString &fileName, const QByteArray &text, QString *reason)
{
    if (text.isEmpty())
        return !QFile::exists(fileName) || QFile::remove(fileName);
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return RunCacheSave(
        [text, fileName](QString *why) {
            const auto write = [&text](QIODevice &device, QString *writeReason) {
                return WriteAllTo(device, text, writeReason);
            };
            return SaveFileAtomically(fileName, write, why) == SaveResult::Saved;
        },
        reason);
}

void WaitForPendingCacheSaves()
{
    TSaveQueue &queue = Queue();
    std::unique_lock lock(queue.Mutex);
    queue.Idle.wait(lock, [&queue] { return !queue.WorkerAlive; });
}

} // namespace Zandrel
