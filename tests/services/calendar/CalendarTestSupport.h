#pragma once
// What the calendar tests share: one model number of each phone family, a
// calendar of that family, date values written as dates, and a
// TCalendarEvents that records what it is told.

#include "services/calendar/model/SymbianAgnTypes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <memory>
#include <string>

namespace CalendarTest {

struct Family
{
    const char *Name;
    int Model;
};

// Series 60, Series 60 3rd edition, Series 80 (Symbian 7), UIQ 2 and UIQ 3.
inline constexpr Family S60{"S60 6600", 6600};
inline constexpr Family S60Third{"S60 3rd N73", 73};
inline constexpr Family Series80{"Series 80 9500", 9500};
inline constexpr Family UIQ2{"UIQ 2 P800", 800};
inline constexpr Family UIQ3{"UIQ 3 P1i", 11};

inline std::unique_ptr<TSymbianCalendar> MakeCalendar(int model)
{
    auto calendar = std::make_unique<TSymbianCalendar>(nullptr);
    calendar->ModelNumber = model;
    calendar->UpdateModelFlags();
    return calendar;
}

// The entries as a cache kept before the last exchange with the desktop
// calendar was: the next export writes each bound entry into its item as
// one never exchanged, so that a test sees what the writer makes of it.
inline void ForgetLastExchanges(TSymbianCalendar &calendar)
{
    for (int i = 0; i < calendar.GetCount(); ++i)
        if (T7650CalendarBasicEntry *entry = calendar.GetEntry(i)) {
            entry->DesktopDigest.clear();
            entry->DesktopItemDigest.clear();
        }
}

inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Readable in a failure message, exact to the millisecond.
inline std::string Show(TDateTime value)
{
    return DecodeDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
}

inline int Minutes(TDateTime dayFraction)
{
    return int(std::lround(dayFraction * 1440.0));
}

// Records every report as one line, in order.
class TRecordingEvents : public TCalendarEvents
{
public:
    void CalendarChanged(TSymbianCalendar *) override { Log << QStringLiteral("calendar"); }
    void EntryAdded(TSymbianCalendar *, T7650CalendarBasicEntry *) override { Log << QStringLiteral("added"); }
    void EntryChanged(T7650CalendarBasicEntry *) override { Log << QStringLiteral("entry"); }
    void EntryRemoved(TSymbianCalendar *, T7650CalendarBasicEntry *) override { Log << QStringLiteral("removed"); }
    void EntryRestored(TSymbianCalendar *, T7650CalendarBasicEntry *) override { Log << QStringLiteral("restored"); }

    QStringList Log;
};

} // namespace CalendarTest
