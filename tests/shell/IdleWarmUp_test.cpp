// The warm-up of the section windows' first opening: it waits for the event
// loop, runs every step from it and ends; the main window starts it once its
// first showing is done, and it goes with the window.

#include "shell/IdleWarmUp.h"
#include "shell/Main.h"
#include "support/shell/ShellFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Serves the event loop until `done` holds or the ten-fold margin is out.
template <typename Done>
bool ServeWhileWarmingUp(Done done)
{
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TIdleWarmUp *WarmUpOf(const QObject &window)
{
    for (QObject *child : window.children()) {
        if (auto *warmUp = dynamic_cast<TIdleWarmUp *>(child))
            return warmUp;
    }
    return nullptr;
}

TEST(IdleWarmUp, RunsEveryStepFromTheEventLoop)
{
    EXPECT_FALSE(TIdleWarmUp::Steps().empty());
    QObject window;
    const auto *warmUp = new TIdleWarmUp(&window);
    // Nothing runs inside the call that makes it.
    EXPECT_FALSE(warmUp->Done());
    EXPECT_TRUE(ServeWhileWarmingUp([&] { return warmUp->Done(); }));
}

TEST(IdleWarmUp, GoesWithItsWindowMidway)
{
    auto window = std::make_unique<QObject>();
    const QPointer<QObject> warmUp = new TIdleWarmUp(window.get());
    window.reset();
    EXPECT_TRUE(warmUp.isNull());
    // Its timer went with it: the loop runs on without it.
    QCoreApplication::processEvents();
}

TEST(IdleWarmUp, TheMainWindowStartsItOnceWhole)
{
    ClearProgramSettings();
    TFakeShell shell;
    TMainForm form(shell.Services);
    EXPECT_EQ(WarmUpOf(form), nullptr); // not before its first showing
    form.show();
    TIdleWarmUp *warmUp = WarmUpOf(form);
    ASSERT_NE(warmUp, nullptr);
    EXPECT_TRUE(ServeWhileWarmingUp([&] { return warmUp->Done(); }));
    form.close();
}

} // namespace
