#pragma once
// IPhonebookCellContext: what the commands on the grid's focused cell and
// on the selected rows need of the contacts window beyond its
// IPhonebookContext — the focused cell, field and line, the selection as
// a whole, the grid's painting, and the panels beside the grid that follow
// a change of contacts. TPhonebookForm implements it; a command group takes
// both contexts and holds no widget.

#include <QList>
#include <QModelIndex>

class QWidget;
class TSymbianPhoneNumber;

class IPhonebookCellContext
{
public:
    virtual ~IPhonebookCellContext() = default;

    // ---- the focused cell ----
    // The grid's current cell; invalid without one.
    virtual QModelIndex FocusedCell() const = 0;
    // The field on the focused line; null on a line that shows none.
    virtual TSymbianPhoneNumber *FocusedField() const = 0;
    virtual void SetFocusedField(TSymbianPhoneNumber *field) = 0;
    // The focused line of the cell, from 1.
    virtual int FocusedLine() const = 0;
    virtual void SetFocusedLine(int line) = 0;
    // The grid takes its focused cell, line and field anew and tells the
    // window (the caption, the commands).
    virtual void FocusedCellChanged() = 0;
    // An in-place edit of a cell is open.
    virtual bool CellEditing() const = 0;
    // An in-place edit of the cell starts where the window allows one.
    virtual void EditCell(const QModelIndex &cell) = 0;
    // The open edit's editor; null without one.
    virtual QWidget *CellEditor() const = 0;

    // ---- the selection and the grid's painting ----
    virtual int SelectedRowCount() const = 0;
    // Some cell or row is selected.
    virtual bool HasSelection() const = 0;
    virtual void SelectAllRows() = 0;
    // The rows, as the model numbers them, leave the selection in one step.
    virtual void UnselectVisibleRows(const QList<int> &rows) = 0;
    // The grid stops drawing (false) or draws again (true).
    virtual void SetGridPainting(bool on) = 0;
    // The focused cell scrolled to the middle of the grid's view, where a
    // new order moved its row; nothing without one.
    virtual void CentreFocusedCell() = 0;

    // ---- the window around the grid ----
    // Deleted contacts stay shown, greyed.
    virtual bool DeletedContactsShown() const = 0;
    // The node shown is the deleted items'.
    virtual bool DeletedItemsShown() const = 0;
    virtual bool FieldLabelsShown() const = 0;
    // The birthdays list beside the grid is shown.
    virtual bool BirthdaysShown() const = 0;
    // The birthdays list empties (it may name contacts about to go), stops
    // or starts drawing, or is filled anew.
    virtual void ClearBirthdays() = 0;
    virtual void SetBirthdaysPainting(bool on) = 0;
    virtual void RefreshBirthdayList() = 0;
    // The initial-letter tabs over the rows shown now.
    virtual void RebuildBookmarkTabs() = 0;
    // The toolbar button or menu item of that name exists and is enabled.
    virtual bool CommandEnabled(const char *name) const = 0;
    // Of the checkable items of the menu of that name, the one tagged `tag`
    // is ticked and the others are not.
    virtual void TickMenuItem(const char *menu, int tag) = 0;
};
