/*
 * Brings an old calendar file into a phone's calendar in two stages. The first checks the header
 * and decodes the records into plain TZDL2Event values, touching no calendar. The second picks an
 * entry kind for the event, fills a new entry and hands it to the calendar. The loading methods
 * read the complete list before they add the first entry, so a file that fails to read adds
 * nothing. An EStreamError thrown inside a record becomes a false result in ReadCalendarFileEvent.
 */
#include "services/calendar/files/CalendarFile.h"

#include "link/core/StrmPrcs.h"
#include "platform/DesktopFileReads.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarKeyIndex.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTime>

#include <bit>
#include <cstring>

namespace {

TDateTime ReadDate(QIODevice *stream)
{
    // The eight bytes are reinterpreted as a double, not converted: the integer 0x3FF0000000000000
    // becomes 1.0, which is 31 December 1899.
    return std::bit_cast<double>(StreamReadInt64(stream));
}

// Anniversaries and yearly events were kept in the year 2020 for "no year";
// they belong to every year up to the last the phones take.
void MoveYearlyDates(TZDL2Event &record)
{
    if (!IsDateValue(record.StartDate) || !IsDateValue(record.EndDate))
        return;
    const QDate startDay = DatePart(record.StartDate);
    const QTime startTime = TimePart(record.StartDate);
    const QDate end = DatePart(record.EndDate);
    // The start's year decides for both dates: a start in 2020 moves start and end to the last
    // year, one in 1985 stays in 1985.
    const int year = startDay.year() == 2020 ? kCalendarMaxYear : startDay.year();
    // 29 February has no place in 2100.
    const auto dayIn = [year](const QDate &date) {
        // 29 February 2020 moved to 2100 becomes 28 February, since min(29, 28) is 28; an
        // unclamped day would make an invalid QDate.
        return QDate(year, date.month(), std::min(date.day(), DaysInMonthOfYear(year, date.month())));
    };
    const QTime time(startTime.hour(), startTime.minute());
    record.StartDate = EncodeDateTime(dayIn(startDay), time);
    // The start keeps its hour and minute, while the end is set to midnight of its day.
    record.EndDate = EncodeDateTime(dayIn(end), QTime(0, 0));
}

// The order of the reads is the file's layout. Unused fields must be read too, because the next
// value begins where the last one ended. Missing data shows as an exception, not in the result.
bool ReadEventFields(QIODevice *stream, bool version2, TZDL2Event &record)
{
    record.Kind = StreamReadByte(stream);
    record.Text1 = StreamReadWideString(stream);
    record.Text2 = StreamReadWideString(stream);
    record.Text3 = StreamReadWideString(stream);
    record.StartDate = TruncateToMinute(ReadDate(stream));
    record.EndDate = TruncateToMinute(ReadDate(stream));
    if (record.Kind == 2 || record.Kind == 3)
        MoveYearlyDates(record);
    record.HasAlarm = StreamReadByte(stream);
    record.AlarmOffset = TruncateToMinute(ReadDate(stream));
    // Reserved fields: four flags and bytes, a value, a flag, a value,
    // three flags, five values, (version 2) a word, and two values.
    StreamReadRawString(stream, 4 + 4 + 1 + 4 + 3 + 20);
    // The word stands between 36 reserved bytes and 8 more, so a version 2 record is two bytes
    // longer. A wrong `version2` would shift what follows.
    if (version2)
        StreamReadWord(stream);
    StreamReadRawString(stream, 8);
    return true;
}

} // namespace

bool ReadCalendarFileEvent(QIODevice *stream, bool version2, TZDL2Event &record, bool nested)
{
    try {
        ReadEventFields(stream, version2, record);
        // A nested record carries no count of its own, so it ends here and nesting goes one level
        // deep.
        if (nested)
            return true;
        record.NestedCount = StreamReadInteger(stream);
        // Nested records are read over, not kept; the data ends the count.
        TZDL2Event inner;
        // A zero or negative count reads nothing; one larger than the data ends in the exception
        // and makes the whole record fail.
        for (qint32 i = 0; i < record.NestedCount; ++i)
            ReadEventFields(stream, version2, inner);
        return true;
    } catch (const EStreamError &) {
        return false;
    }
}

int CalendarFileKindToEntryKind(int kind, bool uiqPhone)
{
    switch (kind) {
    case 0:
    case 1:
    case 4:
        return uiqPhone ? 3 : 0;
    case 2:
    case 3:
        return uiqPhone ? 5 : 2;
    case 5:
        return uiqPhone ? 5 : 1;
    default:
        return 7;
    }
}

std::unique_ptr<T7650CalendarBasicEntry> CalendarFileEventToEntry(const TZDL2Event &record,
                                                                  TSymbianCalendar *calendar)
{
    if (!calendar)
        return nullptr;
    auto entry = calendar->CreateEntryByKind(CalendarFileKindToEntryKind(record.Kind, calendar->ModelIsUIQ));
    entry->SetStartDate(record.StartDate);
    if (record.Kind == 0 || record.Kind == 5)
        entry->SetEndDate(record.EndDate);
    entry->SetHasAlarm(record.HasAlarm != 0);
    // The entry is asked, not the record, so a time is set only where the alarm was taken. A start
    // of 45000.5 (noon) with an offset of 0.25 gives 45000.25, 06:00 the same day.
    if (entry->GetHasAlarm())
        entry->SetAlarmDateTime(TruncateToMinute(record.StartDate - record.AlarmOffset));
    entry->SetText(record.Text1);
    if (record.Kind == 0)
        entry->Location = record.Text2;
    else if (record.Kind == 1)
        entry->Location = record.Text3;
    return entry;
}

bool ReadCalendarFileEvents(QIODevice &device, QList<TZDL2Event> &events, QString *why)
{
    events.clear();
    // Clearing the list on failure keeps a caller from using the events read before the fault.
    const auto fail = [&](const QString &reason) {
        events.clear();
        if (why)
            *why = reason;
        return false;
    };
    const QString notCalendar = QCoreApplication::translate("TSymbianCalendar", "This is not a calendar file.");
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return fail(notCalendar);
    // The header reads below stand outside the try block, so all 20 + 4 + 4 + 1 = 29 bytes must be
    // there first.
    if (StreamBytesLeft(&device) < kCalendarFileHeaderSize)
        return fail(notCalendar);
    const QByteArray magic = StreamReadRawString(&device, 20);
    const bool version2 = magic == QByteArrayView(kCalendarFileMagicV2);
    if (!version2 && magic != QByteArrayView(kCalendarFileMagicV1))
        return fail(notCalendar);
    const qint32 count = StreamReadInteger(&device);
    StreamReadInteger(&device);
    StreamReadByte(&device);
    if (count <= 0)
        return fail(QCoreApplication::translate("TSymbianCalendar", "The calendar file holds no events."));
    // The count is only as good as the data behind it: a record is read
    // from the bytes that are there, never reserved for in advance.
    for (qint32 i = 0; i < count; ++i) {
        TZDL2Event record;
        // `i` counts the records read whole: when the fourth of ten is cut, the message says 3 of
        // 10.
        if (StreamBytesLeft(&device) <= 0 || !ReadCalendarFileEvent(&device, version2, record, false))
            return fail(QCoreApplication::translate("TSymbianCalendar",
                                                    "The file ends after %1 of its %2 events; it may have been "
                                                    "cut short.")
                            .arg(i)
                            .arg(count));
        events.append(std::move(record));
    }
    return true;
}

bool ReadCalendarFileEvents(const QString &fileName, QList<TZDL2Event> &events, QString *why)
{
    QFile file(fileName);
    if (QString reason; !Zandrel::OpenOutsideFileForReading(file, &reason)) {
        // The device overload does not run on this path, so the old events are cleared here.
        events.clear();
        if (why)
            *why = reason;
        return false;
    }
    return ReadCalendarFileEvents(file, events, why);
}

void TSymbianCalendar::AddCalendarFileEvents(const QList<TZDL2Event> &events)
{
    TCalendarFileLoader loader(*this, MatchPhoneIds);
    for (const TZDL2Event &record : events) {
        auto entry = CalendarFileEventToEntry(record, this);
        if (!entry)
            continue;
        // Marked before the hand-over, because the moved pointer is empty afterwards.
        entry->SetChanged(true);
        AddEntry(std::move(entry));
    }
}

bool TSymbianCalendar::LoadCalendarFile(QIODevice &device)
{
    QList<TZDL2Event> events;
    if (!ReadCalendarFileEvents(device, events))
        return false;
    AddCalendarFileEvents(events);
    return true;
}

bool TSymbianCalendar::LoadCalendarFile(const QString &fileName)
{
    QFile file(fileName);
    if (!Zandrel::OpenOutsideFileForReading(file, nullptr))
        return false;
    return LoadCalendarFile(file);
}

bool TSymbianCalendar::MergeCalendarFile(const QString &fileName)
{
    return LoadCalendarFile(fileName);
}
