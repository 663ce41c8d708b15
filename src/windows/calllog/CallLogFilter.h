#pragma once
// Which of the log's events the call-log window lists: the one active filter
// (by direction, by numbers, by kind or by date range) and the switch that
// lets events gone from the phone through.

#include "link/core/DateTimeValue.h"

#include <QDateTime>
#include <QStringList>
#include <QtGlobal>

class TLogEventRecord;

// The filters FilterBy chooses.
enum : quint8 { cfNoFilter = 0, cfDirection = 1, cfNumbers = 2, cfKind = 3, cfDateRange = 4 };

// Event kinds the window names (the log's codes).
enum : quint8 {
    lkUnknown = 0,
    lkVoice = 1,
    lkCSD = 2,
    lkFax = 3,
    lkWiFi = 4,
    lkSMS = 5,
    lkGPRS = 8,
    // Counts as voice in the kind filter.
    lkVoiceToo = 9,
};

struct TCallLogFilter
{
    quint8 FilterBy = cfNoFilter;
    // A GetDirection code.
    quint8 Direction = 0;
    // The chosen numbers, as the events carry them.
    QStringList Numbers;
    quint8 Kind = 0;
    bool UseBefore = false;
    bool UseAfter = false;
    // Both bounds are inclusive.
    TDateTime After = 0;
    TDateTime Before = 0;

    // The bounds a new window starts with: midnight 14 days before `now`
    // and midnight of `now`'s day.
    void SetDefaultBounds(const QDateTime &now);
};

bool DateFilterAccepts(const TCallLogFilter &filter, TDateTime time);
// Only the fields of the active filter are looked at; an event gone from
// the phone passes only while they are shown.
bool PassesFilter(const TLogEventRecord &event, const TCallLogFilter &filter, bool showDeleted);
