/*
 * Holds the state and steps the calendar entry editors have in common: the entry edited, a working
 * copy of it, and the recurrence rule as fields of the form. SetEntry fills the working copy
 * before LoadControls reads the rule back from it, and SelectTypeItem comes last to lay out the
 * controls. EditRecurrence carries the rule from the working copy through the dialog into the
 * form's fields and back, then moves the start to the rule's first day. Without a calendar no
 * working copy can be made, and LoadControls and EditRecurrence then return at once.
 */
#include "windows/calendaredit/CalEditEntry.h"

#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "windows/calendaredit/Recur.h"

#include <QCoreApplication>

#include <cmath>
#include <iterator>

int ModelNumberOf(const IPhone *phone)
{
    try {
        return phone ? phone->GetModelNumber() : 0;
    } catch (...) {
        return 0;
    }
}

TEditEntryForm::TEditEntryForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("EditEntryForm"));
    resize(210, 151);
}

TEditEntryForm::~TEditEntryForm() = default;

void TEditEntryForm::FormCreate()
{
    Phone = nullptr;
    // SetEntry runs the overrides of LoadControls and SelectTypeItem, so the recurrence defaults
    // are set after it and overwrite whatever those left behind.
    SetEntry(nullptr);
    WorkEntry.reset();
    Repeating = false;
    RecurrenceType = 1;
    Interval = 1;
    RepStartDate = NowValue();
    RepEndDate = RepStartDate;
    RecDays.Clear();
    RepeatForever = true;
    UpdateControls();
}

void TEditEntryForm::LoadControls()
{
    if (!WorkEntry)
        return;
    // A copy that fails leaves the recurrence state as it was.
    try {
        RecurrenceType = WorkEntry->GetRecurrenceType();
        Interval = WorkEntry->Interval;
        RepStartDate = WorkEntry->RepStartDate;
        RepEndDate = WorkEntry->RepEndDate;
        RecDays.Assign(WorkEntry->RecDays);
        RepeatForever = WorkEntry->RepeatForever;
    } catch (...) {
        CallLogger.Log("Entry editor: the recurrence of the entry could not be read");
    }
}

void TEditEntryForm::SetPhone(IPhone *phone)
{
    Phone = phone;
}

TSymbianCalendar *TEditEntryForm::Calendar() const
{
    return Phone ? PhoneCalendar(*Phone) : nullptr;
}

// An existing working copy stays the same object and only changes its kind. With neither a copy
// nor a calendar WorkEntry stays null, so callers have to test it.
void TEditEntryForm::MakeWorkEntry(int kind)
{
    if (WorkEntry) {
        WorkEntry->SetEntryKind(kind);
        return;
    }
    if (TSymbianCalendar *calendar = Calendar())
        WorkEntry = calendar->CreateEntryByKind(kind);
}

// With a null entry, EntryKind and the working copy stay as they were; only the controls are
// loaded afresh.
void TEditEntryForm::SetEntry(T7650CalendarBasicEntry *entry)
{
    Entry = entry;
    if (entry) {
        EntryKind = entry->GetEntryKind();
        MakeWorkEntry(EntryKind);
        if (WorkEntry)
            WorkEntry->Assign(entry);
    }
    LoadControls();
    SelectTypeItem();
}

void TEditEntryForm::SetEntryType(int kind)
{
    EntryKind = kind;
    MakeWorkEntry(kind);
    if (kind == cekAnniversary && !IsUIQ3Model(ModelNumberOf(Phone)))
        Repeating = true;
    SelectTypeItem();
}

void TEditEntryForm::EditRecurrence()
{
    if (!WorkEntry)
        return;
    T7650CalendarBasicEntry &work = *WorkEntry;
    TRecurrenceValues values;
    values.Type = work.GetRecurrenceType();
    values.Interval = work.Interval;
    values.Start = work.GetStartDate();
    values.End = work.RepEndDate;
    values.Forever = work.RepeatForever;
    RecDays.Assign(work.RecDays);

    // The dialog changes values and RecDays in place. On cancel nothing is copied back, so the
    // working copy keeps its old rule while Repeating is off.
    Repeating = ShowRecurrence(values, RecDays, this);
    if (!Repeating)
        return;
    RecurrenceType = values.Type;
    Interval = values.Interval;
    RepStartDate = values.Start;
    RepEndDate = values.End;
    RepeatForever = values.Forever;

    work.IsRepeating = true;
    work.Recurrence = quint8(RecurrenceType);
    work.Interval = Interval;
    work.RepStartDate = RepStartDate;
    const int lowestYear = work.Calendar ? work.Calendar->GetMinYear() : 1980;
    // Whole days are compared, so an end at 45000.0 is not before a start at 45000.5. An end on an
    // earlier day is raised to the start.
    if (std::floor(RepEndDate) < std::floor(work.RepStartDate))
        work.RepEndDate = work.RepStartDate;
    else
        work.RepEndDate = ClampCalendarDate(lowestYear, RepEndDate);
    work.RecDays.Assign(RecDays);
    work.RepeatForever = RepeatForever;
    // This comes last because the next occurrence is worked out from the rule just written into
    // the working copy.
    MoveStartToRule();
}

// The caller must have made sure that WorkEntry is set. A yearly rule by date (type 5) is searched
// year by year: 29 February with a start in 2025 skips 2025, 2026 and 2027 and lands in 2028. The
// other types ask the working copy for its next occurrence.
void TEditEntryForm::MoveStartToRule()
{
    T7650CalendarBasicEntry &work = *WorkEntry;
    if (RecurrenceType == 5) {
        const TRecDay *rule = RecDays.GetCount() > 0 ? RecDays.GetDay(0) : nullptr;
        if (!rule)
            return;
        const TDateTime start = work.GetStartDate();
        // A date that the start's year lacks (29 February) starts in the
        // first year that has it: its first occurrence, as with the other
        // rules. The time of day stays with the start.
        for (int year = DatePart(start).year(); year <= kCalendarMaxYear; ++year) {
            const QDate day(year, rule->Month, rule->DayNum);
            if (day.isValid()) {
                work.SetStartDate(DateToDays(day) + TimeOfValue(start));
                break;
            }
        }
        // The start carries the date now; the working copy keeps the rule.
        RecDays.Clear();
        return;
    }
    work.SetStartDate(work.GetNextOccurrence());
    const int year = DatePart(work.GetStartDate()).year();
    // The first rule day gets the year of the new start in both lists, the working copy's and the
    // form's, so that the two stay alike.
    if (TRecDay *first = work.RecDays.GetDay(0))
        first->SetYear(year);
    if (TRecDay *first = RecDays.GetDay(0))
        first->SetYear(year);
}

// Call this after SetEntryType, since the caption names EntryKind, and after SetEntry, since
// loading the controls sets the caption anew.
void TEditEntryForm::StandInFor(int asked)
{
    StandsInFor = asked;
    setWindowTitle(QCoreApplication::translate("TEditEntryForm", "New event: %1 (this phone has no %2 entries)")
                       .arg(EntryKindName(EntryKind), EntryKindName(asked)));
}

QString EntryKindName(int kind)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TEditEntryForm", "Meeting"),     QT_TRANSLATE_NOOP("TEditEntryForm", "Memo"),
        QT_TRANSLATE_NOOP("TEditEntryForm", "Anniversary"), QT_TRANSLATE_NOOP("TEditEntryForm", "Appointment"),
        QT_TRANSLATE_NOOP("TEditEntryForm", "Reminder"),    QT_TRANSLATE_NOOP("TEditEntryForm", "All day event"),
        QT_TRANSLATE_NOOP("TEditEntryForm", "Task"),
    };
    // The kind is the index into the table, so the names must stay in the order of the kinds.
    // Seven names cover 0 to 6; the form's initial kind 7 gives an empty text.
    if (kind < 0 || kind >= int(std::size(names)))
        return {};
    return QCoreApplication::translate("TEditEntryForm", names[kind]);
}

QString TEditEntryForm::RecurrenceText() const
{
    if (!Repeating)
        return {};
    const char *text = nullptr;
    switch (RecurrenceType) {
    case 1:
        text = QT_TRANSLATE_NOOP("TEditEntryForm", "Daily. Every %d day(s).");
        break;
    case 2:
        text = QT_TRANSLATE_NOOP("TEditEntryForm", "Weekly. Every %d week(s).");
        break;
    case 3:
    case 4:
        text = QT_TRANSLATE_NOOP("TEditEntryForm", "Monthly. Every %d month(s).");
        break;
    case 5:
    case 6:
        text = QT_TRANSLATE_NOOP("TEditEntryForm", "Yearly. Every %d year(s).");
        break;
    default:
        return {};
    }
    // The number goes in after translation, so a translation may put %d where its grammar wants
    // it. Type 2 with interval 3 gives "Weekly. Every 3 week(s)."
    return QCoreApplication::translate("TEditEntryForm", text).replace(QLatin1String("%d"), QString::number(Interval));
}

TDateTime TrimSeconds(TDateTime time)
{
    const QTime t = TimePart(time);
    // 30 December 1899 is day zero of a TDateTime, so the result is a bare fraction of a day:
    // 45000.75 becomes 0.75.
    return EncodeDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute()));
}
