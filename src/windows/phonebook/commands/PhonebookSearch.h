#pragma once
// TPhonebookSearch, the contacts window's search over field values: finding
// text, replacing it match by match, adding or removing a prefix of numbers
// and replacing one prefix by another, with the dialogs that ask for the
// texts and the boxes that tell the outcome. Everything runs over the rows
// the grid shows, in their order (the prefix replacement over the whole
// book), and changes the contacts in memory only; the next write takes them
// to the phone. The commands work through IPhonebookContext and the
// window's progress callbacks, so the window only forwards its menu items.
//
// A command that changes many rows runs in slices under the progress
// window; the window may be closed while one runs (its event loop turns),
// and then the command ends at once, touching neither the window nor this
// object, which the window owns.

#include <QString>

#include <bitset>

class IPhonebookContext;
class TPhonebookProgress;
class TPhonebookRowRun;
class TSymbianPhoneNumber;

class TPhonebookSearch
{
public:
    // `context` and `progress` must outlive the search.
    TPhonebookSearch(IPhonebookContext &context, TPhonebookProgress &progress);
    TPhonebookSearch(const TPhonebookSearch &) = delete;
    TPhonebookSearch &operator=(const TPhonebookSearch &) = delete;

    // Find and replace over the shown rows' field values, from `startRow`
    // (-1: the first row) after the field at `fieldIndex` (-1: before the
    // first); case-insensitive unless FindCaseSensitive. A match is focused
    // in its column and line and `fieldIndex` follows it; none ends with
    // "Finished searching the phonebook".
    bool FindNext(int startRow, int &fieldIndex, TSymbianPhoneNumber **found = nullptr);
    // "Find next": on from the cell the user is on, behind the first field
    // it shows (a cell without one: from its row's first field); behind
    // the last match while the focus stays on it. From the top before a
    // first match or without a focused cell.
    void FindNextItemClick();
    // Asks before each replacement (Yes, No, Cancel, All) unless
    // `replaceAll`; true when some value changed. The replacement ignores
    // case when the search did. From "All" on the rest goes without
    // questions, in slices (RowSliceMs).
    bool ReplaceNext(int startRow, bool replaceAll, int fieldIndex);
    // Focuses a match as a search step does; its field (null: none).
    TSymbianPhoneNumber *ShowMatch(int row, int fieldIndex);

    // Field kinds 0 to 55.
    using TFieldKindSet = std::bitset<56>;
    // The prefix goes in front of, or comes off, every text value of the
    // kinds in the shown contacts; the number of values changed.
    int AddOrRemovePrefix(bool add, const QString &prefix, const TFieldKindSet &kinds);
    // The old prefix of numbers (kinds 1 to 4, 33, 34) gives way to the new
    // one in every contact of the book, shown or not, in slices as above;
    // the number of values changed, up to a stop.
    int ReplacePrefix(const QString &oldPrefix, const QString &newPrefix);

    // The dialogs in front of FindNext, ReplaceNext, AddOrRemovePrefix and
    // ReplacePrefix; each reports its outcome in a box. The prefix commands
    // want a visible window with contacts.
    void FindItemClick();
    void ReplaceItemClick();
    void AddRemovePrefixItemClick();
    void ReplacePrefixItemClick();

    // The last search, as the dialogs show it again and "Find next" goes on
    // with it.
    QString FindText;
    bool FindCaseSensitive = false;
    QString ReplaceText;
    // The grid row of the last match (-1: none) and the matched field's
    // index in that row's contact.
    int FindRow = -1;
    int FindIndex = -1;
    // The prefixes the replace-prefix dialog offers again (kept in the
    // window's layout between runs).
    QString ReplacePrefixOld;
    QString ReplacePrefixNew;
    // The commands that change many rows (the rest of a replacement, the
    // prefixes) change this long's worth of rows per event-loop pass, under
    // the progress window, whose stop keeps what was changed so far.
    int RowSliceMs = 12;

private:
    // Where FindNext goes on in the focused row (the field index it starts
    // behind, -1 for the row's first field).
    int FieldIndexOfFocus(int row) const;
    // The rest of ReplaceNext once the user said "All".
    bool ReplaceAllFrom(int startRow, int fieldIndex);
    // The run's slices until it is done (true) or stopped (false); the
    // progress window shows from the second slice on.
    bool RunInSlices(TPhonebookRowRun &run, const QString &heading);
    // The window's message box (QMessageBox's icon and buttons); the button
    // pressed.
    int ShowMessage(int icon, const QString &text, int buttons) const;

    IPhonebookContext &context_;
    TPhonebookProgress &progress_;
};
