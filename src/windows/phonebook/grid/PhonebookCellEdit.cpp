/*
 * Lets a field value be edited inside the contacts grid and brings the grid up to date afterwards.
 * The pane's handlers decide whether an edit may start; for an edit, the factory set in
 * ConnectCellEditing makes a TTreeEdit, which describes the editor to use, supplies the first
 * value and writes the typed one into the contact. Both sides work from state kept in the grid:
 * the current cell, the focused line, the focused field and the edit line. These must be right
 * before the grid's edit() is called. Edits end in CellEdited or CellEditCancelled, which restore
 * the row's selection and re-sort if needed.
 */
#include "windows/phonebook/grid/PhonebookCellEdit.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "platform/AnsiCodec.h"
#include "shell/controls/TypedDateEdit.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookGridPane.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace {

namespace Tag = PhonebookColumnTag;

// Counts fields at every location. The entry must not be null; AddItem checks it beforehand.
int CountFields(const TSymbianPhonebookEntry *entry, TFieldKind kind)
{
    return int(entry->Fields().ListKind(kind, FieldLocation::Any).size());
}

// An order by the focused column (or by name, the order the grid starts
// with) may have changed with its value.
bool SortedByFocusedColumn(const TPhonebookGrid &grid, bool nameToo)
{
    // Sort column 0 means the order by name, although the name has its own column further right.
    // With nameToo, a focus on the name column therefore counts as sorted there too.
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid())
        return false;
    const int sortColumn = grid.GridModel()->SortColumn();
    return sortColumn == current.column()
           || (nameToo && sortColumn == 0 && current.column() == ColumnIndexOfTag(Tag::Name));
}

} // namespace

// ---- the column table ---------------------------------------------------------------

TCellEditRule CellEditRule(int tag, int modelNumber)
{
    // Each rule lists the editor, the allowed characters, the length limit and the kind of a new
    // field. The three number columns share one character set.
    const QString numbers = QString::fromLatin1(NumberChars);
    switch (tag) {
    case Tag::General:
        return {TEditorClass::FilteredEdit, numbers, 48, FieldKind::Telephone};
    // Pagers are shown in this column too, but a value typed into a new line becomes a mobile
    // number.
    case Tag::Mobile:
        return {TEditorClass::FilteredEdit, numbers, 48, FieldKind::Mobile};
    case Tag::Fax:
        return {TEditorClass::FilteredEdit, numbers, 48, FieldKind::Fax};
    case Tag::Birthday:
        return {TEditorClass::DatePicker, QString(), 0, FieldKind::Birthday};
    case Tag::Email:
        return {TEditorClass::FilteredEdit, QString(), 150, FieldKind::Email};
    case Tag::Web:
        return {TEditorClass::FilteredEdit, QString(), 1000, FieldKind::WebAddress};
    case Tag::Note:
        return {TEditorClass::FilteredEdit, QString(), 1000, FieldKind::Note};
    case Tag::WebCall: {
        const bool webCall = TSymbianPhoneNumber::IsFieldSupported(FieldKind::WebCall, FieldLocation::Any, modelNumber);
        return {TEditorClass::FilteredEdit, QString(), 0, webCall ? FieldKind::WebCall : FieldKind::VideoCall};
    }
    default:
        // The empty rule has no editor and the unknown kind, on which StoreValue gives up before
        // adding a field.
        return {};
    }
}

int NewFieldLocation(TFieldKind kind, int modelNumber)
{
    // The order is the preference: a kind the model keeps at home and at business but not under
    // general goes to home.
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        if (TSymbianPhoneNumber::IsFieldSupported(kind, location, modelNumber))
            return location;
    }
    return -1;
}

// ---- TTreeEdit ------------------------------------------------------------------------

TTreeEdit::TTreeEdit(TPhonebookGridPane *pane, TPhonebookGrid *grid, TSymbianPhoneNumber *field)
    : Pane(pane), Grid(grid), Field(field)
{
}

// Pane and Grid are QPointers and turn null when their objects are destroyed, so an edit that
// outlives the window gets -1 here.
int TTreeEdit::FocusedTag() const
{
    if (!Pane || !Grid)
        return -1;
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? FocusedColumnTag(current.column()) : -1;
}

TPhonebookRow *TTreeEdit::FocusedRow() const
{
    if (!Pane || !Grid)
        return nullptr;
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? Pane->Model()->RowAt(current.row()) : nullptr;
}

// Worked out from the focused column at every call and not stored, so it follows the focus if that
// moves.
TCellEditRule TTreeEdit::Rule() const
{
    return Pane && Grid ? CellEditRule(FocusedTag(), Grid->ModelNumber()) : TCellEditRule{};
}

TEditorClass TTreeEdit::GetEditorClass()
{
    return Rule().EditorClass;
}

QByteArray TTreeEdit::GetEditMask()
{
    return {};
}

QVariant TTreeEdit::GetValue()
{
    if (!FocusedRow())
        return QString();
    const int tag = FocusedTag();
    if (tag == Tag::Birthday) {
        // A new birthday starts from today, so the date picker has a valid date to open on.
        if (!Field)
            return QDate::currentDate();
        return DecodeDateTime(Field->ValueDateTime()).date();
    }
    // Without a field the edit is on a new line, and the editor starts empty.
    if (Field && InPlaceEditable(tag))
        return Field->GetValueText();
    return QString();
}

void TTreeEdit::SetValue(const QVariant &value)
{
    // The cell keeps its old value on any failure.
    try {
        StoreValue(value);
    } catch (...) {
        CallLogger.Log("Exception - PhonebookGridPane.TTreeEdit.SetValue");
    }
}

void TTreeEdit::RefuseValue(const QString &typed)
{
    const QString text = QCoreApplication::translate("TPhonebookForm", "\"%1\" is not a date. Type a date like %2.")
                             .arg(typed, TypedDateExamples(QDate::currentDate()));
    // Once the edit is over: a box now would take the focus from the
    // editor while it closes.
    if (!Pane)
        return;
    // The pane is the call's context object, so Qt drops the queued call if the pane is destroyed
    // first and the plain pointer in the lambda is not used. Nothing of this TTreeEdit is
    // captured, as it may be gone by then.
    QMetaObject::invokeMethod(
        Pane.data(), [pane = Pane.data(), text] { Q_EMIT pane->ValueRefused(text); }, Qt::QueuedConnection);
}

// Writes into the focused line's field if there is one, else adds a field of the column's kind to
// the contact. The returns along the way leave without ValueStored, so listeners hear nothing when
// no value was taken.
void TTreeEdit::StoreValue(const QVariant &value)
{
    TPhonebookRow *row = FocusedRow();
    if (!Pane || !Grid || !row || !row->Entry)
        return;
    // Decided by the value's type alone, so an invalid date still counts as a date. It leaves the
    // number at 0 and is turned away below.
    const bool isDate = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
    TDateTime date = 0;
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        date = DateToDays(value.toDate());
    else if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        date = EncodeDateTime(value.toDateTime());
    // Empty text is ignored as well: emptying the editor does not clear the field.
    if (isDate ? date == 0 : value.toString().isEmpty())
        return;

    if (Field) {
        // The field's own value type decides how the text is kept, not the column. Data values are
        // stored as ANSI bytes.
        switch (Field->ValueType()) {
        case TSymbianPhoneNumber::TextValue:
            Field->SetValueText(value.toString());
            break;
        case TSymbianPhoneNumber::DataValue:
            Field->SetValueData(Zandrel::AnsiCodec::fromUnicode(value.toString()));
            break;
        case TSymbianPhoneNumber::DateTimeValue:
            Field->SetValueDateTime(date);
            break;
        default:
            break;
        }
    } else {
        const TFieldKind kind = Rule().NewKind;
        if (kind == FieldKind::Unknown)
            return;
        // The pane's label source may be unset or may return null; the new field then gets an
        // empty label.
        const TFieldLabelList *labels = Pane->FieldLabels ? Pane->FieldLabels() : nullptr;
        TSymbianPhoneNumber *added = nullptr;
        if (kind == FieldKind::Birthday) {
            if (!isDate)
                return;
            const QString label = labels ? labels->GetFieldLabel(kind, FieldLocation::General) : QString();
            // Appended behind the contact's other fields, as AddItem opens its empty line below
            // the existing ones. The "0" is only a starting text; the real date is set right
            // after, provided a field came back.
            added = row->Entry->Fields().AddNewField(0, label, QStringLiteral("0"), TSymbianPhoneNumber::DateTimeValue,
                                                     kind, FieldLocation::General, false,
                                                     TSymbianPhoneNumberList::Append);
            if (added)
                added->SetValueDateTime(date);
        } else {
            // A model that keeps the kind nowhere gets no field.
            const int location = NewFieldLocation(kind, Grid->ModelNumber());
            if (location < 0)
                return;
            const QString label = labels ? labels->GetFieldLabel(kind, location) : QString();
            added = row->Entry->Fields().AddNewField(0, label, QString(), TSymbianPhoneNumber::TextValue, kind,
                                                     location, false, TSymbianPhoneNumberList::Append);
            if (added)
                added->SetValueText(value.toString());
        }
        // Both the grid and this edit now point to the new field, so storing again changes it and
        // does not add a second one.
        Grid->SetFocusedField(added);
        Field = added;
    }
    Q_EMIT Pane->ValueStored();
}

QStringList TTreeEdit::GetPickList()
{
    return {};
}

QRect TTreeEdit::AdjustEditBounds(const QRect &proposed)
{
    QRect bounds = proposed;
    if (!Pane || !Grid)
        return bounds;
    const TPhonebookGrid *grid = Grid;
    const int lineHeight = grid->DefaultRowHeight();
    bounds.setLeft(bounds.left() - 2);
    if (FocusedRow() && grid->FocusedLine() > 1)
        bounds.setTop(bounds.top() + (grid->FocusedLine() - 1) * lineHeight);
    // Beside the location image the cell draws for these.
    if (Field
        && (Field->GetLocation() == FieldLocation::Home || Field->GetLocation() == FieldLocation::Business
            || Field->GetKind() == FieldKind::Pager))
        bounds.setLeft(bounds.left() + PhonebookImageWidth() + 2);
    // A labelled line has its value in the lower half.
    if (grid->ShowFieldLabels())
        bounds.setTop(bounds.top() + lineHeight / 2);
    // Notes keep the height down to the cell's bottom edge. For an odd line height the subtraction
    // gives the value the larger half: 17 becomes 8 for the label and 9 for the editor.
    const int tag = FocusedTag();
    if (tag != Tag::Address && tag != Tag::Note)
        bounds.setHeight(grid->ShowFieldLabels() ? lineHeight - lineHeight / 2 : lineHeight);
    return bounds;
}

QString TTreeEdit::GetValidChars()
{
    return FocusedRow() ? Rule().ValidChars : QString();
}

int TTreeEdit::GetMaxLength()
{
    return FocusedRow() ? Rule().MaxLength : 0;
}

// ---- the pane's editing events --------------------------------------------------------

void TPhonebookGridPane::ConnectCellEditing()
{
    // The factory ignores the index and takes the grid's focused field at the moment it runs, so
    // the focus must be set before an edit begins.
    grid_->Painter()->SetTreeEditFactory(
        [this](const QModelIndex &) { return std::make_unique<TTreeEdit>(this, grid_, grid_->FocusedField()); });
    // CellEditing answers through its reference parameter, which works only while this connection
    // is a direct one.
    connect(grid_, &TPhonebookGrid::Editing, this, &TPhonebookGridPane::CellEditing);
    connect(grid_, &TPhonebookGrid::Edited, this, &TPhonebookGridPane::CellEdited);
    connect(grid_, &TPhonebookGrid::EditCancelled, this, &TPhonebookGridPane::CellEditCancelled);
    connect(grid_, &TPhonebookGrid::CellEditRequested, this, &TPhonebookGridPane::EditFocusedCell);
}

void TPhonebookGridPane::EditFocusedCell()
{
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid() && !grid_->IsEditing())
        grid_->edit(current);
}

void TPhonebookGridPane::CellEditing(int row, int column, bool &allowed)
{
    // Refused until every test has passed, so each early return means no.
    allowed = false;
    if (!(MayEdit && MayEdit()) || column <= 0 || row < 0 || grid_->SelectedRowCount() != 1)
        return;
    if (!InPlaceEditable(ColumnTagOfIndex(column)))
        return;
    // The line to edit is the one the earlier click or key focused.
    if (grid_->EditLine() != grid_->FocusedLine())
        return;
    const TPhonebookRow *data = model_->RowAt(row);
    if (!data || !data->Entry || data->Entry->Deleted)
        return;
    // The highlight is taken off here and put back by both CellEdited and CellEditCancelled. If an
    // end of the edit left it off, the test for exactly one selected row would refuse the next
    // edit.
    allowed = true;
    // The editor is not drawn over the row's highlight.
    grid_->selectionModel()->select(model_->index(row, column),
                                    QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TPhonebookGridPane::CellEdited(int row, int column)
{
    CallLogger.Log("PhonebookGridPane.CellEdited");
    try {
        // Refreshes the row before anything is re-sorted, because after a sort this row number may
        // belong to another contact.
        if (TPhonebookRow *data = model_->RowAt(row)) {
            model_->EntryChanged(data->Entry);
            model_->UpdateRowHeight(data);
        }
        const QModelIndex index = model_->index(row, column);
        // NoUpdate makes the cell current without touching the selection; the next call then adds
        // the row to it.
        grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        grid_->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid_->viewport()->update();
    } catch (...) {
        CallLogger.Log("Exception - PhonebookGridPane.CellEdited");
    }
    CallLogger.Log("PhonebookGridPane.CellEdited - 1");
    if (SortedByFocusedColumn(*grid_, false)) {
        CallLogger.Log("PhonebookGridPane.CellEdited - Resort");
        model_->Resort();
    }
    // Scrolls after the sort, which may have moved the row out of view.
    if (grid_->currentIndex().isValid())
        grid_->scrollTo(grid_->currentIndex());
    Q_EMIT Edited(column);
    CallLogger.Log("Exit - PhonebookGridPane.CellEdited");
}

void TPhonebookGridPane::CellEditCancelled(int)
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    CallLogger.Log("PhonebookGridPane.CellEditCancelled");
    if (TPhonebookRow *data = model_->RowAt(current.row()))
        model_->UpdateRowHeight(data);
    // Takes back the empty line "Add item" opened.
    grid_->SetFocusedLine(grid_->FocusedLine() - 1);
    // Kept equal to the focused line, since CellEditing refuses an edit while the two differ.
    grid_->SetEditLine(grid_->FocusedLine());
    grid_->FocusChanged();
    if (SortedByFocusedColumn(*grid_, true))
        model_->Resort();
    Q_EMIT EditCancelled();
    // Asked for again, as the sort above may have moved the contact to another row.
    const QModelIndex focused = grid_->currentIndex();
    if (focused.isValid())
        grid_->selectionModel()->select(focused, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid_->viewport()->update();
    CallLogger.Log("Exit - PhonebookGridPane.CellEditCancelled");
}

// Opens an empty line in the focused cell and starts an edit on it. No field is made here:
// StoreValue adds it once a value has been typed, so a cancelled edit leaves the contact's fields
// unchanged.
void TPhonebookGridPane::AddItem()
{
    if (grid_->IsEditing())
        return;
    const QModelIndex current = grid_->currentIndex();
    TPhonebookRow *row = current.isValid() ? model_->RowAt(current.row()) : nullptr;
    if (!row || !row->Entry || current.column() <= 1)
        return;
    const int tag = ColumnTagOfIndex(current.column());
    if (!InPlaceEditable(tag))
        return;
    // A contact has one birthday.
    if (tag == Tag::Birthday && (grid_->FocusedField() || row->Entry->GetBirthday() != 0))
        return;
    const TFieldKind kind = CellEditRule(tag, grid_->ModelNumber()).NewKind;
    int count = CountFields(row->Entry, kind);
    // The mobile column lists pagers as well, and the new line has to come below them too.
    if (tag == Tag::Mobile)
        count += CountFields(row->Entry, FieldKind::Pager);
    // UIQ phones keep one note per contact.
    if (tag == Tag::Note && count >= 1 && IsUIQModel(grid_->ModelNumber()))
        return;
    if (count > 0) {
        if (count >= row->LineCount)
            model_->SetRowLines(row, count + 1);
        grid_->SetFocusedLine(count + 1);
        // The new line has no field yet.
        grid_->FocusChanged();
    } else {
        // The cell is still empty, so its existing line is used; a null field makes StoreValue add
        // one.
        grid_->SetFocusedField(nullptr);
    }
    // Must come before edit(), because CellEditing compares the two lines.
    grid_->SetEditLine(grid_->FocusedLine());
    grid_->edit(grid_->currentIndex());
}
