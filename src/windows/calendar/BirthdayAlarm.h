#pragma once
// TSetAlarmForm: asks for the alarm of the birthday entries made from the
// phonebook: on or off, how many days before the birthday and at what time
// of day (whole minutes).

#include "exchange/birthdays/PhonebookBirthdays.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TSetAlarmForm;
}

class TSetAlarmForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSetAlarmForm(QWidget *parent = nullptr);
    ~TSetAlarmForm() override;

    // What the controls hold, the time rounded to the minute.
    TBirthdayAlarm Alarm() const;

private:
    std::unique_ptr<Ui::TSetAlarmForm> ui;
};

// Shows the dialog; false when cancelled.
bool AskBirthdayAlarm(TBirthdayAlarm *alarm, QWidget *parent = nullptr);
