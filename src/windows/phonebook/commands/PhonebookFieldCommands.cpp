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

#include "windows/phonebook/commands/PhonebookFieldCommands.h"

#include "contacts/ContactsService.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/DisplayTexts.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "shell/ShellHost.h"
#include "shell/SharedDialogs.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/PhonebookFailures.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/PhonebookTr.h"
#include "windows/phonebook/commands/PhonebookCellContext.h"

#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

namespace {

// A label holds no more than the phone keeps.
constexpr int LabelMaxLength = 35;

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

// The contacts of the selected rows, top to bottom.
QList<TSymbianPhonebookEntry *> SelectedContacts(const IPhonebookContext &context)
{
    QList<int> selected = context.SelectedRowIndexes();
    std::sort(selected.begin(), selected.end());
    QList<TSymbianPhonebookEntry *> contacts;
    for (const int one : selected) {
        if (const TPhonebookRow *row = context.GridRows().RowAt(one); row && row->Entry)
            contacts.append(row->Entry);
    }
    return contacts;
}

TSymbianPhonebookEntry *FocusedContact(const IPhonebookContext &context, const IPhonebookCellContext &cells)
{
    const QModelIndex current = cells.FocusedCell();
    const TPhonebookRow *row = current.isValid() ? context.GridRows().RowAt(current.row()) : nullptr;
    return row ? row->Entry : nullptr;
}

// The grid takes the contact's new lines and height and repaints its row.
void ShowContactChanged(IPhonebookContext &context, const TSymbianPhonebookEntry *entry)
{
    TPhonebookGridModel &model = context.GridRows();
    model.EntryChanged(entry);
    if (TPhonebookRow *row = model.RowOfEntry(entry))
        model.UpdateRowHeight(row);
    context.RepaintRows();
}

// The end of every field command. The speed dials show numbers of the
// contacts, the phone's nodes count changed contacts in their captions, and
// the commands follow the change ("Write" once something is to be written).
void FinishFieldCommand(IPhonebookContext &context)
{
    context.RepaintSpeedDials();
    // Captions only: rebuilding the phonebook's nodes would take the
    // focused node, and with it this window, away.
    if (IPhone *phone = context.ShownPhone())
        phone->UpdatePhoneTree(TTreeChange::Nothing());
    context.UpdateCommands();
}

// After a change that moves the focused line: the order may have changed
// where the grid is sorted by the focused column (or by name, the order the
// grid starts with).
void ResortForFocusedColumn(IPhonebookContext &context, const IPhonebookCellContext &cells)
{
    const QModelIndex current = cells.FocusedCell();
    if (!current.isValid())
        return;
    TPhonebookGridModel &model = context.GridRows();
    const int nameColumn = ColumnIndexOfTag(PhonebookColumnTag::Name);
    if (model.SortColumn() == current.column() || (model.SortColumn() == 0 && current.column() == nameColumn))
        model.Resort();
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

TPhonebookFieldCommands::TPhonebookFieldCommands(IPhonebookContext &context, IPhonebookCellContext &cells)
    : context_(context), cells_(cells)
{
}

// ---- one field ----------------------------------------------------------------------

void TPhonebookFieldCommands::ChangeFieldKind(int kind)
{
    TSymbianPhoneNumber *field = cells_.FocusedField();
    TSymbianPhonebookEntry *contact = FocusedContact(context_, cells_);
    if (!field || !contact || !context_.ShownContacts() || field->GetKind() == kind)
        return;
    const TFieldLabelList &labels = context_.ShownContacts()->FieldLabelList();
    const QString oldLabel = labels.GetFieldLabel(field->GetKind(), field->GetLocation());
    field->SetKind(TFieldKind(kind));
    field->SetLocation(LocationAfterKindChange(field->GetLocation(), kind, context_.ShownModelNumber()));
    // The phone's own label names the old type; one the user gave stays.
    if (field->FieldLabel() == oldLabel)
        field->SetFieldLabel(labels.GetFieldLabel(TFieldKind(kind), field->GetLocation()));

    ShowContactChanged(context_, contact);
    // The field has left its line, maybe its column: the focus starts over
    // at the cell's first line.
    cells_.SetFocusedLine(1);
    cells_.SetFocusedField(nullptr);
    cells_.FocusedCellChanged();
    ResortForFocusedColumn(context_, cells_);
    FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::ModifierGeneralItemClick(int location)
{
    TSymbianPhoneNumber *field = cells_.FocusedField();
    TSymbianPhonebookEntry *contact = FocusedContact(context_, cells_);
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
    if (!TSymbianPhoneNumber::IsFieldSupported(field->GetKind(), location, context_.ShownModelNumber()))
        return;
    try {
        field->SetLocation(location);
    } catch (...) {
        LogFailure("ModifierGeneralItemClick");
    }
    ShowContactChanged(context_, contact);
    FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::EditLabelItemClick()
{
    TSymbianPhoneNumber *field = cells_.FocusedField();
    if (!field)
        return;
    const QPointer<QWidget> self(context_.DialogParent());
    try {
        QString label = field->FieldLabel();
        if (WideInputQuery(PhonebookTexts::tr("Edit label"), PhonebookTexts::tr("Enter new label: "), label, LabelMaxLength)) {
            // The box ran the event loop: the contact may have gone with a
            // new phonebook.
            if (!self || cells_.FocusedField() != field)
                return;
            label = CleanTypedLabel(label);
            if (!label.isEmpty()) {
                field->SetFieldLabel(label);
                if (TSymbianPhonebookEntry *contact = field->Entry())
                    ShowContactChanged(context_, contact);
            }
        }
    } catch (...) {
        LogFailure("EditLabelItemClick");
    }
    if (self)
        FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::SetDefaultEmailItemClick(int mark)
{
    TSymbianPhoneNumber *field = cells_.FocusedField();
    TSymbianPhonebookEntry *contact = FocusedContact(context_, cells_);
    if (!field || !contact || !DefaultMarkAvailable(mark, context_.ShownModelNumber()))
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
    ShowContactChanged(context_, contact);
    FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::ClearDefaultAllItemClick(int mark)
{
    if (mark < DefaultMark::All || mark > DefaultMark::PTT)
        return;
    const auto clears = [mark](int one) { return mark == DefaultMark::All || mark == one; };
    context_.BeginRowChanges();
    const auto endChanges = qScopeGuard([this] { context_.EndRowChanges(); });
    for (TSymbianPhonebookEntry *contact : SelectedContacts(context_)) {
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
        context_.GridRows().EntryChanged(contact);
    }
    context_.RepaintRows();
    FinishFieldCommand(context_);
}

// ---- whole contacts -----------------------------------------------------------------

void TPhonebookFieldCommands::ProperCaseSelected()
{
    if (!context_.ShownPhone() || !context_.ShownContacts() || cells_.CellEditing())
        return;
    const QPointer<QWidget> self(context_.DialogParent());
    const TShellRef shell(context_.Shell());
    context_.BeginRowChanges();
    shell->DisableTreeEvents();
    {
        const auto finish = qScopeGuard([this, self, shell] {
            if (shell)
                shell->EnableTreeEvents();
            if (!self)
                return;
            context_.EndRowChanges();
            FinishFieldCommand(context_);
        });
        try {
            for (TSymbianPhonebookEntry *contact : SelectedContacts(context_)) {
                contact->SetFirstName(CapitalizeWords(contact->GetFirstName()));
                contact->SetLastName(CapitalizeWords(contact->GetLastName()));
                contact->SetMiddleName(CapitalizeWords(contact->GetMiddleName()));
                context_.GridRows().EntryChanged(contact);
            }
        } catch (...) {
            LogFailure("ProperCaseSelected");
        }
    }
    if (self)
        cells_.RefreshBirthdayList();
}

void TPhonebookFieldCommands::ChooseNameFormat(int tag)
{
    QString format;
    switch (tag) {
    case 1:
        format = QStringLiteral("%First %Middle %Last");
        break;
    case 2:
        format = QStringLiteral("%Last %First %Middle");
        break;
    case 3:
        format = QStringLiteral("%Last, %First %Middle");
        break;
    default:
        format = QStringLiteral("%First %Middle %Last");
        for (;;) {
            const QPointer<QWidget> self(context_.DialogParent());
            if (!WideInputQuery(PhonebookTexts::tr("Custom Full Name format"),
                                PhonebookTexts::tr("Enter custom Full Name format:"), format, 255))
                return;
            // The box ran the event loop: the window may have gone.
            if (!self)
                return;
            if (TSymbianPhonebookEntry::IsFullNameFormat(format))
                break;
            context_.Shell().ShowMessageBox(
                QMessageBox::Critical,
                PhonebookTexts::tr("Invalid Full Name format. Format string MUST contain \"%First\", \"%Last\" and "
                                   "\"%Middle\" parameters (without quotes)"),
                int(QMessageBox::Ok));
        }
        break;
    }
    SetSelectedNameFormat(format);
    cells_.TickMenuItem("FullNameFormatMenu", tag);
    context_.RepaintRows();
}

QString TPhonebookFieldCommands::SelectedNameFormat() const
{
    return GetSelectedNameFormat(context_.GridRows().RowsAt(context_.SelectedRowIndexes()));
}

void TPhonebookFieldCommands::SetSelectedNameFormat(const QString &format)
{
    TPhonebookGridModel &rows = context_.GridRows();
    rows.SetSelectedNameFormat(rows.RowsAt(context_.SelectedRowIndexes()), format);
    cells_.CentreFocusedCell();
}

void TPhonebookFieldCommands::MarkChangedCurrentItemClick()
{
    TSymbianPhonebookEntry *contact = FocusedContact(context_, cells_);
    if (!contact || contact->Deleted)
        return;
    // Straight onto the flag: the contact's change event would tell its
    // listeners of an edit that did not happen.
    contact->Changed = true;
    context_.GridRows().EntryChanged(contact);
    context_.RepaintRows();
    FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::MarkChangedSelectedItemClick()
{
    // One selected row is the current contact, which has its own item.
    if (cells_.SelectedRowCount() < 2)
        return;
    context_.BeginRowChanges();
    const auto endChanges = qScopeGuard([this] { context_.EndRowChanges(); });
    for (TSymbianPhonebookEntry *contact : SelectedContacts(context_)) {
        if (contact->Deleted)
            continue;
        contact->Changed = true;
        context_.GridRows().EntryChanged(contact);
    }
    context_.RepaintRows();
    FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::MarkChangedAllItemClick()
{
    const int rows = context_.GridRows().rowCount();
    context_.BeginRowChanges();
    const auto endChanges = qScopeGuard([this] { context_.EndRowChanges(); });
    for (int row = 0; row < rows; ++row) {
        const TPhonebookRow *shown = context_.GridRows().RowAt(row);
        TSymbianPhonebookEntry *contact = shown ? shown->Entry : nullptr;
        if (!contact || contact->Deleted)
            continue;
        contact->Changed = true;
        context_.GridRows().EntryChanged(contact);
    }
    context_.RepaintRows();
    FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::LocPhoneItemClick(int storage)
{
    if (!context_.ShownContacts() || (storage != 0 && storage != 1))
        return;
    QList<TSymbianPhonebookEntry *> contacts;
    if (cells_.SelectedRowCount() > 1) {
        contacts = SelectedContacts(context_);
    } else if (TSymbianPhonebookEntry *focused = FocusedContact(context_, cells_)) {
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
            context_.ShownContacts()->Contacts().Undelete(contact);
            restored = true;
        }
        ShowContactChanged(context_, contact);
    }
    if (!moved)
        return;
    // A restored contact leaves the deleted-items view.
    if (restored) {
        context_.GridRows().FilterRows();
        cells_.RebuildBookmarkTabs();
    }
    context_.UpdateCounts();
    FinishFieldCommand(context_);
}

void TPhonebookFieldCommands::ClearVoiceTagsItemClick()
{
    if (!context_.ShownContacts())
        return;
    const QPointer<QWidget> self(context_.DialogParent());
    if (context_.Shell().ShowMessageBox(QMessageBox::Question,
                                        PhonebookTexts::tr("Are you sure you want to clear ALL voice tags?"),
                                        int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton)
        != QMessageBox::Yes)
        return;
    if (!self || !context_.ShownContacts())
        return;
    context_.ShownContacts()->Contacts().ClearVoiceDials();
    context_.RepaintRows();
    FinishFieldCommand(context_);
}
