/*
 * Gives the shared calendar editor what is particular to phones outside the UIQ family: the kinds
 * offered, the panels each kind shows, a one-line subject and the recurrence rules applied on
 * Save. The base form drives it, calling UpdateControls after a change of kind or check box and
 * BeforeRecurrenceSaved in the middle of SaveEntry. What the latter sets in the form's recurrence
 * fields is what the base then copies into the entry.
 */
#include "windows/calendaredit/CalEditNokia.h"

#include "ui_CalEditNokia.h"

#include "link/core/ModelTables.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"

namespace {

// The type list of the other families, in list order.
const TEntryTypeItem NokiaTypeItems[] = {
    {QT_TRANSLATE_NOOP("TEditNokiaForm", "Meeting"), cekMeeting, 17},
    {QT_TRANSLATE_NOOP("TEditNokiaForm", "Memo"), cekMemo, 256},
    {QT_TRANSLATE_NOOP("TEditNokiaForm", "Anniversary"), cekAnniversary, 19},
};

// The lowest year when no calendar tells it.
constexpr int NokiaDefaultLowestYear = 1980;

} // namespace

TEditNokiaForm::TEditNokiaForm(QWidget *parent)
    : TCalendarEditorForm(parent), ui_(std::make_unique<Ui::TEditNokiaForm>())
{
    // The widgets exist only once setupUi has run, so they can be bound no earlier.
    ui_->setupUi(this);
    BindControls(*ui_);
}

TEditNokiaForm::~TEditNokiaForm() = default;

// A position in this table is also the position in the type list, so reordering the rows reorders
// the list. The span stays valid because the table is static.
std::span<const TEntryTypeItem> TEditNokiaForm::TypeItems() const
{
    return NokiaTypeItems;
}

bool TEditNokiaForm::IsExtendedPhone() const
{
    return Phone && IsModel9x00Or77x0(ModelNumber());
}

void TEditNokiaForm::UpdateControls()
{
    const bool extended = IsExtendedPhone();
    // The panels sit in one column; a hidden one takes no room, so the
    // visible ones close up under each other.
    const auto show = [this](bool startTime, bool endPanel, bool endTime, bool location, bool text, bool alarm,
                             bool recurrence) {
        ui_->EditStartTime->setVisible(startTime);
        ui_->LabelStartTime->setVisible(startTime);
        ui_->PanelEndDate->setVisible(endPanel);
        ui_->EditEndDate->setVisible(endPanel);
        ui_->LabelEndDate->setVisible(endPanel);
        ui_->EditEndTime->setVisible(endTime);
        ui_->LabelEndTime->setVisible(endTime);
        ui_->PanelLocation->setVisible(location);
        ui_->PanelText->setVisible(text);
        ui_->PanelAlarm->setVisible(alarm);
        ui_->PanelRecurrence->setVisible(recurrence);
    };
    switch (EntryKind) {
    case cekMeeting: {
        const int model = ModelNumber();
        // The note field also shows on phones that use the new calendar commands, whether or not
        // they are extended ones.
        const bool text = Phone && (IsModel9x00Or77x0(model) || UsesNewCalendarCommands(model));
        show(true, true, true, true, text, true, true);
        ui_->LabelSubjectOccasion->setText(tr("Subject:"));
        break;
    }
    case cekMemo:
        show(false, true, false, extended, extended, extended, false);
        ui_->LabelSubjectOccasion->setText(tr("Subject:"));
        break;
    case cekAnniversary:
        // The recurrence panel stays hidden because the rule of an anniversary is not the user's
        // choice; BeforeRecurrenceSaved fixes it.
        show(false, false, false, false, extended, true, false);
        ui_->LabelSubjectOccasion->setText(tr("Occasion:"));
        break;
    // Any other kind, such as the 7 a form starts with, leaves the panels as they are.
    default:
        break;
    }
    UpdateCommonControls();
}

QString TEditNokiaForm::SubjectText() const
{
    return ui_->EditSubject->text();
}

void TEditNokiaForm::SetSubjectText(const QString &text)
{
    ui_->EditSubject->setText(text);
}

QString TEditNokiaForm::SubjectOfEntry(const QString &text) const
{
    // One line: every line break becomes a blank.
    QString line = text;
    line.replace(QChar(0x2029), QLatin1Char(' '));
    // The pair is replaced as a whole, so one line break gives one blank and not two.
    return line.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

int TEditNokiaForm::CouplingLowestYear() const
{
    const TSymbianCalendar *calendar = Calendar();
    return calendar ? calendar->GetMinYear() : NokiaDefaultLowestYear;
}

// Date and time count together: a meeting from 22:00 to 06:00 the next day is in order, and
// EditEndTimeChange leaves its end alone.
bool TEditNokiaForm::EndBeforeStart() const
{
    return EndDateTime() < StartDateTime();
}

// SaveEntry calls this after the controls are written into the target and before the recurrence
// fields are copied, so changes to either still reach the entry.
void TEditNokiaForm::BeforeRecurrenceSaved(T7650CalendarBasicEntry &target)
{
    switch (EntryKind) {
    case cekAnniversary:
        Repeating = true;
        RecurrenceType = 5;
        RepeatForever = true;
        RepEndDate = 73415.0; // 31 December 2100
        Interval = 1;
        break;
    case cekMeeting:
        // The message does not stop the save: the meeting is stored with its dates, but without
        // repeating.
        if (Repeating && C.EditStartDate->date() != C.EditEndDate->date()) {
            ShowEntryEditorBox(this, QMessageBox::Information,
                               tr("Recurrence option valid only when entry has same start and end date"));
            Repeating = false;
        }
        break;
    case cekMemo:
        // The times written from the controls are replaced by whole days. The start of the repeat
        // rule is read from the target later, so it falls on a whole day too.
        target.SetStartDate(DateToDays(C.EditStartDate->date()));
        target.SetEndDate(DateToDays(C.EditEndDate->date()));
        break;
    default:
        break;
    }
}
