// The to-do window driven offscreen through the main window: the nodes of
// the to-do section, the layout kept between runs, the phone families, the
// phone menus, the clipboard watch, the done mark and the header's sorting.

#include "ToDoWindowFixture.h"

#include "link/core/TraceLog.h"
#include "options/OptionsModel.h"
#include "shell/ReportMenus.h"
#include "shell/SharedDialogs.h"
#include "shell/WindowMessages.h"
#include "shell/controls/HTMLStatusBar.h"
#include "support/shell/CommandReach.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/CommandPictureChecks.h"
#include "support/widgets/FormControl.h"
#include "tests/support/TestText.h"
#include "windows/todo/TasksGrid.h"
#include "windows/todo/ToDoSettings.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace {

// Builds phones and to-dos through the fixture, opens the main window on a node of the to-do
// section and checks what the to-do window then lists, colours, enables and stores. Tests reach
// rows by subject rather than by number, because the sort order moves them. Foreground colours are
// read from the model's roles, while focus goes through the grid, as the command rules follow its
// current row.
class ToDoWindowTestCase : public ToDoWindowFixture
{
protected:
    // Two of each priority, one of each deleted.
    void FillPriorities()
    {
        // The arguments after the priority are the done mark, the deleted mark and the due date in
        // days from today, so -1 is overdue and 0 is due today.
        AddToDo(S("high one"), 1);
        AddToDo(S("high gone"), 1, false, true);
        AddToDo(S("normal one"), 2);
        AddToDo(S("normal gone"), 2, false, true);
        AddToDo(S("low one"), 3);
        AddToDo(S("low gone"), 3, false, true);
    }

    static bool Traced(const QString &text)
    {
        for (const QByteArray &line : CallLogger.Lines())
            if (QString::fromLatin1(line.mid(20)) == text)
                return true;
        return false;
    }

    // An invalid colour means that the model sets no colour of its own and the row is drawn in the
    // default one. A subject that is not listed also gives an invalid colour, but the failure
    // recorded here keeps that from passing as "no colour".
    QColor ForegroundOf(const QString &subject) const
    {
        TTasksGridModel *rows = window->Rows();
        for (int row = 0; row < rows->RowCount(); ++row)
            if (rows->EntryAt(row)->GetText() == subject)
                return qvariant_cast<QColor>(rows->index(row, tcSubject).data(Qt::ForegroundRole));
        ADD_FAILURE() << "not listed: " << subject.toStdString();
        return QColor();
    }

    // Makes the row current without opening an editor. Call it after any change of node or
    // sorting, as the row number is looked up anew each time.
    void Focus(const QString &subject)
    {
        TTasksGridModel *rows = window->Rows();
        for (int row = 0; row < rows->RowCount(); ++row) {
            if (rows->EntryAt(row)->GetText() == subject) {
                FormControl<TTasksGrid>(*window, "TasksGrid")->setCurrentIndex(rows->index(row, tcSubject));
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << subject.toStdString();
    }
};

} // namespace

TEST_F(ToDoWindowTestCase, TheSectionsNodesFilterOneWindowReusedInPlace)
{
    MakePhone();
    FillPriorities();
    // Making the phone and the to-dos may log lines too; cleared here, the log holds what Open
    // writes.
    CallLogger.Clear();
    Open();
    EXPECT_TRUE(Traced(S("PhoneTreeFocusChanged - ToDo - 1")));
    EXPECT_EQ(form->ActiveSectionForm(), window);
    EXPECT_EQ(Subjects().size(), 6) << "priorities 1 to 9, the deleted ones kept";
    EXPECT_EQ(ForegroundOf(S("low gone")), QColor(Qt::gray));
    EXPECT_FALSE(ForegroundOf(S("low one")).isValid());

    // Emptied again so that the "reused" line can come from this change of node alone.
    CallLogger.Clear();
    Select(Nodes().ToDoHighNode);
    EXPECT_EQ(ToDoListForm, window) << "one window, reused";
    EXPECT_TRUE(Traced(S("PhoneTreeFocusChanged - ToDo - reused")));
    // Both have priority 1, so the subject decides: "high gone" comes before "high one".
    EXPECT_EQ(Subjects(), (QStringList{S("high gone"), S("high one")}));
    EXPECT_EQ(ForegroundOf(S("high gone")), QColor(Qt::gray));
    EXPECT_FALSE(window->IsDeletedView());

    Select(Nodes().ToDoDeletedNode);
    EXPECT_EQ(ToDoListForm, window);
    EXPECT_TRUE(window->IsDeletedView());
    EXPECT_TRUE(window->IsShowDeleted());
    EXPECT_EQ(Subjects(), (QStringList{S("high gone"), S("normal gone"), S("low gone")}));
    // The clipboard holds a to-do the window could paste. The paste rules below are therefore
    // false because of the deleted view and not for want of something to paste.
    QApplication::clipboard()->setText(QStringLiteral("ZDLS II v1.0_TODO\r\n"));
    // Rule asks for a command's condition, while the button's enabled state is checked separately
    // below; the update carries the one over to the other.
    window->UpdateActions();
    for (const char *name : {"AddButton", "LoadButton", "PasteButton", "PasteItem", "ImportButton"})
        EXPECT_FALSE(Rule(name)) << name;
    EXPECT_FALSE(window->Actions().Button("ImportButton")->isEnabled());
    EXPECT_TRUE(Rule("RestoreFromDeletedButton"));

    Select(Nodes().ToDoNode);
    EXPECT_EQ(ToDoListForm, window);
    EXPECT_FALSE(window->IsDeletedView());
    EXPECT_EQ(Subjects().size(), 6);
    EXPECT_TRUE(Rule("AddButton"));
    EXPECT_TRUE(window->Actions().Button("ImportButton")->isEnabled());
    // The clipboard is shared by the whole process, so the text must not stay behind for later
    // tests.
    QApplication::clipboard()->clear();
}

TEST_F(ToDoWindowTestCase, AFreshRegistryGivesTheDefaultLayoutAndARestartKeepsIt)
{
    MakePhone();
    FillPriorities();
    Open();
    // The order is subject, a second width, due date: the resize to 150 below changes the first
    // number, and the third is the due date section's size.
    EXPECT_EQ(window->ColumnWidths(), (std::array<int, 3>{86, 180, 120}));
    QHeaderView *header = FormControl<TTasksGrid>(*window, "TasksGrid")->header();
    // The section on screen may be wider than the stored 86, since the subject stretches over the
    // room left by the other columns. That is why this is a lower bound and the due date an exact
    // size.
    EXPECT_GE(header->sectionSize(tcSubject), 86) << "the subject takes the rest of the row";
    EXPECT_EQ(header->sectionSize(tcDueDate), 120);
    EXPECT_TRUE(header->isSectionHidden(tcAlarm)) << "the alarm column is the numbered families'";
    // Column 1 is the priority and direction 0 is ascending, which the order of the subjects below
    // confirms.
    EXPECT_EQ(window->HeaderSortColumn(), 1);
    EXPECT_EQ(window->HeaderSortDirection(), 0);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    // By priority, ties by subject.
    EXPECT_EQ(Subjects(), (QStringList{S("high gone"), S("high one"), S("normal gone"), S("normal one"),
                                       S("low gone"), S("low one")}));

    // The user sorts by subject and widens it; the window is closed with the
    // program.
    header->resizeSection(tcSubject, 150);
    window->TasksGridHeaderClick(tcSubject);
    // Destroying the main form closes the to-do window with it, and that is when the layout is
    // written. Neither window nor header may be used after this until Open has run again.
    form.reset();
    {
        // The fallback widths of 1 and the fallback column 0 match nothing expected below, so a
        // width or column missing from the store cannot pass for a stored one.
        const TToDoListSettings stored = ReadToDoListSettings(TToDoListSettings{{1, 1, 1}, 0, 0});
        EXPECT_EQ(stored.Widths, (std::array<int, 3>{150, 180, 120}));
        EXPECT_EQ(stored.SortColumn, 3);
        EXPECT_EQ(stored.SortDirection, 0);
    }

    Open();
    // The old header went with the first form, so the pointer is fetched again from the new
    // window.
    header = FormControl<TTasksGrid>(*window, "TasksGrid")->header();
    EXPECT_EQ(header->sectionSize(tcSubject), 150);
    EXPECT_EQ(window->HeaderSortColumn(), 3);
    // Two columns are kept apart: the header's, restored from the store as 3, and the last clicked
    // one, which starts at 1 in a new window. A click flips the direction when it hits the last
    // clicked column, so the restored column needs one click to catch up.
    EXPECT_EQ(window->GetSortColumn(), 1) << "the last click's column starts anew";
    EXPECT_EQ(Subjects().first(), S("high gone"));
    // The first click on "Subject" only makes it the clicked column...
    window->TasksGridHeaderClick(tcSubject);
    EXPECT_EQ(window->HeaderSortDirection(), 0);
    // ...the second flips it.
    window->TasksGridHeaderClick(tcSubject);
    EXPECT_EQ(window->HeaderSortDirection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Descending by subject puts "normal one" first, as "normal" follows "low" and "high", and
    // "one" follows "gone".
    EXPECT_EQ(Subjects().first(), S("normal one"));
}

TEST_F(ToDoWindowTestCase, SubjectsAndDueDatesShowWholeAndTheRowFillsTheGrid)
{
    MakePhone();
    // A long subject and due dates 3 and 40 days ahead give the two columns texts of different
    // widths to fit.
    AddToDo(S("Load entry points into the quarterly report"), 1, false, false, 3);
    AddToDo(S("Call back"), 2, false, false, 40);
    Open();
    // Lets the posted layout and resize events run, so that the sizes below are the final ones.
    QApplication::processEvents();
    QTreeView *grid = FormControl<TTasksGrid>(*window, "TasksGrid");
    QHeaderView *header = grid->header();
    for (int column : {int(tcSubject), int(tcDueDate)}) {
        SCOPED_TRACE(column);
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "the caption";
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex cell = grid->model()->index(row, column);
            // The size hint is what the cell needs to draw its text uncut, so a smaller section
            // would show an ellipsis.
            EXPECT_GE(header->sectionSize(column), grid->sizeHintForIndex(cell).width())
                << cell.data().toString().toStdString();
        }
    }
    // Neither half the grid empty nor a row that scrolls sideways.
    EXPECT_EQ(header->length(), grid->viewport()->width());
    // A maximum of 0 means there is nowhere to scroll. Together with the equal lengths above it
    // shows that the sections fill the viewport exactly.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ToDoWindowTestCase, ThePhoneFamilyDecidesPriorityRangeStatusAndOverdueColour)
{
    const TColor savedIllegal = IllegalColor;
    // A colour of its own, equal to the 0xFF, 0x00, 0xFF checked below, so that an overdue row
    // cannot be confused with another colour the program uses.
    IllegalColor = clFuchsia;
    const struct
    {
        const char *code;
        bool numbered;
    } families[] = {{ToDoWindowTest::SonyEricssonCode, true}, {ToDoWindowTest::NokiaCode, false}};
    for (const auto &family : families) {
        SCOPED_TRACE(family.code);
        // The loop runs one body for two phones and needs a fresh fixture for each. The framework
        // has already called SetUp once and will call TearDown at the end, so the pair goes in
        // this order to stay balanced.
        TearDown();
        SetUp();
        MakePhone(family.code);
        AddToDo(S("p2"), 2);
        AddToDo(S("p3"), 3);
        AddToDo(S("p8"), 8);
        AddToDo(S("p9"), 9);
        // The three to-dos from here on differ in the due day and the done mark alone, which
        // separates the overdue rule from the priority.
        AddToDo(S("overdue"), 2, false, false, -1);
        AddToDo(S("overdue done"), 2, true, false, -1);
        AddToDo(S("due today"), 2, false, false, 0);
        Open();

        const struct
        {
            const char *subject;
            bool down;
        } focus[] = {{"p2", true}, {"p3", family.numbered}, {"p8", family.numbered}, {"p9", false}};
        // Down is allowed while a lower priority exists. Numbered phones go to 9, so 2, 3 and 8
        // can go down and 9 cannot; the others end at 3, so 2 alone can. Up holds for all four, as
        // none of them is at priority 1.
        for (const auto &f : focus) {
            Focus(S(f.subject));
            EXPECT_EQ(Rule("DownButton"), f.down) << f.subject;
            EXPECT_EQ(Rule("UpButton"), true) << f.subject;
        }

        const QColor illegal(0xFF, 0x00, 0xFF);
        // Comparing the equality with the flag tests both ways at once: the numbered family must
        // show the overdue colour and the other must not.
        EXPECT_EQ(ForegroundOf(S("overdue")) == illegal, family.numbered);
        // A done to-do is no longer overdue, and one due today is not overdue yet; both keep the
        // default colour in either family.
        EXPECT_FALSE(ForegroundOf(S("overdue done")).isValid());
        EXPECT_FALSE(ForegroundOf(S("due today")).isValid());

        TTasksGridModel *rows = window->Rows();
        const QModelIndex priority = rows->index(0, tcPriority);
        // The priority is shown either as text or as a picture, never as both: numbered phones
        // give the number, the others an icon and an empty text.
        EXPECT_EQ(priority.data().toString().isEmpty(), !family.numbered);
        EXPECT_EQ(priority.data(Qt::DecorationRole).isValid(), !family.numbered);
        EXPECT_EQ(FormControl<TTasksGrid>(*window, "TasksGrid")->isColumnHidden(tcAlarm), !family.numbered);

        const THTMLStatusBar *status = FormControl<THTMLStatusBar>(*window, "StatusBar");
        // All seven to-dos count, whatever their priority or done mark.
        EXPECT_EQ(status->PanelText(1), S("Phone memory: <font color=\"clBlue\">7</font>"));
        if (family.numbered) {
            for (int panel = 3; panel <= 5; ++panel)
                EXPECT_TRUE(status->PanelText(panel).isEmpty()) << panel;
        } else {
            // No to-do has priority 1. Four have priority 2: "p2", the two overdue ones and the
            // one due today. "p3" is the one low to-do; 8 and 9 lie outside the three levels and
            // are counted in none of the panels.
            EXPECT_EQ(status->PanelText(3), S("High: <font color=\"clRed\">0</font>"));
            EXPECT_EQ(status->PanelText(4), S("Normal: <font color=\"clBlack\">4</font>"));
            EXPECT_EQ(status->PanelText(5), S("Low: <font color=\"clNavy\">1</font>"));
        }
    }
    // IllegalColor is a global, so the saved value goes back for the tests that follow.
    IllegalColor = savedIllegal;
}

TEST_F(ToDoWindowTestCase, TheOtherPhonesAreOfferedByTheirAliases)
{
    MakePhone();
    MakePhone(ToDoWindowTest::NokiaCode, ToDoWindowTest::kOtherIMEI, S("R&D"));
    AddToDo(S("one"), 1);
    Open();
    for (QMenu *menu : {window->CopyToPhoneMenu, window->MoveToPhoneMenu}) {
        // Two phones exist and one is offered: the phone that holds the to-do is left out of its
        // own menus.
        ASSERT_EQ(menu->actions().size(), 1);
        // Doubled, so that the menu shows the "&" rather than a mnemonic.
        EXPECT_EQ(menu->actions().first()->text(), S("R&&D"));
    }
    Focus(S("one"));
    EXPECT_TRUE(Rule("CopyToPhoneMenu"));
    EXPECT_TRUE(Rule("MoveToPhoneMenu"));

    // Without another phone both go dark.
    phones.phones_.pop_back();
    // The phone was taken from the list directly, which tells the window nothing. The message
    // makes it rebuild both menus, and the update after it then turns the emptied ones off.
    SendWindowMessage(window, WM_NEW_PHONE_CONNECTED);
    window->UpdateActions();
    EXPECT_TRUE(window->CopyToPhoneMenu->isEmpty());
    EXPECT_FALSE(Rule("CopyToPhoneMenu"));
    EXPECT_FALSE(Rule("MoveToPhoneMenu"));
    EXPECT_FALSE(window->CopyToPhoneMenu->isEnabled());
}

TEST_F(ToDoWindowTestCase, ThePasteCommandsFollowTheClipboard)
{
    MakePhone();
    AddToDo(S("one"), 1);
    Open();
    const struct
    {
        const char *text;
        bool paste;
    } cases[] = {
        {"ZDLS II v1.0_TODO\r\nS=one\r\n", true},
        {"plain text", false},
        {"ZDLS II v1.0_TODO", true},
        {"ZDLS II v1.0_TODO2\r\n", false},
        {"ZDLS II v1.0_TODO\n", true},
    };
    for (const auto &c : cases) {
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(Rule("PasteButton"), c.paste) << c.text;
        EXPECT_EQ(Rule("PasteItem"), c.paste) << c.text;
    }
    // An empty clipboard is a case of its own, and clearing it also leaves nothing for later
    // tests.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(Rule("PasteButton"));
}

TEST_F(ToDoWindowTestCase, TickingInTheDeletedViewKeepsTheRowAndTheHeaderSortsByItsRules)
{
    MakePhone();
    // Subject and priority give the order alpha, beta, gamma, while the due dates, 5, 3 and 1 days
    // ahead, give the reverse. The deleted "gamma" is in the full list as well.
    AddToDo(S("beta"), 2, false, false, 3);
    AddToDo(S("alpha"), 1, false, false, 5);
    AddToDo(S("gamma"), 3, false, true, 1);
    Open(&TPhoneNodes::ToDoDeletedNode);
    ASSERT_EQ(Subjects(), QStringList{S("gamma")});
    TTasksGridModel *rows = window->Rows();
    FormControl<TTasksGrid>(*window, "TasksGrid")->setCurrentIndex(rows->index(0, tcSubject));
    // Setting the check state through the model is what the view does when the user ticks the box.
    // The assert also shows that the model accepts the change in the deleted view.
    ASSERT_TRUE(rows->setData(rows->index(0, tcDone), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Subjects(), QStringList{S("gamma")}) << "a ticked deleted to-do stays deleted";
    // The row was kept, and the to-do itself has taken the done mark.
    EXPECT_TRUE(rows->EntryAt(0)->GetCrossedOut());

    Select(Nodes().ToDoNode);
    EXPECT_EQ(Subjects(), (QStringList{S("alpha"), S("beta"), S("gamma")}));
    // A real click on the header's "Subject", then one more.
    QHeaderView *header = FormControl<TTasksGrid>(*window, "TasksGrid")->header();
    // Taken from the section's present position, so the click hits "Subject" whatever the widths
    // of the columns before it.
    const QPoint subject(header->sectionViewportPosition(tcSubject) + 5, header->height() / 2);
    // The clicked column changes from priority to subject and the direction stays ascending, so
    // the order looks the same as before.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, subject);
    EXPECT_EQ(Subjects(), (QStringList{S("alpha"), S("beta"), S("gamma")}));
    // The second click on the same column flips the direction.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, subject);
    EXPECT_EQ(Subjects(), (QStringList{S("gamma"), S("beta"), S("alpha")}));
    EXPECT_EQ(header->sortIndicatorSection(), tcSubject);
    // "Due Date" keeps the direction.
    window->TasksGridHeaderClick(tcDueDate);
    // The direction is still descending, so the latest date comes first: alpha in 5 days, beta in
    // 3, gamma in 1.
    EXPECT_EQ(Subjects(), (QStringList{S("alpha"), S("beta"), S("gamma")}));
    EXPECT_EQ(window->HeaderSortDirection(), 1);
    // The picture column does not sort, nor move the header's mark.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(tcState) + 5, header->height() / 2));
    // Qt moves the indicator by itself when a section is clicked, so the window has to put it back
    // for a column that does not sort.
    EXPECT_EQ(header->sortIndicatorSection(), tcDueDate);
    EXPECT_EQ(Subjects(), (QStringList{S("alpha"), S("beta"), S("gamma")}));
}

TEST_F(ToDoWindowTestCase, TheFontSetsTheRowHeightAndTheMessagesAreAnswered)
{
    MakePhone();
    AddToDo(S("one"), 1);
    Open();
    // Twice the main font's size and 4.
    EXPECT_TRUE(SendWindowMessage(window, WM_MAIN_FONT_CHANGED));
    // A font set in pixels reports a point size of -1, for which the formula below would mean
    // nothing.
    ASSERT_GT(form->MainFont().pointSize(), 0);
    // A font of 9 points, for example, gives rows of 9 * 2 + 4 = 22.
    EXPECT_EQ(window->RowHeight(), form->MainFont().pointSize() * 2 + 4);
    EXPECT_TRUE(SendWindowMessage(window, WM_UPDATE_PHONE_STATUS));
    EXPECT_TRUE(SendWindowMessage(window, WM_LANGUAGE_CHANGED));
    // The captions are read after the language message, so they are the ones in place once it has
    // been handled.
    EXPECT_EQ(window->Rows()->headerData(tcSubject, Qt::Horizontal).toString(), S("Subject"));
    EXPECT_EQ(window->Rows()->headerData(tcDueDate, Qt::Horizontal).toString(), S("Due Date"));
}

TEST_F(ToDoWindowTestCase, EveryReachableControlHasAnAccessibleName)
{
    MakePhone();
    AddToDo(S("one"), 1);
    Open();
    for (QToolButton *button : FormControl<QToolBar>(*window, "ToDoToolBar")->findChildren<QToolButton *>()) {
        // Buttons hidden for this phone or window size cannot be reached and need no name here.
        if (button->isVisible()) {
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        }
    }
    EXPECT_FALSE(FormControl<TTasksGrid>(*window, "TasksGrid")->accessibleName().isEmpty());
    const QModelIndex state = window->Rows()->index(0, tcState);
    // A to-do made here has changes the phone has not got.
    EXPECT_EQ(state.data(Qt::AccessibleTextRole).toString(), S("Phone memory, Changed"));
    // The column shows a picture on this phone, so the word must come from the accessible text for
    // a screen reader to have something to say.
    EXPECT_EQ(window->Rows()->index(0, tcPriority).data(Qt::AccessibleTextRole).toString(), S("High"));
}

TEST_F(ToDoWindowTestCase, EveryCommandAndEveryPriorityShowsAPictureOfItsOwn)
{
    MakePhone();
    AddToDo(S("high"), 1);
    AddToDo(S("normal"), 2);
    AddToDo(S("low"), 3);
    Open();
    // At least one picture must have been found, so a window whose bars show none cannot pass.
    EXPECT_GE(ExpectTablePicturesOnBars(window), 1);
    ExpectThemePicturesInMenus(window);
    // A set drops duplicates: two priorities sharing a picture would leave fewer than three
    // numbers.
    QSet<int> priorities;
    for (int row = 0; row < window->Rows()->rowCount(); ++row)
        priorities << ThemePictureIndexOf(window->Rows()->index(row, tcPriority).data(Qt::DecorationRole).value<QIcon>());
    EXPECT_EQ(priorities, QSet<int>({160, 161, 162}));
}

TEST_F(ToDoWindowTestCase, ASubjectEditedInTheGridIsStoredUniqueAndResorted)
{
    MakePhone();
    AddToDo(S("apples"), 1);
    AddToDo(S("bread"), 1);
    AddToDo(S("done"), 1, true);
    Open();
    // Column 1 was the clicked one, so this first click sorts by subject in ascending order.
    window->TasksGridHeaderClick(tcSubject);
    ASSERT_EQ(Subjects(), (QStringList{S("apples"), S("bread"), S("done")}));
    TTasksGridModel *rows = window->Rows();
    FormControl<TTasksGrid>(*window, "TasksGrid")->setFocus();
    FormControl<TTasksGrid>(*window, "TasksGrid")->setCurrentIndex(rows->index(0, tcSubject));
    QTest::keyClick(FormControl<TTasksGrid>(*window, "TasksGrid"), Qt::Key_Return);
    QApplication::processEvents();
    // The editor belongs to the grid and has no name to find it by; once open, it is the widget
    // with the focus. The cast gives null when no line editor was opened.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "Enter opens the subject's editor";
    // The subject of another to-do, chosen to force a clash.
    editor->setText(S("bread"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // "apples" became "bread #1", as "bread" was taken, and the to-do that already had the name
    // kept it.
    EXPECT_EQ(Subjects(), (QStringList{S("bread"), S("bread #1"), S("done")})) << "stored unique, sorted again";

    // A header click while the editor is open stores the typed subject,
    // then sorts by the clicked column.
    FormControl<TTasksGrid>(*window, "TasksGrid")->setCurrentIndex(rows->index(0, tcSubject));
    QTest::keyClick(FormControl<TTasksGrid>(*window, "TasksGrid"), Qt::Key_Return);
    QApplication::processEvents();
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(S("cheese"));
    // Row 0 is "bread" by now. The click must commit "cheese" before it sorts, or the new order
    // would be built from the old subject and the editor would be left over a different row.
    window->TasksGridHeaderClick(tcDone);
    QApplication::processEvents();
    EXPECT_FALSE(FormControl<TTasksGrid>(*window, "TasksGrid")->Editing());
    // Sorted by the done mark, the two open to-dos come first, by subject, and the done one last.
    EXPECT_EQ(Subjects(), (QStringList{S("bread #1"), S("cheese"), S("done")}));

    // A done to-do takes no editor.
    FormControl<TTasksGrid>(*window, "TasksGrid")->setCurrentIndex(rows->index(2, tcSubject));
    QTest::keyClick(FormControl<TTasksGrid>(*window, "TasksGrid"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(FormControl<TTasksGrid>(*window, "TasksGrid")->Editing());
}

TEST_F(ToDoWindowTestCase, ASubjectTypedInTheGridIsStoredWhenTheUserClicksElsewhere)
{
    MakePhone();
    AddToDo(S("apples"), 1);
    AddToDo(S("bread"), 1);
    AddToDo(S("cherries"), 1);
    Open();
    window->TasksGridHeaderClick(tcSubject);
    ASSERT_EQ(Subjects(), (QStringList{S("apples"), S("bread"), S("cherries")}));
    TTasksGrid *grid = FormControl<TTasksGrid>(*window, "TasksGrid");
    TTasksGridModel *rows = window->Rows();

    const struct
    {
        const char *name;
        std::function<void()> clickElsewhere;
    } cases[] = {
        {"another row",
         [&] {
             // The rectangle is worked out when the click is made, after the editor has opened.
             // Row 2 is far enough from the edited row 0 not to be covered by the editor.
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(rows->index(2, tcSubject)).center());
         }},
        {"another control", [&] { form->PhoneTree->setFocus(Qt::MouseFocusReason); }},
    };
    QStringList typed;
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        grid->setFocus();
        // Row 0 holds a different to-do in each pass: "apples" first, then "bread", since the
        // renamed one has sorted to the end.
        grid->setCurrentIndex(rows->index(0, tcSubject));
        QTest::keyClick(grid, Qt::Key_Return);
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "Enter opens the subject's editor";
        typed << S("zucchini ") + QString::fromLatin1(row.name);
        // With all of the old text selected, the first key replaces it; otherwise the typed text
        // would be added to it.
        editor->selectAll();
        QTest::keyClicks(editor, typed.last());
        row.clickElsewhere();
        QApplication::processEvents();
        EXPECT_FALSE(grid->Editing());
        // Stored once, in place of the old subject, and sorted in.
        QStringList expected{S("apples"), S("bread"), S("cherries")};
        // One original subject is gone for each pass. After the second, "cherries" is left and
        // both typed subjects follow, "zucchini another control" before "zucchini another row".
        expected = expected.mid(typed.size());
        expected += typed;
        expected.sort();
        EXPECT_EQ(Subjects(), expected);
    }
}

TEST_F(ToDoWindowTestCase, TheReportModuleTakesTheListedOrTheSelectedToDos)
{
    MakePhone();
    AddToDo(S("one"), 1);
    AddToDo(S("two"), 2);
    AddToDo(S("three"), 3);
    QList<QPair<QMenu *, ReportCallback>> asked;
    SetExportMenuBuilder([&asked](QMenu *menu, const QList<ReportSectionId> &sections, int, TReportModes,
                                  const ReportCallback &source) {
        EXPECT_EQ(sections, QList<ReportSectionId>{rsToDo});
        menu->addAction(QStringLiteral("report"));
        asked.append({menu, source});
    });
    // The builder refers to the local list, so it must be taken off however the test ends, a
    // failed assert included. Declared after the list, the guard runs before the list is
    // destroyed.
    const auto unset = qScopeGuard([] { SetExportMenuBuilder({}); });
    Open();
    ASSERT_GE(asked.size(), 3);
    EXPECT_TRUE(window->Actions().Button("BtnPrint")->isEnabled());
    // However narrow the window, the report menus stay on the bar: with the
    // bars' pictures at their one size the whole bar fits the narrowest window.
    EXPECT_TRUE(CommandReach::BarEntriesWithinReachWhenNarrow(*window, CommandReach::TNarrowest::BarFitsWhole));

    // Two rows selected: both the listed and the selected filters take them.
    TTasksGridModel *rows = window->Rows();
    QItemSelectionModel *selection = FormControl<TTasksGrid>(*window, "TasksGrid")->selectionModel();
    // The Rows flag selects the whole row and Select adds to what is selected already, so the next
    // call leaves two rows selected: "one" and "three".
    selection->select(rows->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(rows->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Asks a callback for its source as a report would, then runs the source's filter over all
    // entries. What comes back are the subjects the report would print; without a filter the list
    // stays empty.
    const auto taken = [&](const ReportCallback &callback) {
        TReportSource source;
        int dummy = 0;
        callback(&dummy, rsToDo, source);
        QStringList subjects;
        for (T7650CalendarToDo *entry : window->GetAllEntries())
            if (source.Filter && source.Filter(static_cast<const T7650CalendarBasicEntry *>(entry)))
                subjects.append(entry->GetText());
        EXPECT_EQ(source.Phone, phones.GetPhone(0));
        return subjects;
    };
    const QMenu *selectedMenu = window->Actions().Menu("MIExpSel");
    for (const auto &[menu, callback] : asked) {
        EXPECT_EQ(taken(callback), (QStringList{S("one"), S("three")}))
            << menu->objectName().toStdString();
    }
    // One row selected: the listed filter takes every row, the selected one that row.
    selection->clearSelection();
    selection->select(rows->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (const auto &[menu, callback] : asked) {
        // One selected row narrows the "MIExpSel" menu alone; the others go back to everything
        // listed. With two rows selected, above, all menus took the selection.
        const QStringList expected =
            menu == selectedMenu ? QStringList{S("two")} : QStringList{S("one"), S("two"), S("three")};
        EXPECT_EQ(taken(callback), expected) << menu->objectName().toStdString();
    }
}

TEST_F(ToDoWindowTestCase, HelpOpensTheWindowsTopic)
{
    MakePhone();
    Open();
    int topic = 0;
    TWMessageForm::HelpHook = [&topic](QWidget *, int context) { topic = context; };
    // The hook is static and writes to a local variable, so it must not outlive this test.
    const auto unset = qScopeGuard([] { TWMessageForm::HelpHook = {}; });
    QAction *help = window->Actions().Action("HelpButton");
    // Triggering a disabled action does nothing, so this tells a command that is off from a wrong
    // topic.
    ASSERT_TRUE(help->isEnabled());
    help->trigger();
    EXPECT_EQ(topic, 43000);
    EXPECT_TRUE(window->Actions().Action("SupportButton")->isEnabled());
}

TEST_F(ToDoWindowTestCase, ThePictureColumnsNeverTakeTheFocusAndTypingFindsASubject)
{
    MakePhone();
    // Cyrillic subjects, one with a capital, beside a Latin one: the search below has to ignore
    // case outside ASCII too.
    AddToDo(S("Ёлка"), 1);
    AddToDo(S("еда"), 1);
    AddToDo(S("Milk"), 1);
    Open();
    TTasksGridModel *rows = window->Rows();
    TTasksGrid *grid = FormControl<TTasksGrid>(*window, "TasksGrid");
    // Making a cell in a picture column current keeps the row but lands in a column to the right
    // of the priority.
    for (int column : {tcState, tcPriority}) {
        grid->setCurrentIndex(rows->index(1, column));
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_GT(grid->currentIndex().column(), tcPriority) << column;
    }
    // Puts the focus in the due date first, so that the next move shows which column is kept when
    // a picture cell is asked for.
    grid->setCurrentIndex(rows->index(0, tcDueDate));
    grid->setCurrentIndex(rows->index(2, tcState));
    EXPECT_EQ(grid->currentIndex().column(), tcDueDate) << "the focused column stays";

    // Capitals are typed and the stored subject is in small letters. Both letters must match,
    // which "Ёлка" does not.
    grid->keyboardSearch(S("ЕД"));
    ASSERT_TRUE(grid->currentIndex().isValid());
    EXPECT_EQ(rows->EntryAt(grid->currentIndex().row())->GetText(), S("еда"));
}

TEST(ToDoWindowAlone, WithoutAPhoneTheFillFailsToTheSwitch)
{
    TFakeShellHost host;
    // The host is declared first and so outlives the window that refers to it.
    TToDoListForm window(host);
    try {
        window.UpdateForm();
        ADD_FAILURE() << "filled without a phone";
    } catch (const std::exception &error) {
        // The text of the exception is checked, so some other failure of the fill does not pass
        // for the missing phone.
        EXPECT_STREQ(error.what(), "MobilePhone is nil");
    }
    EXPECT_EQ(window.Rows()->RowCount(), 0);
    // Shown without a phone it stays empty and says nothing.
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.Rows()->RowCount(), 0);
}
