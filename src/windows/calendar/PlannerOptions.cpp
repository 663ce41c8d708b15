/*
 * Turns the calendar options into the planner's rows and colours. Active times arrive as half-hour
 * counts and are scaled to rows of `unit` minutes.
 */
#include "windows/calendar/PlannerOptions.h"

#include "options/OptionsModel.h"

#include <cmath>

namespace {
// Halves go to the even neighbour (17 half hours at 60 minutes is row 8),
// as the planner's rows have always been placed.
int RoundHalfEven(double value)
{
    // An exact half goes to the even row: 19 half hours at 60 minutes are 9.5 and become 10.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return int(floor) + 1;
    if (diff < 0.5)
        return int(floor);
    return std::fmod(floor, 2.0) == 0 ? int(floor) : int(floor) + 1;
}
} // namespace

TPlannerRanges PlannerRangesOf(const TCalendarShown &options, int unit)
{
    TPlannerRanges r;
    // A unit of zero or less falls back to 30, which also protects the divisions below.
    r.Unit = unit > 0 ? unit : 30;
    switch (options.HourType) {
    case 1:
        r.HourType = TPlannerHourType::Hours24;
        break;
    case 2:
        r.HourType = TPlannerHourType::AmPmOnce;
        break;
    default:
        r.HourType = TPlannerHourType::Hours12;
        break;
    }
    // Rows per half hour: 2 at 15 minutes, so a start at 17 becomes row 34.
    const double k = 30.0 / r.Unit;
    r.ActiveColor = options.ActiveTimeColor;
    r.ActiveStart = RoundHalfEven(k * options.ActiveTimeStartsOn);
    r.ActiveEnd = RoundHalfEven(k * options.ActiveTimeEndsOn);
    if (options.ShowOnlyActiveTime) {
        r.NonActiveColor = r.ActiveColor;
        r.DisplayStart = r.ActiveStart;
        r.DisplayEnd = r.ActiveEnd;
    } else {
        r.NonActiveColor = options.NonActiveTimeColor;
        r.DisplayStart = 0;
        r.DisplayEnd = RoundHalfEven(48.0 * 30.0 / r.Unit);
    }
    return r;
}
