#pragma once
// The entries an exchange must give back as they went out: one of every
// entry kind of a family and every repeat rule, timed and untimed, with
// alarms (one the evening before), an end of repeat, skipped days, a place
// and notes. They are the phone's own entries (identities, nothing left to
// write), so that an import that takes one for a new entry, or rewrites it,
// shows in its record.

#include "CalendarTestSupport.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <array>

namespace CalendarTest {

struct TRoundTripRow
{
    const char *Text;
    // The kind on the older families and on UIQ 3; -1 where the family
    // has no such entry.
    int OlderKind;
    int UIQ3Kind;
    TDateTime Start;
    TDateTime End;
    TDateTime Alarm = 0; // 0: none
    int Recurrence = 0;  // 0: no repeat (an anniversary repeats yearly anyway)
    int Interval = 1;
    // Month, Week, Day, DayNum of each recurrence day; -1 unset.
    QList<std::array<int, 4>> Days = {};
    TDateTime RepeatEnd = 0; // 0: for ever
    QList<TDateTime> Exceptions = {};
    const char *Location = "";
    const char *Notes = "";
};

inline const QList<TRoundTripRow> &RoundTripRows()
{
    static const QList<TRoundTripRow> rows{
        {"Meeting", cekMeeting, cekAppointment, At(2030, 5, 15, 10), At(2030, 5, 15, 11), 0, 0, 1, {}, 0, {},
         "Room 2", "Agenda"},
        // The subject an earlier Notes import gave: the notes in brackets.
        {"Lunch [with Bob]", cekMeeting, cekAppointment, At(2030, 5, 15, 12), At(2030, 5, 15, 13), 0, 0, 1, {}, 0,
         {}, "", "with Bob"},
        {"Call", cekMeeting, cekAppointment, At(2030, 5, 16, 9), At(2030, 5, 16, 9, 30), At(2030, 5, 16, 8, 45)},
        {"Flight", cekMeeting, cekAppointment, At(2030, 5, 20, 7), At(2030, 5, 20, 9), At(2030, 5, 19, 20)},
        {"Standup", cekMeeting, cekAppointment, At(2030, 6, 1, 9), At(2030, 6, 1, 9, 15), 0, 1, 2, {},
         At(2030, 7, 31), {At(2030, 6, 5)}},
        // Monday and Wednesday from a Wednesday.
        {"Gym", cekMeeting, cekAppointment, At(2030, 5, 15, 18), At(2030, 5, 15, 19), At(2030, 5, 15, 17, 30), 2, 1,
         {{-1, -1, 1, -1}, {-1, -1, 3, -1}}},
        {"Rent", cekMeeting, cekAppointment, At(2030, 5, 15, 8), At(2030, 5, 15, 8, 30), 0, 3, 1, {{-1, -1, -1, 15}}},
        // The second Tuesday, every second month.
        {"Board", cekMeeting, cekAppointment, At(2030, 5, 14, 14), At(2030, 5, 14, 16), 0, 4, 2, {{-1, 2, 2, -1}}},
        // The last Friday, from a month with four.
        {"Club", cekMeeting, cekAppointment, At(2030, 2, 22, 19), At(2030, 2, 22, 22), 0, 4, 1, {{-1, 5, 5, -1}}},
        {"Summer party", cekMeeting, cekAppointment, At(2030, 8, 1, 16), At(2030, 8, 1, 20), 0, 5},
        // The fourth Thursday of November.
        {"Thanksgiving", cekMeeting, cekAppointment, At(2030, 11, 28, 12), At(2030, 11, 28, 18), 0, 6, 1,
         {{11, 4, 4, -1}}},
        {"Trip", cekMemo, cekAllDayEvent, At(2030, 6, 4), At(2030, 6, 6)},
        {"Wedding day", cekAnniversary, cekAnniversary, At(2030, 3, 12), At(2030, 3, 12)},
        {"Mum's birthday", cekAnniversary, cekAnniversary, At(2030, 4, 20), At(2030, 4, 20), At(2030, 4, 19, 18)},
        {"Pay the bill", -1, cekReminder, At(2030, 5, 22, 12), At(2030, 5, 22, 12), At(2030, 5, 22, 11, 50)},
        {"Report", cekTask, cekTask, At(2030, 6, 1), At(2030, 6, 1)},
    };
    return rows;
}

// Adds the rows of the calendar's family as the phone's entries: identities
// given, stored on the phone, nothing changed.
inline void AddRoundTripEntries(TSymbianCalendar &calendar)
{
    qint32 id = 100;
    for (const TRoundTripRow &row : RoundTripRows()) {
        const int kind = calendar.ModelIsUIQ3 ? row.UIQ3Kind : row.OlderKind;
        if (kind < 0)
            continue;
        std::unique_ptr<T7650CalendarBasicEntry> entry = calendar.CreateEntryByKind(kind);
        entry->SetText(QString::fromUtf8(row.Text));
        entry->Location = QString::fromUtf8(row.Location);
        entry->NotesText = QString::fromUtf8(row.Notes);
        if (auto *todo = dynamic_cast<T7650CalendarToDo *>(entry.get())) {
            todo->SetDueDate(row.Start);
            todo->SetPriority(1);
        } else {
            entry->SetStartDate(row.Start);
            entry->SetEndDate(row.End);
        }
        if (row.Alarm != 0) {
            entry->SetHasAlarm(true);
            entry->SetAlarmDateTime(row.Alarm);
        }
        if (row.Recurrence != 0) {
            entry->IsRepeating = true;
            entry->Recurrence = quint8(row.Recurrence);
            entry->Interval = row.Interval;
            for (const auto &[month, week, weekday, dayNum] : row.Days) {
                std::unique_ptr<TRecDay> day = entry->RecDays.NewDay();
                day->Month = month;
                day->Week = week;
                day->Day = weekday;
                day->DayNum = dayNum;
                entry->RecDays.AddDay(std::move(day));
            }
            entry->RepeatForever = row.RepeatEnd == 0;
            entry->RepEndDate = row.RepeatEnd == 0 ? kCalendarMaxDate : row.RepeatEnd;
            for (const TDateTime day : row.Exceptions)
                entry->Exceptions.AddUnique(qint32(day));
            entry->HasExceptions = entry->HasExceptionDates();
        }
        entry->SetID(id++);
        entry->SetStorage(0);
        T7650CalendarBasicEntry *added = calendar.AddEntry(std::move(entry));
        if (added)
            added->SetChanged(false);
    }
}

// Every entry's record by its subject; a subject twice shows as a count.
// Each entry's record, but for the UID of its desktop item and what the
// last exchange with it agreed on: keeping those is bookkeeping, which an
// exchange does.
inline QMap<QString, QByteArray> RoundTripRecords(TSymbianCalendar &calendar)
{
    QMap<QString, QByteArray> records;
    for (int i = 0; i < calendar.GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = calendar.GetEntry(i);
        const QString text = entry->GetText();
        const QString uid = entry->DesktopUid;
        const QByteArray digest = entry->DesktopDigest;
        const QByteArray itemDigest = entry->DesktopItemDigest;
        entry->DesktopUid.clear();
        entry->DesktopDigest.clear();
        entry->DesktopItemDigest.clear();
        records.insert(records.contains(text) ? text + QStringLiteral(" (again)") : text, entry->SaveToString());
        entry->DesktopUid = uid;
        entry->DesktopDigest = digest;
        entry->DesktopItemDigest = itemDigest;
    }
    return records;
}

} // namespace CalendarTest
