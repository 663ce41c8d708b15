#pragma once
// What the progress window shows of the calendar's and the to-do list's
// reads, writes and deletes.

class IEntryTexts;

const IEntryTexts &CalendarEntryTexts();
const IEntryTexts &ToDoEntryTexts();
