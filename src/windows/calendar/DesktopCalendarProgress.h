#pragma once
// What the user sees while the calendar window exchanges entries with the
// desktop calendar: the shared progress window with the exchange's texts,
// the program locked meanwhile, and the question whether to stop once the
// user has pressed the window's stop.

#include "services/calendar/exchange/DesktopCalendarExchange.h"

class IShellHost;

struct TDesktopCalendarCallbacks
{
    // The three imports (default folder, custom folder, selected entries)
    // and the export begin.
    TDesktopCalendarEvent ImportDefaultStart;
    TDesktopCalendarEvent ImportCustomStart;
    TDesktopCalendarEvent ImportSelectedStart;
    TDesktopCalendarEvent ExportStart;
    // One step each; `cancel` becomes the user's Yes to the stop question.
    TDesktopCalendarProgress ImportProgress;
    TDesktopCalendarProgress ExportProgress;
    TDesktopCalendarProgress UpdateProgress;
    TDesktopCalendarEvent ImportEnd;
    TDesktopCalendarEvent ExportEnd;
};

// Callbacks over the host's progress window; without one they only lock and
// unlock the program.
TDesktopCalendarCallbacks DesktopCalendarCallbacks(IShellHost &host);
