// The to-do window's command groups on a stand-in window: the priority a new
// to-do gets, the priority steps against the phone's range and the node's
// priorities, and the busy bracket and messages of failing transfers.

#include "FakeToDoContext.h"
#include "tests/support/TestText.h"
#include "windows/todo/ToDoListCommands.h"
#include "windows/todo/ToDoTransfer.h"

#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

namespace {

TPriorityFilter ShownPrioritiesOf(std::initializer_list<int> priorities)
{
    TPriorityFilter filter;
    for (int priority : priorities)
        filter.set(size_t(priority));
    return filter;
}

} // namespace

TEST(ToDoCommandGroups, ANewToDoTakesTheNodesOnePriority)
{
    const struct
    {
        // A single shown priority is passed on to the new to-do. With several shown, or none,
        // there is no one answer and it gets 2, even for 1 and 3, where 2 is not shown.
        TPriorityFilter filter;
        int priority;
    } cases[] = {
        {ShownPrioritiesOf({1}), 1}, {ShownPrioritiesOf({3}), 3},    {ShownPrioritiesOf({2}), 2},
        {ShownPrioritiesOf({1, 3}), 2}, {AllPriorities(), 2}, {TPriorityFilter(), 2},
    };
    for (const auto &c : cases) {
        TFakeToDoContext context;
        context.Filter = c.filter;
        // A bitset's to_string puts the highest bit first, so cutting off 246 characters leaves
        // the low bits, where the priorities are.
        EXPECT_EQ(TToDoListCommands(context).NewToDoPriority(), c.priority) << c.filter.to_string().substr(246);
    }
}

TEST(ToDoCommandGroups, PriorityStepsKeepToThePhonesRangeAndTheNodesPriorities)
{
    const struct
    {
        bool nine;
        // Added to the priority number, so 1 lowers the to-do and -1 raises it. At the end of the
        // range it stays put: 3 with the short range, 9 with the long one, and 1 in both.
        int step;
        std::initializer_list<int> shown;
        int before[2];
        int after[2];
        int rowsLeft;
    } cases[] = {
        {false, 1, {1, 2, 3}, {1, 3}, {2, 3}, 2},
        {true, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 9}, {4, 9}, 2},
        {false, -1, {1, 2, 3}, {1, 2}, {1, 1}, 2},
        // Under "Normal", a raised to-do leaves the grid; the other stays.
        {false, -1, {2}, {2, 1}, {1, 1}, 1},
    };
    for (const auto &c : cases) {
        TFakeToDoContext context;
        context.Nine = c.nine;
        context.Filter = ShownPrioritiesOf(c.shown);
        T7650CalendarToDo *first = context.Add(S("first"), c.before[0]);
        T7650CalendarToDo *second = context.Add(S("second"), c.before[1]);
        // The indexes are rows in the order of the two Add calls. With one row leaving during the
        // command, the second to-do must still be reached.
        context.Selected = {0, 1};
        context.Focused = 0;
        TToDoListCommands(context).ChangePriority(c.step);
        EXPECT_EQ(first->GetPriority(), c.after[0]) << c.before[0] << " step " << c.step;
        EXPECT_EQ(second->GetPriority(), c.after[1]) << c.before[1] << " step " << c.step;
        // In the last case the first to-do goes from 2 to 1 and its row is removed. The second is
        // at 1 already, so nothing changes for it and its row stays, although the filter shows
        // just 2.
        EXPECT_EQ(context.Rows.RowCount(), c.rowsLeft);
        EXPECT_EQ(context.List.GetCount(), 2) << "a row that leaves keeps its to-do";
        EXPECT_EQ(context.RowChanges, 0);
    }
}

TEST(ToDoCommandGroups, AFailingSaveNamesTheFileAndEndsTheBusyPhase)
{
    TFakeToDoContext context;
    context.Add(S("one"), 1);
    // /dev/null is a device and not a directory, so no file can be created below it, whatever
    // rights the test runs with.
    const QString name = QStringLiteral("/dev/null/list.tdl");
    // Answers the file dialog at once with the name above, so Save goes on without a user.
    context.Host.ShellServices.FileDialog = [&name](QWidget *, const TFileDialogSetup &) {
        return QStringList{name};
    };
    TToDoListCommands list(context);
    TToDoTransferCommands transfer(context, list);
    transfer.Save();
    ASSERT_EQ(context.Host.Boxes.size(), 1);
    EXPECT_TRUE(context.Host.Boxes.first().startsWith(S("Error saving /dev/null/list.tdl :")))
        << context.Host.Boxes.first().toStdString();
    // The busy count has to be back at 0 on the failing path too, or the window would stay busy
    // after the message.
    EXPECT_EQ(context.Host.Busy, 0);
}

TEST(ToDoCommandGroups, NoSelectionCopiesNothingAndForeignTextPastesNothing)
{
    TFakeToDoContext context;
    context.Add(S("one"), 1);
    TToDoListCommands list(context);
    TToDoTransferCommands transfer(context, list);
    // This text serves both steps: it must survive a copy without a selection, and as it lacks the
    // to-do marker, the paste has to turn it down.
    QApplication::clipboard()->setText(S("kept"));
    transfer.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), S("kept"));

    transfer.Paste();
    EXPECT_EQ(context.Host.Boxes, QStringList{S("Invalid clipboard format")});
    EXPECT_EQ(context.List.GetCount(), 1);
    EXPECT_EQ(context.Host.Busy, 0);
    // Without a phone nothing is read or written, and nothing is said.
    context.Host.Boxes.clear();
    transfer.Read();
    transfer.Write();
    EXPECT_TRUE(context.Host.Boxes.isEmpty());
}
