#include "windows/phonebook/grid/PhonebookCellEdit.h"

#include "contacts/ContactsService.h"
#include "contacts/FieldLabels.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "contacts/PhoneNumberList.h"
#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/AnsiCodec.h"
#include "shell/controls/TypedDateEdit.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTreeWidget>


namespace {

namespace Tag = PhonebookColumnTag;

} // namespace

// ---- the column table ---------------------------------------------------------------

TCellEditRule CellEditRule(int tag, int modelNumber)
{
    const QString numbers = QString::fromLatin1(NumberChars);
    switch (tag) {
    case Tag::General:
        return {TEditorClass::FilteredEdit, numbers, 48, FieldKind::Telephone};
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
        return {};
    }
}

int NewFieldLocation(TFieldKind kind, int modelNumber)
{
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        if (TSymbianPhoneNumber::IsFieldSupported(kind, location, modelNumber))
            return location;
    }
    return -1;
}

// ---- TTreeEdit ------------------------------------------------------------------------

TTreeEdit::TTreeEdit(TPhonebookForm *form, TPhonebookGrid *grid, TSymbianPhoneNumber *field)
    : Form(form), Grid(grid), Field(field)
{
}

int TTreeEdit::FocusedTag() const
{
    if (!Form || !Grid)
        return -1;
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? FocusedColumnTag(current.column()) : -1;
}

TPhonebookRow *TTreeEdit::FocusedRow() const
{
    if (!Form || !Grid)
        return nullptr;
    const QModelIndex current = Grid->currentIndex();
    return current.isValid() ? Form->GridModel()->RowAt(current.row()) : nullptr;
}

TCellEditRule TTreeEdit::Rule() const
{
    return Form ? CellEditRule(FocusedTag(), Form->ModelNumber) : TCellEditRule{};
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
        if (!Field)
            return QDate::currentDate();
        return DecodeDateTime(Field->ValueDateTime()).date();
    }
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
        CallLogger.Log("Exception - PhonebookForm.TTreeEdit.SetValue");
    }
}

void TTreeEdit::RefuseValue(const QString &typed)
{
    const QString text = QCoreApplication::translate("TPhonebookForm", "\"%1\" is not a date. Type a date like %2.")
                             .arg(typed, TypedDateExamples(QDate::currentDate()));
    // Once the edit is over: a box now would take the focus from the
    // editor while it closes.
    if (!Form)
        return;
    QMetaObject::invokeMethod(
        Form.data(), [form = Form.data(), text] { form->ShowMessage(QMessageBox::Warning, text, QMessageBox::Ok); },
        Qt::QueuedConnection);
}

void TTreeEdit::StoreValue(const QVariant &value)
{
    TPhonebookRow *row = FocusedRow();
    if (!Form || !row || !row->Entry)
        return;
    const bool isDate = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
    TDateTime date = 0;
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        date = DateToDays(value.toDate());
    else if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        date = EncodeDateTime(value.toDateTime());
    if (isDate ? date == 0 : value.toString().isEmpty())
        return;

    if (Field) {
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
        const TFieldLabelList *labels = Form->Phonebook ? &Form->Phonebook->FieldLabelList() : nullptr;
        TSymbianPhoneNumber *added = nullptr;
        if (kind == FieldKind::Birthday) {
            if (!isDate)
                return;
            const QString label = labels ? labels->GetFieldLabel(kind, FieldLocation::General) : QString();
            added = row->Entry->Fields().AddNewField(0, label, QStringLiteral("0"), TSymbianPhoneNumber::DateTimeValue,
                                                     kind, FieldLocation::General, false,
                                                     TSymbianPhoneNumberList::Append);
            if (added)
                added->SetValueDateTime(date);
        } else {
            // A model that keeps the kind nowhere gets no field.
            const int location = NewFieldLocation(kind, Form->ModelNumber);
            if (location < 0)
                return;
            const QString label = labels ? labels->GetFieldLabel(kind, location) : QString();
            added = row->Entry->Fields().AddNewField(0, label, QString(), TSymbianPhoneNumber::TextValue, kind,
                                                     location, false, TSymbianPhoneNumberList::Append);
            if (added)
                added->SetValueText(value.toString());
        }
        Grid->SetFocusedField(added);
        Field = added;
    }
    Form->RepaintSpeedDials();
}

QStringList TTreeEdit::GetPickList()
{
    return {};
}

QRect TTreeEdit::AdjustEditBounds(const QRect &proposed)
{
    QRect bounds = proposed;
    if (!Form || !Grid)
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
