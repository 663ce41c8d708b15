#pragma once
// TToDoListCommands: the to-do window's commands that change the list in
// memory — adding, deleting and clearing (a to-do first turns grey, a
// second delete removes it for good), restoring, raising and lowering
// priorities (a row whose new priority the node does not list leaves the
// grid), the storage, the change marks, selecting — and the task editor.
// Nothing reaches the phone until the list is written.

#include <QList>

class IToDoContext;
class T7650CalendarToDo;
class TTaskEditForm;

class TToDoListCommands
{
public:
    // `context` must outlive the commands.
    explicit TToDoListCommands(IToDoContext &context);

    // The priority a new to-do gets under the node's priorities: 1 or 3
    // when the node lists only that one, else 2.
    int NewToDoPriority() const;
    // A "New task" due today, its subject opened for editing.
    void Add();
    // Asks first unless `ask` is false.
    void DeleteSelected(bool ask = true);
    void Clear();
    void RestoreSelected();
    // `step` -1 raises ("More priority"), +1 lowers.
    void ChangePriority(int step);
    // 0 phone memory, 1 disk.
    void SetLocation(int storage);
    void MarkChangedCurrent();
    void MarkChangedSelected();
    void MarkChangedAll();
    void SelectAll();
    // Tag 0 adds the done to-dos to the selection, tag 1 the undone ones.
    void SelectDone(int tag);

    // The focused to-do in the task editor; what OK changes is stored.
    void EditFocusedTask();

private:
    // Deletes the rows' to-dos: a deleted one is removed for good.
    void DeleteRows(const QList<int> &rows);

    IToDoContext &context_;
};
