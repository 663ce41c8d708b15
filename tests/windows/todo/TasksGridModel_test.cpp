// The to-do grid's rows: which to-dos each view lists, their texts, their
// order by each header column, the done mark and the incremental search.

#include "ToDoTestEntries.h"

#include "tests/support/TestText.h"
#include "windows/todo/TasksGridModel.h"

#include <QFont>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace ToDoTestEntries;

namespace {

// Reads the subjects in row order, so one comparison checks which to-dos are listed and how they
// are sorted.
QStringList ListedSubjects(const TTasksGridModel &rows)
{
    QStringList subjects;
    for (T7650CalendarToDo *entry : rows.Entries())
        subjects.append(entry->GetText());
    return subjects;
}

// Sets the bit whose index is the priority itself, so priority 1 is bit 1 and bit 0 stays clear.
// An index beyond the filter's size makes set throw.
TPriorityFilter PrioritiesOf(std::initializer_list<int> priorities)
{
    TPriorityFilter filter;
    for (int priority : priorities)
        filter.set(size_t(priority));
    return filter;
}

} // namespace

TEST(TasksGridModel, EachViewListsItsPrioritiesOrOnlyTheDeleted)
{
    auto calendar = MakeToDoList();
    AddTestToDo(*calendar, S("high"), 1);
    AddTestToDo(*calendar, S("high deleted"), 1, false, true);
    AddTestToDo(*calendar, S("normal"), 2);
    AddTestToDo(*calendar, S("low deleted"), 3, false, true);
    AddTestToDo(*calendar, S("nine"), 9);
    // No filter has a place for 300, so the to-do is missing even from the view with all
    // priorities, while 9 is listed there.
    AddTestToDo(*calendar, S("out of range"), 300);
    // An appointment is no row of the to-do grid.
    std::unique_ptr<T7650CalendarBasicEntry> meeting = calendar->CreateEntryByType(1);
    meeting->SetText(S("meeting"));
    calendar->AddEntry(std::move(meeting));

    const struct
    {
        TPriorityFilter filter;
        // With this set the priorities do not count: the last view has an empty filter and still
        // lists both deleted to-dos, of priorities 1 and 3. Without it, deleted to-dos are listed
        // beside the others.
        bool deletedView;
        QStringList listed;
    } views[] = {
        {PrioritiesOf({1}), false, {S("high"), S("high deleted")}},
        {PrioritiesOf({3}), false, {S("low deleted")}},
        {AllPriorities(), false, {S("high"), S("high deleted"), S("normal"), S("low deleted"), S("nine")}},
        {TPriorityFilter(), true, {S("high deleted"), S("low deleted")}},
    };
    // One model serves all the views, so each Fill has to drop the rows of the one before;
    // otherwise the second view would still show "high".
    TTasksGridModel rows;
    for (const auto &view : views) {
        rows.Fill(calendar.get(), view.filter, view.deletedView);
        EXPECT_EQ(ListedSubjects(rows), view.listed);
    }
}

TEST(TasksGridModel, TextsShowLineBreaksAsBlanksAndNumbersOnlyForNumberingPhones)
{
    auto calendar = MakeToDoList(SonyEricssonModel);
    // The subject holds a Unicode paragraph separator and a line feed, and each becomes one blank.
    // The last argument makes the to-do due in two days.
    T7650CalendarToDo *entry = AddTestToDo(*calendar, S("buy\u2029milk\nand bread"), 7, false, false, 2);
    TTasksGridModel rows;
    rows.Fill(calendar.get(), AllPriorities(), false);
    EXPECT_EQ(rows.CellText(0, tcSubject), S("buy milk and bread"));
    EXPECT_EQ(rows.CellText(0, tcDueDate),
              QLocale().toString(QDate::currentDate().addDays(2), QLocale::LongFormat));
    EXPECT_TRUE(rows.CellText(0, tcAlarm).isEmpty()) << "no alarm";

    rows.SetSonyEricsson(true);
    EXPECT_EQ(rows.CellText(0, tcPriority), S("7"));
    // The number takes the place of the icon, so a cell that shows "7" must offer no decoration.
    EXPECT_FALSE(rows.index(0, tcPriority).data(Qt::DecorationRole).isValid());
    rows.SetSonyEricsson(false);
    EXPECT_TRUE(rows.CellText(0, tcPriority).isEmpty());

    // The entry is changed behind the model and Fill is not called again: font, check mark and
    // flags are worked out from the entry at the time they are asked for.
    entry->SetCrossedOut(true);
    EXPECT_TRUE(qvariant_cast<QFont>(rows.index(0, tcSubject).data(Qt::FontRole)).strikeOut());
    EXPECT_EQ(rows.index(0, tcDone).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(rows.flags(rows.index(0, tcSubject)) & Qt::ItemIsEditable) << "done: not edited in place";
}

TEST(TasksGridModel, PriorityTiesSortBySubjectInTheLocalesCollation)
{
    // A default-constructed QLocale is a copy of the current default, so it must be taken before
    // the next line changes that. The scope guard puts it back even when the test leaves early.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    auto calendar = MakeToDoList();
    // By code point "Ё" comes before "Е"; in the collation "Еда" comes first.
    AddTestToDo(*calendar, S("Ёлка"), 1, false, false, 3);
    AddTestToDo(*calendar, S("Banana"), 2, true, false, 1);
    AddTestToDo(*calendar, S("Еда"), 1, false, false, 2);
    AddTestToDo(*calendar, S("Apple"), 1, true, false, 3);
    TTasksGridModel rows;
    rows.Fill(calendar.get(), AllPriorities(), false);

    const struct
    {
        int column;
        Qt::SortOrder order;
        QStringList sorted;
    } cases[] = {
        {tcPriority, Qt::AscendingOrder, {S("Apple"), S("Еда"), S("Ёлка"), S("Banana")}},
        {tcSubject, Qt::AscendingOrder, {S("Apple"), S("Banana"), S("Еда"), S("Ёлка")}},
        {tcSubject, Qt::DescendingOrder, {S("Ёлка"), S("Еда"), S("Banana"), S("Apple")}},
        // Undone first, then by subject.
        {tcDone, Qt::AscendingOrder, {S("Еда"), S("Ёлка"), S("Apple"), S("Banana")}},
        // By due day, then by priority; equal rows keep their order.
        {tcDueDate, Qt::AscendingOrder, {S("Banana"), S("Еда"), S("Ёлка"), S("Apple")}},
        {tcDueDate, Qt::DescendingOrder, {S("Ёлка"), S("Apple"), S("Еда"), S("Banana")}},
    };
    // Each sort starts from the order the one before left, so the cases cannot be shuffled. The
    // sort by the done mark leaves "Ёлка" before "Apple"; both have priority 1 and are due in
    // three days, so the two due date sorts keep them in that order, descending as well.
    for (const auto &c : cases) {
        rows.Sort(c.column, c.order);
        EXPECT_EQ(ListedSubjects(rows), c.sorted) << c.column << " " << c.order;
    }
}

TEST(TasksGridModel, IncrementalSearchComparesWithoutCaseOverTheShorterText)
{
    auto calendar = MakeToDoList();
    // With equal priorities and no sort the rows keep this order, which gives the indexes 0 to 3
    // used below.
    for (const char *subject : {"Ёлка", "еда", "Milk", "Mint"})
        AddTestToDo(*calendar, QString::fromUtf8(subject), 1);
    TTasksGridModel rows;
    rows.Fill(calendar.get(), AllPriorities(), false);
    const struct
    {
        const char *typed;
        // The start row is itself the first candidate: "mi" from row 3 finds "Mint" there, while
        // from row 0 it stops at "Milk" in row 2.
        int start;
        // The row of the first match, or -1 when a full round finds none. "min" passes over
        // "Milk", as the third letter differs, and gives 3.
        int found;
    } cases[] = {
        {"ЕД", 0, 1}, {"ё", 0, 0}, {"mi", 0, 2}, {"mi", 3, 3}, {"min", 0, 3},
        // Wraps round to the first match.
        {"ёл", 2, 0},
        // Over the shorter of the two: the whole subject matches.
        {"milkshake", 0, 2},
        {"x", 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows.FindIncremental(QString::fromUtf8(c.typed), c.start), c.found) << c.typed << " " << c.start;
}

TEST(TasksGridModel, TickingCrossesOutAndTellsTheWindow)
{
    auto calendar = MakeToDoList();
    T7650CalendarToDo *entry = AddTestToDo(*calendar, S("call"), 2, false, false, 1);
    // The alarm is set beforehand so that its loss can be seen after the tick.
    entry->SetHasAlarm(true);
    TTasksGridModel rows;
    rows.Fill(calendar.get(), AllPriorities(), false);
    QSignalSpy checked(&rows, &TTasksGridModel::Checked);
    ASSERT_TRUE(rows.setData(rows.index(0, tcDone), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(entry->GetCrossedOut());
    EXPECT_FALSE(entry->HasAlarm) << "a done to-do rings no alarm";
    ASSERT_EQ(checked.size(), 1);
    // The signal's first argument is the row, here 0, by which the window can find the to-do.
    EXPECT_EQ(checked.first().first().toInt(), 0);
    // A check state is taken in the done column alone; for the subject setData refuses with false.
    EXPECT_FALSE(rows.setData(rows.index(0, tcSubject), Qt::Checked, Qt::CheckStateRole));
}
