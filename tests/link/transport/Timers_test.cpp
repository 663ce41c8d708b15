#include "link/transport/Timers.h"

#include "support/TestTickClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A tick clock the test steps by hand.
class TimersOnFakeClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTickClockSource([this] { return now_.load(); });
    }
    void TearDown() override { SetTickClockSource({}); }

    void Set(quint32 ms) { now_ = ms; }

    std::atomic<quint32> now_{0};
};

constexpr quint32 kMaxMs = 0xFFFFFFFFu;

} // namespace

TEST(Timers, MillisecondsToTicksTruncates)
{
    const std::pair<qint32, qint32> cases[] = {
        {0, 0}, {54, 0}, {55, 1}, {109, 1}, {110, 2}, {1000, 18}, {2000, 36}, {3000, 54},
        {2147483647, 39098207},  // no overflow on the largest time-out
    };
    for (const auto &[ms, ticks] : cases)
        EXPECT_EQ(MsToTicks(ms), ticks) << ms;
}

TEST_F(TimersOnFakeClock, StartTimeoutRecordsTicksAndCapsTheLength)
{
    TickTimeout timeout;
    Set(5500 + 54);
    StartTimeout(timeout, 10);
    EXPECT_EQ(timeout.Start, 100);
    EXPECT_EQ(timeout.Deadline, 110);

    StartTimeout(timeout, 2000000000);
    EXPECT_EQ(timeout.Deadline - timeout.Start, MaxTimeoutTicks);
    StartTimeout(timeout, -3);
    EXPECT_EQ(timeout.Deadline, timeout.Start);

    Set(kMaxMs);
    StartTimeout(timeout, 0);
    EXPECT_EQ(timeout.Start, qint32(kMaxMs / 55));
}

// A wait of t ticks lasts more than t * 55 and at most (t + 1) * 55 ms,
// whether or not the 32-bit millisecond clock wraps meanwhile.
TEST_F(TimersOnFakeClock, DeadlinesExpireOnTimeAcrossTheClockWrap)
{
    const quint32 starts[] = {
        1000, 1099, 55 * 1000,             // no wrap
        kMaxMs - 30, kMaxMs - 26, kMaxMs,  // inside the short last tick before the wrap
        kMaxMs - 100, kMaxMs - 200,        // a few ticks before it
    };
    for (const quint32 start : starts) {
        for (const qint32 ticks : {0, 1, 2, 5, 51}) {
            SCOPED_TRACE("start " + std::to_string(start) + ", " + std::to_string(ticks) + " ticks");
            Set(start);
            TickTimeout timeout;
            StartTimeout(timeout, ticks);
            const qint64 remainingAtStart = TimeoutRemainingMs(timeout);
            quint32 elapsed = 0;
            while (!TimedOut(timeout) && elapsed < 100000) {
                ++elapsed;
                Set(start + elapsed);  // wraps like the system clock
            }
            EXPECT_GT(elapsed, quint32(ticks) * 55);
            EXPECT_LE(elapsed, quint32(ticks + 1) * 55);
            EXPECT_EQ(remainingAtStart, qint64(elapsed));
            EXPECT_EQ(TimeoutRemainingMs(timeout), 0);
            // Once expired it stays expired.
            Set(start + elapsed + 5000);
            EXPECT_TRUE(TimedOut(timeout));
        }
    }
}

TEST_F(TimersOnFakeClock, IdleHandlerMayMoveTheClockBeforeAPause)
{
    Set(1000);
    TickTimeout timeout;
    StartTimeout(timeout, 2);
    EXPECT_EQ(NextPassMs(timeout), MaxPassMs);  // no handler: the clock stands

    QList<qint64> asked;
    SetTickClockIdleHandler([&](qint64 remainingMs) {
        asked << remainingMs;
        Set(now_ + quint32(remainingMs));
    });
    const qint64 remaining = TimeoutRemainingMs(timeout);
    EXPECT_EQ(NextPassMs(timeout), 0);
    EXPECT_TRUE(TimedOut(timeout));
    // An expired wait does not pause, so the handler is not asked again.
    EXPECT_EQ(NextPassMs(timeout), 0);
    EXPECT_EQ(asked, QList<qint64>({remaining}));
    // A pause counted in milliseconds asks the same way.
    const quint32 pauseStart = now_;
    EXPECT_EQ(NextPassMs(pauseStart, 30), 0);
    EXPECT_EQ(asked, QList<qint64>({remaining, 30}));
    EXPECT_EQ(now_ - pauseStart, 30u);

    // Restoring the system clock drops the handler with the replaced clock.
    SetTickClockSource({});
    SetTickClockSource([this] { return now_.load(); });
    StartTimeout(timeout, 2);
    EXPECT_EQ(NextPassMs(timeout), MaxPassMs);
    EXPECT_EQ(NextPassMs(now_, 30), 30);
    EXPECT_EQ(asked.size(), 2);
}

// A thread with no event queue sleeps a pause in one go on the system's
// clock, and in passes a test's clock can end while it is replaced.
TEST(Timers, ASleepTakesThePauseWholeUnlessTheClockIsReplaced)
{
    const quint32 start = TickClockMs();
    const qint64 whole = NextSleepMs(start, 60000);
    EXPECT_GT(whole, MaxPassMs);
    EXPECT_LE(whole, 60000);
    EXPECT_EQ(NextSleepMs(start - 70000, 60000), 0);

    std::atomic<quint32> now{1000};
    SetTickClockSource([&] { return now.load(); });
    EXPECT_EQ(NextSleepMs(1000, 60000), MaxPassMs);
    EXPECT_EQ(NextSleepMs(1000, 30), 30);
    now = 1030;
    EXPECT_EQ(NextSleepMs(1000, 30), 0);
    SetTickClockSource({});
}

TEST(Timers, DelayZeroProcessesEventsAndReturnsWithinATick)
{
    TestTickClock clock;
    clock.SkipIdleWaits();
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    const quint32 start = clock.NowMs();
    Delay(0);
    EXPECT_TRUE(ran);
    // It waits for the next tick, at most 55 ms.
    EXPECT_LE(clock.NowMs() - start, 55u);
}

TEST(Timers, DelayKeepsTimersRunningAndLastsItsTicks)
{
    // The clock moves only when the test's timer fires, so the wait can end
    // only if the queue runs while it waits.
    TestTickClock clock;
    int fired = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++fired;
        clock.Advance(5);
    });
    ticker.start(1);
    const quint32 start = clock.NowMs();
    Delay(110);  // 2 ticks: 110 to 165 ms
    const quint32 waited = clock.NowMs() - start;
    EXPECT_GT(waited, 110u);
    EXPECT_LE(waited, 165u + 5);
    EXPECT_EQ(quint32(fired) * 5, waited);
}

TEST(Timers, DelayOnAThreadWithoutEventLoopSleeps)
{
    TestTickClock clock;
    clock.SkipIdleWaits();
    const quint32 start = clock.NowMs();
    std::thread worker([] { Delay(60); });  // 1 tick: 55 to 110 ms
    worker.join();
    EXPECT_GT(clock.NowMs() - start, 55u);
    EXPECT_LE(clock.NowMs() - start, 110u);
    EXPECT_GE(clock.IdlePasses(), 1);
}

TEST(Timers, RealClockFollowsTheSystemsMonotonicClock)
{
    // The system's monotonic clock in whole milliseconds, cut to 32 bits as
    // the tick clock is.
    const auto monotonicMs = [] {
        using namespace std::chrono;
        return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    // Each reading lies between the monotonic clock's readings around it,
    // however long the thread is held up in between; readings apart in time
    // show that it moves.
    for (int round = 0; round < 3; ++round) {
        const quint32 before = monotonicMs();
        const quint32 tick = TickClockMs();
        const quint32 after = monotonicMs();
        EXPECT_LE(quint32(tick - before), quint32(after - before)) << before << " " << tick << " " << after;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
}
