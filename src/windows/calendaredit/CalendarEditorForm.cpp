/*
 * Runs the calendar entry dialog for both phone families: it loads an entry into the controls,
 * keeps dates and times moving together, and saves them. The working copy serves as the memory of
 * the coupling: a handler compares the changed field with the old values still in the copy, moves
 * the dependent fields, and then stores the new state through ApplyControls. Handlers must
 * therefore read the copy before anything writes it, and the sync flags and signal blockers keep
 * one field's change from setting off another's too early. Save writes the controls to the entry
 * itself, with steps a family may override.
 */
#include "windows/calendaredit/CalendarEditorForm.h"

#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "shell/controls/HelpContext.h"
#include "windows/calendaredit/EntryTypeDelegate.h"
#include "windows/calendaredit/SelectFromPhonebook.h"
#include "windows/calendaredit/SelectTime.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr int EditorMinutesPerDay = 24 * 60;

// The hook is made on first use, so it is ready whichever code asks for it first. The reference
// returned lets SetEntryEditorMessageBox replace it.
TEntryEditorMessageBox &EditorMessageBoxHook()
{
    static TEntryEditorMessageBox box;
    return box;
}

} // namespace

// A hook that is set takes the place of the box. Otherwise the call blocks until the user closes
// it.
void ShowEntryEditorBox(QWidget *owner, QMessageBox::Icon icon, const QString &text)
{
    if (const TEntryEditorMessageBox &box = EditorMessageBoxHook()) {
        box(owner, icon, text);
        return;
    }
    QMessageBox message(icon, owner ? owner->windowTitle() : QString(), text, QMessageBox::Ok, owner);
    message.exec();
}

namespace {

// One step of a coupling handler: a step that fails leaves its control as
// it was, and the next step still runs.
template <typename Step>
void CouplingStep(const char *what, Step step)
{
    // Nothing thrown may leave here: the steps run inside signal handlers, and Qt does not support
    // exceptions that escape from one.
    try {
        step();
    } catch (const std::exception &e) {
        CallLogger.Log(QByteArray("Entry editor: ") + what + " failed: " + e.what());
    } catch (...) {
        CallLogger.Log(QByteArray("Entry editor: ") + what + " failed");
    }
}

QTime EditorToMinute(const QTime &time)
{
    return QTime(time.hour(), time.minute());
}

QTime EditorAddMinutes(const QTime &time, int minutes)
{
    // Times of day wrap round midnight.
    const int sum = (time.hour() * 60 + time.minute() + minutes) % EditorMinutesPerDay;
    // The remainder keeps the sign of the sum in C++, so a negative one needs a day added: 00:03
    // less 5 minutes is -2, which becomes 1438, or 23:58.
    const int m = sum < 0 ? sum + EditorMinutesPerDay : sum;
    return QTime(m / 60, m % 60);
}

int EditorMinutesOf(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

// What decides the days an entry falls on: its start (to the minute, as the
// fields hold it) and its repeat rule.
struct TEditorRepeatShape
{
    QDateTime Start;
    bool Repeats = false;
    int Type = 0;
    qint32 Interval = 0;
    qint64 EndDay = 0;
    bool Forever = false;
    // Weekday, day of the month, week and month of each day of the rule.
    QList<std::array<qint32, 4>> Days;

    // Every field takes part in the comparison, so a field added here counts at once as a change
    // of the entry's days.
    bool operator==(const TEditorRepeatShape &) const = default;
};

TEditorRepeatShape EditorRepeatShapeOf(T7650CalendarBasicEntry &entry)
{
    TEditorRepeatShape shape;
    const TDateTime start = entry.GetStartDate();
    const QTime time = TimePart(start);
    shape.Start = QDateTime(DatePart(start), QTime(time.hour(), time.minute()));
    shape.Repeats = entry.GetRepeating();
    // The rule fields keep their defaults for an entry that does not repeat, so a leftover rule in
    // it cannot make two shapes differ.
    if (!shape.Repeats)
        return shape;
    shape.Type = entry.GetRecurrenceType();
    shape.Interval = entry.Interval;
    // Only the day of the end counts; a different time on the same day is no change of the rule.
    shape.EndDay = qint64(std::floor(entry.RepEndDate));
    shape.Forever = entry.RepeatForever;
    for (int i = 0; i < entry.RecDays.GetCount(); ++i) {
        const TRecDay *day = entry.RecDays.GetDay(i);
        shape.Days.append({day->Day, day->DayNum, day->Week, day->Month});
    }
    return shape;
}

// Without the signal a handler can correct its own field or move another one, and no handler runs
// again because of it.
void SetEditorTimeQuietly(QTimeEdit *edit, const QTime &time)
{
    const QSignalBlocker quiet(edit);
    edit->setTime(time);
}

// The phone's paragraph separators become the field's line breaks.
QString EditorNoteForField(const QString &text)
{
    QString shown = text;
    return shown.replace(QChar(0x2029), QLatin1Char('\n'));
}

// A multi-line field's lines are stored joined by CR LF.
QString EditorFieldToStored(const QString &text)
{
    QString stored = text;
    // Breaks are first brought to a single line feed. Replacing the line feeds directly would turn
    // a CR LF already there into CR CR LF.
    stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Runs `accept` on a date the user picks in the field's calendar pop-up
// (not on typed text) and puts the date it leaves into the field.
void OnEditorDatePicked(QDateEdit *edit, QObject *context, const std::function<void(QDate &)> &accept)
{
    // A date field without a calendar pop-up has no widget here, and its dates then go unchecked.
    QCalendarWidget *calendar = edit->calendarWidget();
    if (!calendar)
        return;
    const auto picked = [edit, accept](QDate date) {
        accept(date);
        // The callback may have changed the date, and the field is set only when it differs. A
        // pick that sends both signals below thus does no harm the second time.
        if (edit->date() != date)
            edit->setDate(date);
    };
    QObject::connect(calendar, &QCalendarWidget::clicked, context, picked);
    QObject::connect(calendar, &QCalendarWidget::activated, context, picked);
}

} // namespace

// Setting an empty hook brings the real message box back.
void SetEntryEditorMessageBox(TEntryEditorMessageBox box)
{
    EditorMessageBoxHook() = std::move(box);
}

TCalendarEditorForm::TCalendarEditorForm(QWidget *parent) : TEditEntryForm(parent)
{
    SetHelpContext(this, CalendarEditorHelpContext);
}

TCalendarEditorForm::~TCalendarEditorForm() = default;

// The captions of the start row and the end row share the wider of their two widths, so that the
// fields behind them line up.
void TCalendarEditorForm::AlignStartAndEnd(QWidget *labelStartDate, QWidget *labelStartTime)
{
    const auto shareWidth = [](QWidget *first, QWidget *second) {
        const int width = qMax(first->sizeHint().width(), second->sizeHint().width());
        first->setMinimumWidth(width);
        second->setMinimumWidth(width);
    };
    shareWidth(labelStartDate, C.LabelEndDate);
    shareWidth(labelStartTime, C.LabelEndTime);
    // A kind without an end date keeps the date's room, so that the end
    // time stays under the start time.
    for (QWidget *endDate : {static_cast<QWidget *>(C.LabelEndDate), static_cast<QWidget *>(C.EditEndDate)}) {
        QSizePolicy policy = endDate->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        endDate->setSizePolicy(policy);
    }
}

void TCalendarEditorForm::AlignFirstColumn()
{
    int width = 0;
    for (QWidget *caption : std::as_const(firstColumn_)) {
        // The old minimum is dropped before measuring, so that a width set for an earlier, longer
        // caption has no part in the new one.
        caption->setMinimumWidth(0);
        width = qMax(width, caption->sizeHint().width());
    }
    for (QWidget *caption : std::as_const(firstColumn_))
        caption->setMinimumWidth(width);
}

void TCalendarEditorForm::ConnectControls()
{
    UseEntryTypeDelegate(C.EditType);
    // This signal also comes when the program changes the index. Code that only shows a kind
    // therefore goes through SelectTypeItemQuietly, or it would run EditTypeChange.
    connect(C.EditType, &QComboBox::currentIndexChanged, this, [this] { EditTypeChange(); });
    connect(C.EditStartDate, &QDateEdit::dateChanged, this, [this] { EditStartDateChange(); });
    connect(C.EditStartTime, &QTimeEdit::timeChanged, this, [this] { EditStartTimeChange(); });
    connect(C.EditEndDate, &QDateEdit::dateChanged, this, [this] { EditEndDateChange(); });
    connect(C.EditEndTime, &QTimeEdit::timeChanged, this, [this] { EditEndTimeChange(); });
    connect(C.EditAlarmDate, &QDateEdit::dateChanged, this, [this] { EditAlarmDateChange(); });
    connect(C.EditAlarmTime, &QTimeEdit::timeChanged, this, [this] { EditAlarmTimeChange(); });
    OnEditorDatePicked(C.EditEndDate, this, [this](QDate &date) { EditEndDateAcceptDate(date); });
    OnEditorDatePicked(C.EditAlarmDate, this, [this](QDate &date) { EditAlarmDateAcceptDate(date); });
    // The check boxes report clicks by the user only; LoadControls can set them without running
    // these handlers.
    connect(C.CheckAlarm, &QCheckBox::clicked, this, [this] { CheckAlarmClick(); });
    connect(C.CheckRecurrence, &QCheckBox::clicked, this, [this] { CheckRecurrenceClick(); });
    connect(C.BtnRecur, &QToolButton::clicked, this, [this] { BtnRecurClick(); });
    connect(C.BtnText, &QToolButton::clicked, this, [this] { BtnTextClick(); });
    connect(C.BtnSetAlarmTime, &QToolButton::clicked, this, [this] { BtnSetAlarmTimeClick(); });
    connect(C.BtnSelectFromPhonebook, &QToolButton::clicked, this, [this] { BtnSelectFromPhonebookClick(); });
    connect(C.BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(C.BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The base goes first, since it clears the entry and sets the recurrence defaults that the layout
// shows. Both date flags are on at the end; without them a change of the start date would move
// nothing.
void TCalendarEditorForm::FormCreate()
{
    TEditEntryForm::FormCreate();
    DateSyncEnabled = false;
    AlarmDateSyncEnabled = false;
    UpdateControls();
    DateSyncEnabled = true;
    AlarmDateSyncEnabled = true;
}

int TCalendarEditorForm::ModelNumber() const
{
    return ModelNumberOf(Phone);
}

void TCalendarEditorForm::FillTypes(IPhone *phone)
{
    const std::span<const TEntryTypeItem> items = TypeItems().first(size_t(OfferedTypeItems(phone)));
    // Clearing and filling the list changes its index, which would otherwise be taken for the
    // user's choice and retype the entry. The kind edited is not changed here; SelectTypeItem
    // brings the list back to it.
    const QSignalBlocker quiet(C.EditType);
    C.EditType->clear();
    // The names stay in the family editor's own translation context.
    for (const TEntryTypeItem &item : items)
        AddEntryTypeItem(C.EditType, QCoreApplication::translate(metaObject()->className(), item.Text), item.Kind,
                         item.Image);
    C.EditType->setCurrentIndex(0);
}

int TCalendarEditorForm::OfferedTypeItems(IPhone *) const
{
    return int(TypeItems().size());
}

// The result is -1 for a position outside the table, which EditTypeChange ignores.
int TCalendarEditorForm::KindOfTypeItem(int item) const
{
    const std::span<const TEntryTypeItem> items = TypeItems();
    return item >= 0 && item < int(items.size()) ? items[size_t(item)].Kind : -1;
}

// A known kind that the family does not list leaves the selection where it was. The layout is
// brought up to date in every case.
void TCalendarEditorForm::SelectTypeItem()
{
    const std::span<const TEntryTypeItem> items = TypeItems();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [this](const TEntryTypeItem &item) { return item.Kind == EntryKind; });
    if (found != items.end())
        SelectTypeItemQuietly(int(found - items.begin()));
    else if (EntryKind == cekUnrecognised)
        // An entry of no kind the phone knows shows as the family's first.
        SelectTypeItemQuietly(0);
    UpdateControls();
}

// Seconds are dropped, so start, end and alarm compare by the minute that the user sees.
TDateTime TCalendarEditorForm::DateAndTime(const QDateEdit *date, const QTimeEdit *time)
{
    return EncodeDateTime(date->date(), EditorToMinute(time->time()));
}

TDateTime TCalendarEditorForm::StartDateTime() const
{
    return DateAndTime(C.EditStartDate, C.EditStartTime);
}

TDateTime TCalendarEditorForm::EndDateTime() const
{
    return DateAndTime(C.EditEndDate, C.EditEndTime);
}

void TCalendarEditorForm::SelectTypeItemQuietly(int item)
{
    const QSignalBlocker quiet(C.EditType);
    C.EditType->setCurrentIndex(item);
}

void TCalendarEditorForm::LoadControls()
{
    // The base reads the rule from the working copy first; the summary text further down needs its
    // type and interval.
    TEditEntryForm::LoadControls();
    // The fields are filled as a whole: none of their handlers may move
    // another field or write a half-filled form into the working copy.
    const QSignalBlocker quietStartDate(C.EditStartDate), quietEndDate(C.EditEndDate),
        quietAlarmDate(C.EditAlarmDate), quietStartTime(C.EditStartTime), quietEndTime(C.EditEndTime),
        quietAlarmTime(C.EditAlarmTime);
    if (!Entry) {
        setWindowTitle(tr("New event"));
        SelectTypeItemQuietly(0);
        const QDateTime now = QDateTime::currentDateTime();
        const QTime time = EditorToMinute(now.time());
        C.EditStartDate->setDate(now.date());
        C.EditEndDate->setDate(now.date());
        C.EditStartTime->setTime(time);
        C.EditEndTime->setTime(time);
        SetSubjectText(QString());
        C.EditLocation->clear();
        C.EditText->clear();
        C.CheckAlarm->setChecked(false);
        C.EditAlarmDate->setDate(now.date());
        // A new entry's alarm stands five minutes before its start, although its box is off: for
        // 10:00 it waits at 09:55.
        C.EditAlarmTime->setTime(EditorAddMinutes(time, -5));
        if (EntryKind == cekAnniversary)
            Repeating = true;
        C.CheckRecurrence->setChecked(Repeating);
        C.lblRecur->clear();
        return;
    }
    T7650CalendarBasicEntry &entry = *Entry;
    setWindowTitle(tr("Edit event"));
    SetSubjectText(SubjectOfEntry(entry.GetText()));
    C.EditLocation->setText(entry.Location);
    C.EditText->setPlainText(EditorNoteForField(entry.NotesText));
    const TDateTime start = entry.GetDisplayDate();
    C.EditStartDate->setDate(DatePart(start));
    C.EditStartTime->setTime(EditorToMinute(TimePart(start)));
    const TDateTime end = entry.GetEndDate();
    C.EditEndDate->setDate(DatePart(end));
    C.EditEndTime->setTime(EditorToMinute(TimePart(end)));
    C.CheckAlarm->setChecked(entry.GetHasAlarm());
    const TDateTime alarm = entry.GetAlarmDateTime();
    C.EditAlarmDate->setDate(DatePart(alarm));
    C.EditAlarmTime->setTime(EditorToMinute(TimePart(alarm)));
    // Repeating has to be set before RecurrenceText is asked, which gives an empty text while it
    // is off.
    Repeating = entry.GetRepeating();
    C.CheckRecurrence->setChecked(Repeating);
    C.lblRecur->setText(RecurrenceText());
    // An entry that has a note opens with the note unfolded. The second test is needed because
    // BtnTextClick toggles and would fold a note already open.
    if (!entry.NotesText.isEmpty() && !TextUnfolded())
        BtnTextClick();
}

// ApplyControls uses this on the working copy and SaveEntry on the entry itself. The repeat rule
// is left out, so coupling the fields never alters the rule in the working copy.
void TCalendarEditorForm::WriteControls(T7650CalendarBasicEntry &target)
{
    target.SetEntryKind(EntryKind);
    target.SetText(SubjectText());
    target.Location = C.EditLocation->text();
    target.SetStartDate(StartDateTime());
    target.SetEndDate(EndDateTime());
    target.NotesText = EditorFieldToStored(C.EditText->toPlainText());
    target.SetHasAlarm(C.CheckAlarm->isChecked());
    target.SetAlarmDateTime(DateAndTime(C.EditAlarmDate, C.EditAlarmTime));
}

void TCalendarEditorForm::ApplyControls()
{
    if (!WorkEntry)
        return;
    // The working copy only guides the dialog's own arithmetic; a value it
    // refuses leaves the rest of it as it was.
    CouplingStep("copy into the working entry", [this] { WriteControls(*WorkEntry); });
}

// Called after IsRepeating is stored and before the interval, end date and RepeatForever are, so
// an override can still change those in the form.
void TCalendarEditorForm::SaveRecurrenceType(T7650CalendarBasicEntry &target)
{
    target.Recurrence = quint8(RecurrenceType);
}

// Writes the controls and then the repeat rule into the entry edited, or into a new one that is
// handed to the calendar at the end. An existing entry can be written without a calendar, a new
// one cannot. The order matters: BeforeRecurrenceSaved may correct both the dates just written and
// the form's rule, and the rule is copied after it.
void TCalendarEditorForm::SaveEntry()
{
    TSymbianCalendar *calendar = Calendar();
    std::unique_ptr<T7650CalendarBasicEntry> made;
    T7650CalendarBasicEntry *target = Entry;
    if (!target) {
        if (!calendar)
            return;
        made = calendar->CreateEntryByKind(EntryKind);
        if (!made)
            return;
        target = made.get();
    }
    // The old shape must be taken before WriteControls changes the entry. A new entry has none and
    // always counts as changed.
    const std::optional<TEditorRepeatShape> before =
        made ? std::nullopt : std::optional(EditorRepeatShapeOf(*target));
    WriteControls(*target);
    BeforeRecurrenceSaved(*target);
    target->IsRepeating = Repeating;
    SaveRecurrenceType(*target);
    target->Interval = Interval;
    // The rule starts where the entry now starts, read back from the target because
    // BeforeRecurrenceSaved may have moved the date to a whole day.
    target->RepStartDate = target->GetStartDate();
    target->RepEndDate = RepEndDate;
    target->RecDays.Assign(RecDays);
    target->RepeatForever = RepeatForever;
    // The days the user cancelled stay cancelled; only a new start or rule
    // can take away the occurrence one of them cancels.
    if (!before || EditorRepeatShapeOf(*target) != *before)
        target->KeepExceptionsOnOccurrences();
    if (made) {
        // An equal entry already held takes the place of the new one (and
        // comes back when it was deleted): nothing more to mark.
        target = calendar->AddEntry(std::move(made));
        if (!target)
            return;
    }
    // After AddEntry the target is the pointer it returned, since the new entry's ownership has
    // passed on and the earlier pointer may no longer be used.
    target->CheckOutdated(CalendarOptions.MarkOutdatedAfterDays);
    target->SetChanged(true);
}

void TCalendarEditorForm::UpdateCommonControls()
{
    const bool alarm = C.CheckAlarm->isChecked();
    C.EditAlarmDate->setEnabled(alarm);
    C.EditAlarmTime->setEnabled(alarm);
    C.BtnSetAlarmTime->setEnabled(alarm);
    C.BtnRecur->setEnabled(C.CheckRecurrence->isChecked());
    C.lblRecur->setText(RecurrenceText());
    // The kind can be chosen only for a new entry; an existing one keeps its own.
    C.EditType->setEnabled(Entry == nullptr);
    // The kind may have changed a caption ("Occasion:").
    AlignFirstColumn();
}

// Once there is a working copy, this also moves the end and alarm dates by their old distance.
// Preset the start first, or dates set before it are shifted again.
void TCalendarEditorForm::SetStartDateControl(const QDate &date)
{
    C.EditStartDate->setDate(date);
}

// No handler runs, so the end and alarm times stay put and the working copy learns of the new time
// with the next ApplyControls.
void TCalendarEditorForm::SetStartTimeControl(const QTime &time)
{
    SetEditorTimeQuietly(C.EditStartTime, time);
}

void TCalendarEditorForm::SetEndDateControl(const QDate &date)
{
    C.EditEndDate->setDate(date);
}

void TCalendarEditorForm::SetEndTimeControl(const QTime &time)
{
    SetEditorTimeQuietly(C.EditEndTime, time);
}

void TCalendarEditorForm::SetAlarmDateControl(const QDate &date)
{
    C.EditAlarmDate->setDate(date);
}

void TCalendarEditorForm::SetAlarmTimeControl(const QTime &time)
{
    SetEditorTimeQuietly(C.EditAlarmTime, time);
}

void TCalendarEditorForm::SetSubjectControl(const QString &text)
{
    SetSubjectText(text);
}

// Memos and entries without an alarm pass unchecked. An alarm at the very start of a timed entry
// is accepted. For an anniversary on 10 May, 23:59 that day still passes, while 00:00 on 11 May is
// refused.
bool TCalendarEditorForm::CheckAlarmTime()
{
    if (EntryKind == cekMemo || !C.CheckAlarm->isChecked())
        return true;
    const bool timed = EntryKind == cekMeeting || EntryKind == cekAppointment || EntryKind == cekReminder;
    // An untimed entry's alarm may ring up to the last minute of its day.
    const TDateTime start = timed ? StartDateTime() : EncodeDateTime(C.EditStartDate->date(), QTime(23, 59));
    const TDateTime alarm = DateAndTime(C.EditAlarmDate, C.EditAlarmTime);
    if (alarm > start) {
        ShowEntryEditorBox(this, QMessageBox::Warning, tr("Alarm is set for later than the entry starts!"));
        return false;
    }
    return true;
}

// ---- handlers ----

void TCalendarEditorForm::EditTypeChange()
{
    const int item = C.EditType->currentIndex();
    if (item < 0)
        return;
    const int kind = KindOfTypeItem(item);
    if (kind < 0)
        return;
    // This retypes the working copy, selects the item without a signal and updates the layout, so
    // the handler is not entered again.
    SetEntryType(kind);
    // The user chose the kind: nothing stands in any more.
    if (StandsInFor >= 0) {
        StandsInFor = -1;
        setWindowTitle(tr("New event"));
    }
}

// Gives the distance in days of the end and alarm dates from the start that the working copy still
// holds. WorkEntry must be set, and the caller must preset both results: a step that fails leaves
// its value alone, and a preset of zero then puts that date on the start day.
void TCalendarEditorForm::DateOffsets(double &endOffset, double &alarmOffset)
{
    const double display = std::floor(WorkEntry->GetDisplayDate());
    const int lowest = CouplingLowestYear();
    CouplingStep("end date offset", [&] {
        // With a start on 10 May and an end on 12 May the offset is 2; an alarm on 9 May gives -1
        // in the step below.
        endOffset = std::floor(ClampCalendarDate(lowest, DateToDays(C.EditEndDate->date()))) - display;
    });
    CouplingStep("alarm date offset", [&] {
        alarmOffset = std::floor(ClampCalendarDate(lowest, DateToDays(C.EditAlarmDate->date()))) - display;
    });
}

void TCalendarEditorForm::EditStartDateChange()
{
    if (!WorkEntry || !DateSyncEnabled)
        return;
    AlarmDateSyncEnabled = false;
    double endOffset = 0;
    double alarmOffset = 0;
    // Both distances are needed before either field moves. Setting the end date runs
    // EditEndDateChange, which writes the new start into the working copy, and an alarm distance
    // measured after that would be wrong.
    DateOffsets(endOffset, alarmOffset);
    const QDate start = C.EditStartDate->date();
    // Moving the start from 10 to 20 May takes an end of 12 May to 22 May.
    CouplingStep("end date", [&] { C.EditEndDate->setDate(start.addDays(qint64(endOffset))); });
    CouplingStep("alarm date", [&] { C.EditAlarmDate->setDate(start.addDays(qint64(alarmOffset))); });
    AlarmDateSyncEnabled = true;
    // The alarm handler was held back while the fields moved, so the finished set of dates is
    // written here.
    ApplyControls();
}

// Keeps the length of the entry and the lead of its alarm when the start time moves. The old times
// come from the working copy, which is why it is written only at the end.
void TCalendarEditorForm::EditStartTimeChange()
{
    const QTime start = EditorToMinute(C.EditStartTime->time());
    CouplingStep("start time", [&] { SetEditorTimeQuietly(C.EditStartTime, start); });
    if (!WorkEntry)
        return;
    T7650CalendarBasicEntry &work = *WorkEntry;
    const int displayMinutes = MinutesOfDay(work.GetDisplayDate());
    CouplingStep("end time", [&] {
        // An entry whose length cannot be had ends an hour after it starts.
        try {
            // An entry from 10:00 to 11:30 has a length of 90, so a start of 14:00 gives an end of
            // 15:30. Past midnight the length is negative: 23:00 to 01:00 is -1320, and a start of
            // 22:00 still ends at 00:00 through the wrap.
            const int length = MinutesOfDay(work.GetEndDate()) - displayMinutes;
            SetEditorTimeQuietly(C.EditEndTime, EditorAddMinutes(start, length));
        } catch (...) {
            SetEditorTimeQuietly(C.EditEndTime, EditorToMinute(TimePart(IncDateTimeHours(work.GetDisplayDate(), 1))));
        }
    });
    AlarmTimeSyncEnabled = false;
    CouplingStep("alarm time", [&] {
        const QTime alarm = EditorToMinute(TimePart(work.GetAlarmDateTime()));
        // The alarm moves by as much as the start: from 10:00 to 14:00 is 240 minutes, so 09:55
        // becomes 13:55.
        SetEditorTimeQuietly(C.EditAlarmTime, EditorAddMinutes(alarm, EditorMinutesOf(start) - displayMinutes));
    });
    AlarmTimeSyncEnabled = true;
    ApplyControls();
}

void TCalendarEditorForm::EditEndTimeChange()
{
    CouplingStep("end time", [&] {
        SetEditorTimeQuietly(C.EditEndTime, EditorToMinute(C.EditEndTime->time()));
        // Each family decides what counts as too early. The end time then falls back to the start
        // time, and the end date is left alone.
        if (EndBeforeStart())
            SetEditorTimeQuietly(C.EditEndTime, EditorToMinute(C.EditStartTime->time()));
    });
    ApplyControls();
}

void TCalendarEditorForm::EditEndDateChange()
{
    ApplyControls();
}

void TCalendarEditorForm::EditAlarmDateChange()
{
    // While the start date moves its dependants, the alarm date must not write the working copy;
    // EditStartDateChange does so once all of them are set.
    if (AlarmDateSyncEnabled)
        ApplyControls();
}

void TCalendarEditorForm::EditAlarmTimeChange()
{
    if (!AlarmTimeSyncEnabled)
        return;
    CouplingStep("alarm time", [&] { SetEditorTimeQuietly(C.EditAlarmTime, EditorToMinute(C.EditAlarmTime->time())); });
    ApplyControls();
}

// A day picked before the start becomes the start day: with a start on 10 May, 8 May turns into 10
// May.
void TCalendarEditorForm::EditEndDateAcceptDate(QDate &date)
{
    const QDate start = C.EditStartDate->date();
    if (date < start)
        date = start;
}

// The mirror of the end date's rule: a day picked after the start is brought back to it.
void TCalendarEditorForm::EditAlarmDateAcceptDate(QDate &date)
{
    const QDate start = C.EditStartDate->date();
    if (date > start)
        date = start;
}

void TCalendarEditorForm::BtnRecurClick()
{
    if (!WorkEntry)
        return;
    double endOffset = 0;
    double alarmOffset = 0;
    // The distances are taken before the dialog, because EditRecurrence may move the start in the
    // working copy and they would then be measured from the wrong day.
    DateOffsets(endOffset, alarmOffset);
    EditRecurrence();
    // With the flag on, the new start date would run the coupling a second time, on top of the
    // moves made here.
    DateSyncEnabled = false;
    AlarmDateSyncEnabled = false;
    CouplingStep("dates after the recurrence", [&] {
        const QDate start = DatePart(std::floor(WorkEntry->GetStartDate()));
        C.EditStartDate->setDate(start);
        // An entry from the 5th to the 6th has an end offset of 1; if the rule moves its start to
        // the 7th, it ends on the 8th.
        C.EditEndDate->setDate(start.addDays(qint64(endOffset)));
        C.EditAlarmDate->setDate(start.addDays(qint64(alarmOffset)));
    });
    DateSyncEnabled = true;
    AlarmDateSyncEnabled = true;
    // A cancelled dialog switched the recurrence off: the box says so, so
    // that what Save keeps is what the editor shows.
    {
        const QSignalBlocker quiet(C.CheckRecurrence);
        C.CheckRecurrence->setChecked(Repeating);
    }
    ApplyControls();
    UpdateControls();
    C.lblRecur->setText(RecurrenceText());
}

void TCalendarEditorForm::CheckAlarmClick()
{
    UpdateControls();
}

bool TCalendarEditorForm::TextUnfolded() const
{
    // This asks whether the field was hidden on purpose. Its visibility would be false for any
    // field of a dialog not yet shown, and LoadControls asks before that.
    return !C.EditText->isHidden();
}

void TCalendarEditorForm::UnfoldText(bool unfold)
{
    // The panel has a fixed height in either state, so it must change before the dialog is fitted
    // to its contents.
    C.PanelText->setFixedHeight(unfold ? UnfoldedTextPanelHeight : FoldedTextPanelHeight);
    C.EditText->setVisible(unfold);
    adjustSize();
}

void TCalendarEditorForm::BtnTextClick()
{
    UnfoldText(!TextUnfolded());
}

void TCalendarEditorForm::BtnSaveClick()
{
    // A refused alarm keeps the dialog open with nothing written, so the user can correct it.
    if (!CheckAlarmTime())
        return;
    SaveEntry();
    accept();
}

void TCalendarEditorForm::CheckRecurrenceClick()
{
    UpdateControls();
    Repeating = C.CheckRecurrence->isChecked();
    // The layout update above still used the old value of Repeating for the summary, so the text
    // is set once more.
    C.lblRecur->setText(RecurrenceText());
}

void TCalendarEditorForm::BtnSetAlarmTimeClick()
{
    ShowAlarmLeadTimes(this, C.EditStartDate, C.EditStartTime, C.EditAlarmDate, C.EditAlarmTime);
}

void TCalendarEditorForm::BtnSelectFromPhonebookClick()
{
    QList<TSymbianPhonebookEntry *> contacts;
    // Leaving the selection without a choice keeps the subject as it is.
    if (!SelectFromPhonebook(Phone, contacts, this))
        return;
    QStringList names;
    for (const TSymbianPhonebookEntry *contact : contacts)
        names.append(contact->GetDisplayName());
    // The names follow the present subject after a blank and are separated by commas; nothing
    // already typed is replaced.
    const QString subject = SubjectText() + QLatin1Char(' ') + names.join(QLatin1String(", "));
    SetSubjectText(subject);
}
