// The messaging section's SMS menu in the main menu: shown only for a
// connected, unlocked phone that has a messages service.

#include "link/phone/n7650Phone.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/Main.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "windows/messages/MessagesMainMenu.h"
#include "windows/messages/SMSEditUnit.h"

#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The section's row of that name.
const TSectionMenuRow &RowNamed(const TSectionRegistration &section, const char *name)
{
    // Rows without a name are passed over, and the first row with a matching name wins. The result
    // refers into `section`, so the caller must keep the section alive while it uses the row.
    for (const TSectionMenuRow &row : section.Menu.Rows) {
        if (row.Row.Name && qstrcmp(row.Row.Name, name) == 0)
            return row;
    }
    // The ASSERT macros need a function returning void, so the failure is recorded and the search
    // still returns something. The static row keeps the reference valid, and the callers assert on
    // its functions before calling them.
    ADD_FAILURE() << "no row " << name;
    static const TSectionMenuRow none;
    return none;
}

} // namespace

TEST(MessagesMainMenu, SmsMenuShowsForAConnectedPhoneWithMessages)
{
    // Held in a local because the two rows below are references into it.
    const TSectionRegistration section = MessagesSection();
    EXPECT_EQ(section.Key, nkMessaging);
    const TSectionMenuRow &menu = RowNamed(section, "SMSMenu");
    const TSectionMenuRow &send = RowNamed(section, "SendSMSItem");
    ASSERT_TRUE(menu.Visible && send.Enabled && send.Run);
    TSymbianPhone phone;
    phone.AddService(std::make_unique<TMessagesPhoneService>(phone));
    TSymbianPhone without;
    TFakeShellHost host;
    struct Case
    {
        const char *Name;
        IPhone *Phone;
        TMenuState State;
        bool Visible;
    };
    // The first case has all that the menu needs, and the others each break one condition; for "no
    // phone" both the pointer and the flag are missing. State members that are not named keep
    // their defaults.
    const Case cases[] = {
        {"connected", &phone, {.Phone = true, .Connected = true}, true},
        {"not connected", &phone, {.Phone = true}, false},
        {"locked", &phone, {.Phone = true, .Locked = true, .Connected = true}, false},
        {"mobile device", &phone, {.Phone = true, .Connected = true, .WinCE = true}, false},
        {"no phone", nullptr, {.Connected = true}, false},
        {"no messages service", &without, {.Phone = true, .Connected = true}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        host.CurrentPhone = c.Phone;
        EXPECT_EQ(menu.Visible(c.State, host), c.Visible);
        // Nothing to send with while the program offers no editor.
        host.ShellServices.NewShortMessageEditor = nullptr;
        EXPECT_FALSE(send.Enabled(c.State, host));
        host.ShellServices.NewShortMessageEditor = CreateShortMessageEditor;
        // With an editor on offer the item follows the same condition as the menu, so in none of
        // these cases is it enabled under a hidden menu.
        EXPECT_EQ(send.Enabled(c.State, host), c.Visible);
    }
}

// The same rows as the main window builds them from the registration.
TEST(MessagesMainMenu, MainWindowShowsTheSectionsRows)
{
    ClearProgramSettings();
    // Registered before the form is made, since the form builds its menu from the registered
    // sections.
    RegisterSection(MessagesSection());
    TFakeShell shell;
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    ASSERT_NE(form.MenuItem("SMSMenu"), nullptr);
    ASSERT_NE(form.MenuItem("SendSMSItem"), nullptr);
    EXPECT_EQ(form.MenuItem("SendSMSItem")->text(), QStringLiteral("Send SMS..."));
    // The sections' menus come before the program's own tools.
    QStringList titles;
    for (QAction *item : form.menuBar()->actions())
        titles.append(item->text());
    ASSERT_TRUE(titles.contains(QStringLiteral("&SMS")));
    // Needs the ASSERT above: for a missing title indexOf gives -1, and -1 + 1 would quietly read
    // the first menu.
    EXPECT_EQ(titles.at(titles.indexOf(QStringLiteral("&SMS")) + 1), QStringLiteral("&Tools"));
    struct Case
    {
        const char *Name;
        std::function<void(TFakePhone &)> Set;
        bool Visible;
    };
    const Case cases[] = {
        {"connected", [](TFakePhone &) {}, true},
        {"not connected", [](TFakePhone &p) { p.Connected = false; }, false},
        {"password", [](TFakePhone &p) { p.Password = true; }, true},
        {"locked",
         [](TFakePhone &p) {
             // A password alone leaves the menu visible, as the case before shows; it is the lock
             // that hides it.
             p.Password = true;
             p.Locked = true;
         },
         false},
        {"mobile device", [](TFakePhone &p) { p.WinCE = true; }, false},
    };
    for (const Case &c : cases) {
        // The cases share one phone, so each starts from a connected, unlocked one and sets only
        // its difference. Without the reset, "not connected" would leave the phone disconnected
        // for "password".
        phone.Connected = true;
        phone.Locked = phone.Password = phone.WinCE = false;
        c.Set(phone);
        // The flags are changed directly on the fake phone, so the checks rely on this call to
        // bring the menu rows up to date.
        form.UpdateStatusBar();
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(form.MenuItem("SMSMenu")->isVisible(), c.Visible);
        // Disabled even where the menu shows, because this test sets no message editor for the
        // item to open.
        EXPECT_FALSE(form.MenuItem("SendSMSItem")->isEnabled());
    }
    form.SetPhone(nullptr);
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("SMSMenu")->isVisible());
}

TEST(MessagesMainMenu, SendSmsOpensANewMessageModallyForTheCurrentPhone)
{
    ClearProgramSettings();
    TEventLog log;
    TFakePhone phone(log, QStringLiteral("350000000000002"));
    TFakeShellHost host;
    host.CurrentPhone = &phone;
    host.ShellServices.NewShortMessageEditor = CreateShortMessageEditor;
    // The modality and the phone start at values that the checks below reject, so a callback that
    // never ran cannot pass unnoticed.
    int mode = -1;
    Qt::WindowModality modality = Qt::NonModal;
    IPhone *editorPhone = nullptr;
    // Queued before the run, which blocks in the modal editor; the timer then fires inside the
    // editor's event loop. What the checks need is copied out here, because the editor is gone
    // once the run returns.
    QTimer::singleShot(0, [&] {
        TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
        ASSERT_NE(editor, nullptr);
        mode = editor->GetEditMode();
        modality = editor->windowModality();
        editorPhone = editor->Phone();
        // Ends the modal loop, without which send.Run below would not return.
        editor->close();
    });
    const TSectionRegistration section = MessagesSection();
    const TSectionMenuRow &send = RowNamed(section, "SendSMSItem");
    ASSERT_TRUE(send.Run);
    send.Run(host);
    EXPECT_EQ(mode, int(TShortMessageEditForm::NewMode));
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(editorPhone, &phone);
    // The run frees it.
    EXPECT_EQ(TShortMessageEditForm::Instance(), nullptr);
    ClearProgramSettings();
}
