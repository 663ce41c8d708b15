#pragma once
// The calendar's and the to-do list's steps of "Read all data", with their
// progress texts. On phones with the newer calendar commands the to-dos are
// entries of the calendar instance (the to-do instance speaks only the older
// commands), so the to-do step reads them there and saves the calendar's
// cache. The program registers the steps at start; tests do too.
// Registering again changes nothing.

void RegisterCalendarReadSteps();
