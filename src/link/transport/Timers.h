#pragma once
// The 55 ms tick clock that every wait on the agent link counts its deadline
// on, and the pauses that keep the calling thread's event queue running while
// they wait. The clock is a 32-bit monotonic millisecond count that wraps
// every 49.7 days; tests replace its source to step across the wrap.

#include <QtGlobal>

#include <functional>

// One deadline on the tick clock: tick numbers (clock milliseconds div 55).
struct TickTimeout
{
    qint32 Start = 0;
    qint32 Deadline = 0;
};

// Longest time-out a TickTimeout takes (about 24.8 days, half the clock's period).
constexpr qint32 MaxTimeoutTicks = 39045157;
constexpr quint32 TickMs = 55;

// Milliseconds to ticks (ms * 1675 div 92000, truncating; one tick is 1/18.2 s).
qint32 MsToTicks(qint32 ms);

// Records the current tick as Start and Start + ticks (capped at
// MaxTimeoutTicks, at least 0) as Deadline.
void StartTimeout(TickTimeout &timeout, qint32 ticks);

// True once more ticks than Deadline - Start have passed since Start. Ticks
// keep counting across the wrap of the millisecond clock, so a wrap neither
// ends a wait early nor stretches it: a wait of t ticks lasts more than
// t * 55 and at most (t + 1) * 55 ms.
bool TimedOut(const TickTimeout &timeout);

// Milliseconds until TimedOut turns true (0 once it has).
qint64 TimeoutRemainingMs(const TickTimeout &timeout);

// How long one pass of a wait for `timeout` may pause: what is left of it, at
// most MaxPassMs. A wait asks just before it pauses with nothing to do, which
// is where a replaced clock's idle handler runs (see SetTickClockIdleHandler).
qint64 NextPassMs(const TickTimeout &timeout);
// The same for a pause counted in clock milliseconds rather than ticks: one
// of `lengthMs` begun at `startMs` (a TickClockMs reading). 0 once it is over.
qint64 NextPassMs(quint32 startMs, quint32 lengthMs);
// How long a thread that serves no event queue may sleep in one go for such a
// pause: all that is left of it on the system's clock, so an idle thread
// wakes once a pause; at most MaxPassMs while a test has replaced the clock,
// so that the sleeper notices the test moving it.
qint64 NextSleepMs(quint32 startMs, quint32 lengthMs);

// Pauses for MsToTicks(ms) ticks while the calling thread's event queue keeps
// running; at least one pass of event processing always takes place. Without
// an event dispatcher on the thread it only sleeps.
void Delay(qint32 ms);

// One pass of the calling thread's event processing. When nothing is pending
// it waits up to `maxWaitMs` for an event or a wake-up of the thread's event
// dispatcher; without a dispatcher it sleeps that long. Never spins.
void ProcessMessagesPass(qint64 maxWaitMs);

// The longest single pass of event processing inside a wait, so that a wait
// never holds the queue back longer than this.
constexpr qint64 MaxPassMs = 50;

// The tick clock's millisecond count, and its replacement for tests (an empty
// function restores the system's monotonic clock and drops the idle handler).
// Waits end only when the replaced clock moves on, so a test that replaces it
// also advances it: from another thread (a pass notices within MaxPassMs) or
// in the idle handler.
quint32 TickClockMs();
void SetTickClockSource(std::function<quint32()> source);

// Runs, while the clock is replaced, each time a wait on the tick clock is
// about to pause with nothing to do and `remainingMs` left to its deadline. A
// test clock that moves on to the deadline here ends a long time-out at once
// without a real pause. Only waits that would block call it.
void SetTickClockIdleHandler(std::function<void(qint64 remainingMs)> handler);
