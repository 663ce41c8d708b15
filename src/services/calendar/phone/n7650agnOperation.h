#pragma once
// What the calendar service's operations share inside the library: the
// bracket of one read or write (busy check, start, finish, Busy held for its
// run) and the choices asked of the window's callbacks. Not for use outside
// the service.

#include "link/transport/BasicReader.h"
#include "services/calendar/phone/n7650agn.h"

#include <optional>

// True when the user cancelled.
bool CalendarProgress(const T7650Calendar &calendar, const TPhoneCallbacks &callbacks, quint8 mode, int kind,
                      qint32 total, qint32 index, qint32 added);
// The user's choice for a failed step; abandon without an error callback
// or once the link is gone (a retry could never succeed).
qint32 CalendarErrorChoice(const T7650Calendar &calendar, const TPhoneCallbacks &callbacks, quint8 mode, int kind,
                           qint32 index);

class T7650Calendar::TOperation
{
public:
    TOperation(T7650Calendar &calendar, quint8 mode, int kind, const TPhoneCallbacks &callbacks)
        : Calendar(calendar), Mode(mode), Kind(kind), Callbacks(callbacks)
    {
    }
    TOperation(const TOperation &) = delete;
    TOperation &operator=(const TOperation &) = delete;

    // Waits for (or, without `wait`, refuses) a busy link, asks the start
    // callback and takes Busy. False with the result to end with: the busy
    // refusal has told the finish callback, a declined start has not.
    bool Begin(bool wait, qint32 &result)
    {
        result = clNotStarted;
        TBasicReader *link = Calendar.Transport();
        if (!Calendar.LinkAlive())
            return false;
        if (link->Busy && wait)
            link->WaitWhileBusy(5000);
        if (!Calendar.LinkAlive())
            return false;
        if (link->Busy) {
            result = clCheckingConnection;
            Finish(result);
            return false;
        }
        bool continueOn = true;
        CallHandler(Callbacks.OnStart, Calendar.Phone(), int(Mode), Kind, continueOn);
        if (!continueOn || !Calendar.LinkAlive())
            return false;
        Calendar.Channel.ResetLinkLost();
        Busy.emplace(link);
        return true;
    }

    void EndBusy() { Busy.reset(); }

    void Finish(qint32 &result)
    {
        CallHandler(Callbacks.OnFinish, Calendar.Phone(), int(Mode), Kind, result);
    }

private:
    T7650Calendar &Calendar;
    quint8 Mode;
    int Kind;
    const TPhoneCallbacks &Callbacks;
    std::optional<TBusyGuard> Busy;
};
