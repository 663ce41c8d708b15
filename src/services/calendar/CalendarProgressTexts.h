#pragma once
// What the progress window shows of the calendar's and the to-do list's
// reads, writes and deletes.

#include "services/calendar/phone/n7650agn.h"

#include <QString>

class IEntryTexts;

const IEntryTexts &CalendarEntryTexts();
const IEntryTexts &ToDoEntryTexts();

// What the user must hear of the last read or write of a calendar (`toDo`:
// of a to-do list) about the entries whose two copies it kept apart, from
// its report (T7650Calendar::CopiesReport); empty when there is nothing to
// tell.
QString CopiesReportText(const TCopiesReport &report, bool toDo);
// What a to-do write that ended without a failure must tell when it left
// to-dos unwritten (kept beside the phone's changed copy, kept on the
// computer alone, or not looked at): how many were written, deleted and
// not written, then each group with why and what the user can do, its
// to-dos one to an indented line. Empty when every to-do went. (The
// calendar is read from the phone, never written to it.)
QString ToDoWriteOutcomeText(const T7650Calendar::TWriteReport &report, const TCopiesReport &copies);
