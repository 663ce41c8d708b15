#include "windows/calendaredit/TaskEditUnit.h"

#include "ui_TaskEditUnit.h"

#include "services/calendar/CalendarEntryKinds.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QButtonGroup>

TTaskEditForm::TTaskEditForm(QWidget *parent) : TTaskEditorDialog(parent), ui_(std::make_unique<Ui::TTaskEditForm>())
{
    ui_->setupUi(this);
    chbCompleted = ui_->chbCompleted;
    TaskImage = ui_->TaskImage;
    TaskRichEdit = ui_->TaskRichEdit;
    gbTaskSettings = ui_->gbTaskSettings;
    ImageAlarm = ui_->ImageAlarm;
    chbDueDate = ui_->chbDueDate;
    lbDueDate = ui_->lbDueDate;
    EditDueDate = ui_->EditDueDate;
    PanelAlarm = ui_->PanelAlarm;
    chbAlarm = ui_->chbAlarm;
    EditAlarmDate = ui_->EditAlarmDate;
    EditAlarmTime = ui_->EditAlarmTime;
    NBPriority = ui_->NBPriority;
    rgPriority = ui_->rgPriority;
    lbPriority = ui_->lbPriority;
    cbPriority = ui_->cbPriority;
    btnOK = ui_->btnOK;
    btnCancel = ui_->btnCancel;

    PriorityGroup = new QButtonGroup(this);
    PriorityGroup->addButton(ui_->PriorityHigh, 0);
    PriorityGroup->addButton(ui_->PriorityNormal, 1);
    PriorityGroup->addButton(ui_->PriorityLow, 2);

    connect(chbCompleted, &QCheckBox::toggled, this, &TTaskEditForm::chbDueDateClick);
    connect(chbDueDate, &QCheckBox::toggled, this, &TTaskEditForm::chbDueDateClick);
    connect(chbAlarm, &QCheckBox::toggled, this, &TTaskEditForm::chbAlarmClick);
    UpdateTaskEditControls();
}

TTaskEditForm::~TTaskEditForm() = default;

void TTaskEditForm::UpdateTaskEditControls()
{
    const bool completed = chbCompleted->isChecked();
    TaskRichEdit->setReadOnly(completed);
    QFont font = TaskRichEdit->font();
    font.setStrikeOut(completed);
    TaskRichEdit->setFont(font);
    EditDueDate->setEnabled(chbDueDate->isChecked());
    EditAlarmDate->setEnabled(chbAlarm->isChecked());
    EditAlarmTime->setEnabled(chbAlarm->isChecked());
}

void TTaskEditForm::ApplyTaskFont(const QFont &mainFont)
{
    QFont font = TaskRichEdit->font();
    font.setFamily(mainFont.family());
    if (mainFont.pointSize() > 0)
        font.setPointSize(mainFont.pointSize());
    TaskRichEdit->setFont(font);
}

void TTaskEditForm::MakeDueDateCompulsory()
{
    chbDueDate->setChecked(true);
    chbDueDate->setVisible(false);
    lbDueDate->setVisible(true);
}

void TTaskEditForm::chbDueDateClick()
{
    UpdateTaskEditControls();
    if (!chbDueDate->isChecked() || chbCompleted->isChecked())
        chbAlarm->setChecked(false);
}

void TTaskEditForm::chbAlarmClick()
{
    UpdateTaskEditControls();
    if (chbAlarm->isChecked())
        chbDueDate->setChecked(true);
}

void TTaskEditForm::PresetNew(const TEntryEditRequest &request, const QDateTime &now)
{
    MakeDueDateCompulsory();
    if (request.Routine == TEntryEditRequest::AddWithText)
        TaskRichEdit->setPlainText(request.Text);
    if (request.Routine == TEntryEditRequest::Add) {
        EditDueDate->setDate(now.date().addDays(1));
        EditAlarmDate->setDate(now.date());
        EditAlarmTime->setTime(now.time());
        return;
    }
    const QDateTime at = DecodeDateTime(request.At);
    EditDueDate->setDate(at.date());
    EditAlarmDate->setDate(at.date());
    EditAlarmTime->setTime(at.time());
}

void TTaskEditForm::PresetFrom(T7650CalendarToDo &entry, const QDateTime &now)
{
    chbCompleted->setChecked(entry.GetCrossedOut());
    TaskRichEdit->setPlainText(entry.GetText());
    SetPriorityIndex(entry.GetPriority() - 1);
    MakeDueDateCompulsory();
    EditDueDate->setDate(DatePart(entry.GetDueDate()));
    chbAlarm->setChecked(entry.GetHasAlarm());
    const TDateTime alarm = entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
    EditAlarmDate->setDate(alarm > 0 ? DatePart(alarm) : now.date());
    EditAlarmTime->setTime(alarm > 0 ? TimePart(alarm) : now.time());
}

void TTaskEditForm::StoreInto(T7650CalendarToDo &target, TDateTime now) const
{
    const TDateTime due = EncodeDateTime(EditDueDate->date(), QTime(0, 0));
    target.SetText(TaskRichEdit->toPlainText());
    target.SetPriority(PriorityIndex() + 1);
    target.SetIsDated(true);
    target.SetDueDate(due);
    target.SetStartDate(due);
    target.SetEndDate(due);
    target.SetCrossedOutDate(target.GetCrossedOut() ? now : 0);
    target.SetCrossedOut(chbCompleted->isChecked());
    target.SetAlarmDateTime(EncodeDateTime(EditAlarmDate->date(), EditAlarmTime->time()));
    target.SetHasAlarm(chbAlarm->isChecked());
}

void TTaskEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateTaskEditControls();
}
