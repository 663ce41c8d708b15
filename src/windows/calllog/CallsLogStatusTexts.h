#pragma once
// The four HTML panels of the call-log window's status bar, from counts the
// window takes of its grid.

#include "link/core/DateTimeValue.h"

#include <QString>
#include <QStringList>

struct TCallsLogCounts
{
    int Rows = 0;
    int Selected = 0;
    // 0-based; -1 without a focused row.
    int Focused = -1;
    qint64 DurationAll = 0;
    qint64 DurationSelected = 0;
    TDateTime PeriodFirst = -1.0;
    TDateTime PeriodLast = -1.0;
};

// Position and counts, listed rows, period, summed duration.
QStringList CallsLogStatusTexts(const TCallsLogCounts &counts);
