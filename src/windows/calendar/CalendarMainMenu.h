#pragma once
// The calendar section as the shell knows it: the names the section switch
// traces it by, the view line of a node, and the main menu's Calendar menu
// with its rules (by the phone's calendar family, and by the calendar
// window's own commands while it shows). Registered with the window
// (RegisterCalendarWindow).

#include "shell/SectionRegistry.h"

class IPhone;

// Which add items the Calendar menu shows for a phone: every phone with the
// newer calendar commands shows Meeting, Memo, Anniversary and Task here,
// the others those of their family.
QList<QByteArray> CalendarMenuAddItems(int model);

// The calendar section.
TSectionRegistration CalendarSectionRegistration();
