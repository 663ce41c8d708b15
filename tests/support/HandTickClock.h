#pragma once
// The tick clock in a test's hand: while one exists, the tick clock stands
// still until the test moves it, so a check of "at most once an interval"
// counts the moves the test made, however long the machine took.

#include "link/transport/Timers.h"

#include <atomic>

class THandTickClock
{
public:
    // Starts a little before the clock's wrap, so the moves cross it.
    explicit THandTickClock(quint32 start = 0xFFFFFFFFu - 20)
        : now_(start)
    {
        SetTickClockSource([this] { return now_.load(); });
    }
    ~THandTickClock() { SetTickClockSource({}); }
    THandTickClock(const THandTickClock &) = delete;
    THandTickClock &operator=(const THandTickClock &) = delete;

    void Advance(quint32 ms) { now_ += ms; }
    quint32 Now() const { return now_.load(); }

private:
    std::atomic<quint32> now_;
};
