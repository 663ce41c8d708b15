/*
 * Lets command code run against plain fields instead of a window with a grid. A test fills it
 * through Add, which puts an entry into List and a row for it into Rows, then sets Filter,
 * Selected, Focused, Nine or Phone directly. The commands read these through the interface, and
 * their calls back change the same fields, bump a counter or do nothing. Add does not consult
 * Filter, so a row can stand in the grid that the filter would not list.
 */
#pragma once
// The to-do window as its command groups see it: a to-do list (without a
// phone unless a test sets one), its rows, selection and focus, and what the
// commands asked of the window.

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/phone/n7650agn.h"
#include "support/shell/FakeShellHost.h"
#include "windows/todo/ToDoContext.h"

#include <QDate>

#include <memory>

class TFakeToDoContext : public IToDoContext
{
public:
    TFakeToDoContext() : List(nullptr)
    {
        List.ModelNumber = 6600;
        List.UpdateModelFlags();
    }

    T7650CalendarToDo *Add(const QString &subject, int priority, bool done = false, const QDate &due = {})
    {
        auto made = std::make_unique<T7650CalendarToDo>(&List);
        made->SetText(subject);
        made->SetPriority(priority);
        if (due.isValid())
            made->SetDueDate(EncodeDateTime(due, QTime(0, 0)));
        made->SetCrossedOut(done);
        // Ownership moves into List, so the row and the caller hold plain pointers that are good
        // while List keeps the entry. The cast relies on AddEntry giving back the type made above.
        auto *entry = static_cast<T7650CalendarToDo *>(List.AddEntry(std::move(made)));
        Rows.AppendEntry(entry);
        return entry;
    }

    IShellHost &Shell() const override { return Host; }
    QWidget *DialogParent() override { return nullptr; }
    IPhone *ShownPhone() const override { return Phone; }
    T7650Calendar *ShownToDos() const override { return &List; }
    const TPriorityFilter &ShownPriorities() const override { return Filter; }
    bool DeletedItemsShown() const override { return false; }
    bool NinePriorities() const override { return Nine; }
    TTasksGridModel &GridRows() const override { return Rows; }
    QList<int> SelectedRowIndexes() const override { return Selected; }
    int FocusedRowIndex() const override { return Focused; }
    bool CellEditing() const override { return false; }
    // Goes up here and down in EndRowChanges, so nested brackets work and a command that forgets
    // its end leaves a value other than 0.
    void BeginRowChanges() override { ++RowChanges; }
    void EndRowChanges() override { --RowChanges; }
    void FocusRow(int row, int, bool) override { Focused = row; }
    void ClearRowSelection() override { Selected.clear(); }
    // Adds to the selection instead of replacing it, so a row passed twice is listed twice unless
    // ClearRowSelection came between.
    void SelectRowIndexes(const QList<int> &rows) override { Selected += rows; }
    void SelectAllRows() override {}
    void RowCheckChanged(int) override {}
    void EditSubjectAt(int row) override { Focused = row; }
    void RefreshGrid() override { ++GridRefreshes; }
    void SortRows() override {}
    void UpdateCommands() override { ++CommandUpdates; }
    void UpdateStatus(bool) override {}
    void RepaintToDoNode(IPhone *) override {}
    void FocusGrid() override {}

    // Mutable because the const getters of the interface hand out references through which
    // commands change these objects.
    mutable TFakeShellHost Host;
    mutable T7650Calendar List;
    mutable TTasksGridModel Rows;
    TPriorityFilter Filter = AllPriorities();
    IPhone *Phone = nullptr;
    QList<int> Selected;
    int Focused = -1;
    bool Nine = false;
    // Begun and not ended.
    int RowChanges = 0;
    int CommandUpdates = 0;
    int GridRefreshes = 0;
};

