#pragma once
// Contacts as vCard files: one contact written to a card file, and every
// card of a file read into a container. The card holds every field the
// contact has (ContactCard maps them); its text form is the desktop
// folders' vCard writer's and reader's.

#include "contacts/files/ContactCard.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// The card of a contact as text.
QString GetVCardText(const TSymbianPhonebookEntry &entry);

// The card's bytes: version 3.0 in UTF-8, which names no character set.
// False with the reason when the device refused some of them.
bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, QIODevice &device, QString *error = nullptr);
// Creates the folder; the file is replaced whole or not at all.
bool SaveEntryToVCardFile(const TSymbianPhonebookEntry &entry, const QString &path, QString *error = nullptr);

// The year a birthday given without one ("--MMDD") is kept in: a leap
// year, so that 29 February stands, and the one other vCard programs use
// for a year nobody knows. Such a birthday tells no age.
constexpr int UnknownBirthYear = 1604;

// Every card of the file (each from a line "BEGIN:VCARD" to a line
// "END:VCARD"; text between cards is skipped, a card that never ends takes
// the rest of the file) becomes a contact handed to `target` untrusted and
// marked changed, in the caller group `groupId` unless that is 0. Cards of
// 2.1, 3.0 and 4.0 are read (LoadFromCard): quoted-printable values in
// their character set, the birthday (one without a year, "--MMDD", in the
// year 1604) and a photo given inline among the rest. A card that gives no
// field adds nothing. Returns the number of contacts added (not those
// merged into a held one); 0 when the file does not exist; throws
// EFOpenError (saying why) when it cannot be opened or is no regular file.
// The file is read card by card, so a large file costs
// little more memory than the contacts it gives.
//
// Cards of a name the target holds (or that a card before gave) merge into
// that contact, which joins their caller groups too; such cards are not
// counted as added. Categories join the contacts to the caller groups of
// their names.
//
// `result`, when given, gains the cards found, a line for each value of a
// card that the target's phone cannot keep, the name of the contact each
// merged card went into, and a line for each kind of what no contact holds
// (categories no caller group is named after, pictures given as links),
// counted over every import into the same result.
struct TVCardImportResult
{
    int Cards = 0;
    QStringList NotKept;
    QStringList Merged;
    TCardLeftOut Missing;
    // Missing, a line a kind.
    QStringList LeftOut;
};
int ImportVCardFile(const QString &path, TSymbianPhonebook &target, int groupId, TVCardImportResult *result = nullptr);
// The same for a file's bytes (a value without a character set is read as
// UTF-8 when it is valid UTF-8, else as Windows-1252).
int ImportVCardBytes(const QByteArray &bytes, TSymbianPhonebook &target, int groupId,
                     TVCardImportResult *result = nullptr);
