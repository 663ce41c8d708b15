#pragma once
// The calendar model in one include: entries and their classes, repeat
// rules, the calendar's date arithmetic, the calendar itself and the change
// reports to its windows.

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/model/CalendarEvents.h"
#include "services/calendar/model/CalendarRecurrence.h"
