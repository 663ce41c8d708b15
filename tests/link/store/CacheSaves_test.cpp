// The cache-save worker: results and reasons as the caller's own, the order
// of saves, the wait that serves the event loop, and the end of the program
// waiting for a save still running.

#include "link/store/CacheSaves.h"

#include "platform/Exception.h"
#include "support/TestText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QMetaObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// A gate a save waits at until the test opens it.
class TSaveGate
{
public:
    void Open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // False when nobody opened it in time: the test fails, it does not hang.
    bool Pass()
    {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

TEST(CacheSaves, TheJobsResultAndReasonAreTheCallers)
{
    const struct {
        const char *name;
        Zandrel::CacheSaveJob job;
        bool saved;
        QString reason;
    } cases[] = {
        {"written", [](QString *) { return true; }, true, {}},
        {"refused", [](QString *why) { *why = S("No space left on device"); return false; }, false,
         S("No space left on device")},
        {"our failure", [](QString *) -> bool { throw Zandrel::Exception(S("Bad key")); }, false, S("Bad key")},
        {"other failure", [](QString *) -> bool { throw std::runtime_error("out of memory"); }, false,
         S("out of memory")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString reason = S("untouched");
        EXPECT_EQ(Zandrel::RunCacheSave(c.job, &reason), c.saved);
        EXPECT_EQ(reason, c.saved ? S("untouched") : c.reason);
    }
}

TEST(CacheSaves, SavesLandInTheOrderTheyStarted)
{
    TSaveGate gate;
    QStringList landed;
    std::mutex landedMutex;
    const auto note = [&](const QString &name) {
        const std::lock_guard lock(landedMutex);
        landed << name;
    };
    // The first is held until the others are queued behind it.
    auto first = Zandrel::StartCacheSave([&](QString *) { note(S("first")); return gate.Pass(); });
    auto second = Zandrel::StartCacheSave([&](QString *) { note(S("second")); return true; });
    auto third = Zandrel::StartCacheSave([&](QString *) { note(S("third")); return true; });
    gate.Open();
    EXPECT_TRUE(Zandrel::WaitForCacheSave(third));
    EXPECT_TRUE(Zandrel::CacheSaveDone(*first) && Zandrel::CacheSaveDone(*second));
    EXPECT_EQ(landed, (QStringList{S("first"), S("second"), S("third")}));
}

TEST(CacheSaves, TheWaitOnTheUIThreadServesTheEventLoop)
{
    // The save ends only once a queued call and a timer of the UI thread
    // have run, which they can only inside the wait.
    TSaveGate gate;
    bool queuedRan = false;
    bool timerRan = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { queuedRan = true; }, Qt::QueuedConnection);
    QTimer::singleShot(20, QCoreApplication::instance(), [&] {
        timerRan = true;
        gate.Open();
    });
    QString reason;
    EXPECT_TRUE(Zandrel::RunCacheSave([&](QString *) { return gate.Pass(); }, &reason)) << reason.toStdString();
    EXPECT_TRUE(queuedRan);
    EXPECT_TRUE(timerRan);
}

// The save ends while the wait's own pass is inside a queued call that runs
// a loop of its own: that loop takes the save's wake-up, and the wait must
// still see the end without another event to wake it. A watchdog posts one
// after a bound far past the save's few milliseconds, and says so.
TEST(CacheSaves, AWaitWhoseWakeUpANestedLoopTookStillEnds)
{
    TSaveGate gate;
    const auto save = Zandrel::StartCacheSave([&](QString *) { return gate.Pass(); });
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            gate.Open();
            while (!Zandrel::CacheSaveDone(*save))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Whatever was queued meanwhile is served here too.
            QCoreApplication::processEvents();
        },
        Qt::QueuedConnection);
    std::mutex mutex;
    std::condition_variable ended;
    bool waitEnded = false;
    std::atomic<bool> rescued{false};
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(30), [&] { return waitEnded; })) {
            rescued = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        }
    });
    EXPECT_TRUE(Zandrel::WaitForCacheSave(save));
    {
        const std::lock_guard lock(mutex);
        waitEnded = true;
    }
    ended.notify_all();
    watchdog.join();
    EXPECT_FALSE(rescued.load()) << "the wait ended only on the watchdog's event";
}

TEST(CacheSaves, TheEndOfTheProgramWaitsForASaveStillRunning)
{
    TSaveGate started;
    TSaveGate release;
    std::atomic<bool> written = false;
    auto save = Zandrel::StartCacheSave([&](QString *) {
        started.Open();
        const bool passed = release.Pass();
        written = true;
        return passed;
    });
    ASSERT_TRUE(started.Pass());
    // Nothing on the UI thread may open the gate now: another thread does,
    // while the end waits.
    std::thread releaser([&] { release.Open(); });
    Zandrel::WaitForPendingCacheSaves();
    EXPECT_TRUE(written);
    EXPECT_TRUE(Zandrel::CacheSaveDone(*save));
    releaser.join();
    EXPECT_TRUE(Zandrel::WaitForCacheSave(save));
}

TEST(CacheSaves, AThreadThatCannotStartLeavesNoSaveWaiting)
{
    // The worker of earlier saves is gone, so the next save needs a thread.
    Zandrel::WaitForPendingCacheSaves();
    int starts = 0;
    const Zandrel::CacheSaveThreadStart plain = Zandrel::SetCacheSaveThreadStart([&starts](const auto &) {
        ++starts;
        return false;
    });
    const std::thread::id caller = std::this_thread::get_id();
    QString reason;
    std::thread::id ranOn;
    EXPECT_TRUE(Zandrel::RunCacheSave([&](QString *) { ranOn = std::this_thread::get_id(); return true; }, &reason));
    EXPECT_EQ(ranOn, caller);
    // The job's own failure is still its caller's, and a later save tries a
    // thread again.
    EXPECT_FALSE(Zandrel::RunCacheSave([](QString *why) { *why = S("No space left on device"); return false; },
                                       &reason));
    EXPECT_EQ(reason, S("No space left on device"));
    EXPECT_EQ(starts, 2);
    const QTemporaryDir folder;
    const QString list = folder.filePath(S("Kept.txt"));
    EXPECT_TRUE(Zandrel::KeepCacheList(list, QByteArrayLiteral("C:\\Data\\a.jpg\r\n"), &reason));
    EXPECT_TRUE(QFile::exists(list));
    // Nothing counts a thread that never ran: the end does not wait for it.
    Zandrel::WaitForPendingCacheSaves();
    Zandrel::SetCacheSaveThreadStart(plain);
    EXPECT_TRUE(Zandrel::RunCacheSave([](QString *) { return true; }));
}

} // namespace
