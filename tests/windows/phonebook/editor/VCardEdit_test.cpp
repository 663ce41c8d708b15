// The contact editor as a window: what its caller decides about its
// buttons, the questions before changes are lost, Enter and Esc, the walk
// through the contacts grid, the remembered position, and how the contacts
// window opens it.

#include "windows/phonebook/editor/VCardEdit.h"

#include "link/core/DateTimeValue.h"
#include "OnePhoneWindow.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/controls/OptionalDateEdit.h"
#include "shell/MainIntf.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;

// The texts of the editor's questions and its error, compared whole with what the message box
// received.
const QString CancelQuestion = QStringLiteral("Are you sure you want to cancel changes?");
const QString SaveQuestion = QStringLiteral("Contact information was changed. Do you want to save the changes?");
const QString ApplyError = QStringLiteral("Error applying changes!");

// A missing control is reported with its name, but the test is not stopped: a function that
// returns a value cannot use a fatal assertion, so the caller gets the null.
template <class T> T *Control(const QWidget &form, const char *name)
{
    T *control = form.findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// What a test reads of the editor while its modal loop runs.
struct TOpenedEditor
{
    // Stays false when no editor was the active modal window as the timer fired; the other members
    // then keep their defaults.
    bool Opened = false;
    TSymbianPhonebookEntry *Entry = nullptr;
    QWidget *Owner = nullptr;
    IContactsService *Phonebook = nullptr;
    // Names are kept as text, because the widgets may be gone by the time the test reads them.
    std::string Focused;
    std::string Page;
};

// Reads the editor once it runs modally, then closes it with Cancel.
void ReadEditorWhenOpen(TOpenedEditor &seen)
{
    // Has to be called before the action that opens the editor: that action does not return until
    // the modal loop ends, and the timer fires inside this loop. The struct is captured by
    // reference, so it must outlive the timer.
    QTimer::singleShot(0, [&seen] {
        auto *editor = qobject_cast<TVCardEditForm *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        seen.Opened = true;
        seen.Entry = editor->Entry;
        seen.Owner = editor->OwnerForm;
        seen.Phonebook = editor->Phonebook;
        seen.Focused = editor->focusWidget() ? editor->focusWidget()->objectName().toStdString() : std::string();
        seen.Page = Control<QTabWidget>(*editor, "ContactPageControl")->currentWidget()->objectName().toStdString();
        // Ends the modal loop, which lets the action that opened the editor return to the test.
        editor->reject();
    });
}

// Adds an editor to the opened contacts window of the base fixture. FocusRow chooses the contact
// in the grid, Editor builds and fills the form, and Show displays it without blocking, so a test
// can click, type and look at the result in turn.
class VCardEditTest : public OnePhoneWindowTest
{
protected:
    void TearDown() override
    {
        // The editor was built on the base fixture's form, so it has to go before the base tears
        // that down.
        editor.reset();
        OnePhoneWindowTest::TearDown();
    }

    // An editor as the contacts window prepares one, shown without a
    // modal loop of its own.
    TVCardEditForm &Editor(QWidget *owner, TSymbianPhonebookEntry *entry = nullptr)
    {
        // Replaces the editor of an earlier call, so a reference returned by that call is no
        // longer valid.
        editor = std::make_unique<TVCardEditForm>(*form);
        editor->OwnerForm = owner;
        editor->Phone = phones.phone_.get();
        // An editor without an owner also gets no phonebook, which leaves it nowhere to apply
        // changes.
        editor->Phonebook = owner ? book : nullptr;
        editor->SetContact(entry);
        editor->FillRingtoneCombo();
        editor->FillPictureCombo();
        return *editor;
    }

    void Show()
    {
        editor->show();
        QApplication::processEvents();
    }

    // The contact's row alone selected and focused in the column.
    void FocusRow(const TSymbianPhonebookEntry *contact, int tag = Tag::Name)
    {
        // Negative when the contact is not among the visible rows, for example when a filter hides
        // it. The assertion then leaves only this helper, and the test itself goes on.
        const int row = window->GridModel()->VisibleRowOfEntry(contact);
        ASSERT_GE(row, 0);
        // Moves the focus and replaces the selection in one step, so exactly one whole row is
        // selected.
        Grid()->selectionModel()->setCurrentIndex(window->GridModel()->index(row, ColumnIndexOfTag(tag)),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
    }

    // Null when the grid has no current row.
    TSymbianPhonebookEntry *FocusedContact() const
    {
        const TPhonebookRow *row = window->GridModel()->RowAt(Grid()->currentIndex().row());
        return row ? row->Entry : nullptr;
    }

    std::unique_ptr<TVCardEditForm> editor;
};

TEST_F(VCardEditTest, TextSetThroughTheAccessibilityInterfaceIsApplied)
{
    Open({{.First = "Anna", .Last = "Berg"}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    FocusRow(anna);
    TVCardEditForm &form = Editor(window, anna);
    Show();
    // As a screen reader or a dictation tool sets a value: no key typed.
    const struct
    {
        const char *control;
        const char *text;
    } cases[] = {{"LastNameEdit", "Bergström"}, {"CompanyEdit", "Harbour Freight"}};
    // No key event is sent on this path, so the test fails if the editor notices changes by
    // watching the keyboard only.
    for (const auto &c : cases) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(Control<QLineEdit>(form, c.control));
        ASSERT_NE(accessible, nullptr) << c.control;
        accessible->setText(QAccessible::Value, QString::fromUtf8(c.text));
    }
    // A date set without the keyboard, as a spin box's accessible value.
    Control<TOptionalDateEdit>(form, "BirthdayEdit")->SetDate(QDate(1990, 7, 4));
    EXPECT_TRUE(form.Modified);
    ASSERT_TRUE(form.ApplyChanges());
    // The contact stores its birthday as a day number, so the date is converted for the
    // comparison.
    EXPECT_EQ(anna->GetBirthday(), DateToDays(QDate(1990, 7, 4)));
    EXPECT_EQ(anna->GetLastName(), QStringLiteral("Bergström"));
    EXPECT_EQ(anna->GetCompany(), QStringLiteral("Harbour Freight"));
    // A field nobody touched must come through the apply unchanged.
    EXPECT_EQ(anna->GetFirstName(), QStringLiteral("Anna"));
}

TEST_F(VCardEditTest, TheCaptionsNameTheContactByItsCompanyWhenItHasNoName)
{
    Open({{.First = "Anna"}, {.Fields = {{FieldKind::Mobile, 0, "+442079460321"}}, .Company = "Harbour Freight"}});
    TSymbianPhonebookEntry *company = nullptr;
    // This contact has no name to look it up by, so it is found by its empty first name.
    for (int i = 0; i < book->Count(); ++i) {
        if (book->GetEntry(i)->GetFirstName().isEmpty())
            company = book->GetEntry(i);
    }
    ASSERT_NE(company, nullptr);
    // Confirms that the name is really empty, so the company shown below is the fallback and not
    // part of the display name.
    ASSERT_TRUE(company->GetDisplayName().isEmpty());
    FocusRow(company);
    // The same fallback is checked in four places: this caption, the grid's name cell, the
    // editor's title and the speed-dial menu.
    EXPECT_EQ(FormControl<QLabel>(*window, "NameInfoLabel")->text(), QStringLiteral(" - Harbour Freight"));
    const int row = window->GridModel()->VisibleRowOfEntry(company);
    const QModelIndex name = window->GridModel()->index(row, ColumnIndexOfTag(Tag::Name));
    EXPECT_EQ(name.data(TPhonebookGridModel::LinesRole).toStringList().value(0), QStringLiteral("Harbour Freight"));

    TVCardEditForm &form = Editor(window, company);
    EXPECT_TRUE(form.windowTitle().startsWith(QLatin1String("Harbour Freight"))) << form.windowTitle().toStdString();
    form.reject();

    // The speed-dial menu names the number's contact too.
    book->SetSpeedDial(3, company->Fields().FindKind(FieldKind::Mobile, FieldLocation::Any));
    window->PBPopupMenuPopup();
    EXPECT_EQ(window->Actions().Action("SpeedDial3Item")->text(), QStringLiteral("&3 Harbour Freight (+442079460321)"));
}

// A speed-dialled number deleted in the editor leaves its position when the
// change is applied: the speed dials name no number the contact lost, and
// the position goes to the phone emptied.
TEST_F(VCardEditTest, ANumberDeletedInTheEditorLeavesItsSpeedDial)
{
    Open({{.First = "Anna",
           .Fields = {{FieldKind::Mobile, FieldLocation::General, "+447700900111"},
                      {FieldKind::Mobile, FieldLocation::General, "+447700900222"}}}});
    // Without this, deleting the row would put up a question first.
    OptionsModel().Phonebook.WarnPhonebookItemDelete = false;
    TSymbianPhonebookEntry *anna = Contact("Anna");
    const QList<TSymbianPhoneNumber *> mobiles = anna->Fields().ListKind(FieldKind::Mobile, FieldLocation::Any);
    ASSERT_EQ(mobiles.size(), 2);
    book->SetSpeedDial(2, mobiles.at(0));
    book->SetSpeedDial(3, mobiles.at(1));
    // Assigning the positions may mark them as changed. Clearing both marks means that any mark
    // seen at the end came from the apply.
    book->ClearSpeedDialMark(2);
    book->ClearSpeedDialMark(3);

    TVCardEditForm &form = Editor(window, anna);
    TContactNumberList *list = form.NumberListFor(FieldKind::Mobile, FieldLocation::General)->List;
    ASSERT_EQ(list->RowCount(), 2);
    list->SetFocusedRow(0);
    list->DeleteFocusedRow();
    // Deleting the row alone is not enough: the speed dial is checked after the changes have been
    // applied to the contact.
    ASSERT_TRUE(form.ApplyChanges());
    form.reject();

    EXPECT_EQ(anna->Fields().ListKind(FieldKind::Mobile, FieldLocation::Any).size(), 1);
    EXPECT_EQ(book->GetSpeedDial(2), nullptr);
    // Position 2 is empty and marked, so the phone will be told. Position 3 still holds its number
    // and stays unmarked, although that number has moved up to the first row.
    EXPECT_TRUE(book->SpeedDialChanged(2));
    const TSymbianPhoneNumber *kept = book->GetSpeedDial(3);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->ValueText(), QStringLiteral("+447700900222"));
    EXPECT_FALSE(book->SpeedDialChanged(3));
}

TEST_F(VCardEditTest, AfterTheEditorTheCaptionNamesTheFocusedContactWhole)
{
    Open({{.First = "Anna"}, {.First = "Bo"}, {.First = "Cleo"}});
    TSymbianPhonebookEntry *bo = Contact("Bo");
    FocusRow(bo);
    ASSERT_EQ(FormControl<QLabel>(*window, "NameInfoLabel")->text(), QStringLiteral(" - Bo"));
    TVCardEditForm &form = Editor(window, bo);
    Show();
    // The new name can move the contact to another place in the sorted grid. The checks below
    // therefore compare the caption with whichever contact has the focus, not with Bo.
    Control<QLineEdit>(form, "FirstNameEdit")->setText(QStringLiteral("Ångström Lindqvist"));
    ASSERT_TRUE(form.ApplyChanges());
    form.reject();
    QApplication::processEvents();

    const TSymbianPhonebookEntry *focused = FocusedContact();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(FormControl<QLabel>(*window, "NameInfoLabel")->text(), QStringLiteral(" - ") + focused->GetDisplayName());
    // Wide enough for the whole name, not the width of the old one.
    EXPECT_GE(FormControl<QLabel>(*window, "NameInfoLabel")->width(),
              FormControl<QLabel>(*window, "NameInfoLabel")->sizeHint().width());
}

TEST_F(VCardEditTest, OnlyTheContactsWindowWalksTheGridAndApplies)
{
    Open({});
    QWidget messagesWindow;
    // The owner decides two things separately. Any owner brings the Prev and Next buttons, but
    // only the contacts window enables Apply: the second case has an owner and a phonebook and is
    // still refused.
    const struct
    {
        const char *Caller;
        QWidget *Owner;
        bool Walks;
        bool Applies;
    } cases[] = {
        {"messages window", nullptr, false, false},
        {"another window as owner", &messagesWindow, true, false},
        {"contacts window", window, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caller);
        TVCardEditForm &form = Editor(c.Owner);
        Show();
        // isHidden reads the button's own state, so the result does not depend on whether its
        // parents are showing.
        EXPECT_EQ(!Control<QToolButton>(form, "PrevButton")->isHidden(), c.Walks);
        EXPECT_EQ(!Control<QToolButton>(form, "NextButton")->isHidden(), c.Walks);
        EXPECT_EQ(Control<QPushButton>(form, "ApplyButton")->isEnabled(), c.Applies);
        EXPECT_TRUE(Control<QPushButton>(form, "OkButton")->isEnabled());
        form.reject();
    }
}

TEST_F(VCardEditTest, APreparedContactIsMarkedAndCancelAsksBeforeDroppingIt)
{
    Open({});
    TVCardEditForm &form = Editor(nullptr);
    const QString caption = form.windowTitle();
    form.SetModified(true);
    // Called twice on purpose: the caption must get a single " (*)".
    form.SetModified(true);
    EXPECT_EQ(form.windowTitle(), caption + QStringLiteral(" (*)"));
    Show();

    boxAnswer = QMessageBox::No;
    Control<QPushButton>(form, "CancelButton")->click();
    // No means the cancelling is refused, so the window stays open with its changes.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes, QStringList{CancelQuestion});
    ASSERT_EQ(boxButtons.size(), 1);
    EXPECT_TRUE(boxButtons.first() & SafeDefaultButton) << "Enter keeps the changes";

    boxAnswer = QMessageBox::Yes;
    Control<QPushButton>(form, "CancelButton")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // Each click on Cancel asks again; the earlier answer is not remembered.
    EXPECT_EQ(boxes.size(), 2);
}

TEST_F(VCardEditTest, PrevAndNextReachOnlyTheNeighbourRowsThatAreShown)
{
    // Bert is kept on the computer: showing phone contacts only filters
    // him out between Anna and Carl.
    Open({{.First = "Anna"}, {.First = "Bert", .Storage = 1}, {.First = "Carl"}, {.First = "Dora"}});
    // Only the directly adjacent row counts, and a hidden one is not skipped. With the filter on,
    // Bert's hidden row stands between the other two, so Anna cannot go to Carl and Carl cannot go
    // back to Anna, though both are shown. Carl can still go on to Dora.
    const struct
    {
        const char *Focused;
        bool PhoneOnly;
        bool Prev;
        bool Next;
    } cases[] = {
        {"Anna", false, false, true}, {"Bert", false, true, true},  {"Dora", false, true, false},
        {"Carl", true, false, true},  {"Anna", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Focused) + (c.PhoneOnly ? ", phone contacts only" : ""));
        // The filter comes first, because FocusRow needs the contact's row in its final place.
        window->StatusPane().ChooseLocation(c.PhoneOnly ? TLocationFilter::PhoneContactsOnly
                                                        : TLocationFilter::AllContacts);
        FocusRow(Contact(c.Focused));
        TVCardEditForm &form = Editor(window, Contact(c.Focused));
        // The buttons' state is worked out from the grid at this call, so it has to follow the
        // change of focus.
        form.UpdatePrevNext();
        EXPECT_EQ(Control<QToolButton>(form, "PrevButton")->isEnabled(), c.Prev);
        EXPECT_EQ(Control<QToolButton>(form, "NextButton")->isEnabled(), c.Next);
    }

    // A new contact has no place in the grid to walk from.
    TVCardEditForm &form = Editor(window);
    form.UpdatePrevNext();
    EXPECT_FALSE(Control<QToolButton>(form, "PrevButton")->isEnabled());
    EXPECT_FALSE(Control<QToolButton>(form, "NextButton")->isEnabled());
}

TEST_F(VCardEditTest, NextShowsTheNextRowsContactAndAsksFirstWhenModified)
{
    Open({{.First = "Anna"}, {.First = "Bert"}, {.First = "Carl"}});
    FocusRow(Contact("Anna"));
    TVCardEditForm &form = Editor(window, Contact("Anna"));
    form.UpdatePrevNext();
    Show();

    Control<QToolButton>(form, "NextButton")->click();
    // A step moves the editor and the grid together, and the grid ends with one selected row
    // instead of adding to the selection.
    EXPECT_EQ(form.Entry, Contact("Bert"));
    EXPECT_EQ(FocusedContact(), Contact("Bert"));
    EXPECT_EQ(Grid()->SelectedRowIndexes().size(), 1);
    EXPECT_TRUE(boxes.isEmpty());

    // Prev was off on Anna's first row, and click() does nothing on a disabled button, so the
    // buttons are brought up to date for Bert's row first.
    form.UpdatePrevNext();
    form.SetModified(true);
    // Cancel stops the step: the editor stays on Bert and the changes are still pending.
    boxAnswer = QMessageBox::Cancel;
    Control<QToolButton>(form, "PrevButton")->click();
    EXPECT_EQ(boxes, QStringList{SaveQuestion});
    EXPECT_EQ(form.Entry, Contact("Bert"));
    EXPECT_TRUE(form.Modified);

    // No drops the changes and moves on.
    boxAnswer = QMessageBox::No;
    Control<QToolButton>(form, "PrevButton")->click();
    EXPECT_EQ(form.Entry, Contact("Anna"));
    EXPECT_EQ(FocusedContact(), Contact("Anna"));
    // The mark belonged to Bert's dropped changes and must not carry over to Anna.
    EXPECT_FALSE(form.Modified);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(VCardEditTest, TheWindowReopensWhereItWasClosed)
{
    Open({});
    TVCardEditForm &first = Editor(nullptr);
    Show();
    // A place where the whole window shows on the test's small screen: one
    // past its edge is moved inside when the window opens again.
    first.move(41, 37);
    QApplication::processEvents();
    // Read back instead of assuming 41 and 37, since the window system may have adjusted the
    // position.
    const QPoint closedAt = first.pos();
    first.reject();

    // Opened after the editor has closed, because the position is expected in the settings by
    // then. The default of -1 tells a missing value from a stored one.
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("vCard Editor"), QStringLiteral("WindowLeft"), -1), closedAt.x());
    // The value's name is spelled exactly like this, and it has to agree with the name the editor
    // writes.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("vCard Editor"), QStringLiteral("WindoTop"), -1), closedAt.y());

    // This destroys the first editor, so the position can only come from the settings and not from
    // a living window.
    TVCardEditForm &second = Editor(nullptr);
    Show();
    EXPECT_EQ(second.pos(), closedAt);
}

TEST_F(VCardEditTest, EnterInANameEditClosesWithOkUnlessApplyingFails)
{
    Open({});
    // Enter acts as OK. With nothing modified it closes with Accepted. With changes but no
    // phonebook the apply fails, one error is shown, and the window stays open so the input is not
    // lost.
    const struct
    {
        const char *Case;
        bool Modified;
        bool Closed;
        QStringList Boxes;
    } cases[] = {
        {"nothing to apply", false, true, {}},
        // Without a phonebook nothing can be applied.
        {"changes and no phonebook", true, false, {ApplyError}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        boxes.clear();
        TVCardEditForm &form = Editor(nullptr);
        form.SetModified(c.Modified);
        Show();
        // Sent straight to the edit, so the key has to find its way from there to the form.
        QTest::keyClick(Control<QLineEdit>(form, "LastNameEdit"), Qt::Key_Return);
        EXPECT_EQ(form.isVisible(), !c.Closed);
        if (c.Closed) {
            // The result only has a meaning once the form has closed.
            EXPECT_EQ(form.result(), QDialog::Accepted);
        }
        EXPECT_EQ(boxes, c.Boxes);
    }
}

TEST_F(VCardEditTest, EscInAStreetMemoClosesLikeCancel)
{
    Open({});
    // In the first case the answer is No and the window closes all the same, because an unmodified
    // editor never asks. In the other two the answer decides.
    const struct
    {
        const char *Case;
        bool Modified;
        int Answer;
        bool Closed;
    } cases[] = {
        {"unchanged", false, QMessageBox::No, true},
        {"changed, kept", true, QMessageBox::No, false},
        {"changed, dropped", true, QMessageBox::Yes, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        boxes.clear();
        boxAnswer = c.Answer;
        TVCardEditForm &form = Editor(nullptr);
        // The memo sits on this page, so the page has to be current for the memo to be visible
        // when it gets the key.
        Control<QTabWidget>(form, "ContactPageControl")->setCurrentWidget(Control<QWidget>(form, "SheetGeneral"));
        form.SetModified(c.Modified);
        Show();
        auto *memo = Control<QPlainTextEdit>(form, "GenStreetMemo");
        QTest::keyClick(memo, Qt::Key_Escape);
        EXPECT_EQ(form.isVisible(), !c.Closed);
        if (c.Closed) {
            EXPECT_EQ(form.result(), QDialog::Rejected);
        }
        EXPECT_EQ(boxes, c.Modified ? QStringList{CancelQuestion} : QStringList{});
        // The key must close the form without leaving a character in the text.
        EXPECT_TRUE(memo->toPlainText().isEmpty());
    }
}

TEST_F(VCardEditTest, AddContactOpensANewContactOnTheFirstName)
{
    Open({{.First = "Anna"}});
    TOpenedEditor seen;
    // Set up before the trigger, which does not return until the editor has been closed.
    ReadEditorWhenOpen(seen);
    window->Actions().Action("AddButton")->trigger();

    ASSERT_TRUE(seen.Opened);
    // No entry is how the editor knows that it is creating a contact.
    EXPECT_EQ(seen.Entry, nullptr);
    EXPECT_EQ(seen.Owner, window);
    EXPECT_EQ(seen.Phonebook, book);
    EXPECT_EQ(seen.Focused, "FirstNameEdit");
    EXPECT_EQ(seen.Page, "SheetPersonal");
    // The global pointer must be cleared once the modal editor is done, or it would point at a
    // form that is gone.
    EXPECT_EQ(VCardEditForm, nullptr);
}

TEST_F(VCardEditTest, DoubleClickOnAMobileOpensTheListOfItsLocation)
{
    Open({{.First = "Anna"},
          {.First = "Dora",
           .Fields = {{FieldKind::Mobile, FieldLocation::General, "0401"},
                      {FieldKind::Mobile, FieldLocation::Home, "0402"}}}});
    const struct
    {
        int Line;
        const char *Page;
        const char *List;
    } cases[] = {
        {1, "SheetGeneral", "GenMobilePhonesTree"},
        {2, "SheetHome", "HomeMobilePhonesTree"},
    };
    TPhonebookGrid *grid = Grid();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        FocusRow(Contact("Dora"), Tag::Mobile);
        const QModelIndex index = grid->currentIndex();
        grid->scrollTo(index);
        const QRect cell = grid->visualRect(index);
        const QPoint pos(cell.left() + 10, cell.top() + (c.Line - 1) * grid->DefaultRowHeight() + 3);
        const QPoint global = grid->viewport()->mapToGlobal(pos);
        // The events are built by hand to control the exact position within the cell.
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, pos, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        };
        // A real double click starts with an ordinary press and release, so the grid gets the same
        // sequence here.
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        TOpenedEditor seen;
        // Armed only now, just before the event that opens the editor, so the timer cannot fire
        // earlier and find no window.
        ReadEditorWhenOpen(seen);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);

        ASSERT_TRUE(seen.Opened);
        EXPECT_EQ(seen.Entry, Contact("Dora"));
        EXPECT_EQ(seen.Owner, window);
        EXPECT_EQ(seen.Page, c.Page);
        EXPECT_EQ(seen.Focused, c.List);
    }
}

} // namespace

TEST(VCardEditChangesTest, WhatTheUserTypesMarksTheContactAndFillingDoesNot)
{
    // One case for each sort of input: line edits on two pages, memos and the date. Each has to
    // report typing on its own.
    const struct
    {
        const char *control;
        const char *typed;
    } cases[] = {
        {"FirstNameEdit", "Ada"},
        {"HomeCityEdit", "Leeds"},
        {"GenStreetMemo", "1 Main St"},
        {"CHomeAddressMemo", "Flat 2"},
        {"BirthdayEdit", "1"},
    };
    TFakeShellHost shell;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        // A fresh form for each case, so a mark set by one control cannot hide that the next one
        // sets none.
        TVCardEditForm form(shell);
        // Gives the caption a known start, to which the mark is added.
        form.setWindowTitle(QStringLiteral("New contact"));
        ASSERT_FALSE(form.Modified);
        auto *control = Control<QWidget>(form, c.control);
        ASSERT_NE(control, nullptr);
        // Types real key events, unlike setText, because this is about what the user does.
        QTest::keyClicks(control, QString::fromLatin1(c.typed));
        EXPECT_TRUE(form.Modified);
        EXPECT_TRUE(form.windowTitle().endsWith(QLatin1String(" (*)")));

        // Empties the same controls by code, which must clear the mark and not set it again.
        form.SetContact(nullptr);
        EXPECT_FALSE(form.Modified) << "filling is not a change";
    }
}
