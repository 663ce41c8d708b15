/*
 * Gives the shared calendar editor what is particular to UIQ phones: their own kinds of entry, a
 * subject of several lines, and recurrence rules that depend on whether the phone is a UIQ 3
 * model. The model is asked for anew at each step, so the list, the layout and the save follow the
 * phone that is set at that moment. On Save the base calls BeforeRecurrenceSaved and then
 * SaveRecurrenceType, and both may still change the form's repeat fields before they are copied.
 */
#include "windows/calendaredit/CalEditSE.h"

#include "ui_CalEditSE.h"

#include "link/core/ModelTables.h"
#include "services/calendar/model/CalendarEntry.h"

#include <QSignalBlocker>

namespace {

// The type list of UIQ phones, in list order; the last only on UIQ 3.
const TEntryTypeItem UIQTypeItems[] = {
    {QT_TRANSLATE_NOOP("TEditSEForm", "Appointment"), cekAppointment, 17},
    {QT_TRANSLATE_NOOP("TEditSEForm", "Reminder"), cekReminder, 16},
    {QT_TRANSLATE_NOOP("TEditSEForm", "All day event"), cekAllDayEvent, 256},
    {QT_TRANSLATE_NOOP("TEditSEForm", "Anniversary"), cekAnniversary, 19},
};

// The lowest year UIQ phones keep a date in.
constexpr int UIQLowestYear = 1980;

} // namespace

TEditSEForm::TEditSEForm(QWidget *parent) : TCalendarEditorForm(parent), ui_(std::make_unique<Ui::TEditSEForm>())
{
    ui_->setupUi(this);
    BindControls(*ui_);
}

TEditSEForm::~TEditSEForm() = default;

std::span<const TEntryTypeItem> TEditSEForm::TypeItems() const
{
    return UIQTypeItems;
}

// The count cuts the table from its end, giving four kinds on UIQ 3 and three elsewhere. The
// anniversary must therefore stay the last row.
int TEditSEForm::OfferedTypeItems(IPhone *phone) const
{
    const int all = int(std::size(UIQTypeItems));
    return IsUIQ3Model(ModelNumberOf(phone)) ? all : all - 1;
}

void TEditSEForm::UpdateControls()
{
    const bool uiq3 = IsUIQ3Model(ModelNumber());
    const auto show = [](bool startTime, bool endDate, bool endTime, bool endPanel, bool checkRecur, bool recur,
                         TCalendarEditorControls &c) {
        c.EditStartTime->setVisible(startTime);
        c.LabelStartTime->setVisible(startTime);
        c.EditEndDate->setVisible(endDate);
        c.LabelEndDate->setVisible(endDate);
        c.EditEndTime->setVisible(endTime);
        c.LabelEndTime->setVisible(endTime);
        c.PanelEndDate->setVisible(endPanel);
        c.CheckRecurrence->setVisible(checkRecur);
        c.lblRecur->setVisible(recur);
        c.BtnRecur->setVisible(recur);
    };
    switch (EntryKind) {
    case cekAnniversary:
        // The check box shows without the recurrence button: the user may choose whether an
        // anniversary repeats, but not how.
        show(false, false, false, false, true, false, C);
        break;
    case cekAppointment:
        // The panel shows on every UIQ phone because it also holds the end time; only the end date
        // depends on the model.
        show(true, uiq3, true, true, true, true, C);
        break;
    case cekReminder:
        show(true, false, false, false, true, true, C);
        break;
    case cekAllDayEvent:
        // This clears the box alone; Repeating goes off in BeforeRecurrenceSaved. It has to happen
        // before UpdateCommonControls, which enables the recurrence button by the state of the
        // box.
        if (!uiq3) {
            const QSignalBlocker quiet(C.CheckRecurrence);
            C.CheckRecurrence->setChecked(false);
        }
        show(false, true, false, true, uiq3, uiq3, C);
        break;
    default:
        break;
    }
    UpdateCommonControls();
}

// The field gives plain line feeds and the entry gets CR LF. SetSubjectText turns them back, so a
// subject that is read, extended and set again does not gain extra breaks.
QString TEditSEForm::SubjectText() const
{
    QString text = ui_->EditSubject->toPlainText();
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TEditSEForm::SetSubjectText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ui_->EditSubject->setPlainText(shown);
}

QString TEditSEForm::SubjectOfEntry(const QString &text) const
{
    QString shown = text;
    return shown.replace(QChar(0x2029), QLatin1Char('\n'));
}

int TEditSEForm::CouplingLowestYear() const
{
    return UIQLowestYear;
}

// An end of 06:00 after a start of 22:00 counts as before it, even on the next day, and
// EditEndTimeChange then pulls it to 22:00. Seconds are dropped, so two times within the same
// minute count as equal.
bool TEditSEForm::EndBeforeStart() const
{
    // The end time is read as a time of day of the start's day, whatever
    // its date.
    const QTime start = C.EditStartTime->time();
    const QTime end = C.EditEndTime->time();
    return QTime(start.hour(), start.minute()) > QTime(end.hour(), end.minute());
}

void TEditSEForm::BeforeRecurrenceSaved(T7650CalendarBasicEntry &)
{
    // Only UIQ 3 phones repeat an all-day event.
    if (EntryKind == cekAllDayEvent && !IsUIQ3Model(ModelNumber())) {
        Repeating = false;
        RepeatForever = false;
    }
}

// Runs once IsRepeating is stored but before the end date and RepeatForever are, so the values set
// below still reach the entry. The yearly type goes straight into the target and leaves the form's
// RecurrenceType alone.
void TEditSEForm::SaveRecurrenceType(T7650CalendarBasicEntry &target)
{
    if (!(EntryKind == cekAnniversary && IsUIQ3Model(ModelNumber()))) {
        TCalendarEditorForm::SaveRecurrenceType(target);
        return;
    }
    // A repeating anniversary of a UIQ 3 phone is yearly without end; one
    // that stands alone keeps the rule it had.
    if (!Repeating)
        return;
    target.Recurrence = 5;
    RepeatForever = true;
    RepEndDate = 73415.0; // 31 December 2100
}
