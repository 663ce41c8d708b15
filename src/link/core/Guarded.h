#pragma once
// A step whose failure must not stop its caller (a listener, a clean-up, a
// best-effort refresh): the failure is swallowed but leaves a line in the
// trace, so that no failure vanishes without a trace.

#include "link/core/TraceLog.h"
#include "platform/Exception.h"

#include <QLatin1String>
#include <QString>

#include <utility>

// Traces the exception being handled as "Exception - <what>: <message>";
// "Exception - <what>" when a standard one carries no message, and
// "Exception - <what>: Unknown exception" for one of no standard kind,
// which says nothing of itself. For a catch block.
inline void TraceCaughtException(const char *what)
{
    QString message;
    try {
        throw;
    } catch (const std::exception &) {
        message = Zandrel::CurrentExceptionMessage();
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    if (message.isEmpty())
        CallLogger.Log(QStringLiteral("Exception - %1").arg(QLatin1String(what)));
    else
        CallLogger.Log(QStringLiteral("Exception - %1: %2").arg(QLatin1String(what), message));
}

// Runs `step`; any exception it raises is traced under `what` and swallowed.
// True when the step ran to its end.
template <typename Step>
bool Guarded(const char *what, Step &&step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        TraceCaughtException(what);
        return false;
    }
}
