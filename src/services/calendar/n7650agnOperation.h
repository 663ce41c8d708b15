#pragma once
// What the calendar service's operations share inside the library: the
// bracket of one read or write (busy check, start, finish, Busy held for its
// run) and the choices asked of the window's callbacks. Not for use outside
// the service.

#include "link/transport/BasicReader.h"
#include "services/calendar/n7650agn.h"

#include <optional>
#include <unordered_map>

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

// A read marks the entries of its types that carry a phone identity unseen
// (Storage 1) before it starts; an entry the user made and never wrote is
// none of the phone's business and is not marked. Each entry's Storage and
// change mark before the read are kept, so that an entry the read settled
// or passed over, and every entry a read that ends early did not reach,
// gets exactly its own back: not read means not known to be gone from the
// phone, and a read is no edit of the user's.
class TCalendarReadMarks
{
public:
    void Mark(TSymbianCalendar &calendar, TCalendarTypes types)
    {
        for (int i = 0; i < calendar.GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar.GetEntry(i);
            if (!InTypes(types, entry->GetEntryType()) || !entry->HasPhoneIdentity())
                continue;
            Before.emplace(entry, TMarks{entry->GetStorage(), entry->GetChanged()});
            entry->MoveStorage(1);
        }
    }
    // The entry at `index` (none when negative) was read or passed over:
    // it gets its own marks back and is no longer unseen.
    void Unmark(TSymbianCalendar &calendar, int index)
    {
        if (index < 0)
            return;
        T7650CalendarBasicEntry *entry = calendar.GetEntry(index);
        Put(entry);
        Before.erase(entry);
    }
    // The marked entries the read has not met, with their own marks back,
    // in the container's order.
    QList<T7650CalendarBasicEntry *> TakeUnseen(const TSymbianCalendar &calendar)
    {
        QList<T7650CalendarBasicEntry *> unseen;
        for (int i = 0; i < calendar.GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar.GetEntry(i);
            if (Before.count(entry)) {
                Put(entry);
                unseen.append(entry);
            }
        }
        Before.clear();
        return unseen;
    }
    // After a read that ended early: the entries not met get their own
    // marks back.
    void Restore(const TSymbianCalendar &calendar) { (void)TakeUnseen(calendar); }

private:
    struct TMarks
    {
        quint8 Storage;
        bool Changed;
    };
    void Put(T7650CalendarBasicEntry *entry)
    {
        const auto found = Before.find(entry);
        if (found == Before.end())
            return;
        entry->MoveStorage(found->second.Storage);
        if (entry->GetChanged() != found->second.Changed)
            entry->SetChanged(found->second.Changed);
    }

    std::unordered_map<T7650CalendarBasicEntry *, TMarks> Before;
};
