// The search's find and replace, their dialogs and the slices of a long run
// (TPhonebookSearch; its prefix commands are in PhonebookPrefixes.cpp).
// Searches compare wide text (case-folded unless the user wants the case
// kept), so names in any script are found; a replacement folds case as the
// search that found its text did.

#include "windows/phonebook/commands/PhonebookSearch.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/phone/Phone.h"
#include "windows/phonebook/dialogs/PhonebookFindForm.h"
#include "windows/phonebook/dialogs/PhonebookReplaceForm.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookProgress.h"
#include "windows/phonebook/PhonebookTr.h"
#include "windows/phonebook/commands/PhonebookReplaceRun.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "shell/controls/Wait2.h"
#include "shell/ShellHost.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

TSymbianPhonebookEntry *ContactOfRow(const TPhonebookGridModel &rows, int row)
{
    const TPhonebookRow *shown = rows.RowAt(row);
    return shown ? shown->Entry : nullptr;
}

// The cell at `cell` shows a field whose place is `field`: the line counts
// only in the columns of lines (the name column shows all its fields at once).
bool SameCell(const TFieldPlace &cell, const TFieldPlace &field)
{
    return cell.Tag == field.Tag && (!IsLineListColumn(cell.Tag) || cell.Line == field.Line);
}

// The index of the first of the contact's fields the cell shows; -1 for a
// cell that shows none (an empty line, a formatted address, the picture).
int FirstFieldOfCell(const TSymbianPhonebookEntry &contact, const TFieldPlace &cell)
{
    const TSymbianPhoneNumberList &fields = contact.Fields();
    if (IsLineListColumn(cell.Tag))
        return fields.IndexOf(FieldOfLine(&contact, cell.Tag, cell.Line));
    for (int i = 0; i < fields.Count(); ++i) {
        if (SameCell(cell, PlaceOfField(&contact, fields.GetField(i))))
            return i;
    }
    return -1;
}

} // namespace

TPhonebookSearch::TPhonebookSearch(IPhonebookContext &context, TPhonebookProgress &progress)
    : context_(context), progress_(progress)
{
}

int TPhonebookSearch::ShowMessage(int icon, const QString &text, int buttons) const
{
    return context_.Shell().ShowMessageBox(icon, text, buttons);
}

bool TPhonebookSearch::FindNext(int startRow, int &fieldIndex, TSymbianPhoneNumber **found)
{
    if (found)
        *found = nullptr;
    if (FindText.isEmpty())
        return false;
    const TPhonebookGridModel &model = context_.GridRows();
    const int rows = model.rowCount();
    int matchRow = -1;
    for (int row = std::max(startRow, 0); row < rows; ++row) {
        const TSymbianPhonebookEntry *contact = ContactOfRow(model, row);
        fieldIndex = contact ? contact->Fields().FindNumber(FindText, FindCaseSensitive, fieldIndex) : -1;
        if (fieldIndex >= 0) {
            matchRow = row;
            break;
        }
    }
    if (matchRow < 0) {
        ShowMessage(QMessageBox::Information, PhonebookTexts::tr("Finished searching the phonebook"), QMessageBox::Ok);
        return false;
    }

    TSymbianPhoneNumber *field = ShowMatch(matchRow, fieldIndex);
    if (found)
        *found = field;
    return true;
}

TSymbianPhoneNumber *TPhonebookSearch::ShowMatch(int row, int fieldIndex)
{
    TSymbianPhonebookEntry *contact = ContactOfRow(context_.GridRows(), row);
    TSymbianPhoneNumber *field = contact ? contact->Fields().GetField(fieldIndex) : nullptr;
    if (!field)
        return nullptr;
    context_.FocusGridField(row, *field);
    // The keys go on from the match: the arrows move in the grid, not in
    // whatever held the keyboard when the search was asked (the phone tree
    // after a toolbar click, where they would switch the view).
    context_.FocusGridControl();
    context_.UpdateCommands();
    return field;
}

void TPhonebookSearch::FindNextItemClick()
{
    const int focused = context_.FocusedRowIndex();
    // Without a last match or a focused cell there is no place to go on
    // from: the search starts at the top.
    const int startRow = FindRow >= 0 && focused >= 0 ? focused : -1;
    FindIndex = startRow >= 0 ? FieldIndexOfFocus(startRow) : -1;
    if (FindNext(startRow, FindIndex))
        FindRow = context_.FocusedRowIndex();
}

int TPhonebookSearch::FieldIndexOfFocus(int row) const
{
    const TSymbianPhonebookEntry *contact = ContactOfRow(context_.GridRows(), row);
    if (!contact)
        return -1;
    const TFieldPlace focused = context_.FocusedPlace();
    // Still on the last match: behind it, so that the other matches of its
    // cell (the parts of a name) come one by one too.
    const TSymbianPhoneNumber *match = row == FindRow ? contact->Fields().GetField(FindIndex) : nullptr;
    if (match && SameCell(focused, PlaceOfField(contact, match)))
        return FindIndex;
    return FirstFieldOfCell(*contact, focused);
}

bool TPhonebookSearch::ReplaceNext(int startRow, bool replaceAll, int fieldIndex)
{
    const QPointer<QWidget> window(context_.DialogParent());
    bool replaced = false;
    while (!replaceAll) {
        if (!FindNext(startRow, fieldIndex))
            return replaced;
        const int row = context_.FocusedRowIndex();
        const int answer = ShowMessage(
            QMessageBox::Question, PhonebookTexts::tr("Do you want to replace \"%1\" to \"%2\"?").arg(FindText, ReplaceText),
            int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll));
        // The box ran the event loop: the window or its rows may be gone.
        if (!window || answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
            return replaced;
        if (answer != QMessageBox::No) {
            TSymbianPhonebookEntry *contact = ContactOfRow(context_.GridRows(), row);
            TSymbianPhoneNumber *field = contact ? contact->Fields().GetField(fieldIndex) : nullptr;
            if (field && ReplaceInFieldText(*field, FindText, ReplaceText, FindCaseSensitive)) {
                contact->ResetCache();
                context_.GridRows().EntryChanged(contact);
                replaced = true;
            }
        }
        startRow = row;
        replaceAll = answer == QMessageBox::YesToAll;
    }
    return ReplaceAllFrom(startRow, fieldIndex) || replaced;
}

bool TPhonebookSearch::ReplaceAllFrom(int startRow, int fieldIndex)
{
    // No row is selected or scrolled to on the way: only the last match is
    // shown at the end.
    const QPointer<QWidget> window(context_.DialogParent());
    TPhonebookReplaceRun run(context_.GridRows(), FindText, ReplaceText, FindCaseSensitive, startRow, fieldIndex);
    const bool finished = RunInSlices(run, PhonebookTexts::tr("Replacing text..."));
    if (!window)
        return run.Changed() > 0;
    if (run.LastRow() >= 0)
        ShowMatch(run.LastRow(), run.LastField());
    context_.RepaintRows();
    if (finished)
        ShowMessage(QMessageBox::Information, PhonebookTexts::tr("Finished searching the phonebook"), QMessageBox::Ok);
    return run.Changed() > 0;
}

bool TPhonebookSearch::RunInSlices(TPhonebookRowRun &run, const QString &heading)
{
    // A run of one slice shows no window at all.
    if (!run.Step(RowSliceMs) || run.Done())
        return true;
    // The progress window's coming costs about a slice of its own: the loop
    // turns between the two (the user's input waits for the window).
    const QPointer<QWidget> window(context_.DialogParent());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!window)
        return false;
    const TShellRef shell(context_.Shell());
    shell->BeginBusy(true);
    window->setEnabled(false);
    if (WaitForm2 || CreateWaitForm()) {
        WaitForm2->SetFullRange(0, std::max(run.Total(), 1));
        WaitForm2->SetFullPosition(0);
        WaitForm2->OperationText = heading;
        ShowWaitFormEx(false, false);
    }
    // The context is the window: it stands exactly while `window` does.
    IPhonebookContext &context = context_;
    const auto end = qScopeGuard([window, shell, &context] {
        HideWaitForm();
        if (window) {
            window->setEnabled(true);
            context.FocusGridControl();
        }
        if (shell)
            shell->EndBusy();
    });
    // Read before the loop: this object goes with the window.
    const int sliceMs = RowSliceMs;
    TPhonebookProgress &progress = progress_;
    bool stopped = false;
    do {
        // The progress window lets the event loop run: the window may go.
        progress.RowRunProgress(heading, run.Total(), run.Position(), stopped, run.Changed());
    } while (window && !stopped && run.Step(sliceMs));
    return window && !stopped;
}

// ---- the dialogs ------------------------------------------------------------------------

void TPhonebookSearch::FindItemClick()
{
    FindRow = -1;
    FindIndex = -1;
    const QPointer<QWidget> window(context_.DialogParent());
    {
        TPhonebookFindForm dialog(window);
        dialog.SetQuery(FindText, FindCaseSensitive);
        const bool ok = dialog.exec() == QDialog::Accepted;
        // The dialog's loop may have outlived the window.
        if (!window || !ok)
            return;
        FindText = dialog.FindText().trimmed();
        if (!FindText.isEmpty())
            FindCaseSensitive = dialog.CaseSensitive();
    }
    if (FindNext(-1, FindIndex))
        FindRow = context_.FocusedRowIndex();
}

void TPhonebookSearch::ReplaceItemClick()
{
    FindRow = -1;
    FindIndex = -1;
    const QPointer<QWidget> window(context_.DialogParent());
    {
        TPhonebookReplaceForm dialog(window);
        dialog.SetQuery(FindText, ReplaceText, FindCaseSensitive);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (!window || !ok)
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
    if (!window)
        return;
    context_.UpdateCommands();
    context_.RepaintSpeedDials();
    if (IPhone *phone = context_.ShownPhone())
        phone->UpdatePhoneTree(TTreeChange::Nothing());
}
