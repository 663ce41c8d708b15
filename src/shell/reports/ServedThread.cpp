/*
 * Both functions block their caller in waits of 10 ms with event processing in between; RunServed
 * makes the thread and leaves the waiting to WaitServed.
 */
#include "shell/reports/ServedThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <exception>
#include <memory>

namespace {

// How long the UI thread waits before it serves its queue again, in ms.
constexpr int ServedWaitSlice = 10;

} // namespace

void WaitServed(QThread &thread)
{
    while (!thread.wait(QDeadlineTimer(ServedWaitSlice)))
        QCoreApplication::processEvents();
}

void RunServed(const std::function<void()> &work)
{
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            // An exception must not leave the thread's function; it is kept here and read only
            // after the thread has ended.
            failure = std::current_exception();
        }
    }));
    thread->setObjectName(QStringLiteral("Report output"));
    thread->start();
    WaitServed(*thread);
    if (failure)
        std::rethrow_exception(failure);
}
