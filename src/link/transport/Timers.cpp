// The tick clock, its deadlines and the event-processing pauses.

#include "link/transport/Timers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr qint64 kClockPeriodMs = qint64(1) << 32;

std::atomic<bool> g_clockReplaced{false};
std::mutex g_clockMutex;
std::function<quint32()> g_clockSource;
std::function<void(qint64)> g_idleHandler;

quint32 SystemMilliseconds()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The current clock milliseconds counted on from the timeout's start, so a
// wrap since then adds a whole clock period instead of starting again at 0.
qint64 UnwrappedNowMs(const TickTimeout &timeout)
{
    const quint32 now = TickClockMs();
    if (qint64(now / TickMs) >= timeout.Start)
        return now;
    return qint64(now) + kClockPeriodMs;
}

// Lets a replaced clock's idle handler move the clock before a wait pauses.
void RunIdleHandler(qint64 remainingMs)
{
    if (remainingMs <= 0 || !g_clockReplaced.load(std::memory_order_acquire))
        return;
    // Copied out, so that the handler may read the clock (which takes the lock).
    std::function<void(qint64)> idle;
    {
        std::lock_guard lock(g_clockMutex);
        idle = g_idleHandler;
    }
    if (idle)
        idle(remainingMs);
}

} // namespace

quint32 TickClockMs()
{
    if (g_clockReplaced.load(std::memory_order_acquire)) {
        std::lock_guard lock(g_clockMutex);
        if (g_clockSource)
            return g_clockSource();
    }
    return SystemMilliseconds();
}

void SetTickClockSource(std::function<quint32()> source)
{
    std::lock_guard lock(g_clockMutex);
    g_clockSource = std::move(source);
    if (!g_clockSource)
        g_idleHandler = nullptr;
    g_clockReplaced.store(bool(g_clockSource), std::memory_order_release);
}

void SetTickClockIdleHandler(std::function<void(qint64 remainingMs)> handler)
{
    std::lock_guard lock(g_clockMutex);
    g_idleHandler = std::move(handler);
}

qint32 MsToTicks(qint32 ms)
{
    return qint32(qint64(ms) * 1675 / 92000);
}

void StartTimeout(TickTimeout &timeout, qint32 ticks)
{
    ticks = std::clamp(ticks, qint32(0), MaxTimeoutTicks);
    timeout.Start = qint32(TickClockMs() / TickMs);
    timeout.Deadline = timeout.Start + ticks;
}

bool TimedOut(const TickTimeout &timeout)
{
    const qint64 elapsed = UnwrappedNowMs(timeout) / TickMs - timeout.Start;
    return elapsed > qint64(timeout.Deadline) - timeout.Start;
}

qint64 TimeoutRemainingMs(const TickTimeout &timeout)
{
    // TimedOut turns true at the first millisecond of tick Deadline + 1.
    const qint64 expiry = (qint64(timeout.Deadline) + 1) * TickMs;
    return std::max<qint64>(0, expiry - UnwrappedNowMs(timeout));
}

qint64 NextPassMs(const TickTimeout &timeout)
{
    RunIdleHandler(TimeoutRemainingMs(timeout));
    return std::min(TimeoutRemainingMs(timeout), MaxPassMs);
}

qint64 NextPassMs(quint32 startMs, quint32 lengthMs)
{
    const auto remaining = [&] { return std::max<qint64>(0, qint64(lengthMs) - qint64(TickClockMs() - startMs)); };
    RunIdleHandler(remaining());
    return std::min(remaining(), MaxPassMs);
}

qint64 NextSleepMs(quint32 startMs, quint32 lengthMs)
{
    const qint64 pass = NextPassMs(startMs, lengthMs);
    if (pass <= 0 || g_clockReplaced)
        return pass;
    return std::max<qint64>(0, qint64(lengthMs) - qint64(TickClockMs() - startMs));
}

void ProcessMessagesPass(qint64 maxWaitMs)
{
    maxWaitMs = std::clamp<qint64>(maxWaitMs, 0, MaxPassMs);
    if (!QAbstractEventDispatcher::instance(QThread::currentThread())) {
        if (maxWaitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(maxWaitMs));
        return;
    }
    if (maxWaitMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The timer bounds the wait: its event ends the pass when nothing else
    // comes first. A wake-up of the dispatcher ends it at once.
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    bound.start(int(maxWaitMs));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void Delay(qint32 ms)
{
    TickTimeout timeout;
    StartTimeout(timeout, MsToTicks(ms));
    do {
        ProcessMessagesPass(NextPassMs(timeout));
    } while (!TimedOut(timeout));
}
