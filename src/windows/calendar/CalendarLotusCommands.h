#pragma once
// The calendar window's Notes commands: the import of every appointment or
// of the next month's, and the export, run through TCalendarLotusExchange
// with the window, its host's progress window and messages as the context.

class TCalendarForm;

// Every appointment (`nextMonth` false) or those of the next month.
void CalendarLotusImportExecute(TCalendarForm &form, bool nextMonth);
void CalendarLotusExportExecute(TCalendarForm &form);
