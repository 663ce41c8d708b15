// The contacts section's rows of the main menu, as the main window builds
// them from the section's registration: their captions, places and tags,
// their rules while the contacts window shows and while it does not, and
// their forwarding to the window.

#include "windows/phonebook/PhonebookMainMenu.h"

#include "OnePhoneWindow.h"
#include "platform/Registry.h"
#include "shell/Main.h"
#include "shell/SectionSwitch.h"
#include "support/TestFiles.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/Phonebook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

QStringList MainMenuTitles(TMainForm &form)
{
    QStringList titles;
    for (QAction *item : form.menuBar()->actions())
        titles.append(item->text());
    return titles;
}

// Every item of the main menu, submenus walked into.
QList<QAction *> AllMainMenuItems(const QList<QAction *> &items)
{
    QList<QAction *> all;
    for (QAction *item : items) {
        if (item->isSeparator())
            continue;
        if (QMenu *menu = item->menu())
            all += AllMainMenuItems(menu->actions());
        else
            all.append(item);
    }
    return all;
}

class PhonebookMainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        RegisterSection(ContactsSection());
    }
    TFakeShell shell;
};

// The main menu's captions in another language, as a language file gives
// them: only in the main menu's context.
class TMainMenuGerman : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArrayView(context) != "TMainForm")
            return {};
        if (QByteArrayView(source) == "&Phonebook")
            return QStringLiteral("&Telefonbuch");
        if (QByteArrayView(source) == "Read from phone")
            return QStringLiteral("Vom Telefon lesen");
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

TEST_F(PhonebookMainMenuTest, MenuCaptionsAreTheProgramsOwn)
{
    TMainForm form(shell.Services);
    EXPECT_EQ(MainMenuTitles(form),
              (QStringList{QStringLiteral("Phone"), QStringLiteral("&Phonebook"), QStringLiteral("&Calendar"),
                           QStringLiteral("&SMS"), QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    const struct
    {
        QAction *item;
        const char *caption;
    } cases[] = {
        {form.MenuItem("MiFolders"), "Paths "},
        {form.MenuItem("MiFolderWork"), "Make \"Work directory\""},
        {form.MenuItem("PhoneAccessMenu"), "Phone access"},
        {form.MenuItem("PhoneSetPasswordItem"), "Set password..."},
        {form.MenuItem("PhoneAccessLockItem"), "Lock"},
        {form.MenuItem("PhoneReadDataItem"), "Read all data..."},
        {form.MenuItem("PhoneAntivirusItem"), "Check phone data with Antivirus..."},
        {form.MenuItem("PhoneBackupItem"), "&Backup all data..."},
        {form.MenuItem("PhoneRestoreItem"), "&Restore all data..."},
        {form.MenuItem("PhoneRemoveItem"), "Remove phone..."},
        {form.MenuItem("MiPhoneLoad"), "Load phone ..."},
        {form.MenuItem("ExitItem"), "Exit"},
        {form.MenuItem("PhonebookReadItem"), "Read from phone"},
        {form.MenuItem("PhonebookDeleteSelectedItem"), "&Delete selected contacts"},
        {form.MenuItem("PhonebookImportOutlookAnotherItem"), "MS Outlook C&ustom folder..."},
        {form.MenuItem("PhonebookImportWABFileItem"), "Windows address &book (select file)..."},
        {form.MenuItem("PhonebookSaveVCardItem"), "vCard file(s)..."},
        {form.MenuItem("PhonebookExportDIFItem"), "DIF (Data Interchange Format) file..."},
        {form.MenuItem("CalendarAddItem"), "Add Event"},
        {form.MenuItem("CalendarAddAllDayEventItem"), "All Day Event"},
        {form.MenuItem("CalendarFindItem"), "Find ..."},
        {form.MenuItem("SendSMSItem"), "Send SMS..."},
        {form.MenuItem("OptionsItem"), "&Options..."},
        {form.MenuItem("DownloadLanguagesItem"), "Download additional languages..."},
        {form.MenuItem("HelpWebItem"), "&Kestar Software on the web"},
        {form.MenuItem("ItemTipOfDay"), "Tip of the day ..."},
        {form.MenuItem("AboutItem"), "&About"},
    };
    for (const auto &c : cases) {
        ASSERT_NE(c.item, nullptr) << c.caption;
        EXPECT_EQ(c.item->text(), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(form.MenuItem("OptionsItem")->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(form.MenuItem("HelpContentsItem")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_FALSE(form.MenuItem("ContactSupportItem")->isVisible());
    EXPECT_FALSE(form.MenuItem("PhonebookExportXMLItem")->isVisible());
    EXPECT_TRUE(form.MenuItem("PhonebookSaveVCardItem")->isVisible());
    EXPECT_EQ(form.MenuItem("PhonebookSaveVCardItem")->data().toInt(), 30);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zandrel II for Symbian OS phones"));
    EXPECT_EQ(form.NoSectionPanel->text(), QStringLiteral("No active section selected."));
}

TEST_F(PhonebookMainMenuTest, MenusFollowThePhonesState)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    // "Backup" needs the backup module as well.
    shell.Services.ExecuteBackupWizard = [](TMainForm &, IPhone *) {};
    TMainForm form(shell.Services);
    form.SetPhone(&phone);

    struct Case
    {
        const char *name;
        std::function<void(TFakePhone &)> set;
        bool readAll, backup, phonebook, write, calendar, sms, setPassword, changePassword, lock;
    };
    const Case cases[] = {
        {"connected", [](TFakePhone &) {}, true, true, true, false, true, true, true, false, false},
        {"contacts changed", [](TFakePhone &p) { p.Modified = true; }, true, true, true, true, true, true, true, false,
         false},
        {"not connected", [](TFakePhone &p) { p.Connected = false; }, false, true, true, false, true, false, true,
         false, false},
        {"password", [](TFakePhone &p) { p.Password = true; }, true, true, true, false, true, true, false, true, true},
        {"locked",
         [](TFakePhone &p) {
             p.Password = true;
             p.Locked = true;
             p.Modified = true;
         },
         false, false, false, false, false, false, false, true, false},
        {"mobile device", [](TFakePhone &p) { p.WinCE = true; }, true, true, true, false, false, false, true, false,
         false},
    };
    for (const Case &c : cases) {
        phone.Connected = true;
        phone.Locked = phone.Password = phone.Modified = phone.WinCE = false;
        c.set(phone);
        form.UpdateStatusBar();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(form.MenuItem("PhoneReadDataItem")->isEnabled(), c.readAll);
        EXPECT_EQ(form.MenuItem("PhoneBackupItem")->isEnabled(), c.backup);
        // No restore exists yet: the item has nothing to run.
        EXPECT_FALSE(form.MenuItem("PhoneRestoreItem")->isEnabled());
        EXPECT_EQ(form.MenuItem("PhoneRemoveItem")->isEnabled(), c.backup);
        EXPECT_EQ(form.MenuItem("PhonebookMenu")->isEnabled(), c.phonebook);
        EXPECT_EQ(form.MenuItem("PhonebookReadItem")->isEnabled(), c.readAll);
        EXPECT_EQ(form.MenuItem("PhonebookWriteItem")->isEnabled(), c.write);
        EXPECT_EQ(form.MenuItem("CalendarMenu")->isEnabled(), c.calendar);
        EXPECT_EQ(form.MenuItem("SMSMenu")->isVisible(), c.sms);
        EXPECT_EQ(form.MenuItem("PhoneSetPasswordItem")->isEnabled(), c.setPassword);
        EXPECT_EQ(form.MenuItem("PhoneChangePasswordItem")->isEnabled(), c.changePassword);
        EXPECT_EQ(form.MenuItem("PhoneRemovePasswordItem")->isEnabled(), c.changePassword);
        EXPECT_EQ(form.MenuItem("PhoneAccessLockItem")->isEnabled(), c.lock);
        EXPECT_FALSE(form.MenuItem("PhonebookDeleteAllItem")->isEnabled()); // no phonebook window
    }

    // "Remove phone..." shows only for the default phones folder.
    shell.Phones.External = true;
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("PhoneRemoveItem")->isVisible());

    form.SetPhone(nullptr);
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("PhoneAccessMenu")->isEnabled());
    EXPECT_FALSE(form.MenuItem("PhonebookMenu")->isEnabled());
    EXPECT_FALSE(form.MenuItem("PhoneReadDataItem")->isEnabled());
    EXPECT_FALSE(form.MenuItem("SMSMenu")->isVisible());
}

TEST_F(PhonebookMainMenuTest, NoEnabledMenuItemIsWithoutACommand)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    shell.Services.ExecuteBackupWizard = [](TMainForm &, IPhone *) {};
    // The contacts window can add, read, write and save a vCard, and
    // nothing of the address books and the table exports.
    const QSet<int> windowCommands{1, 2, 3, 4, 5, 6, 7, 30};
    bool windowHasCommands = true;
    RegisterSection(ContactsSection([&](int tag) { return windowHasCommands && windowCommands.contains(tag); }));
    const auto unregister = qScopeGuard([] { RegisterSection(ContactsSection()); });
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    form.UpdateStatusBar();

    const QList<QAction *> items = AllMainMenuItems(form.menuBar()->actions());
    ASSERT_GT(items.size(), 50);
    int enabled = 0;
    for (QAction *item : items) {
        SCOPED_TRACE(item->objectName().toStdString());
        if (!item->isEnabled())
            continue;
        ++enabled;
        EXPECT_TRUE(form.MenuItemHasCommand(item)) << "enabled, and does nothing";
        const int tag = item->data().toInt();
        if (item->objectName().startsWith(QLatin1String("Phonebook")) && tag != 0) {
            EXPECT_TRUE(windowCommands.contains(tag)) << "forwarded to a command the window lacks";
        }
    }
    EXPECT_GT(enabled, 20);

    const struct
    {
        const char *name;
        bool enabled;
    } cases[] = {
        {"PhonebookSaveVCardItem", true},      {"PhonebookAddItem", true},  {"PhonebookImportCSVItem", false},
        {"PhonebookExportWABFileItem", false}, {"PhoneRestoreItem", false}, {"CalendarReadItem", false},
        {"CalendarFindItem", false},           {"AboutItem", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(form.MenuItem(c.name)->isEnabled(), c.enabled) << c.name;

    // Without the contacts window's commands, the vCard export goes too.
    windowHasCommands = false;
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("PhonebookSaveVCardItem")->isEnabled());
    EXPECT_FALSE(form.MenuItem("PhonebookAddItem")->isEnabled());
}

TEST_F(PhonebookMainMenuTest, PhonebookItemsForwardToThePhonebookWindow)
{
    struct Commands : QWidget, IPhonebookCommands
    {
        bool IsCommandEnabled(int tag) const override { return tag != 5; }
        void RunCommand(int tag) override { run.append(tag); }
        QList<int> run;
    } phonebook;
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    bool selectable = true;
    shell.Services.SelectSection = [&](TMainForm &, int key) -> QWidget * {
        return selectable && key == nkPhonebook ? &phonebook : nullptr;
    };
    TMainForm form(shell.Services);

    form.MenuItem("PhonebookAddItem")->trigger(); // no current phone
    form.SetPhone(&phone);
    form.MenuItem("PhonebookAddItem")->trigger();
    form.MenuItem("PhonebookDeleteAllItem")->trigger(); // its button is disabled
    form.MenuItem("PhonebookSaveVCardItem")->trigger();
    selectable = false;
    form.MenuItem("PhonebookReadItem")->trigger(); // the phonebook window did not come up
    phone.Contacts = false;
    selectable = true;
    form.MenuItem("PhonebookReadItem")->trigger();
    EXPECT_EQ(phonebook.run, (QList<int>{1, 30}));

    // With the phonebook window shown, the two delete items follow its buttons.
    phone.Contacts = true;
    auto *shown = new Commands;
    form.SetActiveSectionForm(shown);
    form.UpdateStatusBar();
    EXPECT_TRUE(form.MenuItem("PhonebookDeleteSelectedItem")->isEnabled());
    EXPECT_FALSE(form.MenuItem("PhonebookDeleteAllItem")->isEnabled());
}

TEST_F(PhonebookMainMenuTest, OutlookItemsFollowTheDesktopStoreAndNotesIsAbsent)
{
    const QString storeKey = QStringLiteral("Software\\Zandrel\\Desktop");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain"));
    WriteFile(plain, "x");
    const auto guard = qScopeGuard([&storeKey] { Zandrel::Registry().DeleteKey(storeKey); });
    struct Case
    {
        QString Root;
        bool Outlook;
    };
    const Case cases[] = {{plain + QStringLiteral("/contacts"), false}, {dir.filePath(QStringLiteral("contacts")), true}};
    for (const Case &c : cases) {
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(storeKey, true));
        registry.WriteString(QStringLiteral("ContactsFolder"), c.Root);
        TMainForm form(shell.Services);
        form.show();
        QApplication::processEvents();
        form.UpdateStatusBar();
        EXPECT_EQ(form.MenuItem("PhonebookImportOutlookSelectedItem")->isEnabled(), c.Outlook);
        EXPECT_EQ(form.MenuItem("PhonebookImportOutlookDefaultItem")->isEnabled(), c.Outlook);
        EXPECT_FALSE(form.MenuItem("PhonebookImportLotusItem")->isEnabled());
        // No report module: the window's own table exports show.
        EXPECT_TRUE(form.MenuItem("PhonebookExportXMLItem")->isVisible());
    }
}

TEST_F(PhonebookMainMenuTest, CaptionsKeepTheMainMenusTranslationContext)
{
    TMainForm form(shell.Services);
    TMainMenuGerman german;
    QCoreApplication::installTranslator(&german);
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    QApplication::processEvents();
    EXPECT_EQ(form.Menu("PhonebookMenu")->title(), QStringLiteral("&Telefonbuch"));
    EXPECT_EQ(form.MenuItem("PhonebookReadItem")->text(), QStringLiteral("Vom Telefon lesen"));
    EXPECT_EQ(form.MenuItem("CalendarReadItem")->text(), QStringLiteral("Vom Telefon lesen"));
}

class PhonebookSectionTraceTest : public OnePhoneWindowTest
{
};

TEST_F(PhonebookSectionTraceTest, TheTraceTellsWhichViewOfTheContactsShows)
{
    Open({});
    const TSectionRegistration contacts = ContactsSection();
    ASSERT_TRUE(contacts.TraceView);
    EXPECT_EQ(contacts.Trace.Create, QStringLiteral("Phonebook - 1"));
    const TPhoneNodes &nodes = phones.phone_->Nodes();
    const struct
    {
        TTreeNode *node;
        const char *trace;
    } cases[] = {
        {nodes.PhonebookNode, "Phonebook - All phonebook"},
        {nodes.AssortedNode, "Phonebook - Assorted"},
        {nodes.ContactsDeletedNode, "Phonebook - Deleted Items"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trace);
        ASSERT_NE(c.node, nullptr);
        const TSectionTarget target = MakeSectionTarget(form->PhoneTree->Nodes(), phones.phone_.get(), c.node);
        EXPECT_EQ(contacts.TraceView(target), QString::fromLatin1(c.trace));
    }
}
