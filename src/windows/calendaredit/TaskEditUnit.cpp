/*
 * Fills the to-do editor from a request or a to-do, keeps its boxes consistent while the user
 * works, and writes the controls back. There are two routes: PresetNew or PresetFrom followed by
 * StoreInto, where the due date is compulsory, and LoadTask followed by StoreTask, where it is
 * optional and the priority may run from 1 to 9. The box handlers also run when code changes a
 * box, so the order in which the loading methods set the boxes matters.
 */
#include "windows/calendaredit/TaskEditUnit.h"

#include "ui_TaskEditUnit.h"

#include "services/calendar/model/CalendarEntryKinds.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QButtonGroup>

#include <algorithm>

TTaskEditForm::TTaskEditForm(QWidget *parent) : TTaskEditorDialog(parent), ui_(std::make_unique<Ui::TTaskEditForm>())
{
    ui_->setupUi(this);

    // The ids are the zero-based priority indexes, one less than the value kept in the to-do: high
    // is id 0 and is stored as 1, low is id 2 and is stored as 3.
    PriorityGroup = new QButtonGroup(this);
    PriorityGroup->addButton(ui_->PriorityHigh, 0);
    PriorityGroup->addButton(ui_->PriorityNormal, 1);
    PriorityGroup->addButton(ui_->PriorityLow, 2);

    connect(ui_->chbCompleted, &QCheckBox::toggled, this, &TTaskEditForm::chbDueDateClick);
    connect(ui_->chbDueDate, &QCheckBox::toggled, this, &TTaskEditForm::chbDueDateClick);
    connect(ui_->chbAlarm, &QCheckBox::toggled, this, &TTaskEditForm::chbAlarmClick);
    UpdateTaskEditControls();
}

TTaskEditForm::~TTaskEditForm() = default;

void TTaskEditForm::UpdateTaskEditControls()
{
    const bool completed = ui_->chbCompleted->isChecked();
    ui_->TaskRichEdit->setReadOnly(completed);
    QFont font = ui_->TaskRichEdit->font();
    font.setStrikeOut(completed);
    ui_->TaskRichEdit->setFont(font);
    ui_->EditDueDate->setEnabled(ui_->chbDueDate->isChecked());
    ui_->EditAlarmDate->setEnabled(ui_->chbAlarm->isChecked());
    ui_->EditAlarmTime->setEnabled(ui_->chbAlarm->isChecked());
}

// Changes only the family and size of the current font, so a strike-out already set for a
// completed task survives. A font sized in pixels reports a point size of -1; the editor then
// keeps its own size.
void TTaskEditForm::ApplyTaskFont(const QFont &mainFont)
{
    QFont font = ui_->TaskRichEdit->font();
    font.setFamily(mainFont.family());
    if (mainFont.pointSize() > 0)
        font.setPointSize(mainFont.pointSize());
    ui_->TaskRichEdit->setFont(font);
}

void TTaskEditForm::MakeDueDateCompulsory()
{
    ui_->chbDueDate->setChecked(true);
    ui_->chbDueDate->setVisible(false);
    ui_->lbDueDate->setVisible(true);
}

// Serves both the completed and the due date box: completing the task or removing its date
// switches the alarm off.
void TTaskEditForm::chbDueDateClick()
{
    UpdateTaskEditControls();
    if (!ui_->chbDueDate->isChecked() || ui_->chbCompleted->isChecked())
        ui_->chbAlarm->setChecked(false);
}

// The reverse link: switching the alarm on gives the task a due date. Checking that box can call
// chbDueDateClick from inside this handler; the calls end because toggled is emitted only on a
// real change.
void TTaskEditForm::chbAlarmClick()
{
    UpdateTaskEditControls();
    if (ui_->chbAlarm->isChecked())
        ui_->chbDueDate->setChecked(true);
}

void TTaskEditForm::PresetNew(const TEntryEditRequest &request, const QDateTime &now)
{
    MakeDueDateCompulsory();
    if (request.Routine == TEntryEditRequest::AddWithText)
        ui_->TaskRichEdit->setPlainText(request.Text);
    // A plain add has no moment to start from, so the task is due tomorrow with the alarm fields
    // at the present time; the other routines take the due date and both alarm fields from
    // request.At.
    if (request.Routine == TEntryEditRequest::Add) {
        ui_->EditDueDate->setDate(now.date().addDays(1));
        ui_->EditAlarmDate->setDate(now.date());
        ui_->EditAlarmTime->setTime(now.time());
        return;
    }
    const QDateTime at = DecodeDateTime(request.At);
    ui_->EditDueDate->setDate(at.date());
    ui_->EditAlarmDate->setDate(at.date());
    ui_->EditAlarmTime->setTime(at.time());
}

void TTaskEditForm::PresetFrom(T7650CalendarToDo &entry, const QDateTime &now)
{
    ui_->chbCompleted->setChecked(entry.GetCrossedOut());
    ui_->TaskRichEdit->setPlainText(entry.GetText());
    SetPriorityIndex(entry.GetPriority() - 1);
    MakeDueDateCompulsory();
    ui_->EditDueDate->setDate(DatePart(entry.GetDueDate()));
    // Set after the completed box, whose handler would otherwise clear the alarm again.
    ui_->chbAlarm->setChecked(entry.GetHasAlarm());
    // The stored alarm is read only if the to-do has one; 0 stands for none and makes the fields
    // start at the present date and time.
    const TDateTime alarm = entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
    ui_->EditAlarmDate->setDate(alarm > 0 ? DatePart(alarm) : now.date());
    ui_->EditAlarmTime->setTime(alarm > 0 ? TimePart(alarm) : now.time());
}

void TTaskEditForm::StoreInto(T7650CalendarToDo &target, TDateTime now) const
{
    // The to-do is a whole-day item: due, start and end all get midnight of the chosen day.
    const TDateTime due = EncodeDateTime(ui_->EditDueDate->date(), QTime(0, 0));
    target.SetText(ui_->TaskRichEdit->toPlainText());
    target.SetPriority(PriorityIndex() + 1);
    target.SetIsDated(true);
    target.SetDueDate(due);
    target.SetStartDate(due);
    target.SetEndDate(due);
    target.SetCrossedOutDate(target.GetCrossedOut() ? now : 0);
    target.SetCrossedOut(ui_->chbCompleted->isChecked());
    target.SetAlarmDateTime(EncodeDateTime(ui_->EditAlarmDate->date(), ui_->EditAlarmTime->time()));
    target.SetHasAlarm(ui_->chbAlarm->isChecked());
}

void TTaskEditForm::LoadTask(T7650CalendarToDo &entry, bool ninePriorities)
{
    ui_->chbCompleted->setChecked(entry.GetCrossedOut());
    ui_->TaskRichEdit->setPlainText(entry.GetText());
    if (ninePriorities) {
        ui_->NBPriority->setCurrentIndex(SonyEricssonPage);
        // The list index is the priority less one, held within the nine rows: priority 9 selects
        // row 8, and 0 or less selects row 0.
        ui_->cbPriority->setCurrentIndex(std::clamp(entry.GetPriority() - 1, 0, 8));
    } else {
        ui_->NBPriority->setCurrentIndex(NokiaPage);
        SetPriorityIndex(entry.GetPriority() - 1);
        ui_->PanelAlarm->setVisible(false);
    }
    // The due date box goes before the alarm box, since unchecking it clears the alarm. A to-do
    // with an alarm but no date ends up with the due date box checked through chbAlarmClick.
    ui_->chbDueDate->setChecked(entry.GetIsDated());
    ui_->chbAlarm->setChecked(entry.GetHasAlarm());
    const QDateTime now = QDateTime::currentDateTime();
    ui_->EditDueDate->setDate(entry.GetIsDated() ? DatePart(entry.GetDueDate()) : now.date());
    const TDateTime alarm = entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
    ui_->EditAlarmDate->setDate(alarm > 0 ? DatePart(alarm) : now.date());
    ui_->EditAlarmTime->setTime(alarm > 0 ? TimePart(alarm) : now.time());
}

void TTaskEditForm::StoreTask(T7650CalendarToDo &entry, bool ninePriorities) const
{
    // Crossing out clears the alarm, which the dialog's box then sets again.
    entry.SetCrossedOut(ui_->chbCompleted->isChecked());
    QString text = ui_->TaskRichEdit->toPlainText();
    // Line breaks are stored as the paragraph separator U+2029. The two-character break is
    // replaced first, so that it becomes one separator and leaves no stray carriage return.
    text.replace(QStringLiteral("\r\n"), QString(QChar(0x2029)));
    text.replace(QLatin1Char('\n'), QChar(0x2029));
    entry.SetText(text);
    const bool dated = ui_->chbDueDate->isChecked();
    const bool alarm = ui_->chbAlarm->isChecked();
    entry.SetIsDated(dated);
    entry.SetHasAlarm(alarm);
    // Without a due date neither date is written from the controls, and the alarm moment is
    // written only when its box is checked too.
    if (dated) {
        entry.SetDueDate(EncodeDateTime(ui_->EditDueDate->date(), QTime(0, 0)));
        if (alarm)
            entry.SetAlarmDateTime(EncodeDateTime(ui_->EditAlarmDate->date(), ui_->EditAlarmTime->time()));
    }
    entry.SetPriority(ninePriorities ? ui_->cbPriority->currentIndex() + 1 : PriorityIndex() + 1);
}

void TTaskEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateTaskEditControls();
}
