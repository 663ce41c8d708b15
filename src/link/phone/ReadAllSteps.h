#pragma once
// The steps of "Read all data": each data service's library registers the
// step that reads its section into the phone, and the shell runs the
// registered steps in order. The services sit below the shell, so a step
// reaches the progress and wait windows only through IReadAllProgress,
// which the shell implements once for every step.
//
// Registration happens on the UI thread at start (and in tests), before the
// first read.

#include "link/phone/EntryTexts.h"
#include "link/phone/PhoneProgress.h"

#include <QString>

#include <functional>
#include <map>

class IPhone;
class TPhoneService;

// The order of the sections in the read; a step takes the place of the one
// registered under the same number.
enum : int {
    rasContacts = 1,
    rasCalendar = 2,
    rasToDo = 3,
    rasLog = 4,
    rasApplications = 5,
    rasFolders = 6,
    rasProfiles = 7,
    rasMessages = 8,
};

// What a step may do with the progress window (overall and current line, the
// folder-scan page) and the animated wait window, and the user's stop.
class IReadAllProgress
{
public:
    virtual ~IReadAllProgress();

    // The start, progress, per-entry error and end callbacks of an entry
    // operation, showing `texts` (which outlive the callbacks: each library
    // gives a static one); the end callback leaves its message in
    // LastErrorText.
    virtual TPhoneCallbacks EntryCallbacks(const IEntryTexts &texts) = 0;
    // The message of the last end callback; empty after a success.
    virtual QString LastErrorText() const = 0;

    // The progress window with or without its current line (never the log).
    virtual void ShowProgress(bool showCurrent) = 0;
    // Hides it, unless it is locked.
    virtual void HideProgress() = 0;
    // A locked window stays up when a service hides it at its end.
    virtual void LockProgress(bool locked) = 0;
    // The overall line: `text` (a null text keeps the shown one) over a bar
    // at `position` of `maximum`.
    virtual void SetOverall(const QString &text, int position, int maximum) = 0;
    // Shows or hides the current line.
    virtual void ShowCurrent(bool shown) = 0;
    // The current line: `text` (a null text keeps the shown one) over a bar
    // at `position` of `maximum`.
    virtual void SetCurrent(const QString &text, int position, int maximum) = 0;

    // The folder-scan page with its counters at 0 and its animation running.
    virtual void BeginFolderScan() = 0;
    // A folder scanned: the counters grow by what was found since.
    virtual void ShowFolderScan(const QString &folder, int foldersFound, int filesFound) = 0;
    // Back to the bars, the window hidden.
    virtual void EndFolderScan() = 0;

    // The animated wait window with `text`; `stoppable` shows its Esc hint.
    virtual void ShowWait(const QString &text, bool stoppable) = 0;
    virtual void SetWaitText(const QString &text) = 0;
    virtual void HideWait() = 0;

    // Lets pending events run (the user's keys among them); a window may be
    // gone afterwards, which the other calls allow for.
    virtual void ServeEvents() = 0;
    // Whether the user asked the progress window or the wait window to stop
    // (the latter's request outlives its hiding, until the next ShowWait).
    virtual bool Stopped() = 0;
    // Forgets a stop that ended only one step.
    virtual void ClearStop() = 0;

    // What the user must hear of a step that went well: the entries whose
    // unwritten changes the read kept beside the phone's copy. Told once,
    // after the whole read's outcome, so that no step stops the run for it.
    virtual void Tell(const QString &text) = 0;
};

struct TReadAllStep
{
    // What the read makes of the step's failures.
    enum TErrors {
        // The end callback's LastErrorText: the user's stop ends the read,
        // any other text is collected with ErrorPrefix. A thrown failure
        // ends the read.
        LastError,
        // A thrown failure is collected with ErrorPrefix and the read goes
        // on; the user's stop ends the read.
        CollectFailure,
        // Failures are passed over, and a stop ends only this step.
        IgnoreFailure,
        // A thrown failure is collected with ErrorPrefix and the read goes
        // on; a stop ends only this step.
        CollectFailureOfStep,
    };

    int Step = 0;
    // Left out when the caller skips the extras (log, applications, folders).
    bool Extra = false;
    // The source text of the prefix of the step's errors and the context it
    // is translated in.
    const char *ErrorContext = nullptr;
    const char *ErrorPrefix = nullptr;
    TErrors Errors = LastError;
    // Whether the phone (its services and its model) has the section; empty:
    // always.
    std::function<bool(IPhone *phone)> Applies = {};
    std::function<void(IReadAllProgress &progress, IPhone *phone)> Read = {};
    // The service whose cache keeps what the step read; it is saved when the
    // step ends well, so a later failure does not lose it. Empty: nothing.
    std::function<TPhoneService *(IPhone *phone)> Cache = {};
};

// Takes the step in place of the one of the same number; a step without Read
// removes that number's step.
void RegisterReadAllStep(TReadAllStep step);
// The registered steps by number (a copy: a step may register another).
std::map<int, TReadAllStep> ReadAllSteps();

// The step's error prefix, translated; empty without one.
QString ReadAllErrorPrefix(const TReadAllStep &step);
// Writes the service's cache into the phone's cache folder at once, as the
// phone's own save does. True when there is nothing to write to (the phone
// has no folder yet: its first save writes everything); else false, with the
// reason, when a file could not be written (the old one then stays).
bool SaveReadAllCache(IPhone &phone, TPhoneService &service, QString *error);
