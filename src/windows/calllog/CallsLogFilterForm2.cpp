/*
 * Edits the two date-time bounds of a call-log filter. ExecuteDateFilterDialog loads the filter
 * into the switches and pickers, runs the dialog modally and writes them back on OK. Each bound is
 * split into a date and a time for its two pickers and joined again on the way out.
 */
#include "windows/calllog/CallsLogFilterForm2.h"
#include "windows/calllog/CallsLogFilterForm.h"

#include "ui_CallsLogFilterForm2.h"

#include "shell/controls/HelpContext.h"

#include <QPushButton>

TFilterByDuration::TFilterByDuration(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFilterByDuration>())
{
    ui->setupUi(this);
    SetHelpContext(this, CallsLogFilterHelpContext);
    ui->Buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    ui->Buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
}

TFilterByDuration::~TFilterByDuration() = default;

void TFilterByDuration::SetBounds(const TCallLogFilter &filter)
{
    // The switches are set first, then the pickers are enabled to match them by hand.
    ui->CheckBoxAfter->setChecked(filter.UseAfter);
    ui->CheckBoxBefore->setChecked(filter.UseBefore);
    // The toggled signal does not fire for an unchanged state.
    for (QWidget *picker : {static_cast<QWidget *>(ui->DatePickerAfter), static_cast<QWidget *>(ui->TimePickerAfter)})
        picker->setEnabled(filter.UseAfter);
    for (QWidget *picker :
         {static_cast<QWidget *>(ui->DatePickerBefore), static_cast<QWidget *>(ui->TimePickerBefore)})
        picker->setEnabled(filter.UseBefore);
    ui->DatePickerAfter->setDate(DatePart(filter.After));
    ui->TimePickerAfter->setTime(TimePart(filter.After));
    ui->DatePickerBefore->setDate(DatePart(filter.Before));
    ui->TimePickerBefore->setTime(TimePart(filter.Before));
}

// Assigns these four fields and leaves the rest of the filter as it was. A bound is stored even
// when its switch is off, so its date and time are there again when the dialog is next filled from
// the same filter.
void TFilterByDuration::GetBounds(TCallLogFilter &filter) const
{
    filter.UseAfter = ui->CheckBoxAfter->isChecked();
    filter.UseBefore = ui->CheckBoxBefore->isChecked();
    filter.After = EncodeDateTime(ui->DatePickerAfter->date(), ui->TimePickerAfter->time());
    filter.Before = EncodeDateTime(ui->DatePickerBefore->date(), ui->TimePickerBefore->time());
}

bool ExecuteDateFilterDialog(QWidget *parent, TCallLogFilter &filter)
{
    TFilterByDuration dialog(parent);
    dialog.SetBounds(filter);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetBounds(filter);
    return true;
}
