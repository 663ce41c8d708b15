#pragma once
// The contacts grid's columns: a fixed set made once, each known by its
// index (its place in the grid) and its tag (what it shows). Code speaks of
// tags, so a column the user moved still shows the same thing.

#include "contacts/model/FieldKinds.h"

#include <QString>

#include <array>

namespace PhonebookColumnTag {
enum : int {
    EntryNumber = -1,
    Marks = 0,
    Picture = 1,
    Name = 2,
    General = 3,
    Mobile = 4,
    Fax = 5,
    Birthday = 6,
    Address = 7,
    Email = 8,
    Web = 9,
    Note = 10,
    Occupation = 11,
    WebCall = 12,
};
// Given for an index outside the grid.
inline constexpr int None = -100;
} // namespace PhonebookColumnTag

struct TPhonebookColumn
{
    int Index;
    int Tag;
    // Untranslated caption (context "TPhonebookForm"); null for none. The
    // web-call column's changes with the phone model: ColumnCaption.
    const char *Caption;
    int Width;
    int MinWidth;
    int MaxWidth;
    // Header icon in the main window's tree images; -1 for none.
    int ImageIndex;
    bool Resizable;
    // The user may drag it to another place.
    bool Draggable;
};

inline constexpr int PhonebookColumnCount = 14;

// Ordered by index.
const std::array<TPhonebookColumn, PhonebookColumnCount> &PhonebookColumns();

// PhonebookColumnTag::None for a bad index; -1 for an unknown tag.
int ColumnTagOfIndex(int index);
int ColumnIndexOfTag(int tag);
// The focus never rests on the entry-number or marks column: a focused
// index below the picture column's counts as the name column.
int FocusedColumnTag(int index);

// The translated caption; the web-call column reads "Video call" where the
// phone keeps video calls in it.
QString ColumnCaption(int tag, int modelNumber);

// The field kind a column shows (0 for none): the web-call column shows
// video calls (33) on a model without internet calls (31) in the general
// location.
TFieldKind ColumnFieldKind(int tag, int modelNumber);
// The column a field of the kind is shown in; the name column for kinds
// without one of their own.
int ColumnTagOfFieldKind(TFieldKind kind);
// The columns whose cells are lists of lines (CellLines).
bool IsLineListColumn(int tag);

// The columns whose field values are edited in the grid itself: the
// numbers, birthday, e-mail, web, note and web-call columns.
bool InPlaceEditable(int tag);
