#pragma once
// The calendar window's layout and its own calendar options as kept between
// runs: the section "Calendar" of the options' key, beside the options the
// options window keeps there. Values that are missing take the defaults
// below; values the window cannot use are put back to them.

#include <QString>

namespace Zandrel {
class RegIniFile;
}

struct TCalendarWindowSettings
{
    // Location bits (CalendarFilters.h); a stored 0 would hide everything.
    int FilterLocation = 3;
    // The list's subject, date, alarm and recurrence columns.
    int SubjectWidth = 200;
    int DateWidth = 100;
    int AlarmWidth = 120;
    int RecurrenceWidth = 120;
    int SortColumn = 5;
    // 0 ascending, 1 descending.
    int SortDirection = 0;
    // The page shown (0 list, 1 planner, 2 "Calendar Now"); any other value
    // leaves the designed page.
    int CurrentView = 0;
    // 0 day, 1 work week, 2 week, 3 month.
    int PlannerView = 1;
    bool PlannerViewNote = false;
    // Minutes per planner row, 1 to 70.
    int PlannerScale = 30;
    int CalGroupWidth = 155;
    int ToDoHeight = 200;
    bool ShowPhotos = false;
    bool ShowAdvancedSubject = false;
    int CalendarSummaryDayCount = 5;

    bool operator==(const TCalendarWindowSettings &) const = default;
};

// The stored values, each checked.
TCalendarWindowSettings ReadCalendarWindowSettings(const Zandrel::RegIniFile &ini);
TCalendarWindowSettings ReadCalendarWindowSettings();
void WriteCalendarWindowSettings(Zandrel::RegIniFile &ini, const TCalendarWindowSettings &settings);
// False (with the reason) when the registry file could not be written.
bool SaveCalendarWindowSettings(const TCalendarWindowSettings &settings, QString *error = nullptr);

// The values the program-wide calendar options share with the window.
void PutIntoCalendarOptions(const TCalendarWindowSettings &settings);
