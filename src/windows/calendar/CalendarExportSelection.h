#pragma once
// What "Export selected" hands the report module: the window's phone and
// the entries of the selected list rows that pass the entry filter; one
// selected row is exported alone (unlike the other reports, which then take
// the whole list).

#include "windows/calendar/Calendar.h"

#include <QSet>

// The entries of the selected rows, found from the selection's ranges.
QSet<const T7650CalendarBasicEntry *> SelectedListEntries(const TCalendarForm &form);

// The phone, the form's report sections and AcceptSelectedEntry as the
// entry test, taken as the run starts.
TCalendarReportSetup GetExportSelectionSource(const TCalendarForm &form);
