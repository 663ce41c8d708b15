/*
 * Copies appointments between a Notes calendar and the calendar the context supplies. On import
 * the chosen section hands over its events one at a time; entries from an earlier import of the
 * same UNID are removed, and the event becomes one entry or several numbered parts. Export goes
 * the other way: entries are grouped by LotusGroupKey so that parts can meet again in one Notes
 * event, and the section saves the events at the end. NotesUid links both sides. Progress reports
 * run the event loop, so the import asks for the target calendar again at each event.
 */
#include "windows/calendar/CalendarLotusExchange.h"

#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarEntry.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The texts are looked up under the context "TCalendarForm", so the QT_TRANSLATE_NOOP marks at the
// callers must name the same one.
QString LotusTr(const char *text)
{
    return QCoreApplication::translate("TCalendarForm", text);
}

QDateTime AtDayOf(const QDate &day, const QDateTime &time)
{
    return QDateTime(day, time.time());
}

// Day of the week with Sunday 1, as the weekly move counts it.
int SundayFirstWeekday(const QDate &day)
{
    // Qt counts Monday 1 to Sunday 7: Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
    return day.dayOfWeek() % 7 + 1;
}

// "Standup" with part 2 becomes "Standup - [Part 2]". Callers add 1 to their index, so parts count
// from 1.
QString PartSubject(const QString &text, int part)
{
    return text + QStringLiteral(" - [Part ") + QString::number(part) + QLatin1Char(']');
}

// The first instance date the test accepts; invalid for none.
template<typename TTest>
QDate FirstInstance(const TLotusEvent &event, TTest accepts)
{
    for (const LotusDateRange &range : event.Dates)
        if (accepts(range.Start.date()))
            return range.Start.date();
    return {};
}

void MoveEntryBy(T7650CalendarBasicEntry &entry, qint64 days)
{
    if (days == 0)
        return;
    // Start, end and alarm are all read before the first setter runs, so no setter can influence
    // the values still to be moved. HasAlarm is written back last and ends as it was.
    const QDateTime start = DecodeDateTime(entry.GetStartDate()).addDays(days);
    const QDateTime end = DecodeDateTime(entry.GetEndDate()).addDays(days);
    const bool alarm = entry.HasAlarm;
    const QDateTime ring = DecodeDateTime(entry.GetAlarmDateTime()).addDays(days);
    entry.SetStartDate(EncodeDateTime(start));
    entry.SetEndDate(EncodeDateTime(end));
    entry.SetAlarmDateTime(EncodeDateTime(ring));
    entry.SetHasAlarm(alarm);
}

void MoveEntryTo(T7650CalendarBasicEntry &entry, const QDate &day)
{
    // FirstInstance returns an invalid date when nothing fits; the entry then stays where
    // FillEntry put it.
    if (day.isValid())
        MoveEntryBy(entry, DecodeDateTime(entry.GetStartDate()).date().daysTo(day));
}

// A negative argument means the field isn't set, so each repeat type fills just the parts it uses:
// the weekly one passes a day, the yearly one a month and a day number.
void AddRepeatDay(T7650CalendarBasicEntry &entry, int month, int week, int day, int dayNum)
{
    std::unique_ptr<TRecDay> made = entry.RecDays.NewDay();
    if (month >= 0)
        made->SetMonth(month);
    if (week >= 0)
        made->SetWeek(week);
    if (day >= 0)
        made->SetDay(day);
    if (dayNum >= 0)
        made->SetDayNum(dayNum);
    entry.RecDays.AddDay(std::move(made));
}

void SetRepeat(T7650CalendarBasicEntry &entry, quint8 type, qint32 interval)
{
    entry.IsRepeating = true;
    entry.Recurrence = type;
    entry.Interval = interval;
}

// The entry kind a Notes appointment becomes on the calendar's phone.
int ImportKind(const TSymbianCalendar &calendar, const TLotusEvent &event)
{
    const int t = event.EventType;
    const int u = event.RepeatRule.RepeatType;
    const int i = event.RepeatRule.Interval;
    const bool a = event.Alarm;
    // A connected phone's model takes precedence; otherwise the number stored with the calendar
    // decides.
    const int model = calendar.Phone() ? calendar.Phone()->GetModelNumber() : calendar.ModelNumber;
    int kind = -1;
    // The first rule that fits wins, as the later blocks run only while kind is still negative. On
    // UIQ 3 the event type decides almost alone, and the alarm plays no part.
    if (calendar.ModelIsUIQ3 || IsUIQ3Model(model)) {
        if (t == 0)
            kind = cekAppointment;
        else if (t == 1 && (u == 0 || (u == 6 && i == 1)))
            kind = cekAnniversary;
        else if (t == 2)
            kind = cekAllDayEvent;
        else if (t == 4)
            kind = cekReminder;
    } else if (!a) {
        // On other models this block takes events without an alarm; those with one go on to the
        // model tests below.
        if (t == 1 && u == 6 && i == 1)
            kind = cekAnniversary;
        else if (t == 1 && u == 0)
            kind = cekMemo;
        else if (t == 2 && u == 0)
            kind = cekMemo;
        else if (t == 4 && u == 0)
            kind = cekReminder;
    }
    if (kind < 0 && GetUIQVersion(model) == 2 && a && u == 0) {
        if (t == 4)
            kind = cekReminder;
        else if (t == 2)
            kind = cekAllDayEvent;
    }
    // A type 2 event without an alarm has become a memo by now, so on these models this catches
    // the ones with an alarm.
    if (kind < 0 && IsModel9300Or9500(model) && u == 0 && t == 2)
        kind = cekAllDayEvent;
    // Whatever no rule claimed becomes a meeting, so CreateEntryByKind is never handed -1.
    return kind < 0 ? cekMeeting : kind;
}

// Memo and all-day event share type 2, so the difference between them is lost on export. For an
// unlisted kind known is false, and callers then leave the new event's type untouched.
quint8 ExportType(int kind, bool &known)
{
    known = true;
    switch (kind) {
    case cekMeeting:
        return 3;
    case cekAnniversary:
        return 1;
    case cekAppointment:
        return 0;
    case cekReminder:
        return 4;
    case cekMemo:
    case cekAllDayEvent:
        return 2;
    default:
        known = false;
        return 0;
    }
}

} // namespace

// The UID is followed by two hex digits of Recurrence and four of Interval: 3 and 1 add "030001".
// Parts made from one event share all three values and so get the same key, while a part whose
// repeat was changed later falls into another group.
QString LotusGroupKey(const T7650CalendarBasicEntry &entry)
{
    return QString::fromLatin1(entry.NotesUid) + QStringLiteral("%1").arg(entry.Recurrence, 2, 16, QLatin1Char('0')).toUpper()
           + QStringLiteral("%1").arg(quint16(entry.Interval), 4, 16, QLatin1Char('0')).toUpper();
}

// ---- choosing the calendar ---------------------------------------------------------

TLotusCalendar *TCalendarLotusExchange::ChooseLotusCalendar()
{
    // Null stands for every way of not getting a calendar: Notes not installed, no calendar
    // section, a cancelled choice, a section of another class or an exception. Callers then do no
    // work.
    try {
        if (!Storage.NotesInstalled)
            return nullptr;
        Storage.InitSections();
        const int count = Storage.GetSectionCount(lskCalendar);
        if (count <= 0)
            return nullptr;
        int chosen = 0;
        // A single calendar is taken without asking.
        if (count > 1) {
            QStringList titles;
            for (int i = 0; i < count; ++i)
                titles << Storage.GetSection(lskCalendar, i)->GetTitle();
            chosen = Context.ChooseFromList(titles);
            if (chosen < 0)
                return nullptr;
        }
        return dynamic_cast<TLotusCalendar *>(Storage.GetSection(lskCalendar, chosen));
    } catch (...) {
        CallLogger.Log(QStringLiteral("CalendarForm.ChooseLotusCalendar - %1").arg(Zandrel::CurrentExceptionMessage()));
        return nullptr;
    }
}

// ---- import ------------------------------------------------------------------------

void TCalendarLotusExchange::ImportAll()
{
    Import(LotusDateRange{}, true);
}

void TCalendarLotusExchange::ImportNextMonth()
{
    // addMonths clamps the day to the month's length.
    const QDateTime now = QDateTime::currentDateTime();
    // The range runs from this moment, not from the start of a calendar month, to the same time
    // one month later.
    Import(LotusDateRange{now, now.addMonths(1)}, false);
}

void TCalendarLotusExchange::Import(const LotusDateRange &range, bool withProgress)
{
    TSymbianCalendar *calendar = Context.LotusTarget();
    TLotusCalendar *section = calendar ? ChooseLotusCalendar() : nullptr;
    if (section) {
        // Tells the handler below whether BeginLotusWork still waits for its EndLotusWork. It is
        // cleared after the regular end, so an exception from the closing message doesn't end the
        // work twice.
        bool started = false;
        try {
            if (withProgress)
                section->SetProcessHandler([this](const TLotusObject *, int stage, int position, int maximum,
                                                  const QString &) { LotusProgress(stage, maximum, position); });
            Context.BeginLotusWork(withProgress);
            started = true;
            // Indexes the entries that were there before the run, by UID, so that each event finds
            // its predecessors without a scan of the whole calendar. It must be built before
            // ExportAll adds entries, or the new ones would count as earlier imports.
            EarlierImports.emplace();
            for (int i = 0; i < calendar->GetCount(); ++i) {
                T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
                if (!entry->NotesUid.isEmpty())
                    (*EarlierImports)[entry->NotesUid].append(entry);
            }
            section->ExportAll(range, 0, true, [this](int index, int count, int, TLotusCalendar &, TLotusEvent &event) {
                return ImportLotusEvent(index, count, event);
            });
            calendar->SetLoadedFromDisk(false);
            Context.EndLotusWork(withProgress);
            started = false;
            Context.Inform(LotusTr(QT_TRANSLATE_NOOP("TCalendarForm", "Import from Lotus Notes done.")));
        } catch (...) {
            // The import swallows its errors; the trace keeps them.
            CallLogger.Log(QStringLiteral("CalendarForm.LotusImport - %1").arg(Zandrel::CurrentExceptionMessage()));
            if (started)
                Context.EndLotusWork(withProgress);
        }
        // The index holds plain pointers to calendar entries, so it isn't kept beyond the run.
        EarlierImports.reset();
        // The handler captures this exchange and must not stay with the section.
        section->SetProcessHandler({});
    }
    Context.RefreshLotusStates();
}

bool TCalendarLotusExchange::ImportLotusEvent(int number, int count, TLotusEvent &event)
{
    // Read before the progress call, so a stop pressed while LotusProgress runs the event loop
    // counts from the next event on. The event at hand is still imported, and goOn goes back as
    // the result.
    const bool goOn = !Context.LotusStopped();
    LotusProgress(8, count, number);
    // Fetched again after LotusProgress, because the window may have been closed while events were
    // processed.
    TSymbianCalendar *calendar = Context.LotusTarget();
    if (!calendar)
        return false;

    RemoveEarlierImport(event.UNID);
    const LotusRepeatRule &rule = event.RepeatRule;
    // This entry serves the repeats that fit into one. The branches that split an event drop it
    // and build a fresh, fully filled entry for each part.
    std::unique_ptr<T7650CalendarBasicEntry> entry = NewImportEntry(event);
    FillEntry(*entry, event);

    switch (rule.RepeatType) {
    case lrtDaily:
        SetRepeat(*entry, 1, rule.Interval);
        break;
    case lrtWeekly: {
        SetRepeat(*entry, 2, rule.Interval);
        // Limited to the array's size, whatever count the rule states.
        const int count = std::min<int>(rule.WeekdayCount, LotusMaxWeekdays);
        int first = 7;
        for (int i = 0; i < count; ++i) {
            const int w = rule.Weekdays[i];
            // Notes counts Sunday as 0, the phone's repeat days run from Monday 1 to Sunday 7: 0
            // gives 6 % 7 + 1 = 7, and 1 gives 7 % 7 + 1 = 1.
            AddRepeatDay(*entry, -1, -1, (w + 6) % 7 + 1, -1);
            first = std::min(first, w);
        }
        if (count > 0) {
            const QDateTime start = DecodeDateTime(entry->GetStartDate());
            // Moves the start to the earliest chosen weekday of its week, with weeks beginning on
            // Sunday. A start on Wednesday (4) with Monday (1) as the earliest day moves by 1 + 1
            // - 4 = -2 days.
            const QDateTime moved = start.addDays(first + 1 - SundayFirstWeekday(start.date()));
            entry->SetStartDate(EncodeDateTime(moved));
            entry->SetEndDate(EncodeDateTime(AtDayOf(moved.date(), event.EndTime)));
        }
        break;
    }
    case lrtMonthlyByDay:
        SetRepeat(*entry, 3, rule.Interval);
        AddRepeatDay(*entry, -1, -1, -1, rule.MonthDay);
        break;
    case lrtMonthlyByDays: {
        entry.reset();
        const int count = std::min<int>(rule.DayCount, LotusMaxDays);
        // Days 5 and 20 make two entries, part 1 repeating on the 5th and part 2 on the 20th, each
        // moved to the first instance that falls on its day.
        for (int i = 0; i < count; ++i) {
            const int d = rule.Days[i];
            auto part = NewImportEntry(event);
            FillEntry(*part, event);
            part->SetText(PartSubject(part->GetText(), i + 1));
            SetRepeat(*part, 3, rule.Interval);
            AddRepeatDay(*part, -1, -1, -1, d);
            MoveEntryTo(*part, FirstInstance(event, [d](const QDate &day) { return day.day() == d; }));
            calendar->AddEntry(std::move(part));
        }
        break;
    }
    case lrtMonthlyByWeekday: {
        entry.reset();
        // A Week of 255 ends the list, so the number of positions isn't stored anywhere else.
        for (int p = 0; p <= LotusMaxWeekPositions && rule.Positions[p].Week != 255; ++p) {
            // Both values count from 0 in Notes and from 1 here. Unlike in the weekly rule,
            // weekday 0 is Monday, which after adding 1 agrees with Qt's dayOfWeek.
            const int week = rule.Positions[p].Week + 1;
            const int weekday = rule.Positions[p].Weekday + 1;
            auto part = NewImportEntry(event);
            FillEntry(*part, event);
            part->SetText(PartSubject(part->GetText(), p + 1));
            AddRepeatDay(*part, -1, week, weekday, -1);
            // (day - 1) / 7 + 1 tells which occurrence of its weekday a date is: the 15th gives 14
            // / 7 + 1 = 3, the third one.
            MoveEntryTo(*part, FirstInstance(event, [week, weekday](const QDate &day) {
                            return day.dayOfWeek() == weekday && (day.day() - 1) / 7 + 1 == week;
                        }));
            SetRepeat(*part, 4, rule.Interval);
            calendar->AddEntry(std::move(part));
        }
        break;
    }
    case lrtYearly: {
        SetRepeat(*entry, 5, rule.Interval);
        AddRepeatDay(*entry, rule.Month, -1, -1, rule.Day);
        const int month = rule.Month;
        const int day = rule.Day;
        // The series may begin before its first yearly date, so the entry moves to the first
        // instance with this month and day.
        MoveEntryTo(*entry, FirstInstance(event, [month, day](const QDate &date) {
                        return date.month() == month && date.day() == day;
                    }));
        break;
    }
    default: {
        const int instances = int(event.Dates.size());
        // Fewer than two dates need no split, and the entry filled above is kept.
        if (instances < 2)
            break;
        entry.reset();
        const QDateTime alarm = event.GetAlarmDateTime();
        for (int i = 0; i < instances; ++i) {
            const LotusDateRange &dates = event.Dates.at(i);
            auto part = NewImportEntry(event);
            FillEntry(*part, event);
            part->SetText(PartSubject(part->GetText(), i + 1));
            // The dates are fixed, so each part is a single appointment. Recurrence 0 in all of
            // them also gives them matching repeat digits in LotusGroupKey.
            part->IsRepeating = false;
            part->Recurrence = 0;
            part->SetStartDate(EncodeDateTime(dates.Start));
            part->SetEndDate(EncodeDateTime(AtDayOf(dates.Start.date(), event.EndTime)));
            QDateTime ring = AtDayOf(dates.Start.date(), alarm);
            // Only the alarm's time of day is taken over, and it is capped at the start: 09:30 for
            // an instance at 09:00 rings at 09:00.
            if (ring > dates.Start)
                ring = dates.Start;
            part->SetAlarmDateTime(EncodeDateTime(ring));
            part->SetHasAlarm(event.Alarm);
            calendar->AddEntry(std::move(part));
        }
        break;
    }
    }
    // Null after a split, whose parts are already in the calendar.
    if (entry)
        calendar->AddEntry(std::move(entry));
    return goOn;
}

std::unique_ptr<T7650CalendarBasicEntry> TCalendarLotusExchange::NewImportEntry(const TLotusEvent &event)
{
    TSymbianCalendar &calendar = *Context.LotusTarget();
    return calendar.CreateEntryByKind(ImportKind(calendar, event));
}

void TCalendarLotusExchange::FillEntry(T7650CalendarBasicEntry &entry, const TLotusEvent &event)
{
    const QString body = event.Body;
    // A body that is blank after trimming adds nothing; otherwise subject "Lunch" and body "Room
    // 2" give "Lunch [Room 2]". The untrimmed body is also kept in NotesText, which the export
    // reads.
    entry.SetText(body.trimmed().isEmpty() ? event.Subject
                                           : event.Subject + QStringLiteral(" [") + body + QLatin1Char(']'));
    entry.NotesText = body;
    entry.Location = event.Location;
    // Marks the entry as imported; RemoveEarlierImport and the grouping of the export both rely on
    // it.
    entry.NotesUid = event.UNID;
    entry.SetStorage(1);

    const QDateTime appointmentStart = LotusDateWithTime(event.Start, event.StartTime);
    QDateTime start = appointmentStart;
    const QDateTime ringsAt = event.GetAlarmDateTime();
    // A type 2 event with an alarm starts when the alarm rings, but not before midnight of its own
    // day: an alarm at 20:00 on the day before leaves the start at 00:00.
    if (event.EventType == 2 && event.Alarm)
        start = std::max(ringsAt, QDateTime(event.Start.date(), QTime(0, 0)));
    // An alarm after the start would never ring before the entry: it rings
    // at its time on the day before.
    QDateTime alarm = ringsAt > appointmentStart ? AtDayOf(event.Start.date().addDays(-1), ringsAt) : ringsAt;
    if (!event.Dates.isEmpty()) {
        // If the first instance comes after the event's start date, start and alarm move on by the
        // same number of days. From the 3rd to the 5th that is 2; an earlier or equal instance
        // moves nothing.
        const qint64 late = event.Start.date().daysTo(event.Dates.first().Start.date());
        if (late > 0) {
            start = start.addDays(late);
            alarm = alarm.addDays(late);
        }
    }
    const int unit = event.RepeatRule.RepeatType;
    const bool repeating = unit != lrtNone && unit != lrtCustom;
    // For a repeating event End is the end of the series, so the entry itself ends on its start
    // day and the series end goes into RepEndDate.
    const QDate endDay = repeating ? start.date() : event.End.date();
    entry.SetStartDate(EncodeDateTime(start));
    entry.SetEndDate(EncodeDateTime(AtDayOf(endDay, event.EndTime)));
    entry.SetAlarmDateTime(EncodeDateTime(alarm));
    entry.SetHasAlarm(event.Alarm);
    entry.RepeatForever = false;
    entry.IsRepeating = repeating;
    entry.RepEndDate = EncodeDateTime(QDateTime(event.End.date(), QTime(0, 0)));
    entry.MarkChanged();
}

// Has to run before the event's new entries are added, since it removes by UNID. Events without a
// UNID can't be matched and replace nothing.
void TCalendarLotusExchange::RemoveEarlierImport(const QByteArray &unid)
{
    TSymbianCalendar &calendar = *Context.LotusTarget();
    if (unid.isEmpty())
        return;
    if (EarlierImports) {
        // take also drops the list from the index. If the same UNID comes again in this run,
        // neither the removed pointers nor the entries just added are touched.
        for (T7650CalendarBasicEntry *entry : EarlierImports->take(unid))
            calendar.RemoveEntry(entry);
        return;
    }
    // Without an index the calendar is scanned from the end, so a removal doesn't shift the
    // positions still to be visited.
    for (int i = calendar.GetCount() - 1; i >= 0; --i)
        if (calendar.GetEntry(i)->NotesUid == unid)
            calendar.RemoveEntryAt(i);
}

// ---- export ------------------------------------------------------------------------

void TCalendarLotusExchange::Export()
{
    TSymbianCalendar *calendar = Context.LotusTarget();
    TLotusCalendar *section = calendar ? ChooseLotusCalendar() : nullptr;
    if (!section) {
        Context.RefreshLotusStates();
        return;
    }
    Context.BeginLotusWork(true);
    QString error;
    try {
        std::vector<TLotusEntryGroup> groups;
        // Maps a key to a position in groups rather than to a pointer, because push_back may move
        // the groups.
        QHash<QString, size_t> byKey;
        for (int i = 0; i < calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
            if (entry->Deleted || entry->GetEntryType() == 0 || entry->GetEntryType() == 2)
                continue;
            if (!entry->NotesUid.isEmpty()) {
                const QString key = LotusGroupKey(*entry);
                const auto found = byKey.constFind(key);
                if (found != byKey.cend()) {
                    groups[*found].push_back(entry);
                    continue;
                }
                // The current size is the position the push_back below will fill. Entries without
                // a NotesUid get no key and stay alone in their group.
                byKey.insert(key, groups.size());
            }
            groups.push_back({entry});
        }
        section->SetProcessHandler([this](const TLotusObject *, int stage, int position, int maximum,
                                          const QString &) { LotusProgress(stage, maximum, position); });
        // Loaded before the first event is built, and skipped when nothing is to be exported.
        if (!groups.empty())
            section->LoadEvents();
        for (const TLotusEntryGroup &group : groups)
            GroupToLotusEvent(group, *section);
    } catch (...) {
        error = Zandrel::CurrentExceptionMessage();
    }
    // What was built before an error is still written.
    try {
        QString writeError;
        // The first error is the one reported; a failure to save shows only if building the events
        // went well.
        if (!section->SaveEvents(&writeError) && error.isEmpty())
            error = writeError;
    } catch (...) {
        if (error.isEmpty())
            error = Zandrel::CurrentExceptionMessage();
    }
    section->SetProcessHandler({});
    Context.EndLotusWork(true);
    if (error.isEmpty())
        Context.Inform(LotusTr(QT_TRANSLATE_NOOP("TCalendarForm", "Export done")));
    else
        Context.ShowLotusError(error);
    Context.RefreshLotusStates();
}

// A group of several shares UID, recurrence and interval. Monthly parts are merged into one event,
// single appointments into one event with a list of dates, and other repeats are passed on one by
// one.
void TCalendarLotusExchange::GroupToLotusEvent(const TLotusEntryGroup &group, TLotusCalendar &section)
{
    if (group.size() == 1) {
        EntryToLotusEvent(*group.front(), section);
        return;
    }
    TExportLotusEvent *monthly = nullptr;
    TExportLotusEvent *single = nullptr;
    int pairs = 0;
    for (T7650CalendarBasicEntry *entry : group) {
        if (entry->IsRepeating) {
            if (entry->Recurrence == 3) {
                // The first part passes null and creates the event; each later one gets it back
                // and adds its day to the rule.
                monthly = EntryToLotusEvent(*entry, section, monthly);
            } else if (entry->Recurrence == 4) {
                // pairs gives each part its own slot in Positions, in the order of the group.
                monthly = EntryToLotusEvent(*entry, section, monthly, pairs);
                ++pairs;
            } else {
                EntryToLotusEvent(*entry, section);
            }
            continue;
        }
        const QDateTime start = DecodeDateTime(entry->GetStartDate());
        const QDateTime end = DecodeDateTime(entry->GetEndDate());
        // The first single part supplies subject, body, place, alarm and type for the whole event;
        // later ones add just their date range.
        if (!single) {
            single = section.NewExportEvent();
            bool known = false;
            const quint8 type = ExportType(entry->GetEntryKind(), known);
            if (known)
                single->SetEventType(type);
            if (entry->NotesUid.isEmpty())
                entry->NotesUid = single->UNID;
            else
                single->UNID = entry->NotesUid;
            single->Subject = entry->GetText();
            single->Body = entry->NotesText;
            single->Location = entry->Location;
            // An imported part keeps no repeat start: its own start stands in.
            const QDateTime from = entry->RepStartDate > 0 ? DecodeDateTime(entry->RepStartDate) : start;
            single->Start = QDateTime(from.date(), QTime(0, 0));
            single->End = QDateTime(DecodeDateTime(entry->RepEndDate).date(), QTime(0, 0));
            single->SetStartEnd(LotusDateRange{start, end});
            single->SetEntryFlag(entry->GetHasAlarm());
            single->SetEntryDate(DecodeDateTime(entry->GetAlarmDateTime()));
            LotusRepeatRule rule;
            rule.RepeatType = lrtCustom;
            single->SetRepeatRule(rule);
        }
        single->AddDateRange(LotusDateRange{start, end});
    }
}

// Without shared a new event is made and filled from the entry. With it, only the repeat rule and
// the dates are extended, so the first part's subject, times and alarm stand.
TExportLotusEvent *TCalendarLotusExchange::EntryToLotusEvent(T7650CalendarBasicEntry &entry, TLotusCalendar &section,
                                                             TExportLotusEvent *shared, int pairIndex)
{
    const QDateTime start = DecodeDateTime(entry.GetStartDate());
    const QDateTime end = DecodeDateTime(entry.GetEndDate());
    TExportLotusEvent *event = shared;
    if (!event) {
        event = section.NewExportEvent();
        bool known = false;
        const quint8 type = ExportType(entry.GetEntryKind(), known);
        if (known)
            event->SetEventType(type);
        // Afterwards entry and event carry the same id. An entry exported for the first time is
        // therefore changed too, and a later import of that UNID replaces it instead of adding a
        // second one.
        if (entry.NotesUid.isEmpty())
            entry.NotesUid = event->UNID;
        else
            event->UNID = entry.NotesUid;
        event->Subject = entry.GetText();
        event->Body = entry.NotesText;
        event->Location = entry.Location;
        if (entry.IsRepeating) {
            // The event's range covers the whole series here, up to the repeat's end date, and the
            // date loop below walks exactly this range.
            event->Start = QDateTime(start.date(), QTime(0, 0));
            event->End = QDateTime(DecodeDateTime(entry.RepEndDate).date(), QTime(0, 0));
        } else {
            event->Start = QDateTime(start.date(), QTime(0, 0));
            event->End = QDateTime(end.date(), QTime(0, 0));
        }
        event->SetStartEnd(LotusDateRange{start, end});
        event->SetEntryFlag(entry.GetHasAlarm());
        event->SetEntryDate(DecodeDateTime(entry.GetAlarmDateTime()));
        event->RepeatRule = LotusRepeatRule();
    }

    // Starts from the event's present rule, so days and positions added by earlier parts are kept.
    LotusRepeatRule rule = event->RepeatRule;
    const TRecDay *first = entry.RecDays.GetDay(0);
    if (!entry.IsRepeating) {
        rule.RepeatType = lrtNone;
    } else {
        rule.Interval = entry.Interval;
        switch (entry.Recurrence) {
        case 1:
            rule.RepeatType = lrtDaily;
            rule.DailyInterval = entry.Interval;
            break;
        case 2: {
            rule.RepeatType = lrtWeekly;
            const int count = std::min(entry.RecDays.GetCount(), LotusMaxWeekdays);
            rule.WeekdayCount = quint8(count);
            for (int i = 0; i < count; ++i)
                rule.Weekdays[i] = quint8(entry.RecDays.GetDay(i)->Day);
            break;
        }
        case 3:
            rule.RepeatType = lrtMonthlyByDay;
            // Each valid day sets its own flag, day 5 the one at index 4. Parts sharing the event
            // add up, while MonthDay keeps the day of the first part.
            for (int i = 0; i < entry.RecDays.GetCount(); ++i) {
                const int day = entry.RecDays.GetDay(i)->DayNum;
                if (day >= 1 && day <= 31)
                    rule.DayFlags[day - 1] = true;
            }
            if (first && rule.MonthDay == 0)
                rule.MonthDay = first->DayNum;
            break;
        case 4:
            rule.RepeatType = lrtMonthlyByWeekday;
            // Second Monday (2, 1) is stored as {1, 0}, the reverse of the import. The 255 after
            // it ends the list and is overwritten by the next part, which puts its own one slot
            // further; the limit leaves room for that end mark.
            if (first && pairIndex < LotusMaxWeekPositions) {
                rule.Positions[pairIndex] = {quint8(first->Week - 1), quint8(first->Day - 1)};
                rule.Positions[pairIndex + 1].Week = 255;
            }
            break;
        case 5:
            rule.RepeatType = lrtYearly;
            if (first) {
                rule.Month = first->Month;
                rule.Day = first->DayNum;
            }
            break;
        default:
            rule.RepeatType = lrtCustom;
            break;
        }
    }
    event->SetRepeatRule(rule);
    // A shared event keeps the ranges its earlier parts have added.
    if (!shared)
        event->ClearDateRanges();

    if (rule.RepeatType != lrtNone) {
        int added = 0;
        // Lists the dates of the series by asking the entry about each day from start to end, both
        // included. MaxExportInstances limits the dates added per call, so a very long series is
        // cut off there; each part of a shared event has its own count.
        for (QDate day = event->Start.date(); day.isValid() && day <= event->End.date() && added < MaxExportInstances;
             day = day.addDays(1)) {
            if (!entry.OccursOn(false, EncodeDateTime(day, QTime(0, 0))))
                continue;
            event->AddDateRange(LotusDateRange{AtDayOf(day, start), AtDayOf(day, end)});
            ++added;
        }
    }
    return event;
}

void TCalendarLotusExchange::LotusProgress(int stage, int count, int index)
{
    // Keeps the window responsive and lets a stop request arrive. It also lets other code run, so
    // callers can't assume the window still exists afterwards. It happens for stages without a
    // text as well.
    QCoreApplication::processEvents();
    const char *text = nullptr;
    if (stage == 2 || stage == 8)
        text = QT_TRANSLATE_NOOP("TCalendarForm", "Reading calendar events %d of %d ...");
    else if (stage == 10)
        text = QT_TRANSLATE_NOOP("TCalendarForm", "Exporting calendar events %d of %d ...");
    if (!text)
        return;
    QString shown = LotusTr(text);
    // The first replacement removes the first %d, so the second search finds the other one: index
    // 0 with count 12 reads "1 of 12". Translations must keep both marks, number before count.
    shown.replace(shown.indexOf(QLatin1String("%d")), 2, QString::number(index + 1));
    shown.replace(shown.indexOf(QLatin1String("%d")), 2, QString::number(count));
    Context.ShowLotusProgress(shown, index, count);
}
