#pragma once
// Serving the event queue of a widget test until something holds: windows
// activate, editors open and close, timers fire only while the queue runs.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Serves the queue until `done` holds; false when `milliseconds` pass first.
inline bool ServeEventsUntil(const std::function<bool()> &done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}
