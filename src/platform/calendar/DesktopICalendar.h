#pragma once
// One calendar file of the desktop calendar store: an iCalendar object
// (RFC 5545) holding one appointment (VEVENT), task (VTODO) or journal
// entry (VJOURNAL, which only a selection shows), read and
// written through libical. Only the properties the mapping names are read or
// replaced; every other property, parameter and component of the file
// survives an update as libical read it.

#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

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
    // The rule has parts beyond these (BYYEARDAY, BYWEEKNO, BYHOUR
    // and the like): it says more than the fields above.
    bool HasOtherParts = false;
};

class TICalendar
{
public:
    ~TICalendar();
    TICalendar(const TICalendar &) = delete;
    TICalendar &operator=(const TICalendar &) = delete;

    // An empty calendar object holding one new VEVENT (or VTODO with
    // `task`) with a fresh UUID as its UID and a DTSTAMP.
    static std::unique_ptr<TICalendar> New(bool task);
    // The first VEVENT, VTODO or VJOURNAL of the first VCALENDAR in `bytes`; null, with
    // `error`, when there is none.
    static std::unique_ptr<TICalendar> Parse(const QByteArray &bytes, QString *error = nullptr);
    std::unique_ptr<TICalendar> Clone() const;

    bool IsTask() const;
    bool IsJournal() const;
    QByteArray Uid() const;
    void SetUid(const QByteArray &uid);
    // DTSTAMP (and LAST-MODIFIED, when the item has one) become now.
    void Stamp();

    // A TEXT property's first value, unescaped; empty when absent.
    QString Text(const char *property) const;
    // Replaces every such property; an empty value removes them.
    void SetText(const char *property, const QString &value);
    // Every value of every such property (CATEGORIES).
    QStringList TextList(const char *property) const;
    void SetTextList(const char *property, const QStringList &values);
    // An INTEGER property; `fallback` when absent or unreadable.
    int Integer(const char *property, int fallback = 0) const;
    void SetInteger(const char *property, std::optional<int> value);

    // A DATE or DATE-TIME property as a local time (a UTC time or one with a
    // known TZID is converted; a floating one is taken as it is). Invalid
    // when absent or unreadable. `isDate` tells a DATE value.
    QDateTime Date(const char *property, bool *isDate = nullptr) const;
    // Written as a floating local time, or as a DATE; invalid removes it.
    void SetDate(const char *property, const QDateTime &value, bool asDate = false);

    // The item's DURATION in seconds; nothing without one.
    std::optional<int> DurationSeconds() const;
    void RemoveDuration();

    // The first VALARM's trigger: minutes before the start (relative, from
    // the start or, with RELATED=END, converted from the end) or an absolute
    // time. False without a VALARM.
    struct TAlarm
    {
        bool Relative = true;
        int MinutesBefore = 0;
        QDateTime At; // local
    };
    bool Alarm(TAlarm &alarm) const;
    // Replaces the first VALARM's trigger, or adds a display alarm.
    void SetAlarm(const TAlarm &alarm);
    void RemoveAlarms();

    // The first RRULE; nothing when the item has none.
    std::optional<TICalRule> Rule() const;
    // Replaces every RRULE (null removes them). The item's other recurrence
    // properties (RDATE, EXDATE) stay.
    void SetRule(const TICalRule *rule);

    // The days of every EXDATE (a property may list several), local days.
    QList<QDate> ExceptionDays() const;
    // Replaces every EXDATE by one per day: a DATE with `asDate`, else the
    // day at `timeOfDay`, as the start is written (RFC 5545 wants the two
    // of one kind).
    void SetExceptionDays(const QList<QDate> &days, bool asDate, const QTime &timeOfDay);

    // The whole file: CR LF line ends, lines folded at 75 octets, UTF-8.
    QByteArray ToBytes() const;
    bool Write(QIODevice &device, QString *error = nullptr) const;

private:
    struct TParts;
    explicit TICalendar(std::unique_ptr<TParts> parts);
    std::unique_ptr<TParts> Parts;
};

} // namespace Zandrel
