// The contacts window's commands that move contact data to another place
// without the phone: the other-phone menus, whose copies and moves
// TPhonebookPhoneTransfer makes, and moving one field to another column or
// contact by dragging it inside the grid. Only the contacts in memory
// change; each phone gets them with its next write.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "contacts/CallerGroupNodes.h"
#include "contacts/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/FieldLabels.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "shell/controls/MoveDrops.h"
#include "shell/ShellHost.h"
#include "shell/PhoneTree.h"
#include "windows/phonebook/PhonebookColumns.h"
#include "windows/phonebook/commands/PhonebookDeleteCommands.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookRows.h"
#include "windows/phonebook/PhonebookFailures.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>

namespace Tag = PhonebookColumnTag;

const QString TPhonebookForm::FieldDragMimeType = QStringLiteral("application/x-zandrel-phonebook-field");

namespace {

// The phone a menu item of the other-phone menus stands for.
IPhone *PhoneOfItem(const QAction *item)
{
    return item ? static_cast<IPhone *>(item->data().value<void *>()) : nullptr;
}

bool InAnyNumberColumn(int tag)
{
    switch (tag) {
    case Tag::General:
    case Tag::Mobile:
    case Tag::Fax:
    case Tag::Email:
    case Tag::Web:
    case Tag::Note:
        return true;
    default:
        return false;
    }
}

// A field may go from a column to another of the same kind of values: the
// same column (but the address and occupation ones, which are no single
// field's), or between the columns that hold one line of text per field.
bool ColumnsMatch(int from, int to)
{
    return (from == to && from != Tag::Address && from != Tag::Occupation)
           || (InAnyNumberColumn(from) && InAnyNumberColumn(to));
}

// What a field drop needs to know, from the grid's focused cell and the cell
// under the pointer; Valid only when the rules, and the phone model's fields,
// let the field go there.
struct TFieldDrop
{
    bool Valid = false;
    TSymbianPhoneNumber *Field = nullptr;
    int SourceTag = 0;
    QModelIndex Source;
    QModelIndex Target;
    int TargetTag = 0;
};

TFieldDrop FieldDropAt(const TPhonebookGrid *grid, int modelNumber, const QObject *source, const QPoint &pos)
{
    TFieldDrop drop;
    if (!grid || source != grid)
        return drop;
    drop.Source = grid->currentIndex();
    drop.SourceTag = ColumnTagOfIndex(drop.Source.column());
    drop.Field = grid->FocusedField();
    if (!drop.Source.isValid() || drop.Source.column() < 2 || drop.SourceTag < Tag::General || !drop.Field
        || grid->SelectedRowCount() > 1)
        return drop;
    drop.Target = grid->indexAt(pos);
    if (!drop.Target.isValid() || drop.Target.column() < 3 || drop.Target.column() >= PhonebookColumnCount
        || drop.Target == drop.Source)
        return drop;
    const TPhonebookRow *targetRow = grid->GridModel()->RowAt(drop.Target.row());
    if (!targetRow || !targetRow->Entry)
        return drop;
    drop.TargetTag = ColumnTagOfIndex(drop.Target.column());
    if (!ColumnsMatch(drop.SourceTag, drop.TargetTag))
        return drop;
    drop.Valid = TSymbianPhoneNumber::IsFieldSupported(ColumnFieldKind(drop.TargetTag, modelNumber),
                                                       drop.Field->GetLocation(), modelNumber);
    return drop;
}

} // namespace

// ---- copying to another phone --------------------------------------------------------

void TPhonebookForm::ConnectTransferCommands()
{
    // The other-phone menus' items hold their phone; the move takes the
    // selected contacts out only once something was copied.
    connect(CopyToPhoneMenu, &QMenu::triggered, this,
            [this](QAction *item) { phoneTransfer_.CopyToPhone(PhoneOfItem(item)); });
    connect(MoveToPhoneMenu, &QMenu::triggered, this,
            [this](QAction *item) { phoneTransfer_.MoveToPhone(PhoneOfItem(item)); });
    ui_->PBGrid->viewport()->setAcceptDrops(true);
    // A drag without the field type is none of the grid's business.
    TMoveDrops::THandlers fieldDrops;
    fieldDrops.Takes = [](const QObject *, const QMimeData *data) { return data->hasFormat(FieldDragMimeType); };
    fieldDrops.Over = [this](const QObject *source, const QMimeData *, const QPoint &at) {
        return PBGridDragOver(source, at);
    };
    fieldDrops.Drop = [this](const QObject *source, const QMimeData *, const QPoint &at) {
        return PBGridDragDrop(source, at);
    };
    TMoveDrops::Install(ui_->PBGrid->viewport(), std::move(fieldDrops));
    ui_->PBGrid->SetDragData([this] { return FieldDragData(); });
    ConnectClipboardCommands();
}

// ---- dragging a field ----------------------------------------------------------------

QMimeData *TPhonebookForm::FieldDragData() const
{
    auto *data = new QMimeData;
    // The field itself stays in memory: the type only says that the drag
    // is a field of this grid, which PBGridDragOver checks by its source.
    data->setData(FieldDragMimeType, QByteArray());
    return data;
}

bool TPhonebookForm::PBGridDragOver(const QObject *source, const QPoint &pos) const
{
    try {
        return FieldDropAt(ui_->PBGrid, ModelNumber, source, pos).Valid;
    } catch (...) {
        LogFailure("PBGridDragOver");
        return false;
    }
}

bool TPhonebookForm::PBGridDragDrop(const QObject *source, const QPoint &pos)
{
    const TFieldDrop drop = FieldDropAt(ui_->PBGrid, ModelNumber, source, pos);
    if (!drop.Valid) {
        ui_->PBGrid->viewport()->update();
        return false;
    }
    TPhonebookGridModel *model = GridModel();
    TSymbianPhonebookEntry *from = model->RowAt(drop.Source.row())->Entry;
    TSymbianPhonebookEntry *to = model->RowAt(drop.Target.row())->Entry;
    const TFieldKind kind = ColumnFieldKind(drop.TargetTag, ModelNumber);

    if (drop.Target.row() == drop.Source.row()) {
        fields_.ChangeFieldKind(kind);
    } else {
        const TShellRef shell(host_);
        ui_->PBGrid->setUpdatesEnabled(false);
        shell->DisableTreeEvents();
        const auto finish = qScopeGuard([this, shell] {
            if (shell)
                shell->EnableTreeEvents();
            ui_->PBGrid->setUpdatesEnabled(true);
        });
        try {
            TSymbianPhoneNumber *field = drop.Field;
            if (field->Entry() != to)
                field = field->MoveTo(to);
            if (field && field->GetKind() != kind) {
                // The phone's own label names the old kind; one the user
                // gave stays, as with "Change type to".
                const QString oldLabel = Phonebook ? Phonebook->FieldLabelList().GetFieldLabel(field->GetKind(),
                                                                                                field->GetLocation())
                                                   : QString();
                field->SetKind(kind);
                if (Phonebook && field->FieldLabel() == oldLabel)
                    field->SetFieldLabel(Phonebook->FieldLabelList().GetFieldLabel(kind, field->GetLocation()));
            }
        } catch (...) {
            LogFailure("PBGridDragDrop");
        }
        model->EntryChanged(from);
        model->EntryChanged(to);
        ui_->PBGrid->SetFocusedLine(1);
        ui_->PBGrid->SetFocusedField(nullptr);
        ui_->PBGrid->FocusChanged();
        if (ResortsAfterFieldChange(model->SortColumn(), drop.Source.column(), drop.SourceTag))
            model->Resort();
    }
    UpdateActions();
    if (kind == FieldKind::Birthday)
        RefreshBirthdays();
    try {
        model->EntryChanged(from);
        model->EntryChanged(to);
    } catch (...) {
        LogFailure("PBGridDragDrop - rows");
    }
    ui_->PBGrid->viewport()->update();
    if (Phone)
        Phone->UpdatePhoneTree(TTreeChange::Nothing());
    return true;
}
