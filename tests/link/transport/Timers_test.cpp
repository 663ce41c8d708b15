#include "link/transport/Timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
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

TEST(Timers, DelayZeroProcessesEventsAndReturnsWithinATick)
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    Delay(0);
    EXPECT_TRUE(ran);
    // It waits for the next tick, at most 55 ms; ten times that for a loaded machine.
    EXPECT_LT(clock.elapsed(), 10 * 55);
}

TEST(Timers, DelayKeepsTimersRunningAndLastsItsTicks)
{
    int fired = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++fired; });
    ticker.start(5);
    QElapsedTimer clock;
    clock.start();
    Delay(110);  // 2 ticks: 110 to 165 ms
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 105);  // the tick clock and the elapsed timer round differently
    EXPECT_LT(elapsed, 10 * 165);
    // A wait that only slept would let the ticker fire once, after it; about
    // twenty times is usual, and two prove the queue ran during the wait.
    EXPECT_GE(fired, 2);
}

TEST(Timers, DelayOnAThreadWithoutEventLoopSleeps)
{
    qint64 elapsed = -1;
    std::thread worker([&] {
        QElapsedTimer clock;
        clock.start();
        Delay(60);  // 1 tick: 55 to 110 ms
        elapsed = clock.elapsed();
    });
    worker.join();
    EXPECT_GE(elapsed, 50);
    EXPECT_LT(elapsed, 10 * 110);
}

TEST(Timers, RealClockIsMonotonic)
{
    const quint32 first = TickClockMs();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3) {
    }
    const quint32 second = TickClockMs();
    EXPECT_GE(quint32(second - first), 2u);
    EXPECT_LT(quint32(second - first), 1000u);
}
