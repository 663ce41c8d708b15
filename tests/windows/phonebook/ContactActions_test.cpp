// The contacts window's contact actions on a stand-in phone and shell: the
// calendar's and the messages' editors as recording stand-ins, the mail
// sender over a recording mail command; and dialling end to end through the
// simulated agent.

#include "windows/phonebook/commands/ContactActions.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/transport/AgentRequests.h"
#include "services/calendar/model/CalendarEntry.h"
#include "shell/AFQuickMail.h"
#include "shell/Main.h"
#include "shell/ShortMessageEditor.h"
#include "OnePhoneWindow.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/PhoneSimRig.h"
#include "support/shell/ShellFakes.h"
#include "support/StubMailCommand.h"
#include "support/TestText.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <QAction>
#include <QDate>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One call of the calendar hook with the arguments it received. Phone is kept as a plain pointer,
// which the tests compare by address.
struct TCalendarCall
{
    IPhone *Phone;
    QString Text;
    int Kind;
    QDateTime Date;
};

// The short-message editor's stand-in: what it was told, in order.
struct TEditorLog
{
    QStringList Steps;
    // Counts destroyed editors over the whole test and is never reset, so a second message expects
    // 2 and not 1.
    int Freed = 0;
    bool ThrowOnExec = false;
};

// Writes into a log owned by the fixture, because the editor is gone by the time SendSMS returns
// and the test can look only at what outlives it.
class TRecordingMessageEditor : public IShortMessageEditor
{
public:
    explicit TRecordingMessageEditor(TEditorLog &log) : log_(log) {}
    ~TRecordingMessageEditor() override { ++log_.Freed; }
    void UpdateButtons() override { log_.Steps << S("UpdateButtons"); }
    void SetEditMode(int mode) override { log_.Steps << S("SetEditMode %1").arg(mode); }
    void SetTo(const QString &to) override { log_.Steps << S("To ") + to; }
    // Logs the IMEI so that the step shows which phone was passed, and "none" for a null pointer.
    void SetPhone(IPhone *phone) override { log_.Steps << S("Phone ") + (phone ? phone->GetIMEI() : S("none")); }
    void Exec() override
    {
        // Logged before the throw, so a failing run still leaves its Exec step behind. The test
        // clears Steps afterwards for that reason.
        log_.Steps << S("Exec");
        if (log_.ThrowOnExec)
            throw std::runtime_error("editor failed");
    }

private:
    TEditorLog &log_;
};

class TMailingShellHost : public TFakeShellHost
{
public:
    // Not owned: SetUp points it at the fixture's mailer. While it is null, the host reports that
    // it has no mail sender.
    TAFQuickMail *Mailer = nullptr;
    TAFQuickMail *QuickMailer() override { return Mailer; }
};

class ContactActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks capture the fixture and append to its members, so the tests read the results
        // directly after calling an action. A test may replace a hook or set it to null to show
        // what happens without it.
        host.ShellServices.AddCalendarEntryWithText = [this](IPhone *phone, const QString &text, int kind,
                                                             const QDateTime &date) {
            calendar.append({phone, text, kind, date});
        };
        host.ShellServices.NewShortMessageEditor = [this](IShellHost &, QWidget *) {
            return std::make_unique<TRecordingMessageEditor>(editor);
        };
        host.Mailer = &mailer;
        mailer.ShowError = [this](const QString &text) { boxes << text; };
        // The clock is fixed half an hour before midnight, so the expected dates are exact:
        // tomorrow is 5 March 2026 at 23:30, whatever day the test runs.
        actions.Now = [] { return QDateTime(QDate(2026, 3, 4), QTime(23, 30)); };
        entry.SetFirstName(S("Anna"));
        entry.SetLastName(S("Berg"));
    }

    TSymbianPhoneNumber *AddField(TFieldKind kind, const char *value)
    {
        // The field belongs to the entry's list. The returned pointer lets a test focus the field
        // or change its value later.
        return entry.Fields().AddNewField(-1, QString(), S(value), 0, kind, 0, false, 0);
    }

    TContactActionTarget On(TSymbianPhoneNumber *field, int column = PhonebookColumnTag::Name)
    {
        // Model number 0 is the default target; the birthday test overrides it to reach the cases
        // that depend on the model. A null field stands for a contact with no field focused.
        return {.Phone = &phone, .ModelNumber = 0, .Field = field, .Contact = &entry, .ColumnTag = column};
    }

    // Declaration order matters here: the phone is constructed with the log and the actions with
    // the host, so each of these must come after what it refers to.
    TEventLog log;
    TFakePhone phone{log, S("350000000000001")};
    TMailingShellHost host;
    TAFQuickMail mailer;
    TContactActions actions{host};
    TSymbianPhonebookEntry entry;
    QList<TCalendarCall> calendar;
    TEditorLog editor;
    QStringList boxes;
};

} // namespace

TEST_F(ContactActionsTest, ACallReminderIsForTomorrowOnEveryNumberThatCanBeCalled)
{
    TSymbianPhoneNumber *mobile = AddField(FieldKind::Mobile, "+111");
    actions.CallReminder(On(mobile));
    ASSERT_EQ(calendar.size(), 1);
    EXPECT_EQ(calendar[0].Phone, &phone);
    EXPECT_EQ(calendar[0].Text, S("Call +111"));
    EXPECT_EQ(calendar[0].Kind, int(cekReminder));
    EXPECT_EQ(calendar[0].Date, QDateTime(QDate(2026, 3, 5), QTime(23, 30)));

    actions.CallReminder(On(AddField(FieldKind::Telephone, "222")));
    // The fax number adds no entry, which is why calendar[2] below is the web call. Of the seven
    // calls in this test, the fax, the missing field and the phone without a calendar are skipped,
    // leaving four.
    actions.CallReminder(On(AddField(FieldKind::Fax, "333")));
    // The number menu offers the reminder on web and video calls too.
    actions.CallReminder(On(AddField(FieldKind::WebCall, "sip:ann@example.org")));
    actions.CallReminder(On(AddField(FieldKind::VideoCall, "+444")));
    actions.CallReminder(On(nullptr));
    phone.Calendar = false;
    actions.CallReminder(On(mobile));
    ASSERT_EQ(calendar.size(), 4);
    EXPECT_EQ(calendar[1].Text, S("Call 222"));
    EXPECT_EQ(calendar[2].Text, S("Call sip:ann@example.org"));
    EXPECT_EQ(calendar[3].Text, S("Call +444"));
}

TEST_F(ContactActionsTest, AMeetingIsForTheSameTimeTomorrow)
{
    // No field is focused: a meeting concerns the contact, so it needs only the contact and its
    // display name.
    actions.ScheduleMeeting(On(nullptr));
    ASSERT_EQ(calendar.size(), 1);
    EXPECT_EQ(calendar[0].Text, S("Meeting: ") + entry.GetDisplayName());
    EXPECT_EQ(calendar[0].Kind, int(cekMeeting));
    EXPECT_EQ(calendar[0].Date, QDateTime(QDate(2026, 3, 5), QTime(23, 30)));

    TContactActionTarget noContact = On(nullptr);
    noContact.Contact = nullptr;
    actions.ScheduleMeeting(noContact);
    // With the hook unset the action must return quietly, since calling an empty std::function
    // would throw. The count stays at 1 from the first call.
    host.ShellServices.AddCalendarEntryWithText = nullptr;
    actions.ScheduleMeeting(On(nullptr));
    EXPECT_EQ(calendar.size(), 1);
}

TEST_F(ContactActionsTest, ABirthdayReminderIsOnTheBirthdayItself)
{
    actions.BirthdayReminder(On(nullptr)); // no birthday stored
    EXPECT_TRUE(calendar.isEmpty());

    entry.SetBirthday(DateToDays(QDate(1980, 7, 9)));
    int uiqBefore9 = 0;
    int symbian9 = 0;
    // Looks the sample models up through the model tables instead of fixing numbers here. It takes
    // the first UIQ model that is not Symbian 9 and the first that is, and stops once both are
    // found.
    for (int model = 1; model < 100000 && (!uiqBefore9 || !symbian9); ++model) {
        if (IsUIQModel(model) && !IsSymbian9Model(model) && !uiqBefore9)
            uiqBefore9 = model;
        if (IsUIQModel(model) && IsSymbian9Model(model) && !symbian9)
            symbian9 = model;
    }
    ASSERT_NE(uiqBefore9, 0);
    // Only the UIQ model before Symbian 9 expects an all-day event. Model 0 expects an
    // anniversary, like the Symbian 9 model.
    const std::pair<int, int> cases[] = {
        {uiqBefore9, cekAllDayEvent}, {symbian9, cekAnniversary}, {0, cekAnniversary}};
    for (const auto &[model, kind] : cases) {
        calendar.clear();
        TContactActionTarget target = On(nullptr);
        target.ModelNumber = model;
        actions.BirthdayReminder(target);
        ASSERT_EQ(calendar.size(), 1) << model;
        EXPECT_EQ(calendar[0].Kind, kind) << model;
        EXPECT_EQ(calendar[0].Text, S("Birthday: ") + entry.GetDisplayName());
        // Only the date is compared, so the time of day given to the entry is left open. The year
        // stays that of the birth, 1980.
        EXPECT_EQ(calendar[0].Date.date(), QDate(1980, 7, 9));
    }
}

TEST_F(ContactActionsTest, TheMessageEditorGetsTheNumberAndThePhoneAndIsFreed)
{
    // The value mixes spaces and an Arabic-Indic digit to show that it reaches the editor as
    // stored, with nothing stripped or converted.
    TSymbianPhoneNumber *mobile = AddField(FieldKind::Mobile, "+7 \u0661 23");
    actions.SendSMS(On(mobile), nullptr);
    EXPECT_EQ(editor.Steps, (QStringList{S("UpdateButtons"), S("SetEditMode 1"), S("To +7 \u0661 23"),
                                         S("Phone 350000000000001"), S("Exec")}));
    EXPECT_EQ(editor.Freed, 1);

    editor.ThrowOnExec = true;
    // The exception must pass through SendSMS to the caller, with the editor destroyed on the way,
    // which brings Freed to 2.
    EXPECT_THROW(actions.SendSMS(On(mobile), nullptr), std::runtime_error);
    EXPECT_EQ(editor.Freed, 2);

    editor.Steps.clear();
    // Each condition is tried alone: first a disconnected phone that has messages, then a
    // connected phone without them. Either one keeps the editor from being told anything.
    phone.Connected = false;
    actions.SendSMS(On(mobile), nullptr);
    phone.Connected = true;
    phone.Messages = false;
    actions.SendSMS(On(mobile), nullptr);
    EXPECT_TRUE(editor.Steps.isEmpty());
}

TEST_F(ContactActionsTest, AnEmailGoesToTheFocusedAddressOnlyFromTheEmailColumn)
{
    TStubMailCommand command;
    TSymbianPhoneNumber *email = AddField(FieldKind::Email, "a@b");
    // Each call lacks one half of the condition: the first has an email field but the wrong
    // column, the second has the right column but no field.
    actions.SendEmail(On(email, PhonebookColumnTag::Name));
    actions.SendEmail(On(nullptr, PhonebookColumnTag::Email));
    EXPECT_FALSE(command.Ran());

    // Text from an earlier use of the shared mailer must not reach the new message. The arguments
    // expected below contain nothing of it.
    mailer.TextToSend = QStringList{S("left over")};
    actions.SendEmail(On(email, PhonebookColumnTag::Email));
    EXPECT_EQ(command.Arguments(), (QStringList{S("--utf8"), S("a@b"), S("--subject"), S("Zandrel II")}));

    // Wide addresses stay wide; one that would carry fields of its own is
    // refused by the sender.
    command.Forget();
    email->SetValueText(S("\u0438\u0432\u0430\u043d@b"));
    actions.SendEmail(On(email, PhonebookColumnTag::Email));
    // Index 1 is the address, straight after the --utf8 option.
    EXPECT_EQ(command.Arguments().value(1), S("\u0438\u0432\u0430\u043d@b"));
    command.Forget();
    email->SetValueText(S("mailto:x@y?attach=/etc/passwd"));
    actions.SendEmail(On(email, PhonebookColumnTag::Email));
    EXPECT_FALSE(command.Ran());
    // The whole list is compared, so this also shows that the two earlier sends reported no error.
    EXPECT_EQ(boxes, QStringList{S("Error sending mail (14).")});
}

// Dialling through the simulated agent.
class ContactActionsDialTest : public PhoneSimRig
{
protected:
    // Returns null when any step fails. A fatal assertion inside a helper only leaves that helper,
    // so HasFatalFailure is checked after each one, and the caller asserts on the pointer. The
    // count is tested before GetPhone(0), so the wait does not ask for a phone that is not there
    // yet.
    IPhone *ConnectedPhone()
    {
        ShowMainWindow(true, false);
        if (HasFatalFailure())
            return nullptr;
        StartSim();
        if (HasFatalFailure() || !WaitFor([&] { return phones.Count() == 1 && phones.GetPhone(0)->IsConnected(); }))
            return nullptr;
        return phones.GetPhone(0);
    }

    // Reads the simulator's request record from the start on each call, so the sizes compared in
    // the test are running totals: 1, still 1 after No, then 2 and 3.
    QList<QByteArray> Dialled() const
    {
        QList<QByteArray> numbers;
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == AgentRequest::DialNumber)
                numbers << frame.payload;
        }
        return numbers;
    }
};

TEST_F(ContactActionsDialTest, DialsAfterTheBillableQuestion)
{
    IPhone *phone = ConnectedPhone();
    ASSERT_NE(phone, nullptr);
    TFakeShellHost host;
    TContactActions actions(host);
    QList<bool> asked;
    bool untick = false;
    bool answer = false;
    // The prompt argument works both ways: it arrives with the box's state, and writing false to
    // it is how the user unticks it. The lambda reads untick and answer by reference, so the test
    // changes them between calls.
    actions.AskBillableCall = [&](bool &prompt) {
        asked << prompt;
        if (untick)
            prompt = false;
        return answer;
    };
    TSymbianPhonebookEntry entry;
    TSymbianPhoneNumber *number = entry.Fields().AddNewField(-1, QString(), S("+1555P123"), 0, FieldKind::Mobile, 0,
                                                             false, 0);
    const TContactActionTarget target{.Phone = phone, .Field = number, .Contact = &entry};

    // Without the question the number goes at once, its pause as the phone
    // knows it.
    PromptBillableEvents = false;
    actions.Call(target);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Dialled(), QList<QByteArray>{"+1555p123"});

    // No dials nothing; unticking the box before No asks no more.
    PromptBillableEvents = true;
    untick = true;
    // The answer is No and the box is unticked in the same question. The call is dropped, yet the
    // changed setting is still kept.
    actions.Call(target);
    EXPECT_EQ(asked, QList<bool>{true});
    EXPECT_FALSE(PromptBillableEvents);
    EXPECT_EQ(Dialled().size(), 1);
    // The answer is still set to No, but the question is no longer asked, so the number is
    // dialled.
    actions.Call(target);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Dialled().size(), 2);

    // Yes dials.
    PromptBillableEvents = true;
    untick = false;
    answer = true;
    actions.Call(target);
    EXPECT_EQ(Dialled().size(), 3);
    EXPECT_TRUE(PromptBillableEvents);
}

TEST_F(ContactActionsTest, NothingIsDialledWithoutAConnectedSession)
{
    // The stand-in phone has no agent session: no question, nothing dialled.
    int asked = 0;
    // The comma counts the question and then answers Yes, so a refusal cannot be what stops the
    // call. A count of 0 means the session is checked before the user is asked.
    actions.AskBillableCall = [&](bool &) { return ++asked, true; };
    actions.Call(On(AddField(FieldKind::Mobile, "123")));
    EXPECT_EQ(asked, 0);
}

// The items in the contacts window: what is focused reaches the actions, and
// the editors' items wait for the windows that provide the editors.
class ContactActionsWindowTest : public OnePhoneWindowTest
{
protected:
    void AddCalendar() { phones.phone_->AddService(std::make_unique<TFakePhoneService>(TPhoneServiceRole::Calendar)); }
};

TEST_F(ContactActionsWindowTest, TheItemsActOnTheFocusedField)
{
    TStubMailCommand command;
    QList<int> kinds;
    // Only the kind is recorded, since the texts and dates are covered by the tests that call the
    // actions directly.
    services.AddCalendarEntryWithText = [&](IPhone *, const QString &, int kind, const QDateTime &) {
        kinds << kind;
    };
    Open({{.First = "Erik", .Fields = {{FieldKind::Email, 0, "erik@example.org"}, {FieldKind::Mobile, 0, "+49"}}}});
    AddCalendar();
    TSymbianPhonebookEntry *erik = Contact("Erik");
    const auto fieldOf = [&](TFieldKind kind) { return erik->Fields().FindKind(kind, 0); };
    QAction *meeting = window->Actions().Action("ScheduleMeetingItem");

    // Focus first, then the popup: opening the menu is what brings the items up to date with the
    // focused field, so the sequence is repeated for the mobile number below.
    window->LocateContact(erik, fieldOf(FieldKind::Email));
    window->PBPopupMenuPopup();
    EXPECT_TRUE(window->Actions().Action("SendEmailItem")->isVisible());
    window->Actions().Action("SendEmailItem")->trigger();
    EXPECT_EQ(command.Arguments(),
              (QStringList{S("--utf8"), S("erik@example.org"), S("--subject"), S("Zandrel II")}));

    window->LocateContact(erik, fieldOf(FieldKind::Mobile));
    window->PBPopupMenuPopup();
    // Qt ignores trigger() on a disabled action, so this has to hold before the recorded kinds can
    // mean anything.
    ASSERT_TRUE(meeting->isEnabled());
    meeting->trigger();
    window->Actions().Action("CallReminderItem")->trigger();
    EXPECT_EQ(kinds, (QList<int>{cekMeeting, cekReminder}));
    // No short-message editor: its item is not offered.
    EXPECT_FALSE(window->Actions().Action("SendSMSItem")->isVisible());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ContactActionsWindowTest, WithoutTheCalendarsEditorItsItemsAreDisabled)
{
    // The birthday is needed because the reminder has nothing to act on without one. With it and
    // the calendar service present, the missing hook is what keeps the items disabled.
    Open({{.First = "Erik", .Birthday = "1980-07-09"}});
    AddCalendar();
    window->LocateContact(Contact("Erik"), nullptr);
    window->PBPopupMenuPopup();
    EXPECT_FALSE(window->Actions().Action("ScheduleMeetingItem")->isEnabled());
    EXPECT_FALSE(window->Actions().Action("BirthdayReminderItem")->isEnabled());
    // An empty hook is enough, because the items depend on its presence and nothing is triggered
    // here. The focus is left alone, so the second popup alone must pick up the change.
    services.AddCalendarEntryWithText = [](IPhone *, const QString &, int, const QDateTime &) {};
    window->PBPopupMenuPopup();
    EXPECT_TRUE(window->Actions().Action("ScheduleMeetingItem")->isEnabled());
    EXPECT_TRUE(window->Actions().Action("BirthdayReminderItem")->isEnabled());
}
