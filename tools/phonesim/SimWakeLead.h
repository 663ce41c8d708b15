#pragma once
// How early the simulator's I/O thread wakes for a moment on its paced line.
// A thread put to sleep until a moment wakes some tens of microseconds after
// it (more on a busy or a virtual machine), and on a paced line each such
// delay would hold a reply back beyond its bytes' line time. So the thread
// sleeps until shortly before a reply piece is due - by as much as its own
// timed wake-ups have lately run late - and stays awake for the rest. The
// lead is learnt: a wake-up later than the lead raises it at once, one on
// time lowers it a little; it is bounded, so that a stall of the whole
// machine does not keep the thread awake for long.

#include <chrono>

class SimWakeLead
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::microseconds kInitialLead{50};
    static constexpr std::chrono::microseconds kMinLead{10};
    static constexpr std::chrono::microseconds kMaxLead{200};

    // When to stop sleeping to be awake at `due`.
    Clock::time_point WakeFor(Clock::time_point due) const { return due - lead_; }

    // A timed sleep meant to end at `target` ended at `woke` (not a sleep cut
    // short by input): learns how late this thread's wake-ups run.
    void Woke(Clock::time_point target, Clock::time_point woke);

    Clock::duration Lead() const { return lead_; }

private:
    Clock::duration lead_ = kInitialLead;
};
