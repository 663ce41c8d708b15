// The contacts window's field commands: the context menu's changes of one
// field (type, modifier, label, default marks) or of whole contacts (proper
// case, location, the changed mark, voice tags) made without the contact
// editor. Everything changes the phonebook in memory only; the next write
// sends it.
//
// The grid keeps each row's lines and height until told, and the contacts
// do not tell it: each command hands the contacts it changed to the grid
// model, then repaints the speed dials and the phone's nodes, whose
// captions count the changed contacts, and brings the commands up to date.

#include "windows/phonebook/PhonebookFieldCommands.h"

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "contacts/ContactsService.h"
#include "contacts/FieldLabels.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/core/ModelTables.h"
#include "link/core/DisplayTexts.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "shell/ShellHost.h"
#include "shell/SharedDialogs.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookFailures.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTableWidget>

#include <algorithm>

namespace {

// A label holds no more than the phone keeps.
constexpr int LabelMaxLength = 35;

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

// The contacts of the selected rows, top to bottom.
QList<TSymbianPhonebookEntry *> SelectedContacts(const TPhonebookGrid &grid)
{
    QList<QModelIndex> indexes = grid.selectionModel()->selectedRows();
    std::sort(indexes.begin(), indexes.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QList<TSymbianPhonebookEntry *> contacts;
    for (const QModelIndex &index : indexes) {
        if (const TPhonebookRow *row = grid.GridModel()->RowAt(index.row()); row && row->Entry)
            contacts.append(row->Entry);
    }
    return contacts;
}

TSymbianPhonebookEntry *FocusedContact(const TPhonebookGrid &grid)
{
    const QModelIndex current = grid.currentIndex();
    const TPhonebookRow *row = current.isValid() ? grid.GridModel()->RowAt(current.row()) : nullptr;
    return row ? row->Entry : nullptr;
}

// The grid takes the contact's new lines and height and repaints its row.
void ShowContactChanged(TPhonebookGrid &grid, const TSymbianPhonebookEntry *entry)
{
    TPhonebookGridModel *model = grid.GridModel();
    model->EntryChanged(entry);
    if (TPhonebookRow *row = model->RowOfEntry(entry))
        model->UpdateRowHeight(row);
    grid.viewport()->update();
}

// The end of every field command. The speed dials show numbers of the
// contacts, the phone's nodes count changed contacts in their captions, and
// the commands follow the change ("Write" once something is to be written).
void FinishFieldCommand(TPhonebookForm &form)
{
    form.RepaintSpeedDials();
    // Captions only: rebuilding the phonebook's nodes would take the
    // focused node, and with it this window, away.
    if (form.Phone)
        form.Phone->UpdatePhoneTree(TTreeChange::Nothing());
    form.UpdateActions();
}

// After a change that moves the focused line: the order may have changed
// where the grid is sorted by the focused column (or by name, the order the
// grid starts with).
void ResortForFocusedColumn(const TPhonebookGrid &grid)
{
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid())
        return;
    TPhonebookGridModel *model = grid.GridModel();
    const int nameColumn = ColumnIndexOfTag(PhonebookColumnTag::Name);
    if (model->SortColumn() == current.column() || (model->SortColumn() == 0 && current.column() == nameColumn))
        model->Resort();
}

} // namespace

// ---- pure decisions -----------------------------------------------------------------

QString CleanTypedLabel(const QString &typed)
{
    qsizetype begin = 0;
    qsizetype end = typed.size();
    while (begin < end && IsBlankOrControl(typed.at(begin)))
        ++begin;
    while (end > begin && IsBlankOrControl(typed.at(end - 1)))
        --end;
    return CleanFieldLabel(typed.mid(begin, end - begin)).left(LabelMaxLength);
}

bool DefaultMarkAvailable(int mark, int modelNumber)
{
    switch (mark) {
    case DefaultMark::Call:
        return true;
    case DefaultMark::SMS:
    case DefaultMark::MMS:
    case DefaultMark::Email:
        return !IsUIQModel(modelNumber);
    case DefaultMark::VideoCall:
        return TSymbianPhoneNumber::IsFieldSupported(FieldKind::VideoCall, FieldLocation::Any, modelNumber);
    case DefaultMark::InternetCall:
        return TSymbianPhoneNumber::IsFieldSupported(FieldKind::InternetTelephone, FieldLocation::Any,
                                                     modelNumber);
    case DefaultMark::PTT:
        return TSymbianPhoneNumber::IsFieldSupported(FieldKind::PushToTalk, FieldLocation::Any, modelNumber);
    default:
        return false;
    }
}

int LocationAfterKindChange(int location, int newKind, int modelNumber)
{
    if (!IsUIQModel(modelNumber))
        return location;
    if (newKind == FieldKind::Note)
        return FieldLocation::General;
    return location == FieldLocation::General ? FieldLocation::Business : location;
}

// ---- one field ----------------------------------------------------------------------

void TPhonebookForm::ChangeFieldKind(int kind)
{
    TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField();
    TSymbianPhonebookEntry *contact = FocusedContact(*ui_->PBGrid);
    if (!field || !contact || !Phonebook || field->GetKind() == kind)
        return;
    const TFieldLabelList &labels = Phonebook->FieldLabelList();
    const QString oldLabel = labels.GetFieldLabel(field->GetKind(), field->GetLocation());
    field->SetKind(TFieldKind(kind));
    field->SetLocation(LocationAfterKindChange(field->GetLocation(), kind, ModelNumber));
    // The phone's own label names the old type; one the user gave stays.
    if (field->FieldLabel() == oldLabel)
        field->SetFieldLabel(labels.GetFieldLabel(TFieldKind(kind), field->GetLocation()));

    ShowContactChanged(*ui_->PBGrid, contact);
    // The field has left its line, maybe its column: the focus starts over
    // at the cell's first line.
    ui_->PBGrid->SetFocusedLine(1);
    ui_->PBGrid->SetFocusedField(nullptr);
    ui_->PBGrid->FocusChanged();
    ResortForFocusedColumn(*ui_->PBGrid);
    FinishFieldCommand(*this);
}

void TPhonebookForm::ModifierGeneralItemClick(int location)
{
    TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField();
    TSymbianPhonebookEntry *contact = FocusedContact(*ui_->PBGrid);
    if (!field || !contact)
        return;
    switch (field->GetKind()) {
    case FieldKind::Telephone:
    case FieldKind::Mobile:
    case FieldKind::Fax:
    case FieldKind::Email:
    case FieldKind::WebAddress:
    case FieldKind::OneLineAddress:
    case FieldKind::WebCall:
    case FieldKind::VideoCall:
        break;
    default:
        return;
    }
    if (!TSymbianPhoneNumber::IsFieldSupported(field->GetKind(), location, ModelNumber))
        return;
    try {
        field->SetLocation(location);
    } catch (...) {
        LogFailure("ModifierGeneralItemClick");
    }
    ShowContactChanged(*ui_->PBGrid, contact);
    FinishFieldCommand(*this);
}

void TPhonebookForm::EditLabelItemClick()
{
    TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField();
    if (!field)
        return;
    const QPointer<TPhonebookForm> self(this);
    try {
        QString label = field->FieldLabel();
        if (WideInputQuery(tr("Edit label"), tr("Enter new label: "), label, LabelMaxLength)) {
            // The box ran the event loop: the contact may have gone with a
            // new phonebook.
            if (!self || ui_->PBGrid->FocusedField() != field)
                return;
            label = CleanTypedLabel(label);
            if (!label.isEmpty()) {
                field->SetFieldLabel(label);
                if (TSymbianPhonebookEntry *contact = field->Entry())
                    ShowContactChanged(*ui_->PBGrid, contact);
            }
        }
    } catch (...) {
        LogFailure("EditLabelItemClick");
    }
    if (self)
        FinishFieldCommand(*this);
}

void TPhonebookForm::SetDefaultEmailItemClick(int mark)
{
    TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField();
    TSymbianPhonebookEntry *contact = FocusedContact(*ui_->PBGrid);
    if (!field || !contact || !DefaultMarkAvailable(mark, ModelNumber))
        return;
    // Each setter takes the mark away from the contact's other fields.
    switch (mark) {
    case DefaultMark::Call:
        field->SetDefaultCall(true);
        break;
    case DefaultMark::SMS:
        field->SetDefaultSMS(true);
        break;
    case DefaultMark::MMS:
        field->SetDefaultMMS(true);
        break;
    case DefaultMark::Email:
        field->SetDefaultEmail(true);
        break;
    case DefaultMark::VideoCall:
        field->SetDefaultVideoCall(true);
        break;
    case DefaultMark::InternetCall:
        field->SetDefaultInternet(true);
        break;
    case DefaultMark::PTT:
        field->SetDefaultPTT(true);
        break;
    default:
        return;
    }
    ShowContactChanged(*ui_->PBGrid, contact);
    FinishFieldCommand(*this);
}

void TPhonebookForm::ClearDefaultAllItemClick(int mark)
{
    if (mark < DefaultMark::All || mark > DefaultMark::PTT)
        return;
    const auto clears = [mark](int one) { return mark == DefaultMark::All || mark == one; };
    BeginRowChanges();
    const auto endChanges = qScopeGuard([this] { EndRowChanges(); });
    for (TSymbianPhonebookEntry *contact : SelectedContacts(*ui_->PBGrid)) {
        if (contact->Deleted)
            continue;
        TSymbianPhoneNumberList &fields = contact->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            TSymbianPhoneNumber *field = fields.GetField(i);
            if (clears(DefaultMark::Call))
                field->SetDefaultCall(false);
            if (clears(DefaultMark::SMS))
                field->SetDefaultSMS(false);
            if (clears(DefaultMark::MMS))
                field->SetDefaultMMS(false);
            if (clears(DefaultMark::Email))
                field->SetDefaultEmail(false);
            if (clears(DefaultMark::VideoCall))
                field->SetDefaultVideoCall(false);
            if (clears(DefaultMark::InternetCall))
                field->SetDefaultInternet(false);
            if (clears(DefaultMark::PTT))
                field->SetDefaultPTT(false);
        }
        GridModel()->EntryChanged(contact);
    }
    ui_->PBGrid->viewport()->update();
    FinishFieldCommand(*this);
}

// ---- whole contacts -----------------------------------------------------------------

void TPhonebookForm::ProperCaseSelected()
{
    if (!Phone || !Phonebook || ui_->PBGrid->IsEditing())
        return;
    const QPointer<TPhonebookForm> self(this);
    const TShellRef shell(host_);
    BeginRowChanges();
    shell->DisableTreeEvents();
    {
        const auto finish = qScopeGuard([this, self, shell] {
            if (shell)
                shell->EnableTreeEvents();
            if (!self)
                return;
            EndRowChanges();
            FinishFieldCommand(*this);
        });
        try {
            for (TSymbianPhonebookEntry *contact : SelectedContacts(*ui_->PBGrid)) {
                contact->SetFirstName(CapitalizeWords(contact->GetFirstName()));
                contact->SetLastName(CapitalizeWords(contact->GetLastName()));
                contact->SetMiddleName(CapitalizeWords(contact->GetMiddleName()));
                GridModel()->EntryChanged(contact);
            }
        } catch (...) {
            LogFailure("ProperCaseSelected");
        }
    }
    if (self)
        RefreshBirthdays();
}

void TPhonebookForm::MarkChangedCurrentItemClick()
{
    TSymbianPhonebookEntry *contact = FocusedContact(*ui_->PBGrid);
    if (!contact || contact->Deleted)
        return;
    // Straight onto the flag: the contact's change event would tell its
    // listeners of an edit that did not happen.
    contact->Changed = true;
    GridModel()->EntryChanged(contact);
    ui_->PBGrid->viewport()->update();
    FinishFieldCommand(*this);
}

void TPhonebookForm::MarkChangedSelectedItemClick()
{
    // One selected row is the current contact, which has its own item.
    if (ui_->PBGrid->SelectedRowCount() < 2)
        return;
    BeginRowChanges();
    const auto endChanges = qScopeGuard([this] { EndRowChanges(); });
    for (TSymbianPhonebookEntry *contact : SelectedContacts(*ui_->PBGrid)) {
        if (contact->Deleted)
            continue;
        contact->Changed = true;
        GridModel()->EntryChanged(contact);
    }
    ui_->PBGrid->viewport()->update();
    FinishFieldCommand(*this);
}

void TPhonebookForm::MarkChangedAllItemClick()
{
    const int rows = GridModel()->rowCount();
    BeginRowChanges();
    const auto endChanges = qScopeGuard([this] { EndRowChanges(); });
    for (int row = 0; row < rows; ++row) {
        const TPhonebookRow *shown = GridModel()->RowAt(row);
        TSymbianPhonebookEntry *contact = shown ? shown->Entry : nullptr;
        if (!contact || contact->Deleted)
            continue;
        contact->Changed = true;
        GridModel()->EntryChanged(contact);
    }
    ui_->PBGrid->viewport()->update();
    FinishFieldCommand(*this);
}

void TPhonebookForm::LocPhoneItemClick(int storage)
{
    if (!Phonebook || (storage != 0 && storage != 1))
        return;
    QList<TSymbianPhonebookEntry *> contacts;
    if (ui_->PBGrid->SelectedRowCount() > 1) {
        contacts = SelectedContacts(*ui_->PBGrid);
    } else if (TSymbianPhonebookEntry *focused = FocusedContact(*ui_->PBGrid)) {
        contacts.append(focused);
    }
    bool restored = false;
    bool moved = false;
    for (TSymbianPhonebookEntry *contact : contacts) {
        if (contact->PhoneStorage() == storage)
            continue;
        contact->SetStorage(quint8(storage));
        moved = true;
        // A contact that goes back into the phone's memory is meant to be
        // there: it is no longer deleted.
        if (storage == 0 && contact->Deleted) {
            Phonebook->Contacts().Undelete(contact);
            restored = true;
        }
        ShowContactChanged(*ui_->PBGrid, contact);
    }
    if (!moved)
        return;
    // A restored contact leaves the deleted-items view.
    if (restored) {
        GridModel()->FilterRows();
        BuildBookmarkTabs();
    }
    UpdateStatusBar(true);
    FinishFieldCommand(*this);
}

void TPhonebookForm::ClearVoiceTagsItemClick()
{
    if (!Phonebook)
        return;
    const QPointer<TPhonebookForm> self(this);
    if (ShowMessage(QMessageBox::Question, tr("Are you sure you want to clear ALL voice tags?"),
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    if (!self || !Phonebook)
        return;
    Phonebook->Contacts().ClearVoiceDials();
    ui_->PBGrid->viewport()->update();
    FinishFieldCommand(*this);
}
