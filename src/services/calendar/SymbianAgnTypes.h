#pragma once
// The calendar model in one include: entries and their classes, repeat
// rules, the calendar's date arithmetic, the calendar itself and the change
// reports to its windows.

#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarDates.h"
#include "services/calendar/CalendarEntry.h"
#include "services/calendar/CalendarEntryKinds.h"
#include "services/calendar/CalendarEvents.h"
#include "services/calendar/CalendarRecurrence.h"
