// Loading and saving contact files, caller groups and vCards from the
// contacts window, the file dialogs answered through the shell's hook.

#include "contacts/model/CallerGroups.h"
#include "contacts/files/ContactFiles.h"
#include "contacts/files/ContactVCards.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "GridTestContacts.h"
#include "link/core/Base64.h"
#include "link/core/RecordText.h"
#include "link/store/CacheFile.h"
#include "OnePhoneWindow.h"
#include "shell/FileDialogs.h"
#include "shell/PasswordDlg.h"
#include "shell/PhoneTree.h"
#include "support/widgets/FormControl.h"
#include "support/shell/ModalDialogs.h"
#include "support/TestFiles.h"
#include "windows/phonebook/dialogs/PBLoadFormat.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace GridTest;

// The same number is used in the outside book and in the window's book, so Zoe's membership refers
// to "Friends" on both sides.
constexpr int FileFriendsId = 5;

// Contacts in a file made outside the window, with the group "Friends".
class TOutsideBook
{
public:
    TOutsideBook()
    {
        // The group exists and is attached to the book before the contact is added, so the
        // contact's group number has a list to refer to from the start.
        groups.NewGroup(FileFriendsId, QStringLiteral("Friends"), true);
        book.SetCallerGroups(&groups);
        AddContacts(book, {{.First = "Zoe", .Last = "Quinn", .Groups = {FileFriendsId}}});
    }
    // Written in the form the extension names; `key` locks it.
    void Write(const QString &path, const QByteArray &key = QByteArray())
    {
        // Set on every call, even with an empty key, so a key from an earlier Write does not carry
        // over to the next file.
        book.SetKeyText(key);
        QString error;
        // The suffix is compared in lower case. "pbc" writes groups and contacts, "pb2" the older
        // form, and any other extension the plain contact form.
        const QString ext = QFileInfo(path).suffix().toLower();
        bool saved = false;
        if (ext == QLatin1String("pbc"))
            saved = SaveToFileWithGroups(book, path, &error);
        else if (ext == QLatin1String("pb2"))
            saved = SaveToOldFile(book, path, &error);
        else
            saved = book.SaveToFile(path, &error);
        // A failed assertion leaves only this method; the test that called it runs on and fails at
        // its own checks as well.
        ASSERT_TRUE(saved) << error.toStdString();
    }

    // Declared before the book on purpose: members are destroyed in reverse order, so the list
    // outlives the book that was given its address.
    TSymbianCallerGroupList groups;
    TSymbianPhonebook book;
};

QStringList ActionTexts(const QList<QAction *> &items)
{
    QStringList texts;
    for (const QAction *item : items)
        texts << item->text();
    return texts;
}

// A file that can't be opened and a file without content both give an empty array, so a caller
// that compares contents should first check that it has some.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PhonebookFilesTest : public OnePhoneWindowTest
{
protected:
    void SetUp() override
    {
        OnePhoneWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Takes the place of the real file dialog: it records what the window asked for and hands
        // out the next prepared answer. With no answer left it returns an empty list, as when the
        // user cancels.
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &setup) {
            asked << setup;
            return answers.isEmpty() ? QStringList() : answers.takeFirst();
        };
    }

    void PrepareBook(T7650Phonebook &contacts) override
    {
        // Gives the window's book the same group as the outside book, so loading meets a group it
        // already has.
        contacts.CallerGroupList().NewGroup(FileFriendsId, QStringLiteral("Friends"), true);
    }

    QString Path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    void Trigger(const char *name)
    {
        QAction *action = window->Actions().Action(name);
        ASSERT_NE(action, nullptr) << name;
        // Unlike a menu opened by hand, this reads the item's state as it stands. A test that
        // depends on the state being refreshed has to send the menu's aboutToShow first.
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QApplication::processEvents();
    }

    // The first contact of that first name in the window's contacts.
    TSymbianPhonebookEntry *Find(const char *first) const
    {
        // A null result is a normal answer here: the password test uses it to see that nothing was
        // loaded.
        for (int i = 0; i < book->Count(); ++i)
            if (book->GetEntry(i)->GetFirstName() == QLatin1String(first))
                return book->GetEntry(i);
        return nullptr;
    }

    QStringList GroupMenuTexts() const
    {
        // Reads the menu as it is and does not rebuild it, which is what lets a test notice
        // whether the window did.
        return ActionTexts(window->Actions().Menu("ChangeCallerGroupMenu")->actions());
    }

    QStringList VCardFiles(const QString &path) const
    {
        // Sorted by name so the result can be compared as a whole list. Hidden files are not
        // listed, so a card written under a name that starts with a dot would be missing and fail
        // the comparison on systems where such files are hidden.
        return QDir(path).entryList({QStringLiteral("*.vcf")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir folder;
    // One inner list per dialog, used from the front. Several paths in one inner list are several
    // files picked in a single dialog.
    QList<QStringList> answers;
    QList<TFileDialogSetup> asked;
};

// ---- loading -------------------------------------------------------------------------

TEST_F(PhonebookFilesTest, TheExtensionChoosesTheFormatAndOnlyPbcBringsCallerGroups)
{
    // The ".txt" row holds the same content as the ".spb" row and shows that an unknown extension
    // is read in that form. Only the ".pbc" row expects the group menu to be built again.
    struct Row
    {
        const char *file;
        // Written in this form whatever the name says.
        const char *writtenAs;
        bool groupMenuRebuilt;
    } rows[] = {
        {"family.pbc", "pbc", true},
        {"family.spb", "spb", false},
        {"family.txt", "spb", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        Open({{.First = "Anna", .Last = "Berg"}});
        TOutsideBook outside;
        // Write picks the form from the extension, so the file is first written under a name that
        // matches its content and then renamed to the one the row asks for.
        const QString written = Path("written.") + QString::fromLatin1(row.writtenAs);
        outside.Write(written);
        // QFile::rename refuses to replace an existing file, so the target is removed first.
        QFile::remove(Path(row.file));
        ASSERT_TRUE(QFile::rename(written, Path(row.file)));
        // A group the menu does not show until it is built again.
        book->CallerGroupList().NewGroup(9, QStringLiteral("Quiet"), true);
        asked.clear();
        answers = {{Path(row.file)}};

        Trigger("LoadButton");

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Title, QStringLiteral("Load contacts from file"));
        EXPECT_EQ(asked[0].DefaultExt, QStringLiteral("spb"));
        EXPECT_TRUE(asked[0].MustExist);
        EXPECT_TRUE(asked[0].Filter.startsWith(
            QStringLiteral("All Phonebook files (*.pbc, *.spb, *.pb2)|*.pbc;*.spb;*.pb2|")));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        const TSymbianPhonebookEntry *zoe = Find("Zoe");
        ASSERT_NE(zoe, nullptr);
        // From outside the phone: a change until the next write.
        EXPECT_TRUE(zoe->Changed);
        // The contact must be in the grid as well as in the book, so a load that left the view as
        // it was would fail here.
        EXPECT_GE(window->GridModel()->VisibleRowOfEntry(zoe), 0);
        // "Quiet" was added behind the menu's back. It appears only if the load rebuilt the menu,
        // which makes it a probe for that step.
        EXPECT_EQ(GroupMenuTexts().contains(QStringLiteral("Quiet")), row.groupMenuRebuilt);
        EXPECT_TRUE(window->isEnabled());
        form.reset();
    }
}

TEST_F(PhonebookFilesTest, CancellingTheNamesFormatOfAnOlderFileLoadsNothing)
{
    // Both answers run the same steps, so the accepted row proves that the file itself loads and
    // that the cancel is what stops it in the other.
    struct Row
    {
        bool accept;
        bool loaded;
    } rows[] = {{false, false}, {true, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.accept);
        Open({{.First = "Anna", .Last = "Berg"}});
        TOutsideBook outside;
        outside.Write(Path("old.pb2"));
        answers = {{Path("old.pb2")}};
        QString caption;
        // Registered before the command is triggered, because the trigger does not return until
        // the modal dialog has been closed.
        OnModal([&](QDialog &dialog) {
            auto *format = qobject_cast<TPBLoadFormatForm *>(&dialog);
            ASSERT_NE(format, nullptr);
            caption = FormControl<QGroupBox>(*format, "FormatGroup")->title();
            row.accept ? dialog.accept() : dialog.reject();
        });

        Trigger("LoadContactsItem");

        EXPECT_EQ(caption, Path("old.pb2"));
        // The book starts with Anna alone, so 2 means that Zoe came in and 1 that nothing did.
        EXPECT_EQ(book->Count(), row.loaded ? 2 : 1);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        form.reset();
    }
}

TEST_F(PhonebookFilesTest, ALockedFileAsksForItsPasswordUntilItFitsOrTheUserCancels)
{
    struct Row
    {
        const char *name;
        // Typed into the password dialogs one after another; null cancels.
        std::vector<const char *> typed;
        bool loaded;
    } rows[] = {
        {"right at once", {"right"}, true},
        {"wrong, then right", {"wrong", "right"}, true},
        {"cancelled", {nullptr}, false},
        {"wrong, then cancelled", {"wrong", nullptr}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Open({{.First = "Anna", .Last = "Berg"}});
        TOutsideBook outside;
        // The file is locked with the result of PasswordMD and not with the word itself, so the
        // text typed into the dialog has to go through the same conversion before it can fit.
        outside.Write(Path("locked.spb"), PasswordMD(QStringLiteral("right")).toLatin1());
        answers = {{Path("locked.spb")}};
        QStringList captions;
        size_t next = 0;
        // Held in a std::function because the handler has to name itself when it registers again
        // for the next dialog.
        std::function<void(QDialog &)> answer = [&](QDialog &dialog) {
            auto *password = qobject_cast<TPasswordDlg *>(&dialog);
            ASSERT_NE(password, nullptr);
            captions << dialog.windowTitle();
            const char *text = next < row.typed.size() ? row.typed[next] : nullptr;
            ++next;
            if (!text) {
                dialog.reject();
                return;
            }
            // Registered again before accept, as a wrong password brings up the next dialog within
            // the same command. For "wrong", "right" the counter is 1 after the first dialog, so
            // the handler is armed once more; after the second it is 2 and no further dialog is
            // expected.
            if (next < row.typed.size())
                OnModal(answer);
            FormControl<QLineEdit>(*password, "Password")->setText(QString::fromLatin1(text));
            dialog.accept();
        };
        OnModal(answer);

        Trigger("LoadButton");

        // The number of dialogs must match the typed entries exactly: asking once too seldom or
        // going on after a cancel would both show here.
        EXPECT_EQ(next, row.typed.size());
        // Builds a list with the file's path repeated once per dialog, so each prompt has to name
        // the file it is for.
        EXPECT_EQ(captions, QStringList(qsizetype(row.typed.size()), Path("locked.spb")));
        EXPECT_EQ(Find("Zoe") != nullptr, row.loaded);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
        form.reset();
    }
}

TEST_F(PhonebookFilesTest, ADamagedFileIsReportedWithItsName)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    QFile file(Path("damaged.spb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a contacts file at all");
    file.close();
    answers = {{Path("damaged.spb")}};

    Trigger("LoadButton");

    ASSERT_EQ(boxes.size(), 1);
    // Only the start of the message is compared; the reason after the colon is left open.
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Error loading ") + Path("damaged.spb") + QStringLiteral(" :")))
        << boxes[0].toStdString();
    EXPECT_EQ(book->Count(), 1);
    // The failed load has to leave the window usable, just as a successful one does.
    EXPECT_TRUE(window->isEnabled());
}

// ---- saving --------------------------------------------------------------------------

TEST_F(PhonebookFilesTest, SavingWritesTheFormTheExtensionNamesInAnyCase)
{
    // An upper-case extension chooses the same form as a lower-case one, and a name without an
    // extension is saved as the plain ".spb" form.
    struct Row
    {
        const char *file;
        bool withGroups;
    } rows[] = {{"Book.PBC", true}, {"Book.pbc", true}, {"Book.spb", false}, {"Book", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        Open({{.First = "Anna", .Last = "Berg", .Groups = {FileFriendsId}}, {.First = "Boris", .Last = "Kern"}});
        answers = {{Path(row.file)}};
        asked.clear();

        Trigger("SaveButton");

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Title, QStringLiteral("Save phonebook"));
        EXPECT_TRUE(asked[0].OverwritePrompt);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("2 of 2 phonebook entries were saved")});
        boxes.clear();
        // The file to look for: "Book" becomes "Book.spb", while "Book.PBC" keeps the spelling the
        // user gave.
        const QString saved = QFileInfo(Path(row.file)).suffix().isEmpty() ? Path(row.file) + QStringLiteral(".spb")
                                                                           : Path(row.file);
        if (row.withGroups) {
            // The groups' line first, the contacts after it.
            QByteArrayList lines;
            ASSERT_TRUE(LoadStringListFromCacheFile(saved, QByteArray(), &lines));
            // One line for all the groups and one for each of the two contacts make three.
            ASSERT_EQ(lines.size(), 3);
            QStringList groupNames;
            // The first line is a Base64 text which decodes to a comma-separated list with one
            // record per group.
            for (const QByteArray &record : SplitCommaText(Base64Decode(lines[0]))) {
                TSymbianCallerGroup group;
                group.LoadFromString(record);
                groupNames << group.Name();
            }
            EXPECT_EQ(groupNames, QStringList{QStringLiteral("Friends")});
        } else {
            TSymbianPhonebook readBack;
            ASSERT_TRUE(readBack.LoadFromFile(saved, false, QByteArray()));
            EXPECT_EQ(readBack.Count(), 2);
        }
        // "Book.PBC" and "Book.pbc" are the same file where names ignore case, so a file left
        // behind could stand in for the one the next row should write.
        QFile::remove(saved);
        form.reset();
    }
}

TEST_F(PhonebookFilesTest, ASaveThatCannotBeWrittenIsAnErrorAndLeavesTheOldFile)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    TOutsideBook outside;
    // This file does two jobs: it is the parent in the first impossible path, and its bytes show
    // that the failed saves did not touch it.
    outside.Write(Path("good.spb"));
    const QByteArray good = Bytes(Path("good.spb"));
    // Two empty arrays would compare equal later on, so the test insists on real content first.
    ASSERT_FALSE(good.isEmpty());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.spb")));
    // No folder can be made under a file, nor a file put in a folder's
    // place, whoever runs the test.
    for (const QString &place : {Path("good.spb/contacts.spb"), Path("taken.spb")}) {
        SCOPED_TRACE(place.toStdString());
        boxes.clear();
        answers = {{place}};

        Trigger("SaveAllItem");

        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Error saving ") + place + QStringLiteral(" :")))
            << boxes[0].toStdString();
        // A failed save must not also report a count, which would tell the user that contacts had
        // been stored.
        EXPECT_FALSE(boxes[0].contains(QStringLiteral("entries were saved")));
        EXPECT_EQ(Bytes(Path("good.spb")), good);
        EXPECT_TRUE(window->isEnabled());
    }
}

// ---- caller groups -------------------------------------------------------------------

TEST_F(PhonebookFilesTest, CallerGroupsGoToAFileAndComeBackMerged)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    book->CallerGroupList().NewGroup(6, QStringLiteral("Work"), true);
    // Given without an extension; the message after saving shows that ".scg" was added.
    answers = {{Path("groups")}};

    Trigger("SaveCallerGroupsItem");

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Title, QStringLiteral("Save Caller groups"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Caller groups are saved to ") + Path("groups.scg")});
    boxes.clear();

    // Back into a phone that has lost "Work" and kept "Friends".
    auto &groups = book->CallerGroupList();
    groups.Clear();
    // The menu is rebuilt after the groups are reset, so "Work" is gone from it too. Otherwise its
    // presence at the end would prove nothing about the load.
    groups.NewGroup(FileFriendsId, QStringLiteral("Friends"), true);
    window->RebuildCallerGroupMenu();
    answers = {{Path("groups.scg")}};
    // Sent by hand because the menu is never opened here, and the item's enabled state is settled
    // when the menu is about to show.
    window->Actions().Menu("LoadPopupMenu")->aboutToShow();

    Trigger("LoadCallerGroupsItem");

    EXPECT_EQ(asked.last().Title, QStringLiteral("Load Caller groups from file"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Caller group(s) loaded successfully")});
    // "Friends" is in the file and in the phone yet must be there once; with "Work" added the
    // total is 2, where appending without merging would give 3.
    EXPECT_EQ(groups.Count(), 2);
    EXPECT_GE(groups.IndexOfName(QStringLiteral("Work")), 0);
    EXPECT_TRUE(GroupMenuTexts().contains(QStringLiteral("Work")));
}

TEST_F(PhonebookFilesTest, TheCallerGroupsLoadIsForThePhonebookNodeOnly)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    QAction *item = window->Actions().Action("LoadCallerGroupsItem");
    QMenu *menu = window->Actions().Menu("LoadPopupMenu");
    // Taken as a reference so the phone's own node can be focused below; right after Open the load
    // item is expected to be enabled.
    const TPhoneNodes &nodes = phones.phone_->Nodes();

    menu->aboutToShow();
    EXPECT_TRUE(item->isEnabled());

    ASSERT_TRUE(form->PhoneTree->FocusNode(nodes.PhoneNode));
    // Moving the focus is followed by another aboutToShow, as the item's state is read only after
    // the menu has had a chance to update it.
    menu->aboutToShow();
    EXPECT_FALSE(item->isEnabled());
}

// ---- vCards --------------------------------------------------------------------------

TEST_F(PhonebookFilesTest, SeveralContactsGoToOneVCardFileEach)
{
    // The expected files are listed in name order, as VCardFiles returns them, and not in the
    // order of the contacts. A second "Ann Lee" becomes "Ann Lee[2].vcf" and does not overwrite
    // the first. "../x" is reduced to "x", and "..", from which nothing usable remains, to "_".
    struct Row
    {
        const char *name;
        std::vector<TContact> contacts;
        QStringList files;
        const char *box;
    } rows[] = {
        // Names show last name first.
        {"one without a name",
         {{.First = "Anna", .Last = "Berg"},
          {.First = "Boris", .Last = "Kern"},
          {.Fields = {{FieldKind::Telephone, 0, "+441234"}}}},
         {"Berg Anna.vcf", "Kern Boris.vcf"},
         "2 of 3 phonebook entries were saved\n1 had neither a name nor a company to name a file by."},
        // A contact of a company alone goes by the company, as in the grid.
        {"a company alone",
         {{.First = "Anna", .Last = "Berg"}, {.Fields = {{FieldKind::Telephone, 0, "+4455"}}, .Company = "Acme & Co"}},
         {"Acme & Co.vcf", "Berg Anna.vcf"},
         "2 of 2 phonebook entries were saved"},
        {"the same name twice",
         {{.First = "Ann Lee"}, {.First = "Ann Lee", .Company = "Lee Ltd"}},
         {"Ann Lee.vcf", "Ann Lee[2].vcf"},
         "2 of 2 phonebook entries were saved"},
        {"path characters in the name",
         {{.First = "A/B:C"}, {.First = "Dan", .Last = "<Ray>|"}},
         {"ABC.vcf", "Ray Dan.vcf"},
         "2 of 2 phonebook entries were saved"},
        // Never a hidden file, nor one a folder up.
        {"dots before the name",
         {{.First = ".."}, {.First = "../x"}, {.First = ".hidden"}},
         {"_.vcf", "hidden.vcf", "x.vcf"},
         "3 of 3 phonebook entries were saved"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Open(row.contacts);
        // Several selected contacts lead to a folder dialog and one file each; a single one leads
        // to a dialog for a file name.
        Grid()->selectAll();
        QApplication::processEvents();
        // Makes sure that the unnamed contact is selected too, since the "2 of 3" message depends
        // on it being counted.
        ASSERT_EQ(Grid()->SelectedRowCount(), int(row.contacts.size()));
        // A new folder for each row keeps the cards of earlier rows out of the listing.
        QTemporaryDir cards;
        answers = {{cards.path()}};
        asked.clear();

        Trigger("SaveVCardItem");

        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].Kind, TFileDialogSetup::Folder);
        EXPECT_EQ(asked[0].Title, QStringLiteral("Select directory to save contacts"));
        EXPECT_EQ(VCardFiles(cards.path()), row.files);
        EXPECT_EQ(boxes, QStringList{QString::fromUtf8(row.box)});
        boxes.clear();
        form.reset();
    }
}

TEST_F(PhonebookFilesTest, CardsThatCannotBeWrittenAreToldWithTheReason)
{
    Open({{.First = "Anna", .Last = "Berg"}, {.First = "Boris", .Last = "Kern"}});
    Grid()->selectAll();
    QApplication::processEvents();
    // A file where the folder should be: no card can go into it.
    const QString notAFolder = Path("cards");
    WriteFile(notAFolder, "a file");
    answers = {{notAFolder}};

    Trigger("SaveVCardItem");

    ASSERT_EQ(boxes.size(), 1);
    const QStringList lines = boxes[0].split(QLatin1Char('\n'));
    // The reason is given once for both cards, so two failures still make only two lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("0 of 2 phonebook entries were saved"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2 could not be written: "))) << lines[1].toStdString();
    // The wording of the reason is left open, but it has to name the place that could not be used.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("cards"))) << lines[1].toStdString();
}

TEST_F(PhonebookFilesTest, OneContactGoesToTheFileTheUserNames)
{
    Open({{.First = "Anna", .Last = "Berg"}, {.First = "Boris", .Last = "Kern"}});
    const int row = window->GridModel()->VisibleRowOfEntry(Find("Anna"));
    ASSERT_GE(row, 0);
    // Makes Anna the current row by position, found through her entry, so the test does not depend
    // on how the grid sorts its contacts.
    Grid()->setCurrentIndex(window->GridModel()->index(row, ColumnIndexOfTag(PhonebookColumnTag::Name)));
    QApplication::processEvents();
    answers = {{Path("anna")}};

    Trigger("SaveVCardItem");

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Title, QStringLiteral("Export to vCard file(s)..."));
    EXPECT_EQ(asked[0].Filter, QStringLiteral("vCard file(s) (*.vcf)|*.vcf"));
    // The dialog proposes the name as the grid shows it, last name first and without an extension.
    EXPECT_EQ(QFileInfo(asked[0].FileName).fileName(), QStringLiteral("Berg Anna"));
    EXPECT_TRUE(boxes.isEmpty());
    TSymbianPhonebook readBack;
    // The user typed "anna", so reading "anna.vcf" back shows that the extension was added. The
    // result is the number of cards taken in.
    EXPECT_EQ(ImportVCardFile(Path("anna.vcf"), readBack, 0), 1);
}

TEST_F(PhonebookFilesTest, OneContactOfACompanyAloneIsOfferedTheCompanysName)
{
    Open({{.Fields = {{FieldKind::Telephone, 0, "+4455"}}, .Company = "Acme & Co"}});
    // Row 0 is enough here because the book holds a single contact.
    Grid()->setCurrentIndex(window->GridModel()->index(0, ColumnIndexOfTag(PhonebookColumnTag::Name)));
    QApplication::processEvents();
    answers = {{Path("acme.vcf")}};

    Trigger("SaveVCardItem");

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QFileInfo(asked[0].FileName).fileName(), QStringLiteral("Acme & Co"));
    TSymbianPhonebook readBack;
    // An extension the user did type is kept as it is and not added a second time.
    EXPECT_EQ(ImportVCardFile(Path("acme.vcf"), readBack, 0), 1);
}

// A file saved by a Windows editor (a byte-order mark before its card) is
// imported; one that holds no card is named, not counted as a success.
TEST_F(PhonebookFilesTest, AVCardFileWithAByteOrderMarkIsImportedAndOneWithoutACardIsTold)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    QFile marked(Path("marked.vcf"));
    ASSERT_TRUE(marked.open(QIODevice::WriteOnly));
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows it, and the B and E of "BEGIN" are hex digits.
    marked.write("\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Yan Ode\r\nN:Ode;Yan;;;\r\n"
                 "TEL;TYPE=CELL:+46 70 1\r\nEND:VCARD\r\n");
    marked.close();
    QFile empty(Path("empty.vcf"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("no card here\r\n");
    empty.close();
    // Both files are picked in one dialog, so the one without a card must not keep the other from
    // being imported.
    answers = {{Path("marked.vcf"), Path("empty.vcf")}};

    Trigger("LoadVCardItem");

    ASSERT_NE(Find("Yan"), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("1 entries were imported successfully\nNo vCard was found in ")
                            + QDir::toNativeSeparators(Path("empty.vcf")));
}

// A value no field of the phone holds (a role) is listed in a warning after
// the count, not passed over in silence.
TEST_F(PhonebookFilesTest, AVCardImportListsTheValuesThePhoneCouldNotKeep)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    QFile card(Path("role.vcf"));
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    // In a vCard a comma inside a value is written with a backslash before it. The C++ text
    // doubles that backslash, and the warning has to show the plain "Chair, board".
    card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Yan Ode\r\nN:Ode;Yan;;;\r\nTITLE:Head of Sales\r\n"
               "ROLE:Chair\\, board\r\nEND:VCARD\r\n");
    card.close();
    answers = {{Path("role.vcf")}};

    Trigger("LoadVCardItem");

    ASSERT_NE(Find("Yan"), nullptr);
    // The count is 1, so the title has to have found a field; only the role is listed, under the
    // contact's name as the grid shows it.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("1 entries were imported successfully\n"
                                                "1 values could not be kept on this phone:\nOde Yan - Role: Chair, board")});
}

// Cards of a name the phonebook holds (or that a card before gave) merge
// into that contact: the box counts only the contacts added and names those
// that cards merged into, so its count matches the grid; what no contact
// can hold is told a line a kind.
TEST_F(PhonebookFilesTest, AVCardImportNamesTheContactsCardsMergedInto)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    QFile cards(Path("export.vcf"));
    ASSERT_TRUE(cards.open(QIODevice::WriteOnly));
    // The four cards cover both ways to merge: Bo Ek is new, Anna Berg is in the phonebook
    // already, the first Cy Dahl is new and the second meets the contact that the first one made.
    // Both Dahl cards carry a picture link.
    cards.write("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ek;Bo;;;\r\nTEL;CELL:+46 70 1\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna;;;\r\nTEL;CELL:+46 70 2\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Dahl;Cy;;;\r\nTEL;CELL:+46 70 3\r\n"
                "PHOTO;VALUE=URL:http://photos.example/cy.jpg\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Dahl;Cy;;;\r\nTEL;WORK:+46 8 4\r\n"
                "PHOTO;VALUE=URL:http://photos.example/cy2.jpg\r\nEND:VCARD\r\n");
    cards.close();
    answers = {{Path("export.vcf")}};

    Trigger("LoadVCardItem");

    EXPECT_EQ(boxes, QStringList{QStringLiteral("2 entries were imported successfully\n"
                                                "2 entries were merged into contacts of the same name:\n"
                                                "Berg Anna\nDahl Cy\n"
                                                "Pictures given as links, which are not fetched: 2 cards")});
    // Anna from the start plus the two contacts added give 3 rows; the merged cards add none.
    EXPECT_EQ(window->GridModel()->rowCount(), 3);
}

TEST_F(PhonebookFilesTest, VCardFilesAreImportedIntoTheGroupShown)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    TOutsideBook outside;
    // The outside book already holds Zoe from its constructor, so with Yan the loop writes two
    // cards, card0 and card1.
    AddContacts(outside.book, {{.First = "Yan", .Last = "Ode"}});
    for (int i = 0; i < outside.book.Count(); ++i) {
        const TSymbianPhonebookEntry *entry = outside.book.GetEntry(i);
        ASSERT_TRUE(SaveEntryToVCardFile(*entry, Path("card") + QString::number(i) + QStringLiteral(".vcf")));
    }
    answers = {{Path("card0.vcf"), Path("card1.vcf")}};

    Trigger("LoadVCardItem");

    // One dialog has to cover both files, which is why it must allow more than one to be picked.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].MultiSelect);
    EXPECT_EQ(asked[0].Title, QStringLiteral("Load contact(s) form vCard file(s)"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("2 entries were imported successfully")});
    ASSERT_NE(Find("Zoe"), nullptr);
    ASSERT_NE(Find("Yan"), nullptr);
    EXPECT_GE(window->GridModel()->VisibleRowOfEntry(Find("Yan")), 0);
}
