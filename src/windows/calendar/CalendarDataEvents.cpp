/*
 * Turns change notifications from calendars into updates of the calendar window's list and planner
 * and a repaint of the phone tree. Handlers that touch the window get it from
 * ActiveCalendarWindow, which gives null unless it is the host's active section, and do so inside
 * CalendarEventStep, which logs and swallows exceptions so that later steps still run. Until a
 * host has been installed, the window lookup gives null and the repaint does nothing.
 */
#include "windows/calendar/CalendarDataEvents.h"

#include "link/core/TraceLog.h"
#include "services/calendar/model/CalendarEntry.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarFilters.h"

#include <optional>

namespace {

TCalendarWindowEvents ProgramCalendarEvents;
// Stays empty until a non-null host is installed. Each use asks it for the shell again and tests
// the result for null, so no handler keeps a shell pointer between events.
std::optional<TShellRef> EventsHost;

// The calendar window while it is the active section window.
TCalendarForm *ActiveCalendarWindow()
{
    IShellHost *host = EventsHost ? EventsHost->get() : nullptr;
    if (!CalendarForm || !host || host->ActiveSectionForm() != CalendarForm.data())
        return nullptr;
    return CalendarForm.data();
}

// Runs a step of a handler; what it raises stays here, in the trace.
template <typename Step>
void CalendarEventStep(const char *name, Step step)
{
    try {
        step();
    } catch (...) {
        CallLogger.Log(QByteArray("CalendarEvents.") + name + " - failed");
    }
}

void RepaintPhoneTree()
{
    CalendarEventStep("RepaintPhoneTree", [] {
        if (IShellHost *host = EventsHost ? EventsHost->get() : nullptr)
            host->Tree().viewport()->update();
    });
}

} // namespace

void InstallCalendarWindowEvents(IShellHost *host)
{
    // A null host leaves an earlier one in place; the event handlers are registered either way.
    if (host)
        EventsHost.emplace(*host);
    SetCalendarEvents(&ProgramCalendarEvents);
}

void TCalendarWindowEvents::CalendarChanged(TSymbianCalendar *)
{
    RepaintPhoneTree();
}

void TCalendarWindowEvents::EntryAdded(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
{
    CalendarEventStep("EntryAdded", [&] {
        TCalendarForm *window = ActiveCalendarWindow();
        if (!window || !sender || !entry || entry->Calendar != sender || window->ShownCalendar() != sender)
            return;
        if (!EntryMatchesFilter(window->EntryFilter(), *entry))
            return;
        window->ListEntryAdded(entry);
        window->RequestPlannerRefresh();
    });
    RepaintPhoneTree();
}

void TCalendarWindowEvents::EntryChanged(T7650CalendarBasicEntry *sender)
{
    CalendarEventStep("EntryChanged", [&] {
        // An entry without a ListNode is passed over, as there is no row to update.
        if (TCalendarForm *window = ActiveCalendarWindow(); window && sender && sender->ListNode)
            window->ListEntryChanged(sender);
    });
    RepaintPhoneTree();
}

void TCalendarWindowEvents::EntryRemoved(TSymbianCalendar *, T7650CalendarBasicEntry *entry)
{
    CalendarEventStep("EntryRemoved", [&] {
        if (TCalendarForm *window = ActiveCalendarWindow(); window && entry)
            window->ListEntryRemoved(entry);
    });
    RepaintPhoneTree();
}

void TCalendarWindowEvents::EntryRestored(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)
{
    // Removing first drops a row listed under the entry's former state; EntryAdded then lists it
    // again only if it passes the window's current filter.
    EntryRemoved(sender, entry);
    EntryAdded(sender, entry);
}

void TCalendarWindowEvents::EntriesRemoved(TSymbianCalendar *, const std::vector<T7650CalendarBasicEntry *> &entries)
{
    CalendarEventStep("EntriesRemoved", [&] {
        if (TCalendarForm *window = ActiveCalendarWindow(); window && !entries.empty())
            window->ListEntriesRemoved(entries);
    });
    RepaintPhoneTree();
}

void TCalendarWindowEvents::EntriesRestored(TSymbianCalendar *sender,
                                            const std::vector<T7650CalendarBasicEntry *> &entries)
{
    // This call also repaints the tree, which is why no repaint follows below: update() merely
    // schedules painting, so the tree is drawn once control is back in the event loop.
    EntriesRemoved(sender, entries);
    CalendarEventStep("EntriesRestored", [&] {
        TCalendarForm *window = ActiveCalendarWindow();
        if (!window || !sender || window->ShownCalendar() != sender)
            return;
        std::vector<T7650CalendarBasicEntry *> listed;
        for (T7650CalendarBasicEntry *entry : entries) {
            if (entry && entry->Calendar == sender && EntryMatchesFilter(window->EntryFilter(), *entry))
                listed.push_back(entry);
        }
        if (listed.empty())
            return;
        window->ListEntriesAdded(listed);
        window->RequestPlannerRefresh();
    });
}
