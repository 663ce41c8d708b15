// libical under the calendar files of the desktop calendar store.

// The module that links libical: one calendar file read and written through
// it (the interface is platform/calendar/DesktopICalendar.h).

#include "platform/calendar/ICalendarModule.h"

#include "platform/calendar/ICalendarNesting.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

namespace Zandrel {

namespace {

// libical's own error switch aborts on bad input where it is set; a
// calendar file from outside must never end the program.
void QuietLibical()
{
    static const bool once = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(once);
}

// libical compares the names of a file with strcasecmp, and reads and
// writes numbers with the C library, which follow the thread's locale: in
// a Turkish one "BEG\xFDN" (a dotless i) is a BEGIN to it and "begin" none,
// so its nesting would outrun the bound counted on ASCII names. While the
// scope lasts, the thread works in the C locale.
class TPlainLocaleScope
{
public:
    TPlainLocaleScope()
    {
        static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        Kept = plain ? uselocale(plain) : locale_t(nullptr);
    }
    ~TPlainLocaleScope()
    {
        if (Kept)
            uselocale(Kept);
    }
    TPlainLocaleScope(const TPlainLocaleScope &) = delete;
    TPlainLocaleScope &operator=(const TPlainLocaleScope &) = delete;

private:
    locale_t Kept = nullptr;
};

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

QString FromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

icalproperty_kind KindOf(const char *property)
{
    return icalproperty_string_to_kind(property);
}

std::vector<icalproperty *> PropertiesOf(icalcomponent *component, icalproperty_kind kind)
{
    std::vector<icalproperty *> found;
    for (icalproperty *p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        found.push_back(p);
    return found;
}

void RemoveProperties(icalcomponent *component, icalproperty_kind kind)
{
    for (icalproperty *p : PropertiesOf(component, kind)) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

std::vector<icalcomponent *> ChildrenOf(icalcomponent *component, icalcomponent_kind kind)
{
    std::vector<icalcomponent *> found;
    for (icalcomponent *c = icalcomponent_get_first_component(component, kind); c;
         c = icalcomponent_get_next_component(component, kind))
        found.push_back(c);
    return found;
}

const QString StampFormat = QStringLiteral("yyyyMMdd'T'HHmmss");

// A local time in the hour a change to summer time skips is the moment it
// reaches, as the desktop shows it (02:30 becomes 03:30): a wall time of
// the phone or a floating one in a file never comes as no time at all.
QDateTime LocalWallTime(const QDate &date, const QTime &time)
{
    const QDateTime plain(date, time);
    if (plain.isValid() || !date.isValid() || !time.isValid())
        return plain;
    return date.startOfDay().addMSecs(time.msecsSinceStartOfDay());
}

// "20240510T100000" (with a "Z" in `utc`) as its date and time.
bool SplitStamp(const QString &text, QDate *date, QTime *time, bool *utc)
{
    *utc = text.endsWith(QLatin1Char('Z'));
    const QString bare = *utc ? text.chopped(1) : text;
    if (bare.size() != 15 || bare.at(8) != QLatin1Char('T'))
        return false;
    *date = QDate::fromString(bare.left(8), QStringLiteral("yyyyMMdd"));
    *time = QTime::fromString(bare.mid(9), QStringLiteral("HHmmss"));
    return date->isValid() && time->isValid();
}

icaltimetype IcalTimeOf(const QDate &date, const QTime &time)
{
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = time.second();
    return t;
}

// The zone a TZID names: the file's own VTIMEZONE of that name, which says
// what the writer meant, else a zone of that IANA name (calendar tools
// write them, sometimes behind a "/"), else the one a Windows name stands
// for ("Eastern Standard Time"), as Windows calendars write them.
struct TZoneRef
{
    icaltimezone *Own = nullptr;
    QTimeZone Known;
    bool Valid() const { return Own || Known.isValid(); }
};

// How a date property is written: a DATE, in UTC, in a zone, or floating.
struct TDateForm
{
    bool Utc = false;
    QString Tzid;
    TZoneRef Zone;
};

QString DateText(const QDateTime &value, bool asDate)
{
    const QDateTime local = value.toLocalTime();
    return asDate ? local.date().toString(QStringLiteral("yyyyMMdd")) : local.toString(StampFormat);
}

// `value` as the form writes it; a zone nobody knows writes local time.
QString DateText(const QDateTime &value, bool asDate, const TDateForm &form)
{
    if (asDate)
        return DateText(value, true);
    if (form.Utc)
        return value.toUTC().toString(StampFormat) + QLatin1Char('Z');
    if (form.Zone.Own) {
        const QDateTime utc = value.toUTC();
        icaltimetype t = IcalTimeOf(utc.date(), utc.time());
        icaltimezone_convert_time(&t, icaltimezone_get_utc_timezone(), form.Zone.Own);
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), QTimeZone::utc())
            .toString(StampFormat);
    }
    if (form.Zone.Known.isValid())
        return value.toTimeZone(form.Zone.Known).toString(StampFormat);
    return DateText(value, false);
}

int WeekdayToIcal(int mondayFirst)
{
    // libical counts Sunday 1 ... Saturday 7.
    return mondayFirst == 7 ? 1 : mondayFirst + 1;
}

int WeekdayFromIcal(int sundayFirst)
{
    return sundayFirst == 1 ? 7 : sundayFirst - 1;
}

template <size_t N>
QList<int> ShortsOf(const short (&values)[N])
{
    QList<int> list;
    for (size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        list.append(values[i]);
    return list;
}

template <size_t N>
void StoreShorts(short (&target)[N], const QList<int> &values)
{
    size_t i = 0;
    for (const int value : values)
        if (i + 1 < N)
            target[i++] = short(value);
    target[i] = ICAL_RECURRENCE_ARRAY_MAX;
}

template <size_t N>
bool HasShorts(const short (&values)[N])
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

} // namespace

// A file's VCALENDAR, freed with the last calendar object over it.
struct TLibICalendarRoot
{
    icalcomponent *Component = nullptr;

    explicit TLibICalendarRoot(icalcomponent *component) : Component(component) {}
    ~TLibICalendarRoot()
    {
        if (Component)
            icalcomponent_free(Component);
    }
    TLibICalendarRoot(const TLibICalendarRoot &) = delete;
    TLibICalendarRoot &operator=(const TLibICalendarRoot &) = delete;
};

struct TLibICalendarParts
{
    // The items of one file share its VCALENDAR: a write of any of them
    // writes the others as they stand.
    std::shared_ptr<TLibICalendarRoot> Owner;
    icalcomponent *Root = nullptr; // the VCALENDAR
    icalcomponent *Item = nullptr; // its VEVENT or VTODO

    void Own(icalcomponent *root)
    {
        Owner = std::make_shared<TLibICalendarRoot>(root);
        Root = root;
    }
};

// The calendar object over libical's components.
class TLibICalendar final : public TICalendar
{
public:
    explicit TLibICalendar(std::unique_ptr<TLibICalendarParts> parts);

    std::unique_ptr<TICalendar> Clone() const override;
    std::vector<std::unique_ptr<TICalendar>> Siblings() const override;
    bool IsTask() const override;
    bool IsJournal() const override;
    QByteArray Uid() const override;
    void SetUid(const QByteArray &uid) override;
    void Stamp() override;
    QString Text(const char *property) const override;
    void SetText(const char *property, const QString &value) override;
    QStringList TextList(const char *property) const override;
    void SetTextList(const char *property, const QStringList &values) override;
    int Integer(const char *property, int fallback = 0) const override;
    void SetInteger(const char *property, std::optional<int> value) override;
    QDateTime Date(const char *property, bool *isDate = nullptr) const override;
    QDateTime DateAsWritten(const char *property) const override;
    void SetDate(const char *property, const QDateTime &value, bool asDate = false) override;
    QStringList UnknownZones() const override;
    std::optional<int> DurationSeconds() const override;
    void RemoveDuration() override;
    bool Alarm(TAlarm &alarm) const override;
    void SetAlarm(const TAlarm &alarm) override;
    void RemoveAlarms() override;
    std::optional<TICalRule> Rule() const override;
    void SetRule(const TICalRule *rule) override;
    QList<QDate> ExceptionDays() const override;
    void SetExceptionDays(const QList<QDate> &days, bool asDate, const QTime &timeOfDay) override;
    QByteArray ToBytes() const override;
    TItemPieces ItemPieces() const override;
    bool Write(QIODevice &device, QString *error = nullptr) const override;

private:
    TZoneRef ZoneOf(const QString &tzid) const;
    // "20240510", "20240510T100000" or "20240510T100000Z", in the zone of
    // `tzid` when it has one, as a local time.
    QDateTime ParseDate(const QString &text, const QString &tzid, bool *isDate) const;
    // How the property is written now; DTEND and DUE without one of their
    // own take the form of DTSTART.
    TDateForm FormOf(const char *property) const;
    icalproperty *NewDateProperty(icalproperty_kind kind, const QDateTime &value, bool asDate,
                                  const TDateForm &form) const;
    QDateTime LastOccurrence(const icalrecurrencetype &recur) const;

    std::unique_ptr<TLibICalendarParts> Parts;
};

QString TzidOf(icalproperty *p)
{
    icalparameter *zone = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    return zone ? FromUtf8(icalparameter_get_tzid(zone)) : QString();
}

TZoneRef TLibICalendar::ZoneOf(const QString &tzid) const
{
    TZoneRef zone;
    if (tzid.isEmpty())
        return zone;
    zone.Own = icalcomponent_get_timezone(Parts->Root, Utf8(tzid).constData());
    if (zone.Own)
        return zone;
    QString name = tzid;
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    zone.Known = QTimeZone(name.toUtf8());
    if (!zone.Known.isValid())
        if (const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(name.toUtf8()); !iana.isEmpty())
            zone.Known = QTimeZone(iana);
    return zone;
}

QDateTime TLibICalendar::ParseDate(const QString &text, const QString &tzid, bool *isDate) const
{
    if (isDate)
        *isDate = false;
    if (text.size() == 8) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        if (!date.isValid())
            return {};
        if (isDate)
            *isDate = true;
        return QDateTime(date, QTime(0, 0));
    }
    QDate date;
    QTime time;
    bool utc = false;
    if (!SplitStamp(text, &date, &time, &utc))
        return {};
    if (utc)
        return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    const TZoneRef zone = ZoneOf(tzid);
    if (zone.Own) {
        icaltimetype t = IcalTimeOf(date, time);
        icaltimezone_convert_time(&t, zone.Own, icaltimezone_get_utc_timezone());
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), QTimeZone::utc())
            .toLocalTime();
    }
    if (zone.Known.isValid()) {
        QDateTime there(date, time, zone.Known);
        if (!there.isValid())
            there = date.startOfDay(zone.Known).addMSecs(time.msecsSinceStartOfDay());
        return there.toLocalTime();
    }
    return LocalWallTime(date, time); // floating, or a zone nobody knows
}

TDateForm TLibICalendar::FormOf(const char *property) const
{
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, KindOf(property));
    if (!p && (std::strcmp(property, "DTEND") == 0 || std::strcmp(property, "DUE") == 0))
        p = icalcomponent_get_first_property(Parts->Item, ICAL_DTSTART_PROPERTY);
    TDateForm form;
    if (!p)
        return form;
    form.Tzid = TzidOf(p);
    form.Zone = ZoneOf(form.Tzid);
    if (!form.Zone.Valid())
        form.Tzid.clear();
    form.Utc = form.Tzid.isEmpty()
               && FromUtf8(icalproperty_get_value_as_string(p)).trimmed().endsWith(QLatin1Char('Z'));
    return form;
}

icalproperty *TLibICalendar::NewDateProperty(icalproperty_kind kind, const QDateTime &value, bool asDate,
                                             const TDateForm &form) const
{
    icalproperty *p = icalproperty_new(kind);
    const QByteArray text = DateText(value, asDate, form).toLatin1();
    icalproperty_set_value(p, icalvalue_new_from_string(asDate ? ICAL_DATE_VALUE : ICAL_DATETIME_VALUE,
                                                        text.constData()));
    if (asDate)
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
    else if (!form.Tzid.isEmpty())
        icalproperty_add_parameter(p, icalparameter_new_tzid(Utf8(form.Tzid).constData()));
    return p;
}

// The COUNT-th time the rule makes from DTSTART, reckoned by libical; none
// for a rule the phone's forms cannot hold anyway or one that runs further
// than the calendar reaches.
QDateTime TLibICalendar::LastOccurrence(const icalrecurrencetype &recur) const
{
    constexpr int Reckoned = 100000;
    icalproperty *start = icalcomponent_get_first_property(Parts->Item, ICAL_DTSTART_PROPERTY);
    if (!start || recur.count <= 0 || recur.count > Reckoned || recur.freq < ICAL_DAILY_RECURRENCE
        || recur.freq > ICAL_YEARLY_RECURRENCE)
        return {};
    icaltimetype first = icalproperty_get_dtstart(start);
    const bool utc = icaltime_is_utc(first);
    first.zone = nullptr; // the rule counts in the start's own wall time
    icalrecur_iterator *it = icalrecur_iterator_new(recur, first);
    if (!it)
        return {};
    icaltimetype last = icaltime_null_time();
    for (int i = 0; i < recur.count; ++i) {
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next))
            break;
        last = next;
    }
    icalrecur_iterator_free(it);
    if (icaltime_is_null_time(last))
        return {};
    QString text = FromUtf8(icaltime_as_ical_string(last));
    if (utc && text.size() == 15)
        text += QLatin1Char('Z');
    return ParseDate(text, TzidOf(start), nullptr);
}

TLibICalendar::TLibICalendar(std::unique_ptr<TLibICalendarParts> parts)
    : Parts(std::move(parts))
{
}

// The text handed to libical's line reader piece by piece, cut as libical
// cuts a text it parses from a string: at each LF, and at each CR (taken as
// an LF) once no LF follows.
struct TTextPieces
{
    const char *At;
    // Where the text's last LF is (null without one): a piece after it
    // ends at a CR, found without scanning the rest for an LF each time.
    const char *LastLineFeed;
};

char *NextPiece(char *out, size_t room, void *data)
{
    auto *text = static_cast<TTextPieces *>(data);
    if (*text->At == '\0')
        return nullptr;
    const char *end = text->LastLineFeed && text->At <= text->LastLineFeed ? std::strchr(text->At, '\n') : nullptr;
    bool carriageReturn = false;
    if (!end) {
        end = std::strchr(text->At, '\r');
        carriageReturn = end != nullptr;
    }
    size_t size = end ? size_t(end - text->At) + 1 : std::strlen(text->At);
    if (size > room - 1) {
        size = room - 1;
        carriageReturn = false;
    }
    std::memcpy(out, text->At, size);
    if (carriageReturn)
        out[size - 1] = '\n';
    out[size] = '\0';
    text->At += size;
    return out;
}

// The first VCALENDAR that `text` holds whole, read line by line by
// libical's own parser; null when there is none. A line that would open a
// component deeper than the nesting bound ends the reading with `tooDeep`:
// libical would build, and later walk, the tree as deep as the file asks.
// A line past the line bound ends it with `tooLong`.
icalcomponent *FirstCalendarOf(const char *text, bool *tooDeep, QString *tooLong)
{
    *tooDeep = false;
    tooLong->clear();
    TTextPieces pieces{text, std::strrchr(text, '\n')};
    icalparser *parser = icalparser_new();
    if (!parser)
        return nullptr;
    icalparser_set_gen_data(parser, &pieces);
    const icalerrorstate kept = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    TICalendarDepth depth;
    icalcomponent *calendar = nullptr;
    // Each item (a component inside the calendar) is bounded on its own,
    // and so are the calendar's lines outside them, and the file.
    int fileLines = 0;
    int itemLines = 0;
    int calendarLines = 0;
    while (!calendar) {
        char *line = icalparser_get_line(parser, NextPiece);
        if (!line)
            break;
        const int outer = depth.Current();
        if (depth.Line(line)) {
            icalmemory_free_buffer(line);
            *tooDeep = true;
            break;
        }
        const int inner = depth.Current();
        const bool inItem = outer >= 2 || inner >= 2;
        if (++fileLines > ICalendarFileLineLimit)
            *tooLong = QCoreApplication::translate("DesktopCalendar",
                                                   "The file holds more than the %1 lines a calendar file may have")
                           .arg(ICalendarFileLineLimit);
        else if (inItem && ++itemLines > ICalendarLineLimit)
            *tooLong
                = QCoreApplication::translate(
                      "DesktopCalendar", "The file holds an item of more than the %1 lines a calendar item may have")
                      .arg(ICalendarLineLimit);
        else if (!inItem && ++calendarLines > ICalendarLineLimit)
            *tooLong
                = QCoreApplication::translate(
                      "DesktopCalendar", "The file holds more than the %1 lines a calendar may have outside its items")
                      .arg(ICalendarLineLimit);
        if (!tooLong->isEmpty()) {
            icalmemory_free_buffer(line);
            break;
        }
        if (inItem && inner <= 1)
            itemLines = 0;
        icalcomponent *whole = icalparser_add_line(parser, line);
        icalmemory_free_buffer(line);
        // Only the first calendar is the file's; anything before it goes.
        if (whole && icalcomponent_isa(whole) == ICAL_VCALENDAR_COMPONENT)
            calendar = whole;
        else if (whole)
            icalcomponent_free(whole);
    }
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, kept);
    // The components still open, never deeper than the bound, go with it.
    icalparser_free(parser);
    return calendar;
}

// How many changes libical would list for a file's time zone when it is
// asked for a time in it: it expands every STANDARD and DAYLIGHT rule from
// the rule's start to some years ahead, and holds each change in memory. A
// rule that turns every minute or second lists millions a year and never
// ends for the user. The count is reckoned from the rules' shapes, never by
// expanding them, and is never below libical's.
double ZoneChangesOf(icalcomponent *zone)
{
    // libical expands to a few years past now, or past the last year it
    // keeps changes for, whichever is later.
    const int endYear = std::max(2037, QDate::currentDate().year()) + 5;
    const auto sizeOf = [](const short *array, int room) {
        int n = 0;
        while (n < room && array[n] != ICAL_RECURRENCE_ARRAY_MAX)
            ++n;
        return double(n);
    };
    double changes = 0;
    for (icalcomponent *part : ChildrenOf(zone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        changes += 1 + double(PropertiesOf(part, ICAL_RDATE_PROPERTY).size());
        icalproperty *start = icalcomponent_get_first_property(part, ICAL_DTSTART_PROPERTY);
        const int startYear = start ? icalproperty_get_dtstart(start).year : 0;
        for (icalproperty *p : PropertiesOf(part, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype r = icalproperty_get_rrule(p);
            const int lastYear = icaltime_is_null_time(r.until) ? endYear : std::min(endYear, r.until.year);
            const double years = std::max(1, lastYear - startYear + 1);
            // Periods a year, each opened by the parts finer than it.
            double perYear = 0;
            switch (r.freq) {
            case ICAL_SECONDLY_RECURRENCE: perYear = 366.0 * 86400; break;
            case ICAL_MINUTELY_RECURRENCE: perYear = 366.0 * 1440; break;
            case ICAL_HOURLY_RECURRENCE: perYear = 366.0 * 24; break;
            case ICAL_DAILY_RECURRENCE: perYear = 366; break;
            case ICAL_WEEKLY_RECURRENCE: perYear = 53; break;
            case ICAL_MONTHLY_RECURRENCE: perYear = 12; break;
            case ICAL_YEARLY_RECURRENCE: perYear = 1; break;
            default: continue;
            }
            perYear = std::ceil(perYear / std::max(1, int(r.interval)));
            const double seconds = sizeOf(r.by_second, ICAL_BY_SECOND_SIZE);
            const double minutes = sizeOf(r.by_minute, ICAL_BY_MINUTE_SIZE);
            const double hours = sizeOf(r.by_hour, ICAL_BY_HOUR_SIZE);
            const double days = sizeOf(r.by_day, ICAL_BY_DAY_SIZE);
            const double monthDays = sizeOf(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
            const double yearDays = sizeOf(r.by_year_day, ICAL_BY_YEARDAY_SIZE);
            const double weeks = sizeOf(r.by_week_no, ICAL_BY_WEEKNO_SIZE);
            const double months = sizeOf(r.by_month, ICAL_BY_MONTH_SIZE);
            if (r.freq > ICAL_SECONDLY_RECURRENCE && seconds > 0)
                perYear *= seconds;
            if (r.freq > ICAL_MINUTELY_RECURRENCE && minutes > 0)
                perYear *= minutes;
            if (r.freq > ICAL_HOURLY_RECURRENCE && hours > 0)
                perYear *= hours;
            if (r.freq == ICAL_WEEKLY_RECURRENCE && days > 0)
                perYear *= days;
            if (r.freq == ICAL_MONTHLY_RECURRENCE && (days > 0 || monthDays > 0))
                perYear *= std::max(days * 5, monthDays);
            if (r.freq == ICAL_YEARLY_RECURRENCE) {
                const double inMonths = months > 0 ? months : 12;
                double dayCount = std::max({days > 0 ? days * 5 * inMonths : 0.0,
                                            monthDays > 0 ? monthDays * inMonths : 0.0, yearDays, weeks * 7});
                if (dayCount == 0 && months > 0)
                    dayCount = months;
                perYear *= std::clamp(dayCount, 1.0, 366.0);
            }
            const double ruleChanges = std::min(perYear, 366.0 * 86400) * years;
            changes += r.count > 0 ? std::min(double(r.count), ruleChanges) : ruleChanges;
        }
    }
    return changes;
}

// The first of the file's time zones that would change more often than the
// bound; empty when none does.
QString RunawayZoneOf(icalcomponent *root)
{
    for (icalcomponent *zone : ChildrenOf(root, ICAL_VTIMEZONE_COMPONENT))
        if (ZoneChangesOf(zone) > ICalendarZoneChangeLimit) {
            icalproperty *tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
            const QString name = tzid ? FromUtf8(icalproperty_get_tzid(tzid)) : QString();
            return name.isEmpty() ? QStringLiteral("(unnamed)") : name;
        }
    return {};
}

std::unique_ptr<TICalendar> NewLibICalendar(bool task)
{
    QuietLibical();
    auto parts = std::make_unique<TLibICalendarParts>();
    parts->Own(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(parts->Root, icalproperty_new_version("2.0"));
    icalcomponent_add_property(parts->Root, icalproperty_new_prodid("-//Kestar//Zandrel II//EN"));
    parts->Item = icalcomponent_new(task ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT);
    icalcomponent_add_component(parts->Root, parts->Item);
    std::unique_ptr<TICalendar> calendar(new TLibICalendar(std::move(parts)));
    calendar->SetUid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8());
    calendar->Stamp();
    return calendar;
}

std::unique_ptr<TICalendar> ParseLibICalendar(const QByteArray &bytes, QString *error, bool *refused)
{
    QuietLibical();
    const TPlainLocaleScope plain;
    if (refused)
        *refused = false;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<TICalendar>();
    };
    const auto refuse = [&](const QString &why) {
        if (refused)
            *refused = true;
        return fail(why);
    };
    if (bytes.contains('\0'))
        return fail(QCoreApplication::translate("DesktopCalendar", "The file is not a text file"));
    bool tooDeep = false;
    QString tooLong;
    icalcomponent *parsed = FirstCalendarOf(bytes.constData(), &tooDeep, &tooLong);
    if (tooDeep)
        return refuse(QCoreApplication::translate("DesktopCalendar", "The file's components nest deeper than %1 levels")
                          .arg(ICalendarNestingLimit));
    if (!tooLong.isEmpty())
        return refuse(tooLong);
    if (!parsed)
        return fail(QCoreApplication::translate("DesktopCalendar", "The file holds no iCalendar object"));
    auto parts = std::make_unique<TLibICalendarParts>();
    parts->Own(parsed);
    for (icalcomponent *c = icalcomponent_get_first_component(parts->Root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(parts->Root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT) {
            parts->Item = c;
            break;
        }
    }
    if (!parts->Item)
        return fail(
            QCoreApplication::translate("DesktopCalendar", "The file holds no appointment, task or journal entry"));
    // The parser's notes on lines it could not read would otherwise be
    // written back into the file as properties of their own.
    icalcomponent_strip_errors(parts->Root);
    // Refused before anyone asks a time in it (the parts go with `parts`).
    if (const QString zone = RunawayZoneOf(parts->Root); !zone.isEmpty())
        return refuse(
            QCoreApplication::translate("DesktopCalendar",
                                        "The file's time zone \"%1\" changes more often than the %2 times a zone may")
                .arg(zone)
                .arg(ICalendarZoneChangeLimit));
    return std::unique_ptr<TICalendar>(new TLibICalendar(std::move(parts)));
}

std::unique_ptr<TICalendar> TLibICalendar::Clone() const
{
    auto parts = std::make_unique<TLibICalendarParts>();
    parts->Own(icalcomponent_new_clone(Parts->Root));
    // The item is the clone's child at the same place.
    std::vector<icalcomponent *> mine = ChildrenOf(Parts->Root, ICAL_ANY_COMPONENT);
    std::vector<icalcomponent *> theirs = ChildrenOf(parts->Root, ICAL_ANY_COMPONENT);
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        if (mine[i] == Parts->Item)
            parts->Item = theirs[i];
    return std::unique_ptr<TICalendar>(new TLibICalendar(std::move(parts)));
}

std::vector<std::unique_ptr<TICalendar>> TLibICalendar::Siblings() const
{
    std::vector<std::unique_ptr<TICalendar>> siblings;
    for (icalcomponent *c : ChildrenOf(Parts->Root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (c == Parts->Item
            || (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT && kind != ICAL_VJOURNAL_COMPONENT))
            continue;
        auto parts = std::make_unique<TLibICalendarParts>();
        parts->Owner = Parts->Owner;
        parts->Root = Parts->Root;
        parts->Item = c;
        siblings.push_back(std::unique_ptr<TICalendar>(new TLibICalendar(std::move(parts))));
    }
    return siblings;
}

bool TLibICalendar::IsTask() const
{
    return icalcomponent_isa(Parts->Item) == ICAL_VTODO_COMPONENT;
}

bool TLibICalendar::IsJournal() const
{
    return icalcomponent_isa(Parts->Item) == ICAL_VJOURNAL_COMPONENT;
}

QByteArray TLibICalendar::Uid() const
{
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, ICAL_UID_PROPERTY);
    return p ? QByteArray(icalproperty_get_uid(p)) : QByteArray();
}

void TLibICalendar::SetUid(const QByteArray &uid)
{
    RemoveProperties(Parts->Item, ICAL_UID_PROPERTY);
    icalcomponent_add_property(Parts->Item, icalproperty_new_uid(uid.constData()));
}

void TLibICalendar::Stamp()
{
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    RemoveProperties(Parts->Item, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(Parts->Item, icalproperty_new_dtstamp(now));
    if (icalcomponent_get_first_property(Parts->Item, ICAL_LASTMODIFIED_PROPERTY)) {
        RemoveProperties(Parts->Item, ICAL_LASTMODIFIED_PROPERTY);
        icalcomponent_add_property(Parts->Item, icalproperty_new_lastmodified(now));
    }
}

QString TLibICalendar::Text(const char *property) const
{
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, KindOf(property));
    if (!p)
        return {};
    const icalvalue *value = icalproperty_get_value(p);
    if (value && icalvalue_isa(value) == ICAL_TEXT_VALUE)
        return FromUtf8(icalvalue_get_text(value));
    return FromUtf8(icalproperty_get_value_as_string(p));
}

void TLibICalendar::SetText(const char *property, const QString &value)
{
    const icalproperty_kind kind = KindOf(property);
    RemoveProperties(Parts->Item, kind);
    if (value.isEmpty())
        return;
    icalproperty *p = icalproperty_new(kind);
    // STATUS and its kin hold enumerations, not free text.
    const icalvalue_kind valueKind = icalproperty_kind_to_value_kind(kind);
    icalvalue *stored = valueKind == ICAL_TEXT_VALUE || valueKind == ICAL_NO_VALUE
                            ? icalvalue_new_text(Utf8(value).constData())
                            : icalvalue_new_from_string(valueKind, Utf8(value).constData());
    if (!stored) {
        icalproperty_free(p);
        return;
    }
    icalproperty_set_value(p, stored);
    icalcomponent_add_property(Parts->Item, p);
}

QStringList TLibICalendar::TextList(const char *property) const
{
    QStringList values;
    for (icalproperty *p : PropertiesOf(Parts->Item, KindOf(property))) {
        const icalvalue *value = icalproperty_get_value(p);
        const QString text = value && icalvalue_isa(value) == ICAL_TEXT_VALUE
                                 ? FromUtf8(icalvalue_get_text(value))
                                 : FromUtf8(icalproperty_get_value_as_string(p));
        for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                values.append(part.trimmed());
    }
    return values;
}

void TLibICalendar::SetTextList(const char *property, const QStringList &values)
{
    const icalproperty_kind kind = KindOf(property);
    RemoveProperties(Parts->Item, kind);
    // One property per value: a comma inside a TEXT value would be escaped
    // and read back as one value.
    for (const QString &value : values) {
        if (value.trimmed().isEmpty())
            continue;
        icalproperty *p = icalproperty_new(kind);
        icalproperty_set_value(p, icalvalue_new_text(Utf8(value.trimmed()).constData()));
        icalcomponent_add_property(Parts->Item, p);
    }
}

int TLibICalendar::Integer(const char *property, int fallback) const
{
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, KindOf(property));
    if (!p)
        return fallback;
    bool ok = false;
    const int value = FromUtf8(icalproperty_get_value_as_string(p)).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

void TLibICalendar::SetInteger(const char *property, std::optional<int> value)
{
    const icalproperty_kind kind = KindOf(property);
    RemoveProperties(Parts->Item, kind);
    if (!value)
        return;
    icalproperty *p = icalproperty_new(kind);
    icalproperty_set_value(p, icalvalue_new_integer(*value));
    icalcomponent_add_property(Parts->Item, p);
}

QDateTime TLibICalendar::Date(const char *property, bool *isDate) const
{
    if (isDate)
        *isDate = false;
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, KindOf(property));
    if (!p)
        return {};
    return ParseDate(FromUtf8(icalproperty_get_value_as_string(p)).trimmed(), TzidOf(p), isDate);
}

QDateTime TLibICalendar::DateAsWritten(const char *property) const
{
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, KindOf(property));
    if (!p)
        return {};
    const QString text = FromUtf8(icalproperty_get_value_as_string(p)).trimmed();
    if (text.size() == 8)
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    QDate date;
    QTime time;
    bool utc = false;
    if (!SplitStamp(text, &date, &time, &utc))
        return {};
    return utc ? QDateTime(date, time, QTimeZone::utc()) : LocalWallTime(date, time);
}

void TLibICalendar::SetDate(const char *property, const QDateTime &value, bool asDate)
{
    const icalproperty_kind kind = KindOf(property);
    const TDateForm form = FormOf(property);
    RemoveProperties(Parts->Item, kind);
    if (!value.isValid())
        return;
    icalcomponent_add_property(Parts->Item, NewDateProperty(kind, value, asDate, form));
}

QStringList TLibICalendar::UnknownZones() const
{
    QStringList unknown;
    std::vector<icalcomponent *> parts = ChildrenOf(Parts->Item, ICAL_VALARM_COMPONENT);
    parts.insert(parts.begin(), Parts->Item);
    for (icalcomponent *part : parts)
        for (icalproperty *p : PropertiesOf(part, ICAL_ANY_PROPERTY)) {
            const QString tzid = TzidOf(p);
            if (!tzid.isEmpty() && !unknown.contains(tzid) && !ZoneOf(tzid).Valid())
                unknown.append(tzid);
        }
    return unknown;
}

QList<QDate> TLibICalendar::ExceptionDays() const
{
    QList<QDate> days;
    for (icalproperty *p : PropertiesOf(Parts->Item, ICAL_EXDATE_PROPERTY)) {
        const QString tzid = TzidOf(p);
        const QString values = FromUtf8(icalproperty_get_value_as_string(p));
        for (const QString &value : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QDateTime day = ParseDate(value.trimmed(), tzid, nullptr);
            if (day.isValid() && !days.contains(day.date()))
                days.append(day.date());
        }
    }
    return days;
}

void TLibICalendar::SetExceptionDays(const QList<QDate> &days, bool asDate, const QTime &timeOfDay)
{
    RemoveProperties(Parts->Item, ICAL_EXDATE_PROPERTY);
    // Written in the form of the start, as RFC 5545 wants them, at the
    // time of day the start has in its own zone: the local time of day of
    // an occurrence moves with every change to or from summer time that
    // the start's zone and the local one do not share.
    const TDateForm form = FormOf("DTSTART");
    QTime wall = timeOfDay;
    if (icalproperty *start = icalcomponent_get_first_property(Parts->Item, ICAL_DTSTART_PROPERTY)) {
        QDate date;
        QTime time;
        bool utc = false;
        if (SplitStamp(FromUtf8(icalproperty_get_value_as_string(start)).trimmed(), &date, &time, &utc))
            wall = time;
    }
    const QString suffix = form.Utc ? QStringLiteral("Z") : QString();
    const auto stamp = [&](const QDate &date) {
        return QDateTime(date, wall, QTimeZone::utc()).toString(StampFormat) + suffix;
    };
    for (const QDate &day : days) {
        if (!day.isValid())
            continue;
        if (asDate) {
            icalcomponent_add_property(Parts->Item, NewDateProperty(ICAL_EXDATE_PROPERTY,
                                                                    QDateTime(day, QTime(0, 0)), true, form));
            continue;
        }
        // The day is the local day of the occurrence; in the start's zone
        // it may be the day before or after.
        QDate there = day;
        for (const int offset : {0, -1, 1}) {
            const QDateTime local = ParseDate(stamp(day.addDays(offset)), form.Tzid, nullptr);
            if (local.isValid() && local.date() == day) {
                there = day.addDays(offset);
                break;
            }
        }
        const QByteArray text = stamp(there).toLatin1();
        icalproperty *p = icalproperty_new(ICAL_EXDATE_PROPERTY);
        icalproperty_set_value(p, icalvalue_new_from_string(ICAL_DATETIME_VALUE, text.constData()));
        if (!form.Tzid.isEmpty())
            icalproperty_add_parameter(p, icalparameter_new_tzid(Utf8(form.Tzid).constData()));
        icalcomponent_add_property(Parts->Item, p);
    }
}

std::optional<int> TLibICalendar::DurationSeconds() const
{
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, ICAL_DURATION_PROPERTY);
    if (!p)
        return std::nullopt;
    const icaldurationtype duration = icalproperty_get_duration(p);
    if (icaldurationtype_is_bad_duration(duration))
        return std::nullopt;
    return icaldurationtype_as_int(duration);
}

void TLibICalendar::RemoveDuration()
{
    RemoveProperties(Parts->Item, ICAL_DURATION_PROPERTY);
}

bool TLibICalendar::Alarm(TAlarm &alarm) const
{
    for (icalcomponent *valarm : ChildrenOf(Parts->Item, ICAL_VALARM_COMPONENT)) {
        icalproperty *p = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        if (!icaltime_is_null_time(trigger.time)) {
            const char *text = icaltime_as_ical_string(trigger.time);
            alarm.Relative = false;
            alarm.At = ParseDate(FromUtf8(text), QString(), nullptr);
            if (!alarm.At.isValid())
                continue;
            const QDateTime start = Date(IsTask() ? "DUE" : "DTSTART");
            alarm.MinutesBefore = start.isValid() ? int(alarm.At.secsTo(start) / 60) : 0;
            return true;
        }
        int seconds = icaldurationtype_as_int(trigger.duration);
        icalparameter *related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
        const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        const QDateTime start = Date(IsTask() ? "DUE" : "DTSTART");
        if (fromEnd) {
            const QDateTime end = Date(IsTask() ? "DUE" : "DTEND");
            if (start.isValid() && end.isValid())
                seconds += int(start.secsTo(end));
        }
        alarm.Relative = true;
        alarm.MinutesBefore = -seconds / 60;
        alarm.At = start.isValid() ? start.addSecs(seconds) : QDateTime();
        return true;
    }
    return false;
}

void TLibICalendar::SetAlarm(const TAlarm &alarm)
{
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    if (alarm.Relative) {
        trigger.duration = icaldurationtype_from_int(-alarm.MinutesBefore * 60);
    } else {
        // RFC 5545 wants an absolute trigger in UTC.
        const QDateTime utc = alarm.At.toUTC();
        trigger.time = icaltime_from_string(utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1().constData());
    }
    std::vector<icalcomponent *> alarms = ChildrenOf(Parts->Item, ICAL_VALARM_COMPONENT);
    icalcomponent *valarm = alarms.empty() ? nullptr : alarms.front();
    if (!valarm) {
        valarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(valarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(valarm, icalproperty_new_description("Reminder"));
        icalcomponent_add_component(Parts->Item, valarm);
    }
    // The first TRIGGER takes the new value where it stands; it is tied to
    // the start from now on.
    std::vector<icalproperty *> triggers = PropertiesOf(valarm, ICAL_TRIGGER_PROPERTY);
    icalproperty *p = triggers.empty() ? nullptr : triggers.front();
    for (size_t i = 1; i < triggers.size(); ++i) {
        icalcomponent_remove_property(valarm, triggers[i]);
        icalproperty_free(triggers[i]);
    }
    if (p) {
        icalproperty_set_trigger(p, trigger);
        icalproperty_remove_parameter_by_kind(p, ICAL_RELATED_PARAMETER);
        icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
    } else {
        p = icalproperty_new_trigger(trigger);
        icalcomponent_add_property(valarm, p);
    }
    if (!alarm.Relative)
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATETIME));
}

void TLibICalendar::RemoveAlarms()
{
    for (icalcomponent *valarm : ChildrenOf(Parts->Item, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(Parts->Item, valarm);
        icalcomponent_free(valarm);
    }
}

std::optional<TICalRule> TLibICalendar::Rule() const
{
    icalproperty *p = icalcomponent_get_first_property(Parts->Item, ICAL_RRULE_PROPERTY);
    if (!p)
        return std::nullopt;
    const icalrecurrencetype recur = icalproperty_get_rrule(p);
    TICalRule rule;
    rule.Frequency = recur.freq == ICAL_NO_RECURRENCE ? QStringLiteral("NONE")
                                                      : FromUtf8(icalrecur_freq_to_string(recur.freq));
    rule.Interval = recur.interval;
    for (const int encoded : ShortsOf(recur.by_day)) {
        const int weekday = int(icalrecurrencetype_day_day_of_week(short(encoded)));
        if (weekday >= 1 && weekday <= 7)
            rule.ByDay.append({WeekdayFromIcal(weekday), icalrecurrencetype_day_position(short(encoded))});
    }
    rule.ByMonthDay = ShortsOf(recur.by_month_day);
    rule.ByMonth = ShortsOf(recur.by_month);
    rule.BySetPos = ShortsOf(recur.by_set_pos);
    if (!icaltime_is_null_time(recur.until)) {
        // A floating UNTIL counts in the start's zone.
        icalproperty *start = icalcomponent_get_first_property(Parts->Item, ICAL_DTSTART_PROPERTY);
        rule.Until = ParseDate(FromUtf8(icaltime_as_ical_string(recur.until)), TzidOf(start), nullptr);
    }
    rule.Count = recur.count;
    if (rule.Count > 0 && !rule.Until.isValid())
        rule.LastOccurrence = LastOccurrence(recur);
    rule.HasOtherParts = HasShorts(recur.by_second) || HasShorts(recur.by_minute) || HasShorts(recur.by_hour)
                         || HasShorts(recur.by_year_day) || HasShorts(recur.by_week_no)
                         || (recur.rscale && *recur.rscale);
    return rule;
}

void TLibICalendar::SetRule(const TICalRule *rule)
{
    RemoveProperties(Parts->Item, ICAL_RRULE_PROPERTY);
    if (!rule)
        return;
    icalrecurrencetype recur;
    icalrecurrencetype_clear(&recur);
    recur.freq = icalrecur_string_to_freq(rule->Frequency.toLatin1().constData());
    recur.interval = short(qBound(1, rule->Interval, 32767));
    QList<int> days;
    for (const TICalRule::Day &day : rule->ByDay) {
        // libical keeps an ordinal as eight times itself beside the weekday.
        const int encoded = std::abs(day.Ordinal) * 8 + WeekdayToIcal(day.Weekday);
        days.append(day.Ordinal < 0 ? -encoded : encoded);
    }
    StoreShorts(recur.by_day, days);
    StoreShorts(recur.by_month_day, rule->ByMonthDay);
    StoreShorts(recur.by_month, rule->ByMonth);
    StoreShorts(recur.by_set_pos, rule->BySetPos);
    if (rule->Until.isValid()) {
        // UNTIL takes the value type of DTSTART, and the end is inclusive:
        // a timed item may still fall on its last day until its last second.
        // A start in UTC or in a zone takes its UNTIL in UTC.
        bool startIsDate = false;
        Date("DTSTART", &startIsDate);
        TDateForm form = FormOf("DTSTART");
        form.Utc = form.Utc || !form.Tzid.isEmpty();
        const QDateTime last = LocalWallTime(rule->Until.date(), QTime(23, 59, 59));
        const QByteArray until = DateText(last, startIsDate, form).toLatin1();
        recur.until = icaltime_from_string(until.constData());
    }
    recur.count = rule->Until.isValid() ? 0 : rule->Count;
    icalcomponent_add_property(Parts->Item, icalproperty_new_rrule(recur));
}

QByteArray TLibICalendar::ToBytes() const
{
    const TPlainLocaleScope plain;
    char *text = icalcomponent_as_ical_string_r(Parts->Root);
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

TICalendar::TItemPieces TLibICalendar::ItemPieces() const
{
    const TPlainLocaleScope plain;
    TItemPieces pieces;
    const auto take = [](char *text) {
        QByteArray bytes(text);
        std::free(text);
        return bytes;
    };
    for (icalproperty *p : PropertiesOf(Parts->Item, ICAL_ANY_PROPERTY)) {
        const char *name = icalproperty_get_property_name(p);
        pieces.Pieces.append({QByteArray(name ? name : "").toUpper(), take(icalproperty_as_ical_string_r(p))});
    }
    for (icalcomponent *c : ChildrenOf(Parts->Item, ICAL_ANY_COMPONENT)) {
        const char *name = icalcomponent_kind_to_string(icalcomponent_isa(c));
        const QByteArray key = "BEGIN:" + QByteArray(name ? name : "").toUpper();
        pieces.Pieces.append({key, take(icalcomponent_as_ical_string_r(c))});
    }
    // The rest: the file without its items.
    icalcomponent *root = icalcomponent_new_clone(Parts->Root);
    for (icalcomponent *c : ChildrenOf(root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT || kind == ICAL_VJOURNAL_COMPONENT) {
            icalcomponent_remove_component(root, c);
            icalcomponent_free(c);
        }
    }
    pieces.Rest = take(icalcomponent_as_ical_string_r(root));
    icalcomponent_free(root);
    return pieces;
}

bool TLibICalendar::Write(QIODevice &device, QString *error) const
{
    const QByteArray bytes = ToBytes();
    if (device.write(bytes) == bytes.size())
        return true;
    if (error)
        *error = device.errorString();
    return false;
}

} // namespace Zandrel

// The module's functions: a new calendar object, or the one read from bytes;
// null where NewLibICalendar and ParseLibICalendar answer null.
extern "C" Q_DECL_EXPORT Zandrel::TICalendar *ZandrelNewICalendar(bool task)
{
    return Zandrel::NewLibICalendar(task).release();
}

extern "C" Q_DECL_EXPORT Zandrel::TICalendar *ZandrelParseICalendar(const QByteArray &bytes, QString *error,
                                                                          bool *refused)
{
    return Zandrel::ParseLibICalendar(bytes, error, refused).release();
}
