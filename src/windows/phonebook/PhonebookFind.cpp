// The contacts window's search over field values: finding text, replacing
// it match by match, and adding or removing a prefix of numbers, with the
// dialogs that ask for the texts. Everything runs over the rows the grid
// shows, in their order, and changes the contacts in memory only.
//
// Searches compare wide text (case-folded unless the user wants the case
// kept), so names in any script are found; a replacement folds case as the
// search that found its text did.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "contacts/ContactsService.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/phone/Phone.h"
#include "link/core/TraceLog.h"
#include "platform/Exception.h"
#include "windows/phonebook/PBPrefix.h"
#include "windows/phonebook/PhonebookFindForm.h"
#include "windows/phonebook/PhonebookReplaceForm.h"
#include "windows/phonebook/ReplacePrefix.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookReplaceRun.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "shell/controls/Wait2.h"
#include "shell/ShellHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPointer>

namespace {

TSymbianPhonebookEntry *ContactOfRow(const TPhonebookForm &form, int row)
{
    const TPhonebookRow *shown = form.GridModel()->RowAt(row);
    return shown ? shown->Entry : nullptr;
}

// The prefix goes in front of, or comes off, every text value of the kinds.
class TPrefixRun : public TPhonebookRowRun
{
public:
    TPrefixRun(TPhonebookGridModel &model, bool add, const QString &prefix,
               const TPhonebookForm::TFieldKindSet &kinds)
        : TPhonebookRowRun(model, 0), add_(add), prefix_(prefix), kinds_(kinds)
    {
    }

protected:
    int ChangeContact(int, TSymbianPhonebookEntry &contact) override
    {
        int changed = 0;
        TSymbianPhoneNumberList &fields = contact.Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            TSymbianPhoneNumber *field = fields.GetField(i);
            const int kind = field->GetKind();
            if (kind < 0 || size_t(kind) >= kinds_.size() || !kinds_.test(size_t(kind))
                || field->ValueType() != TSymbianPhoneNumber::TextValue)
                continue;
            const QString &value = field->ValueText();
            if (add_) {
                field->SetValueText(prefix_ + value);
            } else if (value.startsWith(prefix_)) {
                field->SetValueText(value.mid(prefix_.size()));
            } else {
                continue;
            }
            ++changed;
        }
        return changed;
    }

private:
    const bool add_;
    const QString prefix_;
    const TPhonebookForm::TFieldKindSet kinds_;
};

// The old prefix of numbers gives way to the new one in every contact of
// the book, shown or not, in the book's order.
class TPrefixReplaceRun : public TPhonebookRowRun
{
public:
    TPrefixReplaceRun(TPhonebookGridModel &model, TSymbianPhonebook &book, const QString &oldPrefix,
                      const QString &newPrefix)
        : TPhonebookRowRun(model, 0), book_(book), old_(oldPrefix), new_(newPrefix)
    {
    }

protected:
    int Count() const override { return book_.Count(); }
    TSymbianPhonebookEntry *ContactAt(int place) const override
    {
        return place < book_.Count() ? book_.GetEntry(place) : nullptr;
    }
    int ChangeContact(int, TSymbianPhonebookEntry &contact) override
    {
        return TSymbianPhonebook::ReplacePrefix(contact, old_, new_);
    }

private:
    TSymbianPhonebook &book_;
    const QString old_;
    const QString new_;
};

} // namespace

bool TPhonebookForm::FindNext(int startRow, int &fieldIndex, TSymbianPhoneNumber **found)
{
    if (found)
        *found = nullptr;
    if (FindText.isEmpty())
        return false;
    TPhonebookGridModel *model = GridModel();
    const int rows = model->rowCount();
    int matchRow = -1;
    for (int row = std::max(startRow, 0); row < rows; ++row) {
        const TSymbianPhonebookEntry *contact = ContactOfRow(*this, row);
        fieldIndex = contact ? contact->Fields().FindNumber(FindText, FindCaseSensitive, fieldIndex) : -1;
        if (fieldIndex >= 0) {
            matchRow = row;
            break;
        }
    }
    if (matchRow < 0) {
        ShowMessage(QMessageBox::Information, tr("Finished searching the phonebook"), QMessageBox::Ok);
        return false;
    }

    TSymbianPhoneNumber *field = ShowMatch(matchRow, fieldIndex);
    if (found)
        *found = field;
    return true;
}

TSymbianPhoneNumber *TPhonebookForm::ShowMatch(int row, int fieldIndex)
{
    TPhonebookGridModel *model = GridModel();
    TSymbianPhonebookEntry *contact = ContactOfRow(*this, row);
    TSymbianPhoneNumber *field = contact ? contact->Fields().GetField(fieldIndex) : nullptr;
    if (!field)
        return nullptr;
    const TFieldPlace place = PlaceOfField(contact, field);
    QItemSelectionModel *selection = ui_->PBGrid->selectionModel();
    // One selected row is only where the user stood; several are a choice
    // the search does not throw away.
    if (ui_->PBGrid->SelectedRowCount() == 1)
        selection->clearSelection();
    ui_->PBGrid->SetFocusedLine(place.Line);
    ui_->PBGrid->SetEditLine(place.Line);
    const int column = ColumnIndexOfTag(place.Tag);
    const QModelIndex index = model->index(row, column >= 0 ? column : ColumnIndexOfTag(PhonebookColumnTag::Name));
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui_->PBGrid->scrollTo(index);
    // The current cell may not have moved: the line and field follow anyway.
    ui_->PBGrid->FocusChanged();
    UpdateActions();
    return field;
}

void TPhonebookForm::FindNextItemClick()
{
    const QModelIndex current = ui_->PBGrid->currentIndex();
    if (!current.isValid() || current.row() != FindRow)
        FindIndex = -1;
    if (FindNext(FindRow, FindIndex))
        FindRow = ui_->PBGrid->currentIndex().row();
}

bool TPhonebookForm::ReplaceNext(int startRow, bool replaceAll, int fieldIndex)
{
    const QPointer<TPhonebookForm> self(this);
    bool replaced = false;
    while (!replaceAll) {
        if (!FindNext(startRow, fieldIndex))
            return replaced;
        const int row = ui_->PBGrid->currentIndex().row();
        const int answer = ShowMessage(QMessageBox::Question,
                                       tr("Do you want to replace \"%1\" to \"%2\"?").arg(FindText, ReplaceText),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll);
        // The box ran the event loop: the window or its rows may be gone.
        if (!self || answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
            return replaced;
        if (answer != QMessageBox::No) {
            TSymbianPhonebookEntry *contact = ContactOfRow(*this, row);
            TSymbianPhoneNumber *field = contact ? contact->Fields().GetField(fieldIndex) : nullptr;
            if (field && ReplaceInFieldText(*field, FindText, ReplaceText, FindCaseSensitive)) {
                contact->ResetCache();
                GridModel()->EntryChanged(contact);
                replaced = true;
            }
        }
        startRow = row;
        replaceAll = answer == QMessageBox::YesToAll;
    }
    return ReplaceAllFrom(startRow, fieldIndex) || replaced;
}

bool TPhonebookForm::ReplaceAllFrom(int startRow, int fieldIndex)
{
    // No row is selected or scrolled to on the way: only the last match is
    // shown at the end.
    const QPointer<TPhonebookForm> self(this);
    TPhonebookReplaceRun run(*GridModel(), FindText, ReplaceText, FindCaseSensitive, startRow, fieldIndex);
    const bool finished = RunInSlices(run, tr("Replacing text..."));
    if (!self)
        return run.Changed() > 0;
    if (run.LastRow() >= 0)
        ShowMatch(run.LastRow(), run.LastField());
    ui_->PBGrid->viewport()->update();
    if (finished)
        ShowMessage(QMessageBox::Information, tr("Finished searching the phonebook"), QMessageBox::Ok);
    return run.Changed() > 0;
}

bool TPhonebookForm::RunInSlices(TPhonebookRowRun &run, const QString &heading)
{
    // A run of one slice shows no window at all.
    if (!run.Step(RowSliceMs) || run.Done())
        return true;
    // The progress window's coming costs about a slice of its own: the loop
    // turns between the two (the user's input waits for the window).
    const QPointer<TPhonebookForm> self(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return false;
    const TShellRef shell(host_);
    shell->BeginBusy(true);
    setEnabled(false);
    if (WaitForm2 || CreateWaitForm()) {
        WaitForm2->SetFullRange(0, std::max(run.Total(), 1));
        WaitForm2->SetFullPosition(0);
        WaitForm2->OperationText = heading;
        ShowWaitFormEx(false, false);
    }
    const auto end = qScopeGuard([self, shell] {
        HideWaitForm();
        if (self) {
            self->setEnabled(true);
            self->ui_->PBGrid->setFocus();
        }
        if (shell)
            shell->EndBusy();
    });
    bool stopped = false;
    do {
        // The progress window lets the event loop run: the window may go.
        Progress.RowRunProgress(heading, run.Total(), run.Position(), stopped, run.Changed());
    } while (self && !stopped && run.Step(RowSliceMs));
    return self && !stopped;
}

int TPhonebookForm::AddOrRemovePrefix(bool add, const QString &prefix, const TFieldKindSet &kinds)
{
    // An empty prefix changes no value, and no value is to be counted.
    if (prefix.isEmpty())
        return 0;
    const QPointer<TPhonebookForm> self(this);
    TPrefixRun run(*GridModel(), add, prefix, kinds);
    RunInSlices(run, tr("Changing phone numbers..."));
    if (!self)
        return run.Changed();
    ui_->PBGrid->viewport()->update();
    if (Phone)
        Phone->UpdatePhoneTree(TTreeChange::Nothing());
    return run.Changed();
}

// ---- the dialogs ------------------------------------------------------------------------

void TPhonebookForm::FindItemClick()
{
    FindRow = -1;
    FindIndex = -1;
    const QPointer<TPhonebookForm> self(this);
    {
        TPhonebookFindForm dialog(this);
        dialog.SetQuery(FindText, FindCaseSensitive);
        const bool ok = dialog.exec() == QDialog::Accepted;
        // The dialog's loop may have outlived the window.
        if (!self || !ok)
            return;
        FindText = dialog.FindText().trimmed();
        if (!FindText.isEmpty())
            FindCaseSensitive = dialog.CaseSensitive();
    }
    if (FindNext(-1, FindIndex))
        FindRow = ui_->PBGrid->currentIndex().row();
}

void TPhonebookForm::ReplaceItemClick()
{
    FindRow = -1;
    FindIndex = -1;
    const QPointer<TPhonebookForm> self(this);
    {
        TPhonebookReplaceForm dialog(this);
        dialog.SetQuery(FindText, ReplaceText, FindCaseSensitive);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (!self || !ok)
            return;
        // Spaces count here: a replacement may well add or take them.
        FindText = dialog.FindText();
        ReplaceText = dialog.ReplaceText();
        if (!FindText.isEmpty())
            FindCaseSensitive = dialog.CaseSensitive();
    }
    if (FindText == ReplaceText)
        return;
    ReplaceNext(-1, false, -1);
    if (!self)
        return;
    UpdateActions();
    ui_->SpeedDialsPanel->Repaint();
    if (Phone)
        Phone->UpdatePhoneTree(TTreeChange::Nothing());
}

void TPhonebookForm::AddRemovePrefixItemClick()
{
    if (!PhonebookForm || !Phonebook || Phonebook->Contacts().Count() == 0 || !isVisible())
        return;
    const QPointer<TPhonebookForm> self(this);
    bool add = true;
    QString prefix;
    TFieldKindSet kinds;
    {
        TPBPrefixForm dialog(this);
        dialog.SetPrefixFontFamily(ui_->PBGrid->font().family());
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (!self || !ok)
            return;
        add = dialog.AddRemoveIndex() == TPBPrefixForm::AddPrefix;
        prefix = dialog.Prefix();
        kinds = dialog.SelectedKinds;
    }
    int count = 0;
    try {
        count = AddOrRemovePrefix(add, prefix, kinds);
    } catch (...) {
        ShowMessage(QMessageBox::Information, tr("Error changing phone numbers: ") + Zandrel::CurrentExceptionMessage(),
                    QMessageBox::Ok);
        return;
    }
    ShowMessage(QMessageBox::Information, tr("%1 phone number(s) are changed successfully").arg(count),
                QMessageBox::Ok);
}

void TPhonebookForm::ReplacePrefixItemClick()
{
    if (!PhonebookForm || !Phonebook || Phonebook->Contacts().Count() == 0 || !isVisible())
        return;
    const QPointer<TPhonebookForm> self(this);
    bool ok = false;
    {
        TReplacePrefixForm dialog(this);
        dialog.SetPrefixes(ReplacePrefixOld, ReplacePrefixNew);
        ok = dialog.exec() == QDialog::Accepted;
        if (!self)
            return;
        if (ok) {
            ReplacePrefixOld = dialog.OldPrefix();
            ReplacePrefixNew = dialog.NewPrefix();
        }
    }
    const int count = ok ? ReplacePrefix(ReplacePrefixOld, ReplacePrefixNew) : 0;
    if (!self)
        return;
    ui_->PBGrid->viewport()->update();
    if (Phone)
        Phone->UpdatePhoneTree(TTreeChange::Nothing());
    ShowMessage(QMessageBox::Information, tr("Phone numbers updated: %1").arg(count), QMessageBox::Ok);
}

int TPhonebookForm::ReplacePrefix(const QString &oldPrefix, const QString &newPrefix)
{
    if (!Phonebook)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TPrefixReplaceRun run(*GridModel(), Phonebook->Contacts(), oldPrefix, newPrefix);
    try {
        RunInSlices(run, tr("Changing phone numbers..."));
    } catch (...) {
        CallLogger.Log(QStringLiteral("TPhonebookForm.ReplacePrefix - %1").arg(Zandrel::CurrentExceptionMessage()));
    }
    return run.Changed();
}
