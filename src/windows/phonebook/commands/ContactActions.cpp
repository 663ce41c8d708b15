/*
 * Passes the focused contact or number on to the phone's dialler, the mail sender, the
 * short-message editor or the calendar editor. Each action checks its target and the service it
 * needs first and returns silently when one is missing, then builds its text from the field or the
 * contact. The three calendar actions share HasCalendar as their gate and one host function as
 * their way out. The billable-call question and the clock are replaceable members, set to working
 * defaults by the constructor.
 */
#include "windows/phonebook/commands/ContactActions.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/phone/n7650sys.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/CalendarEntry.h"
#include "shell/AFQuickMail.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/ShortMessageEditor.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/PhonebookTr.h"

#include <memory>

namespace {

bool AskBillableCallByBox(bool &prompt)
{
    // Only Yes lets the call go on; any other way of closing the question counts as a refusal.
    return MessageDlgWithCheckBox(
               PhonebookTexts::tr("Warning"),
               PhonebookTexts::tr("Zandrel will now dial a phone number. This may result in a charge "
                                  "to your phone bill. Do you wish to continue?"),
               PhonebookTexts::tr("Prompt for billable events in future"), prompt, TMsgDlgBtn::Yes | TMsgDlgBtn::No)
        == TModalResult::Yes;
}

} // namespace

TContactActions::TContactActions(IShellHost &host)
    : AskBillableCall(AskBillableCallByBox), Now([] { return QDateTime::currentDateTime(); }), host_(host)
{}

int TContactActions::BirthdayKind(int modelNumber)
{
    // Both tests are needed: a UIQ model that is also Symbian 9 gets the anniversary, as does a
    // model that is not UIQ.
    return IsUIQModel(modelNumber) && !IsSymbian9Model(modelNumber) ? cekAllDayEvent : cekAnniversary;
}

bool TContactActions::HasCalendar(const IPhone *phone) const
{
    // The host's function is tested as well as the phone's service, since the callers invoke it
    // without a check of their own.
    return phone && phone->HasService(TPhoneServiceRole::Calendar) && host_.Services().AddCalendarEntryWithText;
}

QDateTime TContactActions::Tomorrow() const
{
    // The time of day is kept: at 15:40 on the 3rd this gives 15:40 on the 4th.
    return Now().addDays(1);
}

void TContactActions::Call(const TContactActionTarget &target)
{
    T7650System *system = target.Phone ? target.Phone->AgentSystem() : nullptr;
    // A null phone leaves `system` null, so this test stops before IsConnected would be reached
    // through it.
    if (!system || !target.Field || !target.Phone->IsConnected())
        return;
    // With the setting off, nothing is asked. The setting itself is passed by reference, so a
    // change the question makes to it also holds for later calls.
    if (PromptBillableEvents && !AskBillableCall(PromptBillableEvents))
        return;
    // A failure to dial shows on the phone itself.
    system->DialNumber(target.Field->GetValueText());
}

void TContactActions::SendSMS(const TContactActionTarget &target, QWidget *owner)
{
    const auto &newEditor = host_.Services().NewShortMessageEditor;
    if (!newEditor || !target.Phone || !target.Phone->HasService(TPhoneServiceRole::Messages) || !target.Field ||
        !target.Phone->IsConnected())
        return;
    // Freed when the run ends, however it ends.
    const std::unique_ptr<IShortMessageEditor> editor = newEditor(host_, owner);
    // The host's function can be set and still give no editor.
    if (!editor)
        return;
    editor->UpdateButtons();
    editor->SetEditMode(1);
    editor->SetTo(target.Field->GetValueText());
    editor->SetPhone(target.Phone);
    editor->Exec();
}

void TContactActions::SendEmail(const TContactActionTarget &target)
{
    TAFQuickMail *mailer = host_.QuickMailer();
    // A field alone is not enough, as it may hold a telephone number; the column tag makes sure
    // that it is an e-mail address.
    if (!mailer || !target.Field || !target.Contact || target.ColumnTag != PhonebookColumnTag::Email)
        return;
    // The mailer is the host's, so recipient, subject and text are all set anew and nothing from
    // an earlier mail goes along.
    mailer->ToEmail = QStringList{target.Field->GetValueText()};
    mailer->Subject = QStringLiteral("Zandrel II");
    mailer->TextToSend.clear();
    // The sender tells of its failures itself.
    mailer->Send();
}

void TContactActions::CallReminder(const TContactActionTarget &target)
{
    if (!HasCalendar(target.Phone) || !target.Field || !target.Field->Entry())
        return;
    // Every number the menu offers the reminder for: a web or video call
    // is called back as well as a telephone.
    const TFieldKind kind = target.Field->GetKind();
    if (kind != FieldKind::Telephone && kind != FieldKind::Mobile && kind != FieldKind::WebCall &&
        kind != FieldKind::VideoCall)
        return;
    // A field showing 12345 gives the untranslated text "Call 12345".
    host_.Services().AddCalendarEntryWithText(
        target.Phone, PhonebookTexts::tr("Call") + QLatin1Char(' ') + target.Field->GetValueText(), cekReminder,
        Tomorrow());
}

void TContactActions::ScheduleMeeting(const TContactActionTarget &target)
{
    if (!HasCalendar(target.Phone) || !target.Contact)
        return;
    host_.Services().AddCalendarEntryWithText(
        target.Phone, PhonebookTexts::tr("Meeting") + QLatin1String(": ") + target.Contact->GetDisplayName(),
        cekMeeting, Tomorrow());
}

void TContactActions::BirthdayReminder(const TContactActionTarget &target)
{
    // A birthday of 0 means that none is set, and must not be decoded as a date.
    if (!HasCalendar(target.Phone) || !target.Contact || target.Contact->GetBirthday() == 0)
        return;
    // The day of birth itself, not its next anniversary.
    host_.Services().AddCalendarEntryWithText(
        target.Phone, PhonebookTexts::tr("Birthday") + QLatin1String(": ") + target.Contact->GetDisplayName(),
        BirthdayKind(target.ModelNumber), DecodeDateTime(target.Contact->GetBirthday()));
}
