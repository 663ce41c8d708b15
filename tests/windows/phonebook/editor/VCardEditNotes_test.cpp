// The contact editor's notes list: the note dialog from the keys, deleting
// and moving notes, the list menu, a note's label menu, and the notes as
// they are written back into the contact.

#include "windows/phonebook/editor/VCardEdit.h"

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "GridTestContacts.h"
#include "link/core/ModelTables.h"
#include "options/OptionsModel.h"
#include "shell/Main.h"
#include "support/ServePosted.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/editor/EditNote.h"
#include "windows/phonebook/editor/NotesListModel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {


// Answers every note dialog that shows while it lives with `answer`, and
// counts them; a dialog the answer leaves open is cancelled, so no test
// ever hangs on one.
class TNoteDialogs
{
public:
    // The dialog runs its own event loop inside the key press that opens it, so a test must create
    // this object before sending the key. The timer then fires within that loop and answers the
    // dialog, and the key press can return.
    explicit TNoteDialogs(std::function<void(TEditNoteForm &)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null both when no modal widget is up and when the modal widget is of
            // another type, so such a tick does nothing and the next one looks again.
            auto *dialog = qobject_cast<TEditNoteForm *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++Shown;
            // The contents are read before the answer runs, because the answer may overwrite them.
            // With several dialogs these fields hold what the last one showed.
            LabelShown = FormControl<QLineEdit>(*dialog, "NoteLabelEdit")->text();
            TextShown = FormControl<QPlainTextEdit>(*dialog, "NoteTextMemo")->toPlainText();
            LabelMax = FormControl<QLineEdit>(*dialog, "NoteLabelEdit")->maxLength();
            if (answer_)
                answer_(*dialog);
            // A confirmed dialog is already hidden here. One that is still visible was not
            // accepted, and rejecting it lets the blocked key press in the test go on.
            if (dialog->isVisible()) {
                StayedOpen = true;
                dialog->reject();
            }
        });
        timer_.start();
    }

    // Each tick that finds a dialog also ends it, so one dialog is not counted twice.
    int Shown = 0;
    bool StayedOpen = false;
    QString LabelShown;
    QString TextShown;
    int LabelMax = 0;

private:
    // May be empty; the dialog is then only recorded and cancelled.
    std::function<void(TEditNoteForm &)> answer_;
    // Declared last and so destroyed first: the timer, and with it the connection that captured
    // this object, is gone before the answer it calls.
    QTimer timer_;
};

// Types into the dialog and presses OK.
std::function<void(TEditNoteForm &)> Typed(const QString &label, const QString &text)
{
    // The strings are captured by value because the returned function is called long after the
    // arguments have gone.
    return [label, text](TEditNoteForm &dialog) {
        FormControl<QLineEdit>(dialog, "NoteLabelEdit")->setText(label);
        FormControl<QPlainTextEdit>(dialog, "NoteTextMemo")->setPlainText(text);
        // A click on a disabled button does nothing, so a text the dialog refuses leaves it open
        // and shows up as StayedOpen.
        FormControl<QPushButton>(dialog, "OKBtn")->click();
    };
}

// Runs a real editor form on a fake shell and drives it through its notes list. Show() loads a
// fresh contact into the same form, Key() sends keys to the list, and Texts() and
// StoredByPosition() read the result from the editor and from the contact. Message boxes are
// answered by boxAnswer and recorded, so a question never blocks a test.
class VCardEditNotesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        OptionsModel().Phonebook = TPhonebookPage();
        // Set before the main form is built from these services. The lambda reads boxAnswer at the
        // time of the call, so a test can change the answer between two questions.
        shell.Services.MessageBox = [this](QWidget *, int, const QString &text, int buttons) {
            boxes << text;
            boxButtons << buttons;
            return boxAnswer;
        };
        main = std::make_unique<TMainForm>(shell.Services);
        form = std::make_unique<TVCardEditForm>(*main);
        list = form->findChild<QListView *>(QStringLiteral("NotesListBox"));
        // A fatal failure in SetUp skips the test body, so the tests can use the list without
        // checking it.
        ASSERT_NE(list, nullptr);
    }

    void TearDown() override
    {
        // The options are shared by the whole program, so what one test switches on must not reach
        // the next.
        OptionsModel().Phonebook = TPhonebookPage();
        // The form goes before the main form it was built on. Both go here and not with the
        // members, because book is declared after them and would be destroyed while the form still
        // points to it.
        form.reset();
        main.reset();
    }

    // A contact of the phonebook with the notes, shown in the editor.
    TSymbianPhonebookEntry *Show(std::initializer_list<const char *> notes)
    {
        // Each call adds another contact to the same book, and entry then means the newest one.
        // Tests that loop over cases rely on this to start each case with untouched notes.
        entry = GridTest::AddContact(book, {.First = "Anna"});
        for (const char *note : notes)
            entry->Fields().AddNewField(0, S("Note"), QString::fromUtf8(note), TSymbianPhoneNumber::TextValue,
                                        FieldKind::Note, FieldLocation::General, false,
                                        TSymbianPhoneNumberList::Append);
        form->Phonebook = &book;
        form->SetContact(entry);
        return entry;
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 0; i < form->NoteCount(); ++i)
            texts << form->GetNoteText(i);
        return texts;
    }

    // The contact's notes by position.
    QStringList StoredByPosition() const
    {
        // Sorting this list of pointers leaves the contact's own order alone. Positions count from
        // 1, so a first note c reads "1:c".
        QList<TSymbianPhoneNumber *> notes = entry->Fields().ListKind(FieldKind::Note, FieldLocation::Any);
        std::sort(notes.begin(), notes.end(), [](auto *a, auto *b) { return a->Position < b->Position; });
        QStringList texts;
        for (const TSymbianPhoneNumber *note : notes)
            texts << QStringLiteral("%1:%2").arg(note->Position).arg(note->ValueText());
        return texts;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(list, Qt::Key(key), modifiers);
    }

    TFakeShell shell;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TVCardEditForm> form;
    QListView *list = nullptr;
    T7650Phonebook book;
    TSymbianPhonebookEntry *entry = nullptr;
    QStringList boxes;
    QList<int> boxButtons;
    int boxAnswer = QMessageBox::Yes;
};

TEST_F(VCardEditNotesTest, OnAUIQPhoneInsertAddsNoSecondNoteAndEnterEditsTheOne)
{
    Show({"call back"});
    form->ModelNumber = ProductCodeToModelNumber("7130501-BV");
    ASSERT_TRUE(IsUIQModel(form->ModelNumber));
    form->SelectNote(0);
    {
        // The inner scope ends this watcher before the next one starts; two alive at once would
        // both answer the same dialog.
        TNoteDialogs dialogs(Typed(S("Work"), S("ignored")));
        Key(Qt::Key_Insert);
        // A dialog the key asked for would have come before this.
        ASSERT_TRUE(ServePostedEvents());
        EXPECT_EQ(dialogs.Shown, 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(form->NoteCount(), 1);
    EXPECT_FALSE(form->Modified);

    // The spaces and the line break around the text are there to be trimmed: "  call back at six
    // \n" is stored as "call back at six".
    TNoteDialogs dialogs(Typed(S("Work"), S("  call back at six \n")));
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogs.Shown, 1);
    EXPECT_EQ(dialogs.LabelShown, S("Note"));
    EXPECT_EQ(dialogs.TextShown, S("call back"));
    EXPECT_EQ(dialogs.LabelMax, 35);
    ASSERT_EQ(form->NoteCount(), 1);
    EXPECT_EQ(form->GetNoteLabel(0), S("Work"));
    EXPECT_EQ(form->GetNoteText(0), S("call back at six"));
    EXPECT_TRUE(form->Modified);
}

TEST_F(VCardEditNotesTest, EnterAddsWhenNothingIsSelectedAndAClearedLabelIsTheDefault)
{
    // Without a phonebook the editor's own label stands.
    form->SetContact(nullptr);
    // A label of only a space and a tab counts as empty and falls back to the default. The same
    // watcher also answers the dialog that Insert opens further down.
    TNoteDialogs dialogs(Typed(S(" \t"), S("first")));
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogs.LabelShown, S("Note"));
    ASSERT_EQ(form->NoteCount(), 1);
    EXPECT_EQ(form->GetNoteLabel(0), S("Note"));
    EXPECT_EQ(form->GetNoteText(0), S("first"));
    EXPECT_EQ(form->SelectedNote(), 0) << "the new note is selected";
    EXPECT_TRUE(form->Modified);

    // Insert adds whatever is selected on other phones.
    Key(Qt::Key_Insert);
    EXPECT_EQ(form->NoteCount(), 2);
    EXPECT_EQ(form->SelectedNote(), 1);
}

TEST_F(VCardEditNotesTest, ABlankTextCannotBeConfirmed)
{
    Show({});
    TNoteDialogs dialogs([](TEditNoteForm &dialog) {
        FormControl<QPlainTextEdit>(dialog, "NoteTextMemo")->setPlainText(S("  \t \n "));
        EXPECT_FALSE(FormControl<QPushButton>(dialog, "OKBtn")->isEnabled());
        // The disabled button would swallow a click, so the handler is called directly to check
        // that it refuses a blank text by itself.
        dialog.OKBtnClick();
    });
    Key(Qt::Key_Insert);
    EXPECT_EQ(dialogs.Shown, 1);
    EXPECT_TRUE(dialogs.StayedOpen);
    EXPECT_EQ(form->NoteCount(), 0);
    EXPECT_FALSE(form->Modified);
}

TEST_F(VCardEditNotesTest, DeleteSelectsTheNoteBeforeOrTheNewFirst)
{
    // The selection moves to the index before the deleted one but not below 0: deleting 2 selects
    // 1, deleting 1 or 0 selects 0, and an emptied list has -1.
    const struct
    {
        const char *title;
        std::initializer_list<const char *> notes;
        int selected;
        QStringList left;
        int selectedAfter;
    } cases[] = {
        {"the first of three", {"a", "b", "c"}, 0, {S("b"), S("c")}, 0},
        {"the last of three", {"a", "b", "c"}, 2, {S("a"), S("b")}, 1},
        {"the middle of three", {"a", "b", "c"}, 1, {S("a"), S("c")}, 0},
        {"the only one", {"a"}, 0, {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Show(c.notes);
        // Taken before the key press, since the test needs the field's pointer to compare with
        // DeletedFields afterwards.
        TSymbianPhoneNumber *deleted = entry->Fields().ListKind(FieldKind::Note, FieldLocation::Any).at(c.selected);
        form->SelectNote(c.selected);
        Key(Qt::Key_Delete);
        EXPECT_EQ(Texts(), c.left);
        EXPECT_EQ(form->SelectedNote(), c.selectedAfter);
        // Exactly one field is expected in every round, so loading the next contact must also
        // empty the list left by the round before.
        EXPECT_EQ(form->DeletedFields, QList<TSymbianPhoneNumber *>{deleted});
        EXPECT_TRUE(form->Modified);
        EXPECT_TRUE(boxes.isEmpty()) << "the option asks for no question";
    }
}

TEST_F(VCardEditNotesTest, DeletesAskWhenTheOptionsSayYes)
{
    OptionsModel().Phonebook.WarnPhonebookItemDelete = true;
    OptionsModel().Phonebook.WarnPhonebookAllItemsDelete = true;
    Show({"a", "b"});
    const QList<TSymbianPhoneNumber *> fields = entry->Fields().ListKind(FieldKind::Note, FieldLocation::Any);

    boxAnswer = QMessageBox::No;
    form->SelectNote(1);
    Key(Qt::Key_Delete);
    ASSERT_TRUE(form->NotesPopupMenuPopup());
    form->NoteClearItem->trigger();
    // One question comes from the Delete key and one from the menu's clear item. The second quotes
    // the caption as it stands, with its ampersand and colon.
    EXPECT_EQ(boxes, (QStringList{S("Delete current item?"), S("Delete all items of type \"&Notes:\"?")}));
    ASSERT_EQ(boxButtons.size(), 2);
    for (const int buttons : std::as_const(boxButtons))
        EXPECT_TRUE(buttons & SafeDefaultButton) << "Enter keeps the notes";
    EXPECT_EQ(form->NoteCount(), 2);
    EXPECT_FALSE(form->Modified);

    boxAnswer = QMessageBox::Yes;
    ASSERT_TRUE(form->NotesPopupMenuPopup());
    EXPECT_TRUE(form->NoteEditItem->isEnabled());
    EXPECT_TRUE(form->NoteDeleteItem->isEnabled());
    EXPECT_TRUE(form->NoteClearItem->isEnabled());
    form->NoteClearItem->trigger();
    EXPECT_EQ(form->NoteCount(), 0);
    // Clearing runs from index 1 down to 0. The two refused deletes have left nothing in this
    // list, or it would be longer.
    EXPECT_EQ(form->DeletedFields, (QList<TSymbianPhoneNumber *>{fields.at(1), fields.at(0)})) << "last first";
    EXPECT_TRUE(form->Modified);

    ASSERT_TRUE(form->NotesPopupMenuPopup());
    EXPECT_TRUE(form->NoteAddItem->isEnabled());
    EXPECT_FALSE(form->NoteEditItem->isEnabled());
    EXPECT_FALSE(form->NoteDeleteItem->isEnabled());
    EXPECT_FALSE(form->NoteClearItem->isEnabled());
}

TEST_F(VCardEditNotesTest, CtrlKeysMoveTheSelectedNoteWithoutMarkingTheContact)
{
    // Home and End swap the note with the one at that end and do not shift the rest: c moved home
    // from a, b, c gives c, b, a, where a shift would give c, a, b. The last four cases are
    // already at the edge and change nothing.
    const struct
    {
        int selected;
        int key;
        QStringList order;
        int selectedAfter;
    } cases[] = {
        {2, Qt::Key_Home, {S("c"), S("b"), S("a")}, 0}, {0, Qt::Key_End, {S("c"), S("b"), S("a")}, 2},
        {1, Qt::Key_Up, {S("b"), S("a"), S("c")}, 0},   {1, Qt::Key_Down, {S("a"), S("c"), S("b")}, 2},
        {0, Qt::Key_Home, {S("a"), S("b"), S("c")}, 0}, {0, Qt::Key_Up, {S("a"), S("b"), S("c")}, 0},
        {2, Qt::Key_Down, {S("a"), S("b"), S("c")}, 2}, {2, Qt::Key_End, {S("a"), S("b"), S("c")}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.selected);
        Show({"a", "b", "c"});
        form->SelectNote(c.selected);
        Key(c.key, Qt::ControlModifier);
        EXPECT_EQ(Texts(), c.order);
        EXPECT_EQ(form->SelectedNote(), c.selectedAfter);
        EXPECT_FALSE(form->Modified);
    }
}

TEST_F(VCardEditNotesTest, TheNewOrderIsWrittenWithTheNextChange)
{
    Show({"a", "b", "c"});
    form->SelectNote(2);
    Key(Qt::Key_Home, Qt::ControlModifier);
    // Another change: a new note.
    form->SelectNote(-1);
    // With nothing selected, Enter adds a note instead of editing one. The move alone does not set
    // Modified, so this addition is what makes the contact count as changed.
    TNoteDialogs dialogs(Typed(S("Later"), S("d")));
    Key(Qt::Key_Return);
    ASSERT_EQ(dialogs.Shown, 1);
    ASSERT_TRUE(form->ApplyChanges());

    // The swap gives c, b, a and the new note follows, so positions are numbered anew from 1 to 4
    // in the order shown.
    EXPECT_EQ(StoredByPosition(), (QStringList{S("1:c"), S("2:b"), S("3:a"), S("4:d")}));
    const TSymbianPhoneNumber *added = entry->Fields().ListKind(FieldKind::Note, FieldLocation::Any).last();
    EXPECT_EQ(added->FieldLabel(), S("Later"));
    EXPECT_EQ(added->GetLocation(), FieldLocation::General);
    EXPECT_FALSE(form->Modified);
}

TEST_F(VCardEditNotesTest, MarkupInANoteIsKeptAsTyped)
{
    const QString note = S("</a> <body color=\"clWindow\"> <b>bold</b> &amp;");
    const QString label = S("<a href=\"click_label\">x</a>");
    Show({"plain"});
    TSymbianPhoneNumber *field = entry->Fields().FindKind(FieldKind::Note, FieldLocation::Any);
    field->SetValueText(note);
    field->SetFieldLabel(label);
    // Read back from the field, so the later checks compare with the label as the field holds it,
    // whatever SetFieldLabel made of it.
    const QString storedLabel = field->FieldLabel();
    form->SetContact(entry);
    EXPECT_EQ(form->GetNoteText(0), note);
    EXPECT_EQ(form->GetNoteLabel(0), storedLabel);

    // Confirming the note unchanged and adding one with markup of its own.
    form->SelectNote(0);
    {
        // Presses OK without typing, so the label and text travel through the dialog's controls
        // and back, and any change to the markup on the way would show.
        TNoteDialogs dialogs([](TEditNoteForm &dialog) { FormControl<QPushButton>(dialog, "OKBtn")->click(); });
        Key(Qt::Key_Space);
        ASSERT_EQ(dialogs.Shown, 1);
        EXPECT_EQ(dialogs.TextShown, note);
    }
    form->SelectNote(-1);
    TNoteDialogs dialogs(Typed(S("<i>L</i>"), S("<body bgcolor=red>")));
    Key(Qt::Key_Return);
    ASSERT_TRUE(form->ApplyChanges());

    const QList<TSymbianPhoneNumber *> notes = entry->Fields().ListKind(FieldKind::Note, FieldLocation::Any);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0)->ValueText(), note);
    EXPECT_EQ(notes.at(0)->FieldLabel(), storedLabel);
    EXPECT_EQ(notes.at(1)->ValueText(), S("<body bgcolor=red>"));
    EXPECT_EQ(notes.at(1)->FieldLabel(), S("<i>L</i>"));
}

TEST_F(VCardEditNotesTest, TheSummaryShowsTheNonEmptyNotes)
{
    Show({"a", "", "c"});
    auto *summary = form->findChild<QLabel *>(S("NoteLabel"));
    ASSERT_NE(summary, nullptr);
    // Empty notes are left out of the joined text together with their separator, yet they still
    // count as rows in the list.
    EXPECT_EQ(summary->text(), S("a; c"));
    EXPECT_EQ(form->NoteCount(), 3);
    form->SetContact(nullptr);
    EXPECT_EQ(summary->text(), QString());
    EXPECT_EQ(form->NoteCount(), 0);
}

TEST_F(VCardEditNotesTest, AClickOnANotesLabelOpensTheLabelMenuForThatNote)
{
    Show({"a", "b"});
    form->resize(800, 600);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto *pages = form->findChild<QTabWidget *>(S("ContactPageControl"));
    ASSERT_NE(pages, nullptr);
    // The list must be on the current page and laid out before its item rectangles can be used as
    // click positions.
    pages->setCurrentWidget(form->findChild<QWidget *>(S("SheetOther")));
    QApplication::processEvents();
    TSymbianPhoneNumber *second = entry->Fields().ListKind(FieldKind::Note, FieldLocation::Any).at(1);
    // A label other than the default gives the menu's default item something to change.
    second->SetFieldLabel(S("Work"));
    form->SetContact(entry);

    // A click on the second note's text band only selects it.
    const QRect item = list->visualRect(list->model()->index(1, 0));
    ASSERT_TRUE(item.isValid());
    const int band = TNotesDelegate::LabelBandHeight(list->font());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(item.left() + 5, item.bottom() - 2));
    EXPECT_EQ(form->SelectedNote(), 1);
    EXPECT_FALSE(form->LabelsPopupMenu->isVisible());

    // Half the band's height below the item's top is the middle of the label; the earlier click, 2
    // pixels above the bottom, fell in the text.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(item.left() + 5, item.top() + band / 2));
    // LabelNote keeps the row the menu was opened for, and the default item triggered below
    // changes that note after the menu has been hidden.
    EXPECT_EQ(form->LabelNote, 1);
    EXPECT_TRUE(form->LabelsPopupMenu->isVisible());
    form->LabelsPopupMenu->hide();
    EXPECT_TRUE(form->LabelDefaultItem->isEnabled());
    form->LabelDefaultItem->trigger();
    EXPECT_EQ(form->GetNoteLabel(1), form->DefaultNoteLabel());
    EXPECT_EQ(form->GetNoteText(1), S("b"));
    EXPECT_TRUE(form->Modified);
    ASSERT_TRUE(form->ApplyChanges());
    // The same field object is read again, so the new label was written into the existing note and
    // not into a replacement.
    EXPECT_EQ(second->FieldLabel(), form->DefaultNoteLabel());
    form->hide();
}

} // namespace
