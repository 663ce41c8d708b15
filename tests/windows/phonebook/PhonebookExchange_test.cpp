// The phonebook window's exchange with the desktop's contact store, over a
// store in a temporary folder: what each command needs of the store, the
// boxes of its outcomes and the grid after an import.

#include "OnePhoneWindow.h"

#include "contacts/exchange/DesktopContactExchange.h"
#include "platform/DesktopContacts.h"
#include "shell/DesktopFolderChooser.h"
#include "support/widgets/FormControl.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/commands/PhonebookExchange.h"
#include "windows/phonebook/grid/PhonebookGrid.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// Runs the exchange commands of a phonebook window against a contact store kept as card files
// under a temporary folder. The fixture points the store's registry value at that folder before a
// test opens its window, and answers file dialogs itself. A test then lays out cards, opens the
// window with its contacts, runs a command and compares the collected boxes, the grid rows and the
// files left on disk. Boxes pile up across commands, so a test that runs several clears them in
// between.
const QString DesktopStoreKey = QStringLiteral("Software\\Zandrel\\Desktop");

// Builds the smallest card the tests need. N takes the last name first and FN the first name
// first: Card("Carl", "Cook", "+333") gives "N:Cook;Carl;;;" and "FN:Carl Cook". The values go in
// unescaped, so they must hold no semicolon, comma, backslash or line break.
QByteArray Card(const char *first, const char *last, const char *mobile)
{
    return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + last + ";" + first + ";;;\r\nFN:" + first + " " + last
           + "\r\nTEL;TYPE=CELL:" + mobile + "\r\nEND:VCARD\r\n";
}

} // namespace

class PhonebookExchangeTest : public OnePhoneWindowTest
{
protected:
    void SetUp() override
    {
        OnePhoneWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        SetStoreRoot(Root());
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            dialogs << dialog;
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        };
    }

    // Undoes the process-wide chooser and the registry key, which would otherwise outlive the test
    // and leave the next one with a root in a deleted folder.
    void TearDown() override
    {
        SetDesktopFolderChooser(nullptr);
        Zandrel::Registry registry;
        registry.DeleteKey(DesktopStoreKey);
        OnePhoneWindowTest::TearDown();
    }

    // Can be called again in the middle of a test to move the store: the later value replaces the
    // one from SetUp.
    static void SetStoreRoot(const QString &root)
    {
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(DesktopStoreKey, true));
        registry.WriteString(QStringLiteral("ContactsFolder"), root);
    }

    QString Root() const { return dir.filePath(QStringLiteral("contacts")); }
    QString DefaultFolder() const { return Root() + QStringLiteral("/default"); }

    // Makes the default folder itself, since SetUp only names the root and creates nothing under
    // it.
    void PutCards()
    {
        ASSERT_TRUE(QDir().mkpath(DefaultFolder()));
        WriteFile(DefaultFolder() + QStringLiteral("/c1.vcf"), Card("Carl", "Cook", "+333"));
        WriteFile(DefaultFolder() + QStringLiteral("/c2.vcf"), Card("Dora", "Dean", "+444"));
    }

    // Needs an open window. It returns the window's own exchange object, with the version probe
    // replaced by a fixed answer, so the result does not depend on what the machine has installed.
    TPhonebookExchange &Exchange(int version)
    {
        TPhonebookExchange &exchange = window->Exports().Exchange();
        exchange.OutlookVersion = [version] { return version; };
        return exchange;
    }

    // Counts the cards directly in the default folder, not those of other folders. A folder that
    // was never made counts as 0.
    int CardCount() const { return int(QDir(DefaultFolder()).entryList({QStringLiteral("*.vcf")}).size()); }

    QTemporaryDir dir;
    // The path the file dialog answers with; empty stands for a cancelled dialog.
    QString chosen;
    QList<TFileDialogSetup> dialogs;
};

TEST_F(PhonebookExchangeTest, VersionEightLeavesOutTheFolderPickAndTheSelection)
{
    PutCards();
    Open({{.First = "Ann", .Fields = {{FieldKind::Mobile, 0, "+111"}}}});
    TPhonebookExchange &exchange = Exchange(8);

    exchange.ImportOutlook(exSelection);
    exchange.ImportOutlook(exPickedFolder);
    EXPECT_TRUE(boxes.isEmpty());
    // Still Ann alone: both refused commands left the grid as it was, and without a box.
    EXPECT_EQ(window->GridModel()->rowCount(), 1);

    exchange.ImportOutlook(exDefaultFolder);
    EXPECT_EQ(boxes, QStringList{S("2 entries were imported successfully")});
    EXPECT_TRUE(GridTest::ShownFirstNames(*window->GridModel()).contains(S("Carl")));

    boxes.clear();
    exchange.ExportOutlook(exDefaultFolder);
    // An assertion that stops the test, because the next line reads boxes[0].
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(S(" entries were exported successfully"))) << boxes[0].toStdString();
    // The two cards that were imported keep their files and Ann gets a new one: 2 + 1 = 3.
    EXPECT_EQ(CardCount(), 3);
    EXPECT_TRUE(window->isEnabled());
}

// A card file of the folder that gave no card is told after the count.
TEST_F(PhonebookExchangeTest, AnImportTellsACardFileThatGaveNoCard)
{
    PutCards();
    // An empty file with a card's extension: it is found in the folder but adds nothing to the
    // count of 2.
    WriteFile(DefaultFolder() + QStringLiteral("/cut-off.vcf"), QByteArray());
    Open({{.First = "Ann", .Fields = {{FieldKind::Mobile, 0, "+111"}}}});

    Exchange(12).ImportOutlook(exDefaultFolder);
    EXPECT_EQ(boxes, QStringList{S("2 entries were imported successfully\nNo vCard was found in ")
                                 + QDir::toNativeSeparators(DefaultFolder() + QStringLiteral("/cut-off.vcf"))});
}

// Two cards of one name, bound to no contact, are no one's to take: the
// contact gets a card of its own, and the box after the count says why.
TEST_F(PhonebookExchangeTest, AnExportTellsWhereNamesakesKeptAContactFromACard)
{
    ASSERT_TRUE(QDir().mkpath(DefaultFolder()));
    WriteFile(DefaultFolder() + QStringLiteral("/j1.vcf"), Card("Jean", "Dupont", "+331"));
    WriteFile(DefaultFolder() + QStringLiteral("/j2.vcf"), Card("Jean", "Dupont", "+332"));
    // The number differs from both cards, so neither matches the contact better than the other.
    Open({{.First = "Jean", .Last = "Dupont", .Fields = {{FieldKind::Mobile, 0, "+339"}}}});

    Exchange(12).ExportOutlook(exDefaultFolder);
    EXPECT_EQ(boxes, QStringList{S("1 entries were exported successfully\nMore than one card or contact is named "
                                   "Jean Dupont: the contact was written to a card of its own")});
    EXPECT_EQ(CardCount(), 3);
    // Compared byte for byte: the export must not even rewrite the namesakes' files.
    EXPECT_EQ(ReadFile(DefaultFolder() + QStringLiteral("/j1.vcf")), Card("Jean", "Dupont", "+331"));
    EXPECT_EQ(ReadFile(DefaultFolder() + QStringLiteral("/j2.vcf")), Card("Jean", "Dupont", "+332"));
}

// An export after an export, nothing changed on either side: no card is
// written, and the box says that nothing needed it rather than "0 entries
// were exported successfully".
TEST_F(PhonebookExchangeTest, AnExportWithNothingToWriteSaysSo)
{
    // No folder is made beforehand; the first export has to create it to leave its two cards.
    Open({{.First = "Ann", .Last = "Lee", .Fields = {{FieldKind::Mobile, 0, "+111"}}},
          {.First = "Bob", .Last = "Ray", .Fields = {{FieldKind::Mobile, 0, "+222"}}}});
    Exchange(12).ExportOutlook(exDefaultFolder);
    EXPECT_EQ(boxes, QStringList{S("2 entries were exported successfully")});
    boxes.clear();
    Exchange(12).ExportOutlook(exDefaultFolder);
    EXPECT_EQ(boxes, QStringList{S("Nothing needed exporting: no contact changed here since the last exchange")});
    EXPECT_EQ(CardCount(), 2);
}

TEST_F(PhonebookExchangeTest, TheItemsFollowWhatTheDesktopServes)
{
    Open({{.First = "Ann"}});
    TDesktopExchangeAvailability availability;
    // Version 8 enables only the default-folder import of the three, matching what the exchange
    // itself carries out at that version. The address-book items follow their own flag.
    availability.OutlookVersion = 8;
    availability.AddressBook = true;
    window->ApplyExchangeAvailability(availability);
    const TActionTable &actions = window->Actions();
    EXPECT_TRUE(actions.Action("ImportOutlookDefaultItem")->isEnabled());
    EXPECT_FALSE(actions.Action("ImportOutlookSelectedItem")->isEnabled());
    EXPECT_FALSE(actions.Action("ImportOutlookAnotherItem")->isEnabled());
    EXPECT_TRUE(actions.Action("ImportWABItem")->isEnabled());
    EXPECT_TRUE(actions.Action("ExportWABFileItem")->isEnabled());
    EXPECT_FALSE(actions.Action("ImportLotusItem")->isEnabled());
    EXPECT_FALSE(actions.Action("ExportLotusItem")->isVisible());

    // The store over the temporary root is usable: 12, like the desktop's.
    const TDesktopExchangeAvailability probed = TDesktopExchangeAvailability::Probe();
    EXPECT_EQ(probed.OutlookVersion, 12);
    EXPECT_TRUE(probed.AddressBook);
}

TEST_F(PhonebookExchangeTest, NoFolderAndNoStoreHaveTheirBoxes)
{
    Open({{.First = "Ann"}});
    // No chooser: no folder is picked.
    Exchange(12).ImportOutlook(exPickedFolder);
    EXPECT_EQ(boxes, QStringList{S("Import error: Contacts folder has not been selected")});

    boxes.clear();
    Exchange(12).ExportOutlook(exPickedFolder);
    EXPECT_EQ(boxes, QStringList{S("Export error: folder has not been selected")});

    // A root under a plain file cannot be made: the address book does not
    // open.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    WriteFile(plain, "x");
    // Changed after the window was opened, so the import must look up the root when it runs.
    SetStoreRoot(plain + QStringLiteral("/contacts"));
    boxes.clear();
    Exchange(12).ImportWAB(false);
    EXPECT_EQ(boxes, QStringList{S("Error importing entries: ")});
}

TEST_F(PhonebookExchangeTest, AddressBookFileRoundTrip)
{
    Open({{.First = "Ann", .Last = "Lee", .Fields = {{FieldKind::Mobile, 0, "+111"}}}});
    // An address-book file is one that exists.
    chosen = dir.filePath(QStringLiteral("book.vcf"));
    // The book starts with Carl only. The export adds Ann beside him and counts 1; the import then
    // reads both back and counts 2.
    WriteFile(chosen, Card("Carl", "Cook", "+333"));
    Exchange(12).ExportWAB(true);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Title, S("Save address book"));
    EXPECT_EQ(dialogs[0].Filter, S("vCard files (*.vcf)|*.vcf"));
    // The export merges into the book it finds: no question of replacing it.
    EXPECT_FALSE(dialogs[0].OverwritePrompt);
    EXPECT_EQ(boxes, QStringList{S("1 entries were exported successfully")});
    EXPECT_TRUE(ReadFile(chosen).contains("+111"));

    boxes.clear();
    Exchange(12).ImportWAB(true);
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[1].Title, S("Open Address Book"));
    EXPECT_EQ(boxes, QStringList{S("2 entries were imported successfully")});
    EXPECT_TRUE(GridTest::ShownFirstNames(*window->GridModel()).contains(S("Carl")));
}

TEST_F(PhonebookExchangeTest, NoRowsExportNothing)
{
    Open({});
    Exchange(12).ExportWAB(false);
    Exchange(12).ExportOutlook(exDefaultFolder);
    EXPECT_TRUE(boxes.isEmpty());
    // No empty card is left behind either.
    EXPECT_EQ(CardCount(), 0);
}

TEST_F(PhonebookExchangeTest, CancelledDialogsDoNothing)
{
    Open({{.First = "Ann"}});
    Exchange(12).ExportWAB(true);
    Exchange(12).ImportWAB(true);
    // Both commands did ask, so the silence comes from the empty answer and not from a command
    // that never ran.
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(PhonebookExchangeTest, CustomFolderComesFromTheShellsChooser)
{
    // A sibling of the default folder, so Wendy can reach the grid only through the folder picked.
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("/work")));
    WriteFile(Root() + QStringLiteral("/work/w.vcf"), Card("Wendy", "Wall", "+555"));
    TDesktopFolderChooser chooser;
    // Takes the place of showing the dialog: it selects the row as a user would and accepts. If
    // "work" is not listed the selection stays as it was, and the checks on the count and on Wendy
    // fail.
    chooser.RunFolderDialog = [](TDesktopFolderDlg &dialog) {
        QListWidget *folders = FormControl<QListWidget>(dialog, "FolderList");
        const QList<QListWidgetItem *> work = folders->findItems(QStringLiteral("work"), Qt::MatchExactly);
        if (!work.isEmpty())
            folders->setCurrentItem(work.first());
        return int(QDialog::Accepted);
    };
    // Registered by address, so the handler assigned further down takes effect without registering
    // again.
    SetDesktopFolderChooser(&chooser);
    Open({{.First = "Ann"}});

    Exchange(12).ImportOutlook(exPickedFolder);
    EXPECT_EQ(boxes, QStringList{S("1 entries were imported successfully")});
    EXPECT_TRUE(GridTest::ShownFirstNames(*window->GridModel()).contains(S("Wendy")));

    // Cancelled: nothing chosen.
    chooser.RunFolderDialog = [](TDesktopFolderDlg &) { return int(QDialog::Rejected); };
    boxes.clear();
    // Cancelling ends in the same box as having no chooser at all.
    Exchange(12).ImportOutlook(exPickedFolder);
    EXPECT_EQ(boxes, QStringList{S("Import error: Contacts folder has not been selected")});
}
