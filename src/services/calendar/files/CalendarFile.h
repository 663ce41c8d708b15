#pragma once
// The program's older calendar files (".qcf"): a 29-byte header and one
// record per event, all little-endian, dates as day counts since 30 December
// 1899. They are only read: each top-level event becomes an entry of the
// phone's calendar; nested records are read over and dropped.
//
// Header: the magic "Kestar Calendar. v1." or "... v2." (20 bytes), the
// record count (32-bit), a reserved 32-bit value and a reserved byte.
// Record: Kind (byte), three texts (32-bit count, UTF-16 units), StartDate
// and EndDate (doubles), HasAlarm (byte), AlarmOffset (double), reserved
// fields (a 16-bit one in version 2 files only), and at the top level
// NestedCount and that many nested records.

#include "link/core/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;
class T7650CalendarBasicEntry;
class TSymbianCalendar;

struct TZDL2Event
{
    quint8 Kind = 0;
    QString Text1; // subject
    QString Text2; // location of kind-0 events
    QString Text3; // location of kind-1 events
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    quint8 HasAlarm = 0;
    // How far the alarm lies before the start.
    TDateTime AlarmOffset = 0;
    qint32 NestedCount = 0;
};

// The magic of each version; a file with any other is no calendar file.
inline constexpr char kCalendarFileMagicV1[] = "Kestar Calendar. v1.";
inline constexpr char kCalendarFileMagicV2[] = "Kestar Calendar. v2.";
inline constexpr int kCalendarFileHeaderSize = 29;

// Reads one record at the stream's position; a top-level record
// (`nested` false) also reads over its nested records. False when the data
// ended (or a count ran past it) before the record was whole; the stream
// then stands where the failing value began.
bool ReadCalendarFileEvent(QIODevice *stream, bool version2, TZDL2Event &record, bool nested);

// Every top-level event of a whole file, read apart from any calendar, so a
// worker thread may do it. False with the reason, and no events, for a file
// that is none of these, holds no events, or ends before the records its
// header counts: a cut file is no file to replace a calendar with.
bool ReadCalendarFileEvents(QIODevice &device, QList<TZDL2Event> &events, QString *why = nullptr);
bool ReadCalendarFileEvents(const QString &fileName, QList<TZDL2Event> &events, QString *why = nullptr);

// The entry kind for an event kind on a UIQ phone or another; 7 for kinds
// 6 and above.
int CalendarFileKindToEntryKind(int kind, bool uiqPhone);

// A new entry of `calendar` holding the event, not yet added; null when
// none can be made.
std::unique_ptr<T7650CalendarBasicEntry> CalendarFileEventToEntry(const TZDL2Event &record,
                                                                  TSymbianCalendar *calendar);
