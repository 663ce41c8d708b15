/*
 * Runs a modal dialog for the birthday alarm and copies its controls into the caller's alarm on
 * OK; after a cancel that alarm is left as it was.
 */
#include "windows/calendar/BirthdayAlarm.h"

#include "ui_BirthdayAlarm.h"

TSetAlarmForm::TSetAlarmForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TSetAlarmForm>())
{
    ui->setupUi(this);
}

TSetAlarmForm::~TSetAlarmForm() = default;

TBirthdayAlarm TSetAlarmForm::Alarm() const
{
    TBirthdayAlarm alarm;
    alarm.On = ui->CheckSetAlarm->isChecked();
    alarm.DaysBefore = ui->EditDaysBefore->value();
    const QTime time = ui->EditAlarmTime->time();
    // Building from hour and minute drops the seconds: 08:30:45 becomes 08:30:00.
    alarm.Time = QTime(time.hour(), time.minute());
    return alarm;
}

bool AskBirthdayAlarm(TBirthdayAlarm *alarm, QWidget *parent)
{
    TSetAlarmForm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *alarm = dialog.Alarm();
    return true;
}
