#pragma once
// The names the calendar window and the Notes storage share: section kinds,
// progress stages and handlers, the date ranges and repeat rule of Notes
// appointments, and the appointment objects the calendar section hands out
// and takes back. What the window needs of the storage itself is in
// LotusData.h.

#include "platform/NotesSession.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TLotusStorage;
class TLotusCalendar;
class TLotusEvent;

// Kinds of storage sections (`LotusSectionKind`).
enum : int { lskAddressBook = 10, lskCalendar = 20 };

// The stages a progress handler is told of.
enum : int {
    lpsAddressBookAdded = 1,  // position, maximum
    lpsCalendarStep = 2,      // a calendar view found; a document read
    lpsEventHandedOn = 3,     // event index, count, the event's subject
    lpsListKnown = 4,         // the address books known; after them
    lpsStart = 5,             // start of a build or of handing events on
    lpsDone = 6,              // end of a build, of handing on, of saving
    lpsSaveStart = 9,         // start of writing events
    lpsEventWritten = 10,     // one pending event passed: index, count
};

// What reports progress: the storage or one of its sections.
class TLotusObject
{
public:
    virtual ~TLotusObject() = default;
};

// (sender, stage, position, maximum, text). May throw: the storage logs it
// and goes on.
using TLotusProcessEvent =
    std::function<void(const TLotusObject *sender, int stage, int position, int maximum, const QString &text)>;
// (text); the program never sets one.
using TLotusErrorEvent = std::function<void(const QString &text)>;

struct LotusDateRange
{
    QDateTime Start;
    QDateTime End;
    friend bool operator==(const LotusDateRange &, const LotusDateRange &) = default;
};
// The instance dates of an event.
using TLotusEventDates = QList<LotusDateRange>;
using TNumArray = QList<double>;
using TArrayWide = QStringList;

// Fills `range` with the two date-times, start first.
void MakeLotusDateRange(LotusDateRange &range, const QDateTime &start, const QDateTime &end);

// Repeat types of LotusRepeatRule.
enum : quint8 {
    lrtNone = 0,
    lrtDaily = 1,
    lrtWeekly = 2,
    lrtMonthlyByDay = 3,
    lrtMonthlyByDays = 4, // made only by reading
    lrtMonthlyByWeekday = 5,
    lrtYearly = 6,
    lrtCustom = 7,
};

// How many entries the rule's unit data holds at most: a week's days, and
// what fits the record a repeat rule was kept in (day numbers of two bytes,
// week and weekday pairs of two bytes).
inline constexpr int LotusMaxWeekdays = 7;
inline constexpr int LotusMaxDays = 35;
inline constexpr int LotusMaxWeekPositions = 35;

// A monthly repeat on a weekday of a week: week index (0 first, 4 the last
// of the month) and weekday (0 Monday ... 6 Sunday). A Week of 255 is no
// pair and ends the list.
struct LotusWeekPosition
{
    quint8 Week = 255;
    quint8 Weekday = 0;
    friend bool operator==(const LotusWeekPosition &, const LotusWeekPosition &) = default;
};

struct LotusRepeatRule
{
    quint8 RepeatType = lrtNone;
    // Repeat every n units.
    qint32 Interval = 0;
    // Copied with the rule, never interpreted.
    qint32 Reserved = 0;

    // The unit data; which part means anything is told by RepeatType.
    // lrtDaily: the interval written to Notes.
    qint32 DailyInterval = 0;
    // lrtWeekly: the weekdays (the window's numbers going out, Notes'
    // coming in, ascending); WeekdayCount of them count.
    quint8 WeekdayCount = 0;
    std::array<quint8, LotusMaxWeekdays> Weekdays{};
    // lrtMonthlyByDay: DayFlags[d - 1] set for day d going out; MonthDay is
    // the first (going out) or only (coming in) day.
    std::array<bool, 31> DayFlags{};
    qint32 MonthDay = 0;
    // lrtMonthlyByDays (coming in only): the day numbers.
    quint16 DayCount = 0;
    std::array<quint16, LotusMaxDays> Days{};
    // lrtMonthlyByWeekday: every pair of the list, going out as coming in.
    // The pairs end at the first Week of 255.
    std::array<LotusWeekPosition, LotusMaxWeekPositions + 1> Positions{};
    // lrtYearly (coming in only): the month and day of the repeat's start.
    qint32 Month = 0;
    qint32 Day = 0;

    friend bool operator==(const LotusRepeatRule &, const LotusRepeatRule &) = default;
};

// The day a time without a date lies on, as Notes and the program's own
// date-time values count days: 30 December 1899.
inline constexpr QDate LotusNoDate = QDate::fromJulianDay(2415019);

// Notes keeps date and time parts apart where the program keeps one
// date-time; a time part lies on the day that stands for "no date".
QDateTime LotusDatePart(const QDateTime &value);
QDateTime LotusTimePart(const QDateTime &value);
// The date of `date` with the time of day of `time`.
QDateTime LotusDateWithTime(const QDateTime &date, const QDateTime &time);

// An appointment as the calendar section reads it from Notes or writes it.
class TCustomLotusEvent
{
public:
    virtual ~TCustomLotusEvent() = default;

    void SetEntryFlag(bool alarm) { Alarm = alarm; }
    void SetEventType(quint8 type) { EventType = type; }
    void SetRepeatRule(const LotusRepeatRule &rule) { RepeatRule = rule; }
    void AddDateRange(const LotusDateRange &range) { Dates << range; }
    void ClearDateRanges() { Dates.clear(); }

    TLotusCalendar *Calendar = nullptr;
    // Read events: -1; export events: the position among the pending ones.
    qint32 Index = -1;
    // 0 appointment, 1 anniversary, 2 all-day event, 3 meeting, 4 reminder,
    // 5 any other type.
    quint8 EventType = 0;
    // The appointment's identity in Notes ("ApptUNID").
    QByteArray UNID;
    QDateTime Start;
    // For a repeating event, the end of the repetition.
    QDateTime End;
    // Their times of day are those of every instance.
    QDateTime StartTime;
    QDateTime EndTime;
    // Minutes from the start to the alarm; negative: before the start.
    qint32 AlarmOffset = 0;
    bool Alarm = false;
    bool AlarmSound = false;
    LotusRepeatRule RepeatRule;
    TLotusEventDates Dates;
    QString Location;
    QString Subject;
    QString Body;
};

// An appointment read from Notes.
class TLotusEvent : public TCustomLotusEvent
{
public:
    // The start moved by the alarm offset.
    QDateTime GetAlarmDateTime() const;
    // Everything but Calendar and Index; Dates only when asked (otherwise
    // the target's are emptied).
    void CopyTo(TCustomLotusEvent &target, bool withDates) const;
};

// An appointment waiting to be written to Notes.
class TExportLotusEvent : public TCustomLotusEvent
{
public:
    bool Saved = false;
    // Its Notes document while it is written.
    std::shared_ptr<Zandrel::INotesDocument> Document;
    QDateTime AlarmDateTime;
    // The instance an instance copy stands for.
    QDateTime InstanceDate;

    // The instances' start and end times; the alarm offset follows.
    void SetStartEnd(const LotusDateRange &range);
    // When the alarm rings; the alarm offset follows.
    void SetEntryDate(const QDateTime &alarm);
    // Whole minutes from the instance start (Start's date, StartTime's time)
    // to AlarmDateTime, negative before it.
    void ComputeAlarmOffset();
};

// The import callback: (index, count, value, calendar, event) → false to
// stop. The event is lent for the call only.
using TLotusExportCallback =
    std::function<bool(int index, int count, int value, TLotusCalendar &calendar, TLotusEvent &event)>;
