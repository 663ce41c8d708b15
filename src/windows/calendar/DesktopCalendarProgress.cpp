/*
 * Supplies the callbacks that drive the shell's progress window during an exchange with Microsoft
 * Outlook. The callbacks share one TExchangeRun, which holds the host and the heading of the
 * exchange under way. A start callback stores the heading, locks the program and shows the window;
 * the import and export steps put their counts below that heading, so a start has to come before
 * them. Steps also poll the window's stop and hand the user's answer back through `stop`. An end
 * callback hides the window and unlocks the program.
 */
#include "windows/calendar/DesktopCalendarProgress.h"

#include "link/core/TraceLog.h"
#include "link/phone/ReadAllSteps.h"
#include "shell/ShellHost.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <memory>

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation. Looking up at call time gives the language in use at that moment.
QString ExchangeTr(const char *text)
{
    return QCoreApplication::translate("TCalendarEvents", text);
}

// Puts the numbers in place of the "%d" marks from left to right, so a translation has to keep
// their order: "Exporting entry %d of %d" with {3, 10} becomes "Exporting entry 3 of 10".
QString Filled(const char *text, std::initializer_list<qint32> numbers)
{
    QString result = ExchangeTr(text);
    for (const qint32 number : numbers) {
        // Searching from the start again is enough, since the marks already filled are now digits.
        // Numbers left over when the text has no more marks are dropped.
        const qsizetype at = result.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        result.replace(at, 2, QString::number(number));
    }
    return result;
}

// What one exchange keeps between its callbacks.
struct TExchangeRun
{
    explicit TExchangeRun(IShellHost &host) : Host(host) {}
    TShellRef Host;
    QString Composed;
};

TDesktopCalendarEvent StartWith(const std::shared_ptr<TExchangeRun> &run, const char *text)
{
    // The lambda keeps the bare pointer, so `text` has to outlive the callback; the callers pass
    // string literals.
    return [run, text](TSymbianCalendar *) {
        IShellHost *host = run->Host.get();
        if (!host)
            return;
        // Kept for the import and export steps, which repeat it above their counts.
        run->Composed = ExchangeTr(text);
        host->BeginBusy(false);
        try {
            if (IReadAllProgress *progress = host->ProgressWindow()) {
                // A stop still set from earlier would make the first step ask its question at
                // once.
                progress->ClearStop();
                progress->SetOverall(run->Composed, 0, 1);
                progress->ShowProgress(false);
            }
        } catch (...) {
            CallLogger.Log("CalendarEvents.OutlookStart - failed");
            host->EndBusy();
        }
    };
}

// Shows the step and asks whether to stop once the user pressed stop.
void ExchangeStep(TExchangeRun &run, const QString &text, int position, int maximum, bool &stop)
{
    // Set before the early returns, so without a host or a window the exchange simply goes on.
    stop = false;
    IShellHost *host = run.Host.get();
    IReadAllProgress *progress = host ? host->ProgressWindow() : nullptr;
    if (!progress)
        return;
    progress->SetOverall(text, position, maximum);
    // The exchange runs in the user interface's thread: a click on stop is delivered only here, so
    // this has to come before Stopped() is read.
    QCoreApplication::processEvents();
    if (!progress->Stopped())
        return;
    stop = host->ShowMessageBox(QMessageBox::Question,
                                ExchangeTr(QT_TRANSLATE_NOOP("TCalendarEvents", "Do you want to stop the operation?")),
                                QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
    // Answered No: the exchange goes on, and asks again only after the
    // next press of stop.
    if (!stop)
        progress->ClearStop();
}

TDesktopCalendarEvent EndOf(const std::shared_ptr<TExchangeRun> &run)
{
    return [run](TSymbianCalendar *) {
        IShellHost *host = run->Host.get();
        if (!host)
            return;
        try {
            if (IReadAllProgress *progress = host->ProgressWindow())
                progress->HideProgress();
        } catch (...) {
            CallLogger.Log("CalendarEvents.OutlookEnd - failed");
        }
        // Outside the try block, so that the program is unlocked even when hiding the window
        // throws.
        host->EndBusy();
    };
}

} // namespace

TDesktopCalendarCallbacks DesktopCalendarCallbacks(IShellHost &host)
{
    // Each callback holds a share of the run, which therefore lives as long as the last of them.
    auto run = std::make_shared<TExchangeRun>(host);
    TDesktopCalendarCallbacks c;
    c.ImportDefaultStart = StartWith(
        run, QT_TRANSLATE_NOOP("TCalendarEvents", "Importing default Calendar events from Microsoft Outlook..."));
    c.ImportCustomStart = StartWith(
        run, QT_TRANSLATE_NOOP("TCalendarEvents", "Importing custom Calendar events from Microsoft Outlook..."));
    c.ImportSelectedStart =
        StartWith(run, QT_TRANSLATE_NOOP("TCalendarEvents", "Importing selected entries from Microsoft Outlook..."));
    c.ExportStart =
        StartWith(run, QT_TRANSLATE_NOOP("TCalendarEvents", "Exporting events to Microsoft Outlook (default folder)..."));
    c.ImportProgress = [run](qint32 total, qint32 index, qint32 done, bool &stop) {
        index = std::max(0, index);
        // A total of -1 is shown as one more than the index: index 4 gives "Processing entry 4
        // from 5". The index is clamped first, so the total comes out as at least 1.
        if (total == -1)
            total = index + 1;
        ExchangeStep(*run,
                     run->Composed + QStringLiteral("\r\n")
                         + Filled(QT_TRANSLATE_NOOP("TCalendarEvents", "Processing entry %d from %d. Added: %d"),
                                  {index, total, done}),
                     index, total, stop);
    };
    // Works like the import step, but its text has no place for `done`, and any negative total
    // becomes 1.
    c.ExportProgress = [run](qint32 total, qint32 index, qint32 done, bool &stop) {
        (void)done;
        index = std::max(0, index);
        if (total < 0)
            total = 1;
        ExchangeStep(*run,
                     run->Composed + QStringLiteral("\r\n")
                         + Filled(QT_TRANSLATE_NOOP("TCalendarEvents", "Exporting entry %d of %d"), {index, total}),
                     index, total, stop);
    };
    // Brings its own heading and leaves Composed alone, so an import or export step that follows
    // still shows the heading of its start. The numbers are passed on unclamped.
    c.UpdateProgress = [run](qint32 total, qint32 index, qint32 done, bool &stop) {
        ExchangeStep(*run,
                     ExchangeTr(QT_TRANSLATE_NOOP("TCalendarEvents", "Searching Microsoft Outlook events to update..."))
                         + QStringLiteral("\r\n")
                         + Filled(QT_TRANSLATE_NOOP("TCalendarEvents", "Inspecting events %d of %d. Updated: %d"),
                                  {index, total, done}),
                     index, total, stop);
    };
    c.ImportEnd = EndOf(run);
    c.ExportEnd = EndOf(run);
    return c;
}
