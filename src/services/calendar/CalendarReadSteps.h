#pragma once
// The calendar's and the to-do list's steps of "Read all data", with their
// progress texts. On phones with the newer calendar commands the calendar
// instance holds every entry the phone lists, to-dos and reminders too (the
// to-do instance speaks only the older commands): the calendar step reads
// them all, as the calendar window's Read does, and the to-do step is left
// to the phones that keep a to-do list of their own. The program registers
// the steps at start; tests do too. Registering again changes nothing.

void RegisterCalendarReadSteps();
