#pragma once
// The phonebook window's status bar: what its panels read (markup of the
// HTML status bar) and the counts behind them.

#include <QList>
#include <QString>

class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// The contacts by where they are kept, and those with a field longer than
// the model allows.
struct TPhonebookCounts
{
    int PhoneMemory = 0;
    int Disk = 0;
    int Illegal = 0;
};

// One contact more in the counts.
void CountContact(const TSymbianPhonebookEntry *entry, TPhonebookCounts &counts);
TPhonebookCounts CountContacts(const QList<const TSymbianPhonebookEntry *> &entries);
TPhonebookCounts CountContacts(const TSymbianPhonebook &phonebook);

// The panels, left to right. The size panel's link (href "pack_database")
// opens the database menu.
namespace PhonebookStatusPanel {
enum : int { LocationFilter = 0, DatabaseSize, Entry, PhoneMemory, Disk, Illegal, Filtered, NumLock, CapsLock };
}
inline constexpr char PackDatabaseLink[] = "pack_database";

// Empty while the size is unknown (-1) or the phone is not connected: a
// size from an earlier connection may no longer be true.
QString DatabaseSizeText(qint64 size, bool connected);
// `focusedRow` counts from 0, -1 for none (shown as entry 0).
QString EntryPositionText(int focusedRow, int rowCount);
QString FilteredText(int visibleRows);
QString PhoneMemoryText(int count);
QString DiskText(int count);
// Empty unless there are such contacts and the option "HighlightIncorrect"
// is on: without the highlighting the user could not find them.
QString IllegalText(int count, bool highlightIncorrect);
