/*
 * Carries appointments between Notes and the phone calendar in both directions, tied together by
 * NotesUid. An import turns each appointment into one or more entries and merges them with those
 * an earlier import left under the same NotesUid, so that unchanged entries stay and changed ones
 * keep their phone identity. EarlierImports holds the state of one import run, and its leftovers
 * are removed after the last appointment. An export groups entries by NotesUid and repeat rule,
 * builds events from the groups and saves them together. The body in brackets and the part number
 * that an import puts into a subject are taken off again by the export, so both sides must change
 * together.
 */
#include "exchange/notes/CalendarLotusExchange.h"

#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryContent.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace {

// The context has to be the one named in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the English text.
QString LotusTr(const char *text)
{
    return QCoreApplication::translate("TCalendarForm", text);
}

// Takes the date from the first argument and the clock time from the second; the date part of
// `time` is dropped.
QDateTime AtDayOf(const QDate &day, const QDateTime &time)
{
    return QDateTime(day, time.time());
}

// Notes counts weekdays from Sunday 0; the entries from Monday 1 to Sunday 7.
int LotusWeekdayToDay(int weekday)
{
    // Sunday 0 gives 6 % 7 + 1 = 7, Monday 1 gives 7 % 7 + 1 = 1 and Saturday 6 gives 12 % 7 + 1 =
    // 6.
    return (weekday + 6) % 7 + 1;
}

// Part 2 of "Budget" reads "Budget - [Part 2]". The pattern in LotusSubjectOf matches exactly this
// form at the end of the text, so the two have to change together.
QString PartSubject(const QString &text, int part)
{
    return text + QStringLiteral(" - [Part ") + QString::number(part) + QLatin1Char(']');
}

// The subject an imported entry shows: the appointment's, with its body in
// brackets behind it when it has one.
QString BodiedSubject(const TLotusEvent &event)
{
    // A body of blanks counts as none, but one with text goes in untrimmed. LotusSubjectOf
    // rebuilds the same bracket from NotesText, so trimming here would stop it from matching.
    return event.Body.trimmed().isEmpty() ? event.Subject
                                          : event.Subject + QStringLiteral(" [") + event.Body + QLatin1Char(']');
}

// The subject an entry goes out with: without the notes that an import put
// in brackets behind it, and, for one of several parts that go out as one
// appointment, without its part number; the import gives both again.
QString LotusSubjectOf(const T7650CalendarBasicEntry &entry, bool onePartOfSeveral)
{
    // The part number goes first because the import put it last: "Budget [bring list] - [Part 2]"
    // becomes "Budget [bring list]" and then "Budget". The other way round, the text would not end
    // in the bracket yet and the body would stay in the subject.
    QString text = entry.GetText();
    if (onePartOfSeveral) {
        static const QRegularExpression partNumber(QStringLiteral(" - \\[Part \\d+\\]$"));
        text.remove(partNumber);
    }
    const QString notes = QStringLiteral(" [") + entry.NotesText + QLatin1Char(']');
    if (!entry.NotesText.trimmed().isEmpty() && text.endsWith(notes))
        text.chop(notes.size());
    return text;
}

// Whether the day is the N-th weekday of its month, "the last" for an N of
// 5, as the repeat rule counts it.
bool IsNthWeekdayOf(const QDate &day, int weekday, int n)
{
    // Both sides are compared at midnight; a time of day in `date` could make equal days differ.
    const TDateTime date = EncodeDateTime(day, QTime(0, 0));
    return NthWeekdayOfMonth(weekday, n, date) == date;
}

// A recurrence day as Notes' weekday of a week: "the last" is the fifth.
LotusWeekPosition LotusPositionOfDay(const TRecDay &day)
{
    // The entries count weeks and days from 1, the positions from 0: week 2, day 3 becomes {1, 2}.
    // A week outside 1 to 4 counts as the last and becomes 4. The import adds the 1 back to both.
    const int week = day.Week >= 1 && day.Week <= 4 ? day.Week : 5;
    return {quint8(week - 1), quint8(day.Day - 1)};
}

// The first instance date the test accepts; invalid for none.
template<typename TTest>
QDate FirstInstance(const TLotusEvent &event, TTest accepts)
{
    // Goes by the order of the list, not by comparing dates. The invalid date returned for no
    // match makes MoveEntryTo leave the entry where it is.
    for (const LotusDateRange &range : event.Dates)
        if (accepts(range.Start.date()))
            return range.Start.date();
    return {};
}

// Shifts start, end and alarm by the same number of days, so the entry keeps its length and the
// alarm its distance from the start.
void MoveEntryBy(T7650CalendarBasicEntry &entry, qint64 days)
{
    if (days == 0)
        return;
    // The three times and the alarm flag are read before the first setter runs, and the flag is
    // set last, so the result does not depend on what one setter does to the other values.
    const QDateTime start = DecodeDateTime(entry.GetStartDate()).addDays(days);
    const QDateTime end = DecodeDateTime(entry.GetEndDate()).addDays(days);
    const bool alarm = entry.HasAlarm;
    const QDateTime ring = DecodeDateTime(entry.GetAlarmDateTime()).addDays(days);
    entry.SetStartDate(EncodeDateTime(start));
    entry.SetEndDate(EncodeDateTime(end));
    entry.SetAlarmDateTime(EncodeDateTime(ring));
    entry.SetHasAlarm(alarm);
}

// Moves by whole days, so the clock times stay; an invalid day moves nothing.
void MoveEntryTo(T7650CalendarBasicEntry &entry, const QDate &day)
{
    if (day.isValid())
        MoveEntryBy(entry, DecodeDateTime(entry.GetStartDate()).date().daysTo(day));
}

// A negative argument leaves that part of the day as NewDay made it, which lets one helper serve
// weekday, month day and month rules; 0 counts as a value and is set.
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

// The types used by the import are 1 daily, 2 weekly, 3 monthly on a day of the month, 4 monthly
// on a weekday of a week, 5 yearly on a date and 6 yearly on a weekday of a week.
// EntryToLotusEvent reads the same numbers back.
void SetRepeat(T7650CalendarBasicEntry &entry, quint8 type, qint32 interval)
{
    entry.IsRepeating = true;
    entry.Recurrence = type;
    entry.Interval = interval;
}

// The entry kind a Notes appointment becomes on the calendar's phone.
int ImportKind(const TSymbianCalendar &calendar, const TLotusEvent &event)
{
    // The rules run from special to general: `kind` stays -1 until one matches, the later ones act
    // only while it is still -1, and what is left becomes a meeting.
    const int t = event.EventType;
    const int u = event.RepeatRule.RepeatType;
    const int i = event.RepeatRule.Interval;
    const bool a = event.Alarm;
    // The connected phone's model goes before the one stored with the calendar, which serves when
    // there is no phone.
    const int model = calendar.Phone() ? calendar.Phone()->GetModelNumber() : calendar.ModelNumber;
    int kind = -1;
    if (calendar.ModelIsUIQ3 || IsUIQ3Model(model)) {
        // Here the alarm plays no part: the event type decides, and type 1 also needs either no
        // repeat or repeat 6 with interval 1. A type 1 with another repeat falls through to the
        // meeting.
        if (t == 0)
            kind = cekAppointment;
        else if (t == 1 && (u == 0 || (u == 6 && i == 1)))
            kind = cekAnniversary;
        else if (t == 2)
            kind = cekAllDayEvent;
        else if (t == 4)
            kind = cekReminder;
    } else if (t == 1 && u == lrtYearly && i == 1) {
        // An anniversary keeps its alarm on every phone that has them.
        kind = cekAnniversary;
    } else if (!a) {
        // Without an alarm and without a repeat, types 1 and 2 become memos and type 4 a reminder;
        // a repeating one is left to the meeting at the end.
        if (t == 1 && u == 0)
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
    // Only a type 2 with an alarm is still undecided here, since one without an alarm and repeat
    // has become a memo above.
    if (kind < 0 && IsModel9300Or9500(model) && u == 0 && t == 2)
        kind = cekAllDayEvent;
    return kind < 0 ? cekMeeting : kind;
}

// `known` tells a real type 0 from an unknown kind, for which the callers leave the new event's
// type untouched. Memos and all-day events share type 2, so the kind cannot be told from the type
// alone.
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

// The comparison key as it reads without phone identities: that of an
// entry made anew for what the phone holds.
QString LotusBareComparisonKey(T7650CalendarBasicEntry &entry)
{
    // An entry outside a calendar, or in one that does not match phone ids, already gives the bare
    // key.
    if (!entry.Calendar || !entry.Calendar->MatchPhoneIds)
        return entry.GetComparisonKey();
    TSymbianCalendar &calendar = *entry.Calendar;
    // The flag belongs to the calendar and so affects the keys of its other entries too; the guard
    // puts it back even when building the key throws.
    calendar.MatchPhoneIds = false;
    const auto restore = qScopeGuard([&calendar] { calendar.MatchPhoneIds = true; });
    return entry.GetComparisonKey();
}

} // namespace

// The key is the NotesUid, two hex digits of the recurrence and four of the interval: recurrence 3
// with interval 12 ends in "03000C". Entries that share a NotesUid but follow different rules
// therefore go out in separate groups.
QString LotusGroupKey(const T7650CalendarBasicEntry &entry)
{
    return QString::fromLatin1(entry.NotesUid) + QStringLiteral("%1").arg(entry.Recurrence, 2, 16, QLatin1Char('0')).toUpper()
           + QStringLiteral("%1").arg(quint16(entry.Interval), 4, 16, QLatin1Char('0')).toUpper();
}

// ---- choosing the calendar ---------------------------------------------------------

TLotusCalendar *TCalendarLotusExchange::ChooseLotusCalendar()
{
    // A null result stands for no Notes, no calendar section, a cancelled choice or an error
    // alike; the callers then skip the transfer and just refresh their states.
    try {
        if (!Storage.NotesInstalled)
            return nullptr;
        Storage.InitSections();
        const int count = Storage.GetSectionCount(lskCalendar);
        if (count <= 0)
            return nullptr;
        int chosen = 0;
        // The user is asked only when there is a choice; a single section is taken at once.
        if (count > 1) {
            QStringList titles;
            for (int i = 0; i < count; ++i)
                titles << Storage.GetSection(lskCalendar, i)->GetTitle();
            chosen = Context.ChooseFromList(titles);
            if (chosen < 0)
                return nullptr;
        }
        // A section of another class gives null here instead of being used as a calendar.
        return dynamic_cast<TLotusCalendar *>(Storage.GetSection(lskCalendar, chosen));
    } catch (...) {
        CallLogger.Log(QStringLiteral("CalendarForm.ChooseLotusCalendar - %1").arg(Zandrel::CurrentExceptionMessage()));
        return nullptr;
    }
}

// ---- import ------------------------------------------------------------------------

void TCalendarLotusExchange::ImportAll()
{
    // The default range has no start and no end date.
    Import(LotusDateRange{}, true);
}

void TCalendarLotusExchange::ImportNextMonth()
{
    // addMonths clamps the day to the month's length.
    const QDateTime now = QDateTime::currentDateTime();
    // The current time is read once, so that both ends of the range come from the same moment.
    Import(LotusDateRange{now, now.addMonths(1)}, false);
}

// Indexes the entries of earlier imports, lets the section hand each appointment to
// ImportLotusEvent, and removes what was left over at the end. A failure is logged and not shown
// to the user.
void TCalendarLotusExchange::Import(const LotusDateRange &range, bool withProgress)
{
    TSymbianCalendar *calendar = Context.LotusTarget();
    TLotusCalendar *section = calendar ? ChooseLotusCalendar() : nullptr;
    if (section) {
        // Tells the handler below whether BeginLotusWork still waits for its EndLotusWork; an
        // error before the work began must not end it.
        bool started = false;
        try {
            if (withProgress)
                section->SetProcessHandler([this](const TLotusObject *, int stage, int position, int maximum,
                                                  const QString &) { LotusProgress(stage, maximum, position); });
            Context.BeginLotusWork(withProgress);
            started = true;
            // The index is built before the first appointment comes in, so it holds only entries
            // that were in the calendar before this run and not those the run adds.
            EarlierImports.emplace();
            for (int i = 0; i < calendar->GetCount(); ++i) {
                T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
                // An entry without a NotesUid came from no appointment; keeping it out of the
                // index means that no import can take it over or remove it.
                if (!entry->NotesUid.isEmpty())
                    EarlierImports->Unclaimed[entry->NotesUid].append(entry);
            }
            section->ExportAll(range, 0, true, [this](int index, int count, int, TLotusCalendar &, TLotusEvent &event) {
                return ImportLotusEvent(index, count, event);
            });
            // Runs only once the section is through. An error in the loop skips it, so entries
            // whose appointments were not reached stay in the calendar.
            RemoveUnclaimedImports();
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
        // Done after success and failure alike: the index holds bare pointers into the calendar,
        // which later edits could leave dangling, and its presence also switches the helpers below
        // to their whole-run behaviour.
        EarlierImports.reset();
        section->SetProcessHandler({});
    }
    Context.RefreshLotusStates();
}

// Handles one appointment of the run: finds its earlier entries, makes the new ones, merges the
// two and hands back the earlier ones that were not used. The result tells the section whether to
// go on.
bool TCalendarLotusExchange::ImportLotusEvent(int number, int count, TLotusEvent &event)
{
    // Read before LotusProgress lets the event queue run, so a stop requested in there counts from
    // the next appointment on. The current appointment is merged in either case and is not left
    // half done.
    const bool goOn = !Context.LotusStopped();
    LotusProgress(8, count, number);
    // Fetched after the event queue has run, since the calendar may have gone meanwhile; the
    // helpers called below use it without a check of their own.
    TSymbianCalendar *calendar = Context.LotusTarget();
    if (!calendar)
        return false;
    std::vector<T7650CalendarBasicEntry *> earlier = EarlierImportOf(event.UNID);
    MergeWithEarlier(event, EntriesOfAppointment(event), earlier);
    LeaveEarlierImport(event.UNID, earlier);
    // Keeps RemoveUnclaimedImports from acting: after a stop, an unclaimed entry may belong to an
    // appointment with the same NotesUid that was not reached.
    if (!goOn && EarlierImports)
        EarlierImports->Stopped = true;
    return goOn;
}

// Makes the entries that stand for one appointment. A rule the phone can hold in one entry uses
// the one filled first; a rule with several month days, several week positions or loose dates
// drops it and makes one entry per part. The result can be empty, as for a list of month days with
// none in it.
std::vector<std::unique_ptr<T7650CalendarBasicEntry>>
TCalendarLotusExchange::EntriesOfAppointment(const TLotusEvent &event)
{
    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> made;
    const LotusRepeatRule &rule = event.RepeatRule;
    std::unique_ptr<T7650CalendarBasicEntry> entry = NewImportEntry(event);
    FillEntry(*entry, event);

    switch (rule.RepeatType) {
    case lrtDaily:
        SetRepeat(*entry, 1, rule.Interval);
        break;
    case lrtWeekly: {
        SetRepeat(*entry, 2, rule.Interval);
        QSet<int> days;
        // The set removes duplicates, and the bound keeps the loop within the weekday array
        // whatever the count says.
        for (int i = 0; i < std::min<int>(rule.WeekdayCount, LotusMaxWeekdays); ++i)
            days.insert(LotusWeekdayToDay(rule.Weekdays[i]));
        // Going from 1 to 7 stores the days in ascending order, whatever order Notes gave them in:
        // its 5 and 1 become Monday, then Friday.
        for (int day = 1; day <= 7; ++day) {
            if (days.contains(day))
                AddRepeatDay(*entry, -1, -1, day, -1);
        }
        // The start moves on to the first of the days, when it is none of them.
        const QDate from = DecodeDateTime(entry->GetStartDate()).date();
        // With a start on Wednesday (3) and the days Monday and Friday, the third try finds Friday
        // and the entry moves on by 2 days. A start on a listed day matches at 0 and stays;
        // without days nothing moves.
        for (int ahead = 0; ahead < 7 && !days.isEmpty(); ++ahead) {
            if (days.contains(from.addDays(ahead).dayOfWeek())) {
                MoveEntryBy(*entry, ahead);
                break;
            }
        }
        break;
    }
    case lrtMonthlyByDay:
        SetRepeat(*entry, 3, rule.Interval);
        AddRepeatDay(*entry, -1, -1, -1, rule.MonthDay);
        break;
    case lrtMonthlyByDays: {
        // Dropped so that it is not added behind the parts at the end.
        entry.reset();
        const int count = std::min<int>(rule.DayCount, LotusMaxDays);
        // Days 5 and 20 become "[Part 1]" on the 5th and "[Part 2]" on the 20th, each an entry
        // with a monthly rule of its own that starts on the first listed instance with that day. A
        // single day gets a part number as well.
        for (int i = 0; i < count; ++i) {
            const int d = rule.Days[i];
            auto part = NewImportEntry(event);
            FillEntry(*part, event);
            part->SetText(PartSubject(part->GetText(), i + 1));
            SetRepeat(*part, 3, rule.Interval);
            AddRepeatDay(*part, -1, -1, -1, d);
            MoveEntryTo(*part, FirstInstance(event, [d](const QDate &day) { return day.day() == d; }));
            made.push_back(std::move(part));
        }
        break;
    }
    case lrtMonthlyByWeekday: {
        entry.reset();
        // The list ends at a week of 255, or at the array's end when it is full.
        int pairs = 0;
        while (pairs < LotusMaxWeekPositions && rule.Positions[pairs].Week != 255)
            ++pairs;
        // Every twelfth month is the yearly repeat on a weekday of a week,
        // which Notes has no rule of its own for.
        const bool yearly = pairs == 1 && rule.Interval == 12;
        for (int p = 0; p < pairs; ++p) {
            // The positions count from 0 and the repeat days from 1, so {4, 1} becomes week 5, the
            // last, and weekday 2.
            const int week = rule.Positions[p].Week + 1;
            const int weekday = rule.Positions[p].Weekday + 1;
            auto part = NewImportEntry(event);
            FillEntry(*part, event);
            if (pairs > 1)
                part->SetText(PartSubject(part->GetText(), p + 1));
            MoveEntryTo(*part, FirstInstance(event, [week, weekday](const QDate &day) {
                            return IsNthWeekdayOf(day, weekday, week);
                        }));
            // The yearly rule takes its month from the start, so this has to come after the move
            // to the first instance; before it, the month could be that of a day the rule does not
            // meet.
            if (yearly) {
                SetRepeat(*part, 6, 1);
                AddRepeatDay(*part, DecodeDateTime(part->GetStartDate()).date().month(), week, weekday, -1);
            } else {
                SetRepeat(*part, 4, rule.Interval);
                AddRepeatDay(*part, -1, week, weekday, -1);
            }
            made.push_back(std::move(part));
        }
        break;
    }
    case lrtYearly: {
        SetRepeat(*entry, 5, rule.Interval);
        AddRepeatDay(*entry, rule.Month, -1, -1, rule.Day);
        const int month = rule.Month;
        const int day = rule.Day;
        // Starts the entry on the first listed instance of that date; when none is listed, the
        // start stays as FillEntry set it.
        MoveEntryTo(*entry, FirstInstance(event, [month, day](const QDate &date) {
                        return date.month() == month && date.day() == day;
                    }));
        break;
    }
    default: {
        // Reached without a repeat or with a list of loose dates. Fewer than two instances fit
        // into the entry already made; from two on, each date becomes an entry of its own.
        const int instances = int(event.Dates.size());
        if (instances < 2)
            break;
        entry.reset();
        for (int i = 0; i < instances; ++i) {
            const LotusDateRange &dates = event.Dates.at(i);
            auto part = NewImportEntry(event);
            FillEntry(*part, event);
            part->SetText(PartSubject(part->GetText(), i + 1));
            // Cleared here as well because this branch also takes repeat types it does not know,
            // which FillEntry marks as repeating.
            part->IsRepeating = false;
            part->Recurrence = 0;
            part->SetStartDate(EncodeDateTime(dates.Start));
            // Each instance ends on the day it starts, at the appointment's end time.
            part->SetEndDate(EncodeDateTime(AtDayOf(dates.Start.date(), event.EndTime)));
            // Each instance rings as far before its start as the
            // appointment does, never after it.
            const QDateTime ring = std::min(dates.Start.addSecs(qint64(event.AlarmOffset) * 60), dates.Start);
            // The offset counts minutes and is negative before the start: -15 on a 9:00 instance
            // rings at 8:45, while +15 is held at 9:00.
            part->SetAlarmDateTime(EncodeDateTime(ring));
            part->SetHasAlarm(event.Alarm);
            made.push_back(std::move(part));
        }
        break;
    }
    }
    // Still set only when the appointment was not split into parts.
    if (entry)
        made.push_back(std::move(entry));
    // Comes after the starts have moved, because the search for missing days begins at each
    // entry's own start.
    for (const auto &part : made)
        SkipDaysWithoutInstance(*part, event);
    return made;
}

void TCalendarLotusExchange::SkipDaysWithoutInstance(T7650CalendarBasicEntry &entry, const TLotusEvent &event)
{
    // Without a list of instances each day of the rule would look as if it had been taken out, and
    // the whole repeat would turn into exceptions.
    if (!entry.IsRepeating || event.Dates.isEmpty())
        return;
    // Notes lists every instance of a repeat; a day of the rule between the
    // first and the last that it does not list was taken out of it.
    QSet<QDate> instances;
    // An invalid date sorts before valid ones, so the first instance replaces it.
    QDate last;
    for (const LotusDateRange &range : event.Dates) {
        instances.insert(range.Start.date());
        last = std::max(last, range.Start.date());
    }
    // The days ascend and the rule already leaves out the entry's own
    // exceptions: the new ones go in at once, not each through a search of
    // a list that grows by the day.
    TIntegerList exceptions;
    exceptions.Assign(entry.Exceptions);
    // A weekly rule from the 3rd with instances on the 3rd, 10th and 24th gets the 17th as an
    // exception. For one of several parts, the instances of the others do no harm, since only days
    // of this entry's own rule are considered.
    for (QDate day = DecodeDateTime(entry.GetStartDate()).date(); day.isValid() && day <= last;
         day = day.addDays(1)) {
        if (!instances.contains(day) && entry.OccursOn(true, EncodeDateTime(day, QTime(0, 0))))
            exceptions.Add(qint32(EncodeDateTime(day, QTime(0, 0))));
    }
    // Exceptions are only added here, so an equal count means an unchanged list.
    if (exceptions.Count() != entry.Exceptions.Count())
        entry.Exceptions.Assign(exceptions);
    entry.HasExceptions = entry.HasExceptionDates();
}

std::unique_ptr<T7650CalendarBasicEntry> TCalendarLotusExchange::NewImportEntry(const TLotusEvent &event)
{
    TSymbianCalendar &calendar = *Context.LotusTarget();
    return calendar.CreateEntryByKind(ImportKind(calendar, event));
}

// Sets what the entries of an appointment have in common. The callers then add the repeat rule
// and, for parts, the part number and their own dates, so this has to run first.
void TCalendarLotusExchange::FillEntry(T7650CalendarBasicEntry &entry, const TLotusEvent &event)
{
    entry.SetText(BodiedSubject(event));
    // Kept apart from the subject, so that the export can tell the bracketed body from text of the
    // user's own.
    entry.NotesText = event.Body;
    entry.Location = event.Location;
    // The tie to the appointment: the next import finds its earlier entries by it, and the export
    // groups by it.
    entry.NotesUid = event.UNID;
    entry.SetStorage(1);

    const QDateTime appointmentStart = LotusDateWithTime(event.Start, event.StartTime);
    QDateTime start = appointmentStart;
    const QDateTime ringsAt = event.GetAlarmDateTime();
    // An event of type 2 with an alarm starts when it rings, but not before its own day: ringing
    // at 8:00 gives a start at 8:00, ringing the evening before gives midnight.
    if (event.EventType == 2 && event.Alarm)
        start = std::max(ringsAt, QDateTime(event.Start.date(), QTime(0, 0)));
    // An alarm after the start would never ring before the entry: it rings
    // at its time on the day before.
    QDateTime alarm = ringsAt > appointmentStart ? AtDayOf(event.Start.date().addDays(-1), ringsAt) : ringsAt;
    // The first listed instance can lie after the appointment's start day. With a start on the 3rd
    // and a first instance on the 10th, start and alarm both move by 7 days, which keeps the alarm
    // as far from the start as it was.
    if (!event.Dates.isEmpty()) {
        const qint64 late = event.Start.date().daysTo(event.Dates.first().Start.date());
        if (late > 0) {
            start = start.addDays(late);
            alarm = alarm.addDays(late);
        }
    }
    const int unit = event.RepeatRule.RepeatType;
    const bool repeating = unit != lrtNone && unit != lrtCustom;
    // In a repeat, the appointment's end is the last day of the whole series and goes into
    // RepEndDate below; a single occurrence ends on the day it starts. Without a repeat it is the
    // entry's real end day.
    const QDate endDay = repeating ? start.date() : event.End.date();
    entry.SetStartDate(EncodeDateTime(start));
    entry.SetEndDate(EncodeDateTime(AtDayOf(endDay, event.EndTime)));
    entry.SetAlarmDateTime(EncodeDateTime(alarm));
    entry.SetHasAlarm(event.Alarm);
    entry.IsRepeating = repeating;
    entry.RepEndDate = EncodeDateTime(QDateTime(event.End.date(), QTime(0, 0)));
    // A repeat until the last day a phone takes is one without an end.
    entry.RepeatForever = entry.RepEndDate >= kCalendarMaxDate;
    entry.MarkChanged();
}

// Has two ways: within an import run it reads the index, otherwise it searches the calendar.
std::vector<T7650CalendarBasicEntry *> TCalendarLotusExchange::EarlierImportOf(const QByteArray &unid)
{
    // Entries made by hand have an empty NotesUid too. Searching for one would return them as
    // earlier imports, and LeaveEarlierImport would then remove them.
    if (unid.isEmpty())
        return {};
    // Left where it is until the appointment is through: an error on the
    // way leaves the entries to the next appointment of the NotesUid.
    if (EarlierImports) {
        const QList<T7650CalendarBasicEntry *> entries = EarlierImports->Unclaimed.value(unid);
        return {entries.cbegin(), entries.cend()};
    }
    TSymbianCalendar &calendar = *Context.LotusTarget();
    std::vector<T7650CalendarBasicEntry *> entries;
    for (int i = 0; i < calendar.GetCount(); ++i) {
        if (calendar.GetEntry(i)->NotesUid == unid)
            entries.push_back(calendar.GetEntry(i));
    }
    return entries;
}

// Counterpart of EarlierImportOf, called after the merge with the entries it did not use. In a run
// they go back into the index, for a later appointment with the same NotesUid; outside one they
// are removed at once.
void TCalendarLotusExchange::LeaveEarlierImport(const QByteArray &unid,
                                                const std::vector<T7650CalendarBasicEntry *> &unused)
{
    if (unid.isEmpty())
        return;
    if (EarlierImports) {
        // Marks the NotesUid as seen in this run. Only such entries may be removed at the end, so
        // an import of the next month leaves those of other months alone.
        EarlierImports->Met.insert(unid);
        EarlierImports->Unclaimed.insert(unid, QList<T7650CalendarBasicEntry *>(unused.cbegin(), unused.cend()));
        return;
    }
    TSymbianCalendar &calendar = *Context.LotusTarget();
    for (T7650CalendarBasicEntry *entry : unused)
        calendar.RemoveEntry(entry);
}

// An entry still unclaimed here stands for a part or instance that its appointment no longer has.
void TCalendarLotusExchange::RemoveUnclaimedImports()
{
    if (!EarlierImports || EarlierImports->Stopped)
        return;
    TSymbianCalendar &calendar = *Context.LotusTarget();
    for (const QByteArray &unid : std::as_const(EarlierImports->Met)) {
        // Taking the list out of the index drops the pointers together with the entries they point
        // to.
        for (T7650CalendarBasicEntry *entry : EarlierImports->Unclaimed.take(unid))
            calendar.RemoveEntry(entry);
    }
}

// Tells whether the calendar holds an entry with the same comparison key besides the appointment's
// own earlier ones, which are about to be reused and must not count against it.
bool TCalendarLotusExchange::HeldElsewhere(T7650CalendarBasicEntry &entry,
                                           const std::vector<T7650CalendarBasicEntry *> &earlier)
{
    TSymbianCalendar &calendar = *Context.LotusTarget();
    if (!EarlierImports) {
        for (int i = 0; i < calendar.GetCount(); ++i) {
            T7650CalendarBasicEntry *held = calendar.GetEntry(i);
            if (std::find(earlier.cbegin(), earlier.cend(), held) == earlier.cend() && entry.HasSameComparisonKey(*held))
                return true;
        }
        return false;
    }
    // Counted keys rather than a walk of the calendar per appointment, which
    // a large import with many changes would pay for quadratically.
    std::optional<QHash<QString, int>> &heldKeys = EarlierImports->HeldKeys;
    // Counted at the first question, so a run that does not ask does not pay for it. From then on
    // CountHeldKey has to follow each change, or the counts go stale.
    if (!heldKeys) {
        heldKeys.emplace();
        for (int i = 0; i < calendar.GetCount(); ++i)
            ++(*heldKeys)[calendar.GetEntry(i)->GetComparisonKey()];
    }
    const QString key = entry.GetComparisonKey();
    int held = heldKeys->value(key);
    // Takes the appointment's own earlier entries out of the count: a key held twice, once by one
    // of them, leaves 1 and is held elsewhere.
    for (T7650CalendarBasicEntry *other : earlier) {
        if (held > 0 && other->GetComparisonKey() == key)
            --held;
    }
    // An entry this import kept stands for one the first import made, which
    // had no phone identity yet to tell it from the new one.
    return held > 0 || EarlierImports->ClaimedKeys.contains(LotusBareComparisonKey(entry));
}

// Keeps the counts in step with the calendar. The key is made from the entry's current values, so
// an entry that changes needs -1 before the change and +1 after it.
void TCalendarLotusExchange::CountHeldKey(T7650CalendarBasicEntry *entry, int change)
{
    // Before the first count there is nothing to correct, as that count will see the calendar as
    // it is then. A null entry comes from an addition that gave none.
    if (!entry || !EarlierImports || !EarlierImports->HeldKeys)
        return;
    QHash<QString, int> &keys = *EarlierImports->HeldKeys;
    const QString key = entry->GetComparisonKey();
    if ((keys[key] += change) <= 0)
        keys.remove(key);
}

// Remembers what a kept or updated entry now says. For an updated one it must follow the
// assignment, or the key would be that of the old values.
void TCalendarLotusExchange::Claim(T7650CalendarBasicEntry *entry)
{
    if (EarlierImports)
        EarlierImports->ClaimedKeys.insert(LotusBareComparisonKey(*entry));
}

// Works in two passes: first each new entry looks for an earlier one with the same content, then
// the rest take over what is left or are added. Taking over in the first pass could overwrite an
// entry that a later part matches exactly. On return `earlier` holds the unused ones.
void TCalendarLotusExchange::MergeWithEarlier(const TLotusEvent &event,
                                              std::vector<std::unique_ptr<T7650CalendarBasicEntry>> made,
                                              std::vector<T7650CalendarBasicEntry *> &earlier)
{
    TSymbianCalendar &calendar = *Context.LotusTarget();
    // An entry whose subject went out without the body in brackets (one made
    // on the phone, with notes) keeps it so.
    const QString bodied = BodiedSubject(event);
    const auto takeSubjectForm = [&](T7650CalendarBasicEntry &entry, const QString &subject,
                                     const T7650CalendarBasicEntry &other) {
        // With the body "menu", the subject "Lunch [menu] - [Part 2]" has the plain form "Lunch -
        // [Part 2]". It is used only when the other entry already reads exactly so.
        const QString plain = subject.startsWith(bodied) ? event.Subject + subject.mid(bodied.size()) : subject;
        entry.SetText(other.GetText() == plain ? plain : subject);
    };

    // An earlier entry that already says what the appointment says stays as
    // it is: the phone keeps it, and nothing is sent to it again.
    for (auto &entry : made) {
        // Saved because each comparison may rewrite the text; the next one has to start from the
        // full subject again.
        const QString subject = entry->GetText();
        for (auto &other : earlier) {
            // An empty place is an earlier entry that a previous part has already claimed, so two
            // equal parts cannot both settle on it.
            if (!other)
                continue;
            takeSubjectForm(*entry, subject, *other);
            if (SameEntryContent(*other, *entry)) {
                Claim(other);
                calendar.RestoreEntry(other);
                other = nullptr;
                entry.reset();
                break;
            }
        }
        // Nothing matched, so the form tried for the last comparison is undone.
        if (entry)
            entry->SetText(subject);
    }
    // The second pass reads the front of the list and its entries without a null check, so the
    // claimed places have to go first.
    std::erase(earlier, nullptr);
    std::erase(made, nullptr);

    // The rest in order: the first earlier entry left, when it is of the
    // same class, takes the new values and stays the phone's entry; other
    // new ones come in. Earlier entries not taken stay for the appointments
    // that share the NotesUid.
    for (auto &entry : made) {
        // Only the front one is considered. When its class differs it stays where it is and the
        // new entry is added instead.
        T7650CalendarBasicEntry *other = earlier.empty() ? nullptr : earlier.front();
        if (other && other->EntryClass() != entry->EntryClass())
            other = nullptr;
        // Adding leaves out an entry the calendar already holds, and so did
        // the first import; taking another appointment's entry for it, or
        // adding it where the entry it passed for has gone to the phone
        // since, would grow the calendar at each import.
        if ((other || (EarlierImports && !EarlierImports->ClaimedKeys.isEmpty())) && HeldElsewhere(*entry, earlier))
            continue;
        if (!other) {
            CountHeldKey(calendar.AddEntry(std::move(entry)), 1);
            continue;
        }
        // Taken off the list so that it is not handed back as unused and removed. This has to wait
        // until after HeldElsewhere, which must still see it among the appointment's own.
        earlier.erase(earlier.begin());
        takeSubjectForm(*entry, entry->GetText(), *other);
        // The new values take on the old identity before they are assigned, so the phone's entry
        // is updated and not replaced by a second one.
        entry->SetID(other->GetID());
        entry->SetStrUid(other->GetStrUid());
        CountHeldKey(other, -1);
        other->Assign(entry.get());
        CountHeldKey(other, 1);
        Claim(other);
        // Unlike the entries settled in the first pass, this one has new values that the phone has
        // yet to receive.
        other->SetChanged(true);
        calendar.RestoreEntry(other);
    }
}

// ---- export ------------------------------------------------------------------------

void TCalendarLotusExchange::Export()
{
    // Groups the calendar's entries, turns the groups into events and saves them. The first error
    // is the one shown; a later one does not replace it.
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
        // Maps to positions and not to pointers, because the list of groups moves in memory as it
        // grows.
        QHash<QString, size_t> byKey;
        for (int i = 0; i < calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
            if (entry->Deleted || entry->GetEntryType() == 0 || entry->GetEntryType() == 2)
                continue;
            // An entry without a NotesUid has no appointment to share and goes out as a group of
            // its own; keyed, all such entries with the same rule would run together.
            if (!entry->NotesUid.isEmpty()) {
                const QString key = LotusGroupKey(*entry);
                const auto found = byKey.constFind(key);
                if (found != byKey.cend()) {
                    groups[*found].push_back(entry);
                    continue;
                }
                // The size before the addition below is the position the new group will have.
                byKey.insert(key, groups.size());
            }
            groups.push_back({entry});
        }
        section->SetProcessHandler([this](const TLotusObject *, int stage, int position, int maximum,
                                          const QString &) { LotusProgress(stage, maximum, position); });
        // Loaded before the first event is built, and not at all when there is nothing to export.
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
        if (!section->SaveEvents(&writeError) && error.isEmpty())
            error = writeError;
    } catch (...) {
        if (error.isEmpty())
            error = Zandrel::CurrentExceptionMessage();
    }
    // The handler refers to this object, while the section can live longer.
    section->SetProcessHandler({});
    Context.EndLotusWork(true);
    if (error.isEmpty())
        Context.Inform(LotusTr(QT_TRANSLATE_NOOP("TCalendarForm", "Export done")));
    else
        Context.ShowLotusError(error);
    Context.RefreshLotusStates();
}

// Joins the entries of one appointment again: the monthly ones into one event with several days or
// positions, the loose dates into one event with several instances. Other repeats go out as an
// event each.
void TCalendarLotusExchange::GroupToLotusEvent(const TLotusEntryGroup &group, TLotusCalendar &section)
{
    if (group.size() == 1) {
        EntryToLotusEvent(*group.front(), section);
        return;
    }
    // Entries that share one appointment are its parts; the import numbers
    // them again.
    const auto shares = [&group](bool repeating, int recurrence) {
        // More than one entry of the same sort means that the part numbers came from an import and
        // may be cut. A lone entry keeps a subject that merely ends that way.
        return std::count_if(group.cbegin(), group.cend(), [repeating, recurrence](const auto *entry) {
                   return entry->IsRepeating == repeating && (!repeating || entry->Recurrence == recurrence);
               }) > 1;
    };
    TExportLotusEvent *monthly = nullptr;
    TExportLotusEvent *single = nullptr;
    int pairs = 0;
    for (T7650CalendarBasicEntry *entry : group) {
        if (entry->IsRepeating) {
            if (entry->Recurrence == 3 || entry->Recurrence == 4) {
                const bool first = !monthly;
                // The first call makes the event and the later ones add to it. `pairs` is the next
                // free week position and advances only for recurrence 4.
                monthly = EntryToLotusEvent(*entry, section, monthly, pairs);
                if (entry->Recurrence == 4)
                    ++pairs;
                // Replaces the subject set by EntryToLotusEvent, which keeps the part number
                // because it sees a single entry.
                if (first)
                    monthly->Subject = LotusSubjectOf(*entry, shares(true, entry->Recurrence));
            } else {
                EntryToLotusEvent(*entry, section);
            }
            continue;
        }
        const QDateTime start = DecodeDateTime(entry->GetStartDate());
        const QDateTime end = DecodeDateTime(entry->GetEndDate());
        // The first loose date makes the event and fills in what the parts share; the ones after
        // it add just their dates.
        if (!single) {
            single = section.NewExportEvent();
            bool known = false;
            const quint8 type = ExportType(entry->GetEntryKind(), known);
            if (known)
                single->SetEventType(type);
            // An entry exported for the first time takes the event's new id, so that a later
            // import recognises it as this appointment; one that has an id passes it on.
            if (entry->NotesUid.isEmpty())
                entry->NotesUid = single->UNID;
            else
                single->UNID = entry->NotesUid;
            single->Subject = LotusSubjectOf(*entry, shares(false, 0));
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
        // Outside the block above, so that the first entry's date is listed as well.
        single->AddDateRange(LotusDateRange{start, end});
    }
}

// Without `shared`, makes a new event from the entry; with it, adds just the entry's rule and
// dates to the event of the parts before it, whose subject, body and alarm stay.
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
        if (entry.NotesUid.isEmpty())
            entry.NotesUid = event->UNID;
        else
            event->UNID = entry.NotesUid;
        event->Subject = LotusSubjectOf(entry, false);
        event->Body = entry.NotesText;
        event->Location = entry.Location;
        // A repeat reaches to the last day of the series, a single entry to its own end day.
        if (entry.IsRepeating) {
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

    // Starts from the rule the event already has, so that a later part adds to the days and
    // positions of the earlier ones.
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
            // The flags add up over the parts, while MonthDay stays with the first: parts on the
            // 5th and the 20th set flags 4 and 19 and leave MonthDay at 5.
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
            // Each position is followed by the end mark 255, which the next part overwrites: the
            // first writes places 0 and 1, the second 1 and 2.
            if (first && pairIndex < LotusMaxWeekPositions) {
                rule.Positions[pairIndex] = LotusPositionOfDay(*first);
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
        case 6:
            // Notes repeats on a weekday of a week monthly only: every
            // twelfth month from the start's is the yearly rule.
            rule.RepeatType = lrtMonthlyByWeekday;
            // Replaces the entry's interval set above, which counts years. The import reads one
            // position with interval 12 as recurrence 6 again.
            rule.Interval = 12;
            if (first) {
                rule.Positions[0] = LotusPositionOfDay(*first);
                rule.Positions[1].Week = 255;
            }
            break;
        default:
            // A recurrence without a rule here still goes out, by the list of its dates below.
            rule.RepeatType = lrtCustom;
            break;
        }
    }
    event->SetRepeatRule(rule);
    // Clears a new event's dates before they are listed anew; for a shared one this would lose the
    // instances of the parts before.
    if (!shared)
        event->ClearDateRanges();

    if (rule.RepeatType != lrtNone) {
        int added = 0;
        // Tests each day against the entry's rule, which leaves out its exceptions. The limit on
        // instances keeps a repeat with a far end from producing an endless list.
        for (QDate day = event->Start.date(); day.isValid() && day <= event->End.date() && added < MaxExportInstances;
             day = day.addDays(1)) {
            // The start day is an instance of every rule, a yearly one too.
            if (!entry.OccursOn(true, EncodeDateTime(day, QTime(0, 0))))
                continue;
            // Start and end are put on the same day with the entry's clock times.
            event->AddDateRange(LotusDateRange{AtDayOf(day, start), AtDayOf(day, end)});
            ++added;
        }
    }
    return event;
}

void TCalendarLotusExchange::LotusProgress(int stage, int count, int index)
{
    // Runs for stages without a text too, so the window stays alive and a stop request can arrive
    // during long steps.
    QCoreApplication::processEvents();
    const char *text = nullptr;
    if (stage == 2 || stage == 8)
        text = QT_TRANSLATE_NOOP("TCalendarForm", "Reading calendar events %d of %d ...");
    else if (stage == 10)
        text = QT_TRANSLATE_NOOP("TCalendarForm", "Exporting calendar events %d of %d ...");
    if (!text)
        return;
    QString shown = LotusTr(text);
    // Each call replaces the first "%d" still there, so the second finds the count's place. A
    // translation has to keep both, in this order; index 2 of 10 shows as "3 of 10".
    shown.replace(shown.indexOf(QLatin1String("%d")), 2, QString::number(index + 1));
    shown.replace(shown.indexOf(QLatin1String("%d")), 2, QString::number(count));
    Context.ShowLotusProgress(shown, index, count);
}
