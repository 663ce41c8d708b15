/*
 * Catches exceptions that would leave an event handler and turns them into a message, a trace line
 * or a crash report. Each event passes through DeliverGuarded, whose catch block gives the
 * exception to the one handler stored behind Handler(), or to the trace when none takes it. The
 * terminate hook uses the same route before it aborts. EurekaLog1ExceptionNotify acts on the
 * verdict of ClassifyException, using the window's callbacks.
 */
#include "shell/ExceptionNotify.h"

#include "link/core/TraceLog.h"

#include <cstdlib>

namespace {

TExceptionHandler &Handler()
{
    static TExceptionHandler handler;
    return handler;
}

void Hand(const std::exception_ptr &error)
{
    // With no handler set, or with one that throws, control falls through to the trace line, which
    // reports the original error and not the handler's.
    if (Handler()) {
        try {
            Handler()(error);
            return;
        } catch (...) {
            // The handler's own failure must not escape a delivery.
        }
    }
    CallLogger.Log(QStringLiteral("Unhandled exception: ") + ClassifyException(error).Text);
}

} // namespace

bool TProgramApplication::notify(QObject *receiver, QEvent *event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

void SetExceptionHandler(TExceptionHandler handler)
{
    Handler() = std::move(handler);
}

bool DeliverGuarded(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (...) {
        Hand(std::current_exception());
        return false;
    }
}

void InstallTerminateHandler()
{
    std::set_terminate([] {
        // std::terminate can also be called with no exception in flight; then there is nothing to
        // hand over.
        if (const std::exception_ptr error = std::current_exception())
            Hand(error);
        std::abort();
    });
}

void EurekaLog1ExceptionNotify(const std::exception_ptr &error, const TExceptionNotifyHost &host)
{
    const TExceptionVerdict verdict = ClassifyException(error);
    switch (verdict.Handling) {
    case TExceptionHandling::Silent:
        CallLogger.Log("Operation aborted");
        return;
    case TExceptionHandling::ErrorBox:
        CallLogger.Log(QStringLiteral("Error: ") + verdict.Text);
        if (host.ShowError)
            host.ShowError(verdict.Text);
        return;
    case TExceptionHandling::CrashReport:
        break;
    }
    // Traced before the file is saved, so that the saved trace holds this line too.
    CallLogger.Log(QStringLiteral("Crash report: ") + verdict.Text);
    const QStringList lines = host.Environment ? CrashCustomDataLines(host.Environment()) : QStringList();
    const QString logPath = host.LogPath ? host.LogPath() : QString();
    if (!logPath.isEmpty())
        SaveCallLoggerFile(logPath);
    if (host.ShowReport)
        host.ShowReport(verdict.Text, lines, logPath);
}
