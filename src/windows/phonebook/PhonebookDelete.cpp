// The contacts window's deleting commands: contacts in two stages (marked,
// then taken out), restoring marked contacts, and deleting fields of the
// focused contact.
//
// A command walks a snapshot of the selected rows, never model indexes:
// rows leave while it runs. The rows that leave are noted in one removal
// batch of the grid's model and go in one layout change at its end, so
// deleting thousands of contacts costs no search and no view update per
// contact. Until the batch ends a taken-out contact's row stays in place
// without its contact, with the grid's painting off.

#include "windows/phonebook/PhonebookDelete.h"

#include "link/core/Guarded.h"
#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "contacts/ContactsService.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "shell/ShellHost.h"
#include "shell/PhoneTree.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QItemSelection>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_set>

namespace Tag = PhonebookColumnTag;

// ---- plain decisions ------------------------------------------------------------------

bool RemovesContactAtOnce(bool force, bool markedDeleted, int storage)
{
    return force || markedDeleted || storage == 1;
}

QString DeleteContactsQuestion(int selectedCount, const QString &displayName)
{
    if (selectedCount > 1)
        return QCoreApplication::translate("TPhonebookForm", "Delete %1 selected contact(s)?").arg(selectedCount);
    return QCoreApplication::translate("TPhonebookForm", "Delete \"%1\" from contacts?").arg(displayName);
}

bool ResortsAfterFieldChange(int sortColumn, int focusedColumn, int focusedTag)
{
    return sortColumn == focusedColumn || (sortColumn == 0 && focusedTag == Tag::Name);
}

namespace {

// The visible rows that leave in the current removal batch. Until the batch
// ends the grid's rows keep their places, so a row's number names it even
// after it lost its contact.
using TLeavingRows = std::unordered_set<int>;

struct TSelectedRow
{
    TPhonebookRow *Row;
    int Visible;
};

// The numbers of the wholly selected rows, in the grid's order.
std::vector<int> SelectedVisibleRows(const TPhonebookGrid &grid)
{
    const QList<int> selected = grid.SelectedRowIndexes();
    std::vector<int> rows(selected.begin(), selected.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The selected rows in the grid's order, taken before anything leaves.
QList<TSelectedRow> SelectedRowsInOrder(const TPhonebookGrid &grid)
{
    const std::vector<int> visible = SelectedVisibleRows(grid);
    QList<TSelectedRow> rows;
    rows.reserve(qsizetype(visible.size()));
    for (const int one : visible) {
        if (TPhonebookRow *row = grid.GridModel()->RowAt(one))
            rows.append({row, one});
    }
    return rows;
}

// Rows about to leave are unselected first, in one step: the selection does
// not follow rows that a layout change takes away.
void Unselect(const TPhonebookGrid &grid, const TLeavingRows &leaving)
{
    QItemSelectionModel *selection = grid.selectionModel();
    if (leaving.empty() || !selection->hasSelection())
        return;
    const std::vector<int> selected = SelectedVisibleRows(grid);
    if (std::all_of(selected.cbegin(), selected.cend(), [&leaving](int row) { return leaving.contains(row); })) {
        selection->clearSelection();
        return;
    }
    QItemSelection rows;
    for (const int visible : leaving)
        rows.select(grid.GridModel()->index(visible, 0), grid.GridModel()->index(visible, 0));
    selection->select(rows, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

// The row becomes the focused one, selected and scrolled into view, in the
// focused column (the name column without one). The grid's focused field
// and line follow even when the focus stays on the same row.
void FocusRow(TPhonebookGrid &grid, const TPhonebookRow *row)
{
    const int visible = row ? grid.GridModel()->VisibleRowOf(row) : -1;
    if (visible >= 0) {
        const QModelIndex current = grid.currentIndex();
        const int column = current.isValid() ? current.column() : ColumnIndexOfTag(Tag::Name);
        const QModelIndex target = grid.GridModel()->index(visible, column);
        grid.selectionModel()->setCurrentIndex(target, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid.scrollTo(target);
    }
    grid.FocusChanged();
}

// The visible row `step` rows away from row `visible` that is not about to
// leave; null at either end.
const TPhonebookRow *Neighbour(const TPhonebookForm &form, int visible, int step, const TLeavingRows &leaving)
{
    for (visible += step;; visible += step) {
        const TPhonebookRow *next = form.GridModel()->RowAt(visible);
        if (!next || !leaving.contains(visible))
            return next;
    }
}

// Restores one row's contact inside the caller's removal batch. In the
// deleted-items view the row is noted to leave and `focusNext` told where
// the focus goes: before the row when it held the focus, else after it.
void UndeleteInBatch(TPhonebookForm &form, const TPhonebookGrid &grid, TPhonebookRow *row, TLeavingRows &leaving,
                     const TPhonebookRow *&focusNext)
{
    TSymbianPhonebookEntry *contact = row ? row->Entry : nullptr;
    if (!contact || !contact->Deleted || !form.Phonebook)
        return;
    form.Phonebook->Contacts().Undelete(contact);
    if (form.DeletedView) {
        const int visible = form.GridModel()->VisibleRowOf(row);
        if (visible < 0)
            return;
        const QModelIndex current = grid.currentIndex();
        const bool focused = current.isValid() && current.row() == visible;
        focusNext = focused ? Neighbour(form, visible, -1, leaving) : nullptr;
        if (!focusNext)
            focusNext = Neighbour(form, visible, +1, leaving);
        leaving.insert(visible);
        form.GridModel()->HideRow(row);
    } else {
        row->GreyPicture = QImage();
        form.GridModel()->EntryChanged(contact);
    }
}

void RepaintSpeedDialsAndPhoneNode(TPhonebookForm &form)
{
    form.RepaintSpeedDials();
    if (form.Phone)
        form.Host().Tree().Nodes().InvalidateNode(form.Phone->Nodes().PhoneNode);
}

// The focused row's height and lines after its fields changed, the focus
// state read anew, and the order where it reads the changed column.
void FieldsChanged(TPhonebookGrid &grid, const QModelIndex &focused, TSymbianPhonebookEntry *contact)
{
    TPhonebookGridModel *model = grid.GridModel();
    // Its sort keys and grey picture are stale too, not only its height.
    model->EntryChanged(contact);
    model->UpdateRowHeight(model->RowAt(focused.row()));
    grid.FocusChanged();
    if (ResortsAfterFieldChange(model->SortColumn(), focused.column(), FocusedColumnTag(focused.column())))
        model->Resort();
}

} // namespace

// ---- contacts ---------------------------------------------------------------------------

void TPhonebookForm::DeleteButtonClick()
{
    DeleteSelectedContacts(false);
}

void TPhonebookForm::ClearButtonClick()
{
    if (model_->rowCount() == 0)
        return;
    ui_->PBGrid->selectAll();
    DeleteSelectedContacts(false);
}

void TPhonebookForm::DeleteSelectedContacts(bool force)
{
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts");
    const QList<TSelectedRow> selected = Phonebook ? SelectedRowsInOrder(*ui_->PBGrid) : QList<TSelectedRow>();
    if (selected.isEmpty()) {
        CallLogger.Log("Exit - PhonebookForm.DeleteSelectedContacts: Count <= 0");
        return;
    }
    CallLogger.Log(QStringLiteral("PhonebookForm.DeleteSelectedContacts: Count=%1").arg(selected.size()));

    const TPhonebookRow *focusAfter = model_->RowAt(selected.first().Visible - 1);
    const TSymbianPhonebookEntry *first = selected.first().Row->Entry;
    if (!first)
        return;
    if (OptionsModel().Phonebook.WarnPhonebookContactDelete) {
        const int answer =
            ShowMessage(QMessageBox::Warning, DeleteContactsQuestion(int(selected.size()), ShownName(*first)),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes) {
            CallLogger.Log(selected.size() > 1 ? "Exit - PhonebookForm.DeleteSelectedContacts - MessageDlg1"
                                               : "Exit - PhonebookForm.DeleteSelectedContacts - MessageDlg2");
            return;
        }
    }

    ui_->PBGrid->CancelEdit();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorSet = true;
    ui_->PBGrid->setUpdatesEnabled(false);
    ui_->BirthdayPanel->List()->setUpdatesEnabled(false);
    ui_->BirthdayPanel->Clear();
    host_.DisableTreeEvents();

    bool gridChanged = false;
    bool greyed = false;
    // Phone contacts deleted here that the phone keeps: where the service
    // cannot delete a contact on the phone (the agent has no request for
    // it), they stay there, the marked ones among the deleted items and the
    // ones taken out hidden from every later read.
    const bool phoneDeletes = Phonebook->DeletesContactsOnPhone();
    int markedOnPhone = 0;
    int keptOnPhone = 0;
    TLeavingRows leaving;
    QString failure;
    model_->BeginRowRemoval();
    try {
        for (const auto &[row, visible] : selected) {
            TSymbianPhonebookEntry *contact = row->Entry;
            if (!contact)
                continue;
            if (!RemovesContactAtOnce(force, contact->Deleted, contact->PhoneStorage())) {
                CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 1");
                if (!phoneDeletes && contact->ID() >= 1)
                    ++markedOnPhone;
                Phonebook->Contacts().MarkDeleted(contact);
                if (ShowDeleted) {
                    if (row->GreyPicture.isNull())
                        row->GreyPicture = MakeGreyPicture(contact);
                    greyed = true;
                    focusAfter = nullptr;
                } else {
                    leaving.insert(visible);
                    model_->HideRow(row);
                    gridChanged = true;
                }
            } else {
                CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 2");
                // The row loses its contact here; the selection must not
                // keep it.
                leaving.insert(visible);
                ui_->PBGrid->SetFocusedField(nullptr);
                if (!phoneDeletes && contact->ID() >= 1 && contact->PhoneStorage() != 1)
                    ++keptOnPhone;
                Phonebook->Contacts().RemoveEntry(contact);
                gridChanged = true;
            }
        }
    } catch (...) {
        failure = Zandrel::CurrentExceptionMessage();
        if (failure.isEmpty())
            failure = QStringLiteral("exception");
    }
    Unselect(*ui_->PBGrid, leaving);
    model_->EndRowRemoval();
    if (!failure.isEmpty()) {
        QApplication::restoreOverrideCursor();
        cursorSet = false;
        ShowError(tr("Error deleting contact(s): ") + failure);
    }

    if (cursorSet)
        QApplication::restoreOverrideCursor();
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 3");
    host_.EnableTreeEvents();
    ui_->PBGrid->setUpdatesEnabled(true);
    if (greyed)
        ui_->PBGrid->viewport()->update();
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 7");
    RefreshBirthdays();
    BuildBookmarkTabs();
    ui_->BirthdayPanel->List()->setUpdatesEnabled(true);

    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 4");
    if (gridChanged) {
        try {
            FocusRow(*ui_->PBGrid, focusAfter ? focusAfter : model_->RowAt(0));
        } catch (...) {
            TraceCaughtException("PhonebookForm.DeleteSelectedContacts - FocusRow");
        }
    }
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 5");
    UpdateActions();
    RepaintSpeedDialsAndPhoneNode(*this);
    // Told once the grid shows the contacts gone: a write would report
    // them as nothing to do.
    if (markedOnPhone > 0) {
        ShowMessage(QMessageBox::Information,
                    tr("%1 deleted contact(s) stay on the phone: this program cannot delete a contact on the phone. "
                       "Delete them on the phone itself; here they stay among the deleted items.")
                        .arg(markedOnPhone),
                    QMessageBox::Ok);
    }
    if (keptOnPhone > 0) {
        ShowMessage(QMessageBox::Information,
                    tr("%1 removed contact(s) stay on the phone: this program cannot delete a contact on the phone. "
                       "Delete them on the phone itself; they are no longer shown here.")
                        .arg(keptOnPhone),
                    QMessageBox::Ok);
    }
    CallLogger.Log("Exit - PhonebookForm.DeleteSelectedContacts");
}

void TPhonebookForm::UndeleteRow(TPhonebookRow *row)
{
    TLeavingRows leaving;
    const TPhonebookRow *focusNext = nullptr;
    model_->BeginRowRemoval();
    {
        const auto end = qScopeGuard([this] { model_->EndRowRemoval(); });
        UndeleteInBatch(*this, *ui_->PBGrid, row, leaving, focusNext);
        Unselect(*ui_->PBGrid, leaving);
    }
    if (!leaving.empty()) {
        try {
            FocusRow(*ui_->PBGrid, focusNext);
        } catch (...) {
            TraceCaughtException("PhonebookForm.UndeleteRow - FocusRow");
        }
    }
}

void TPhonebookForm::RestoreFromDeletedButtonClick()
{
    const QList<TSelectedRow> selected = SelectedRowsInOrder(*ui_->PBGrid);
    TLeavingRows leaving;
    const TPhonebookRow *focusNext = nullptr;
    model_->BeginRowRemoval();
    model_->BeginRowChanges();
    {
        const auto end = qScopeGuard([this] {
            model_->EndRowChanges();
            model_->EndRowRemoval();
        });
        for (const TSelectedRow &one : selected)
            UndeleteInBatch(*this, *ui_->PBGrid, one.Row, leaving, focusNext);
        Unselect(*ui_->PBGrid, leaving);
    }
    if (!leaving.empty()) {
        try {
            FocusRow(*ui_->PBGrid, focusNext);
        } catch (...) {
            TraceCaughtException("PhonebookForm.RestoreFromDeletedButtonClick - FocusRow");
        }
    }
    UpdateActions();
    UpdateStatusBar(true);
    RepaintSpeedDialsAndPhoneNode(*this);
}

// ---- fields -----------------------------------------------------------------------------

void TPhonebookForm::DeleteField(TSymbianPhoneNumber *field)
{
    TSymbianPhonebookEntry *contact = field ? field->Entry() : nullptr;
    if (!contact)
        return;
    // A speed dial must not outlive the number it dials.
    if (TSymbianPhonebook *book = contact->Phonebook()) {
        for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position) {
            if (book->GetSpeedDial(position) == field)
                book->SetSpeedDial(position, nullptr);
        }
    }
    TSymbianPhoneNumberList &fields = contact->Fields();
    fields.DeleteField(fields.IndexOf(field));
}

void TPhonebookForm::DeleteItemButtonClick()
{
    TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField();
    const QModelIndex focused = ui_->PBGrid->currentIndex();
    if (ui_->PBGrid->IsEditing() || !field || !field->Entry() || !focused.isValid() || focused.column() < 0)
        return;
    const int tag = FocusedColumnTag(focused.column());
    if (tag == Tag::Marks || tag == Tag::Picture || tag == Tag::Name)
        return;
    if (OptionsModel().Phonebook.WarnPhonebookItemDelete
        && ShowMessage(QMessageBox::Warning, tr("Delete current item?"), QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // The list would otherwise show the gone birthday until it is refilled.
    const bool birthdays = tag == Tag::Birthday && ShowBirthdayCenter;
    if (birthdays)
        ui_->BirthdayPanel->Clear();

    CallLogger.Log("PhonebookForm.DeleteItemButtonClick");
    TSymbianPhonebookEntry *contact = field->Entry();
    DeleteField(field);
    ui_->PBGrid->SetFocusedField(nullptr);
    CallLogger.Log("PhonebookForm.DeleteItemButtonClick - 1");

    if (ui_->PBGrid->FocusedLine() > 1)
        ui_->PBGrid->SetFocusedLine(ui_->PBGrid->FocusedLine() - 1);
    FieldsChanged(*ui_->PBGrid, focused, contact);
    CallLogger.Log("PhonebookForm.DeleteItemButtonClick - 2");
    CallLogger.Log("PhonebookForm.DeleteItemButtonClick - 3");

    if (birthdays)
        RefreshBirthdays();
    RepaintSpeedDialsAndPhoneNode(*this);
    CallLogger.Log("Exit - PhonebookForm.DeleteItemButtonClick");
}

void TPhonebookForm::ClearAllItemsButtonClick()
{
    const QAction *button = Actions().Action("ClearAllItemsButton");
    TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField();
    const QModelIndex focused = ui_->PBGrid->currentIndex();
    if (ui_->PBGrid->IsEditing() || !button || !button->isEnabled() || !field || !field->Entry() || !focused.isValid()
        || focused.column() == 0)
        return;
    const int tag = ColumnTagOfIndex(focused.column());
    if (tag == Tag::Marks)
        return;
    const TFieldKind kind = ColumnFieldKind(tag, ModelNumber);
    if (kind == FieldKind::Unknown)
        return;
    TSymbianPhonebookEntry *contact = field->Entry();
    const QList<TSymbianPhoneNumber *> fields = contact->Fields().ListKind(kind, FieldLocation::Any);
    if (fields.isEmpty())
        return;
    if (OptionsModel().Phonebook.WarnPhonebookAllItemsDelete
        && ShowMessage(QMessageBox::Warning,
                       tr("Delete all items of type \"%1\"?").arg(ColumnCaption(tag, ModelNumber)),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
               != QMessageBox::Yes)
        return;

    ui_->PBGrid->SetFocusedField(nullptr);
    for (qsizetype i = fields.size(); i-- > 0;)
        DeleteField(fields[i]);
    ui_->PBGrid->SetFocusedLine(1);
    FieldsChanged(*ui_->PBGrid, focused, contact);
    RepaintSpeedDialsAndPhoneNode(*this);
}
