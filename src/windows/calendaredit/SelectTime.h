#pragma once
// TTimeForm: the list of alarm lead times that drops down under an entry
// editor's alarm date. Choosing one puts the alarm that long before the
// entry's start and closes the list; closing it any other way changes
// nothing.

#include "link/core/DateTimeValue.h"
#include "windows/calendaredit/PopupForm.h"

#include <QPointer>

#include <memory>

class QDateEdit;
class QListWidget;
class QTimeEdit;
class TEditEntryForm;

namespace Ui {
class TTimeForm;
}

struct TAlarmLeadTime
{
    const char *Text; // translated in the context "TTimeForm"
    int Minutes;
};
// In list order, "0 minutes" to "5 days".
extern const TAlarmLeadTime AlarmLeadTimes[15];

// `time` minus the minutes, counted in whole milliseconds on the calendar's
// own values: no time zone, so no daylight-saving shift.
TDateTime SubtractMinutes(qint32 minutes, TDateTime time);

class TTimeForm : public TFormPopup
{
    Q_OBJECT

public:
    explicit TTimeForm(QWidget *parent = nullptr);
    ~TTimeForm() override;

    // The entry's start, to the minute.
    TDateTime StartDateTime = 0;
    // The calling editor and its alarm fields (not owned).
    QPointer<TEditEntryForm> Editor;
    QPointer<QDateEdit> AlarmDateEdit;
    QPointer<QTimeEdit> AlarmTimeEdit;

    QListWidget *List() const;
    // The alarm from the lead time at `row`; then the popup closes.
    void LBClick(int row);

private:
    std::unique_ptr<Ui::TTimeForm> ui_;
};

// Drops the list down under the alarm date field, counting from the start
// fields (their seconds dropped). Returns it open; it frees itself.
TTimeForm *ShowAlarmLeadTimes(TEditEntryForm *editor, const QDateEdit *startDate, const QTimeEdit *startTime,
                              QDateEdit *alarmDate, QTimeEdit *alarmTime);
