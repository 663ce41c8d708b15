#include "windows/calendaredit/CalEditTask.h"

#include "ui_CalEditTask.h"

#include "services/calendar/CalendarDates.h"
#include "services/calendar/CalendarEntryKinds.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QIcon>

TEditTaskForm::TEditTaskForm(QWidget *parent) : TTaskEditorDialog(parent), ui_(std::make_unique<Ui::TEditTaskForm>())
{
    ui_->setupUi(this);
    CheckCompleted = ui_->CheckCompleted;
    TaskImage = ui_->TaskImage;
    EditTaskText = ui_->EditTaskText;
    LabelNoteText = ui_->LabelNoteText;
    EditNoteText = ui_->EditNoteText;
    GroupTaskSettings = ui_->GroupTaskSettings;
    ImageAlarm = ui_->ImageAlarm;
    CheckStartDate = ui_->CheckStartDate;
    EditStartDate = ui_->EditStartDate;
    CheckDueDate = ui_->CheckDueDate;
    EditDueDate = ui_->EditDueDate;
    PanelAlarm = ui_->PanelAlarm;
    CheckAlarm = ui_->CheckAlarm;
    EditAlarmDate = ui_->EditAlarmDate;
    EditAlarmTime = ui_->EditAlarmTime;
    GroupPriority = ui_->GroupPriority;
    BtnSave = ui_->BtnSave;
    BtnCancel = ui_->BtnCancel;

    PriorityGroup = new QButtonGroup(this);
    PriorityGroup->addButton(ui_->PriorityHigh, 0);
    PriorityGroup->addButton(ui_->PriorityNormal, 1);
    PriorityGroup->addButton(ui_->PriorityLow, 2);
    EditStartDate->setDate(QDate::currentDate());

    connect(CheckCompleted, &QCheckBox::toggled, this, &TEditTaskForm::CheckCompletedClick);
    connect(CheckStartDate, &QCheckBox::toggled, this, &TEditTaskForm::CheckStartDateClick);
    connect(CheckDueDate, &QCheckBox::toggled, this, &TEditTaskForm::CheckDueDateClick);
    connect(CheckAlarm, &QCheckBox::toggled, this, &TEditTaskForm::CheckAlarmClick);
    UpdateTaskControls();
}

TEditTaskForm::~TEditTaskForm() = default;

void TEditTaskForm::UpdateTaskControls()
{
    const bool completed = CheckCompleted->isChecked();
    EditTaskText->setReadOnly(completed);
    QFont font = EditTaskText->font();
    font.setStrikeOut(completed);
    EditTaskText->setFont(font);
    EditStartDate->setEnabled(CheckStartDate->isChecked());
    EditDueDate->setEnabled(CheckDueDate->isChecked());
    EditAlarmDate->setEnabled(CheckAlarm->isChecked());
    EditAlarmTime->setEnabled(CheckAlarm->isChecked());
}

void TEditTaskForm::ApplyTaskFonts(const QFont &mainFont)
{
    for (QTextEdit *text : {EditTaskText, EditNoteText}) {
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

void TEditTaskForm::CheckCompletedClick()
{
    UpdateTaskControls();
    if (!CheckDueDate->isChecked() || CheckCompleted->isChecked())
        CheckAlarm->setChecked(false);
}

void TEditTaskForm::CheckStartDateClick()
{
    CheckDueDate->setChecked(CheckStartDate->isChecked());
    CheckCompletedClick();
}

void TEditTaskForm::CheckDueDateClick()
{
    CheckStartDate->setChecked(CheckDueDate->isChecked());
    CheckCompletedClick();
}

void TEditTaskForm::CheckAlarmClick()
{
    UpdateTaskControls();
    if (CheckAlarm->isChecked()) {
        CheckStartDate->setChecked(true);
        CheckDueDate->setChecked(true);
    }
}

void TEditTaskForm::PresetNew(const TEntryEditRequest &request, const QDateTime &now)
{
    if (request.Routine == TEntryEditRequest::AddWithText)
        EditTaskText->setPlainText(request.Text);
    if (request.Routine == TEntryEditRequest::Add) {
        EditStartDate->setDate(now.date());
        EditDueDate->setDate(now.date().addDays(1));
        EditAlarmDate->setDate(now.date().addDays(1));
        EditAlarmTime->setTime(now.time());
        return;
    }
    const QDateTime at = DecodeDateTime(request.At);
    EditStartDate->setDate(at.date());
    EditDueDate->setDate(at.date());
    EditAlarmDate->setDate(at.date());
    EditAlarmTime->setTime(at.time());
}

void TEditTaskForm::PresetFrom(T7650CalendarToDo &entry, const QDateTime &now)
{
    CheckCompleted->setChecked(entry.GetCrossedOut());
    EditTaskText->setPlainText(entry.GetText());
    EditNoteText->setPlainText(entry.NotesText);
    SetPriorityIndex(entry.GetPriority() - 1);
    CheckStartDate->setChecked(entry.GetIsDated());
    CheckDueDate->setChecked(entry.GetIsDated());
    EditStartDate->setDate(DatePart(entry.GetStartDate()));
    EditDueDate->setDate(DatePart(entry.GetDueDate()));
    CheckAlarm->setChecked(entry.GetHasAlarm());
    const TDateTime alarm = entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
    EditAlarmDate->setDate(alarm > 0 ? DatePart(alarm) : now.date());
    EditAlarmTime->setTime(alarm > 0 ? TimePart(alarm) : now.time());
}

void TEditTaskForm::StoreInto(T7650CalendarToDo &target, TDateTime now) const
{
    const QTime midnight(0, 0);
    const TDateTime start = EncodeDateTime(EditStartDate->date(), midnight);
    const TDateTime due = EncodeDateTime(EditDueDate->date(), midnight);
    target.SetText(EditTaskText->toPlainText());
    target.NotesText = EditNoteText->toPlainText();
    target.SetPriority(PriorityIndex() + 1);
    target.SetStartDate(start);
    target.SetDueDate(due);
    target.SetEndDate(DateOfValue(due) < DateOfValue(start) ? start : due);
    if (!CheckDueDate->isChecked()) {
        target.SetStartDate(0);
        target.SetDueDate(0);
        target.SetEndDate(0);
    }
    target.SetIsDated(CheckDueDate->isChecked());
    target.SetCrossedOutDate(target.GetCrossedOut() ? now : 0);
    target.SetCrossedOut(CheckCompleted->isChecked());
    target.SetAlarmDateTime(EncodeDateTime(EditAlarmDate->date(), EditAlarmTime->time()));
    target.SetHasAlarm(CheckAlarm->isChecked());
}

void TEditTaskForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateTaskControls();
}
