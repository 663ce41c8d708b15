// The contacts window as its command groups' narrower contexts: every
// answer read from the window's grid, panels and action table.

#include "windows/phonebook/PhonebookCommandContext.h"

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QAction>
#include <QItemSelection>
#include <QMenu>

// ---- IPhonebookCellContext --------------------------------------------------------------

QModelIndex TPhonebookCommandContext::FocusedCell() const
{
    // The index is invalid while the grid has no current cell, so test it before using its row or
    // column.
    return form_.ui_->PBGrid->currentIndex();
}

TSymbianPhoneNumber *TPhonebookCommandContext::FocusedField() const
{
    return form_.ui_->PBGrid->FocusedField();
}

void TPhonebookCommandContext::SetFocusedField(TSymbianPhoneNumber *field)
{
    form_.ui_->PBGrid->SetFocusedField(field);
}

int TPhonebookCommandContext::FocusedLine() const
{
    return form_.ui_->PBGrid->FocusedLine();
}

void TPhonebookCommandContext::SetFocusedLine(int line)
{
    form_.ui_->PBGrid->SetFocusedLine(line);
}

void TPhonebookCommandContext::FocusedCellChanged()
{
    form_.ui_->PBGrid->FocusChanged();
}

bool TPhonebookCommandContext::CellEditing() const
{
    return form_.ui_->PBGrid->IsEditing();
}

int TPhonebookCommandContext::SelectedRowCount() const
{
    return form_.ui_->PBGrid->SelectedRowCount();
}

// The window's PBGridEditing can still refuse: it wants exactly one selected row, a column that is
// editable in place, and the grid's edit line equal to its focused line.
void TPhonebookCommandContext::EditCell(const QModelIndex &cell)
{
    form_.ui_->PBGrid->edit(cell);
}

// The view keeps an open editor as the widget of its cell, so it is found through the current
// index; null when that cell has none.
QWidget *TPhonebookCommandContext::CellEditor() const
{
    return form_.ui_->PBGrid->indexWidget(form_.ui_->PBGrid->currentIndex());
}

bool TPhonebookCommandContext::HasSelection() const
{
    return form_.ui_->PBGrid->selectionModel()->hasSelection();
}

void TPhonebookCommandContext::SelectAllRows()
{
    form_.ui_->PBGrid->selectAll();
}

void TPhonebookCommandContext::UnselectVisibleRows(const QList<int> &rows)
{
    // Gathered first and deselected in one call, so that listeners see one selection change
    // however many rows leave.
    QItemSelection leaving;
    for (const int visible : rows)
        leaving.select(form_.model_->index(visible, 0), form_.model_->index(visible, 0));
    form_.ui_->PBGrid->selectionModel()->select(leaving, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

// False must be followed by true on every way out, or the grid stays unpainted; turning it on
// again makes Qt repaint.
void TPhonebookCommandContext::SetGridPainting(bool on)
{
    form_.ui_->PBGrid->setUpdatesEnabled(on);
}

void TPhonebookCommandContext::CentreFocusedCell()
{
    TPhonebookGrid *grid = form_.ui_->PBGrid;
    // Unlike the plain scrollTo used after an edit, which moves only as far as needed, this puts
    // the cell mid-view; without a current cell nothing scrolls.
    if (grid->currentIndex().isValid())
        grid->scrollTo(grid->currentIndex(), QAbstractItemView::PositionAtCenter);
}

bool TPhonebookCommandContext::DeletedContactsShown() const
{
    return form_.ShowDeleted;
}

// Read from a different flag than DeletedContactsShown, so the two answers can differ.
bool TPhonebookCommandContext::DeletedItemsShown() const
{
    return form_.DeletedView;
}

bool TPhonebookCommandContext::FieldLabelsShown() const
{
    return form_.ShowFieldLabels;
}

bool TPhonebookCommandContext::BirthdaysShown() const
{
    return form_.ShowBirthdayCenter;
}

void TPhonebookCommandContext::ClearBirthdays()
{
    form_.ui_->BirthdayPanel->Clear();
}

void TPhonebookCommandContext::SetBirthdaysPainting(bool on)
{
    form_.ui_->BirthdayPanel->List()->setUpdatesEnabled(on);
}

void TPhonebookCommandContext::RefreshBirthdayList()
{
    form_.RefreshBirthdays();
}

void TPhonebookCommandContext::RebuildBookmarkTabs()
{
    form_.BuildBookmarkTabs();
}

bool TPhonebookCommandContext::CommandEnabled(const char *name) const
{
    const QAction *action = form_.Actions().Action(name);
    return action && action->isEnabled();
}

// Ticks the checkable items whose tag matches and unticks the others: with tag 2, items tagged 1,
// 2 and 3 end up off, on, off. Submenus are not entered.
void TPhonebookCommandContext::TickMenuItem(const char *menu, int tag)
{
    if (const QMenu *items = form_.Actions().Menu(menu)) {
        for (QAction *item : items->actions()) {
            // An item without data reads as 0, so tag 0 would tick it too. setChecked does not
            // emit triggered, so handlers on that signal do not run.
            if (item->isCheckable())
                item->setChecked(item->data().toInt() == tag);
        }
    }
}

// ---- IPhonebookFileContext --------------------------------------------------------------

bool TPhonebookCommandContext::IsCurrentPhonebookWindow() const
{
    // Compares addresses: true only while the global PhonebookForm points to this very window.
    return PhonebookForm == &form_;
}

void TPhonebookCommandContext::RebuildRows()
{
    form_.RebuildGrid();
}

void TPhonebookCommandContext::RebuildGroupMenu()
{
    form_.RebuildCallerGroupMenu();
}

void TPhonebookCommandContext::FocusGridWhereShown()
{
    // The grid may be hidden or disabled; the focus then stays where it is.
    if (form_.ui_->PBGrid->isVisible() && form_.ui_->PBGrid->isEnabled())
        form_.ui_->PBGrid->setFocus();
}

// Gives the action's text as it stands, with any & shortcut mark still in it; an unknown name
// gives a null string.
QString TPhonebookCommandContext::CommandCaption(const char *name) const
{
    const QAction *action = form_.Actions().Action(name);
    return action ? action->text() : QString();
}
