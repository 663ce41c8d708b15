// The contacts window as its command groups' IPhonebookCellContext: the
// grid's focused cell and selection, the grid's painting and the panels
// beside it; and the window's interfaces that hand a command over to its
// group.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/PhonebookGridModel.h"

#include <QAction>
#include <QItemSelection>

// ---- the command groups' ways in --------------------------------------------------------

void TPhonebookForm::DeleteSelectedContacts(bool force)
{
    deletes_.DeleteSelectedContacts(force);
}

void TPhonebookForm::DeleteButtonClick()
{
    deletes_.DeleteButtonClick();
}

// ---- IPhonebookCellContext --------------------------------------------------------------

QModelIndex TPhonebookForm::FocusedCell() const
{
    return ui_->PBGrid->currentIndex();
}

// Null when the focused line has no field yet, as when AddItemButtonClick opens a contact's first
// item of a kind, so a caller must test it.
TSymbianPhoneNumber *TPhonebookForm::FocusedField() const
{
    return ui_->PBGrid->FocusedField();
}

void TPhonebookForm::SetFocusedField(TSymbianPhoneNumber *field)
{
    ui_->PBGrid->SetFocusedField(field);
}

int TPhonebookForm::FocusedLine() const
{
    return ui_->PBGrid->FocusedLine();
}

void TPhonebookForm::SetFocusedLine(int line)
{
    ui_->PBGrid->SetFocusedLine(line);
}

// Needed after a move to another line or field of the same cell: the current index stays equal, so
// the view itself reports no change.
void TPhonebookForm::FocusedCellChanged()
{
    ui_->PBGrid->FocusChanged();
}

bool TPhonebookForm::CellEditing() const
{
    return ui_->PBGrid->IsEditing();
}

int TPhonebookForm::SelectedRowCount() const
{
    return ui_->PBGrid->SelectedRowCount();
}

bool TPhonebookForm::HasSelection() const
{
    return ui_->PBGrid->selectionModel()->hasSelection();
}

void TPhonebookForm::SelectAllRows()
{
    ui_->PBGrid->selectAll();
}

void TPhonebookForm::UnselectVisibleRows(const QList<int> &rows)
{
    // Rows 2 and 5 become two one-cell ranges in column 0; the Rows flag widens each to its full
    // row, and the single select call changes the selection once.
    QItemSelection leaving;
    for (const int visible : rows)
        leaving.select(model_->index(visible, 0), model_->index(visible, 0));
    ui_->PBGrid->selectionModel()->select(leaving, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

// BeginRowChanges and EndRowChanges switch the same flag, and it is not counted: one call with
// true ends every earlier pause.
void TPhonebookForm::SetGridPainting(bool on)
{
    ui_->PBGrid->setUpdatesEnabled(on);
}

void TPhonebookForm::ClearBirthdays()
{
    ui_->BirthdayPanel->Clear();
}

void TPhonebookForm::SetBirthdaysPainting(bool on)
{
    ui_->BirthdayPanel->List()->setUpdatesEnabled(on);
}

void TPhonebookForm::RefreshBirthdayList()
{
    RefreshBirthdays();
}

void TPhonebookForm::RebuildBookmarkTabs()
{
    BuildBookmarkTabs();
}

// A name the action table does not hold answers false, the same as a disabled command.
bool TPhonebookForm::CommandEnabled(const char *name) const
{
    const QAction *action = Actions().Action(name);
    return action && action->isEnabled();
}
