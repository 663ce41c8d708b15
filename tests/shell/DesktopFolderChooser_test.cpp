// The shell's answers to the desktop contact store: a folder from its list,
// the cards chosen in its default folder, and nothing on Cancel.

#include "shell/DesktopFolderChooser.h"

#include "platform/Registry.h"
#include "support/widgets/FormControl.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Settings key under which SetUp writes the root of the contact store and which TearDown deletes
// whole.
const QString ChooserStoreKey = QStringLiteral("Software\\Zandrel\\Desktop");

// Gives each test a contact store in a temporary folder and a chooser whose file dialog is
// answered by the test. A test sets the answer first, calls the chooser, then looks at the
// recorded dialogs.
class DesktopFolderChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Zandrel::Registry registry;
        ASSERT_TRUE(registry.OpenKey(ChooserStoreKey, true));
        // Points the store at the temporary folder, so the chooser works on the test's cards and
        // not on those of the user.
        registry.WriteString(QStringLiteral("ContactsFolder"), Root());
        // Creates the root as well, since mkpath makes all missing parents.
        ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("/default")));
        // Records how the dialog was set up and returns the current answer. It reads the member at
        // call time, so a test may set the answer after SetUp; an empty list plays Cancel.
        chooser.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            dialogs << dialog;
            return answer;
        };
    }
    void TearDown() override
    {
        // Left in place, the key would lead later tests to a folder that is removed with the
        // fixture.
        Zandrel::Registry registry;
        registry.DeleteKey(ChooserStoreKey);
    }

    QString Root() const { return dir.filePath(QStringLiteral("contacts")); }

    QTemporaryDir dir;
    TDesktopFolderChooser chooser;
    QStringList answer;
    QList<TFileDialogSetup> dialogs;
};

TEST_F(DesktopFolderChooserTest, ChooseFolderGivesTheSelectedFolderOrNone)
{
    const QStringList folders = {S("default"), S("work")};
    struct Row
    {
        int Row;
        int Result;
        const char *Expected;
    };
    // Row 1 accepted gives "work", but the same row rejected gives nothing, so the dialog's result
    // counts before the selection. Row -1 is accepting with nothing selected, which chooses
    // nothing either.
    const Row rows[] = {{1, QDialog::Accepted, "work"}, {0, QDialog::Accepted, "default"},
                        {1, QDialog::Rejected, ""}, {-1, QDialog::Accepted, ""}};
    for (const Row &row : rows) {
        QStringList shown;
        // Takes the place of running the dialog: it reads the filled list, selects a row and
        // returns the result the user would have caused.
        chooser.RunFolderDialog = [&](TDesktopFolderDlg &dialog) {
            for (int i = 0; i < FormControl<QListWidget>(dialog, "FolderList")->count(); ++i)
                shown << FormControl<QListWidget>(dialog, "FolderList")->item(i)->text();
            EXPECT_FALSE(FormControl<QListWidget>(dialog, "FolderList")->accessibleName().isEmpty());
            FormControl<QListWidget>(dialog, "FolderList")->setCurrentRow(row.Row);
            if (row.Row < 0)
                FormControl<QListWidget>(dialog, "FolderList")->clearSelection();
            return row.Result;
        };
        EXPECT_EQ(chooser.ChooseFolder(folders), S(row.Expected)) << row.Row << " " << row.Result;
        // The list offers all the folders in the order given, whatever is chosen.
        EXPECT_EQ(shown, folders);
    }
}

TEST_F(DesktopFolderChooserTest, SelectionTakesCardsOfTheDefaultFolder)
{
    const QString first = Root() + QStringLiteral("/default/a.vcf");
    const QString second = Root() + QStringLiteral("/default/b.vcf");
    WriteFile(first, "BEGIN:VCARD\r\nEND:VCARD\r\n");
    WriteFile(second, "BEGIN:VCARD\r\nEND:VCARD\r\n");
    // The dialog answers with full paths; the chooser must split them into the folder's name,
    // "default", and the bare file names, in the same order.
    answer = {first, second};
    QString folder;
    QStringList names;
    ASSERT_TRUE(chooser.Selection(folder, names));
    EXPECT_EQ(folder, S("default"));
    EXPECT_EQ(names, (QStringList{S("a.vcf"), S("b.vcf")}));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].MultiSelect);
    // Both paths are cleaned first, so that a doubled or trailing slash makes no difference.
    EXPECT_EQ(QDir::cleanPath(dialogs[0].InitialDir), QDir::cleanPath(Root() + QStringLiteral("/default")));
    EXPECT_EQ(dialogs[0].Filter, S("vCard files (*.vcf)|*.vcf"));
}

TEST_F(DesktopFolderChooserTest, CancelOrFilesOutsideTheStoreChooseNothing)
{
    QString folder;
    QStringList names;
    answer.clear();
    EXPECT_FALSE(chooser.Selection(folder, names));

    // The card exists but lies beside the "contacts" root, not below it, so its place is the
    // reason it is not taken.
    const QString outside = dir.filePath(QStringLiteral("elsewhere.vcf"));
    WriteFile(outside, "BEGIN:VCARD\r\nEND:VCARD\r\n");
    answer = {outside};
    EXPECT_FALSE(chooser.Selection(folder, names));
}

} // namespace
