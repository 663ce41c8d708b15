#pragma once
// The four callbacks through which a phone operation that walks many items
// (a read or write of the contacts, the calendar, the to-do list, the
// profiles ...) tells the user where it stands, asks what to do about a
// failed item and reports how it ended. Every one names the phone, the
// memory or mode (0 the phone's memory) and the operation kind first, so one
// set of window handlers serves every service. Each may be empty; the
// operation calls only those that are set, through CallHandler.

#include "link/core/TraceLog.h"

#include <QtGlobal>

#include <functional>
#include <utility>

class IPhone;

// The operation a callback reports on.
enum : int { phoneOpRead = 0, phoneOpWrite = 1, phoneOpDelete = 2 };
// What the error callback chooses; the caller presets Retry.
enum : int { phoneChoiceIgnore = 0, phoneChoiceRetry = 1, phoneChoiceAbort = 2 };

// The operation is about to begin; false in `continueOn` (preset true) ends
// it at once.
using TPhoneStartEvent = std::function<void(IPhone *phone, int mode, int kind, bool &continueOn)>;
// One step: `index` counts from 1, `added` the items obtained or written so
// far; true in `cancel` (preset false) ends the operation.
using TPhoneProgressEvent =
    std::function<void(IPhone *phone, int mode, int kind, qint32 total, qint32 index, qint32 added, bool &cancel)>;
// Step `index` failed; `choice` (preset phoneChoiceRetry) says what follows.
using TPhoneErrorEvent = std::function<void(IPhone *phone, int mode, int kind, qint32 index, qint32 &choice)>;
// The operation ended with `result`; negative results are failures that the
// handler turns into messages.
using TPhoneFinishEvent = std::function<void(IPhone *phone, int mode, int kind, qint32 &result)>;

struct TPhoneCallbacks
{
    TPhoneStartEvent OnStart;
    TPhoneProgressEvent OnProgress;
    TPhoneErrorEvent OnError;
    TPhoneFinishEvent OnFinish;
};

// Calls one of the callbacks when it is set. What a handler throws stays
// with it (and in the trace): a window's failure must not end the operation
// half-way, which would leave the phone's database open or the link marked
// busy.
template <typename Handler, typename... Args>
void CallHandler(const Handler &handler, Args &&...args)
{
    if (!handler)
        return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
        CallLogger.Log("A phone operation's progress handler failed");
    }
}
