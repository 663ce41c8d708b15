// The contacts window's small dialogs: the caller group's parameters, the
// note, the contact to update and the address-book choice.

#include "OnePhoneWindow.h"

#include "windows/phonebook/dialogs/CGParams.h"
#include "windows/phonebook/editor/EditNote.h"
#include "windows/phonebook/dialogs/LotusBook.h"
#include "windows/phonebook/dialogs/UpdateSelect.h"
#include "support/widgets/FormControl.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using GridTest::TContact;

// Fixture for the small dialogs. Two caller groups are seeded as the starting data, and the base
// class supplies the main form, the test phone, the list of message box texts and the answer those
// boxes get. Tests that need the main form call Open first. Dialogs are driven through their named
// child controls, so a test sees what the user would see.
class SmallDialogsTest : public OnePhoneWindowTest
{
protected:
    void PrepareBook(T7650Phonebook &book) override
    {
        // "Friends" is the group the tests edit and "Family" is the name a rename can clash with,
        // so the tests depend on both spellings.
        book.CallerGroupList().NewGroup(1, QStringLiteral("Friends"), true);
        book.CallerGroupList().NewGroup(2, QStringLiteral("Family"), true);
    }

    // A caller-group dialog over the test phone, shown (and so filled).
    std::unique_ptr<TCGParamsForm> ShowGroupDialog(const QString &groupName)
    {
        auto dialog = std::make_unique<TCGParamsForm>(*form);
        // Phone and GroupName have to be set before show, because showing is what fills the
        // controls. The dialog gets a plain pointer and the fixture keeps the phone.
        dialog->Phone = phones.phone_.get();
        dialog->GroupName = groupName;
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    // Runs `act` on the modal dialog of that class once it is up.
    template <class TDialog>
    static void WhenModal(std::function<void(TDialog *)> act)
    {
        // The zero timer fires once an event loop runs, which is the modal dialog's own loop, so
        // WhenModal must be called before the call that blocks. The action is captured by copy
        // because this function has returned by then.
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
            // A failed assertion here leaves only the lambda, not the test that called WhenModal.
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
    }
};

TEST_F(SmallDialogsTest, CallerGroupApplyFollowsTheTrimmedNameAgainstTheCurrentOne)
{
    Open({});
    struct Case
    {
        const char *typed;
        bool modified;
        bool applyEnabled;
    };
    // Trimming removes control characters as well as blanks, so "Friends\x01" still equals
    // "Friends". Case counts, so "friends" is a change. Three blanks trim to an empty name, which
    // differs from "Friends" and is therefore modified, but an empty name cannot be applied.
    const Case cases[] = {
        {"Friends ", false, false},  {" Friends\t", false, false}, {"Friends\x01", false, false},
        {"friends", true, true},     {"Mates", true, true},        {"   ", true, false},
    };
    auto dialog = ShowGroupDialog(QStringLiteral("Friends"));
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(FormControl<QComboBox>(*dialog, "RingtoneCombo")->count(), 1); // no file service: the no-change item only
    EXPECT_EQ(FormControl<QComboBox>(*dialog, "RingtoneCombo")->itemText(0),
              QStringLiteral("<Do not change personal ringing tones>"));
    EXPECT_FALSE(FormControl<QPushButton>(*dialog, "ApplyButton")->isEnabled());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        FormControl<QLineEdit>(*dialog, "CGNameEdit")->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog->Modified(), c.modified);
        // The star in the title follows Modified and not the button: for the blank name the title
        // has it while Apply stays disabled.
        EXPECT_EQ(dialog->windowTitle(), c.modified ? QStringLiteral("Caller group parameters (*)")
                                                    : QStringLiteral("Caller group parameters"));
        EXPECT_EQ(FormControl<QPushButton>(*dialog, "ApplyButton")->isEnabled(), c.applyEnabled);
    }
    // Typing alone must not raise a message box; questions and refusals wait for Apply.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SmallDialogsTest, RenamingToAnotherGroupsNameIsRefusedAndKeepsTheDialogOpen)
{
    Open({});
    auto dialog = ShowGroupDialog(QStringLiteral("Friends"));
    FormControl<QLineEdit>(*dialog, "CGNameEdit")->setText(QStringLiteral("Family "));
    // A clash with another group does not disable Apply; it is only found on the click.
    ASSERT_TRUE(FormControl<QPushButton>(*dialog, "ApplyButton")->isEnabled());
    FormControl<QPushButton>(*dialog, "ApplyButton")->click();
    // Comparing the whole list also proves that no rename question followed the refusal.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Caller group \"Family\" already exists. Please consider the "
                                                "different caller group name.")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(FormControl<QLineEdit>(*dialog, "CGNameEdit")->text(), QStringLiteral("Family")); // written back trimmed
}

TEST_F(SmallDialogsTest, ChangesAreConfirmedAndOnlyYesClosesWithOK)
{
    Open({});
    struct Case
    {
        const char *group;
        const char *typed;
        int answer;
        const char *question;
    };
    // An empty group name means creating, any other means renaming. "Colleagues" is asked about
    // again after the first Yes instead of being refused as existing, so accepting the dialog does
    // not itself add the group.
    const Case cases[] = {
        {"", "Colleagues", QMessageBox::Yes, "Create \"Colleagues\" caller group?"},
        {"", "Colleagues", QMessageBox::No, "Create \"Colleagues\" caller group?"},
        {"Friends", "Mates", QMessageBox::Yes, "Rename \"Friends\" caller group to \"Mates\"?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The list collects texts across cases, and the answer must be in place before the click
        // that raises the question.
        boxes.clear();
        boxAnswer = c.answer;
        auto dialog = ShowGroupDialog(QString::fromLatin1(c.group));
        FormControl<QLineEdit>(*dialog, "CGNameEdit")->setText(QString::fromLatin1(c.typed));
        FormControl<QPushButton>(*dialog, "ApplyButton")->click();
        EXPECT_EQ(boxes, QStringList{QString::fromLatin1(c.question)});
        const bool yes = c.answer == QMessageBox::Yes;
        EXPECT_EQ(dialog->isVisible(), !yes);
        // After No the result is still Rejected, as in a dialog nobody has closed, so the
        // visibility check is what shows that it stayed open.
        EXPECT_EQ(dialog->result(), yes ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(SmallDialogsTest, CallerGroupDialogWithoutPhoneEndsCancelledAtOnce)
{
    Open({});
    // Phone is deliberately left unset here.
    TCGParamsForm dialog(*form);
    bool stuck = false;
    // Should the dialog wait for the user after all, the test still ends.
    QTimer::singleShot(3000, &dialog, [&] {
        stuck = true;
        dialog.reject();
    });
    // The rescue timer also ends in Rejected, so the flag is needed to tell a dialog that
    // cancelled itself from one that had to be closed.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(stuck);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SmallDialogsTest, NoteOfBlanksOnlyCannotBeConfirmed)
{
    TEditNoteForm dialog;
    dialog.show();
    struct Case
    {
        const char *text;
        bool confirmable;
    };
    // The control character \x02 counts as blank too, while blanks around a real character do no
    // harm.
    const Case cases[] = {{"", false}, {"   ", false}, {" \t\n \x02", false}, {" x ", true}, {"Call back", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FormControl<QPlainTextEdit>(dialog, "NoteTextMemo")->setPlainText(QString::fromLatin1(c.text));
        EXPECT_EQ(FormControl<QPushButton>(dialog, "OKBtn")->isEnabled(), c.confirmable);
    }
    FormControl<QPlainTextEdit>(dialog, "NoteTextMemo")->setPlainText(QStringLiteral(" \n "));
    // The direct call bypasses the disabled button, so the handler has to check the text itself.
    dialog.OKBtnClick(); // as Enter on the default button would
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(FormControl<QLineEdit>(dialog, "NoteLabelEdit")->maxLength(), 35);

    // A text beyond the notes' limit keeps what fits.
    dialog.SetNoteTextMaxLength(5);
    FormControl<QPlainTextEdit>(dialog, "NoteTextMemo")->setPlainText(QStringLiteral("Call back"));
    // The first five of nine characters remain, including the trailing blank: the limit cuts but
    // does not trim.
    EXPECT_EQ(FormControl<QPlainTextEdit>(dialog, "NoteTextMemo")->toPlainText(), QStringLiteral("Call "));
    EXPECT_TRUE(FormControl<QPushButton>(dialog, "OKBtn")->isEnabled());
}

TEST_F(SmallDialogsTest, UpdateDialogFindsNamesInAnyCaseAndWantsARowAndADetail)
{
    // The contacts are given out of order so that the sorting shows. Carter has no first name and
    // must appear without a leading blank, sorted under C.
    Open({{.First = "Bob", .Last = "Stone"},
          {.First = "Anna", .Last = "Berg"},
          {.First = "", .Last = "Carter"},
          {.First = "Bert", .Last = "Lund"}});
    TUpdateSelectForm dialog(*form);
    QStringList shown;
    for (int i = 0; i < FormControl<QTreeWidget>(dialog, "ContactsTree")->topLevelItemCount(); ++i)
        shown << FormControl<QTreeWidget>(dialog, "ContactsTree")->topLevelItem(i)->text(0);
    EXPECT_EQ(shown, (QStringList{"Anna Berg", "Bert Lund", "Bob Stone", "Carter"}));
    EXPECT_EQ(dialog.SelectedEntry, nullptr);
    EXPECT_FALSE(FormControl<QPushButton>(dialog, "OkBtn")->isEnabled());

    struct Case
    {
        const char *typed;
        const char *found;
    };
    // The search compares the start of the shown name: "b" passes over "Anna Berg" and stops at
    // "Bert Lund", the first match in list order, ahead of "Bob Stone".
    const Case cases[] = {{"bo", "Bob Stone"}, {"ann", "Anna Berg"}, {"b", "Bert Lund"}, {"cA", "Carter"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        FormControl<QLineEdit>(dialog, "FindEdit")->setText(QString::fromLatin1(c.typed));
        QTreeWidgetItem *current = FormControl<QTreeWidget>(dialog, "ContactsTree")->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->text(0), QString::fromLatin1(c.found));
        // Qt keeps the current item and the selection apart, so both are checked.
        EXPECT_EQ(FormControl<QTreeWidget>(dialog, "ContactsTree")->selectedItems(), QList<QTreeWidgetItem *>{current});
        ASSERT_NE(dialog.SelectedEntry, nullptr);
        EXPECT_EQ(TUpdateSelectForm::ContactName(*dialog.SelectedEntry), QString::fromLatin1(c.found));
        EXPECT_FALSE(FormControl<QPushButton>(dialog, "OkBtn")->isEnabled()); // no detail chosen yet
    }
    // The row found by the last search is still selected, so the detail is all that was missing.
    dialog.SetDetailIndex(3);
    EXPECT_TRUE(FormControl<QPushButton>(dialog, "OkBtn")->isEnabled());
    EXPECT_EQ(dialog.DetailIndex(), 3);

    // The opposite half: a detail without a row is not enough either.
    TUpdateSelectForm noRow(*form);
    noRow.SetDetailIndex(0);
    EXPECT_FALSE(FormControl<QPushButton>(noRow, "OkBtn")->isEnabled());
}

TEST_F(SmallDialogsTest, UpdateDetailsAreNumberedInTheirShownOrder)
{
    Open({});
    TUpdateSelectForm dialog(*form);
    // The position in this list is the detail's number, in threes of plain, home and business: 4
    // is "Mobile (home)". The blank at the end of the last caption belongs to the compared text.
    const QStringList captions{"Telephone",         "Telephone (home)", "Tel. (business)",
                               "Mobile",            "Mobile (home)",    "Mobile (business)",
                               "Fax",               "Fax (home)",       "Fax (business) "};
    for (int i = 0; i < captions.size(); ++i) {
        dialog.SetDetailIndex(i);
        const QRadioButton *checked = nullptr;
        // The button is found by its checked state, so the order in which findChildren returns
        // them does not matter.
        for (QRadioButton *radio : FormControl<QGroupBox>(dialog, "rgUpdateDetail")->findChildren<QRadioButton *>())
            if (radio->isChecked())
                checked = radio;
        ASSERT_NE(checked, nullptr);
        EXPECT_EQ(checked->text(), captions[i]);
    }
}

TEST_F(SmallDialogsTest, AddressBookChoiceGivesTheIndexOnlyForOK)
{
    Open({});
    const QStringList books{"names.nsf", "team.nsf", "old.nsf"};

    WhenModal<TLotusBookForm>([](TLotusBookForm *dialog) {
        // The first book is preselected, so the -1 after Cancel cannot be confused with its index
        // 0.
        EXPECT_EQ(dialog->SelectedBook(), 0);
        FormControl<QPushButton>(*dialog, "CancelBtn")->click();
    });
    EXPECT_EQ(window->ChooseLotusBook(books), -1);

    WhenModal<TLotusBookForm>([](TLotusBookForm *dialog) {
        // With no book selected, OK must leave the dialog open. Selecting row 1 afterwards lets
        // the second click close it, and the call returns 1.
        FormControl<QListWidget>(*dialog, "BooksBox")->clearSelection();
        FormControl<QPushButton>(*dialog, "OkBtn")->click();
        EXPECT_TRUE(dialog->isVisible());
        FormControl<QListWidget>(*dialog, "BooksBox")->setCurrentRow(1);
        FormControl<QPushButton>(*dialog, "OkBtn")->click();
    });
    EXPECT_EQ(window->ChooseLotusBook(books), 1);
}

} // namespace
