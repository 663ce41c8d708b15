#pragma once
// The planner's rows and colours from the calendar options: the options
// count active time in half hours, the planner in rows of its display unit.
// Rows always count from midnight, so showing only the active hours moves
// the first shown row, never the row numbers.

#include "link/core/Colors.h"

struct TCalendarShown;

enum class TPlannerHourType { Hours12, Hours24, AmPmOnce };

struct TPlannerRanges
{
    int Unit = 30; // minutes per row
    int DisplayStart = 0;
    int DisplayEnd = 47;
    int ActiveStart = 16;
    int ActiveEnd = 42;
    TColor ActiveColor = clInfoBk;
    TColor NonActiveColor = 12639424;
    TPlannerHourType HourType = TPlannerHourType::Hours12;
};

// Half-hour counts scaled to `unit`-minute rows, halves to the even row.
TPlannerRanges PlannerRangesOf(const TCalendarShown &options, int unit);
