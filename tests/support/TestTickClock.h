#pragma once
// A tick clock that the test moves itself: while one lives it stands in for
// the link's clock, so a test of a time-out of seconds needs no seconds and no
// busy machine can stretch or shorten what the test sees. It moves only when
// the test says so: Advance from any thread, or, after SkipIdleWaits, every
// wait that has nothing left to do but wait jumps to its deadline at once, or,
// after RunFromHere, with the system's clock.

#include "link/transport/Timers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TestTickClock
{
public:
    // Starts where the system's clock stands, so that a wait already under way
    // when the test takes the clock over neither ends nor stretches.
    explicit TestTickClock(quint32 startMs = TickClockMs()) : nowMs_(startMs)
    {
        SetTickClockSource([this] { return NowMs(); });
        SetTickClockIdleHandler([this](qint64 remainingMs) {
            ++idlePasses_;
            if (skipIdleWaits_)
                nowMs_ += quint32(remainingMs);
        });
    }
    ~TestTickClock()
    {
        {
            std::lock_guard lock(rescueMutex_);
            rescueCancelled_ = true;
        }
        rescueWake_.notify_all();
        if (rescue_.joinable())
            rescue_.join();
        SetTickClockSource({});
    }

    TestTickClock(const TestTickClock &) = delete;
    TestTickClock &operator=(const TestTickClock &) = delete;

    quint32 NowMs() const
    {
        if (!running_)
            return nowMs_.load();
        return nowMs_.load() + quint32(SystemMs() - runningSince_.load());
    }
    void Advance(quint32 ms) { nowMs_ += ms; }

    // For a far end that will not answer: an answer cannot be missed, so a
    // wait with nothing to do ends as its time-out would, without the pause.
    void SkipIdleWaits() { skipIdleWaits_ = true; }
    // From here on a wait with nothing to do pauses again, on a clock that
    // still stands until the test moves it: the far end's answers end a wait,
    // and the code's own pauses hold it where it is.
    void StopSkippingIdleWaits() { skipIdleWaits_ = false; }

    // From here on the clock runs with the system's from where it stands
    // (Advance still moves it ahead), and waits no longer skip: for a test
    // that sets the scene on a standing clock and then talks to a far end
    // that answers.
    void RunFromHere()
    {
        skipIdleWaits_ = false;
        runningSince_ = SystemMs();
        running_ = true;
    }

    // How many passes of the waits on the clock found nothing to do and were
    // about to pause (each one skipped after SkipIdleWaits).
    int IdlePasses() const { return idlePasses_.load(); }

    // For a wait that only an event may end, on a clock that stands still:
    // should the event never come, the clock moves on by `ms` after
    // `realWait`, so the wait ends by its time-out and the test fails on the
    // moved clock instead of hanging.
    void AdvanceIfStillWaitingAfter(std::chrono::milliseconds realWait, quint32 ms)
    {
        rescue_ = std::thread([this, realWait, ms] {
            std::unique_lock lock(rescueMutex_);
            if (!rescueWake_.wait_for(lock, realWait, [this] { return rescueCancelled_; }))
                Advance(ms);
        });
    }

private:
    static qint64 SystemMs()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    std::atomic<quint32> nowMs_;
    std::atomic<bool> running_{false};
    std::atomic<qint64> runningSince_{0};
    std::atomic<bool> skipIdleWaits_{false};
    std::atomic<int> idlePasses_{0};
    std::mutex rescueMutex_;
    std::condition_variable rescueWake_;
    bool rescueCancelled_ = false;
    std::thread rescue_;
};
