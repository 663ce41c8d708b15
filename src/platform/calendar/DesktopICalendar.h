#pragma once
// One item of a calendar file of the desktop calendar store: an appointment
// (VEVENT), task (VTODO) or journal entry (VJOURNAL, which only a selection
// shows) of an iCalendar object (RFC 5545), which as a rule holds that item
// alone and may hold others (Siblings), read and written through
// libical in a module beside the program (ical/), loaded with the first
// calendar file made or read. Only the properties the mapping names are read or
// replaced; every other property, parameter and component of the file
// survives an update as libical read it.

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace Zandrel {

// A recurrence rule in the parts the mapping knows.
struct TICalRule
{
    // "DAILY", "WEEKLY", "MONTHLY", "YEARLY", or another frequency's name.
    QString Frequency;
    int Interval = 1;
    struct Day
    {
        int Weekday = 0; // 1 Monday ... 7 Sunday
        int Ordinal = 0; // 0 every such day; 1-5 or -1 (the last) in the month
        bool operator==(const Day &) const = default;
    };
    QList<Day> ByDay;
    QList<int> ByMonthDay;
    QList<int> ByMonth;
    QList<int> BySetPos;
    // Invalid: no UNTIL. A date-only UNTIL comes at midnight.
    QDateTime Until;
    int Count = 0;
    // With a COUNT: the last occurrence the rule makes from the item's
    // start, local; invalid when it lies too far ahead to be reckoned.
    QDateTime LastOccurrence;
    // The rule has parts beyond these (BYYEARDAY, BYWEEKNO, BYHOUR
    // and the like): it says more than the fields above.
    bool HasOtherParts = false;
};

// How many changes a file's time zone may list, from its rules' starts to
// some years ahead, before the file is refused: libical lists them all in
// memory when a time in the zone is asked. A real zone changes twice a
// year at most since 1601, a few thousand changes; a rule turning every
// minute lists half a million a year.
inline constexpr int ICalendarZoneChangeLimit = 100000;
// How many lines (unfolded) one item of a file may hold, and the file
// outside its items, before the file is refused: libical spends time
// growing with the square of the lines of one component it cannot read or
// must set aside (a million lines would take it hours). A real item holds
// tens of lines; a meeting of a thousand guests, or a repeat with a
// thousand exceptions, a thousand or two. At the bound libical's worst
// still takes well under a second.
inline constexpr int ICalendarLineLimit = 10000;
// How many lines a whole file may hold: a calendar of ten thousand
// appointments holds some hundred thousand. It keeps the time of a file
// whose every item stands just below the item bound to some seconds.
inline constexpr int ICalendarFileLineLimit = 250000;

class TICalendar
{
public:
    virtual ~TICalendar() = default;
    TICalendar(const TICalendar &) = delete;
    TICalendar &operator=(const TICalendar &) = delete;

    // An empty calendar object holding one new VEVENT (or VTODO with
    // `task`) with a fresh UUID as its UID and a DTSTAMP.
    static std::unique_ptr<TICalendar> New(bool task);
    // The first VEVENT, VTODO or VJOURNAL of the first VCALENDAR in `bytes`; null, with
    // `error`, when there is none. Both are null, with the reason, when the
    // libical module cannot be loaded. `refused` tells a file refused by
    // one of the bounds below, which its reader should tell the user of,
    // from one that simply holds no item.
    static std::unique_ptr<TICalendar> Parse(const QByteArray &bytes, QString *error = nullptr,
                                             bool *refused = nullptr);
    // Why the libical module cannot be loaded; empty when it can.
    static QString Unavailable();
    virtual std::unique_ptr<TICalendar> Clone() const = 0;
    // The file's other VEVENTs, VTODOs and VJOURNALs, in file order, each an
    // object over the same file: changing one and writing any of them
    // writes the file with every item as it stands.
    virtual std::vector<std::unique_ptr<TICalendar>> Siblings() const = 0;

    virtual bool IsTask() const = 0;
    virtual bool IsJournal() const = 0;
    virtual QByteArray Uid() const = 0;
    virtual void SetUid(const QByteArray &uid) = 0;
    // DTSTAMP (and LAST-MODIFIED, when the item has one) become now.
    virtual void Stamp() = 0;

    // A TEXT property's first value, unescaped; empty when absent.
    virtual QString Text(const char *property) const = 0;
    // Replaces every such property; an empty value removes them.
    virtual void SetText(const char *property, const QString &value) = 0;
    // Every value of every such property (CATEGORIES).
    virtual QStringList TextList(const char *property) const = 0;
    virtual void SetTextList(const char *property, const QStringList &values) = 0;
    // An INTEGER property; `fallback` when absent or unreadable.
    virtual int Integer(const char *property, int fallback = 0) const = 0;
    virtual void SetInteger(const char *property, std::optional<int> value) = 0;

    // A DATE or DATE-TIME property as a local time (a UTC time or one with a
    // known TZID is converted; a floating one is taken as it is). Invalid
    // when absent or unreadable. `isDate` tells a DATE value. A TZID is
    // known by the file's own VTIMEZONE of that name, else as an IANA or a
    // Windows zone name; a time of a known zone, or a floating one, that
    // falls in the hour a change to summer time skips comes as the moment
    // it reaches, as the desktop shows it.
    virtual QDateTime Date(const char *property, bool *isDate = nullptr) const = 0;
    // Written as a DATE, or in the TZID the property (for DTEND and DUE,
    // else DTSTART) already names where that zone is known, else as a
    // floating local time; invalid removes it.
    virtual void SetDate(const char *property, const QDateTime &value, bool asDate = false) = 0;
    // A DATE or DATE-TIME property as its file writes it: the wall time of
    // its own zone (of UTC for a UTC time), not converted. Invalid when
    // absent or unreadable.
    virtual QDateTime DateAsWritten(const char *property) const = 0;
    // The TZIDs the item's properties name that no VTIMEZONE of the file
    // and no zone name known here resolves: their times are taken as
    // floating ones, which they are not.
    virtual QStringList UnknownZones() const = 0;

    // The item's DURATION in seconds; nothing without one.
    virtual std::optional<int> DurationSeconds() const = 0;
    virtual void RemoveDuration() = 0;

    // The first VALARM's trigger: minutes before the start (relative, from
    // the start or, with RELATED=END, converted from the end) or an absolute
    // time. False without a VALARM.
    struct TAlarm
    {
        bool Relative = true;
        int MinutesBefore = 0;
        QDateTime At; // local
    };
    virtual bool Alarm(TAlarm &alarm) const = 0;
    // Replaces the first VALARM's trigger, or adds a display alarm.
    virtual void SetAlarm(const TAlarm &alarm) = 0;
    virtual void RemoveAlarms() = 0;

    // The first RRULE; nothing when the item has none.
    virtual std::optional<TICalRule> Rule() const = 0;
    // Replaces every RRULE (null removes them). The item's other recurrence
    // properties (RDATE, EXDATE) stay.
    virtual void SetRule(const TICalRule *rule) = 0;

    // The days of every EXDATE (a property may list several), local days.
    virtual QList<QDate> ExceptionDays() const = 0;
    // Replaces every EXDATE by one per (local) day: a DATE with `asDate`,
    // else the occurrence of that day at the time of day the start has in
    // its own zone, written as the start is (RFC 5545 wants the two of one
    // kind); `timeOfDay` only stands in for a start that has no time.
    virtual void SetExceptionDays(const QList<QDate> &days, bool asDate, const QTime &timeOfDay) = 0;

    // The whole file: CR LF line ends, lines folded at 75 octets, UTF-8.
    virtual QByteArray ToBytes() const = 0;
    // The item as libical writes it, piece by piece: each of its own
    // properties under its name, each component in it whole under
    // "BEGIN:" and the component's name, in the item's order; `Rest` is
    // the file's own part: its properties and components but for its items
    // (a neighbour in the same file is saved as an item of its own). Two
    // files whose pieces of a name agree say the same for that name.
    struct TItemPieces
    {
        QList<QPair<QByteArray, QByteArray>> Pieces;
        QByteArray Rest;
    };
    virtual TItemPieces ItemPieces() const = 0;
    virtual bool Write(QIODevice &device, QString *error = nullptr) const = 0;

protected:
    TICalendar() = default;
};

} // namespace Zandrel
