#pragma once
// What the progress window shows of the calendar's and the to-do list's
// reads, writes and deletes.

#include "services/calendar/n7650agn.h"

#include <QList>
#include <QString>

class IEntryTexts;

const IEntryTexts &CalendarEntryTexts();
const IEntryTexts &ToDoEntryTexts();

// What the user must hear of the last read or write of a calendar (`toDo`:
// of a to-do list) about the entries whose two copies it kept apart; empty
// when there is nothing to tell.
QString CopyNoticesText(const QList<T7650Calendar::TCopyNotice> &notices, bool toDo);
