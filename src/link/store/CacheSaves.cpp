// The cache-save worker and the waits for its saves.

#include "link/store/CacheSaves.h"

#include "platform/AtomicFile.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <mutex>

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
            reason = QStringLiteral("The file could not be written");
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

// One thread, so saves land in the order they were started.
QThreadPool &SaveWorker()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

bool OnUIThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

std::shared_ptr<CacheSave> StartCacheSave(CacheSaveJob job)
{
    auto save = std::make_shared<CacheSave>(std::move(job));
    // The end of a save wakes the UI thread's wait through a queued call;
    // the application outlives the worker's saves (see
    // WaitForPendingCacheSaves).
    QCoreApplication *app = QCoreApplication::instance();
    SaveWorker().start([save, app] {
        save->Run();
        if (app)
            QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    });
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
        while (!save->Done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
    SaveWorker().waitForDone();
}

} // namespace Zandrel
