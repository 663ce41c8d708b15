// A logged number put into a new contact through the contact editor.

#include "windows/calllog/CallsLogAddContact.h"

#include "LogTestEvents.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/ContactsService.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/PhoneServiceFactories.h"
#include "link/phone/n7650Phone.h"
#include "platform/Registry.h"
#include "services/log/LogPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/MainIntf.h"
#include "shell/ReportMenus.h"
#include "shell/ShortMessageEditor.h"
#include "support/TestText.h"
#include "support/shell/CommandReach.h"
#include "support/shell/FakeShellHost.h"
#include "windows/calllog/CallLogFilter.h"
#include "windows/calllog/CallsLogGrid.h"
#include "windows/calllog/CallsLogUnit.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace CallsLogTest;

namespace {

// Takes a logged call's number into the phonebook and to the call-log window's other commands. The
// fixture registers the services, builds a phone and fetches its contacts service; tests add
// events to the phone's log, select a row in the form and run a command. Modal editors are
// answered by a timer queued beforehand, while the message editor and contact chooser are replaced
// by functions that record or decide. Forms are deleted before the phone they were given.
class CallsLogAddContactTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Zandrel::Registry registry;
        // Stored program settings would carry over from earlier runs, so the key is removed before
        // a form can read it.
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
        // Both services are registered before the phone is created, since a phone gets its
        // services from the registered factories.
        RegisterContactsService();
        RegisterLogService();
        phone = std::make_unique<TSymbianPhone>();
        contacts = phone->Service<IContactsService>();
        ASSERT_NE(contacts, nullptr);
    }

    // "list: value [call] [sms]" of the editor's one added row.
    static QString AddedRow(TVCardEditForm &editor)
    {
        for (const char *name : {"GenMobilePhonesTree", "GenPhonesTree", "GenFaxesTree"}) {
            // A list counts when it holds exactly one row, so a new editor with its one number
            // gives one answer, and an untouched one gives "(none)".
            auto *list = editor.findChild<TContactNumberList *>(QString::fromLatin1(name));
            if (list && list->RowCount() == 1) {
                const TNumberData &row = list->Row(0);
                // The first call fills three places in one pass, so a percent sign in the number
                // cannot be taken for a placeholder. A voice call then reads "GenMobilePhonesTree:
                // 123 Mobile call".
                return QStringLiteral("%1: %2 %3%4%5")
                    .arg(QString::fromLatin1(name), row.Value, row.Label)
                    .arg(row.DefaultCall ? " call" : "")
                    .arg(row.DefaultSMS ? " sms" : "");
            }
        }
        return QStringLiteral("(none)");
    }

    TFakeShellHost host;
    std::unique_ptr<TSymbianPhone> phone;
    // Belongs to the phone and is valid as long as the phone is.
    IContactsService *contacts = nullptr;
};

} // namespace

TEST_F(CallsLogAddContactTest, TheNumberGoesToTheListOfItsKind)
{
    T7650Log &log = *PhoneLog(*phone);
    struct TCase
    {
        quint8 kind;
        const char *row;
    } const cases[] = {
        {lkVoice, "GenMobilePhonesTree: 123 Mobile call"},
        {lkSMS, "GenMobilePhonesTree: 123 Mobile sms"},
        {lkCSD, "GenPhonesTree: 123 Telephone call"},
        {lkFax, "GenFaxesTree: 123 Fax call"},
    };
    for (const TCase &c : cases) {
        // Events pile up in the same log from case to case, which does no harm because Prepare is
        // given the one event to use.
        const TLogEventRecord &event = log.AddEvent(MakeEvent({.kind = c.kind, .number = "123", .party = "Eve"}));
        // A new editor for each case; rows left from the previous one would upset AddedRow's
        // count.
        TVCardEditForm editor(host);
        // Prepare fills the editor without running it, so no timer is needed to close a dialog.
        TCallsLogAddContact(host, *phone, *contacts).Prepare(editor, event, nullptr);
        EXPECT_EQ(AddedRow(editor), S(c.row)) << int(c.kind);
        EXPECT_EQ(editor.findChild<QLineEdit *>(QStringLiteral("FirstNameEdit"))->text(), S("Eve"));
        // The prefilled data counts as a change even though nobody has typed.
        EXPECT_TRUE(editor.Modified);
    }
}

TEST_F(CallsLogAddContactTest, AfterOkTheMatchingRowsShowTheContactsName)
{
    T7650Log &log = *PhoneLog(*phone);
    log.AddEvent(MakeEvent({.id = 1, .number = "+491701234567", .party = "Eve"}));
    // The same number in national form and with no name, to show that matching goes beyond equal
    // text.
    log.AddEvent(MakeEvent({.id = 2, .number = "01701234567"}));
    log.AddEvent(MakeEvent({.id = 3, .number = "999"}));
    TCallsLogForm *form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    // The rows come with the phone, so it is set before an index is asked of the model.
    // UpdateActions then follows the new current row.
    form->SetPhone(phone.get());
    form->SetShowNames(true);
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    form->UpdateActions();
    ASSERT_TRUE(form->ToolButtonatpb->isEnabled());

    // AddToPhonebook blocks in the editor's own event loop, so the click is queued first and fires
    // inside that loop.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TVCardEditForm *>(QApplication::activeModalWidget());
        // A failed ASSERT in here leaves the lambda alone, not the test.
        ASSERT_NE(editor, nullptr);
        editor->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    form->AddToPhonebook();
    ASSERT_EQ(contacts->Contacts().Count(), 1);
    EXPECT_EQ(contacts->Contacts().GetEntry(0)->GetFirstName(), S("Eve"));
    EXPECT_EQ(contacts->Contacts().GetEntry(0)->GetDisplayName(), S("Eve"));
    QStringList shown;
    for (int row = 0; row < form->Rows->rowCount(); ++row)
        shown << form->Rows->index(row, lcNumber).data().toString();
    // Row 1 had no name in the log and gets "Eve" through its matching number; 999 belongs to
    // nobody and stays a number.
    EXPECT_EQ(shown, QStringList({S("Eve"), S("Eve"), S("999")}));
    delete form;
}

TEST_F(CallsLogAddContactTest, ExistingContactAddsTheNumberToTheContactPicked)
{
    T7650Log &log = *PhoneLog(*phone);
    log.AddEvent(MakeEvent({.id = 1, .number = "+491701234567", .party = "Eve"}));
    auto ann = std::make_unique<TSymbianPhonebookEntry>();
    ann->SetFirstName(S("Ann"));
    // The phonebook owns the contact from here on; the raw pointer is kept to recognise it later.
    TSymbianPhonebookEntry *annEntry = contacts->Contacts().AddEntry(std::move(ann), true);
    ASSERT_NE(annEntry, nullptr);
    TCallsLogForm *form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    // The guard deletes the form even when an ASSERT leaves the test early.
    const auto done = qScopeGuard([form] { delete form; });
    form->SetPhone(phone.get());
    form->SetShowNames(true);
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    QList<const TSymbianPhonebookEntry *> offered;
    // Stands in for the chooser. It gets the contacts on offer and returns the position picked,
    // here 0 for Ann, or -1 for none.
    form->PickContact = [&offered](const QList<const TSymbianPhonebookEntry *> &listed) {
        offered = listed;
        return 0;
    };
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<TVCardEditForm *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    form->AddToExistingContact();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first(), annEntry);
    ASSERT_EQ(contacts->Contacts().Count(), 1) << "no new contact";
    // The logged number lands in Ann's general mobile field, and the contact count above stays at
    // one.
    EXPECT_NE(annEntry->Fields().FindKind(FieldKind::Mobile, FieldLocation::General), nullptr);
    // The row now shows the picked contact's name, which wins over the "Eve" recorded with the
    // event.
    EXPECT_EQ(form->Rows->index(0, lcNumber).data().toString(), S("Ann"));

    // No pick, no editor.
    form->PickContact = [](const QList<const TSymbianPhonebookEntry *> &) { return -1; };
    // No timer is queued this time: the call has to return by itself, with no editor to close.
    form->AddToExistingContact();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The editor stands in for the messages window's, which the program installs.
TEST_F(CallsLogAddContactTest, SendSmsOpensANewMessageToTheEventsNumber)
{
    struct TRecordingEditor : IShortMessageEditor
    {
        // The list lives in the test because the editor is owned by its caller and may be gone
        // before the checks.
        QStringList *log;
        explicit TRecordingEditor(QStringList *to) : log(to) {}
        void UpdateButtons() override {}
        void SetEditMode(int mode) override { log->append(QStringLiteral("mode %1").arg(mode)); }
        void SetTo(const QString &to) override { log->append(QStringLiteral("to ") + to); }
        void SetPhone(IPhone *) override {}
        void Exec() override { log->append(QStringLiteral("exec")); }
    };
    QStringList editorLog;
    // Replaces the shell's editor factory, so the command under test receives the recorder through
    // its usual route.
    host.ShellServices.NewShortMessageEditor = [&editorLog](IShellHost &, QWidget *) {
        return std::unique_ptr<IShortMessageEditor>(new TRecordingEditor(&editorLog));
    };
    // A phone with a messages service whose link state the test sets.
    struct TConnectablePhone : TSymbianPhone
    {
        using TSymbianPhone::SetConnected;
    };
    // The factory goes again afterwards: later phones get the services they ask for alone.
    const std::vector<TPhoneServiceFactory> before = PhoneServiceFactories();
    RegisterMessagesService();
    // Locals are destroyed in reverse order: the form goes first, then the phone, and the
    // factories added here last.
    const auto unregister = qScopeGuard([&before] {
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            // The snapshot tells the factories added by this test from those present before, which
            // must stay registered.
            if (std::find(before.begin(), before.end(), factory) == before.end())
                UnregisterPhoneServiceFactory(factory);
        }
    });
    TConnectablePhone connectable;
    PhoneLog(connectable)->AddEvent(MakeEvent({.id = 1, .number = "+491701234567"}));
    TCallsLogForm *form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    const auto done = qScopeGuard([form] { delete form; });
    form->SetPhone(&connectable);
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    // Not connected: nothing opens, and the command says so.
    form->UpdateActions();
    EXPECT_FALSE(form->aSendSms->isEnabled());
    // Called directly, past the disabled action, to show that the command itself also refuses
    // without a link.
    form->SendSms();
    EXPECT_TRUE(editorLog.isEmpty());
    connectable.SetConnected(true);
    form->UpdateActions();
    ASSERT_TRUE(form->aSendSms->isEnabled());
    form->aSendSms->trigger();
    // The order counts: mode and recipient must be set before exec, which in a real dialog blocks
    // until it closes.
    EXPECT_EQ(editorLog, QStringList({S("mode 1"), S("to +491701234567"), S("exec")}));
    // The link is dropped while the form and the phone both still exist.
    connectable.SetConnected(false);
}

TEST_F(CallsLogAddContactTest, EveryCommandIsWithinReachAndOnWhenItCanRun)
{
    struct TQuietEditor : IShortMessageEditor
    {
        void UpdateButtons() override {}
        void SetEditMode(int) override {}
        void SetTo(const QString &) override {}
        void SetPhone(IPhone *) override {}
        void Exec() override {}
    };
    host.ShellServices.NewShortMessageEditor = [](IShellHost &, QWidget *) {
        return std::unique_ptr<IShortMessageEditor>(new TQuietEditor);
    };
    // A minimal export menu: cleared on every call so entries do not pile up, then given one
    // entry.
    SetExportMenuBuilder([](QMenu *menu, const QList<ReportSectionId> &, int, TReportModes, const ReportCallback &) {
        menu->clear();
        menu->addAction(QStringLiteral("Report"));
    });
    struct TConnectablePhone : TSymbianPhone
    {
        using TSymbianPhone::SetConnected;
    };
    const std::vector<TPhoneServiceFactory> before = PhoneServiceFactories();
    RegisterMessagesService();
    // Undoes both shared changes, the menu builder and the added factories, however the test ends.
    const auto restore = qScopeGuard([&before] {
        SetExportMenuBuilder({});
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(before.begin(), before.end(), factory) == before.end())
                UnregisterPhoneServiceFactory(factory);
        }
    });
    TConnectablePhone connectable;
    PhoneLog(connectable)->AddEvent(MakeEvent({.id = 1, .number = "+491701234567"}));
    connectable.SetConnected(true);
    TCallsLogForm *form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    const auto done = qScopeGuard([form, &connectable] {
        // Disconnecting comes before the delete, so the form is still alive for whatever the
        // change of link sets off.
        connectable.SetConnected(false);
        delete form;
    });
    form->SetPhone(&connectable);
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    form->UpdateActions();
    // Commands may sit in these menus and not on the bar, so the search gets them along with the
    // form.
    const QList<QMenu *> menus{form->PopupList, form->AddPhonepopup, form->FilterPopup, form->PopupMenuHeader};
    const auto expect = [&](std::initializer_list<std::pair<const char *, bool>> rows) {
        for (const auto &[name, enabled] : rows) {
            const CommandReach::TCommandState state = CommandReach::StateOf(*form, name, menus);
            // Without a match the state says nothing useful, so the lambda stops at that name; the
            // other two checks go on to report more rows.
            ASSERT_TRUE(state.Found) << name;
            EXPECT_TRUE(state.Reachable) << name;
            EXPECT_EQ(state.Enabled, enabled) << name;
        }
    };
    expect({{"aReadReport", true},
            {"aShowPhotos", true},
            {"aShowNames", true},
            {"aShowDeleted", true},
            {"ToolButtonFilterSwitch", true},
            {"ToolButtonatpb", true},
            {"Newcontact1", true},
            {"aDeleteEvents", true},
            {"afedelete", true},
            {"aSendSms", true},
            {"aMakeCall", true},
            {"BtnExport", true},
            {"BtnPrint", true},
            {"BtnHelp", true},
            {"BtnSupport", true},
            {"MIExpSel", true},
            {"MiDont", true},
            {"MIFilterByDirection", true},
            {"MIFilterByNumbers", true},
            {"MIFilterbyKind", true},
            {"MiFilterbyDate", true}});
    // However narrow the window, each of them stays on the bar or in its
    // overflow; with its pictures the whole bar fits the narrowest window.
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(*form, CommandReach::TNarrowest::BarFitsWhole));

    // Without the phone's link only the cache's side stays.
    connectable.SetConnected(false);
    form->UpdateActions();
    // Reading, sending, calling and deleting events are off without the link, while the remaining
    // two keep working on data already held.
    expect({{"aReadReport", false},
            {"aSendSms", false},
            {"aMakeCall", false},
            {"aDeleteEvents", false},
            {"afedelete", true},
            {"ToolButtonatpb", true}});
}

// "Existing contact..." is offered, as its menu opens, only while the
// phonebook holds a contact to add the number to.
TEST_F(CallsLogAddContactTest, ExistingContactIsOfferedWhileThePhonebookHoldsOne)
{
    PhoneLog(*phone)->AddEvent(MakeEvent({.id = 1, .number = "+491701234567"}));
    TCallsLogForm *form = CreateSectionForm<TCallsLogForm>(nullptr, host);
    const auto done = qScopeGuard([form] { delete form; });
    form->SetPhone(phone.get());
    form->LogRecordsList->setCurrentIndex(form->Rows->index(0, 0));
    // Looked up by object name, so the spelling here has to equal the form's exactly, odd as it
    // is.
    auto *existing = form->findChild<QAction *>(QStringLiteral("Existsingcontact1"));
    ASSERT_NE(existing, nullptr);
    // Emitting the signal runs what the menu does on opening without showing a popup.
    Q_EMIT form->AddPhonepopup->aboutToShow();
    // The log has a number to add, but the phonebook is still empty, so there is no contact to add
    // it to.
    EXPECT_FALSE(existing->isEnabled());
    auto ann = std::make_unique<TSymbianPhonebookEntry>();
    ann->SetFirstName(S("Ann"));
    ASSERT_NE(contacts->Contacts().AddEntry(std::move(ann), true), nullptr);
    // The action is brought up to date as the menu opens, so the signal is sent again after Ann
    // has been added.
    Q_EMIT form->AddPhonepopup->aboutToShow();
    EXPECT_TRUE(existing->isEnabled());
}
