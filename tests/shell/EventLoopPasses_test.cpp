// Work in slices runs one slice a pass of the event loop, also while other
// work in slices (zero-interval timers among it) shares the loop, so that the
// loop serves input and painting between any two slices of it.

#include "shell/EventLoopPasses.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Passes = 20;

TEST(EventLoopPasses, RunOncePerPassBesideOtherIdleWork)
{
    int ours = 0, others = 0, timed = 0;
    TEventLoopPasses passes([&] { ++ours; });
    TEventLoopPasses otherPasses([&] { ++others; });
    // Idle work as a zero-interval timer does it: due again as soon as it
    // has run.
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timed; });
    timer.start();
    QTimer otherTimer;
    otherTimer.setInterval(0);
    QObject::connect(&otherTimer, &QTimer::timeout, [] {});
    otherTimer.start();
    passes.Start();
    otherPasses.Start();
    EXPECT_EQ(ours, 0); // not inside the call that starts them
    for (int pass = 1; pass <= Passes; ++pass) {
        QCoreApplication::processEvents();
        ASSERT_EQ(ours, pass);
        ASSERT_EQ(others, pass);
    }
    EXPECT_GT(timed, 0);
}

TEST(EventLoopPasses, StopEndsThemAndStartGoesOn)
{
    int steps = 0;
    TEventLoopPasses passes([&] { ++steps; });
    passes.Start();
    passes.Start(); // still one step a pass
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);
    passes.Stop();
    EXPECT_FALSE(passes.Active());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);
    passes.Start();
    EXPECT_TRUE(passes.Active());
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 2);
}

TEST(EventLoopPasses, AStepMayStopThem)
{
    int steps = 0;
    std::unique_ptr<TEventLoopPasses> passes;
    passes = std::make_unique<TEventLoopPasses>([&] {
        if (++steps == 3)
            passes->Stop();
    });
    passes->Start();
    for (int pass = 0; pass < 6; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(passes->Active());
}

TEST(EventLoopPasses, NoStepAfterTheyAreGone)
{
    int steps = 0;
    auto passes = std::make_unique<TEventLoopPasses>([&] { ++steps; });
    passes->Start();
    passes.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 0);
}

} // namespace
