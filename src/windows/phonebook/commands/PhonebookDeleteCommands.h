#pragma once
// Deleting, restoring and clearing in the contacts window, a command group
// over the window's contexts: contacts in two stages (marked, then taken
// out), restoring marked contacts, and deleting fields of the focused
// contact. The plain decisions stand apart as free functions so they read
// without a window.

#include <QString>

class IPhonebookCellContext;
class IPhonebookContext;
class TSymbianPhoneNumber;
struct TPhonebookRow;

// Whether deleting takes the contact out of the local contacts at once
// rather than only marking it: with force, when it is marked already, or
// when it is kept on the computer only (storage 1), where no phone would
// ever learn of a mark.
bool RemovesContactAtOnce(bool force, bool markedDeleted, int storage);

// The question before the selected contacts are deleted: the count for
// several rows, the contact's display name for one.
QString DeleteContactsQuestion(int selectedCount, const QString &displayName);

// After a field of the focused cell went, the rows sort again when the grid
// is sorted by the focused column, or by the first column while the name
// column is focused; other orders do not read the changed cell.
bool ResortsAfterFieldChange(int sortColumn, int focusedColumn, int focusedTag);

class TPhonebookDeleteCommands
{
public:
    TPhonebookDeleteCommands(IPhonebookContext &context, IPhonebookCellContext &cells);

    // A contact the phone holds is first only marked deleted (greyed, or
    // hidden while deleted contacts are not shown) and can be restored
    // until the next write; deleting it again, deleting a contact kept only
    // on the computer, or deleting with `force` takes it out of the local
    // contacts at once. The questions follow the options
    // "WarnPhonebookContactDelete", "...ItemDelete" and "...AllItemsDelete".
    void DeleteSelectedContacts(bool force);
    // The toolbar's "Delete selected contacts" (and the context menu's
    // "Delete"), and "Delete all contacts" of the rows shown: both only
    // mark what the phone holds.
    void DeleteButtonClick();
    void ClearButtonClick();
    // Restores the row's contact when it is marked deleted; in the
    // deleted-items view the row leaves the grid, elsewhere it is drawn in
    // colour again.
    void UndeleteRow(TPhonebookRow *row);
    void RestoreFromDeletedButtonClick();
    // The focused field; every field of the focused column's kind of the
    // focused contact.
    void DeleteItemButtonClick();
    void ClearAllItemsButtonClick();
    // Takes the field out of its contact and frees it; nothing for null or
    // a field without a contact.
    static void DeleteField(TSymbianPhoneNumber *field);

private:
    IPhonebookContext &context_;
    IPhonebookCellContext &cells_;
};
