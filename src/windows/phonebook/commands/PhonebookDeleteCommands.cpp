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

#include "windows/phonebook/commands/PhonebookDeleteCommands.h"

#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "platform/Exception.h"
#include "shell/PhoneTree.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookTr.h"
#include "windows/phonebook/commands/PhonebookCellContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QScopeGuard>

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
std::vector<int> SelectedVisibleRows(const IPhonebookContext &context)
{
    const QList<int> selected = context.SelectedRowIndexes();
    std::vector<int> rows(selected.begin(), selected.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The selected rows in the grid's order, taken before anything leaves.
QList<TSelectedRow> SelectedRowsInOrder(const IPhonebookContext &context)
{
    const std::vector<int> visible = SelectedVisibleRows(context);
    QList<TSelectedRow> rows;
    rows.reserve(qsizetype(visible.size()));
    for (const int one : visible) {
        if (TPhonebookRow *row = context.GridRows().RowAt(one))
            rows.append({row, one});
    }
    return rows;
}

// Rows about to leave are unselected first, in one step: the selection does
// not follow rows that a layout change takes away.
void Unselect(IPhonebookContext &context, IPhonebookCellContext &cells, const TLeavingRows &leaving)
{
    if (leaving.empty() || !cells.HasSelection())
        return;
    const std::vector<int> selected = SelectedVisibleRows(context);
    if (std::all_of(selected.cbegin(), selected.cend(), [&leaving](int row) { return leaving.contains(row); })) {
        context.ClearSelection();
        return;
    }
    cells.UnselectVisibleRows(QList<int>(leaving.cbegin(), leaving.cend()));
}

// The row becomes the focused one, selected and scrolled into view, in the
// focused column (the name column without one). The grid's focused field
// and line follow even when the focus stays on the same row.
void FocusRow(IPhonebookContext &context, IPhonebookCellContext &cells, const TPhonebookRow *row)
{
    if (row && context.GridRows().VisibleRowOf(row) >= 0)
        context.FocusGridRow(row);
    else
        cells.FocusedCellChanged();
}

// The visible row `step` rows away from row `visible` that is not about to
// leave; null at either end.
const TPhonebookRow *Neighbour(const TPhonebookGridModel &rows, int visible, int step, const TLeavingRows &leaving)
{
    for (visible += step;; visible += step) {
        const TPhonebookRow *next = rows.RowAt(visible);
        if (!next || !leaving.contains(visible))
            return next;
    }
}

// Restores one row's contact inside the caller's removal batch. In the
// deleted-items view the row is noted to leave and `focusNext` told where
// the focus goes: before the row when it held the focus, else after it.
void UndeleteInBatch(IPhonebookContext &context, const IPhonebookCellContext &cells, TPhonebookRow *row,
                     TLeavingRows &leaving, const TPhonebookRow *&focusNext)
{
    TSymbianPhonebookEntry *contact = row ? row->Entry : nullptr;
    IContactsService *contacts = context.ShownContacts();
    if (!contact || !contact->Deleted || !contacts)
        return;
    contacts->Contacts().Undelete(contact);
    TPhonebookGridModel &rows = context.GridRows();
    if (cells.DeletedItemsShown()) {
        const int visible = rows.VisibleRowOf(row);
        if (visible < 0)
            return;
        const QModelIndex current = cells.FocusedCell();
        const bool focused = current.isValid() && current.row() == visible;
        focusNext = focused ? Neighbour(rows, visible, -1, leaving) : nullptr;
        if (!focusNext)
            focusNext = Neighbour(rows, visible, +1, leaving);
        leaving.insert(visible);
        rows.HideRow(row);
    } else {
        row->GreyPicture = QImage();
        rows.EntryChanged(contact);
    }
}

void RepaintSpeedDialsAndPhoneNode(IPhonebookContext &context)
{
    context.RepaintSpeedDials();
    if (IPhone *phone = context.ShownPhone())
        context.Shell().Tree().Nodes().InvalidateNode(phone->Nodes().PhoneNode);
}

// The focused row's height and lines after its fields changed, the focus
// state read anew, and the order where it reads the changed column.
void FieldsChanged(TPhonebookGridModel &model, IPhonebookCellContext &cells, const QModelIndex &focused,
                   TSymbianPhonebookEntry *contact)
{
    // Its sort keys and grey picture are stale too, not only its height.
    model.EntryChanged(contact);
    model.UpdateRowHeight(model.RowAt(focused.row()));
    cells.FocusedCellChanged();
    if (ResortsAfterFieldChange(model.SortColumn(), focused.column(), FocusedColumnTag(focused.column())))
        model.Resort();
}

// `buttons` as the shell's boxes take them (SafeDefaultButton among them).
int ShowMessage(IPhonebookContext &context, QMessageBox::Icon icon, const QString &text, int buttons)
{
    return context.Shell().ShowMessageBox(icon, text, buttons);
}

} // namespace

TPhonebookDeleteCommands::TPhonebookDeleteCommands(IPhonebookContext &context, IPhonebookCellContext &cells)
    : context_(context), cells_(cells)
{
}

// ---- contacts ---------------------------------------------------------------------------

void TPhonebookDeleteCommands::DeleteButtonClick()
{
    DeleteSelectedContacts(false);
}

void TPhonebookDeleteCommands::ClearButtonClick()
{
    if (context_.GridRows().rowCount() == 0)
        return;
    cells_.SelectAllRows();
    DeleteSelectedContacts(false);
}

void TPhonebookDeleteCommands::DeleteSelectedContacts(bool force)
{
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts");
    TPhonebookGridModel &rows = context_.GridRows();
    const QList<TSelectedRow> selected = context_.ShownContacts() ? SelectedRowsInOrder(context_) : QList<TSelectedRow>();
    if (selected.isEmpty()) {
        CallLogger.Log("Exit - PhonebookForm.DeleteSelectedContacts: Count <= 0");
        return;
    }
    CallLogger.Log(QStringLiteral("PhonebookForm.DeleteSelectedContacts: Count=%1").arg(selected.size()));

    const TPhonebookRow *focusAfter = rows.RowAt(selected.first().Visible - 1);
    const TSymbianPhonebookEntry *first = selected.first().Row->Entry;
    if (!first)
        return;
    if (OptionsModel().Phonebook.WarnPhonebookContactDelete) {
        const int answer =
            ShowMessage(context_, QMessageBox::Warning, DeleteContactsQuestion(int(selected.size()), ShownName(*first)),
                        int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) | SafeDefaultButton);
        if (answer != QMessageBox::Yes) {
            CallLogger.Log(selected.size() > 1 ? "Exit - PhonebookForm.DeleteSelectedContacts - MessageDlg1"
                                               : "Exit - PhonebookForm.DeleteSelectedContacts - MessageDlg2");
            return;
        }
    }

    context_.CancelCellEdit();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorSet = true;
    cells_.SetGridPainting(false);
    cells_.SetBirthdaysPainting(false);
    cells_.ClearBirthdays();
    context_.Shell().DisableTreeEvents();

    bool gridChanged = false;
    bool greyed = false;
    // Phone contacts deleted here that the phone keeps: where the service
    // cannot delete a contact on the phone (the agent has no request for
    // it), they stay there, the marked ones among the deleted items and the
    // ones taken out hidden from every later read.
    const bool phoneDeletes = context_.ShownContacts()->DeletesContactsOnPhone();
    int markedOnPhone = 0;
    int keptOnPhone = 0;
    TLeavingRows leaving;
    QString failure;
    rows.BeginRowRemoval();
    try {
        for (const auto &[row, visible] : selected) {
            TSymbianPhonebookEntry *contact = row->Entry;
            if (!contact)
                continue;
            if (!RemovesContactAtOnce(force, contact->Deleted, contact->PhoneStorage())) {
                CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 1");
                if (!phoneDeletes && contact->ID() >= 1)
                    ++markedOnPhone;
                context_.ShownContacts()->Contacts().MarkDeleted(contact);
                if (cells_.DeletedContactsShown()) {
                    if (row->GreyPicture.isNull())
                        row->GreyPicture = MakeGreyPicture(contact);
                    greyed = true;
                    focusAfter = nullptr;
                } else {
                    leaving.insert(visible);
                    rows.HideRow(row);
                    gridChanged = true;
                }
            } else {
                CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 2");
                // The row loses its contact here; the selection must not
                // keep it.
                leaving.insert(visible);
                cells_.SetFocusedField(nullptr);
                if (!phoneDeletes && contact->ID() >= 1 && contact->PhoneStorage() != 1)
                    ++keptOnPhone;
                context_.ShownContacts()->Contacts().RemoveEntry(contact);
                gridChanged = true;
            }
        }
    } catch (...) {
        failure = Zandrel::CurrentExceptionMessage();
        if (failure.isEmpty())
            failure = QStringLiteral("exception");
    }
    Unselect(context_, cells_, leaving);
    rows.EndRowRemoval();
    if (!failure.isEmpty()) {
        QApplication::restoreOverrideCursor();
        cursorSet = false;
        ShowMessage(context_, QMessageBox::Critical, PhonebookTexts::tr("Error deleting contact(s): ") + failure,
                    QMessageBox::Ok);
    }

    if (cursorSet)
        QApplication::restoreOverrideCursor();
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 3");
    context_.Shell().EnableTreeEvents();
    cells_.SetGridPainting(true);
    if (greyed)
        context_.RepaintRows();
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 7");
    cells_.RefreshBirthdayList();
    cells_.RebuildBookmarkTabs();
    cells_.SetBirthdaysPainting(true);

    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 4");
    if (gridChanged) {
        try {
            FocusRow(context_, cells_, focusAfter ? focusAfter : rows.RowAt(0));
        } catch (...) {
            TraceCaughtException("PhonebookForm.DeleteSelectedContacts - FocusRow");
        }
    }
    CallLogger.Log("PhonebookForm.DeleteSelectedContacts - 5");
    context_.UpdateCommands();
    RepaintSpeedDialsAndPhoneNode(context_);
    // Told once the grid shows the contacts gone: a write would report
    // them as nothing to do.
    if (markedOnPhone > 0) {
        ShowMessage(context_, QMessageBox::Information,
                    PhonebookTexts::tr("%1 deleted contact(s) stay on the phone: this program cannot delete a contact on the phone. "
                       "Delete them on the phone itself; here they stay among the deleted items.")
                        .arg(markedOnPhone),
                    QMessageBox::Ok);
    }
    if (keptOnPhone > 0) {
        ShowMessage(context_, QMessageBox::Information,
                    PhonebookTexts::tr("%1 removed contact(s) stay on the phone: this program cannot delete a contact on the phone. "
                       "Delete them on the phone itself; they are no longer shown here.")
                        .arg(keptOnPhone),
                    QMessageBox::Ok);
    }
    CallLogger.Log("Exit - PhonebookForm.DeleteSelectedContacts");
}

void TPhonebookDeleteCommands::UndeleteRow(TPhonebookRow *row)
{
    TLeavingRows leaving;
    const TPhonebookRow *focusNext = nullptr;
    TPhonebookGridModel &rows = context_.GridRows();
    rows.BeginRowRemoval();
    {
        const auto end = qScopeGuard([&rows] { rows.EndRowRemoval(); });
        UndeleteInBatch(context_, cells_, row, leaving, focusNext);
        Unselect(context_, cells_, leaving);
    }
    if (!leaving.empty()) {
        try {
            FocusRow(context_, cells_, focusNext);
        } catch (...) {
            TraceCaughtException("PhonebookForm.UndeleteRow - FocusRow");
        }
    }
}

void TPhonebookDeleteCommands::RestoreFromDeletedButtonClick()
{
    const QList<TSelectedRow> selected = SelectedRowsInOrder(context_);
    TLeavingRows leaving;
    const TPhonebookRow *focusNext = nullptr;
    TPhonebookGridModel &rows = context_.GridRows();
    rows.BeginRowRemoval();
    rows.BeginRowChanges();
    {
        const auto end = qScopeGuard([&rows] {
            rows.EndRowChanges();
            rows.EndRowRemoval();
        });
        for (const TSelectedRow &one : selected)
            UndeleteInBatch(context_, cells_, one.Row, leaving, focusNext);
        Unselect(context_, cells_, leaving);
    }
    if (!leaving.empty()) {
        try {
            FocusRow(context_, cells_, focusNext);
        } catch (...) {
            TraceCaughtException("PhonebookForm.RestoreFromDeletedButtonClick - FocusRow");
        }
    }
    context_.UpdateCommands();
    context_.UpdateCounts();
    RepaintSpeedDialsAndPhoneNode(context_);
}

// ---- fields -----------------------------------------------------------------------------

void TPhonebookDeleteCommands::DeleteField(TSymbianPhoneNumber *field)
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

void TPhonebookDeleteCommands::DeleteItemButtonClick()
{
    TSymbianPhoneNumber *field = cells_.FocusedField();
    const QModelIndex focused = cells_.FocusedCell();
    if (cells_.CellEditing() || !field || !field->Entry() || !focused.isValid() || focused.column() < 0)
        return;
    const int tag = FocusedColumnTag(focused.column());
    if (tag == Tag::Marks || tag == Tag::Picture || tag == Tag::Name)
        return;
    if (OptionsModel().Phonebook.WarnPhonebookItemDelete
        && ShowMessage(context_, QMessageBox::Warning, PhonebookTexts::tr("Delete current item?"),
                       int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton)
               != QMessageBox::Yes)
        return;
    // The list would otherwise show the gone birthday until it is refilled.
    const bool birthdays = tag == Tag::Birthday && cells_.BirthdaysShown();
    if (birthdays)
        cells_.ClearBirthdays();

    CallLogger.Log("PhonebookForm.DeleteItemButtonClick");
    TSymbianPhonebookEntry *contact = field->Entry();
    DeleteField(field);
    cells_.SetFocusedField(nullptr);
    CallLogger.Log("PhonebookForm.DeleteItemButtonClick - 1");

    if (cells_.FocusedLine() > 1)
        cells_.SetFocusedLine(cells_.FocusedLine() - 1);
    FieldsChanged(context_.GridRows(), cells_, focused, contact);
    CallLogger.Log("PhonebookForm.DeleteItemButtonClick - 2");
    CallLogger.Log("PhonebookForm.DeleteItemButtonClick - 3");

    if (birthdays)
        cells_.RefreshBirthdayList();
    RepaintSpeedDialsAndPhoneNode(context_);
    CallLogger.Log("Exit - PhonebookForm.DeleteItemButtonClick");
}

void TPhonebookDeleteCommands::ClearAllItemsButtonClick()
{
    TSymbianPhoneNumber *field = cells_.FocusedField();
    const QModelIndex focused = cells_.FocusedCell();
    if (cells_.CellEditing() || !cells_.CommandEnabled("ClearAllItemsButton") || !field || !field->Entry() || !focused.isValid()
        || focused.column() == 0)
        return;
    const int tag = ColumnTagOfIndex(focused.column());
    if (tag == Tag::Marks)
        return;
    const TFieldKind kind = ColumnFieldKind(tag, context_.ShownModelNumber());
    if (kind == FieldKind::Unknown)
        return;
    TSymbianPhonebookEntry *contact = field->Entry();
    const QList<TSymbianPhoneNumber *> fields = contact->Fields().ListKind(kind, FieldLocation::Any);
    if (fields.isEmpty())
        return;
    if (OptionsModel().Phonebook.WarnPhonebookAllItemsDelete
        && ShowMessage(context_, QMessageBox::Warning,
                       PhonebookTexts::tr("Delete all items of type \"%1\"?").arg(ColumnCaption(tag, context_.ShownModelNumber())),
                       int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) | SafeDefaultButton)
               != QMessageBox::Yes)
        return;

    cells_.SetFocusedField(nullptr);
    for (qsizetype i = fields.size(); i-- > 0;)
        DeleteField(fields[i]);
    cells_.SetFocusedLine(1);
    FieldsChanged(context_.GridRows(), cells_, focused, contact);
    RepaintSpeedDialsAndPhoneNode(context_);
}
