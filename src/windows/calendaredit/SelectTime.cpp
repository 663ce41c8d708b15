/*
 * Turns a pick from a drop-down list of lead times into an alarm date and time. ShowAlarmLeadTimes
 * creates the popup, hands it the entry's start and the fields to write, and shows it. A clicked
 * or activated row reaches LBClick, which subtracts that row's minutes from the start, fills the
 * alarm fields and then has the editor apply its controls. Failures while opening the list or
 * writing a field are logged and go no further.
 */
#include "windows/calendaredit/SelectTime.h"

#include "ui_SelectTime.h"

#include "link/core/TraceLog.h"
#include "windows/calendaredit/CalEditEntry.h"

#include <QDateEdit>
#include <QTimeEdit>

#include <cmath>

// The row number in the list is the index here, so the order must match the order in which the
// constructor adds the items. The texts are only marked for translation; the constructor looks
// them up.
const TAlarmLeadTime AlarmLeadTimes[15] = {
    {QT_TRANSLATE_NOOP("TTimeForm", "0 minutes"), 0},   {QT_TRANSLATE_NOOP("TTimeForm", "5 minutes"), 5},
    {QT_TRANSLATE_NOOP("TTimeForm", "10 minutes"), 10}, {QT_TRANSLATE_NOOP("TTimeForm", "15 minutes"), 15},
    {QT_TRANSLATE_NOOP("TTimeForm", "30 minutes"), 30}, {QT_TRANSLATE_NOOP("TTimeForm", "1 hour"), 60},
    {QT_TRANSLATE_NOOP("TTimeForm", "2 hours"), 120},   {QT_TRANSLATE_NOOP("TTimeForm", "3 hours"), 180},
    {QT_TRANSLATE_NOOP("TTimeForm", "4 hours"), 240},   {QT_TRANSLATE_NOOP("TTimeForm", "6 hours"), 360},
    {QT_TRANSLATE_NOOP("TTimeForm", "12 hours"), 720},  {QT_TRANSLATE_NOOP("TTimeForm", "1 day"), 1440},
    {QT_TRANSLATE_NOOP("TTimeForm", "2 days"), 2880},   {QT_TRANSLATE_NOOP("TTimeForm", "3 days"), 4320},
    {QT_TRANSLATE_NOOP("TTimeForm", "5 days"), 7200},
};

namespace {

constexpr qint64 MsPerDay = 86400000;

// A write into the editor that fails leaves that field as it was.
template <typename Step>
void LeadTimeStep(const char *what, Step step)
{
    try {
        step();
    } catch (...) {
        CallLogger.Log(QByteArray("Alarm lead time: could not set the ") + what);
    }
}

} // namespace

TDateTime SubtractMinutes(qint32 minutes, TDateTime time)
{
    const qint64 stamp = qint64(DateToDays(DatePart(time))) * MsPerDay + TimePart(time).msecsSinceStartOfDay() -
                         qint64(minutes) * 60000;
    // Rounds down, not towards zero, so the remainder stays within 0 to 86399999 even before day
    // zero: a stamp of -1 gives day -1 and ms 86399999. In the plain case, 00:10 minus 30 minutes
    // gives the day before at 23:40.
    const qint64 days = stamp >= 0 ? stamp / MsPerDay : -((-stamp + MsPerDay - 1) / MsPerDay);
    const qint64 ms = stamp - days * MsPerDay;
    return EncodeDateTime(DatePart(double(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

TTimeForm::TTimeForm(QWidget *parent) : TFormPopup(parent), ui_(std::make_unique<Ui::TTimeForm>())
{
    ui_->setupUi(this);
    for (const TAlarmLeadTime &lead : AlarmLeadTimes)
        ui_->LB->addItem(QCoreApplication::translate("TTimeForm", lead.Text));
    connect(ui_->LB, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { LBClick(ui_->LB->row(item)); });
    connect(ui_->LB, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { LBClick(ui_->LB->row(item)); });
}

TTimeForm::~TTimeForm() = default;

QListWidget *TTimeForm::List() const
{
    return ui_->LB;
}

void TTimeForm::LBClick(int row)
{
    if (row < 0 || row >= int(std::size(AlarmLeadTimes)))
        return;
    const TDateTime alarm = SubtractMinutes(AlarmLeadTimes[row].Minutes, StartDateTime);
    LeadTimeStep("alarm date", [&] {
        if (AlarmDateEdit)
            AlarmDateEdit->setDate(DatePart(alarm));
    });
    LeadTimeStep("alarm time", [&] {
        if (AlarmTimeEdit)
            AlarmTimeEdit->setTime(TimePart(alarm));
    });
    // Comes last so that both alarm fields already hold the new values; it still runs when one of
    // them could not be set.
    LeadTimeStep("working copy", [&] {
        if (Editor)
            Editor->ApplyControls();
    });
    close();
}

TTimeForm *ShowAlarmLeadTimes(TEditEntryForm *editor, const QDateEdit *startDate, const QTimeEdit *startTime,
                              QDateEdit *alarmDate, QTimeEdit *alarmTime)
{
    // Declared outside the try so the handler can delete a half-prepared popup; it is still null
    // if the constructor threw, and deleting null does nothing.
    QPointer<TTimeForm> form;
    try {
        form = new TTimeForm(editor);
        const QTime start = startTime->time();
        form->StartDateTime = EncodeDateTime(startDate->date(), QTime(start.hour(), start.minute()));
        form->Editor = editor;
        form->AlarmDateEdit = alarmDate;
        form->AlarmTimeEdit = alarmTime;
        form->move(alarmDate->mapToGlobal(QPoint(0, alarmDate->height())));
        form->show();
        form->List()->setFocus();
        return form;
    } catch (...) {
        CallLogger.Log("Alarm lead time: the list could not be opened");
        delete form.data();
        return nullptr;
    }
}
