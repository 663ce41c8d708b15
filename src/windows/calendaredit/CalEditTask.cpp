/*
 * Edits one to-do through check boxes that switch one another and the fields beside them.
 * PresetNew or PresetFrom fills the controls, the toggled handlers keep the boxes in step, and
 * StoreInto writes the result back. A handler may set another box and so start that box's handler;
 * the chain ends because setting a box to the state it already has sends no signal. Priorities are
 * 0 to 2 in the button group and 1 to 3 in the to-do.
 */
#include "windows/calendaredit/CalEditTask.h"

#include "ui_CalEditTask.h"

#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QIcon>

TEditTaskForm::TEditTaskForm(QWidget *parent) : TTaskEditorDialog(parent), ui_(std::make_unique<Ui::TEditTaskForm>())
{
    ui_->setupUi(this);

    PriorityGroup = new QButtonGroup(this);
    PriorityGroup->addButton(ui_->PriorityHigh, 0);
    PriorityGroup->addButton(ui_->PriorityNormal, 1);
    PriorityGroup->addButton(ui_->PriorityLow, 2);
    ui_->EditStartDate->setDate(QDate::currentDate());

    // The handlers hang on toggled and not on clicked, so boxes set by the program, as in
    // PresetFrom, run them too.
    connect(ui_->CheckCompleted, &QCheckBox::toggled, this, &TEditTaskForm::CheckCompletedClick);
    connect(ui_->CheckStartDate, &QCheckBox::toggled, this, &TEditTaskForm::CheckStartDateClick);
    connect(ui_->CheckDueDate, &QCheckBox::toggled, this, &TEditTaskForm::CheckDueDateClick);
    connect(ui_->CheckAlarm, &QCheckBox::toggled, this, &TEditTaskForm::CheckAlarmClick);
    UpdateTaskControls();
}

TEditTaskForm::~TEditTaskForm() = default;

void TEditTaskForm::UpdateTaskControls()
{
    const bool completed = ui_->CheckCompleted->isChecked();
    ui_->EditTaskText->setReadOnly(completed);
    // The font is changed on a copy and set back, which keeps the family that ApplyTaskFonts
    // chose.
    QFont font = ui_->EditTaskText->font();
    font.setStrikeOut(completed);
    ui_->EditTaskText->setFont(font);
    ui_->EditStartDate->setEnabled(ui_->CheckStartDate->isChecked());
    ui_->EditDueDate->setEnabled(ui_->CheckDueDate->isChecked());
    ui_->EditAlarmDate->setEnabled(ui_->CheckAlarm->isChecked());
    ui_->EditAlarmTime->setEnabled(ui_->CheckAlarm->isChecked());
}

void TEditTaskForm::ApplyTaskFonts(const QFont &mainFont)
{
    for (QTextEdit *text : {ui_->EditTaskText, ui_->EditNoteText}) {
        QFont font = text->font();
        font.setFamily(mainFont.family());
        text->setFont(font);
    }
}

void TEditTaskForm::SetPriorityImages(const std::function<QIcon(int)> &images)
{
    if (!images)
        return;
    // The to-do grid's pictures of high, normal and low.
    const int pictures[] = {162, 161, 160};
    for (int item = 0; item < 3; ++item)
        PriorityGroup->button(item)->setIcon(images(pictures[item]));
}

// Each date handler ends here as well. Taking the alarm off runs CheckAlarmClick, which greys the
// alarm fields.
void TEditTaskForm::CheckCompletedClick()
{
    UpdateTaskControls();
    if (!ui_->CheckDueDate->isChecked() || ui_->CheckCompleted->isChecked())
        ui_->CheckAlarm->setChecked(false);
}

void TEditTaskForm::CheckStartDateClick()
{
    // The due date follows before CheckCompletedClick looks at it; in the other order, switching
    // the dates on would find no due date and clear the alarm.
    ui_->CheckDueDate->setChecked(ui_->CheckStartDate->isChecked());
    CheckCompletedClick();
}

void TEditTaskForm::CheckDueDateClick()
{
    ui_->CheckStartDate->setChecked(ui_->CheckDueDate->isChecked());
    CheckCompletedClick();
}

void TEditTaskForm::CheckAlarmClick()
{
    UpdateTaskControls();
    if (ui_->CheckAlarm->isChecked()) {
        // On an undated task this alone brings the due date along through CheckStartDateClick, so
        // the due box is already on when the alarm is tested.
        ui_->CheckStartDate->setChecked(true);
        ui_->CheckDueDate->setChecked(true);
    }
}

// A plain Add starts today and is due tomorrow: opened on 10 May at 09:30, it gets due and alarm
// dates of 11 May and an alarm time of 09:30. Other requests put all three dates on the requested
// moment. The check boxes are not touched, so the dates merely wait in their fields.
void TEditTaskForm::PresetNew(const TEntryEditRequest &request, const QDateTime &now)
{
    if (request.Routine == TEntryEditRequest::AddWithText)
        ui_->EditTaskText->setPlainText(request.Text);
    if (request.Routine == TEntryEditRequest::Add) {
        ui_->EditStartDate->setDate(now.date());
        ui_->EditDueDate->setDate(now.date().addDays(1));
        ui_->EditAlarmDate->setDate(now.date().addDays(1));
        ui_->EditAlarmTime->setTime(now.time());
        return;
    }
    const QDateTime at = DecodeDateTime(request.At);
    ui_->EditStartDate->setDate(at.date());
    ui_->EditDueDate->setDate(at.date());
    ui_->EditAlarmDate->setDate(at.date());
    ui_->EditAlarmTime->setTime(at.time());
}

void TEditTaskForm::PresetFrom(T7650CalendarToDo &entry, const QDateTime &now)
{
    ui_->CheckCompleted->setChecked(entry.GetCrossedOut());
    ui_->EditTaskText->setPlainText(entry.GetText());
    ui_->EditNoteText->setPlainText(entry.NotesText);
    SetPriorityIndex(entry.GetPriority() - 1);
    ui_->CheckStartDate->setChecked(entry.GetIsDated());
    ui_->CheckDueDate->setChecked(entry.GetIsDated());
    ui_->EditStartDate->setDate(DatePart(entry.GetStartDate()));
    ui_->EditDueDate->setDate(DatePart(entry.GetDueDate()));
    // The alarm box is set after the date boxes, because a change of either date box runs
    // CheckCompletedClick, which can take the alarm off again.
    ui_->CheckAlarm->setChecked(entry.GetHasAlarm());
    const TDateTime alarm = entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
    // Zero stands for no alarm; the fields then show the present moment instead of a date in 1899.
    ui_->EditAlarmDate->setDate(alarm > 0 ? DatePart(alarm) : now.date());
    ui_->EditAlarmTime->setTime(alarm > 0 ? TimePart(alarm) : now.time());
}

void TEditTaskForm::StoreInto(T7650CalendarToDo &target, TDateTime now) const
{
    const QTime midnight(0, 0);
    const TDateTime start = EncodeDateTime(ui_->EditStartDate->date(), midnight);
    const TDateTime due = EncodeDateTime(ui_->EditDueDate->date(), midnight);
    target.SetText(ui_->EditTaskText->toPlainText());
    target.NotesText = ui_->EditNoteText->toPlainText();
    target.SetPriority(PriorityIndex() + 1);
    target.SetStartDate(start);
    target.SetDueDate(due);
    // The end is the later of the two days: a start on 12 May with a due date of 10 May ends on 12
    // May.
    target.SetEndDate(DateOfValue(due) < DateOfValue(start) ? start : due);
    // The fields hold dates even while their box is off, so an undated task has the three values
    // just written set back to zero.
    if (!ui_->CheckDueDate->isChecked()) {
        target.SetStartDate(0);
        target.SetDueDate(0);
        target.SetEndDate(0);
    }
    target.SetIsDated(ui_->CheckDueDate->isChecked());
    target.SetCrossedOutDate(target.GetCrossedOut() ? now : 0);
    target.SetCrossedOut(ui_->CheckCompleted->isChecked());
    target.SetAlarmDateTime(EncodeDateTime(ui_->EditAlarmDate->date(), ui_->EditAlarmTime->time()));
    target.SetHasAlarm(ui_->CheckAlarm->isChecked());
}

void TEditTaskForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateTaskControls();
}
