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
#include "support/shell/MainMenuChecks.h"
#include "support/shell/ShellFakes.h"
#include "windows/phonebook/Phonebook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class PhonebookMainMenuTest : public ::testing::Test
{
protected:
    // The section is registered before a test creates its TMainForm, because the form builds the
    // Phonebook rows from the registration. Registering it anew for each test also replaces what
    // an earlier one left.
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
    // A null string tells Qt that this translator has no answer, and the source text is used.
    // Captions looked up under another context than TMainForm therefore stay English, which is
    // what the translation test relies on.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArrayView(context) != "TMainForm")
            return {};
        if (QByteArrayView(source) == "Phone&book")
            return QStringLiteral("Telefon&buch");
        if (QByteArrayView(source) == "Read from phone")
            return QStringLiteral("Vom Telefon lesen");
        return {};
    }
    // A QTranslator without a loaded file counts as empty, and Qt sends no language change event
    // when an empty one is installed. Without this override the open form would never be told to
    // fetch its captions again.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST_F(PhonebookMainMenuTest, MenuCaptionsAreTheProgramsOwn)
{
    TMainForm form(shell.Services);
    EXPECT_EQ(MainMenuChecks::Titles(form),
              (QStringList{QStringLiteral("&Phone"), QStringLiteral("Phone&book"), QStringLiteral("&Tools"),
                           QStringLiteral("&Help")}));
    // A fatal failure inside a helper ends only the helper. This wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(MainMenuChecks::ExpectShellCaptions(form));
    const struct
    {
        QAction *item;
        const char *caption;
    } cases[] = {
        {form.MenuItem("PhonebookReadItem"), "Read from phone"},
        {form.MenuItem("PhonebookDeleteSelectedItem"), "&Delete selected contacts"},
        {form.MenuItem("PhonebookImportOutlookAnotherItem"), "MS Outlook C&ustom folder..."},
        {form.MenuItem("PhonebookImportWABFileItem"), "Windows address &book (select file)..."},
        {form.MenuItem("PhonebookSaveVCardItem"), "vCard file(s)..."},
        {form.MenuItem("PhonebookExportDIFItem"), "DIF (Data Interchange Format) file..."},
    };
    for (const auto &c : cases) {
        // A misspelt or missing item must stop the test here, before its text is read through a
        // null pointer.
        ASSERT_NE(c.item, nullptr) << c.caption;
        EXPECT_EQ(c.item->text(), QString::fromUtf8(c.caption));
    }
    // Hidden on a form that was only constructed. The desktop store test finds the same item
    // visible after showing and updating its form.
    EXPECT_FALSE(form.MenuItem("PhonebookExportXMLItem")->isVisible());
    EXPECT_TRUE(form.MenuItem("PhonebookSaveVCardItem")->isVisible());
    // The item's data is the command tag that forwarding hands to the contacts window. The
    // forwarding test sees this 30 arrive in RunCommand.
    EXPECT_EQ(form.MenuItem("PhonebookSaveVCardItem")->data().toInt(), 30);
}

TEST_F(PhonebookMainMenuTest, MenusFollowThePhonesState)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    // "Backup" needs the backup module as well.
    shell.Services.ExecuteBackupWizard = [](TMainForm &, IPhone *) {};
    TMainForm form(shell.Services);
    form.SetPhone(&phone);

    // The helper takes the phone through its states and calls the lambda with the flags expected
    // for each one. Reading and writing have flags of their own, so one may be enabled without the
    // other. It leaves the form without a current phone, which the check after it needs.
    ASSERT_NO_FATAL_FAILURE(MainMenuChecks::ExpectRowsFollowThePhonesState(
        shell, form, phone, [&form](const MainMenuChecks::PhoneState &c) {
            EXPECT_EQ(form.MenuItem("PhonebookMenu")->isEnabled(), c.phonebook);
            EXPECT_EQ(form.MenuItem("PhonebookReadItem")->isEnabled(), c.readAll);
            EXPECT_EQ(form.MenuItem("PhonebookWriteItem")->isEnabled(), c.write);
            EXPECT_FALSE(form.MenuItem("PhonebookDeleteAllItem")->isEnabled()); // no phonebook window
        }));
    // No current phone.
    EXPECT_FALSE(form.MenuItem("PhonebookMenu")->isEnabled());
}

TEST_F(PhonebookMainMenuTest, NoEnabledMenuItemIsWithoutACommand)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    shell.Services.ExecuteBackupWizard = [](TMainForm &, IPhone *) {};
    // The contacts window can add, read, write and save a vCard, and
    // nothing of the address books and the table exports.
    const QSet<int> windowCommands{1, 2, 3, 4, 5, 6, 7, 30};
    // The registered lambda captures this flag by reference, so clearing it later changes the
    // answers of the section already registered, without building the form again.
    bool windowHasCommands = true;
    RegisterSection(ContactsSection([&](int tag) { return windowHasCommands && windowCommands.contains(tag); }));
    // The registration above holds references to locals of this test. The guard is declared after
    // them and so runs before they are destroyed, putting back a registration that does not refer
    // to them.
    const auto unregister = qScopeGuard([] { RegisterSection(ContactsSection()); });
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    form.UpdateStatusBar();

    ASSERT_NO_FATAL_FAILURE(MainMenuChecks::ExpectNoEnabledItemWithoutACommand(form, 50, 20, [&](QAction &item) {
        const int tag = item.data().toInt();
        // Tag 0 marks rows that carry no command, which are left out. An enabled row with a tag
        // must name one of the window's commands.
        if (item.objectName().startsWith(QLatin1String("Phonebook")) && tag != 0) {
            EXPECT_TRUE(windowCommands.contains(tag)) << "forwarded to a command the window lacks";
        }
    }));

    // The vCard export has tag 30, which is in the command set, so it is enabled. The CSV import
    // and the address book export have tags outside it and stay disabled even with a phone
    // present.
    const struct
    {
        const char *name;
        bool enabled;
    } cases[] = {
        {"PhonebookSaveVCardItem", true},      {"PhonebookAddItem", true},  {"PhonebookImportCSVItem", false},
        {"PhonebookExportWABFileItem", false}, {"PhoneRestoreItem", false}, {"AboutItem", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(form.MenuItem(c.name)->isEnabled(), c.enabled) << c.name;

    // Without the contacts window's commands, the vCard export goes too.
    windowHasCommands = false;
    // The enabled states are worked out in UpdateStatusBar, so the cleared flag shows in the menu
    // only after this call.
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("PhonebookSaveVCardItem")->isEnabled());
    EXPECT_FALSE(form.MenuItem("PhonebookAddItem")->isEnabled());
}

TEST_F(PhonebookMainMenuTest, PhonebookItemsForwardToThePhonebookWindow)
{
    // Stands in for the contacts window: it refuses tag 5, the delete-all command, and records the
    // tags it is told to run in order.
    struct Commands : QWidget, IPhonebookCommands
    {
        bool IsCommandEnabled(int tag) const override { return tag != 5; }
        void RunCommand(int tag) override { run.append(tag); }
        QList<int> run;
    } phonebook;
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    bool selectable = true;
    // A null result means that the section's window did not come up, and the click must then be
    // dropped.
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
    // The window can be selected again, so the phone's lack of contacts is the only thing left to
    // stop this read.
    phone.Contacts = false;
    selectable = true;
    form.MenuItem("PhonebookReadItem")->trigger();
    // Of six clicks two get through: adding (1) with a phone set, and saving a vCard (30). The
    // others fall away for want of a phone, because tag 5 is disabled, because no window came up,
    // and because the phone has no contacts.
    EXPECT_EQ(phonebook.run, (QList<int>{1, 30}));

    // With the phonebook window shown, the two delete items follow its buttons.
    phone.Contacts = true;
    auto *shown = new Commands;
    // Once a section form is active, the delete items ask it directly: tag 5 is refused, so
    // delete-all stays disabled while delete-selected is enabled.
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
    // An ordinary file named "plain" makes "plain/contacts" impossible as a folder, which gives
    // the case without a store. The second path does not exist yet either, but lies in a writable
    // folder, and that is enough for the Outlook items.
    WriteFile(plain, "x");
    // The registry key outlives the test body, so it is removed however the test ends.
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
        // Each case gets a new form, created after its folder has been written to the registry, so
        // no state carries over from the case before.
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
    // The form already exists when the translator is installed, so this checks that open menus
    // change their captions, not only that new ones are built in German. The guard takes the
    // translator out again before later tests run.
    QCoreApplication::installTranslator(&german);
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    QApplication::processEvents();
    EXPECT_EQ(form.Menu("PhonebookMenu")->title(), QStringLiteral("Telefon&buch"));
    EXPECT_EQ(form.MenuItem("PhonebookReadItem")->text(), QStringLiteral("Vom Telefon lesen"));
}

class PhonebookSectionTraceTest : public OnePhoneWindowTest
{
};

TEST_F(PhonebookSectionTraceTest, TheTraceTellsWhichViewOfTheContactsShows)
{
    Open({});
    const TSectionRegistration contacts = ContactsSection();
    // An unset function would throw when called in the loop, so its presence is asserted first.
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
        // The target is made from the tree node and its phone, as a selection in the tree would
        // give it, and the trace text has to tell the three nodes apart.
        const TSectionTarget target = MakeSectionTarget(form->PhoneTree->Nodes(), phones.phone_.get(), c.node);
        EXPECT_EQ(contacts.TraceView(target), QString::fromLatin1(c.trace));
    }
}
