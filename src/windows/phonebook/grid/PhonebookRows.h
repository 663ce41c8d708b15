#pragma once
// One row of the contacts grid and what its cells hold: the lines of a
// field column, the number of lines the row needs and its height, the grey
// copy of a deleted contact's picture; and the plain tests the grid runs on
// rows (incremental search, initial-letter keys, selected storage and name
// format).

#include "contacts/model/FieldKinds.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

class QFont;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;

// The name a contact goes by on screen (the grid, the speed dials, menus
// and captions): its display name, else its company, so that a contact for
// a business alone is not shown nameless.
QString ShownName(const TSymbianPhonebookEntry &entry);

struct TPhonebookRow
{
    // Not owned; a row without one is never shown.
    TSymbianPhonebookEntry *Entry = nullptr;
    // The lines the row's fullest cell needs, at least 1.
    int LineCount = 1;
    // For a contact marked deleted that has a picture: the picture in grey.
    QImage GreyPicture{};
    // In pixels, from RowHeight.
    int Height = 0;
};

// One line of a field column's cell.
struct TCellLine
{
    // Null for a formatted postal address.
    TSymbianPhoneNumber *Field = nullptr;
    // The field's location, or the formatted address's.
    int Location = 0;
    // What the line reads: the value, the address, or the birthday as the
    // system's short date.
    QString Text;
};
using TCellLines = QList<TCellLine>;

// The lines of a contact's cell in a column (IsLineListColumn), top to
// bottom; empty in any other column.
TCellLines CellLines(const TSymbianPhonebookEntry *entry, int tag);
int CellLineCount(const TSymbianPhonebookEntry *entry, int tag);
// The field of a 1-based line; null for an address line or beyond the list.
TSymbianPhoneNumber *FieldOfLine(const TSymbianPhonebookEntry *entry, int tag, int line);

// Where a field of the contact is shown: its column and 1-based line
// (pagers come after the mobiles in their column).
struct TFieldPlace
{
    int Tag = 0;
    int Line = 1;
};
TFieldPlace PlaceOfField(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field);

// The lines the contact's row needs: its most numerous numbers, mobiles
// with pagers, or addresses with one-line addresses; two for a company with
// a job title or for a ringing tone. At least 1.
int RowLineCount(const TSymbianPhonebookEntry *entry);
// The row's height in pixels: its lines, at least the text "W" in the
// grid's font (textHeight) plus 2, and at least the picture fitted to the
// picture column plus 2 (pictureColumnWidth of 0 or less: the grid has no
// picture column).
int RowHeight(const TPhonebookRow &row, int defaultRowHeight, int textHeight, int pictureColumnWidth);
// The height of "W" in the font.
int TextHeightOfW(const QFont &font);
// Null unless the contact is marked deleted and has a picture.
QImage MakeGreyPicture(const TSymbianPhonebookEntry *entry);

// The marks column's images: 79 phone memory, 78 disk; the state image 20
// for a contact marked deleted, else 132 for a changed one, else -1.
int MarksImageIndex(const TSymbianPhonebookEntry *entry);
int MarksStateImageIndex(const TSymbianPhonebookEntry *entry);

// The typed text and the name agree, case ignored, over the shorter one's
// length. Compared as wide text, so names in any script are found.
bool MatchesIncrementalSearch(QStringView typed, QStringView displayName);

// The initial-letter keys of the rows' full names: a letter with two cases
// as upper then lower case ("Aa"), any other character as itself; sorted as
// the user's locale orders text, without duplicates.
QStringList BookmarkKeys(const QList<const TPhonebookRow *> &rows);
// One full name's key ("Aa", "7"); empty for an empty name.
QString BookmarkKeyOf(QStringView fullName);
// Distinct keys in the order BookmarkKeys gives them.
QStringList SortBookmarkKeys(const QSet<QString> &keys);
// The initial-letter tabs: first one without caption (tag 0) that goes to
// the top, then one per key, tagged with the code of its first character
// (the character a jump looks for). The tabs show only when there is more
// than the first.
struct TBookmarkTab
{
    QString Caption;
    int Tag = 0;
};
QList<TBookmarkTab> BookmarkTabs(const QStringList &keys);
// The text begins with the character in its upper- or lower-case form.
bool BeginsWithInitial(QStringView text, char32_t character);

// The storage (0 phone memory, 1 disk) every row's contact shares; -1 for
// no rows or when they differ.
int GetSelectedStorage(const QList<const TPhonebookRow *> &rows);
// The first row's full-name format; empty for no rows or when another row's
// differs.
QString GetSelectedNameFormat(const QList<const TPhonebookRow *> &rows);
