// Editing a to-do's subject and due date in the grid itself.

#include "ToDoTestEntries.h"

#include "tests/support/TestText.h"
#include "windows/todo/TasksGridModel.h"
#include "windows/todo/TasksTreeEdit.h"

using namespace ToDoTestEntries;

TEST(TasksTreeEdit, AnEditedSubjectStaysUniqueByANumber)
{
    auto calendar = MakeToDoList();
    T7650CalendarToDo *milk = AddTestToDo(*calendar, S("Milk"), 1);
    T7650CalendarToDo *bread = AddTestToDo(*calendar, S("Bread"), 1);
    T7650CalendarToDo *eggs = AddTestToDo(*calendar, S("Eggs"), 1);
    int edits = 0;
    // Runs one edit the way the grid does: ask for the editor, read the value it starts with, hand
    // back the new one. A failed ASSERT leaves just this lambda, and the count of edits at the end
    // then falls short as well.
    const auto edit = [&](T7650CalendarToDo *entry, const QString &subject) {
        // The callback gets the edited column and is called from within SetValue, so it counts
        // edits that were really taken over.
        TTasksTreeEdit treeEdit(calendar.get(), entry, tcSubject, [&](int column) {
            EXPECT_EQ(column, tcSubject);
            ++edits;
        });
        ASSERT_EQ(treeEdit.GetEditorClass(), TEditorClass::FilteredEdit);
        EXPECT_EQ(treeEdit.GetValue().toString(), entry->GetText());
        treeEdit.SetValue(subject);
    };
    edit(bread, S("Milk"));
    EXPECT_EQ(bread->GetText(), S("Milk #1"));
    // "Milk" and "Milk #1" are both taken by now, so the number goes on to 2.
    edit(eggs, S("Milk"));
    EXPECT_EQ(eggs->GetText(), S("Milk #2"));
    // Its own subject again is no clash.
    edit(milk, S("Milk"));
    EXPECT_EQ(milk->GetText(), S("Milk"));
    // Setting the same subject again still counts as an edit and calls back, hence 3 and not 2.
    EXPECT_EQ(edits, 3);
    EXPECT_EQ(TTasksTreeEdit(calendar.get(), milk, tcSubject).GetMaxLength(), 128);
}

TEST(TasksTreeEdit, ANewDueDateKeepsTheAlarmWhereItWas)
{
    for (int model : {NokiaModel, SonyEricssonModel}) {
        auto calendar = MakeToDoList(model);
        T7650CalendarToDo *entry = AddTestToDo(*calendar, S("Tax return"), 2, false, false, 5);
        // The alarm is due a day before the to-do, at a time of its own, so a shift along with the
        // due date or a reset to midnight would both show.
        const QDateTime alarm(QDate::currentDate().addDays(4), QTime(9, 30));
        entry->SetHasAlarm(true);
        entry->SetAlarmDateTime(EncodeDateTime(alarm));
        // Makes sure the alarm was stored to the minute before the edit; without this a mismatch
        // below could come from storing it.
        ASSERT_EQ(DecodeDateTime(entry->GetAlarmDateTime()), alarm);

        TTasksTreeEdit treeEdit(calendar.get(), entry, tcDueDate);
        ASSERT_EQ(treeEdit.GetEditorClass(), TEditorClass::DatePicker);
        EXPECT_EQ(treeEdit.GetValue().toDate(), QDate::currentDate().addDays(5));
        // The due date moves from day 5 to day 10. An alarm kept as a distance would go to day 9,
        // but it has to stay on day 4 at 9:30.
        treeEdit.SetValue(QDate::currentDate().addDays(10));
        EXPECT_EQ(DatePart(entry->GetDueDate()), QDate::currentDate().addDays(10)) << model;
        EXPECT_TRUE(entry->GetIsDated());
        EXPECT_TRUE(entry->GetHasAlarm());
        EXPECT_EQ(DecodeDateTime(entry->GetAlarmDateTime()), alarm) << model;
    }
}

TEST(TasksTreeEdit, OnlySubjectAndDueDateOfAnOpenToDoAreEdited)
{
    auto calendar = MakeToDoList();
    // Added without a number of days, so it has no due date; the check after the table depends on
    // that.
    T7650CalendarToDo *open = AddTestToDo(*calendar, S("open"), 1);
    T7650CalendarToDo *done = AddTestToDo(*calendar, S("done"), 1, true);
    T7650CalendarToDo *deleted = AddTestToDo(*calendar, S("deleted"), 1, false, true);
    const struct
    {
        T7650CalendarToDo *entry;
        int column;
        TEditorClass editor;
    } cases[] = {
        {open, tcSubject, TEditorClass::FilteredEdit}, {open, tcDueDate, TEditorClass::DatePicker},
        {open, tcAlarm, TEditorClass::None},           {open, tcPriority, TEditorClass::None},
        {done, tcSubject, TEditorClass::None},         {done, tcDueDate, TEditorClass::None},
        {deleted, tcSubject, TEditorClass::None},      {deleted, tcDueDate, TEditorClass::None},
    };
    // Both the to-do's state and the column decide: a done or deleted one gets no editor even in
    // the two columns that are editable for an open one.
    for (const auto &c : cases)
        EXPECT_EQ(TTasksTreeEdit(calendar.get(), c.entry, c.column).GetEditorClass(), c.editor)
            << c.entry->GetText().toStdString() << " " << c.column;
    // An undated to-do offers today.
    EXPECT_EQ(TTasksTreeEdit(calendar.get(), open, tcDueDate).GetValue().toDate(), QDate::currentDate());
}
