/*
 * Decides whether a log event is listed: deleted events are sifted out first, then the one active
 * filter is applied.
 */
#include "windows/calllog/CallLogFilter.h"

#include "services/log/n7650log.h"

// With now at 20 March 15:30, After becomes 6 March 00:00 and Before 20 March 00:00. The switches
// that activate the bounds are left as they are.
void TCallLogFilter::SetDefaultBounds(const QDateTime &now)
{
    const QDate today = now.date();
    After = EncodeDateTime(today.addDays(-14), QTime(0, 0));
    Before = EncodeDateTime(today, QTime(0, 0));
}

bool DateFilterAccepts(const TCallLogFilter &filter, TDateTime time)
{
    if (filter.UseBefore && time > filter.Before)
        return false;
    if (filter.UseAfter && time < filter.After)
        return false;
    return true;
}

bool PassesFilter(const TLogEventRecord &event, const TCallLogFilter &filter, bool showDeleted)
{
    if (event.NotOnPhone && !showDeleted)
        return false;
    switch (filter.FilterBy) {
    case cfDirection:
        return event.GetDirection() == filter.Direction;
    case cfNumbers:
        // Compares whole strings exactly; an empty list lets no event through.
        return filter.Numbers.contains(event.Number);
    case cfKind:
        // The two voice codes are interchangeable: choosing either lists events of both.
        if (filter.Kind == lkVoice || filter.Kind == lkVoiceToo)
            return event.EventType == lkVoice || event.EventType == lkVoiceToo;
        return event.EventType == filter.Kind;
    case cfDateRange:
        return DateFilterAccepts(filter, event.Time);
    default:
        return true;
    }
}
