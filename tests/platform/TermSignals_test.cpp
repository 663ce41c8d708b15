/*
 * Raises real signals in the test process and checks that a watcher passes them on as Qt signals
 * once events are processed, whether it existed beforehand or was created while one was held.
 * Handlers belong to the whole process, so each watcher's lifetime decides what a raise does.
 */
#include "platform/TermSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <csignal>

TEST(TermSignals, SigtermAndSigintArriveAsSignalsOnTheEventLoop)
{
    // Outlives the watcher, whose connected lambda appends to it by reference.
    QList<int> received;
    {
        Zandrel::TTermSignals watcher;
        QObject::connect(&watcher, &Zandrel::TTermSignals::TerminationRequested,
                         [&](int number) { received.append(number); });
        ::raise(SIGTERM);
        ::raise(SIGINT);
        EXPECT_TRUE(received.isEmpty()); // not inside the handler
        const QDeadlineTimer deadline(5000);
        // processEvents does not wait for events, so this polls; a lost signal fails the
        // comparison below after five seconds instead of hanging.
        while (received.size() < 2 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT}));
        EXPECT_EQ(watcher.Count(), 2);

        // Only one watcher owns the handlers.
        Zandrel::TTermSignals second;
        ::raise(SIGTERM);
        const QDeadlineTimer again(5000);
        // Two numbers are already in the list, so a third one came through the first watcher.
        while (received.size() < 3 && !again.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(second.Count(), 0);
    }
    // Back to the defaults afterwards.
    struct sigaction current = {};
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(TermSignals, ARequestHeldDuringStartUpArrivesOnceTheWatcherExists)
{
    Zandrel::TTermSignals::HoldUntilWatched();
    ::raise(SIGTERM); // held: the test program goes on
    sigset_t pending;
    sigpending(&pending);
    // Pending means blocked and kept, not discarded.
    EXPECT_EQ(sigismember(&pending, SIGTERM), 1);

    Zandrel::TTermSignals watcher;
    QList<int> received;
    QObject::connect(&watcher, &Zandrel::TTermSignals::TerminationRequested,
                     [&](int number) { received.append(number); });
    const QDeadlineTimer deadline(5000);
    while (received.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, QList<int>{SIGTERM});
    // The set is a snapshot and must be fetched again.
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGTERM), 0);
}
