// The window's side of editing one field value in the grid itself: when
// an edit may start, the editor it gets, what follows a stored or a
// cancelled value, and "Add item". What each column's editor takes and the
// storing of the value are grid/PhonebookCellEdit's.

#include "windows/phonebook/Phonebook.h"

#include "ui_Phonebook.h"

#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "contacts/PhoneNumberList.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "windows/phonebook/grid/PhonebookCellEdit.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QItemSelectionModel>

namespace {

namespace Tag = PhonebookColumnTag;

int CountFields(const TSymbianPhonebookEntry *entry, TFieldKind kind)
{
    return int(entry->Fields().ListKind(kind, FieldLocation::Any).size());
}

// The grid's commands and marks are up to date with a field that changed.
void RepaintSpeedDialsAndTree(TPhonebookForm &form)
{
    form.RepaintSpeedDials();
    if (form.Phone)
        form.Phone->UpdatePhoneTree(TTreeChange::Nothing());
}

// An order by the focused column (or by name, the order the grid starts
// with) may have changed with its value.
bool SortedByFocusedColumn(const TPhonebookGrid &grid, bool nameToo)
{
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid())
        return false;
    const int sortColumn = grid.GridModel()->SortColumn();
    return sortColumn == current.column()
           || (nameToo && sortColumn == 0 && current.column() == ColumnIndexOfTag(Tag::Name));
}

} // namespace

// ---- the window's editing events --------------------------------------------------------

void TPhonebookForm::ConnectCellEditing()
{
    ui_->PBGrid->Painter()->SetTreeEditFactory(
        [this](const QModelIndex &index) { return PBGridCreateEditor(index.row(), index.column()); });
    connect(ui_->PBGrid, &TPhonebookGrid::Editing, this,
            [this](int row, int column, bool &allowed) { PBGridEditing(row, column, allowed); });
    connect(ui_->PBGrid, &TPhonebookGrid::Edited, this, [this](int row, int column) { PBGridEdited(row, column); });
    connect(ui_->PBGrid, &TPhonebookGrid::EditCancelled, this, [this](int column) { PBGridEditCancelled(column); });
    connect(ui_->PBGrid, &TPhonebookGrid::CellEditRequested, this, [this] { EditFocusedCell(); });
}

void TPhonebookForm::EditFocusedCell()
{
    const QModelIndex current = ui_->PBGrid->currentIndex();
    if (current.isValid() && !ui_->PBGrid->IsEditing())
        ui_->PBGrid->edit(current);
}

void TPhonebookForm::PBGridEditing(int row, int column, bool &allowed)
{
    allowed = false;
    if (!IsCurrentSection() || column <= 0 || row < 0 || ui_->PBGrid->SelectedRowCount() != 1)
        return;
    if (!InPlaceEditable(ColumnTagOfIndex(column)))
        return;
    // The line to edit is the one the earlier click or key focused.
    if (ui_->PBGrid->EditLine() != ui_->PBGrid->FocusedLine())
        return;
    const TPhonebookRow *data = model_->RowAt(row);
    if (!data || !data->Entry || data->Entry->Deleted)
        return;
    allowed = true;
    // The editor is not drawn over the row's highlight.
    ui_->PBGrid->selectionModel()->select(model_->index(row, column),
                                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

std::unique_ptr<ITreeEdit> TPhonebookForm::PBGridCreateEditor(int, int)
{
    return std::make_unique<TTreeEdit>(this, ui_->PBGrid, ui_->PBGrid->FocusedField());
}

void TPhonebookForm::PBGridEdited(int row, int column)
{
    CallLogger.Log("PhonebookForm.PBGridEdited");
    try {
        if (TPhonebookRow *data = model_->RowAt(row)) {
            model_->EntryChanged(data->Entry);
            model_->UpdateRowHeight(data);
        }
        const QModelIndex index = model_->index(row, column);
        ui_->PBGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        ui_->PBGrid->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ui_->PBGrid->viewport()->update();
    } catch (...) {
        CallLogger.Log("Exception - PhonebookForm.PBGridEdited");
    }
    if (ColumnTagOfIndex(column) == Tag::Birthday)
        RefreshBirthdays();
    else
        ui_->BirthdayPanel->RepaintList();
    CallLogger.Log("PhonebookForm.PBGridEdited - 1");
    if (SortedByFocusedColumn(*ui_->PBGrid, false)) {
        CallLogger.Log("PhonebookForm.PBGridEdited - PBGrid.Sort");
        model_->Resort();
    }
    if (ui_->PBGrid->currentIndex().isValid())
        ui_->PBGrid->scrollTo(ui_->PBGrid->currentIndex());
    UpdateActions();
    UpdateStatusBar(true);
    RepaintSpeedDialsAndTree(*this);
    CallLogger.Log("Exit - PhonebookForm.PBGridEdited");
}

void TPhonebookForm::PBGridEditCancelled(int)
{
    const QModelIndex current = ui_->PBGrid->currentIndex();
    if (!current.isValid())
        return;
    CallLogger.Log("PhonebookForm.PBGridEditCancelled");
    if (TPhonebookRow *data = model_->RowAt(current.row()))
        model_->UpdateRowHeight(data);
    // Takes back the empty line "Add item" opened.
    ui_->PBGrid->SetFocusedLine(ui_->PBGrid->FocusedLine() - 1);
    ui_->PBGrid->SetEditLine(ui_->PBGrid->FocusedLine());
    ui_->PBGrid->FocusChanged();
    if (SortedByFocusedColumn(*ui_->PBGrid, true))
        model_->Resort();
    UpdateActions();
    UpdateStatusBar(true);
    const QModelIndex focused = ui_->PBGrid->currentIndex();
    if (focused.isValid())
        ui_->PBGrid->selectionModel()->select(focused, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui_->PBGrid->viewport()->update();
    CallLogger.Log("Exit - PhonebookForm.PBGridEditCancelled");
}

void TPhonebookForm::AddItemButtonClick()
{
    if (ui_->PBGrid->IsEditing())
        return;
    const QModelIndex current = ui_->PBGrid->currentIndex();
    TPhonebookRow *row = current.isValid() ? model_->RowAt(current.row()) : nullptr;
    if (!row || !row->Entry || current.column() <= 1)
        return;
    const int tag = ColumnTagOfIndex(current.column());
    if (!InPlaceEditable(tag))
        return;
    // A contact has one birthday.
    if (tag == Tag::Birthday && (ui_->PBGrid->FocusedField() || row->Entry->GetBirthday() != 0))
        return;
    const TFieldKind kind = CellEditRule(tag, ModelNumber).NewKind;
    int count = CountFields(row->Entry, kind);
    if (tag == Tag::Mobile)
        count += CountFields(row->Entry, FieldKind::Pager);
    // UIQ phones keep one note per contact.
    if (tag == Tag::Note && count >= 1 && IsUIQModel(ModelNumber))
        return;
    if (count > 0) {
        if (count >= row->LineCount)
            model_->SetRowLines(row, count + 1);
        ui_->PBGrid->SetFocusedLine(count + 1);
        // The new line has no field yet.
        ui_->PBGrid->FocusChanged();
    } else {
        ui_->PBGrid->SetFocusedField(nullptr);
    }
    ui_->PBGrid->SetEditLine(ui_->PBGrid->FocusedLine());
    ui_->PBGrid->edit(ui_->PBGrid->currentIndex());
}
