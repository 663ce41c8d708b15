#pragma once
// The calendar editors of both phone families put into the dispatch's
// table of editor factories (EntryDispatch.h).

void RegisterCalendarEditors();
