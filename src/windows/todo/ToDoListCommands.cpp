/*
 * Carries out the to-do window's editing commands on the to-dos behind the grid's rows. A typical
 * command turns the selected row indexes into entry pointers, changes the to-dos, repaints or
 * removes their rows, then has the context update commands, status line and tree node. Pointers
 * are used because rows may leave during the run and shift the indexes; RowOf finds the present
 * row again. Deletion has two stages: a first one marks a to-do, a second one frees it.
 */
#include "windows/todo/ToDoListCommands.h"

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/ShellHost.h"
#include "windows/calendaredit/TaskEditUnit.h"
#include "windows/calendaredit/ToDoEditors.h"
#include "windows/todo/ToDoContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QMessageBox>
#include <QSet>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimeEdit>

#include <algorithm>
#include <vector>

namespace {

// The context of this file's texts in the language files.
struct ToDoListTexts
{
    Q_DECLARE_TR_FUNCTIONS(TToDoListForm)
};

// The grid's rows are gone before their to-dos may be freed.
QList<T7650CalendarToDo *> EntriesOf(const TTasksGridModel &rows, const QList<int> &indexes)
{
    // Rows without an entry are skipped, so the result may be shorter than `indexes`. It keeps
    // their order, on which RestoreSelected relies.
    QList<T7650CalendarToDo *> entries;
    for (int row : indexes)
        if (T7650CalendarToDo *entry = rows.EntryAt(row))
            entries.append(entry);
    return entries;
}

} // namespace

TToDoListCommands::TToDoListCommands(IToDoContext &context) : context_(context) {}

int TToDoListCommands::NewToDoPriority() const
{
    // A new to-do should not vanish behind the filter at once, so a filter showing just priority 1
    // or just 3 decides. Only 3 shown gives 3; 1 and 3 shown together give the middle value 2.
    const TPriorityFilter &filter = context_.ShownPriorities();
    if (filter.count() == 1 && filter.test(1))
        return 1;
    if (filter.count() == 1 && filter.test(3))
        return 3;
    return 2;
}

void TToDoListCommands::Add()
{
    T7650Calendar *list = context_.ShownToDos();
    if (!list || context_.CellEditing())
        return;
    // Ownership passes to the list with the move, and `made` is empty afterwards. Work goes on
    // with the pointer AddEntry returns, which may be null; then no row is added.
    auto made = std::make_unique<T7650CalendarToDo>(list);
    made->SetID(0);
    made->SetPriority(NewToDoPriority());
    made->SetDueDate(NowValue());
    made->SetCrossedOut(false);
    auto *entry = static_cast<T7650CalendarToDo *>(list->AddEntry(std::move(made)));
    if (!entry)
        return;
    entry->SetText(ToDoListTexts::tr("New task"));
    context_.ClearRowSelection();
    const int row = context_.GridRows().AppendEntry(entry);
    // Needs the row AppendEntry has just returned. The commands are updated only after this, so
    // that they are judged with the cell already being edited.
    context_.EditSubjectAt(row);
    context_.UpdateCommands();
    context_.UpdateStatus(true);
    context_.RepaintToDoNode(context_.ShownPhone());
}

void TToDoListCommands::DeleteSelected(bool ask)
{
    if (context_.CellEditing())
        return;
    // Read before the question, so the number shown and the rows deleted belong together. Without
    // `ask` they are deleted straight away.
    const QList<int> rows = context_.SelectedRowIndexes();
    if (ask
        && context_.Shell().ShowMessageBox(QMessageBox::Warning,
                                           ToDoListTexts::tr("Delete %1 selected task(s)?").arg(rows.size()),
                                           int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                               | SafeDefaultButton)
               != QMessageBox::Yes)
        return;
    DeleteRows(rows);
}

void TToDoListCommands::Clear()
{
    if (context_.CellEditing())
        return;
    if (context_.Shell().ShowMessageBox(QMessageBox::Warning, ToDoListTexts::tr("Delete ALL tasks?"),
                                        int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) | SafeDefaultButton)
        != QMessageBox::Yes)
        return;
    // Goes by the grid's rows, so a to-do that has no row is not touched.
    QList<int> rows;
    for (int row = 0; row < context_.GridRows().RowCount(); ++row)
        rows.append(row);
    DeleteRows(rows);
}

void TToDoListCommands::DeleteRows(const QList<int> &rows)
{
    T7650Calendar *list = context_.ShownToDos();
    if (!list)
        return;
    TTasksGridModel &grid = context_.GridRows();
    // Taken before any row is removed, while the indexes still fit.
    const QList<T7650CalendarToDo *> entries = EntriesOf(grid, rows);
    // To-dos deleted already are taken out, their rows first, as they are
    // freed; the others are marked and stay listed, grey. All in one pass:
    // a whole list is deleted at once.
    QSet<const T7650CalendarToDo *> leaving;
    // Sorted out before DeleteEntries, which changes the very flag tested here. With A deleted
    // earlier and B not, A goes into `leaving` and loses its row, while B is only marked and
    // stays.
    for (const T7650CalendarToDo *entry : entries) {
        if (entry->Deleted)
            leaving.insert(entry);
    }
    const bool removed = !leaving.isEmpty();
    context_.BeginRowChanges();
    if (removed) {
        context_.ClearRowSelection();
        // Must come before DeleteEntries: the grid would otherwise hold pointers to freed to-dos
        // and reach them at the next repaint.
        grid.RemoveEntries(leaving);
    }
    list->DeleteEntries(std::vector<T7650CalendarBasicEntry *>(entries.cbegin(), entries.cend()));
    // Shows the fresh deletion marks on the rows that stay.
    grid.RefreshRows();
    context_.EndRowChanges();
    // Only when rows have gone does the focus move to the first one. If to-dos were merely marked,
    // selection and focus stay as they were.
    if (removed) {
        context_.ClearRowSelection();
        if (grid.RowCount() > 0)
            context_.FocusRow(0, tcSubject, true);
    }
    context_.UpdateCommands();
    context_.UpdateStatus(true);
    context_.RepaintToDoNode(context_.ShownPhone());
}

void TToDoListCommands::RestoreSelected()
{
    T7650Calendar *list = context_.ShownToDos();
    if (!list)
        return;
    TTasksGridModel &grid = context_.GridRows();
    // From the last row up: the check-box handler may take a row out.
    const QList<T7650CalendarToDo *> entries = EntriesOf(grid, context_.SelectedRowIndexes());
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        // Restored first, because RowCheckChanged acts on the deleted state it finds. The row is
        // looked up anew for each entry.
        list->RestoreEntry(*it);
        context_.RowCheckChanged(grid.RowOf(*it));
    }
    context_.UpdateCommands();
}

void TToDoListCommands::ChangePriority(int step)
{
    if (context_.CellEditing())
        return;
    const int highest = context_.NinePriorities() ? 9 : 3;
    TTasksGridModel &grid = context_.GridRows();
    const TPriorityFilter &filter = context_.ShownPriorities();
    context_.BeginRowChanges();
    for (T7650CalendarToDo *entry : EntriesOf(grid, context_.SelectedRowIndexes())) {
        const int priority = entry->GetPriority() + step;
        // A step beyond the range leaves the to-do as it is instead of clamping it. With three
        // priorities, 3 plus 1 gives 4 and is skipped; with nine it becomes 4.
        if (priority < 1 || priority > highest)
            continue;
        entry->SetPriority(priority);
        const int row = grid.RowOf(entry);
        // The size is checked first, as test() may not be asked about a position outside the
        // filter. A to-do whose new priority is not shown loses its row but stays in the list:
        // with 1 and 2 shown, raising 2 to 3 removes the row.
        if (size_t(priority) < filter.size() && filter.test(size_t(priority)))
            grid.RefreshRow(row);
        else
            grid.RemoveRow(row);
    }
    context_.EndRowChanges();
    context_.UpdateStatus(true);
    // The focused row may have been among those removed. The first row then takes the focus,
    // without being selected.
    if (context_.FocusedRowIndex() < 0 && grid.RowCount() > 0)
        context_.FocusRow(0, tcSubject, false);
    context_.UpdateCommands();
    context_.RepaintToDoNode(context_.ShownPhone());
}

void TToDoListCommands::SetLocation(int storage)
{
    TTasksGridModel &grid = context_.GridRows();
    for (T7650CalendarToDo *entry : EntriesOf(grid, context_.SelectedRowIndexes())) {
        // To-dos already in that storage are left alone, so SetStorage is called only for a real
        // change.
        if (entry->GetStorage() == storage)
            continue;
        entry->SetStorage(quint8(storage));
        grid.RefreshRow(grid.RowOf(entry));
    }
    context_.UpdateCommands();
    context_.UpdateStatus(true);
    context_.RepaintToDoNode(context_.ShownPhone());
}

void TToDoListCommands::MarkChangedCurrent()
{
    TTasksGridModel &grid = context_.GridRows();
    // Goes by the focus, not the selection. Without a focused row the index is -1 and the missing
    // entry ends the command.
    T7650CalendarToDo *entry = grid.EntryAt(context_.FocusedRowIndex());
    if (!entry)
        return;
    entry->SetChanged(true);
    grid.RefreshRow(grid.RowOf(entry));
    context_.RepaintToDoNode(context_.ShownPhone());
    context_.UpdateCommands();
}

void TToDoListCommands::MarkChangedSelected()
{
    const QList<int> rows = context_.SelectedRowIndexes();
    // Does nothing for a single selected row; MarkChangedCurrent covers one to-do by its focus.
    if (rows.size() < 2)
        return;
    TTasksGridModel &grid = context_.GridRows();
    for (T7650CalendarToDo *entry : EntriesOf(grid, rows)) {
        entry->SetChanged(true);
        grid.RefreshRow(grid.RowOf(entry));
    }
    context_.RepaintToDoNode(context_.ShownPhone());
    context_.UpdateCommands();
}

void TToDoListCommands::MarkChangedAll()
{
    TTasksGridModel &grid = context_.GridRows();
    if (grid.RowCount() == 0)
        return;
    // Marks the grid's entries first and repaints the rows in a second pass. No row leaves, so
    // plain indexes will do.
    for (T7650CalendarToDo *entry : grid.Entries())
        entry->SetChanged(true);
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.RefreshRow(row);
    context_.RepaintToDoNode(context_.ShownPhone());
    context_.UpdateCommands();
}

void TToDoListCommands::SelectAll()
{
    context_.SelectAllRows();
}

void TToDoListCommands::SelectDone(int tag)
{
    TTasksGridModel &grid = context_.GridRows();
    const int focused = context_.FocusedRowIndex();
    // Moves the focus to the subject column of the same row without selecting it.
    if (focused >= 0)
        context_.FocusRow(focused, tcSubject, false);
    QList<int> rows;
    // Tag 0 picks the done to-dos, any other tag the open ones. With done, open, done in rows 0 to
    // 2, tag 0 gives rows 0 and 2, tag 1 gives row 1.
    for (int row = 0; row < grid.RowCount(); ++row)
        if (grid.EntryAt(row)->GetCrossedOut() == (tag == 0))
            rows.append(row);
    context_.SelectRowIndexes(rows);
}

// ---- the task editor ----

void TToDoListCommands::EditFocusedTask()
{
    T7650CalendarToDo *entry = context_.GridRows().EntryAt(context_.FocusedRowIndex());
    if (!entry)
        return;
    // Read once, so the editor loads and stores the priority on the same scale.
    const bool nine = context_.NinePriorities();
    {
        // The inner block destroys the editor before the grid is rebuilt. Only an accepted dialog
        // writes to the to-do; the refresh below runs after either answer.
        TTaskEditForm editor(context_.DialogParent());
        editor.ApplyTaskFont(context_.Shell().MainFont());
        editor.setWindowTitle(ToDoListTexts::tr("Edit task"));
        editor.LoadTask(*entry, nine);
        if (RunToDoEditorDialog(editor) == QDialog::Accepted)
            editor.StoreTask(*entry, nine);
    }
    context_.RefreshGrid();
    context_.UpdateCommands();
    context_.UpdateStatus(false);
    context_.RepaintToDoNode(context_.ShownPhone());
}
