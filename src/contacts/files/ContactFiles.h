#pragma once
// The contact files the user picks besides the phone's cache: contacts with
// their caller groups (".pbc"), the older phonebook files (".pb2", and the
// oldest tab-separated text that a ".pb2" may still hold), and the name
// splitter those older forms need, since they keep a contact's name whole.
// The contacts data file (".spb") is the container's own "PB.dat" form
// (TSymbianPhonebook::SaveToFile / LoadFromFile).
//
// Every reader hands its contacts to the container untrusted (the window
// does): they get local ids, merge by name into held contacts and are marked
// changed. Writers take a device, or a path that is replaced whole through an
// atomic save; they report a failure with its reason and never throw.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

class IContactsService;
class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// How a whole name is split into its first and last name.
namespace NameOrder {
enum : int {
    FirstLast = 0,      // "Anna Maria van Dijk": the last name starts at the first word in lower case
    LastFirst = 1,      // "van Dijk Anna": the last name ends at the first word in upper case
    LastCommaFirst = 2, // "Dijk, Anna"
    FirstOnly = 3,      // the whole name is the first name
};
}

// Both outputs start empty; an order outside 0 to 3 sets neither. Words are
// separated by blanks; a word "in lower case" is one whose first character
// lower-casing leaves unchanged (so also one without case), and the same for
// upper case, on the wide text: Cyrillic and Greek names split as Latin ones.
bool SplitFullName(const QString &name, int order, QString *firstName, QString *lastName);

// A contact's shown name as the name of a file of its own (the extension
// not included): without the characters no file name may hold on the
// desktops the files travel to, and without leading dots or blanks, so that
// the file is never hidden nor a step up ("..", "../x"). A name of such
// characters alone gives "_"; an empty name stays empty (a contact without
// a name).
QString ContactFileName(const QString &shownName);

// ---- ".pbc": contacts with their caller groups ----
// The first line is the Base64 form of the comma text of every caller-group
// record, further lines one contact record each, under the container's key
// text. An absent caller-group list writes an empty first line.
bool SaveToFileWithGroups(const TSymbianPhonebook &book, QIODevice &device, QString *error = nullptr);
// Creates the folder; the file is replaced whole or not at all. The name
// index is rebuilt either way.
bool SaveToFileWithGroups(TSymbianPhonebook &book, const QString &path, QString *error = nullptr);
// Groups of the file are found in the service's caller groups by name (a new
// group is made for an unknown name) and the contacts refer to them by the
// service's ids. False, changing nothing, when the file does not exist.
// Raises what the cache-file routines raise (a wrong key text:
// ECompressError). The key text is `keyText` or else the service's KeyText.
bool LoadFromFileWithGroups(IContactsService &contacts, const QString &path, bool trusted,
                            const std::optional<QByteArray> &keyText = std::nullopt);

// ---- ".pb2": the older phonebook file ----
// One older contact record a line under the container's key text.
bool SaveToOldFile(const TSymbianPhonebook &book, QIODevice &device, QString *error = nullptr);
bool SaveToOldFile(const TSymbianPhonebook &book, const QString &path, QString *error = nullptr);
// False when the file cannot be read as a cache file (no such file, or no
// cache-file tag: the caller then tries LoadFromTabbedFile); a wrong key text
// or damaged data raises the cache file's error. `storage` is given to
// records whose flags name none.
bool LoadFromOldFile(TSymbianPhonebook &book, const QString &path, quint8 storage,
                     const std::optional<QByteArray> &keyText, int nameOrder);

// The older contact record: Base64 of the comma text of "Flags", "Location",
// "Name", "Numbers" and the picture's items.
QByteArray SaveToOldString(const TSymbianPhonebookEntry &entry);
// Fills a new contact from an older record: storage and deleted mark from
// the flags, the names (split when the record keeps the name whole), the
// picture and the numbers. The caller clears Changed.
void LoadFromOldString(TSymbianPhonebookEntry &entry, const QByteArray &record, quint8 storage, int nameOrder);
// The older number records of a "Numbers" text (each followed by ","),
// added as fields; a record that does not convert is skipped.
void LoadOldNumbers(const QByteArray &text, TSymbianPhonebookEntry &entry);
void LoadOldNumber(const QByteArray &record, TSymbianPhonebookEntry &entry);

// ---- the tab-separated text of the oldest files ----
// Nothing unless the file exists; EFOpenError when it cannot be opened or is
// no regular file. Lines are text as valid UTF-8, else
// Windows-1252; a line that does not parse is skipped. Returns the number of
// contacts handed to the container.
int LoadFromTabbedFile(TSymbianPhonebook &book, const QString &path, bool trusted, quint8 storage, int nameOrder);
// Fills a new contact (given a local id of the container) from one line;
// false when the line does not parse.
bool ParseTabbedRecord(const QString &line, TSymbianPhonebookEntry &entry, TSymbianPhonebook &book, quint8 storage,
                       int nameOrder);
