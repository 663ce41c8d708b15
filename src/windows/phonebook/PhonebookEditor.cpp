// The contacts window's commands that open the contact editor: a new
// contact, and the focused contact on the control of the field clicked.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/editor/VCardEdit.h"

#include <QScopeGuard>
#include <QTableWidget>

#include <memory>

namespace {

namespace Tag = PhonebookColumnTag;

// The field kind whose control takes the focus when the editor opens from
// a cell without a field of its own.
quint8 FocusKindOfColumn(int tag, int modelNumber)
{
    switch (tag) {
    case Tag::Picture:
        return FieldKind::Picture;
    case Tag::Name:
        return FieldKind::FirstName;
    case Tag::General:
    case Tag::Mobile:
    case Tag::Fax:
    case Tag::Birthday:
    case Tag::Address:
    case Tag::Email:
    case Tag::Web:
    case Tag::Note:
        // For these columns the kind depends on the phone model as well as the column, so
        // ColumnFieldKind decides it and the result is narrowed to the quint8 that FocusKind
        // takes.
        return quint8(ColumnFieldKind(tag, modelNumber));
    case Tag::Occupation:
        return FieldKind::Company;
    case Tag::WebCall:
        // The column stands for two kinds: a model that supports web calls in the general location
        // gets the web call control, the others the video call control.
        return TSymbianPhoneNumber::IsFieldSupported(FieldKind::WebCall, FieldLocation::General, modelNumber)
                   ? FieldKind::WebCall
                   : FieldKind::VideoCall;
    default:
        return 0;
    }
}

} // namespace

// Both signals end in the same handler. The lambdas drop the signals' arguments because
// PBGridDblClick reads the current cell from the grid itself, and its check of VCardEditForm keeps
// a second signal from opening another editor over an open one.
void TPhonebookForm::ConnectContactEditor()
{
    connect(ui_->PBGrid, &TPhonebookGrid::ContactEditRequested, this, [this] { PBGridDblClick(); });
    connect(ui_->PBGrid, &QAbstractItemView::doubleClicked, this, [this] { PBGridDblClick(); });
}

void TPhonebookForm::RepaintAfterContactEditor()
{
    ui_->SpeedDialsPanel->Repaint();
    if (Phone)
        Phone->UpdatePhoneTree(TTreeChange::Nothing());
}

void TPhonebookForm::AddButtonClick()
{
    if (ui_->PBGrid->IsEditing())
        return;
    // exec() runs its own event loop, in which this window can be destroyed. The QPointer turns
    // null then, and the check after the block returns before a member is touched.
    QPointer<TPhonebookForm> self(this);
    {
        // The editor adds the contact to the phonebook and the grid itself.
        TVCardEditForm editor(host_);
        editor.OwnerForm = this;
        editor.Phone = Phone;
        editor.Phonebook = Phonebook;
        // A null contact makes this the editing of a new one; PBGridDblClick passes the focused
        // row's entry instead.
        editor.SetContact(nullptr);
        editor.FocusKind = FieldKind::FirstName;
        editor.FillRingtoneCombo();
        editor.FillPictureCombo();
        editor.exec();
    }
    if (!self)
        return;
    RefreshBirthdays();
    BuildBookmarkTabs();
    RepaintAfterContactEditor();
}

void TPhonebookForm::PBGridDblClick()
{
    if (!PhonebookForm || !isVisible() || VCardEditForm)
        return;
    ui_->PBGrid->CancelEdit();
    const QModelIndex current = ui_->PBGrid->currentIndex();
    // With no current cell, or with column 0 current, the name column stands in, so the focus
    // falls on the first name.
    const int tag = current.isValid() && current.column() > 0 ? FocusedColumnTag(current.column()) : Tag::Name;
    CallLogger.Log(QStringLiteral("Phonebook.PBGridDblClick - Start: fct = %1").arg(tag));
    const TPhonebookRow *row = current.isValid() ? model_->RowAt(current.row()) : nullptr;
    TSymbianPhonebookEntry *entry = row ? row->Entry : nullptr;

    QPointer<TPhonebookForm> self(this);
    {
        auto editor = std::make_unique<TVCardEditForm>(host_);
        // Declared after the editor, the guard runs first when the block ends: it destroys the
        // editor and then logs, which puts "2" between "1" and "3". The unique_ptr is already
        // empty when its own destructor follows.
        const auto freeEditor = qScopeGuard([&editor] {
            editor.reset();
            CallLogger.Log("Phonebook.PBGridDblClick - 2");
        });
        editor->OwnerForm = this;

        // A focused field gives both its kind and its location. Without one, the column gives the
        // kind and the model the location.
        if (const TSymbianPhoneNumber *field = ui_->PBGrid->FocusedField()) {
            CallLogger.Log(QStringLiteral("Phonebook.PBGridDblClick - Active number: Type %1, Modifier %2")
                               .arg(field->GetKind())
                               .arg(field->GetLocation()));
            editor->FocusKind = quint8(field->GetKind());
            editor->FocusLocation = quint8(field->GetLocation());
        } else {
            // UIQ phones keep most numbers in the business location.
            editor->FocusLocation = IsUIQModel(ModelNumber) ? FieldLocation::Business : FieldLocation::General;
            editor->FocusKind = FocusKindOfColumn(tag, ModelNumber);
        }

        // An address cell lists the formatted addresses, then the one-memo
        // addresses: the focused line tells which address and where it is.
        if (editor->FocusKind == FieldKind::Unlabelled8) {
            QList<int> locations;
            int formatted = 0;
            if (entry) {
                for (const TCellLine &line : CellLines(entry, Tag::Address)) {
                    locations.append(line.Location);
                    if (!line.Field)
                        ++formatted;
                }
            }
            const int line = ui_->PBGrid->FocusedLine();
            if (line > formatted)
                editor->FocusKind = FieldKind::OneLineAddress;
            // Focused lines count from 1, the list from 0. A line outside the list leaves the
            // location chosen above.
            if (line >= 1 && line <= locations.size())
                editor->FocusLocation = quint8(locations.at(line - 1));
        }

        editor->Phone = Phone;
        editor->Phonebook = Phonebook;
        editor->FillRingtoneCombo();
        editor->FillPictureCombo();
        // A current row without an entry still opens the editor, but SetContact is not called.
        if (entry) {
            CallLogger.Log(QStringLiteral("Phonebook.PBGridDblClick - Contact: ") + entry->GetDisplayName());
            editor->SetContact(entry);
        }
        CallLogger.Log("Phonebook.PBGridDblClick - 1");
        editor->exec();
    }
    if (!self)
        return;
    UpdateActions();
    CallLogger.Log("Phonebook.PBGridDblClick - 3");
    RefreshBirthdays();
    CallLogger.Log("Phonebook.PBGridDblClick - 4");
    BuildBookmarkTabs();
    CallLogger.Log("Phonebook.PBGridDblClick - 5");
    RepaintAfterContactEditor();
    CallLogger.Log("Phonebook.PBGridDblClick - Finish");
}
