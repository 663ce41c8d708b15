#pragma once
// A tick clock that the test moves itself: while one lives it stands in for
// the link's clock, so a test of a time-out of seconds needs no seconds and no
// busy machine can stretch or shorten what the test sees. It moves only when
// the test says so: Advance from any thread, or, after SkipIdleWaits, every
// wait that has nothing left to do but wait jumps to its deadline at once.

#include "link/transport/Timers.h"

#include <atomic>

class TestTickClock
{
public:
    // Starts far from 0, so that nothing mistakes the first reading for "never".
    explicit TestTickClock(quint32 startMs = 1000000) : nowMs_(startMs)
    {
        SetTickClockSource([this] { return nowMs_.load(); });
    }
    ~TestTickClock() { SetTickClockSource({}); }

    TestTickClock(const TestTickClock &) = delete;
    TestTickClock &operator=(const TestTickClock &) = delete;

    quint32 NowMs() const { return nowMs_.load(); }
    void Advance(quint32 ms) { nowMs_ += ms; }

    // For a far end that will not answer: an answer cannot be missed, so a
    // wait with nothing to do ends as its time-out would, without the pause.
    void SkipIdleWaits()
    {
        SetTickClockIdleHandler([this](qint64 remainingMs) {
            ++skippedWaits_;
            nowMs_ += quint32(remainingMs);
        });
    }

    // How many waits SkipIdleWaits has ended.
    int SkippedWaits() const { return skippedWaits_.load(); }

private:
    std::atomic<quint32> nowMs_;
    std::atomic<int> skippedWaits_{0};
};
