// The contacts window's side of its caller-group commands: the window as
// the commands' IPhonebookContext, and the slots its actions table, menus
// and the phone tree call, which hand over to TCallerGroupCommands.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "link/core/TraceLog.h"
#include "windows/phonebook/commands/CallerGroupCommands.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QAction>
#include <QItemSelection>
#include <QMenu>
#include <QTimer>

// ---- IPhonebookContext ------------------------------------------------------------------

IShellHost &TPhonebookForm::Shell() const
{
    return host_;
}

QList<int> TPhonebookForm::SelectedRowIndexes() const
{
    return ui_->PBGrid->SelectedRowIndexes();
}

void TPhonebookForm::CancelCellEdit()
{
    ui_->PBGrid->CancelEdit();
}

void TPhonebookForm::BeginRowChanges()
{
    ui_->PBGrid->setUpdatesEnabled(false);
    model_->BeginRowChanges();
}

void TPhonebookForm::EndRowChanges()
{
    model_->EndRowChanges();
    ui_->PBGrid->setUpdatesEnabled(true);
}

void TPhonebookForm::UnselectRows(const QList<const TPhonebookRow *> &rows)
{
    QItemSelection leaving;
    for (const TPhonebookRow *row : rows) {
        const int at = model_->VisibleRowOf(row);
        if (at >= 0)
            leaving.select(model_->index(at, 0), model_->index(at, 0));
    }
    // One change for all of them: each would otherwise bring the commands
    // up to date on its own.
    ui_->PBGrid->selectionModel()->select(leaving, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TPhonebookForm::FocusGridRow(const TPhonebookRow *row)
{
    const int visible = row ? model_->VisibleRowOf(row) : -1;
    if (visible < 0)
        return;
    // The focused column stays; the name column without one.
    const QModelIndex current = ui_->PBGrid->currentIndex();
    const int column = current.isValid() ? current.column() : ColumnIndexOfTag(PhonebookColumnTag::Name);
    const QModelIndex target = model_->index(visible, column);
    ui_->PBGrid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui_->PBGrid->scrollTo(target);
    ui_->PBGrid->FocusChanged();
}

void TPhonebookForm::ClearSelection()
{
    ui_->PBGrid->selectionModel()->clearSelection();
}

void TPhonebookForm::FocusGridControl()
{
    ui_->PBGrid->setFocus();
}

int TPhonebookForm::FocusedRowIndex() const
{
    const QModelIndex current = ui_->PBGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

TFieldPlace TPhonebookForm::FocusedPlace() const
{
    const QModelIndex current = ui_->PBGrid->currentIndex();
    return {.Tag = FocusedColumnTag(current.isValid() ? current.column() : 0), .Line = ui_->PBGrid->FocusedLine()};
}

void TPhonebookForm::FocusGridField(int row, const TSymbianPhoneNumber &field)
{
    const TPhonebookRow *shown = model_->RowAt(row);
    if (!shown || !shown->Entry)
        return;
    const TFieldPlace place = PlaceOfField(shown->Entry, &field);
    QItemSelectionModel *selection = ui_->PBGrid->selectionModel();
    // One selected row is only where the user stood; several are a choice
    // the search does not throw away.
    if (ui_->PBGrid->SelectedRowCount() == 1)
        selection->clearSelection();
    ui_->PBGrid->SetFocusedLine(place.Line);
    ui_->PBGrid->SetEditLine(place.Line);
    const int column = ColumnIndexOfTag(place.Tag);
    const QModelIndex index = model_->index(row, column >= 0 ? column : ColumnIndexOfTag(PhonebookColumnTag::Name));
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui_->PBGrid->scrollTo(index);
    // The current cell may not have moved: the line and field follow anyway.
    ui_->PBGrid->FocusChanged();
}

QFont TPhonebookForm::GridFont() const
{
    return ui_->PBGrid->font();
}

void TPhonebookForm::RepaintRows()
{
    ui_->PBGrid->viewport()->update();
}

void TPhonebookForm::RepaintSpeedDials()
{
    ui_->SpeedDialsPanel->Repaint();
}

void TPhonebookForm::UpdateCommands()
{
    UpdateActions();
}

void TPhonebookForm::UpdateCounts()
{
    StatusPane().Refresh(true);
}

void TPhonebookForm::CallerGroupsChanged()
{
    RebuildCallerGroupMenu();
    ShowGroupCommands();
}

// ---- the commands' slots ----------------------------------------------------------------

void TPhonebookForm::SetSelectedCallerGroup(int groupId, bool add, bool replace)
{
    TCallerGroupCommands(*this).SetSelectedGroup(groupId, add, replace);
}

void TPhonebookForm::SetCallerGroupItemClick(QAction *item)
{
    if (!item)
        return;
    CallLogger.Log("PhonebookForm.SetCallerGroupItemClick");
    // A checkable item has its tick toggled by the menu before it fires.
    const bool ticked = item->isCheckable() ? item->isChecked() : true;
    TCallerGroupCommands(*this).AssignSelected(item->data().toInt(), ticked);
    CallLogger.Log("Exit - PhonebookForm.SetCallerGroupItemClick");
}

bool TPhonebookForm::CallerGroupsMenuPopup()
{
    if (!TCallerGroupCommands::KeepsCallerGroups(Phone))
        return false;
    if (QAction *rename = Actions().Action("CGRenameItem"))
        rename->setEnabled(GroupFilter != nullptr);
    ShowGroupCommands();
    return true;
}

void TPhonebookForm::ConnectCallerGroupCommands()
{
    if (QMenu *assign = Actions().Menu("ChangeCallerGroupMenu")) {
        connect(assign, &QMenu::triggered, this, [this](QAction *item) {
            // "No caller group" runs through its own entry.
            if (item && item != Actions().Action("NoCallerGroupItem") && !item->isSeparator())
                SetCallerGroupItemClick(item);
        });
    }
    if (QMenu *groups = Actions().Menu("CallerGroupsMenu")) {
        connect(groups, &QMenu::aboutToShow, this, [this, groups] {
            if (!CallerGroupsMenuPopup())
                QTimer::singleShot(0, groups, &QMenu::close);
        });
    }
}
