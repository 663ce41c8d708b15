#pragma once
// The plain decisions of the contacts window's deleting commands, apart
// from the window so they read without one.

#include <QString>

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
