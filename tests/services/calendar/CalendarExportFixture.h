#pragma once
// The calendar the export tests write: one entry of each shape the files
// treat apart, and the rows of the listed entries.

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/files/CalendarExportCells.h"
#include "support/TestText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <memory>

inline const QString CalendarExportTestDateFormat = QStringLiteral("dd.MM.yyyy");

inline TDateTime CalendarExportAt(int day, int hour, int minute)
{
    return EncodeDateTime(QDate(2008, 5, day), QTime(hour, minute));
}

// A calendar of one entry of each shape the files treat apart. No phone
// family has every kind: meetings, memos and anniversaries come from an S60
// phone's calendar, the other kinds from a UIQ 3 phone's.
class CalendarExportFixture
{
public:
    CalendarExportFixture() : s60_(nullptr), uiq_(nullptr)
    {
        s60_.ModelNumber = 73;
        s60_.UpdateModelFlags();
        uiq_.ModelNumber = 11;
        uiq_.UpdateModelFlags();
    }

    T7650CalendarBasicEntry *Add(int kind, const QString &text, TDateTime start, TDateTime end)
    {
        TSymbianCalendar &calendar = kind <= 2 ? s60_ : uiq_;
        std::unique_ptr<T7650CalendarBasicEntry> made = calendar.CreateEntryByKind(kind);
        made->SetText(text);
        made->SetStartDate(start);
        made->SetEndDate(end);
        T7650CalendarBasicEntry *entry = calendar.AddEntry(std::move(made));
        entries << entry;
        return entry;
    }

    void AddLatinEntries()
    {
        Add(0, S("Lunch"), CalendarExportAt(3, 9, 0), CalendarExportAt(3, 10, 30))->Location = S("Room 1");
        Add(3, S("Dentist"), CalendarExportAt(4, 14, 0), CalendarExportAt(4, 15, 0));
        Add(5, S("Holiday"), CalendarExportAt(5, 0, 0), CalendarExportAt(7, 0, 0));
        T7650CalendarBasicEntry *reminder = Add(4, S("Call back"), CalendarExportAt(6, 8, 15), CalendarExportAt(6, 8, 15));
        reminder->SetAlarmDateTime(CalendarExportAt(6, 8, 0));
        reminder->HasAlarm = true;
        T7650CalendarBasicEntry *memo = Add(1, QString(), CalendarExportAt(8, 0, 0), CalendarExportAt(8, 0, 0));
        memo->IsRepeating = true;
        memo->Recurrence = 2;
        memo->Interval = 2;
        Add(0, S("a;b \"quoted\" <b>bold</b> & more\nnext line\ttab"), CalendarExportAt(9, 9, 0), CalendarExportAt(9, 9, 30));
        Add(3, QString(150, QLatin1Char('x')), CalendarExportAt(10, 9, 0), CalendarExportAt(10, 9, 30));
    }

    QList<TCalendarExportRow> Rows() const { return CalendarExportRows(entries, CalendarExportTestDateFormat); }

    QList<T7650CalendarBasicEntry *> entries;

private:
    TSymbianCalendar s60_;
    TSymbianCalendar uiq_;
};
