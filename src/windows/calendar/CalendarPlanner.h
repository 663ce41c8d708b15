#pragma once
// Filling the planner and the month calendar's marks from a calendar: one
// item per entry on its start day (the entry's own, linked to it) and a
// copy on every other shown day a repeating entry falls on; the marks are
// the days of a month on which an entry passing the entry filter falls
// (the location filter hides items, never marks).

#include "link/core/DateTimeValue.h"
#include "windows/calendar/CalendarClasses.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSet>

class T7650CalendarBasicEntry;
class TDatesIndex;
class TDayPlanner;
class TSymbianCalendar;

struct TPlannerFillSettings
{
    int EntryFilter = 10;
    int FilterLocation = 3;
    QColor OutdatedColor = QColor(Qt::lightGray);
};

// The items' pictures by kind, drawn once per fill: drawing them for each
// of thousands of items made a month's fill take half a second.
class TPlannerPictures
{
public:
    QIcon Of(int kind);

private:
    QHash<int, QIcon> Drawn;
};

// Adds the entry's item on `date` (0: the entry's start) when a column shows
// that day; a base item (not a copy) is linked from the entry. Anniversaries
// kept with the year 2100 take the year of the first column. The item's
// index, -1 for none.
int AddPlannerItem(TDayPlanner &planner, const TPlannerColumns &columns, T7650CalendarBasicEntry &entry,
                   bool copy, TDateTime date, const QColor &outdatedColor,
                   TPlannerPictures *pictures = nullptr);

// Removes the items and adds those of every entry passing both filters.
void FillPlanner(TDayPlanner &planner, const TPlannerColumns &columns, TSymbianCalendar *calendar,
                 const TPlannerFillSettings &settings);

// The days of the month on which some entry passing the entry filter falls;
// `index` keeps them as the window's dates index.
QSet<QDate> MarkedDaysOfMonth(TSymbianCalendar *calendar, int entryFilter, int year, int month,
                              TDatesIndex *index = nullptr);

// The hint over an entry's item: its start and its text.
QString PlannerItemHint(T7650CalendarBasicEntry &entry);

// The details panel's texts of an entry.
QString PlannerDateTimeText(T7650CalendarBasicEntry &entry);
QString PlannerAlarmText(T7650CalendarBasicEntry &entry);
