#pragma once
// TCalendarWindowEvents: the program's answer to every change of a calendar
// and its entries, wherever the change comes from (a read from the phone,
// an editor, a file, an import). The calendar window's list follows the
// change while the window is the active section window and shows that
// calendar; the phone tree is repainted in every case. A failing step never
// stops the change that fired it.

#include "services/calendar/model/CalendarEvents.h"

class IShellHost;

class TCalendarWindowEvents final : public TCalendarEvents
{
public:
    void CalendarChanged(TSymbianCalendar *sender) override;
    void EntryAdded(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry) override;
    void EntryChanged(T7650CalendarBasicEntry *sender) override;
    void EntryRemoved(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry) override;
    void EntryRestored(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry) override;
    // The list, the planner and the phone tree follow all of them at once.
    void EntriesRemoved(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries) override;
    void EntriesRestored(TSymbianCalendar *sender, const std::vector<T7650CalendarBasicEntry *> &entries) override;
};

// Installs the program-wide instance; the phone tree repainted is the one
// of `host` (the shell the calendar window is made for).
void InstallCalendarWindowEvents(IShellHost *host);
