#pragma once
// Checking that something did not happen: rather than waiting a while, a
// test posts a call of its own to the thread's event queue and serves the
// queue until that call has run. Every event posted before it, a call some
// handler or thread queued among them, has then been delivered.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>

// False when the posted call had not run within `timeoutMs`; it runs in the
// first pass of a served queue, so the bound is only there to end a test
// that hangs.
inline bool ServePostedEvents(int timeoutMs = 30000)
{
    // The call goes with its context when the queue was not served in time.
    QObject context;
    bool served = false;
    QMetaObject::invokeMethod(&context, [&served] { served = true; }, Qt::QueuedConnection);
    const QDeadlineTimer deadline(timeoutMs);
    while (!served && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return served;
}
