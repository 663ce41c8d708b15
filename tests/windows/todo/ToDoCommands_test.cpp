// The to-do window's commands driven offscreen through the main window: the
// list changed in memory, the clipboard, ".tdl" files, the task editor and
// copying or moving to another phone.

#include "ToDoWindowFixture.h"

#include "services/calendar/files/ToDoText.h"
#include "shell/FileDialogs.h"
#include "shell/ShellHost.h"
#include "tests/support/TestText.h"
#include "windows/calendaredit/TaskEditUnit.h"
#include "windows/calendaredit/ToDoEditors.h"
#include "windows/todo/TasksGrid.h"
#include "windows/todo/ToDoListCommands.h"
#include "windows/todo/ToDoTransfer.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// Lets a test run the window's commands with no real dialog: each message box is recorded in Boxes
// and Buttons and answered at once, so a test triggers a command and then reads what the user
// would have been told. The records pile up over a test, so a check that needs an exact count
// clears them first.
class ToDoCommandsTest : public ToDoWindowFixture
{
protected:
    void SetUp() override
    {
        ToDoWindowFixture::SetUp();
        // Set after the base SetUp, so nothing done there can replace it. The lambda reads Answer
        // at the moment of the call, which lets a test switch from No to Yes between two commands.
        // A box that offers no Yes button gets Ok.
        services.MessageBox = [this](QWidget *, int icon, const QString &text, int buttons) {
            Boxes.append({icon, text});
            Buttons.append(buttons);
            return buttons & QMessageBox::Yes ? int(Answer) : int(QMessageBox::Ok);
        };
    }
    void TearDown() override
    {
        // The runner is reached through a free function and outlives the fixture. Left in place,
        // it would answer the task editor for the next test.
        ToDoEditorRunner() = nullptr;
        ToDoWindowFixture::TearDown();
    }

    // Goes through the QAction rather than the click handler, so a missing or disabled command
    // fails the test. A fatal assertion leaves only this helper, and the calling test runs on
    // after it.
    void Trigger(const char *name)
    {
        QAction *action = window->Actions().Action(name);
        ASSERT_NE(action, nullptr) << name;
        // QAction::trigger does nothing on a disabled action, so without this check the command
        // would be skipped silently.
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    // Gives the row in the grid, which need not be the entry's index in the phone's list. With
    // equal subjects the topmost row wins, and -1 means that no row shows the subject.
    int RowOf(const QString &subject) const
    {
        for (int row = 0; row < window->Rows()->RowCount(); ++row)
            if (window->Rows()->EntryAt(row)->GetText() == subject)
                return row;
        return -1;
    }

    // The rows of the subjects become the selection; the first is focused.
    void SelectSubjects(const QStringList &subjects)
    {
        window->ClearRowSelection();
        QList<int> rows;
        for (const QString &subject : subjects) {
            const int row = RowOf(subject);
            ASSERT_GE(row, 0) << subject.toStdString();
            rows.append(row);
        }
        // The list of subjects must not be empty, because the first row found takes the focus.
        window->FocusRow(rows.first(), tcSubject, false);
        window->SelectRowIndexes(rows);
        // Trigger insists on an enabled action, so the actions are brought up to date with the new
        // selection before a test uses one.
        window->UpdateActions();
    }

    QString LastBox() const { return Boxes.isEmpty() ? QString() : Boxes.last().second; }

    QList<QPair<int, QString>> Boxes;
    // Filled in step with Boxes, one button set per box. The two line up by index only as long as
    // a test clears neither or both.
    QList<int> Buttons;
    // Deleting commands go through by default; a test that wants a refusal sets No first.
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
};

} // namespace

TEST_F(ToDoCommandsTest, AddingUnderLowMakesALowNewTaskDueTodayAndOpensItsSubject)
{
    MakePhone();
    Open(&TPhoneNodes::ToDoLowNode);
    Trigger("AddButton");
    ASSERT_EQ(toDo->GetCount(), 1);
    auto *made = static_cast<T7650CalendarToDo *>(toDo->GetEntry(0));
    EXPECT_EQ(made->GetText(), S("New task"));
    // The Low node the window was opened on decides this priority: 3 is the lowest.
    EXPECT_EQ(made->GetPriority(), 3);
    // An ID of 0 marks a to-do that the phone has not numbered yet.
    EXPECT_EQ(made->GetID(), 0);
    EXPECT_EQ(DatePart(made->GetDueDate()), QDate::currentDate());
    EXPECT_EQ(Subjects(), QStringList{S("New task")});
    EXPECT_TRUE(FormControl<TTasksGrid>(*window, "TasksGrid")->Editing());
    EXPECT_EQ(window->FocusedRowIndex(), 0);
}

TEST_F(ToDoCommandsTest, APriorityThatLeavesTheNodeTakesTheRowAway)
{
    MakePhone();
    AddToDo(S("normal"), 2);
    AddToDo(S("other"), 2);
    Open(&TPhoneNodes::ToDoNormalNode);
    SelectSubjects({S("normal")});
    // Raises the priority from 2 to 1. The entry stays in the list but no longer belongs under the
    // Normal node, so its row goes from this view and turns up under High.
    Trigger("UpButton");
    EXPECT_EQ(Subjects(), QStringList{S("other")});
    Select(Nodes().ToDoHighNode);
    EXPECT_EQ(Subjects(), QStringList{S("normal")});
}

TEST_F(ToDoCommandsTest, LessPriorityStopsAtTheLowest)
{
    MakePhone();
    T7650CalendarToDo *high = AddToDo(S("high"), 1);
    T7650CalendarToDo *low = AddToDo(S("low"), 3);
    Open();
    SelectSubjects({S("high"), S("low")});
    // One command on a mixed selection: 1 becomes 2, while 3 is already the lowest and stays 3.
    // The entry at the limit does not hold back the other.
    Trigger("DownButton");
    EXPECT_EQ(high->GetPriority(), 2);
    EXPECT_EQ(low->GetPriority(), 3);
    EXPECT_EQ(Subjects().size(), 2);
}

// Enter on a question that deletes keeps the tasks: No is its default.
TEST_F(ToDoCommandsTest, EveryDeletingQuestionDefaultsToNo)
{
    const struct
    {
        const char *Command;
        QString Question;
    } cases[] = {
        {"DeleteButton", S("Delete 1 selected task(s)?")},
        {"ClearButton", S("Delete ALL tasks?")},
    };
    MakePhone();
    AddToDo(S("kept"), 2);
    Open();
    Answer = QMessageBox::No;
    for (const auto &c : cases) {
        SelectSubjects({S("kept")});
        // Emptied on each turn, so that a size of 1 proves this command asked exactly one
        // question.
        Buttons.clear();
        Trigger(c.Command);
        ASSERT_EQ(Buttons.size(), 1) << c.Command;
        EXPECT_EQ(LastBox(), c.Question);
        // SafeDefaultButton travels as a flag among the requested buttons, hence the bit test.
        EXPECT_TRUE(Buttons.first() & SafeDefaultButton) << c.Command;
        EXPECT_FALSE(toDo->GetEntry(0)->Deleted) << c.Command;
    }
}

TEST_F(ToDoCommandsTest, DeletingGreysATaskAndDeletingItAgainRemovesIt)
{
    MakePhone();
    AddToDo(S("gone"), 2);
    AddToDo(S("kept"), 2);
    Open();
    SelectSubjects({S("gone")});
    Answer = QMessageBox::No;
    Trigger("DeleteButton");
    EXPECT_EQ(LastBox(), S("Delete 1 selected task(s)?"));
    EXPECT_FALSE(toDo->GetEntry(0)->Deleted) << "only Yes deletes";
    Answer = QMessageBox::Yes;
    Trigger("DeleteButton");
    EXPECT_TRUE(toDo->GetEntry(0)->Deleted);
    EXPECT_EQ(Subjects().size(), 2) << "a deleted to-do stays listed, grey";
    SelectSubjects({S("gone")});
    // The entry is already marked as deleted, so the same command now takes it out of the list:
    // the count falls from 2 to 1 and the focus lands on the row that is left.
    Trigger("DeleteButton");
    EXPECT_EQ(Subjects(), QStringList{S("kept")});
    EXPECT_EQ(toDo->GetCount(), 1);
    EXPECT_EQ(window->FocusedRowIndex(), 0);

    // Restoring from the deleted items takes the row out of that view.
    toDo->DeleteEntry(toDo->GetEntry(0));
    // The entry was marked directly on the list, without the window. Choosing the node afterwards
    // shows the deleted items with that mark taken in.
    Select(Nodes().ToDoDeletedNode);
    ASSERT_EQ(Subjects(), QStringList{S("kept")});
    SelectSubjects({S("kept")});
    Trigger("RestoreFromDeletedButton");
    EXPECT_FALSE(toDo->GetEntry(0)->Deleted);
    EXPECT_TRUE(Subjects().isEmpty());
}

TEST_F(ToDoCommandsTest, ClearAsksOnceForAllRows)
{
    MakePhone();
    AddToDo(S("a"), 1);
    AddToDo(S("b"), 3);
    Open();
    // The test selects no rows first, yet both tasks end up marked.
    Trigger("ClearButton");
    EXPECT_EQ(LastBox(), S("Delete ALL tasks?"));
    EXPECT_TRUE(toDo->GetEntry(0)->Deleted);
    EXPECT_TRUE(toDo->GetEntry(1)->Deleted);
}

// A whole list cleared goes in one pass: the first Clear marks every task
// (their rows stay, grey, repainted in one change), the second takes them
// out for good, the rows in one change rather than one by one, phone tasks
// leaving their copies for the phone.
TEST_F(ToDoCommandsTest, ClearingAWholeListMarksThenRemovesEveryTaskAtOnce)
{
    MakePhone();
    QList<T7650CalendarToDo *> tasks;
    for (int i = 0; i < 12; ++i) {
        tasks << AddToDo(S("task %1").arg(i), 1 + i % 3);
        // Odd numbers get the IDs 51, 53 and so on up to 61 and count as phone tasks; even ones
        // keep 0. That makes six of each kind.
        tasks.back()->SetID(i % 2 ? 50 + i : 0);
        // Cleared so that the flag found set after the first Clear can only come from that
        // command.
        tasks.back()->SetChanged(false);
    }
    Open();
    ASSERT_EQ(Subjects().size(), 12);
    Answer = QMessageBox::Yes;
    // Created just before the command, so changes made while the window opened are not counted.
    QSignalSpy repainted(window->Rows(), &QAbstractItemModel::dataChanged);
    Trigger("ClearButton");
    for (T7650CalendarToDo *task : tasks) {
        EXPECT_TRUE(task->Deleted);
        EXPECT_TRUE(task->GetChanged());
    }
    EXPECT_EQ(Subjects().size(), 12) << "deleted tasks stay listed, grey";
    EXPECT_EQ(repainted.count(), 1) << "the rows repainted in one change";

    QSignalSpy rowsRemoved(window->Rows(), &QAbstractItemModel::rowsAboutToBeRemoved);
    // The entries leave the list here, so the pointers in tasks must not be used from this point
    // on.
    Trigger("ClearButton");
    EXPECT_TRUE(Subjects().isEmpty());
    EXPECT_EQ(toDo->GetCount(), 0);
    EXPECT_EQ(rowsRemoved.count(), 0) << "no row taken out alone";
    // Only the six tasks with an ID leave a deleted copy, which the next write needs to delete
    // them on the phone. The six with ID 0 were never there and vanish without one.
    EXPECT_EQ(toDo->GetDeletedCount(), 6);
}

TEST_F(ToDoCommandsTest, MarkingSelectedNotesNeedsTwoRows)
{
    MakePhone();
    T7650CalendarToDo *one = AddToDo(S("one"), 1);
    T7650CalendarToDo *two = AddToDo(S("two"), 1);
    one->SetChanged(false);
    two->SetChanged(false);
    Open();
    SelectSubjects({S("one")});
    // With a single row selected this command changes nothing; the one for the current item,
    // called next, marks that same row.
    window->MarkChangedSelectedItemClick();
    EXPECT_FALSE(one->GetChanged());
    window->MarkChangedCurrentItemClick();
    EXPECT_TRUE(one->GetChanged());
    EXPECT_FALSE(two->GetChanged());
    window->MarkChangedAllItemClick();
    EXPECT_TRUE(two->GetChanged());
}

TEST_F(ToDoCommandsTest, LocationAndSelectionByDoneMark)
{
    MakePhone();
    T7650CalendarToDo *done = AddToDo(S("done"), 1, true);
    AddToDo(S("open"), 1);
    Open();
    SelectSubjects({S("open")});
    // Adds to the selection instead of replacing it: "open" was selected and "done" joins, which
    // gives two rows.
    window->SelectDoneToDoItemClick(0);
    EXPECT_EQ(window->SelectedRowIndexes().size(), 2) << "the done ones join the selection";
    // The argument becomes the storage value of the selected entries, and LocDiskItem is the
    // action shown as checked for 1.
    window->LocPhoneItemClick(1);
    EXPECT_EQ(done->GetStorage(), 1);
    EXPECT_TRUE(window->Actions().Action("LocDiskItem")->isChecked());
}

TEST_F(ToDoCommandsTest, CopyAndPasteIntoAnotherPhonesList)
{
    MakePhone();
    TSymbianPhone *other = MakePhone(ToDoWindowTest::NokiaCode, ToDoWindowTest::kOtherIMEI, S("Second"));
    // The comma, quotes and line break are there to test the clipboard format, and the ID set next
    // must not reach the other phone.
    T7650CalendarToDo *first = AddToDo(S("milk, \"eggs\"\r\nbread"), 1, false, false, 2);
    first->SetID(17);
    AddToDo(S("tea"), 3);
    Open();
    SelectSubjects({S("milk, \"eggs\"\r\nbread"), S("tea")});
    Trigger("CopyButton");
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QLatin1String("ZDLS II v1.0_TODO\r")));
    // One carriage return ends the marker, which leaves two for the two to-dos. The one inside the
    // first subject must therefore not appear as it is.
    EXPECT_EQ(text.count(QLatin1Char('\r')), 3);

    Select(other->Nodes().ToDoNode);
    // Taken again after the node changed, so that the next commands go to the form now showing the
    // second phone's list.
    window = ToDoListForm;
    Trigger("PasteButton");
    TCalendarPhoneService *otherList = PhoneToDo(*other);
    ASSERT_EQ(otherList->GetCount(), 2);
    EXPECT_EQ(Subjects().size(), 2);
    for (int k = 0; k < otherList->GetCount(); ++k)
        EXPECT_EQ(otherList->GetEntry(k)->GetID(), 0);
    EXPECT_NE(otherList->FindByText(S("milk, \"eggs\"\r\nbread")), nullptr);
    // Again: the list holds both, so no row comes.
    Trigger("PasteButton");
    EXPECT_EQ(otherList->GetCount(), 2);
    EXPECT_EQ(Subjects().size(), 2);
}

TEST_F(ToDoCommandsTest, AMarkerEndedByALineFeedIsRefused)
{
    MakePhone();
    AddToDo(S("one"), 1);
    Open();
    QApplication::clipboard()->setText(QStringLiteral("ZDLS II v1.0_TODO\nID=1\n"));
    // Calls the handler directly, so the outcome does not depend on whether the paste action is
    // enabled for this clipboard text.
    window->PasteButtonClick();
    EXPECT_EQ(LastBox(), S("Invalid clipboard format"));
    EXPECT_EQ(toDo->GetCount(), 1);
    QApplication::clipboard()->setText(QStringLiteral("ZDLS II v1.0_TODO\r"));
    // Drops the message from the first paste, so an empty list proves the second one was silent.
    Boxes.clear();
    window->PasteButtonClick();
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(toDo->GetCount(), 1) << "the marker alone pastes nothing";
}

TEST_F(ToDoCommandsTest, CopyAndMoveToAnotherPhoneSkipDeletedToDosAndDropTheIdentity)
{
    MakePhone();
    TSymbianPhone *other = MakePhone(ToDoWindowTest::NokiaCode, ToDoWindowTest::kOtherIMEI, S("Second"));
    // The first letter keeps the IDs apart: "o" is 111 and gives 151, "t" is 116 and gives 156.
    for (const char *subject : {"one", "two"})
        AddToDo(S(subject), 2)->SetID(40 + subject[0]);
    AddToDo(S("three"), 2, false, true)->SetStrUid("uid-3");
    toDo->GetEntry(0)->SetStrUid("uid-1");
    Open();
    SelectSubjects({S("one"), S("two"), S("three")});
    QAction *copyTo = window->CopyToPhoneMenu->actions().value(0);
    ASSERT_NE(copyTo, nullptr);
    ASSERT_TRUE(copyTo->isEnabled());
    copyTo->trigger();
    EXPECT_EQ(LastBox(), S("2 entries were copied"));
    TCalendarPhoneService *otherList = PhoneToDo(*other);
    ASSERT_EQ(otherList->GetCount(), 2);
    // The copies must reach the second phone as new entries, so they carry neither ID nor UID of
    // the first phone and are marked as changed.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(otherList->GetEntry(k)->GetID(), 0);
        EXPECT_TRUE(otherList->GetEntry(k)->GetStrUid().isEmpty());
        EXPECT_TRUE(otherList->GetEntry(k)->GetChanged());
    }

    // Both copies are already in the target, which still holds 2 afterwards. In the source, "one"
    // and "two" are only marked as deleted, while "three" was marked before and is removed, so 3
    // entries become 2.
    window->MoveToListClick(other);
    EXPECT_EQ(LastBox(), S("2 entries were moved")) << "duplicates the target refused still count";
    EXPECT_EQ(otherList->GetCount(), 2);
    EXPECT_EQ(toDo->GetCount(), 2) << "the deleted one went for good";
    EXPECT_TRUE(toDo->GetEntry(0)->Deleted);
    EXPECT_TRUE(toDo->GetEntry(1)->Deleted);
}

TEST_F(ToDoCommandsTest, SaveAndLoadAToDoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Named without an extension, because the save command is expected to add ".tdl" itself. The
    // load below gets the same bare name.
    const QString file = dir.filePath(QStringLiteral("list"));
    services.FileDialog = [&file](QWidget *, const TFileDialogSetup &) { return QStringList{file}; };
    MakePhone();
    AddToDo(S("one"), 1);
    AddToDo(S("two"), 2);
    AddToDo(S("gone"), 2, false, true);
    Open();
    Trigger("SaveButton");
    EXPECT_EQ(LastBox(), S("2 tasks were saved"));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".tdl")));

    // Leaves "two" and the deleted "gone". The load then brings back "one" and adds no second
    // "two", so the count is 3 and not 4.
    toDo->RemoveEntry(toDo->GetEntry(0));
    // The list was changed without the window, so its rows must be rebuilt before the next
    // command.
    window->RefreshGrid();
    Trigger("LoadButton");
    EXPECT_EQ(toDo->GetCount(), 3);
    EXPECT_TRUE(Subjects().contains(S("one")));

    // A file that is no to-do file is reported with its name.
    ASSERT_TRUE(QFile(file + QStringLiteral(".tdl")).open(QIODevice::WriteOnly | QIODevice::Truncate));
    QFile damaged(file + QStringLiteral(".tdl"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a to-do file");
    damaged.close();
    Trigger("LoadButton");
    EXPECT_TRUE(LastBox().startsWith(S("Error loading ") + file + S(".tdl :"))) << LastBox().toStdString();
    // A failed load leaves the list as it was.
    EXPECT_EQ(toDo->GetCount(), 3);
}

TEST_F(ToDoCommandsTest, TheTaskEditorStoresWhatTheUserSet)
{
    MakePhone();
    T7650CalendarToDo *dated = AddToDo(S("dated"), 2, false, false, 3);
    T7650CalendarToDo *undated = AddToDo(S("undated"), 2);
    // The first edit depends on this: the due date box found checked in the editor is then the
    // work of the alarm, not of the task.
    ASSERT_FALSE(undated->GetIsDated());
    Open();

    // An alarm on an undated task is not kept: unchecking the due date
    // takes the alarm with it.
    ToDoEditorRunner() = [](QDialog &dialog) {
        auto &editor = static_cast<TTaskEditForm &>(dialog);
        EXPECT_EQ(editor.windowTitle(), S("Edit task"));
        EXPECT_TRUE(FormControl<QFrame>(editor, "PanelAlarm")->isHidden()) << "phones with three priorities";
        FormControl<QCheckBox>(editor, "chbAlarm")->setChecked(true);
        EXPECT_TRUE(FormControl<QCheckBox>(editor, "chbDueDate")->isChecked());
        FormControl<QCheckBox>(editor, "chbDueDate")->setChecked(false);
        FormControl<QTextEdit>(editor, "TaskRichEdit")->setPlainText(S("first\nsecond"));
        return int(QDialog::Accepted);
    };
    // The double click handler takes no row, so the row to edit is given through the focus.
    window->FocusRow(RowOf(S("undated")), tcSubject, true);
    window->TasksGridDblClick();
    EXPECT_FALSE(undated->GetIsDated());
    EXPECT_FALSE(undated->GetHasAlarm());
    // The editor's line break is stored as U+2029, the paragraph separator, and not as a line
    // feed.
    EXPECT_EQ(undated->GetText(), S("first\u2029second"));

    ToDoEditorRunner() = [](QDialog &dialog) {
        auto &editor = static_cast<TTaskEditForm &>(dialog);
        // The index counts from 0 and the stored priority from 1, so index 2 is saved as 3.
        editor.SetPriorityIndex(2);
        FormControl<QDateEdit>(editor, "EditDueDate")->setDate(QDate(2031, 2, 3));
        FormControl<QCheckBox>(editor, "chbCompleted")->setChecked(true);
        return int(QDialog::Accepted);
    };
    window->FocusRow(RowOf(S("dated")), tcSubject, true);
    window->TasksGridDblClick();
    EXPECT_EQ(dated->GetPriority(), 3);
    EXPECT_EQ(DatePart(dated->GetDueDate()), QDate(2031, 2, 3));
    EXPECT_TRUE(dated->GetCrossedOut());
}
