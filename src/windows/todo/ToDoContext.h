#pragma once
// IToDoContext: what the to-do window's command groups need of the window —
// the phone and the to-do list it shows, the grid's rows with their
// selection and focus, bringing what it draws up to date, and the shell. A
// command group holds no widget; TToDoListForm implements this.

#include "windows/todo/TasksGridModel.h"

#include <QList>

class IPhone;
class IShellHost;
class QWidget;
class T7650Calendar;

class IToDoContext
{
public:
    virtual ~IToDoContext() = default;

    // ---- the shell ----
    virtual IShellHost &Shell() const = 0;
    // The window the commands' dialogs belong to.
    virtual QWidget *DialogParent() = 0;

    // ---- what the window shows ----
    virtual IPhone *ShownPhone() const = 0;
    // The phone's to-do list and its service; null while there is none.
    virtual T7650Calendar *ShownToDos() const = 0;
    virtual const TPriorityFilter &ShownPriorities() const = 0;
    // The "Deleted items" node is shown.
    virtual bool DeletedItemsShown() const = 0;
    // The phone numbers its priorities 1 to 9.
    virtual bool NinePriorities() const = 0;

    // ---- the rows ----
    virtual TTasksGridModel &GridRows() const = 0;
    // The selected rows, in grid order.
    virtual QList<int> SelectedRowIndexes() const = 0;
    // -1 without a focused row.
    virtual int FocusedRowIndex() const = 0;
    // A cell is being edited in place.
    virtual bool CellEditing() const = 0;
    // Bracket a run of row changes: meanwhile the grid draws nothing.
    virtual void BeginRowChanges() = 0;
    virtual void EndRowChanges() = 0;
    // The row becomes the focused one in `column`; with `select` it is
    // selected too.
    virtual void FocusRow(int row, int column, bool select) = 0;
    virtual void ClearRowSelection() = 0;
    // The rows join the selection.
    virtual void SelectRowIndexes(const QList<int> &rows) = 0;
    virtual void SelectAllRows() = 0;
    // The row's done mark or deleted state changed: in the "Deleted items"
    // view a row no longer deleted leaves the grid.
    virtual void RowCheckChanged(int row) = 0;
    // The window and the grid take the focus, the row's subject is
    // scrolled to the middle and its editing starts.
    virtual void EditSubjectAt(int row) = 0;

    // ---- bringing the window up to date ----
    // The rows anew from the list, and the commands.
    virtual void RefreshGrid() = 0;
    // The rows in the header's order.
    virtual void SortRows() = 0;
    virtual void UpdateCommands() = 0;
    virtual void UpdateStatus(bool recount) = 0;
    // The phone's to-do node in the phone tree repaints its marks.
    virtual void RepaintToDoNode(IPhone *phone) = 0;
    virtual void FocusGrid() = 0;
};
