// The appointment objects of the calendar exchange: date and time parts,
// the alarm offset, and copying an event for the import callback.

#include "exchange/notes/LotusTypes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

QDateTime LotusDatePart(const QDateTime &value)
{
    return value.isValid() ? QDateTime(value.date(), QTime(0, 0)) : QDateTime();
}

QDateTime LotusTimePart(const QDateTime &value)
{
    // The shared placeholder date lets two values be compared by clock time alone: 09:30 on
    // different days gives equal results.
    return value.isValid() ? QDateTime(LotusNoDate, value.time()) : QDateTime();
}

QDateTime LotusDateWithTime(const QDateTime &date, const QDateTime &time)
{
    if (!date.isValid())
        return {};
    return QDateTime(date.date(), time.isValid() ? time.time() : QTime(0, 0));
}

QDateTime TLotusEvent::GetAlarmDateTime() const
{
    // The offset is signed: -15 on a 10:00 start gives 09:45. Widening before the multiplication
    // keeps large offsets from overflowing 32 bits.
    return Start.addSecs(qint64(AlarmOffset) * 60);
}

void TLotusEvent::CopyTo(TCustomLotusEvent &target, bool withDates) const
{
    target.EventType = EventType;
    target.UNID = UNID;
    target.Start = Start;
    target.End = End;
    target.StartTime = StartTime;
    target.EndTime = EndTime;
    target.AlarmOffset = AlarmOffset;
    target.Alarm = Alarm;
    target.AlarmSound = AlarmSound;
    target.RepeatRule = RepeatRule;
    target.Location = Location;
    target.Subject = Subject;
    target.Body = Body;
    // Clearing matters when the target is reused, or its earlier dates would remain.
    if (withDates)
        target.Dates = Dates;
    else
        target.Dates.clear();
}

void TExportLotusEvent::SetStartEnd(const LotusDateRange &range)
{
    // Start itself is not touched, and the offset takes its day from there, so Start has to be set
    // before this call or SetEntryDate.
    StartTime = range.Start;
    EndTime = range.End;
    ComputeAlarmOffset();
}

void TExportLotusEvent::SetEntryDate(const QDateTime &alarm)
{
    AlarmDateTime = alarm;
    ComputeAlarmOffset();
}

void TExportLotusEvent::ComputeAlarmOffset()
{
    const QDateTime base = LotusDateWithTime(Start, StartTime);
    if (!base.isValid() || !AlarmDateTime.isValid()) {
        AlarmOffset = 0;
        return;
    }
    // Whole minutes; seconds are dropped on the way toward the start.
    const qint64 minutes = std::llabs(base.secsTo(AlarmDateTime)) / 60;
    // The cap comes before the narrowing cast, and its negative fits as well. An alarm at 09:44:30
    // for 10:00 is 930 seconds away, 15 whole minutes, stored as -15.
    const qint64 bounded = std::min<qint64>(minutes, std::numeric_limits<qint32>::max());
    AlarmOffset = qint32(AlarmDateTime < base ? -bounded : bounded);
}
