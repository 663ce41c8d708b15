/*
 * Edits cells of the contacts grid as a user would: a window is opened on made-up contacts, a cell
 * gets the focus, a click or a command starts the edit, keys go to the editor, and the contact is
 * read back. One cell can show several fields on lines counted from 1, so the focused line decides
 * which field an edit touches. Return writes the value and marks the contact changed; Escape and
 * refused input leave it alone. Events are sent straight to the widgets and posted ones served
 * afterwards, so the outcome hangs on their order more than on the clock.
 */
#include "windows/phonebook/grid/PhonebookCellEdit.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "GridTestContacts.h"
#include "link/core/ModelTables.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "OnePhoneWindow.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/shell/CellEditors.h"
#include "support/ServePosted.h"
#include "support/widgets/ServeEvents.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QApplication>
#include <QDateEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace GridTest;
using namespace OnePhone;
namespace Tag = PhonebookColumnTag;


// The contacts window's grid, clicked, typed into and read back.
class PhonebookCellEditTest : public OnePhoneWindowTest
{
protected:
    // Extends the base's Open to keep the grid pointer current: another call brings another
    // window, and a pointer taken from the earlier one must not be used any more.
    void Open(const std::vector<TContact> &contacts, const char *productCode = NokiaCode, bool deletedView = false)
    {
        OnePhoneWindowTest::Open(contacts, productCode, deletedView);
        if (window)
            grid = Grid();
    }

    // Looked up anew each time, because the row depends on the sorting and on which contacts are
    // shown. The tag names a column whatever its position.
    QModelIndex Cell(const TSymbianPhonebookEntry *contact, int tag) const
    {
        return window->GridModel()->index(window->GridModel()->VisibleRowOfEntry(contact), ColumnIndexOfTag(tag));
    }

    // The contact's row alone selected, focused in the column's first line.
    void FocusCell(const TSymbianPhonebookEntry *contact, int tag)
    {
        const QModelIndex index = Cell(contact, tag);
        // A failed assertion leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(index.isValid());
        grid->SetFocusedLine(1);
        grid->SetEditLine(1);
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                           | QItemSelectionModel::Rows);
        QApplication::processEvents();
    }

    // A left click on the 1-based line of the contact's cell.
    void Click(const TSymbianPhonebookEntry *contact, int tag, int line)
    {
        const QModelIndex index = Cell(contact, tag);
        // Scrolled into view first, since the click has to land inside the viewport, whose
        // coordinates visualRect uses.
        grid->scrollTo(index);
        const QRect cell = grid->visualRect(index);
        const QPoint pos(cell.left() + 10, cell.top() + (line - 1) * grid->DefaultRowHeight() + 3);
        const QPoint global = grid->viewport()->mapToGlobal(pos);
        // The press reports the left button as held and the release reports none, as Qt does for a
        // real click.
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
        QApplication::processEvents();
    }

    // The open editor, once it has been shown.
    QLineEdit *Editor() const
    {
        return OpenCellEditor<QLineEdit>(*grid);
    }

    // The events go straight to the widget, so the window need not be active. A printable key must
    // bring its text, because an editor inserts the text and not the key code.
    static void Press(QWidget *target, int key, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }

    static void Type(QWidget *target, const QString &text)
    {
        // Qt's key codes for letters and digits are those of the upper-case characters: an "a" is
        // sent as the key A with the text "a".
        for (QChar c : text)
            Press(target, c.toUpper().unicode(), QString(c));
    }

    TPhonebookGrid *grid = nullptr;
};

TEST_F(PhonebookCellEditTest, AClickFocusesTheLineAndAClickOnTheFocusedLineEditsAfterTheDelay)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "+49170"}, {FieldKind::Mobile, 0, "+49171"}}},
          {.First = "Boris", .Fields = {{FieldKind::Mobile, 0, "+49179"}}}});
    // Confirmed here because the test changes the delay further down and then puts this value
    // back.
    EXPECT_EQ(grid->EditDelay(), 500);
    TSymbianPhonebookEntry *anna = Contact("Anna");
    // The focus starts on Boris, so that the first click on Anna changes the row.
    FocusCell(Contact("Boris"), Tag::Mobile);

    // Another row: focused, not edited, however long the user waits: no
    // edit is due, and nothing the click queued edits.
    Click(anna, Tag::Mobile, 2);
    EXPECT_EQ(grid->currentIndex(), Cell(anna, Tag::Mobile));
    EXPECT_EQ(grid->FocusedLine(), 2);
    ASSERT_TRUE(ServePostedEvents());
    EXPECT_FALSE(grid->EditDue());
    EXPECT_FALSE(grid->IsEditing());

    // Another line of the focused cell: focused, not edited.
    Click(anna, Tag::Mobile, 1);
    EXPECT_EQ(grid->FocusedLine(), 1);
    ASSERT_TRUE(ServePostedEvents());
    EXPECT_FALSE(grid->EditDue());
    EXPECT_FALSE(grid->IsEditing());

    // The focused line: edited, but only once the delay has passed. A delay
    // far longer than the test shows that nothing edits before it ends.
    grid->SetEditDelay(60000);
    Click(anna, Tag::Mobile, 1);
    ASSERT_TRUE(ServePostedEvents());
    // The edit is waiting, yet no editor is open.
    EXPECT_TRUE(grid->EditDue());
    EXPECT_FALSE(grid->IsEditing());
    // The next click starts the wait again with the short delay; left with the long one, the edit
    // would not begin within the ten seconds allowed below.
    grid->SetEditDelay(500);
    Click(anna, Tag::Mobile, 1);
    EXPECT_FALSE(grid->IsEditing());
    // Ends as soon as the edit begins. The limit is twenty times the delay, so a slow machine does
    // not fail the test.
    ASSERT_TRUE(ServeEventsUntil([&] { return grid->IsEditing(); }, 10000));
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), S("+49170"));
    EXPECT_EQ(editor->maxLength(), 48);
    // A number keeps only the characters a number may hold.
    editor->clear();
    // Typed key by key, so that each character meets the editor's filter: a, b and x are dropped,
    // while the plus sign, the digits, the space and the brackets stay, which leaves "+49 (0)".
    Type(editor, S("a+4b9 (0)x"));
    EXPECT_EQ(editor->text(), S("+49 (0)"));
    Press(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    // Escape drops what was typed: the field keeps its number and the contact is not marked as
    // changed.
    EXPECT_EQ(anna->Fields().ListKind(FieldKind::Mobile, FieldLocation::Any).first()->ValueText(), S("+49170"));
    EXPECT_FALSE(anna->Changed);
}

TEST_F(PhonebookCellEditTest, DeletedContactsAndSeveralSelectedRowsAreNotEdited)
{
    const struct
    {
        const char *name;
        bool deletedView;
        const char *contact;
        bool twoRows;
        // The answer expected from EditFocusedCell, which is asked directly here and so without
        // the delay of a click.
        bool edits;
    } cases[] = {
        {"one row", false, "Anna", false, true},
        {"two rows selected", false, "Anna", true, false},
        {"marked deleted", true, "Clara", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open({{.First = "Anna", .Fields = {{FieldKind::Telephone, 0, "+49301"}}},
              {.First = "Boris", .Fields = {{FieldKind::Telephone, 0, "+49302"}}},
              {.First = "Clara", .Deleted = true, .Fields = {{FieldKind::Telephone, 0, "+49303"}}}},
             NokiaCode, c.deletedView);
        FocusCell(Contact(c.contact), Tag::General);
        if (c.twoRows) {
            // Has to follow FocusCell, which clears the selection. Select without Clear adds
            // Boris's row to Anna's.
            grid->selectionModel()->select(Cell(Contact("Boris"), Tag::General),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            ASSERT_EQ(grid->SelectedRowCount(), 2);
        }
        window->EditFocusedCell();
        EXPECT_EQ(grid->IsEditing(), c.edits);
        if (c.edits) {
            // The editor is not drawn over the highlight.
            EXPECT_EQ(grid->SelectedRowCount(), 0);
        } else {
            // A refused edit leaves the selection as it was: two rows in the second case, one in
            // the third.
            EXPECT_EQ(grid->SelectedRowCount(), c.twoRows ? 2 : 1);
        }
        // Ends this case's window before the next one is opened. Until Open has set it again, the
        // grid pointer must not be used.
        form.reset();
    }
}

TEST_F(PhonebookCellEditTest, ACommittedNumberChangesTheFieldAndMarksTheContactChanged)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Telephone, 0, "+49301"}, {FieldKind::Telephone, 1, "+49302"}}},
          {.First = "Boris"}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    // The number given with location 1 is the one found as Home. It takes the second line of the
    // cell, so the test shows that an edit reaches the focused line and not simply the first.
    TSymbianPhoneNumber *home = anna->Fields().FindKind(FieldKind::Telephone, FieldLocation::Home);
    ASSERT_NE(home, nullptr);
    // Moves the focus to the line that shows the given field, which FocusedField then confirms.
    window->LocateContact(anna, home);
    QApplication::processEvents();
    ASSERT_EQ(grid->FocusedField(), home);

    window->EditFocusedCell();
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), S("+49302"));
    // Everything is selected, so that typing replaces the old number and does not add to it.
    editor->selectAll();
    Type(editor, S("+49 30 77"));
    Press(editor, Qt::Key_Return);

    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(home->ValueText(), S("+49 30 77"));
    EXPECT_TRUE(anna->Changed);
    EXPECT_FALSE(Contact("Boris")->Changed);
    // Read through the model, to show that the cell follows the field and that its first line is
    // untouched.
    EXPECT_EQ(Cell(anna, Tag::General).data(TPhonebookGridModel::LinesRole).toStringList(),
              Texts({"+49301", "+49 30 77"}));
    // The edited row is focused and selected again.
    EXPECT_EQ(grid->currentIndex(), Cell(anna, Tag::General));
    // The selection is empty while an editor is open, so it has to be restored when the edit ends.
    EXPECT_EQ(grid->SelectedRowCount(), 1);
}

TEST_F(PhonebookCellEditTest, AddItemOpensAnEmptyLineThatANumberMakesAFieldAndEscapeTakesBack)
{
    Open({{.First = "Anna",
           .Fields = {{FieldKind::Mobile, 0, "+49170"}, {FieldKind::Mobile, 1, "+49171"}, {FieldKind::Pager, 0, "555"}}},
          {.First = "Boris"}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    // Asked before anything is added, because the answer may depend on the fields the phone model
    // allows. A negative value would mean that there is no place for another mobile number.
    const int location = NewFieldLocation(FieldKind::Mobile, window->ModelNumber);
    ASSERT_GE(location, 0);
    TPhonebookRow *row = window->GridModel()->RowOfEntry(anna);
    ASSERT_NE(row, nullptr);
    FocusCell(anna, Tag::Mobile);
    const int fields = anna->Fields().Count();

    window->AddItemButtonClick();
    ASSERT_TRUE(grid->IsEditing());
    // The pager number shares the cell with the two mobile numbers, so three lines are taken and
    // the new one is the fourth, although it will be only the third mobile number.
    EXPECT_EQ(grid->FocusedLine(), 4);
    // The new line has no field behind it yet; the field comes into being when the number is
    // committed.
    EXPECT_EQ(grid->FocusedField(), nullptr);
    EXPECT_EQ(row->LineCount, 4);
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString());
    Type(editor, S("+49172"));
    Press(editor, Qt::Key_Return);

    EXPECT_FALSE(grid->IsEditing());
    ASSERT_EQ(anna->Fields().Count(), fields + 1);
    const QList<TSymbianPhoneNumber *> mobiles = anna->Fields().ListKind(FieldKind::Mobile, FieldLocation::Any);
    ASSERT_EQ(mobiles.size(), 3);
    // A new field goes to the end of its kind, so the last one is the one just typed.
    TSymbianPhoneNumber *added = mobiles.last();
    EXPECT_EQ(added->GetKind(), FieldKind::Mobile);
    EXPECT_EQ(added->GetLocation(), location);
    EXPECT_EQ(added->ValueText(), S("+49172"));
    EXPECT_EQ(added->FieldLabel(), book->FieldLabelList().GetFieldLabel(FieldKind::Mobile, location));
    EXPECT_TRUE(anna->Changed);
    // Still four: the empty line has become the line of the new field, and no further one was
    // added.
    EXPECT_EQ(row->LineCount, 4);

    // Escape takes the empty line back and adds nothing.
    window->AddItemButtonClick();
    ASSERT_TRUE(grid->IsEditing());
    // The same steps once more, now from four lines: the empty line is the fifth, and after Escape
    // both the focus and the line count are back at four.
    EXPECT_EQ(grid->FocusedLine(), 5);
    EXPECT_EQ(row->LineCount, 5);
    editor = Editor();
    ASSERT_NE(editor, nullptr);
    Press(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(anna->Fields().Count(), fields + 1);
    EXPECT_EQ(grid->FocusedLine(), 4);
    EXPECT_EQ(row->LineCount, 4);
}

TEST_F(PhonebookCellEditTest, AddItemInAnEmptyBirthdayCellPicksADateThatBecomesTheBirthday)
{
    Open({{.First = "Anna"}, {.First = "Boris"}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    FocusCell(anna, Tag::Birthday);

    window->AddItemButtonClick();
    ASSERT_TRUE(grid->IsEditing());
    QApplication::processEvents();
    QDateEdit *picker = OpenCellEditor<QDateEdit>(*grid);
    ASSERT_NE(picker, nullptr);
    // An empty cell has no date to start from, so the picker opens on today's.
    EXPECT_EQ(picker->date(), QDate::currentDate());
    picker->setDate(QDate(1985, 3, 2));
    Press(picker, Qt::Key_Return);

    EXPECT_FALSE(grid->IsEditing());
    TSymbianPhoneNumber *birthday = anna->Fields().FindKind(FieldKind::Birthday, FieldLocation::General);
    ASSERT_NE(birthday, nullptr);
    // Stored as a date and not as the text that was entered.
    EXPECT_EQ(birthday->ValueType(), TSymbianPhoneNumber::DateTimeValue);
    // A birthday is kept as a number of days, with 0 for none, so the expected date goes through
    // the same conversion.
    EXPECT_EQ(anna->GetBirthday(), DateToDays(QDate(1985, 3, 2)));
    EXPECT_TRUE(anna->Changed);
}

TEST_F(PhonebookCellEditTest, ATypedBirthdayIsReadInTheUsersLocaleOrRefusedWithTheReason)
{
    // A default-constructed QLocale takes the default of this moment, so it has to be made before
    // that is changed.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Puts the locale back even when an assertion leaves the test early; other tests in the
    // process would otherwise run with it.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    Open({{.First = "Anna"}, {.First = "Boris", .Birthday = "1980-01-02"}});
    // The cases share one window and build on each other: the first gives Anna the birthday that
    // the last, refused one must leave in place, and the second does the same for the third with
    // Boris.
    const struct
    {
        const char *contact;
        // The United States put the month first, so 7/4/1990 is the fourth of July and 31/12/1990
        // fails for want of a month 31. The form year-month-day is read as well.
        const char *typed;
        QDate birthday; // as stored afterwards
        bool refused;
    } cases[] = {
        {"Anna", "7/4/1990", QDate(1990, 7, 4), false},
        {"Boris", "1985-03-02", QDate(1985, 3, 2), false},
        {"Boris", "7/4/19x0", QDate(1985, 3, 2), true},
        {"Anna", "31/12/1990", QDate(1990, 7, 4), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, so that the count below is that of this entry alone.
        boxes.clear();
        TSymbianPhonebookEntry *contact = Contact(c.contact);
        FocusCell(contact, Tag::Birthday);
        // Adding works only while there is no birthday, and editing needs one. Anna therefore
        // takes the first way in her first case and the second in her last.
        if (contact->GetBirthday() == 0)
            window->AddItemButtonClick();
        else
            window->EditFocusedCell();
        ASSERT_TRUE(grid->IsEditing());
        QApplication::processEvents();
        QDateEdit *picker = OpenCellEditor<QDateEdit>(*grid);
        ASSERT_NE(picker, nullptr);
        // Typed and not set with setDate, because reading the text is what is tested.
        for (const QChar ch : QString::fromLatin1(c.typed))
            Press(picker, ch.toUpper().unicode(), QString(ch));
        Press(picker, Qt::Key_Return);
        QApplication::processEvents();

        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(contact->GetBirthday(), DateToDays(c.birthday));
        if (c.refused) {
            ASSERT_EQ(boxes.size(), 1);
            // Only the start of the message is fixed, with the text as the user typed it; an
            // explanation may follow.
            EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("\"%1\" is not a date.").arg(QLatin1String(c.typed))))
                << boxes.first().toStdString();
        } else {
            EXPECT_TRUE(boxes.isEmpty());
        }
    }
}

TEST_F(PhonebookCellEditTest, AddItemDoesNothingWhereTheContactKeepsOnlyOneValue)
{
    const struct
    {
        const char *name;
        const char *productCode;
        int tag;
    } cases[] = {
        {"a second birthday", NokiaCode, Tag::Birthday},
        {"a second note on UIQ", UIQCode, Tag::Note},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Anna already has one note and one birthday, so each case starts with the column's single
        // value taken.
        Open({{.First = "Anna", .Fields = {{FieldKind::Note, 0, "likes tea"}}, .Birthday = "1990-05-01"},
              {.First = "Boris"}},
             c.productCode);
        TSymbianPhonebookEntry *anna = Contact("Anna");
        FocusCell(anna, c.tag);
        const int fields = anna->Fields().Count();
        const TPhonebookRow *row = window->GridModel()->RowOfEntry(anna);
        // Taken beforehand, to show afterwards that no empty line was left in the row.
        const int lines = row->LineCount;

        window->AddItemButtonClick();
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->FocusedLine(), 1);
        EXPECT_EQ(row->LineCount, lines);
        EXPECT_EQ(anna->Fields().Count(), fields);
        form.reset();
    }
}

} // namespace
