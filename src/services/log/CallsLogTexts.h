#pragma once
// The texts the log's window and the reports give to durations and to the
// period the listed events cover.

#include "link/core/DateTimeValue.h"

#include <QString>
#include <QtGlobal>

// "hh:mm:ss", with "N day(s)" in front (and no separator) from a whole day
// on: 75 gives "00:01:15", 90061 "1 day(s)01:01:01".
QString FormatDuration(qint64 seconds);

// The calendar years, months and days from `first` to `last`, each part
// followed by a blank and left out when zero ("1 year(s) 2 day(s) "). A time
// of day past midnight widens the period to the whole day at either end;
// hours, minutes and seconds are counted only for their borrows. Equal dates
// give an empty text.
QString FormatPeriod(TDateTime first, TDateTime last);
